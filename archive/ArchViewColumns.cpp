// The archive browser's views of a kind: the grid's columns and the card's boxes from the kind's card
// layout, the column order and widths kept per archive file in the registry-backed store (an older list
// in the settings file read once and turned into that store's form at once), the choice between the grid and
// the card, the card's goods list, and the text of the columns that show an expression.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/cardview/3dDBText.h"
#include "archive/layouts/ArchiveKinds.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxExpr.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for a missing or unusable width. A width under kNarrowestColumn is replaced by this
// value, not raised to the minimum.
constexpr int kDefaultColumnWidth = 60;
constexpr int kNarrowestColumn = 10;
// The card's own border; the layout's places are the form's, inside it.
constexpr int kCardBorderWidth = 0;

// Key of a column's place in the registry section, two digits with a leading zero: place 3 gives
// 03, place 12 gives 12.
QString columnKey(int column) {
    return QString::number(column).rightJustified(2, u'0');
}

// A saved width: below 1, or narrower than a column can be used, gives the standard width.
int savedWidth(const QString& value) {
    // The value is a field name, a semicolon and the width. G32;85 gives 85, while G32;8, G32
    // alone or a width that is not a number gives 60.
    int width = value.section(u';', 1).trimmed().toInt();
    if (width < 1)
        width = kDefaultColumnWidth;
    return width < kNarrowestColumn ? kDefaultColumnWidth : width;
}

QString settingsFile() {
    return RealPath(WorkDir + u"TALVIR.INI"_s);
}

}  // namespace

// The section is named after the archive table's file, without folder and last extension: a table
// ARCH.DBF gives TfrmArchView\ARCH\Columns. Kinds whose tables share a file name therefore share
// one saved layout.
QString TfrmArchView::ColumnsSection(int kind) {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    return u"TfrmArchView\\"_s + QFileInfo(slot.ArchiveTable).completeBaseName() + u"\\Columns"_s;
}

QWidget* TfrmArchView::cardWidget() const {
    return ViewScrollBox->widget();
}

const cards::TDocFields* TfrmArchView::LayoutOf(int group) const {
    return FDocuments.Items(group);
}

// Removes the boxes and captions SetDocKind placed on the card. Direct children are enough, since
// each takes its own children with it, and the list found beforehand is not disturbed by the
// deletions.
void TfrmArchView::ClearCardControls() {
    for (QWidget* child : cardWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

// Tells whether the registry section exists and, if it does not, hands over the old list from the
// settings file. An existing section wins, and the settings file is then left alone.
void TfrmArchView::readOldHeading(int kind, QStringList& old, bool& hadSection) {
    win::RegistryIniFile* store = Store();
    hadSection = store && store->sectionExists(ColumnsSection(kind));
    if (hadSection)
        return;
    win::IniFile ini(settingsFile());
    const QString key = u"Heading_"_s + QString::number(kind);
    const QString value = ini.readString(u"TfrmArchView"_s, key, QString());
    // The old list can be read just once: after this, the caller's copy is the one that
    // saveColumnWidths has to carry into the registry.
    ini.deleteKey(u"TfrmArchView"_s, key);
    if (!value.isEmpty())
        old = value.split(u';');
}

// Rebuilds the grid and the card for a kind. Without FBuildView just the key field is set; with a
// closed table the title and the goods grid's visibility are set too, but the columns stay as they
// were. Past that point the table's controls are disabled until the last line, so a new early
// return in between would leave the grid cut off from its table.
void TfrmArchView::SetDocKind(int kind) {
    FKeyField = DocKeyFieldName(uint8_t(kind)).left(11);
    const cards::TDocFields* layout = LayoutOf(CardLayoutIndex(kind));
    if (!FBuildView)
        return;
    // ExpressionFieldText finds its layout through this, and MainTableBeforeClose saves the widths
    // under it, so it has to be set before the columns are built.
    FShownKind = kind;
    QString caption = u"Работа с документом "_s + kindTitle(FDocType);
    if (FMode == 0)
        caption += FDocType == kind ? u" ("_s + cbSourceType->currentText() + u")"_s
                                    : u" на основе данных "_s + kindTitle(kind);
    setWindowTitle(caption);
    ArchiveCaption = caption;
    // This line can switch multiple selection on but not off: once set, it stays set when another
    // kind is shown.
    FMultiSelect = FMultiSelect || (kind == 182 && FDocType != 182);
    const bool goods = KindHasGoodsGrid(kind);
    grdGood->setVisible(goods);
    TSouz& main = *FTables[0];
    if (!main.active())
        return;

    QStringList old;
    bool hadSection = false;
    readOldHeading(kind, old, hadSection);
    if (const QString own = KindFilter(); !own.isEmpty())
        main.setFilter(own);

    ClearCardControls();
    main.disableControls();
    // All fields are hidden first, and those the layout names are shown again in the loop below.
    for (int f = 0; f < main.fieldCount(); ++f)
        main.field(f)->setVisible(false);
    pnlFields->hide();

    // The grid's columns: the layout's fields at their places, then as the saved order says.
    struct Column {
        // One column while its place is being worked out. A width or letters of 0 means that none
        // was saved.
        vcl::Field* field;
        int position;
        QString caption;
        int width;
        int letters;  // the old list's width, in letters as the grid counts them
    };
    std::vector<Column> columns;
    QWidget* card = cardWidget();
    // Place of the last column that had an entry in the old list; starting from -1, an entry 0,0
    // on the first column gives place 0.
    int previous = -1;
    for (int i = 0; layout && i < cards::LayoutGroupLines; ++i) {
        // Pending window messages are handled between two lines while showing_ is not set, so
        // other handlers may run here with the column list half built.
        if (!showing_)
            vcl::processMessages();
        const cards::TFieldDesc* line = layout->Items(i);
        if (!line || line->FieldName.trimmed().isEmpty())
            continue;
        vcl::Field* field = main.findField(line->FieldName.trimmed());
        if (!field)
            continue;
        field->setVisible(true);
        const QString label = line->Caption.trimmed().isEmpty() ? u" "_s : line->Caption;
        field->setDisplayLabel(label);
        // Without a saved order a column's place is its layout line. Skipped lines leave gaps,
        // which do no harm because the places serve for sorting.
        int position = i;
        int letters = 0;
        if (!line->Expression.trimmed().isEmpty()) {
            // The tag is how ExpressionFieldText gets back from the field to its layout line.
            field->setTag(i);
            field->setOnGetText([this](vcl::Field& f, QString& text, bool) { ExpressionFieldText(f, text); });
        } else {
            // Drops a handler that an earlier call may have set on the same field for another
            // kind's expression.
            field->setOnGetText({});
        }
        // Entry 0 of the old list is not a column, so layout line i is at i + 1. An entry 3,12
        // means place 3 and 12 letters wide.
        if (!hadSection && i + 1 < old.size() && !old[i + 1].trimmed().isEmpty()) {
            const QString item = old[i + 1].trimmed();
            // Marks a column without a place of its own: it goes right behind the previous one
            // that had an entry.
            if (item == u"0,0"_s) {
                position = previous + 1;
            } else {
                bool ok = false;
                const int at = item.section(u',', 0, 0).trimmed().toInt(&ok);
                // A place that is not a number falls back to the layout line. The width is checked
                // separately, so an entry with a place alone still moves the column.
                position = ok ? at : i;
                const int width = item.section(u',', 1, 1).trimmed().toInt(&ok);
                if (ok) {
                    field->setDisplayWidth(width);
                    letters = width;
                }
            }
            previous = position;
        }
        columns.push_back({field, position, label, 0, letters});
        // The card owns the box, and ClearCardControls deletes it when the next kind is built.
        auto* box = new T3dDBText(card);
        box->SetDataSource(main.OwnDataSource());
        box->SetDataField(field->fieldName());
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, Qt::white);
        box->setPalette(p);
        box->setFont(card->font());
        // A layout place of 100, 50 and width 80 gives a box at 96, 46 and 82 wide. The height
        // comes from the size hint, so the font has to be set before.
        box->setGeometry(line->Left - kCardBorderWidth - 4, line->Top - kCardBorderWidth - 4, line->Width + 2,
                         box->sizeHint().height() + 2);
        box->show();
        // The caption stands above its box: for the same place of 100, 50 it goes to 98, 31. A
        // caption of blanks gives an empty label, no caption gives none.
        if (!line->Caption.isEmpty()) {
            auto* text = new QLabel(line->Caption.trimmed().isEmpty() ? QString() : line->Caption, card);
            text->setFont(card->font());
            text->adjustSize();
            text->move(line->Left - kCardBorderWidth - 2, line->Top - kCardBorderWidth - 19);
            text->show();
        }
    }
    // The store is not null here, since hadSection can be true only when there was one.
    if (hadSection) {
        win::RegistryIniFile* store = Store();
        const QString section = ColumnsSection(kind);
        // Places are settled from left to right by swapping. With A, B, C in the layout and C, A,
        // B saved, place 0 swaps C with A, giving C, B, A, and place 1 swaps A with B, giving C,
        // A, B.
        for (int i = 0; i < int(columns.size()); ++i) {
            const QString value = store->readString(section, columnKey(i), QString());
            if (value.isEmpty())
                continue;
            const QString name = value.section(u';', 0, 0).trimmed();
            auto it = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
                return c.field->fieldName().compare(name, Qt::CaseInsensitive) == 0;
            });
            // A saved field that is not among this layout's columns is passed over.
            if (it == columns.end())
                continue;
            // The saved column takes place i; the one there moves to where it stood.
            auto there = std::find_if(columns.begin(), columns.end(),
                                      [&](const Column& c) { return c.position == i; });
            if (there != columns.end() && there != it)
                there->position = it->position;
            it->position = i;
            it->width = savedWidth(value);
        }
    }
    // Places from the old list can coincide; the stable sort then keeps the layout's order.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.position < b.position; });
    TColumnsInf& grid = grdArchiv->Columns();
    grid.Clear();
    for (const Column& c : columns) {
        TColumnInf* column = grid.AddColumn(c.field->fieldName(), c.caption);
        column->Alignment = c.field->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
    }
    grdArchiv->SetTable(&main);
    // The grid counts these columns from 1, the list from 0. A column without a saved width is
    // left as the grid has it.
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].width > 0)
            grdArchiv->SetColWidth(i + 1, columns[size_t(i)].width);
    if (!hadSection && !old.isEmpty()) {
        // The old list is gone from the settings file already: its widths go to the grid and, with the
        // order, into the registry section at once, which rules from now on as after a close.
        const int letter = QFontMetrics(grdArchiv->font()).horizontalAdvance(u'W');
        // Old widths count letters: with a W 11 pixels wide, 12 letters ask for 132 pixels. A
        // column without one gets the standard width, so each has a width before they are saved.
        for (int i = 0; i < int(columns.size()); ++i) {
            if (const int letters = columns[size_t(i)].letters; letters > 0)
                grdArchiv->FitColumnWidth(i + 1, letter * letters);
            else
                grdArchiv->SetColWidth(i + 1, kDefaultColumnWidth);
        }
        saveColumnWidths(kind);
    }
    // The panel was hidden while the boxes were being placed; mode 1 has its own pair of radio
    // buttons for this choice.
    pnlFields->setVisible((FMode == 1 ? rbtnCardArchives : rbtnCard)->isChecked());
    main.enableControls();
}

// Switches between grid and card after a radio button has changed. Going to the grid applies the
// saved widths again, so widths dragged since the last save are replaced by the saved ones.
void TfrmArchView::OnSelectDesign() {
    const bool card = (FMode == 1 ? rbtnCardArchives : rbtnCard)->isChecked();
    if (!card) {
        win::RegistryIniFile* store = Store();
        const QString section = ColumnsSection(FDocType);
        const bool saved = store && store->sectionExists(section);
        for (int i = 0; i < grdArchiv->Columns().Count(); ++i) {
            // Only the width is used here, the name in the value is not compared: entry i is taken
            // for the column at place i. An empty entry leaves the column's width alone.
            const QString value = saved ? store->readString(section, columnKey(i), QString()) : QString();
            if (!saved)
                grdArchiv->SetColWidth(i + 1, kDefaultColumnWidth);
            else if (!value.isEmpty())
                grdArchiv->SetColWidth(i + 1, savedWidth(value));
        }
    } else if (pnlFields->isHidden()) {
        // Shown before ShowGoods, which measures the goods grid's viewport to wrap the
        // descriptions.
        pnlFields->show();
        ShowGoods();
    }
    pnlFields->setVisible(card);
    pnlGrid->setVisible(!card);
    if (FMode == 1)
        (card ? static_cast<QWidget*>(bnClose) : grdArchiv)->setFocus();
    else
        (card ? static_cast<QWidget*>(btnSelect) : grdArchiv)->setFocus();
}

// Fills the card's goods list from the second table, limited to the main record's key. It does
// nothing unless the card is chosen, the requested kind has goods and the main table is open.
void TfrmArchView::ShowGoods() {
    const bool card = (FMode == 1 ? rbtnCardArchives : rbtnCard)->isChecked();
    if (!card || !DocKindHasGoods(uint8_t(FRequestedKind)) || !FTables[0]->active())
        return;
    TSouz& main = *FTables[0];
    TSouz& goods = *FTables[1];
    const QString key = main.activeOrder() == 0 ? QString() : main.evalString(main.indexKey());
    grdGood->hide();
    RxSplitter1->handle(1)->hide();
    grdGood->clearContents();
    // Row 0 holds the headings; if no goods row joins it, it is removed at the end.
    grdGood->setRowCount(1);
    const QFontMetrics metrics(grdGood->font());
    const int numberWidth = metrics.horizontalAdvance(u"999"_s) + 4;
    const int codeWidth = metrics.horizontalAdvance(u"9999999999"_s) + 4;
    // What the other two columns leave: a viewport of 600 with widths 30 and 90 gives 476. At
    // least 1 is kept for a very narrow grid.
    const int descWidth = std::max(1, grdGood->viewport()->width() - numberWidth - codeWidth - 4);
    grdGood->horizontalHeader()->hide();
    grdGood->verticalHeader()->hide();
    grdGood->setColumnWidth(0, numberWidth);
    grdGood->setColumnWidth(1, codeWidth);
    grdGood->setColumnWidth(2, descWidth);
    const auto cell = [this](int row, int col, const QString& text) {
        grdGood->setItem(row, col, new QTableWidgetItem(text));
    };
    const auto newRow = [this, &cell] {
        const int row = grdGood->rowCount();
        grdGood->setRowCount(row + 1);
        for (int col = 0; col < 3; ++col)
            cell(row, col, QString());
        return row;
    };
    cell(0, 0, u"№ "_s);
    cell(0, 1, u"Код ТН ВЭД"_s);
    cell(0, 2, u"Описание"_s);
    if (goods.active()) {
        if (goods.activeOrder() > 0) {
            // The length of the goods table's own key, to which the main key is filled up. Key
            // 000123 and length 10 give the scope 0001230000 to 0001239999, which takes in every
            // numeric ending.
            const int length = goods.evalString(goods.indexKey()).size();
            goods.setScope(key.leftJustified(length, u'0'), key.leftJustified(length, u'9'));
        }
        // Goods tables name these fields differently; the first name that exists is used, and a
        // missing field leaves its cells empty.
        const auto firstOf = [&goods](std::initializer_list<const char16_t*> names) -> vcl::Field* {
            for (const char16_t* n : names)
                if (vcl::Field* f = goods.findField(QString::fromUtf16(n)))
                    return f;
            return nullptr;
        };
        vcl::Field* number = firstOf({u"FV32", u"FS32", u"G32"});
        vcl::Field* code = firstOf({u"FV33", u"FS33", u"G33", u"Kod_Tov"});
        vcl::Field* desc = goods.findField(u"FV31DESC"_s);
        for (goods.first(); !goods.eof(); goods.next()) {
            int row = newRow();
            cell(row, 0, number ? QString::number(number->asInteger()) : QString());
            cell(row, 1, code ? code->asString() : QString());
            if (!desc)
                continue;
            QString text = desc->text();
            text.replace(u'\r', u' ').replace(u'\n', u' ');
            QString line;
            for (const QChar ch : text) {
                // Wraps by measured width, character by character. The first character of a line
                // is accepted however wide it is, so no row is left empty by the wrapping.
                if (metrics.horizontalAdvance(line + ch) <= descWidth || line.isEmpty()) {
                    line += ch;
                    continue;
                }
                cell(row, 2, line);
                // The rest of the description goes on in a new row whose number and code cells
                // stay empty.
                row = newRow();
                line = ch;
            }
            if (!line.trimmed().isEmpty())
                cell(row, 2, line);
        }
    }
    if (grdGood->rowCount() < 2)
        grdGood->setRowCount(0);
    grdGood->show();
    RxSplitter1->handle(1)->show();
}

// Runs while the grid still has its columns, so their widths can be read. The linked modules are
// closed even when there is nothing to save, that is, when no kind has been shown or there is no
// store.
void TfrmArchView::MainTableBeforeClose() {
    if (!FBuildView)
        return;
    for (TArchivModule* m : FLinkedModules)
        m->CloseAll();
    win::RegistryIniFile* store = Store();
    if (FShownKind == -1 || !store)
        return;
    saveColumnWidths(FShownKind);
}

// Writes the columns as they now stand, with the place as the key: a third column G32 of width 85
// is stored as 02 with G32;85. SetDocKind reads both parts back, OnSelectDesign the width.
void TfrmArchView::saveColumnWidths(int kind) {
    win::RegistryIniFile* store = Store();
    if (!store)
        return;
    const QString section = ColumnsSection(kind);
    TColumnsInf& columns = grdArchiv->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        store->writeString(
            section, columnKey(i),
            columns.ColumnInfAt(i)->ColumnName + u";"_s + QString::number(grdArchiv->ColWidth(i + 1)));
}

// Text of a field whose layout line has an expression, evaluated on the table's current record.
// The result's type decides the format; a type not listed keeps the field's own text.
void TfrmArchView::ExpressionFieldText(vcl::Field& field, QString& text) {
    const cards::TDocFields* layout = LayoutOf(CardLayoutIndex(FShownKind));
    const cards::TFieldDesc* line = layout ? layout->Items(field.tag()) : nullptr;
    text = field.asString();
    if (!line || line->Expression.trimmed().isEmpty())
        return;
    const QString expression = line->Expression;
    vcl::TableDataset& table = field.dataset();
    try {
        switch (table.evalType(expression)) {
            case xbase::kEvalText:
                text = table.evalString(expression);
                break;
            case xbase::kEvalNumber:
                // Up to 15 significant digits, set to the right within the display width: 12.5 in
                // a width of 8 gets four blanks before it.
                text = QString::number(table.evalNumeric(expression), 'g', 15)
                           .rightJustified(field.displayWidth(), u' ');
                break;
            case xbase::kEvalLogical:
                text = table.evalLogical(expression) ? u"True"_s : u"False"_s;
                break;
            case xbase::kEvalDate: {
                // DTOS gives year, month and day without separators, so 19991231 is shown as
                // 31.12.1999.
                const QString day = table.evalString(u"DTOS("_s + expression + u")"_s);
                text = day.mid(6, 2) + u"."_s + day.mid(4, 2) + u"."_s + day.left(4);
                break;
            }
            default:
                break;
        }
    } catch (const std::exception&) {
        // An expression the record cannot evaluate shows the field's own text.
        text = field.asString();
    }
}
