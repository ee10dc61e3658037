/*
 * Builds the template editor's dialogs from shared parts: a body on top and a row with accept and
 * cancel buttons below. Derived constructors fill the body with labelled fields through BarEdit
 * and BarCombo, or with one large widget, and Run shows the dialog and reports whether it was
 * accepted. In the field selection form SetNames comes before CheckNames, because it rebuilds the
 * list with its boxes cleared; CheckedNames then reads the choice.
 */
#include "framework/templateeditor/TemplEditForms.h"

#include "platform/vcl/ModalDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TTemplEditDialog::TTemplEditDialog(const char* name, const QString& caption) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    // The body is placed before the buttons, so whatever a derived class adds to it later still
    // appears above them. The stretch of 1 gives it the spare height.
    layout->addLayout(body_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = NewButton("OkBtn", QStringLiteral("Применить"));
    QPushButton* cancel = NewButton("CancelBtn", QStringLiteral("Отмена"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

bool TTemplEditDialog::Run() {
    vcl::DialogRecord record;
    record.sort = objectName();
    record.title = windowTitle();
    // These captions repeat those of the two buttons made in the constructor, so change them
    // together.
    record.buttons = QStringList{QStringLiteral("Применить"), QStringLiteral("Отмена")};
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}

QPushButton* TTemplEditDialog::NewButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in a line edit would
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

void TTemplEditDialog::AddRow(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    body_->addLayout(row);
}

QFormLayout* TTemplEditDialog::Bar() {
    // The form layout is made at the first labelled field, which fixes its place in the body:
    // fields added later join it, even after other widgets were added below.
    if (!bar_) {
        bar_ = new QFormLayout;
        body_->addLayout(bar_);
    }
    return bar_;
}

QLineEdit* TTemplEditDialog::BarEdit(const char* name, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    Bar()->addRow(caption, edit);
    return edit;
}

QComboBox* TTemplEditDialog::BarCombo(const char* name, const QString& caption, bool editable) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    Bar()->addRow(caption, box);
    return box;
}

TTemplFolderInfoEditForm::TTemplFolderInfoEditForm()
    : TTemplEditDialog("TTemplFolderInfoEditForm", QStringLiteral("Редактор свойств папки")) {
    FoldNameEdit = BarEdit("FoldNameEdit", QStringLiteral("Шаблон папок типа :"));
    // Not editable: the folder kind can only be picked from the combo's items, unlike the root
    // template in the document dialog, which may be typed.
    FoldTypeEd = BarCombo("FoldTypeEd", QStringLiteral("Вид папки"), false);
    StylLibEd = BarEdit("StylLibEd", QStringLiteral("Стиль"));
    FolderNameCaptionEd = BarEdit("FolderNameCaptionEd", QStringLiteral("Подпись типа папок"));
}

TTemplDocInfoEditForm::TTemplDocInfoEditForm()
    : TTemplEditDialog("TTemplDocInfoEditForm", QStringLiteral("Редактор свойств документа")) {
    DocNameEdit = BarEdit("DocNameEdit", QStringLiteral("Наименование документа"));
    RootTemplateEd = BarCombo("RootTemplateEd", QStringLiteral("Корневой шаблон"), true);
    DocCaptionEd = BarEdit("DocCaptionEd", QStringLiteral("Подпись документа"));
    PrintScriptEd = BarEdit("PrintScriptEd", QStringLiteral("Скрипт печати"));
}

TTemplPathsInfoEditForm::TTemplPathsInfoEditForm()
    : TTemplEditDialog("TTemplPathsInfoEditForm", QStringLiteral("Редактирование путей")) {
    PathsMemo = new QPlainTextEdit(this);
    PathsMemo->setObjectName(QStringLiteral("PathsMemo"));
    // Keeps each line of the text on one row, with sideways scrolling for long ones.
    PathsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Body()->addWidget(PathsMemo);
}

TSelCardFldForm::TSelCardFldForm()
    : TTemplEditDialog("TSelCardFldForm", QStringLiteral("Выбор полей документа")) {
    FldList = new QListWidget(this);
    FldList->setObjectName(QStringLiteral("FldList"));
    Body()->addWidget(FldList);
}

void TSelCardFldForm::SetNames(const QStringList& names) {
    FldList->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, FldList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A list item shows a box only once it has a check state, so the unchecked state is set
        // explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList TSelCardFldForm::Names() const {
    QStringList out;
    for (int i = 0; i < FldList->count(); ++i)
        out << FldList->item(i)->text();
    return out;
}

void TSelCardFldForm::CheckNames(const QStringList& names) {
    // Sets every box, so ticks left from before are cleared unless their name is given. Case is
    // ignored, "Total" ticks "TOTAL", and a name not in the list has no effect.
    for (int i = 0; i < FldList->count(); ++i) {
        QListWidgetItem* item = FldList->item(i);
        item->setCheckState(names.contains(item->text(), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TSelCardFldForm::CheckedNames() const {
    // The result follows the order of the list, not the order of ticking.
    QStringList out;
    for (int i = 0; i < FldList->count(); ++i)
        if (FldList->item(i)->checkState() == Qt::Checked)
            out << FldList->item(i)->text();
    return out;
}

QString TSelCardFldForm::HintOf(const QString& name) const {
    // HintList runs parallel to the list by position, and the name must match with its case. An
    // unknown name, or one past the last hint, gives an empty string, for which
    // AddGridPrpCaptClick uses the name itself.
    const qsizetype i = Names().indexOf(name);
    return i >= 0 && i < HintList.size() ? HintList[i] : QString();
}

}  // namespace qor
