// The remaining box commands of the declaration window: the broker's book of operations, the documents
// made on the declaration's basis, box 25 into box 26, the banks of boxes A and 28, the box 28 total,
// the kinds of box 30, the military category, the quota currency, the previous regime, the source of
// purchase, and the one-row-at-a-time lists of box 31's sources and box 27's acts.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TArcDocument;
class TFormDclView;

// The broker's book record window as the declaration window sees it: ready once it found its book; it
// takes the document and is shown modally for it, with the modal result (Cancel when it did not take it).
class TBrokOpWindow {
  public:
    virtual ~TBrokOpWindow() = default;
    virtual bool Ready() const = 0;
    virtual int RunForDocument(TArcDocument* document) = 0;
};
// The book's window, made by the archive layer's maker; none while no maker is installed.
using TBrokOpFormMaker = std::function<std::unique_ptr<TBrokOpWindow>(QWidget* owner)>;
TBrokOpFormMaker& BrokOpFormMaker();
std::unique_ptr<TBrokOpWindow> GetBrokOpForm(QWidget* owner);

// The four kinds of information of box 30, in their order.
inline const QStringList kBox30Kinds = {QStringLiteral("СВХ"), QStringLiteral("ТС"), QStringLiteral("МБТ"),
                                        QStringLiteral("СС")};

// The box 28 total of its three account items, written with "." ("100.50", "20", "" give "120.5").
QString Box28Total(const QString& a, const QString& b, const QString& c);

void InstallBoxCommandHandlers(TFormDclView& form);
