// The documents the archive service's commands work on: the marked ones (the current one when none is
// marked), each cargo declaration with the documents linked to it, listed for the user to untick; and
// "Перенести в архив", their copy into the long-term archive.
#include "archive/ArchView.h"

#include "archive/ArchiveChoice.h"
#include "archive/ShowError.h"
#include "archive/dmArchiv32.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/settings/Settings.h"
#include "model/linkeddocs/ArchivSelect.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Walks the main table from record to record and returns one TDoc per marked record, each holding
// its own ident and, for a declaration, one linked TDoc per known code. FMarked is read but not
// changed. A closed table gives an empty list.
std::unique_ptr<TDocs> TfrmArchView::GatherMarkedDocuments(const std::vector<int>& linkedCodes) {
    TSouz& main = *FTables[0];
    auto docs = std::make_unique<TDocs>();
    if (!main.active())
        return docs;
    const uint32_t rec = main.recNo();
    // With no marks the current record stands in for them. When the record number is 0 as well,
    // the list stays empty and the loop below does nothing.
    const QList<uint32_t> marked = FMarked.isEmpty() && rec != 0 ? QList<uint32_t>{rec} : FMarked;
    for (uint32_t record : marked) {
        main.go(record);
        TDoc& doc = docs->Add(std::make_unique<TDoc>(FDocType));
        doc.Title = ArchiveSlotTitle(FDocType);
        auto ident = std::make_shared<TIdent>(FDocType);
        // Reads the table's current record, so the go() above has to come first.
        ident->AssignFromRecord(main, FDocType);
        doc.Add(ident);
        // Only a declaration has documents linked to it.
        if (FDocType != 0)
            continue;
        for (int code : linkedCodes) {
            const int kind = FindArchiveSlotByCode(code);
            if (kind >= ArchiveSlotCount)
                continue;
            // Added before the search, so a kind for which nothing is found stays in the list with
            // no idents; ShowDocumentList then shows no line for it.
            TDoc& linked = doc.Linked.Add(std::make_unique<TDoc>(kind));
            linked.ExtCode = code;
            linked.Title = ArchiveSlotTitle(kind);
            TArchivSelect request;
            request.DocType = kind;
            request.OrderTag = u"KODARC"_s;
            request.UseScope = true;
            // Equal bounds narrow the search to one archive number, padded to six digits: 123
            // becomes 000123. A longer number is not cut.
            request.ScopeLow = request.ScopeHigh =
                QString::number(ident->ArchNumber.toInt()).rightJustified(6, u'0');
            TIdentList found;
            if (SelectArchiveDocumentsHook() &&
                SelectArchiveDocumentsHook()(request, found, linked.FromSource, false) == asTaken)
                for (int i = 0; i < found.Count(); ++i)
                    linked.Add(found.Item(i));
        }
    }
    // The loop has moved the table, so the user's record is made current again.
    if (rec != 0)
        main.go(rec);
    return docs;
}

// Shows each ident as a line, with the linked ones indented under their document, and returns the
// dialog's modal result. Every line is added together with its item.
int TfrmArchView::ShowDocumentList(const TDocs& docs, const QString& caption, const QString& confirm) {
    TfrmChoiceLinkedDocs list(this);
    list.SetMode(1);
    list.setWindowTitle(caption);
    list.bnConvert->setText(confirm);
    for (int d = 0; d < docs.Count(); ++d) {
        const TDoc& doc = *docs.GetDoc(d);
        for (int i = 0; i < doc.Count(); ++i)
            list.AddLine(doc.Line(*doc.GetIdent(i)), doc.Item(i));
        for (int l = 0; l < doc.LinkedCount(); ++l) {
            const TDoc& linked = *doc.GetLinked(l);
            for (int i = 0; i < linked.Count(); ++i)
                list.AddLine(u" ... "_s + linked.Line(*linked.GetIdent(i)), linked.Item(i));
        }
    }
    // Centred on the screen, just below the main window.
    if (QWidget* top = window()->parentWidget() ? window()->parentWidget()->window() : nullptr) {
        // The width must be settled before it is used for centring: with the screen's centre at x
        // 959, a list 400 wide starts at 759.
        list.adjustSize();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        list.move(screen.center().x() - list.width() / 2, top->frameGeometry().bottom() + 10);
    }
    list.bnConvert->setFocus();
    return list.ShowModal();
}

void TfrmArchView::mnuBakMoveClick() {
    TSouz& main = *FTables[0];
    for (TSouz* t : FTables)
        if (t->active())
            t->disableControls();
    // Remembered because the current record is marked just for this command, and that mark has to
    // go again at the end.
    const bool noMarks = FMarked.isEmpty();
    if (noMarks && main.active() && main.recNo() != 0)
        FMarked.append(main.recNo());
    bool copied = false;
    try {
        const std::vector<uint32_t> records(FMarked.begin(), FMarked.end());
        // The program's data module, or one for this copy where there is none.
        std::optional<TdmArchiv32> own;
        // The call below reaches the module through dmArchiv32() in either case, so the one built
        // here must be what that function then returns. It lasts until the end of the try block.
        if (!dmArchiv32())
            own.emplace();
        copied = !records.empty() && dmArchiv32()->ArchiveDocuments(FTables, FDocType, records, false);
    } catch (const std::exception& e) {
        ShowApplicationError(e);
    }
    // An exception or an empty record list leaves copied false and ends in this warning too.
    if (!copied)
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Документ(ы) не был(и) скопирован(ы) в архив!"_s,
                 rtl::mbOK);
    else
        rtl::ask(rtl::DlgKind::Information, QString(),
                 FMarked.size() > 1 ? u"Отмеченные документы скопированы в архив"_s
                                    : u"Документ скопирован в архив"_s,
                 rtl::mbOK);
    // Cleared after the message, whose wording depends on the number of marks.
    if (noMarks)
        FMarked.clear();
    // Repeats until no disable is left, so disables added during the copy are undone as well.
    for (TSouz* t : FTables)
        while (t->controlsDisabled())
            t->enableControls();
}
