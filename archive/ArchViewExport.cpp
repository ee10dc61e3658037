// The archive browser's copies of documents between archive folders: "Копировать в...." copies the
// marked documents (a declaration with its linked documents) into another folder's archive tables, where
// each gets a new number from that folder's own counter and the linked documents follow their
// declaration's new number; "Добавить из....." hands over to the merge window. The copy reads the
// archive folder's tables as they are stored (no OEM translation) and writes fields by name, as the
// table catalogue describes them.
#include "archive/ArchView.h"

#include "archive/ArcMerge.h"
#include "archive/ArchiveChoice.h"
#include "archive/ArchiveCopy.h"
#include "archive/ArchiveMerge.h"
#include "archive/ShowError.h"
#include "archive/fmExport.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/Souz.h"
#include "core/data/frmCheckStructure.h"
#include "core/startup/ArchiveCounter.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"

#include <QDialog>
#include <QDir>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCodeField = u"FKOD_ARC"_s;
// The register of foreign-trade participants, merged in from another archive in a mode of its own.
constexpr int kFirmsRegister = 168;
// The external codes of the documents copied with a declaration: ДТС-1, ДТС-2, КТС, vehicle card,
// inventory.
const std::vector<int> kLinkedCodes = {1, 2, 6, 11, 19};

// The copy's own lines of the browser's messages; the others are the merge's.
QString exportMessage(int line) {
    switch (line) {
        case 6:
            return u"Обработка архивных файлов..."_s;
        case 7:
            return u"Копирование архива"_s;
        case 8:
            return u"Всего скопировано..."_s;
        case 9:
            return u"Архивы невозможно скопировать."_s;
        case 10:
            return u"Указанный путь к новым архивам соответствует пути к текущим файлам архивов. Невозможно "
                   u"скопировать архивы сами в себя."_s;
        case 11:
            return u"Укажите другой путь к новым архивам."_s;
        default:
            return ArcMergeMessage(line);
    }
}

// The copy ends: its message has been shown.
struct TExportStopped {};

// A document that could not be copied is named and ends the copy.
[[noreturn]] void stopAt(const TDoc& doc, const TIdent& ident, const QString& why) {
    rtl::ask(
        rtl::DlgKind::Warning, QString(),
        u"Документ "_s + doc.Title + u" с номером : "_s + ident.ArchNumber + u" не скопирован.\r"_s + why,
        rtl::mbOK);
    throw TExportStopped{};
}

// The seven source tables in the archive folder and the seven target tables of one kind, text copied as
// stored; all closed on the way out.
struct TKindTables {
    TKindTables() {
        for (size_t i = 0; i < 7; ++i) {
            sourceOwned[i].NeedTranslate = false;
            targetOwned[i].NeedTranslate = false;
            source[i] = &sourceOwned[i];
            target[i] = &targetOwned[i];
        }
    }
    ~TKindTables() {
        for (size_t i = 0; i < 7; ++i) {
            sourceOwned[i].close();
            targetOwned[i].close();
        }
    }
    TKindTables(const TKindTables&) = delete;
    TKindTables& operator=(const TKindTables&) = delete;
    std::array<TSouz, 7> sourceOwned, targetOwned;
    TSlotTables source{}, target{};
};

// One kind copied: the marked documents of the browser's kind (phase A) or the documents of one linked
// kind of every entry (phase B).
class TKindExport {
  public:
    TKindExport(TDocs& docs, std::vector<bool>& copied, int kind, int linkedPosition, const QString& folder,
                TfrmCheckStructure& progress, TSouz& catalogue, TKindTables& tables)
        : docs_(docs),
          copied_(copied),
          kind_(kind),
          position_(linkedPosition),
          folder_(folder),
          progress_(progress),
          catalogue_(catalogue),
          source_(tables.source),
          target_(tables.target) {}

    void Run() {
        TSouz fieldList;
        if (!OpenFieldDescTable(fieldList, kind_))
            throw TExportStopped{};
        fieldList_ = &fieldList;
        for (size_t i = 0; i < 7; ++i)
            if (source_[i]->active() && target_[i]->active())
                descriptions_[i] = DescribeArchiveTable(catalogue_, *source_[i]);
        if (!descriptions_[0])
            return;
        keyField_ = DocKeyFieldName(uint8_t(kind_));
        TSouz& main = *source_[0];
        oldField_ = main.findField(keyField_)     ? keyField_
                    : main.findField(u"FNOM_P"_s) ? u"FNOM_P"_s
                                                  : kCodeField;
        const int count = docs_.Count();
        for (int j = 0; j < count; ++j) {
            SendProgressKey(&progress_, j * 100 / count, true);
            TDoc& entry = *docs_.GetDoc(j);
            if (position_ < 0) {
                if (TIdent* ident = entry.GetIdent(0))
                    copied_[size_t(j)] = copyDocument(entry, *ident, nullptr);
                continue;
            }
            // The documents of a declaration that was not copied would point at whatever has its number.
            TDoc* linked = entry.GetLinked(position_);
            if (!linked || !copied_[size_t(j)])
                continue;
            for (int i = 0; i < linked->Count(); ++i)
                copyDocument(*linked, *linked->GetIdent(i), entry.GetIdent(0));
        }
    }

  private:
    // Copies the document of the identity with its rows; false when it was left out (unticked or marked
    // deleted). The declaration's identity is given for a linked document.
    bool copyDocument(const TDoc& doc, TIdent& ident, const TIdent* declaration) {
        TSouz& from = *source_[0];
        if (!ident.Ticked || ident.RecordNo <= 0)
            return false;
        from.go(uint32_t(ident.RecordNo));
        if (deleted(from))
            return false;
        const int number = NextArchiveNumber(1, folder_);
        if (number == -1)
            stopAt(doc, ident, u"Новый архивный номер не получен."_s);
        const int old = FieldNumber(from, oldField_);
        if (!declaration && oldField_ == kCodeField)
            ident.DeclNumber = QString::number(number).rightJustified(6, u'0');
        bool ok = false;
        const int link = declaration ? declaration->DeclNumber.trimmed().toInt(&ok) : 0;
        const int declNumber = ok ? link : -1;
        const auto finish = [&](TSouz& to, bool main) {
            SetNumberField(to, keyField_, number);
            if (declaration && to.findField(kCodeField) && declNumber > 0)
                SetNumberField(to, kCodeField, declNumber);
            if (main)
                ResetUnknownFillMode(to, *fieldList_);
        };
        try {
            CopyArchiveRecord(*descriptions_[0], from, *target_[0], [&](TSouz& to) { finish(to, true); });
            for (size_t i = 1; i < 7; ++i)
                if (descriptions_[i])
                    copyRows(i, old, [&](TSouz& to) { finish(to, false); });
        } catch (const TExportStopped&) {
            throw;
        } catch (const std::exception& e) {
            stopAt(doc, ident, QString::fromUtf8(e.what()));
        }
        return true;
    }

    // The live rows of table i that carry the old number, each under the new one.
    void copyRows(size_t i, int old, const std::function<void(TSouz&)>& finish) {
        TSouz& from = *source_[i];
        if (from.activeOrder() <= 0 || !from.findField(oldField_) ||
            !from.seek(QString::number(old).rightJustified(6, u'0')))
            return;
        for (; !from.eof() && FieldNumber(from, oldField_) == old; from.next())
            if (!deleted(from))
                CopyArchiveRecord(*descriptions_[i], from, *target_[i], finish);
    }

    static bool deleted(TSouz& table) {
        const int before = sx_Select(table.workArea());
        const bool marked = sx_Deleted();
        sx_Select(before);
        return marked;
    }

    TDocs& docs_;
    std::vector<bool>& copied_;
    int kind_;
    int position_;
    QString folder_;
    TfrmCheckStructure& progress_;
    TSouz& catalogue_;
    const TSlotTables& source_;
    const TSlotTables& target_;
    TSouz* fieldList_ = nullptr;
    std::array<std::optional<tables::TFieldDescription>, 7> descriptions_;
    QString keyField_, oldField_;
};

// Whether a copied entry has a ticked document of the linked kind at the position.
bool anyToCopy(const TDocs& docs, const std::vector<bool>& copied, int position) {
    for (int j = 0; j < docs.Count(); ++j) {
        const TDoc* linked = copied[size_t(j)] ? docs.GetDoc(j)->GetLinked(position) : nullptr;
        for (int i = 0; linked && i < linked->Count(); ++i)
            if (linked->GetIdent(i)->Ticked)
                return true;
    }
    return false;
}

}  // namespace

int CheckArchiveDiskSpace(const std::array<TSouz*, 7>& sources, const QString& folder) {
    int64_t need = 0;
    for (TSouz* table : sources)
        if (table && table->active())
            need += FileSizeOf(table->GetNormalName());
    need += need / 10;
    int64_t freeBytes = 0, size = 0;
    FolderSpace(folder, freeBytes, size);
    switch (CheckMergeSpace(need, freeBytes, size, folder)) {
        case TMergeSpace::Enough:
            return 1;
        case TMergeSpace::Postpone:
            return mrmDefer;
        default:
            return rtl::mrCancel;
    }
}

bool TfrmArchView::CopyKindsToFolder(TDocs& docs, const QString& folder, TfrmCheckStructure& progress,
                                     TSouz& catalogue) {
    if (docs.Count() == 0)
        return true;
    std::vector<int> kinds{FDocType};
    const TDoc& first = *docs.GetDoc(0);
    for (int l = 0; l < first.LinkedCount(); ++l)
        kinds.push_back(first.GetLinked(l)->DocType);
    std::vector<bool> copied(size_t(docs.Count()), false);
    // Deleted records are seen as such, so that none is taken for a live one.
    const DeletedVisible deletedSeen;
    int done = 0;
    try {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const int kind = kinds[k];
            const bool linked = k > 0;
            progress.SetTotalProgress(done);
            progress.SetCurrentProgress(0);
            // A linked kind without a document to copy is left alone.
            if (linked && !anyToCopy(docs, copied, int(k) - 1))
                continue;
            TKindTables tables;
            for (int i = 1; i <= 7; ++i)
                BindArchiveSlot(*tables.source[size_t(i - 1)], kind, i);
            if (!linked) {
                // The folder's own counter numbers the copies: one it lacks is made for it, set from the
                // tables the folder holds already.
                try {
                    QDir().mkpath(RealPath(folder));
                    CheckArchiveCounter(nullptr, u"LOCKS"_s, u"LOCKS"_s, folder);
                } catch (const std::exception& e) {
                    rtl::ask(rtl::DlgKind::Warning, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
                    return false;
                }
            }
            bool prepared = false;
            try {
                prepared = OpenArchiveSlotsCreating(tables.target, tables.source, kind, folder);
            } catch (const std::exception& e) {
                ShowApplicationError(e);
            }
            if (!prepared) {
                if (!linked)
                    return false;
                continue;
            }
            for (TSouz* table : tables.source)
                table->close();
            if (!OpenArchiveSlots(tables.source, kind, ArchiveFolderPath, true, false) ||
                CheckArchiveDiskSpace(tables.source, folder) != 1)
                continue;
            const QString title = ArchiveSlotTitle(kind);
            progress.SetCurrentFile(exportMessage(7));
            progress.SetCurrentFileDesc(title);
            TKindExport(docs, copied, kind, linked ? int(k) - 1 : -1, folder, progress, catalogue, tables)
                .Run();
            progress.SetCurrentFile(exportMessage(13));
            RebuildTargetIndexes(tables.target, title);
            progress.SetTotalProgress(++done);
        }
    } catch (const TExportStopped&) {
        return false;
    }
    return true;
}

void TfrmArchView::ExportDocuments() {
    TSouz& main = *FTables[0];
    if (!main.active() || main.showsNone())
        return;
    // A mark made for the command goes with it.
    const bool noMarks = FMarked.isEmpty();
    if (noMarks && main.recNo() != 0)
        FMarked.append(main.recNo());
    struct Unmark {
        QList<uint32_t>& marks;
        bool on;
        ~Unmark() {
            if (on)
                marks.clear();
        }
    } unmark{FMarked, noMarks};
    QString folder;
    TfmExport dialog(this);
    if (!dialog.Execute(folder))
        return;
    if (SameFolder(folder, ArchiveFolderPath)) {
        ShowMessageForm(exportMessage(9), mtConfirmation, {exportMessage(10), exportMessage(11)},
                        ButtonMask(bkOk));
        return;
    }
    folder = AddBackslash(folder);
    const uint32_t rec = main.recNo();
    // The browser comes back on its record, its view rebuilt, on every way out.
    struct Reopen {
        TfrmArchView& form;
        uint32_t rec;
        ~Reopen() {
            form.CloseTables();
            form.OpenKindTables(form.FDocType, ArchiveFolderPath);
            TSouz& table = *form.FTables[0];
            while (table.controlsDisabled())
                table.enableControls();
            if (table.active() && rec != 0)
                table.go(rec);
        }
    } reopen{*this, rec};
    main.disableControls();
    std::unique_ptr<TDocs> docs;
    {
        const vcl::BusyCursor wait;
        docs = GatherMarkedDocuments(kLinkedCodes);
    }
    if (ShowDocumentList(*docs, u"Выбраны следующие документы для копирования"_s, u"Копировать"_s) !=
        QDialog::Accepted)
        return;
    const vcl::BusyCursor wait;
    auto catalogueOwned = std::make_unique<TSouz>();
    TSouz* catalogue = catalogueOwned.get();
    OpenDbNamesTable(catalogue, false, nullptr);
    TfrmCheckStructure progress;
    progress.setWindowTitle(exportMessage(6));
    progress.SetTotalMax(1);
    progress.SetCurrentMax(100);
    progress.SetCurrentFile(exportMessage(8));
    progress.SetTotalCaption(exportMessage(8));
    progress.show();
    CopyKindsToFolder(*docs, folder, progress, *catalogue);
    progress.close();
    catalogue->close();
}

void TfrmArchView::mnuImportClick() {
    CloseTables();
    RunArchiveImport(FDocType == kFirmsRegister ? 3 : 0, QString());
    if (!Panel2->isHidden())
        cbArchivesChange();
    else
        cbSourceTypeChange();
}
