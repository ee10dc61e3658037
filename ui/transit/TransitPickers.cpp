/*
 * Wraps the customs-office book: any result of Execute other than 1 is reported as no choice.
 */
#include "ui/transit/TransitPickers.h"

#include "ui/books/Pickers.h"

std::optional<TChosenOffice> ChooseCustomsOffice(QWidget* owner, const QString& current) {
    TGr29Form book(owner);
    TChosenOffice office{current, QString(), QString()};
    if (book.Execute(office.Code, office.Name, office.Address) != 1)
        return std::nullopt;
    return office;
}
