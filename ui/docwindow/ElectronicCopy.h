// The document window's electronic copy: the list of documents a copy is made from, and the two calls
// into the electronic-copy layer, which installs them (the copy itself, with its local and remote
// checks, and the choice of the documents linked to a declaration). Until it does, no copy is made.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TIdent;

// One document of the list: its kind, its archive slot's external code and title, its archive number;
// a linked document also its identity as the choice found it in the archive (the window's own document
// has none: the copy takes it from the window).
struct TConvertEntry {
    int Kind = 0;
    int SlotCode = 0;
    QString Title;
    int ArchiveNumber = 0;
    std::shared_ptr<TIdent> Ident;
};

struct TElectronicCopyBridge {
    // The copy of the list's documents for the window, by the window's command: "Достоверность" (15),
    // "Удаленный контроль" or "Вторичная посылка" (16 or 18), "Удаленный контроль" (16).
    std::function<void(const QList<TConvertEntry>& list, QWidget* window, bool command15, bool command16or18,
                       bool command16)>
        MakeElectronicCopy;
    // The choice of the documents linked to the declaration, the list's first entry (the declaration)
    // disabled, the others ticked, the kind selector off; accepted unseen when silent. True on OK once
    // the chosen kinds' documents were added to the list.
    std::function<bool(QWidget* window, bool silent, QList<TConvertEntry>& list)> ChooseLinkedDocuments;
};

TElectronicCopyBridge& ElectronicCopyBridge();

// A deal passport's copy needs the passport file format of the setting CreaPass to be one of "23"
// (2 PASPORT.DBF, 3 KONTR.DBF).
bool DealPassportFormatSet(const QString& creaPass);
