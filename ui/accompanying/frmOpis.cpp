/*
 * Runs the inventory window: three section grids over the document tables of the bound inventory,
 * and menus and buttons to move, reorder and find documents in them. Page controls act through
 * handlers registered by name, which work on the inventory kept at binding and do nothing while
 * there is none. A section grid's tag is its index from 0 to 2 and leads from the grid to its
 * table, while move items carry the index plus one and the up and down commands carry -1 and -2.
 * Changes go into the document first, and the affected node is then rebound so that the screen
 * follows. Other handlers fill the inventory from an archived declaration, the declarant books and
 * the numbering.
 */
#include "ui/accompanying/frmOpis.h"

#include "core/text/PathText.h"
#include "core/ui/DrawGridEvents.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisInternal.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/valuedocs/ValueDocRules.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <initializer_list>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A section grid: it tells the window of every row the user selects and of the focus it gets, and takes
// the shared selection handler of the document grids.
class TOpisSectionGrid : public TDrawGrid {
  public:
    TOpisSectionGrid(TfrmOpis* window, QWidget* parent) : TDrawGrid(parent), window_(window) {}

    // The window hears of the row first, then the shared handler may refuse the selection; with no
    // shared handler every cell can be selected.
    bool SelectCell(int col, int row) override {
        window_->SectionRowSelected(this, row);
        bool canSelect = true;
        if (dmDrawGridEvents)
            dmDrawGridEvents->GridSelectCell(this, col, row, canSelect);
        return canSelect;
    }

  protected:
    // Passing the grid itself makes the menu switch recognise a section grid and show the commands
    // that fit its section.
    void focusInEvent(QFocusEvent* event) override {
        TDrawGrid::focusInEvent(event);
        window_->SwitchDocumentMenu(this);
    }

  private:
    // Not owned: the window that creates the grid.
    TfrmOpis* window_;
};

// The values emptied and made read-only; the states go last, for the block's own rules set the states
// of its licence items again on each change of them.
void clearReadOnly(std::initializer_list<TValue*> values) {
    for (TValue* v : values)
        if (v)
            v->SetText(QString());
    for (TValue* v : values)
        if (v)
            v->SetState(fsReadOnly);
}

// Skips a null value, so the declarant block can be filled without testing each of its fields.
void setText(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

}  // namespace

// The order matters: the layout must be built before its grids and menus can be looked up by name,
// and the replacement grids take over those names.
TfrmOpis::TfrmOpis(QWidget* parent) : TValueDocView(u"TfrmOpis"_s, parent) {
    setWindowTitle(u"Опись документов"_s);
    resize(900, 680);
    buildLayout();
    // The section grids the page builder made give way to grids that report their selection.
    for (int section = 0; section < 3; ++section) {
        // The new grid gets the same object name because SectionGrid finds the grids by it.
        const QString name = u"dbeDOCTABLE_%1"_s.arg(section);
        auto* made = findChild<TDrawGrid*>(name);
        if (!made)
            continue;
        auto* grid = new TOpisSectionGrid(this, made->parentWidget());
        grid->setObjectName(name);
        // The tag ties the grid to its table: sectionTable uses it as an index, and the menus use
        // it to hide the move into the grid's own section.
        vcl::setTag(grid, section);
        grid->setMinimumSize(made->minimumSize());
        grid->setSizePolicy(made->sizePolicy());
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is tested when the click comes, for popGrid_ is assigned only after this loop.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            if (popGrid_)
                popGrid_->popup(grid->mapToGlobal(at));
        });
        // replaceWidget hands back the layout item of the old widget, which the caller owns, hence
        // the delete; when nothing was replaced it returns null and the delete does nothing.
        if (QLayout* layout = made->parentWidget()->layout())
            delete layout->replaceWidget(made, grid, Qt::FindChildrenRecursively);
        // Deleted at once, not later, so that a search by name can no longer meet the old grid.
        delete made;
    }
    // Either menu may be absent from the page; the users of both pointers test for null.
    docMenu_ = findChild<QMenu*>(u"mnuDoc"_s);
    popGrid_ = findChild<QMenu*>(u"popGrid"_s);
    // The up and down buttons stand above the pages, hidden until a section grid has the focus.
    auto* panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    // Makes a hidden button whose tag tells DocUpDown the direction. The handler is looked up by
    // name at the click, so it may be registered after the button is made.
    const auto button = [this, panel, row](const QString& name, int tag, const QString& hint,
                                           Qt::ArrowType arrow) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setArrowType(arrow);
        b->setToolTip(hint);
        b->setVisible(false);
        vcl::setTag(b, tag);
        connect(b, &QToolButton::clicked, this, [this, b] { RunHandler(u"DocUpDown"_s, b); });
        row->addWidget(b);
        return b;
    };
    btnUp_ = button(u"btnUp"_s, -1, u"Переместить документ вверх\r\nв очереди заполнения."_s, Qt::UpArrow);
    btnDown_ =
        button(u"btnDown"_s, -2, u"Переместить документ вниз\r\nв очереди заполнения."_s, Qt::DownArrow);
    row->addStretch(1);
    if (auto* layout = qobject_cast<QBoxLayout*>(this->layout()))
        layout->insertWidget(1, panel);
    installHandlers();
}

// The lambdas read opis_ when they run, not here, so they follow each newly bound document and can
// be installed before there is one.
void TfrmOpis::installHandlers() {
    Handlers[u"abtnFV7Click"_s] = [this](const TDclEvent&) { linkToDeclaration(); };
    Handlers[u"abtnDeclClick"_s] = [this](const TDclEvent&) { choosePersonOf54(); };
    Handlers[u"abtnFV54GCClick"_s] = [this](const TDclEvent&) {
        if (opis_ && opis_->tzGR54->UdLic && opis_->tzGR54->UdLic->CodeVid->Choose())
            RebindNode(opis_->tzGR54);
    };
    Handlers[u"abtnGR14Click"_s] = [this](const TDclEvent&) { chooseDeclarant(); };
    Handlers[u"abtnFV14KAClick"_s] = [this](const TDclEvent&) {
        if (opis_ && opis_->tzGR14->Kateg)
            PickEnterpriseCategory(*this, opis_->tzGR14->Kateg);
    };
    Handlers[u"abtnFV14KB__Click"_s] = [this](const TDclEvent&) {
        if (opis_ && opis_->tzGR14->Soato)
            PickOkatoCode(*this, opis_->tzGR14->Soato);
    };
    Handlers[u"GetDate"_s] = [this](const TDclEvent& e) {
        if (TValue* date = ControlValue(*this, e.Sender, 5, 5))
            PickDate(date);
    };
    // Renumbers only while the document is idle, so date changes that come from binding the
    // controls do not ask for a new number.
    Handlers[u"dbeFV54AChange"_s] = [this](const TDclEvent& e) {
        if (e.NewValue && opis_ && opis_->GetState() == dsIdle)
            referenceNumberForDate(e.NewValue->trimmed());
    };
    Handlers[u"MoveToRazd"_s] = [this](const TDclEvent& e) { moveToSection(e.Sender); };
    Handlers[u"DocUpDown"_s] = [this](const TDclEvent& e) { moveUpDown(e.Sender); };
    Handlers[u"popGridPopup"_s] = [this](const TDclEvent&) { popGridPopup(); };
    Handlers[u"mnuFindDocClick"_s] = [this](const TDclEvent& e) { findDocument(e.Sender); };
}

void TfrmOpis::Loaded() {
    // Read before the inherited call, since the set-up below is meant for the first load only;
    // later calls stop after the inherited part.
    const bool first = !FMainMenu;
    TValueDocView::Loaded();
    if (!first)
        return;
    // Entering any box runs the menu switch; the section grids run it too when they get the focus.
    FOnBeforeBoxEdit = [this](QWidget* box) { SwitchDocumentMenu(box); };
    for (int section = 0; section < 3; ++section)
        if (TDrawGrid* grid = SectionGrid(section); grid && dmDrawGridEvents)
            dmDrawGridEvents->AssignHandlers(grid);
    // With no control given, the tagged document items and both buttons start hidden.
    SwitchDocumentMenu(nullptr);
}

// A document of another kind leaves opis_ null, which turns the inventory commands off. The
// pointer is set before the inherited binding so that handlers run during it see the new document.
void TfrmOpis::BindDocument(TArcDocSetOrOne* document) {
    opis_ = dynamic_cast<TOpisInternal*>(document);
    TValueDocView::BindDocument(document);
}

// Takes mode 1 at once, without asking the user.
void TfrmOpis::ChooseFillMode(QObject*) {
    SetFillMode(1);
}

TDrawGrid* TfrmOpis::SectionGrid(int section) const {
    return findChild<TDrawGrid*>(u"dbeDOCTABLE_%1"_s.arg(section));
}

// --- Menus by focus ---------------------------------------------------------------------------------------

QList<QAction*> TfrmOpis::documentItems() const {
    return docMenu_ ? docMenu_->actions() : QList<QAction*>();
}

// Any control other than a section grid, null included, hides the tagged items and the two
// buttons.
void TfrmOpis::SwitchDocumentMenu(QWidget* control) {
    auto* grid = dynamic_cast<TOpisSectionGrid*>(control);
    for (QAction* item : documentItems()) {
        // Items tagged 0 belong to no section command and keep their visibility.
        const int tag = vcl::tag(item);
        if (tag == 0)
            continue;
        // Negative tags show for every section grid, positive ones for all but their own section:
        // in the grid tagged 1, the item tagged 2 is hidden.
        item->setVisible(grid && (tag < 0 || tag != vcl::tag(grid) + 1));
    }
    btnUp_->setVisible(grid != nullptr);
    btnDown_->setVisible(grid != nullptr);
    // The row the grid is entered on needs no selection of its own.
    if (grid)
        SectionRowSelected(grid, grid->Row());
}

// Data rows count from 1 to RowCount, so row 0 and a row below the last document both fail, as
// does a grid without a table.
bool TfrmOpis::isDataRow(const TDrawGrid* grid, int row) const {
    const TGraphTable* table = sectionTable(grid);
    return table && row >= 1 && row <= table->RowCount();
}

// Keeps the two menus and the button for one direction in step; callers pass -1 for up or -2 for
// down, and any other tag would reach the down button.
void TfrmOpis::enableUpDown(int tag, bool enabled) {
    QList<QAction*> items = documentItems();
    if (popGrid_)
        items += popGrid_->actions();
    for (QAction* item : items)
        if (vcl::tag(item) == tag)
            item->setEnabled(enabled);
    (tag == -1 ? btnUp_ : btnDown_)->setEnabled(enabled);
}

// With three documents, row 1 allows only down, row 2 both, row 3 only up, and row 4 neither. The
// row comes as an argument so that callers can name the row being entered.
void TfrmOpis::SectionRowSelected(TDrawGrid* grid, int row) {
    const TGraphTable* table = sectionTable(grid);
    const int filled = table ? table->RowCount() : 0;
    enableUpDown(-1, isDataRow(grid, row) && row > 1);
    enableUpDown(-2, isDataRow(grid, row) && row < filled);
}

void TfrmOpis::popGridPopup() {
    TDrawGrid* grid = activeSectionGrid();
    const bool dataRow = grid && isDataRow(grid, grid->Row());
    const QList<QAction*> items = popGrid_ ? popGrid_->actions() : QList<QAction*>();
    // Here the position in the menu counts, not the tag: in section 1 the item at index 1 is
    // hidden. The first three items must therefore stand in section order. The grid's tag is read
    // only when dataRow holds, so a null grid is never reached.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setVisible(dataRow && i != vcl::tag(grid));
}

// --- Moving documents ------------------------------------------------------------------------------------

TDrawGrid* TfrmOpis::activeSectionGrid() const {
    // The focused control comes first; when it is no section grid, the last current grid serves,
    // provided that it is one.
    if (auto* grid = dynamic_cast<TOpisSectionGrid*>(CurrentControl()))
        return grid;
    return dynamic_cast<TOpisSectionGrid*>(FCurrentGrid.data());
}

// Null for no inventory, no grid or a tag outside 0 to 2; callers treat null as nothing to do.
TGraphTable* TfrmOpis::sectionTable(const TDrawGrid* grid) const {
    if (!opis_ || !grid)
        return nullptr;
    const int section = vcl::tag(grid);
    return section >= 0 && section < 3 ? opis_->tzDocTables[size_t(section)] : nullptr;
}

void TfrmOpis::moveToSection(QObject* item) {
    TDrawGrid* grid = activeSectionGrid();
    TGraphTable* source = sectionTable(grid);
    // Item tags start at 1, so tag 3 means table index 2; an untagged item gives -1 and is turned
    // away below.
    const int target = vcl::tag(item) - 1;
    if (!source || target < 0 || target > 2 || target == vcl::tag(grid))
        return;
    const int row = grid->Row();
    if (!isDataRow(grid, row))
        return;
    // Must come before the copy, because Assign takes the row as it stands at that moment.
    CommitEditor(false);
    TGraphTable* into = opis_->tzDocTables[size_t(target)];
    // The target table makes its own row and receives a copy at its end: with four documents
    // there, the moved one becomes row 5. The source row is given up only after it has been
    // copied.
    TRowObject* moved = into->CreateRow();
    moved->Assign(source->Row(row));
    into->PutRow(into->RowCount() + 1, moved);
    source->PutRow(row, nullptr);
    // The table alone knows of the move; the inventory must be kept at close as after up and down.
    opis_->SetModified(true);
    RebindNode(source);
    RebindNode(into);
    // The grid keeps its row number, but another document or none may now stand there, so the up
    // and down commands are judged anew.
    SectionRowSelected(grid, grid->Row());
}

void TfrmOpis::moveUpDown(QObject* item) {
    const int tag = vcl::tag(item);
    if (tag != -1 && tag != -2)
        return;
    TDrawGrid* grid = activeSectionGrid();
    TGraphTable* table = sectionTable(grid);
    if (!table)
        return;
    const int row = grid->Row();
    const int to = tag == -1 ? row - 1 : row + 1;
    // When the table refuses the move, the selection and the modified mark stay as they were.
    if (!table->MoveRow(row, to))
        return;
    // The selection follows the document, so repeated clicks carry the same one further.
    grid->SetRow(to);
    RebindNode(table);
    grid->update();
    opis_->SetModified(true);
    SectionRowSelected(grid, to);
}

// --- Finding ---------------------------------------------------------------------------------------------

void TfrmOpis::findDocument(QObject* item) {
    if (!opis_ || !item)
        return;
    // The item's tag is the column to search, and its caption names that column in the dialog
    // title.
    const int column = vcl::tag(item);
    QString caption = item->property("text").toString();
    if (auto* action = qobject_cast<QAction*>(item))
        caption = action->text();
    // Drops the accelerator mark and the dots, so that a caption like "&Номер..." reads "Номер" in
    // the title.
    const QString title = u"Поиск документа "_s + ReplaceCharsBy(caption, u"&."_s, QString(), -1);
    const QString prompt = u"Введите искомую строку (начало строки)"_s;
    std::optional<QString> text = rtl::questioner().input({title, prompt, QString(), QString()});
    if (!text)
        return;
    // Column 6 is searched as a date: the question repeats until the text parses or the user
    // cancels.
    if (column == 6) {
        rtl::DateTime date = 0;
        while (!rtl::tryStrToDate(text->trimmed(), date)) {
            text = rtl::questioner().input({u"Исправьтесь. Поиск документа"_s, prompt, *text, QString()});
            if (!text)
                return;
        }
        // Cells are compared as text, so the date is put into one fixed form: 1 February 2024
        // becomes "01.02.2024" however it was typed.
        text = rtl::formatDateTime(u"dd.mm.yyyy"_s, date);
    }
    // Goes through the sections in order and stops at the first row whose cell begins with the
    // text, ignoring case. Each search starts again from the top, so repeating it finds the same
    // row.
    for (TOpisDocTable* table : opis_->tzDocTables)
        for (int row = 1; row <= table->RowCount(); ++row)
            if (table->Row(row)->GetCellText(column).startsWith(*text, Qt::CaseInsensitive)) {
                if (TDrawGrid* grid = SectionGrid(table->Section())) {
                    grid->SetRow(row);
                    FocusBox(grid);
                    SectionRowSelected(grid, row);
                }
                return;
            }
    rtl::ask(rtl::DlgKind::Warning, QString(), u"Документ не найден"_s, rtl::mbOK);
}

// --- The declaration, the declarant and the number -------------------------------------------------------

void TfrmOpis::linkToDeclaration() {
    TOpisInternal* doc = opis_;
    if (!doc)
        return;
    // The chosen declaration is owned here and lives to the end of the method; the convert request
    // only borrows it.
    std::unique_ptr<TArcDocument> chosen(ChooseArchivedDeclaration());
    if (!chosen)
        return;
    // A failed build is told; what the link took before it stays.
    try {
        // The archive number is overwritten even by an empty one, whereas the document number
        // below is replaced only by a non-blank one.
        doc->ArchNumber()->SetText(chosen->ArchNumber() ? chosen->ArchNumber()->GetText() : QString());
        if (TValue* number = chosen->DocNumberValue(); number && !number->GetText().trimmed().isEmpty())
            doc->tzGR07->SetText(number->GetText());
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Переносить данные из ГТД?"_s,
                     rtl::mbYes | rtl::mbNo) == rtl::mrYes) {
            TConvertRequest request;
            request.Source = chosen.get();
            doc->ConvertFrom(request);
        }
    } catch (const std::exception& e) {
        // The failure may come after some values were already taken, so the inventory counts as
        // changed.
        doc->SetModified(true);
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
    {
        // Binding runs under dsBinding, which keeps the date handler from renumbering; the inner
        // block ends the hold before the view is refreshed. This also runs after a failure, to
        // show what was taken.
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindControls(this);
    }
    RefreshView();
}

void TfrmOpis::choosePersonOf54() {
    if (!opis_)
        return;
    TDCLEditForm book(this);
    // The name already in the block is given to the book as its key text.
    if (auto* name = dynamic_cast<TValue*>(opis_->tzGR54->FindItem(u"FV54D"_s, 5)))
        book.KeyText = name->GetText();
    TDeclarantPerson person;
    if (choosePerson(book, person)) {
        opis_->tzGR54->AssignDeclarant(person);
        RebindNode(opis_->tzGR54);
    }
}

// Fills the block from the record picked in the declarants' book; any result but OK leaves the
// block untouched.
void TfrmOpis::chooseDeclarant() {
    if (!opis_)
        return;
    TFirmLabel* block = opis_->tzGR14;
    TGr14Form picker(this);
    picker.SetKind(block->Role);
    const QString inn = block->Inn ? block->Inn->GetText().trimmed() : QString();
    // A registered Declarants function takes the place of the picker's own Execute; in both cases
    // the record is read from picker.Result.
    const int result =
        ValueDocBooks().Declarants ? ValueDocBooks().Declarants(picker, inn) : picker.Execute(inn);
    if (result != rtl::mrOk)
        return;
    const TRegTiRecord& r = picker.Result;
    const bool filtered = picker.Book() && picker.Book()->cbFilter && picker.Book()->cbFilter->isChecked();
    // Role and filter decide two groups of fields. Role 4 with the filter on: registration
    // emptied, licence filled. Role 4 with it off: registration filled, licence emptied and
    // read-only. For other roles both groups are filled.
    const bool declarantBook = block->Role == 4;
    // Emptied so that the index and city of an earlier choice do not stay beside the new address.
    setText(block->Index, QString());
    setText(block->City, QString());
    if (block->Country) {
        block->Country->Code()->SetText(u"643"_s);
        block->Country->NameValue()->SetText(u"РОССИЯ"_s);
    }
    setText(block->Adress, r.FullAdr);
    setText(block->Tel, r.Telefon);
    setText(block->Fax, r.Telefax);
    setText(block->Name, r.Zayv);
    setText(block->Through, r.Through);
    setText(block->Inn, r.Inn);
    // Set when the record is marked as a head firm or names a second firm in Zayv_, the same name
    // that goes into Name_g below.
    if (block->IsPodrazd)
        block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !r.Zayv_.trimmed().isEmpty());
    // A declarant of the licence-filtered declarants' base registers anew: its own registration is gone.
    if (filtered && declarantBook) {
        block->SetRegistrationState(false);
        clearReadOnly({block->Kateg, block->Soato, block->Okpo, block->NKUch, block->DKUch, block->KPP});
    } else {
        block->SetRegistrationState(true);
        setText(block->Kateg, r.Nomr1);
        setText(block->Soato, r.Nomr2);
        setText(block->Okpo, r.Nomr3);
        setText(block->NKUch, r.Nkuch);
        // A zero date means none and empties the field instead of being written as a date.
        if (block->DKUch)
            r.Dkuch ? block->DKUch->SetAsDate(r.Dkuch) : block->DKUch->SetText(QString());
        setText(block->KPP, r.Kpp);
    }
    if (!filtered && declarantBook) {
        clearReadOnly({block->LicN, block->LicNK, block->LicD, block->LicNC});
    } else {
        if (block->LicN && block->LicNK) {
            // Made editable first, because an earlier choice may have left these fields read-only.
            block->LicN->SetEditable(true);
            block->LicNK->SetEditable(true);
            // If only LicN has a mode code, it takes the whole licence text and LicNK is emptied
            // and locked; otherwise the text is split between the two.
            if (block->LicN->GetModeCode() > 0 && block->LicNK->GetModeCode() == 0) {
                block->LicN->SetText(r.Gr14k.trimmed());
                clearReadOnly({block->LicNK});
            } else {
                const TLicenceParts parts = SplitLicenceText(r.Gr14k.trimmed(), true);
                block->LicN->SetText(parts.Number);
                block->LicNK->SetText(parts.Second);
            }
        }
        if (block->LicD) {
            block->LicD->SetEditable(true);
            block->LicD->SetText(r.Datr);
        }
        if (block->LicNC) {
            block->LicNC->SetEditable(true);
            // Zero stands for no value and shows as an empty field, not as "0".
            block->LicNC->SetText(r.Gr14c ? QString::number(r.Gr14c) : QString());
        }
    }
    setText(block->Name_g, r.Zayv_);
    if (block->Country_g) {
        block->Country_g->Code()->SetText(r.CountryKod);
        block->Country_g->NameValue()->SetText(r.Country);
    }
    setText(block->Adress_g, r.FullAdr_);
    setText(block->Tel_g, r.Telefon_);
    setText(block->Index_g, r.Index_);
    setText(block->City_g, r.Siti_);
    // One rebinding after all the changes shows the block in its final state.
    RebindNode(block);
}

void TfrmOpis::referenceNumberForDate(const QString& date) {
    TOpisInternal* doc = opis_;
    if (!doc)
        return;
    const QString number =
        numberForDate(TValueDocNumbering::Kts, doc->tzGR07->GetText(), date, doc->ArchNumber()->GetText());
    // A null number means keep the present one; an empty but non-null number would still be
    // written.
    if (!number.isNull()) {
        doc->tzGR07->SetText(number);
        RebindNode(doc->tzGR07);
    }
    // Marked even when the number stays, since the date that led here has changed.
    doc->SetModified(true);
}
