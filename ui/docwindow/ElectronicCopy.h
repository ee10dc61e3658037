// The document window's electronic copy: the list of documents a copy is made from, and the two calls
// into the electronic-copy layer, which installs them (the copy itself, with its local and remote
// checks, and the choice of the documents linked to a declaration). Until it does, no copy is made.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One document of the list: its kind, its archive slot's external code and title, its archive number.
struct TConvertEntry {
    int Kind = 0;
    int SlotCode = 0;
    QString Title;
    int ArchiveNumber = 0;
};

struct TElectronicCopyBridge {
    std::function<void(const QList<TConvertEntry>& list, QWidget* window, bool localCheck, bool remoteCheck,
                       bool remoteSend)>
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
