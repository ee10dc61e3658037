/*
 * Builds modal dialogs in which a grid and a navigator edit the rows of an in-memory table. The
 * base form works on a table that the derived form owns: it checks rows as they are posted, moves
 * them and merges a ticked list of names into them, while the derived forms define fields and
 * columns. A derived constructor adds its fields, calls AddGrid, then the column and button
 * helpers. The owner fills the tables before Run and reads them back when it returns true.
 */
#include "framework/templateeditor/TemplTableForms.h"

#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/ExceptionDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qor {

namespace {

// Moves the current record one place up (delta -1) or down (+1), its values and those of its neighbour
// exchanged; nothing at the ends or in an empty table. The moved record stays current.
void MoveRecord(TMemTable& table, int delta) {
    // Record numbers count from 1. With three rows, moving row 3 down gives to = 4 and nothing
    // happens; moving row 2 up gives to = 1, and rows 1 and 2 trade values.
    const int from = table.RecNo();
    const int to = from + delta;
    if (!table.Active() || table.IsEmpty() || from < 1 || to < 1 || to > table.RecordCount())
        return;
    // Posted before the controls are disabled: a row that the check refuses throws here, with both
    // rows still in place and nothing to re-enable.
    table.post();
    const QStringList fields = table.FieldNames();
    // The field list is read once, so v[i] belongs to fields[i] both when a row is read and when
    // it is written.
    const auto values = [&] {
        QVariantList v;
        for (const QString& f : fields)
            v << table.fieldValue(f);
        return v;
    };
    const auto put = [&](const QVariantList& v) {
        table.edit();
        for (int i = 0; i < fields.size(); ++i)
            table.setFieldValue(fields[i], v[i]);
        table.post();
    };
    table.disableControls();
    try {
        // Both rows are read before either is written, because put(moved) overwrites the
        // neighbour. The last Go follows the moved record, so another click carries the same row
        // further.
        const QVariantList moved = values();
        table.Go(to);
        const QVariantList other = values();
        put(moved);
        table.Go(from);
        put(other);
        table.Go(to);
    } catch (...) {
        // Keeps the disable and enable calls paired on failure; the exception goes on to the
        // button's handler, which shows it.
        table.enableControls();
        throw;
    }
    table.enableControls();
}

}  // namespace

TTemplTableForm::TTemplTableForm(const char* name, const QString& caption, const QString& requiredField)
    : TTemplEditDialog(name, caption), required_(requiredField) {}

// Must come before AddColumn and Run, which use Grid, and before a move button is clicked, which
// uses table_. The table is kept by pointer and stays the derived form's own.
void TTemplTableForm::AddGrid(TMemTable& table, std::initializer_list<TNavigateBtn> buttons) {
    table_ = &table;
    // Only rows the user enters are checked: what the page holds is shown as it is.
    table.events().beforePost = [this](TMemTable& t) {
        // running_ is false while the owner fills the table, so rows with a blank name load
        // without an error. During the dialog a name of spaces counts as blank too, and the throw
        // keeps the row from being posted.
        if (running_ && !required_.isEmpty() && t.FieldText(required_).trimmed().isEmpty())
            throw vcl::DatabaseError(u"Поле '%1' должно иметь значение"_s.arg(required_));
    };
    Navigator = new TDBNavigator(this, buttons);
    Navigator->SetDataSet(&table);
    Body()->addWidget(Navigator);
    Grid = new TdxDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->View()->SetOptions(Grid->View()->Options() | goEditing);
    Body()->addWidget(Grid, 1);
}

TdxDBGridColumn* TTemplTableForm::AddColumn(const QString& fieldName, const QString& caption,
                                            TdxColumnKind kind) {
    TdxDBGridColumn* c = Grid->CreateColumn(fieldName);
    c->SetCaption(caption);
    c->SetKind(kind);
    return c;
}

QPushButton* TTemplTableForm::AddButton(const char* name, const QString& caption) {
    QPushButton* b = NewButton(name, caption);
    AddRow({b});
    return b;
}

void TTemplTableForm::AddMoveButtons() {
    MoveUpBtn = NewButton("MoveUpBtn", QStringLiteral("Вверх"));
    MoveDownBtn = NewButton("MoveDownBtn", QStringLiteral("Вниз"));
    AddRow({MoveUpBtn, MoveDownBtn});
    // Errors end here as a message, since an exception must not leave a slot into Qt's event loop.
    const auto move = [this](int delta) {
        try {
            MoveRecord(*table_, delta);
        } catch (const std::exception& e) {
            vcl::showExceptionDialog(&e);
        }
    };
    connect(MoveUpBtn, &QPushButton::clicked, this, [move] { move(-1); });
    connect(MoveDownBtn, &QPushButton::clicked, this, [move] { move(1); });
}

// Merges instead of refilling, so rows that stay keep their other values. With rows A and B and
// the ticks B and C, A is deleted, B is left alone and C is appended. The table needs a field
// "PrpName".
void TTemplTableForm::ChooseNames(TSelCardFldForm& choice, const std::function<void(const QString&)>& fill) {
    TMemTable& t = *table_;
    try {
        t.post();
        QStringList present;
        for (t.First(); !t.Eof(); t.Next())
            present << t.FieldText(u"PrpName"_s);
        choice.CheckNames(present);
        if (!choice.Run())
            return;
        const QStringList ticked = choice.CheckedNames();
        // Disabled only after the choice is accepted, so the return on Cancel has nothing to undo.
        t.disableControls();
        // Next is not called after Delete: the loop counts on the following row becoming current,
        // and a further step would skip it.
        for (t.First(); !t.Eof();) {
            if (ticked.contains(t.FieldText(u"PrpName"_s), Qt::CaseInsensitive))
                t.Next();
            else
                t.Delete();
        }
        for (const QString& name : ticked) {
            // present holds the names read before the choice; a ticked name found there still has
            // its row, whatever the letter case.
            if (present.contains(name, Qt::CaseInsensitive))
                continue;
            t.Append();
            t.setFieldValue(u"PrpName"_s, name);
            fill(name);
            t.post();
        }
        t.First();
        t.enableControls();
    } catch (const std::exception& e) {
        // The failure may come from the first post or from the choice, before the controls were
        // disabled.
        if (t.controlsDisabled())
            t.enableControls();
        vcl::showExceptionDialog(&e);
    }
}

// Hides the base Run, which is not virtual: a call through TTemplEditDialog would leave the grid
// without its data source and the required field unchecked.
bool TTemplTableForm::Run() {
    source_.setDataset(table_);
    Grid->SetDataSource(&source_);
    running_ = true;
    const bool ok = TTemplEditDialog::Run();
    running_ = false;
    return ok;
}

// Qt's accept and reject both end here, so Cancel posts a pending row as well. running_ is still
// true at this point, so a row without its required value is refused and the return keeps the
// dialog open.
void TTemplTableForm::done(int result) {
    if (table_ &&
        (table_->state() == vcl::DatasetState::Edit || table_->state() == vcl::DatasetState::Insert)) {
        try {
            table_->post();
        } catch (const std::exception& e) {
            vcl::showExceptionDialog(&e);
            return;
        }
    }
    TTemplEditDialog::done(result);
}

// ------------------------------------------------------------------------------------ properties

TTemplPropsInfoEditForm::TTemplPropsInfoEditForm()
    : TTemplTableForm("TTemplPropsInfoEditForm", QStringLiteral("Поля папки"), u"PrpName"_s),
      SelCardFld(std::make_unique<TSelCardFldForm>()) {
    PropsTbl.AddField(u"PrpName"_s);
    PropsTbl.AddField(u"PrpType"_s, MemFieldType::Integer);
    TypesTbl.AddField(u"KodType"_s, MemFieldType::Integer);
    TypesTbl.AddField(u"NameType"_s);
    AddGrid(PropsTbl, {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
    AddColumn(u"PrpName"_s, QStringLiteral("Имя поля"));
    // The row stores the number from KodType while the grid shows the matching NameType, so
    // TypesTbl must be filled before the names can appear.
    AddColumn(u"PrpType"_s, QStringLiteral("Тип"))->SetLookup(&TypesTbl, u"KodType"_s, u"NameType"_s);
    AddFromTempBtn = AddButton("AddFromTempBtn", QStringLiteral("Добавить поля из карточки"));
    connect(AddFromTempBtn, &QPushButton::clicked, this, &TTemplPropsInfoEditForm::AddFromTempBtnClick);
}

void TTemplPropsInfoEditForm::AddFromTempBtnClick() {
    // Type 0 is the first entry of TypesTbl when its codes are numbered from 0, as the editor's
    // FillTable does.
    ChooseNames(*SelCardFld, [this](const QString&) { PropsTbl.setFieldValue(u"PrpType"_s, 0); });
}

// ----------------------------------------------------------------------------------- sub-folders

TTemplSubsInfoEditForm::TTemplSubsInfoEditForm()
    : TTemplTableForm("TTemplSubsInfoEditForm", QStringLiteral("Список подпапок"), u"SubName"_s) {
    SubsTbl.AddField(u"SubName"_s);
    SubsTbl.AddField(u"SubCaption"_s);
    SubsTbl.AddField(u"SubTempl"_s);
    SubsTbl.AddField(u"ViewType"_s, MemFieldType::Integer);
    SubsTbl.AddField(u"EmColFld"_s);
    SubsTbl.AddField(u"Popup"_s, MemFieldType::Boolean);
    SubsTbl.AddField(u"PopupField"_s);
    SubsTbl.AddField(u"PopupHeight"_s, MemFieldType::Integer);
    SubsTbl.AddField(u"PopupWidth"_s, MemFieldType::Integer);
    // Starting values for a new row. AddGrid sets a different event, beforePost, so the two
    // handlers do not replace each other.
    SubsTbl.events().onNewRecord = [](TMemTable& t) {
        t.setFieldValue(u"EmColFld"_s, QString());
        t.setFieldValue(u"ViewType"_s, 0);
        t.setFieldValue(u"Popup"_s, false);
    };
    ViewTypesTbl.AddField(u"KodType"_s, MemFieldType::Integer);
    ViewTypesTbl.AddField(u"NameType"_s);
    AddGrid(SubsTbl, {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
    AddColumn(u"SubName"_s, QStringLiteral("Имя"));
    AddColumn(u"SubCaption"_s, QStringLiteral("Подпись"));
    AddColumn(u"SubTempl"_s, QStringLiteral("Шаблон"), TdxColumnKind::PickList);
    AddColumn(u"ViewType"_s, QStringLiteral("Вид"))->SetLookup(&ViewTypesTbl, u"KodType"_s, u"NameType"_s);
    AddColumn(u"EmColFld"_s, QStringLiteral("Поле коллекции"), TdxColumnKind::PickList);
    AddColumn(u"Popup"_s, QStringLiteral("Всплывающая"), TdxColumnKind::CheckBox);
    AddColumn(u"PopupField"_s, QStringLiteral("Поле всплывающей"));
    AddColumn(u"PopupHeight"_s, QStringLiteral("Высота"));
    AddColumn(u"PopupWidth"_s, QStringLiteral("Ширина"));
    AddMoveButtons();
}

// Finds the column by its field name, so the constructor must have added it. The owner calls this
// before Run, as the list depends on the template being edited.
void TTemplSubsInfoEditForm::SetTemplNames(const QStringList& names) {
    Grid->ColumnByFieldName(u"SubTempl"_s)->SetPickList(names);
}

void TTemplSubsInfoEditForm::SetEmColFlds(const QStringList& names) {
    Grid->ColumnByFieldName(u"EmColFld"_s)->SetPickList(names);
}

}  // namespace qor
