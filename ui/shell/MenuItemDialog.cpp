/*
 * Shows one menu record in a fixed-size dialog and writes the controls back to it when the user
 * accepts. EditMenuItem drives it: Fill loads the controls from the record, the modal run lets the
 * user change them, and Store runs after "Записать" alone, so a cancelled dialog leaves the record
 * as it was. The row of the type list is the record's Types value: 0 separator, 1 standard action,
 * 2 outside program, -1 nothing chosen. Unit and Job change their meaning with it: section and
 * action for type 1, start folder and program path for type 2. One dialog instance is reused, so
 * Fill has to reset what the previous record left behind.
 */
#include "ui/shell/MenuItemDialog.h"

#include "core/ui/FormFont.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/SetupMenu.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/kit/FormStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>


namespace {

// The two buttons sit 32 pixels above the bottom edge, at 83 or 301. The short height therefore
// still clears the type list, which ends at 24 + 54 = 78.
constexpr int kShortItemDialog = 115;  // until a type other than a separator is chosen
constexpr int kTallItemDialog = 333;

// Returns the widget with its own type, so a control can be created, placed and assigned to its
// field in one expression. Places are fixed pixels; no layout moves them later.
template <typename T>
T* placedOnItemDialog(T* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

}  // namespace

// The section is the caller's window name, so the item dialog and the set-up window keep separate
// places.
void RestoreMenuWindowPlace(QWidget* window, const QString& section) {
    TFormStorage(section, false).RestorePlacement(window);
}

void SaveMenuWindowPlace(const QWidget* window, const QString& section) {
    TFormStorage(section, false).SavePlacement(window);
}

TfrmNewMI::TfrmNewMI(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("frmNewMI"));
    setWindowTitle(QStringLiteral("информация по пункту меню"));
    setFixedWidth(470);
    auto label = [this](const QString& text, const char* name, int top) {
        auto* l = placedOnItemDialog(new QLabel(text, this), name, 8, top, 250, 16);
        return l;
    };
    label(QStringLiteral("Наименование пункта меню"), "lblName", 6);
    NameEdit = placedOnItemDialog(new QLineEdit(this), "edName", 8, 24, 250, 22);
    placedOnItemDialog(new QLabel(QStringLiteral("Выбор типа вставляемого пункта"), this), "lblType", 270, 6,
                       190, 16);
    TypeList = placedOnItemDialog(new QListWidget(this), "rgTypes", 270, 24, 190, 54);
    TypeList->addItems({QStringLiteral("Разделитель"), QStringLiteral("Стандарный действия"),
                        QStringLiteral("Вызов внешней программы")});
    // The section and action controls take the same places as the path and folder controls below
    // (tops 90, 108, 140 and 158). They overlap unless showType hides one of the two groups.
    sectionLabel_ = label(QStringLiteral("Выбор раздела"), "lblUnit", 90);
    SectionBox = placedOnItemDialog(new QComboBox(this), "cbUnit", 8, 108, 452, 22);
    actionLabel_ = label(QStringLiteral("Выполняемое действие"), "lblJob", 140);
    ActionBox = placedOnItemDialog(new QComboBox(this), "cbJob", 8, 158, 452, 22);
    pathLabel_ = label(QStringLiteral("Путь внешней к программе"), "lblPath", 90);
    PathEdit = placedOnItemDialog(new QLineEdit(this), "edPath", 8, 108, 420, 22);
    browse_ = placedOnItemDialog(new QPushButton(QStringLiteral("..."), this), "btnPath", 432, 108, 28, 22);
    folderLabel_ = label(QStringLiteral("Укажите каталог запуска"), "lblFolder", 140);
    FolderEdit = placedOnItemDialog(new QLineEdit(this), "edFolder", 8, 158, 452, 22);
    // Present but not offered: the picture and the toolbar switch.
    auto* picture = label(QStringLiteral("Выбор картинки"), "lblGlyph", 200);
    auto* sample = placedOnItemDialog(new QPushButton(this), "btnGlyph", 8, 218, 28, 28);
    toolbarSwitch_ = placedOnItemDialog(new QCheckBox(QStringLiteral("Включать в панель кнопок"), this),
                                        "cbButton", 8, 252, 250, 20);
    for (QWidget* w : std::initializer_list<QWidget*>{picture, sample, toolbarSwitch_})
        w->hide();
    auto* save = new QPushButton(QStringLiteral("Записать"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отменить"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    connect(TypeList, &QListWidget::currentRowChanged, this, [this](int row) { showType(row); });
    // Choosing another section rebuilds the action list, because the registry gives actions by
    // section.
    connect(SectionBox, &QComboBox::currentIndexChanged, this, [this] { fillActions(); });
    connect(browse_, &QPushButton::clicked, this, [this] { ChooseProgram(); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No row change has been signalled yet, so this call hides both groups and gives the buttons
    // their first positions.
    showType(-1);
}

// Shows the controls of one type and fits the window to them. Separator (0) and no choice (-1)
// show neither group and use the short height. The buttons are found by object name because they
// have no fields, so those names must match the constructor's.
void TfrmNewMI::showType(int type) {
    const bool action = type == 1;
    const bool program = type == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{sectionLabel_, SectionBox, actionLabel_, ActionBox})
        w->setVisible(action);
    for (QWidget* w : std::initializer_list<QWidget*>{pathLabel_, PathEdit, browse_, folderLabel_, FolderEdit})
        w->setVisible(program);
    const int height = action || program ? kTallItemDialog : kShortItemDialog;
    setFixedHeight(height);
    if (auto* save = findChild<QPushButton*>(QStringLiteral("btnSave")))
        save->setGeometry(width() - 200, height - 32, 90, 25);
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("btnCancel")))
        cancel->setGeometry(width() - 100, height - 32, 90, 25);
}

// Until Fill has supplied a registry the list just stays empty.
void TfrmNewMI::fillActions() {
    ActionBox->clear();
    if (registry_)
        ActionBox->addItems(registry_->Actions(SectionBox->currentText()));
}

// Keeps the address of the registry, not a copy: it must stay alive while the dialog can still
// react to a section change.
void TfrmNewMI::Fill(const MyMenuItem& item, const TMenuRegistry& registry) {
    registry_ = &registry;
    NameEdit->setText(item.Caption);
    SectionBox->clear();
    SectionBox->addItems(registry.Sections());
    // Unit is a section name for type 1 only; for a program it is a folder, so an empty text is
    // looked up instead. A section that isn't found gives -1, and the next step falls back to the
    // first one.
    SectionBox->setCurrentIndex(SectionBox->findText(item.Types == 1 ? item.Unit : QString()));
    if (SectionBox->currentIndex() < 0 && SectionBox->count() > 0)
        SectionBox->setCurrentIndex(0);
    // Called directly because setting an index that is already current sends no signal, and the
    // actions must match the final section before one is looked up.
    fillActions();
    // An action missing from the section gives -1, which becomes 0, the first action of the list.
    if (item.Types == 1)
        ActionBox->setCurrentIndex(std::max(0, ActionBox->findText(item.Job)));
    PathEdit->setText(item.Types == 2 ? item.Job : QString());
    FolderEdit->setText(item.Types == 2 ? item.Unit : QString());
    toolbarSwitch_->setChecked(item.Button);
    TypeList->setCurrentRow(item.Types >= 0 && item.Types <= 2 ? item.Types : -1);
    // If the row is the same as for the previous record, the list sends no signal, so the view is
    // brought in line here.
    showType(TypeList->currentRow());
}

// Writes the fields this dialog edits and leaves the others, such as Level, bName and Tag, to the
// caller. The combo texts go in first and are replaced by path and folder for type 2. A separator
// gets the caption "-" whatever was typed.
void TfrmNewMI::Store(MyMenuItem& item) const {
    item.Types = TypeList->currentRow();
    item.Unit = SectionBox->currentText();
    item.Job = ActionBox->currentText();
    item.Caption = item.Types == 0 ? QStringLiteral("-") : NameEdit->text();
    if (item.Types == 2) {
        item.Job = PathEdit->text();
        item.Unit = FolderEdit->text();
    }
    item.Button = toolbarSwitch_->isChecked();
}

// A type is the one thing required; without it the dialog stays open. This matters to Store, which
// copies the row into Types as it is.
void TfrmNewMI::save() {
    if (TypeList->currentRow() < 0) {
        rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("Выберите тип пункта меню."), rtl::mbOK);
        return;
    }
    done(QDialog::Accepted);
}

void TfrmNewMI::ChooseProgram() {
    QFileDialog d(this, QString());
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{QStringLiteral("файлы меню (*.mfg)"), QStringLiteral("файлы картинок (*.bmp)"),
                              QStringLiteral("программы (*.exe *.com)")};
    d.setNameFilters(filters);
    d.selectNameFilter(filters[2]);
    const vcl::DialogRecord record{QStringLiteral("file"), QString(), PathEdit->text(), {}, QString(), filters};
    if (vcl::execDialog(d, record) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    const QString path = StoredPath(d.selectedFiles().first());
    PathEdit->setText(path);
    // Keeps the text up to and including the last backslash: "C:\Tools\calc.exe" gives
    // "C:\Tools\". With no backslash, -1 + 1 = 0 characters remain and the folder becomes empty.
    FolderEdit->setText(path.left(path.lastIndexOf(u'\\') + 1));
}

// The dialog is reused, so font and place are applied again on each showing, before the base class
// handles the event.
void TfrmNewMI::showEvent(QShowEvent* event) {
    ApplyAppFont(this);
    RestoreMenuWindowPlace(this, QStringLiteral("TfrmNewMI"));
    THelpBtnForm::showEvent(event);
}

bool EditMenuItem(MyMenuItem& item, const TMenuRegistry& registry) {
    // The dialog has no parent to delete it, hence the hook on program end. The guarded pointer
    // turns null once it is deleted, and a later call would then build a new one.
    static QPointer<TfrmNewMI> dialog;
    if (!dialog) {
        dialog = new TfrmNewMI;  // the one instance of the run, gone when the program ends
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    dialog->Fill(item, registry);
    const vcl::DialogRecord record{QStringLiteral("frmNewMI"), dialog->windowTitle(), item.Caption,
                                   {QStringLiteral("Записать"), QStringLiteral("Отменить")}, QString(), {}};
    const int result = vcl::execDialog(*dialog, record);
    // The place is saved before the result is looked at, so it is kept after a cancel too.
    SaveMenuWindowPlace(dialog, QStringLiteral("TfrmNewMI"));
    if (result != QDialog::Accepted)
        return false;
    dialog->Store(item);
    return true;
}
