// Small pieces the transit and register windows' pickers share: the hint of a picker button, which titles
// the book it opens, and the customs-office book.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

inline QString ButtonHint(QObject* sender) {
    auto* w = qobject_cast<QWidget*>(sender);
    return w ? w->toolTip() : QString();
}

struct TChosenOffice {
    QString Code;
    QString Name;
    QString Address;
};
// The customs offices' book positioned on the current code; the office chosen, none when the user left the
// book or came back with the same code.
std::optional<TChosenOffice> ChooseCustomsOffice(QWidget* owner, const QString& current);
