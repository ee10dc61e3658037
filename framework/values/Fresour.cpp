/*
 * Shows a modal file picker and turns the chosen file into a resource reference. AddResource and
 * ReplaceResource both go through pick, which builds the form, calls SetUp, runs it and reads
 * SelectedFile. A change of folder goes through showFolder, which stores folder_, rebuilds the
 * folder list and ends in fillFiles; that refills the file list and ends in fileChosen, which
 * updates the two name boxes. Stored paths are resolved to real ones on the way in, and
 * MakeResource makes the reference from a real one.
 */
#include "framework/values/Fresour.h"

#include "framework/values/Uresour.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Registry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QString real(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

QString withoutSlash(QString folder) {
    // A lone "/" is kept, since chopping it would leave an empty path instead of the root.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void reportFileError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QStringLiteral("Ошибка"), text, rtl::mbOK);
}

}  // namespace

TResourceForm::TResourceForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ResourceForm"));
    setWindowTitle(QStringLiteral("Выбрать ресурс"));
    auto* grid = new QGridLayout(this);
    const auto labelled = [&](const QString& caption, QWidget* w, int row, int column) {
        grid->addWidget(new QLabel(caption, this), row, column);
        grid->addWidget(w, row + 1, column);
    };
    // The file list is the form's first list: the one a scripted user picks from.
    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    EFileName = new QLineEdit(QStringLiteral("*.*"), this);
    EFileName->setObjectName(QStringLiteral("EFileName"));
    EFileName->setReadOnly(true);
    EResourceName = new QLineEdit(this);
    EResourceName->setObjectName(QStringLiteral("EResourceName"));
    EResourceName->setReadOnly(true);
    cbResources = new QComboBox(this);
    cbResources->setObjectName(QStringLiteral("cbResources"));
    DirListBox = new QListWidget(this);
    DirListBox->setObjectName(QStringLiteral("DirListBox"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    FilterComboBox = new QComboBox(this);
    FilterComboBox->setObjectName(QStringLiteral("FilterComboBox"));
    labelled(QStringLiteral("Имя файла :"), EFileName, 0, 0);
    labelled(QStringLiteral("Имя ресурса :"), EResourceName, 0, 1);
    labelled(QStringLiteral("Файлы :"), FileListBox, 2, 0);
    labelled(QStringLiteral("Папки  с ресурсами :"), cbResources, 2, 1);
    grid->addWidget(DirListBox, 4, 1);
    labelled(QStringLiteral("Тип файла :"), FilterComboBox, 5, 0);
    labelled(QStringLiteral("Диски :"), DriveComboBox1, 5, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a list would
        // then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    SpeedButton6 = button("SpeedButton6", QStringLiteral("Выбрать"));
    SpeedButton5 = button("SpeedButton5", QStringLiteral("Отмена"));
    btnNewRes = button("btnNewRes", QStringLiteral("Добавить ..."));
    btnDeleteRes = button("btnDeleteRes", QStringLiteral("Удалить"));
    grid->addLayout(buttons, 7, 0, 1, 2);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (const QString& drive : win::Registry::valueNames(win::RegistryRoot::CurrentUser, win::driveMapKey()))
        DriveComboBox1->addItem(drive.toUpper() + u':', drive);

    // pick tests the result against rtl::mrOk, so the form closes with the rtl codes.
    connect(SpeedButton6, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    connect(btnNewRes, &QPushButton::clicked, this, &TResourceForm::addFile);
    connect(btnDeleteRes, &QPushButton::clicked, this, &TResourceForm::deleteFile);
    connect(FileListBox, &QListWidget::currentRowChanged, this, &TResourceForm::fileChosen);
    connect(FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { fillFiles(QString()); });
    // activated fires for the user's choice only, so filling this box in SetUp opens no folder.
    // The index fits ResourcePath() because SetUp adds the items in that order.
    connect(cbResources, &QComboBox::activated, this,
            [this](int i) { showFolder(real(ResourcePath().value(i))); });
    // toString gives showFolder a string of its own, which matters because showFolder clears the
    // list and so deletes item.
    connect(DirListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int i) {
        showFolder(real(DriveComboBox1->itemData(i).toString() + QStringLiteral(":\\")));
    });
}

void TResourceForm::SetUp(const QString& path, const QString& extension, const QString& description) {
    extension_ = extension;
    description_ = description;
    cbResources->clear();
    cbResources->addItems(ResourcePath());
    cbResources->setCurrentIndex(SelectResource(path));
    // Adding the first item moves the current index from -1 to 0, and that signal would list the
    // files of the folder shown before. showFolder below fills the list for the new one.
    FilterComboBox->blockSignals(true);
    FilterComboBox->clear();
    // The extension comes without its dot: "bmp" gives the pattern "*.bmp".
    FilterComboBox->addItem(QStringLiteral("%1 (*.%2)").arg(description, extension),
                            QStringLiteral("*.") + extension);
    FilterComboBox->addItem(QStringLiteral("Все файлы (*)"), QStringLiteral("*"));
    FilterComboBox->blockSignals(false);
    const QFileInfo target(real(path));
    if (target.isFile())
        showFolder(target.absolutePath(), target.fileName());
    else
        showFolder(target.absoluteFilePath());
}

void TResourceForm::showFolder(const QString& folder, const QString& select) {
    // folder_ carries no trailing slash (the root aside), so SelectedFile can append one and
    // addFile can compare it with absolutePath().
    folder_ = withoutSlash(QDir::cleanPath(folder));
    // The path from the root down to the shown folder, then its sub-folders.
    DirListBox->clear();
    QStringList chain;
    // cdUp fails at the root and ends the walk: "/srv/res" gives "/", "/srv", "/srv/res".
    for (QDir d(folder_);;) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    // Two blanks of indent per level: in that example the levels stand at 0, 2 and 4 and the
    // sub-folders at 6. The first entry shows its whole path, as the root has no file name.
    for (int i = 0; i < chain.size(); ++i) {
        const QString name = i == 0 ? chain[i] : QFileInfo(chain[i]).fileName();
        auto* item = new QListWidgetItem(QString(i * 2, u' ') + name, DirListBox);
        item->setData(Qt::UserRole, chain[i]);
    }
    for (const QFileInfo& sub : QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(QString(chain.size() * 2, u' ') + sub.fileName(), DirListBox);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    fillFiles(select);
}

void TResourceForm::fillFiles(const QString& select) {
    // Clearing and filling can move the current row, which would run fileChosen on a half-built
    // list.
    FileListBox->blockSignals(true);
    FileListBox->clear();
    const QString pattern = FilterComboBox->currentData().toString();
    QDir dir(folder_);
    dir.setNameFilters({pattern.isEmpty() ? QStringLiteral("*") : pattern});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    FileListBox->addItems(dir.entryList());
    FileListBox->blockSignals(false);
    const QList<QListWidgetItem*> found =
        select.isEmpty() ? QList<QListWidgetItem*>() : FileListBox->findItems(select, Qt::MatchExactly);
    // Without an exact match, as when the filter hides the file, nothing is selected.
    if (!found.isEmpty())
        FileListBox->setCurrentItem(found.first());
    // Needed when nothing gets selected: no signal comes then, and the name boxes would still show
    // the earlier file.
    fileChosen();
}

void TResourceForm::fileChosen() {
    const QString file = SelectedFile();
    EFileName->setText(file.isEmpty() ? QStringLiteral("*.*") : QFileInfo(file).fileName());
    EResourceName->setText(file.isEmpty() ? QString() : MakeResource(file));
}

QString TResourceForm::SelectedFile() const {
    const QListWidgetItem* item = FileListBox->currentItem();
    // A list can have a current row that is not selected, for instance after taking the focus;
    // that does not count as a choice.
    return item && item->isSelected() ? folder_ + u'/' + item->text() : QString();
}

void TResourceForm::addFile() {
    QFileDialog open(this);
    open.setObjectName(QStringLiteral("OpenDialog"));
    open.setOptions(QFileDialog::DontUseNativeDialog);
    open.setFileMode(QFileDialog::ExistingFile);
    open.setDefaultSuffix(extension_);
    const QStringList filters{QStringLiteral("%1 (*.%2)").arg(description_, extension_),
                              QStringLiteral("Все файлы (*)")};
    open.setNameFilters(filters);
    open.setDirectory(folder_);
    if (vcl::execDialog(open, {QStringLiteral("file"), open.windowTitle(), folder_, {}, {}, filters}) !=
        QDialog::Accepted)
        return;
    const QStringList chosen = open.selectedFiles();
    if (chosen.isEmpty())
        return;
    const QFileInfo source(chosen.first());
    // A file that already lies here needs no copy, and the list stays as it was.
    if (source.absolutePath() == folder_)
        return;
    const QString target = folder_ + u'/' + source.fileName();
    try {
        win::copyFile(source.absoluteFilePath().toStdString(), target.toStdString());
    } catch (const std::exception& e) {
        reportFileError(QString::fromUtf8(e.what()));
        return;
    }
    // Reading the folder again shows the new file and selects it, provided the current filter lets
    // it through.
    fillFiles(source.fileName());
}

void TResourceForm::deleteFile() {
    const QString file = SelectedFile();
    if (file.isEmpty())
        return;
    if (!QFile::remove(file))
        reportFileError(QStringLiteral("Не удается удалить файл \"%1\"").arg(file));
    // Runs after a failed removal too, so the list shows what the folder holds now.
    fillFiles(QString());
}

namespace {

// Runs the picker at path; the chosen file's reference, or nullopt when the user cancelled.
std::optional<QString> pick(const QString& path, const QString& extension, const QString& description) {
    TResourceForm form;
    form.SetUp(path, extension, description);
    if (vcl::execDialog(form, {QStringLiteral("ResourceForm"), form.windowTitle(), path, {}, {}, {}}) !=
        rtl::mrOk)
        return std::nullopt;
    const QString file = form.SelectedFile();
    // Cancelling has returned by now and leaves the remembered folder alone. OK with no file
    // empties it, so the next AddResource starts at folder 0 again.
    LastResourcePath() = file.isEmpty() ? QString() : QFileInfo(file).absolutePath() + u'/';
    return file.isEmpty() ? QString() : MakeResource(file);
}

}  // namespace

QString AddResource(const QString& extension, const QString& description) {
    if (LastResourcePath().isEmpty())
        LastResourcePath() = ResourcePath().value(0);
    return pick(LastResourcePath(), extension, description).value_or(QString());
}

QString ReplaceResource(const QString& reference, const QString& extension, const QString& description) {
    // nullopt means cancelled and keeps the old reference; OK with no file selected gives an empty
    // string, which replaces it.
    return pick(GetResource(reference), extension, description).value_or(reference);
}
