// Deleting and restoring in the archive service: the marked documents (the current one when none is
// marked), alone through their own tables 1 to 3, or together with the documents linked to a cargo
// declaration, listed for the user to untick first and each deleted through the archive module. Either
// way a document's rows are all locked before any is marked, so that a document another user holds is
// named, left whole, and the others go ahead. With the long-term archive's automatic copy on, documents
// are copied there before they are deleted.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/ArchiveChoice.h"
#include "archive/RefusedDocuments.h"
#include "archive/ShowError.h"
#include "archive/dmArchiv32.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/MessageDialogEx.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/xbase/RecordLocks.h"
#include "platform/xbase/Sx.h"
#include "ui/shell/DocumentOpening.h"

#include <QPushButton>

#include <algorithm>
#include <list>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The external codes of the documents deleted with a declaration: ДТС-1, ДТС-2, КТС, vehicle card.
const std::vector<int> kLinkedCodes = {1, 2, 6, 11};

bool deletedNow(TSouz& table) {
    const int before = sx_Select(table.workArea());
    const bool deleted = sx_Deleted();
    sx_Select(before);
    return deleted;
}

// The rows of one table in the area's current range, in its order.
struct AreaRows {
    int area;
    std::vector<uint32_t> records;
};

AreaRows rowsInRange(int area) {
    AreaRows rows{area, {}};
    const int before = sx_Select(area);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        rows.records.push_back(sx_RecNo());
    sx_Select(before);
    return rows;
}

// Marks every row deleted or recalls it once all are locked; false, and nothing written, when another
// user holds one.
bool markAllOrNone(const std::vector<AreaRows>& document, bool deleting) {
    std::list<xbase::RecordLocks> locks;
    for (const AreaRows& rows : document)
        if (!locks.emplace_back(rows.area).lock(rows.records))
            return false;
    for (const AreaRows& rows : document) {
        const int before = sx_Select(rows.area);
        for (uint32_t record : rows.records) {
            sx_Go(record);
            deleting ? sx_Delete() : sx_Recall();
            sx_Commit();
        }
        sx_Select(before);
    }
    return true;
}

// Documents are saved to the long-term archive before they are deleted.
bool copiesBeforeDeleting() {
    TSettings* settings = Settings();
    return settings && settings->DocBackup && settings->DocBackup->BackArchUse->Value &&
           settings->DocBackup->BackAutoBack->Value;
}

// The long-term copy of the documents of one kind in the archive folder; an error is shown and the
// deletion that follows goes on.
void copyToLongTerm(const std::array<TSouz*, 7>& tables, int kind, const std::vector<uint32_t>& records,
                    bool reuseLastFolder) {
    try {
        std::optional<TdmArchiv32> own;
        if (!dmArchiv32())
            own.emplace();
        dmArchiv32()->ArchiveDocuments(tables, kind, records, reuseLastFolder);
    } catch (const std::exception& e) {
        ShowApplicationError(e);
    }
}

// The ticked documents of every kind met, in the order met, each into the long-term archive from its
// own tables; the later kinds go where the first went.
void copyTickedToLongTerm(const TDocs& docs) {
    std::vector<std::pair<int, std::vector<uint32_t>>> kinds;
    const auto gather = [&kinds](const TDoc& doc) {
        for (int i = 0; i < doc.Count(); ++i) {
            const TIdent& ident = *doc.GetIdent(i);
            if (!ident.Ticked || ident.RecordNo <= 0)
                continue;
            auto kind = std::find_if(kinds.begin(), kinds.end(),
                                     [&](const auto& k) { return k.first == doc.DocType; });
            if (kind == kinds.end())
                kind = kinds.insert(kinds.end(), {doc.DocType, {}});
            if (std::find(kind->second.begin(), kind->second.end(), uint32_t(ident.RecordNo)) ==
                kind->second.end())
                kind->second.push_back(uint32_t(ident.RecordNo));
        }
    };
    for (int d = 0; d < docs.Count(); ++d) {
        gather(*docs.GetDoc(d));
        for (int l = 0; l < docs.GetDoc(d)->LinkedCount(); ++l)
            gather(*docs.GetDoc(d)->GetLinked(l));
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::array<TSouz, 7> owned;
        std::array<TSouz*, 7> tables{};
        for (size_t i = 0; i < owned.size(); ++i)
            tables[i] = &owned[i];
        if (OpenArchiveSlots(tables, kinds[k].first, ArchiveFolderPath, true, true))
            copyToLongTerm(tables, kinds[k].first, kinds[k].second, k > 0);
        for (TSouz& table : owned)
            table.close();
    }
}

// Deletes or restores the ticked documents of the entry through a module of its kind; the lines of those
// that could not be, because another user holds their rows.
QStringList applyTo(const TDoc& doc, bool deleting) {
    QStringList refused;
    bool anyTicked = false;
    for (int i = 0; i < doc.Count(); ++i)
        anyTicked = anyTicked || doc.GetIdent(i)->Ticked;
    if (!anyTicked)
        return refused;
    TArchivModule module;
    module.SetExclusive(false);
    module.SetArchive(ArchiveFolderPath, doc.DocType, anArchive);
    const bool open = module.OpenAll();
    for (int i = 0; i < doc.Count(); ++i) {
        const TIdent& ident = *doc.GetIdent(i);
        if (ident.Ticked && (!open || !module.DeleteDocument(ident.ArchNumber, deleting)))
            refused << doc.Line(ident);
    }
    module.CloseAll();
    return refused;
}

}  // namespace

void TfrmArchView::DeleteLinkedDocuments(bool deleting) {
    TSouz& main = *FTables[0];
    const uint32_t rec = main.recNo();
    std::optional<vcl::BusyCursor> wait(std::in_place);
    const std::unique_ptr<TDocs> docs = GatherMarkedDocuments(kLinkedCodes);
    wait.reset();
    if (ShowDocumentList(*docs,
                         deleting ? u"Отобраны следующие документы для удаления"_s
                                  : u"Отобраны следующие документы для восстановления"_s,
                         deleting ? u"Удалить"_s : u"Восстановить"_s) == QDialog::Accepted) {
        const vcl::BusyCursor busy;
        // Restoring never copies anything.
        if (deleting && copiesBeforeDeleting())
            copyTickedToLongTerm(*docs);
        // The browser's own view lets go of the rows while the modules write them.
        CloseTables();
        QStringList refused;
        for (int d = 0; d < docs->Count(); ++d) {
            const TDoc& doc = *docs->GetDoc(d);
            refused << applyTo(doc, deleting);
            for (int l = 0; l < doc.LinkedCount(); ++l)
                refused << applyTo(*doc.GetLinked(l), deleting);
        }
        TellRefusedDocuments(refused, deleting);
    }
    CloseTables();
    OpenKindTables(FDocType, ArchiveFolderPath);
    if (main.active() && rec != 0)
        main.go(rec);
}

void TfrmArchView::bnDeleteClick() {
    TSouz& main = *FTables[0];
    if (!dmAdmin().HasRight(arDelete) || !main.active() || main.recNo() == 0)
        return;
    const bool ownMark = FMarked.isEmpty();
    if (ownMark)
        FMarked.append(main.recNo());
    const bool deleting = bnDelete->text() == u"&Удалить"_s;
    const uint32_t rec = main.recNo();
    for (TSouz* t : FTables)
        if (t->active())
            t->disableControls();
    bool withLinked = true;
    const int answer = MessageDialogEx(
        deleting ? u"Удалить выбранный документ?"_s : u"Восстановить выбранный документ?"_s, mdtConfirmation,
        rtl::mbYes | rtl::mbNo, 0, deleting ? u" удалить все связанные"_s : u" восстановить все связанные"_s,
        withLinked, QString(), {});
    bool linkedRun = false;
    QStringList refused;
    TDoc kindDoc(FDocType);
    kindDoc.Title = ArchiveSlotTitle(FDocType);
    try {
        const vcl::BusyCursor wait;
        bool first = true;
        const QList<uint32_t> marked = FMarked;
        for (uint32_t r : marked) {
            main.go(r);
            if (deletedNow(main) == deleting)
                continue;
            if (first) {
                first = false;
                if (answer == rtl::mrYes && withLinked) {
                    linkedRun = true;
                    break;
                }
                if (answer != rtl::mrYes)
                    break;
                if (deleting && copiesBeforeDeleting())
                    copyToLongTerm(FTables, FDocType, std::vector<uint32_t>(FMarked.begin(), FMarked.end()),
                                   false);
            }
            TIdent ident(FDocType);
            ident.AssignFromRecord(main, FDocType);
            const QString key = main.evalString(main.indexKey());
            // Every copy of the document in table 1, and its rows of goods and back side.
            std::vector<AreaRows> document;
            main.setActiveOrder(main.tagOrder(u"NOM_P"_s));
            ScopeToCurrentKey(main, FDocType);
            const QString number = main.evalString(main.indexKey());
            document.push_back(rowsInRange(main.workArea()));
            main.clearScope();
            for (size_t t : {size_t(1), size_t(2)}) {
                TSouz& rows = *FTables[t];
                if (!rows.active())
                    continue;
                rows.setActiveOrder(rows.tagOrder(u"NOM_P"_s));
                scopeToDocument(rows, number.isEmpty() ? key : number);
                document.push_back(rowsInRange(rows.workArea()));
                rows.clearScope();
            }
            if (!markAllOrNone(document, deleting))
                refused << kindDoc.Line(ident);
        }
    } catch (...) {
        // The end below runs on every way out; the engine's message has been shown by the table layer.
    }
    for (TSouz* t : FTables)
        while (t->controlsDisabled())
            t->enableControls();
    TellRefusedDocuments(refused, deleting);
    if (linkedRun) {
        DeleteLinkedDocuments(deleting);
    } else if (main.active()) {
        main.refresh();
        main.go(rec);
    }
    if (ownMark)
        FMarked.clear();
    if (!pnlGrid->isHidden())
        grdArchiv->setFocus();
    RecordChanged();
}
