/*
 * Lets the user tick kinds of documents and turns the ticks into entries holding archive
 * documents. InitTypes has to come first, as it fills the list; ShowModal then runs the window,
 * and done stores the choice in the settings. CollectDocs asks the archive hook for the ticked
 * kinds, and for a declaration goes on to CollectDocsOfKind, which searches the other ticked kinds
 * and asks through TfrmConvert when nothing found can be assigned. The mode given to the
 * constructor decides between a single tick, for printing, and several, for conversion.
 */
#include "exchange/choice/frmGetCvDocument.h"

#include "core/base/ArchList.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/choice/frmConvert.h"
#include "model/linkeddocs/ArchivSelect.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDeclarationCode = 0, kDts1Code = 1, kDts2Code = 2, kCorrectionCode = 6, kInventoryCode = 19;
// Slots are a second numbering beside the codes above: list rows carry codes, while TDoc::DocType
// holds a slot. ArchiveSlotByExtCode leads from one to the other, so the two must not be compared.
constexpr int kDeclarationSlot = 0, kPassportSlot = 84;
const QString kVezAr = u"VEZ AR"_s;

TSetConvert* conversionSettings() {
    return Settings() ? Settings()->SetConvert : nullptr;
}

// Matches by the beginning of the name, whatever its case, so both the window's own "Транзит,
// Вывоз по ГТД" and a stored group beginning with "Дост" count.
bool transitGroup(const QString& group) {
    return group.startsWith(u"Дост"_s, Qt::CaseInsensitive) ||
           group.startsWith(u"Транзит"_s, Qt::CaseInsensitive);
}

// The remembered tick of a kind; none when it cannot be read.
std::optional<bool> rememberedTick(int code) {
    TSetConvert* s = conversionSettings();
    // Flags are numbered from 1 and codes from 0: code 0 reads flag 1 and code 19 reads flag 20.
    // The test keeps the index within 1 to kDocFlags.
    if (!s || code < 0 || code + 1 > TSetConvert::kDocFlags)
        return std::nullopt;
    return s->SetConviDoc(code + 1)->Value;
}

QString slotTitleOf(int slot) {
    TArchSlot s;
    ArchiveSlots().GetSlot(slot, s);
    return s.Title;
}

}  // namespace

TfrmGetCvDocument::TfrmGetCvDocument(QWidget* owner, int mode)
    : THelpBtnForm(owner),
      Strings{
          u" сейчас редактируется!"_s,
          u"В данный момент такой документ редактируется. Если Вы желаете его распечатать, то нажмите клавишу \"Ok\"."_s,
          u"Иначе нажмите клавишу \"Отмена\", закройте документ и снова запустите печать."_s,
          u"В архиве %s не найдено документов, привязанных|к ГТД №%s.|Что необходимо сделать?"_s},
      mode_(mode) {
    setObjectName(u"frmGetCvDocument"_s);
    auto* layout = new QVBoxLayout(this);
    pnlGroup = new QWidget(this);
    pnlGroup->setObjectName(u"pnlGroup"_s);
    auto* group = new QHBoxLayout(pnlGroup);
    group->setContentsMargins(0, 0, 0, 0);
    cbTypeDocs = new QComboBox(pnlGroup);
    cbTypeDocs->setObjectName(u"cbTypeDocs"_s);
    cbTypeDocs->addItems({kVezAr, u"Транзит, Вывоз по ГТД"_s});
    group->addWidget(cbTypeDocs);
    layout->addWidget(pnlGroup);
    ListDocs = new QListWidget(this);
    ListDocs->setObjectName(u"ListDocs"_s);
    layout->addWidget(ListDocs);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(u"&ОК"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"От&мена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnHelp = new QPushButton(u"&Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    for (QPushButton* b : {btnOk, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { RecordHelpRequest(HelpContext()); });
    // Connected after the two groups were added, so adding them does not fill the list; it stays
    // empty until InitTypes.
    connect(cbTypeDocs, &QComboBox::currentIndexChanged, this, [this] { groupChange(); });
    connect(ListDocs, &QListWidget::itemChanged, this, &TfrmGetCvDocument::itemChanged);
    if (mode_ == cmPrint) {
        setWindowTitle(u"Выбор документов для печати"_s);
        SetHelpContext(28);
        pnlGroup->hide();
    } else {
        setWindowTitle(u"Выбор документов для конвертирования"_s);
        SetHelpContext(33);
    }
}

int TfrmGetCvDocument::ItemCode(int row) const {
    QListWidgetItem* item = ListDocs->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool TfrmGetCvDocument::ItemTicked(int row) const {
    QListWidgetItem* item = ListDocs->item(row);
    return item && item->checkState() == Qt::Checked;
}

bool TfrmGetCvDocument::InitTypes(bool allTicked) {
    allTicked_ = allTicked;
    // With the signals blocked, setting the index does not rebuild the list; the one rebuild is
    // the explicit call below, which is also needed when the index does not change.
    const QSignalBlocker quiet(cbTypeDocs);
    cbTypeDocs->setCurrentIndex(0);
    // The remembered group matters to conversion alone. Printing stays on the first group, as its
    // group box is hidden.
    if (mode_ == cmConvert)
        if (TSetConvert* s = conversionSettings();
            s && !s->SetConvTypeDocs->Value.contains(kVezAr) && transitGroup(s->SetConvTypeDocs->Value))
            cbTypeDocs->setCurrentIndex(1);
    groupChange();
    return true;
}

void TfrmGetCvDocument::addKind(const QString& caption, int code) {
    // Giving the list as parent appends the item at once and makes the list its owner. The changes
    // below raise itemChanged, which groupChange silences through rebuilding_.
    auto* item = new QListWidgetItem(caption, ListDocs);
    item->setData(Qt::UserRole, code);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void TfrmGetCvDocument::groupChange() {
    rebuilding_ = true;
    ListDocs->clear();
    const bool printing = mode_ == cmPrint;
    if (cbTypeDocs->currentText() == kVezAr) {
        addKind(u"ГТД"_s, kDeclarationCode);
        addKind(u"ДТС-1"_s, kDts1Code);
        addKind(u"ДТС-2"_s, kDts2Code);
        addKind(u"КТС"_s, kCorrectionCode);
        addKind(u"Опись документов"_s, kInventoryCode);
    }
    // Printing takes kinds from both groups, five and two, seven rows in all. Conversion shows one
    // group at a time, with five rows in either.
    if (transitGroup(cbTypeDocs->currentText()) || printing) {
        addKind(u"Транзитная декларация"_s, 10);
        addKind(printing ? u"CARNET TIR"_s : u"МДП"_s, 14);
        if (!printing) {
            addKind(u"Подтверждение ДКД"_s, 12);
            addKind(u"Подтверждение МДП"_s, 15);
            addKind(u"Подтверждение вывоза"_s, 13);
        }
    }
    for (int row = 0; row < ListDocs->count(); ++row) {
        const int code = ItemCode(row);
        const bool always = code == kDts1Code || code == kDts2Code || code == kCorrectionCode;
        // A kind without a readable remembered tick starts unticked, unless all are wanted or it
        // is one of the three kinds ticked regardless of the settings.
        const bool tick = allTicked_ || always || rememberedTick(code).value_or(false);
        ListDocs->item(row)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        // Printing allows one tick, so the first row that qualifies wins and the later ones stay
        // unticked, as addKind left them. With no remembered tick for the declaration, that is
        // "ДТС-1" in the second row.
        if (tick && printing)
            break;
    }
    rebuilding_ = false;
}

void TfrmGetCvDocument::itemChanged(QListWidgetItem* item) {
    if (rebuilding_)
        return;
    // The ticks set below would otherwise call this handler again for each row they change.
    const QSignalBlocker quiet(ListDocs);
    const bool on = item->checkState() == Qt::Checked;
    if (mode_ == cmPrint) {
        // One kind at a time, as radio buttons.
        if (on)
            for (int row = 0; row < ListDocs->count(); ++row)
                if (ListDocs->item(row) != item)
                    ListDocs->item(row)->setCheckState(Qt::Unchecked);
        return;
    }
    // In conversion the declaration's row alone pulls others along, both when ticked and when
    // unticked. "ДТС-2" does not follow it and keeps its own tick.
    if (item->data(Qt::UserRole).toInt() != kDeclarationCode)
        return;
    for (int row = 0; row < ListDocs->count(); ++row) {
        const int code = ItemCode(row);
        if (code == kDts1Code || code == kCorrectionCode || code == kInventoryCode)
            ListDocs->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmGetCvDocument::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    btnOk->setToolTip(mode_ == cmPrint ? u"Выбрать для печати"_s : u"Выбрать для конвертирования"_s);
}

// Accepting and rejecting both end here, so the choice is remembered after a cancel as well.
void TfrmGetCvDocument::done(int result) {
    if (TSetConvert* s = conversionSettings()) {
        s->SetConvTypeDocs->Value = cbTypeDocs->currentText();
        // Printing must not store its single tick over the conversion's set. Flags are written for
        // the rows now in the list, so those of the other group's kinds keep their values; a code
        // beyond the last flag is passed over.
        if (mode_ == cmConvert)
            for (int row = 0; row < ListDocs->count(); ++row)
                if (const int code = ItemCode(row); code + 1 <= TSetConvert::kDocFlags)
                    s->SetConviDoc(code + 1)->Value = ItemTicked(row);
        if (Settings()->Profile)
            s->SaveToProfile(*Settings()->Profile);
    }
    THelpBtnForm::done(result);
}

int TfrmGetCvDocument::ShowModal() {
    QStringList items;
    for (int row = 0; row < ListDocs->count(); ++row)
        items << ListDocs->item(row)->text();
    return vcl::execDialog(*this, {u"TfrmGetCvDocument"_s,
                                   windowTitle(),
                                   cbTypeDocs->currentText(),
                                   {vcl::plainCaption(btnOk->text()), vcl::plainCaption(btnCancel->text()),
                                    vcl::plainCaption(btnHelp->text())},
                                   {},
                                   items});
}

QList<int> TfrmGetCvDocument::tickedRows() const {
    QList<int> rows;
    for (int row = 0; row < ListDocs->count(); ++row)
        if (ItemTicked(row))
            rows << row;
    return rows;
}

// Starts an entry with no documents in it. The title comes from the archive slot, not from the
// list's caption, and is the one shown in the question about missing documents.
std::unique_ptr<TDoc> TfrmGetCvDocument::entryOf(int code) const {
    auto doc = std::make_unique<TDoc>(ArchiveSlotByExtCode(code));
    doc->ExtCode = code;
    doc->Title = slotTitleOf(doc->DocType);
    return doc;
}

// Gives null when nothing is ticked, when printing with more than one tick, or when a selection or
// a question is cancelled; entries collected before a cancel are dropped with it.
std::unique_ptr<TDocs> TfrmGetCvDocument::CollectDocs(bool printMode) {
    QCoreApplication::processEvents();
    const QList<int> ticked = tickedRows();
    if (ticked.isEmpty() || (printMode && ticked.size() > 1))
        return nullptr;
    auto docs = std::make_unique<TDocs>();
    for (int row : ticked) {
        std::unique_ptr<TDoc> doc = entryOf(ItemCode(row));
        TArchivSelect request;
        request.DocType = doc->DocType;
        request.Interactive = true;
        TIdentList chosen;
        const int answer = SelectArchiveDocumentsHook()
                               ? SelectArchiveDocumentsHook()(request, chosen, doc->FromSource, printMode)
                               : asCancelled;
        if (answer == asTaken && !chosen.IsEmpty()) {
            for (int i = 0; i < chosen.Count(); ++i)
                doc->Add(chosen.Item(i));
        } else if (answer == asLast && printMode) {
            // Stands for the answer asLast, which is accepted in print mode alone: an identifier
            // without an archive document, marked by the record number -2, so that the entry is
            // not left without one.
            auto blank = std::make_shared<TIdent>();
            blank->RecordNo = -2;
            doc->Add(blank);
        } else {
            return nullptr;
        }
        if (doc->DocType == kDeclarationSlot) {
            // Kept outside the loop, so the answer for all given at one declaration holds for the
            // following ones too. When printing, the declaration is the only tick and the calls
            // find no other kinds to collect.
            bool skipAll = false;
            for (int i = 0; i < doc->Count(); ++i)
                if (!CollectDocsOfKind(*doc, i, skipAll, i < doc->Count() - 1))
                    return nullptr;
        }
        if (!doc->IsEmpty())
            docs->Add(std::move(doc));
    }
    return docs;
}

// Returns false only when the user cancels the job; a missing identifier or a kind left out still
// gives true. Kinds already added to Linked stay there after a cancel.
bool TfrmGetCvDocument::CollectDocsOfKind(TDoc& declaration, int identIndex, bool& skipAll, bool moreToCome) {
    const TIdent* ident = declaration.GetIdent(identIndex);
    if (!ident)
        return true;
    const QString key = ident->ArchNumber.trimmed();
    // The search uses the number padded to six characters, "123" becoming "000123"; a longer one
    // is not cut. AssignIdents and the question get the unpadded number.
    const QString key6 = key.rightJustified(6, u'0');
    const QString passport = declaration.DocType == kDeclarationSlot ? ident->Link.trimmed() : QString();
    QList<int> rows;
    for (int row : tickedRows())
        if (ItemCode(row) != declaration.ExtCode)
            rows << row;
    for (int r = 0; r < rows.size(); ++r) {
        std::unique_ptr<TDoc> doc = entryOf(ItemCode(rows[r]));
        TArchivSelect search;
        search.DocType = doc->DocType;
        search.UseScope = true;
        // Equal bounds narrow the search to one value. The passport slot is searched by the
        // declaration's link when it has one; without a link it falls back to the archive number
        // like the other kinds.
        if (doc->DocType == kPassportSlot && !passport.isEmpty()) {
            search.OrderTag = u"NPASNO"_s;
            search.ScopeLow = search.ScopeHigh = passport;
        } else {
            search.OrderTag = u"KODARC"_s;
            search.ScopeLow = search.ScopeHigh = key6;
        }
        TIdentList found;
        const int answer = SelectArchiveDocumentsHook()
                               ? SelectArchiveDocumentsHook()(search, found, doc->FromSource, false)
                               : asCancelled;
        // A search that was not completed, or has no hook to run it, passes the kind over without
        // a question. The question below is for a completed search whose result could not be
        // assigned.
        if (answer != asTaken)
            continue;
        if (doc->AssignIdents(found, key)) {
            declaration.Linked.Add(std::move(doc));
            continue;
        }
        if (skipAll)
            continue;
        // The answer for all is offered while something is left for it to cover. With three kinds
        // and one declaration, the first two questions have it and the third does not.
        const bool offerAll = moreToCome || r < rows.size() - 1;
        // Asks again when the manual choice is given up or yields nothing that can be assigned.
        // The dialog is built anew each time, so its layout starts from full height.
        for (;;) {
            TfrmConvert question(this);
            const int choice = question.Ask(rtl::format(Strings[3], {doc->Title, key}), offerAll);
            if (choice == TfrmConvert::crCancel)
                return false;
            if (choice == TfrmConvert::crContinueAll) {
                skipAll = true;
                break;
            }
            // Any answer left at this point, plain continue among them, goes on without this kind.
            if (choice != TfrmConvert::crChoose)
                break;
            TArchivSelect plain;
            // Without a scope the selection is not tied to the declaration's number, so the user
            // can pick from the kind's other documents.
            plain.DocType = doc->DocType;
            plain.Interactive = true;
            TIdentList chosen;
            if (SelectArchiveDocumentsHook() &&
                SelectArchiveDocumentsHook()(plain, chosen, doc->FromSource, false) == asTaken &&
                doc->AssignIdents(chosen, key)) {
                // The entry is moved away and its pointer is null from here on, so the loop has to
                // end at once.
                declaration.Linked.Add(std::move(doc));
                break;
            }
        }
    }
    return true;
}
