/*
 * Lets the user choose a folder, either in a form of its own with a folder list and a greyed file
 * list, or in the toolkit's folder dialog. Both entry functions turn the caller's stored path into
 * a start folder, run the dialog, have a missing folder confirmed and created as the options ask,
 * and write the caller's folder only on success. Paths cross between the stored form, which the
 * caller and the form's controls hold, and the real form, which the file system calls take. A last
 * function sends a window the undo key.
 */
#include "platform/widgets/SelectDir.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/DirectoryList.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

template <typename T>
T* placed(T* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// The length test keeps a lone "/" as the root, while "/data/in//" becomes "/data/in".
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

// The start folder as a folder of this machine; one that cannot be opened gives the current folder.
QString startFolder(const QString& stored) {
    // An empty name skips the conversion and then fails the isDir test, so the current folder is
    // taken.
    const QString real = stored.isEmpty() ? QString() : RealPath(withoutTrailingSlash(stored));
    const QFileInfo info(real);
    return info.isDir() && info.isReadable() ? QDir::cleanPath(info.absoluteFilePath()) : QDir::currentPath();
}

bool folderExists(const QString& stored) {
    return QFileInfo(RealPath(withoutTrailingSlash(stored))).isDir();
}

}  // namespace

TSelectDir::TSelectDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectDir"));
    setWindowTitle(QStringLiteral("Выбор папки"));
    setModal(true);
    setFixedSize(424, 255);
    // The caller that wants its own form font passes it to SelectDirDialog.
    setFont(QFont(font().family(), 8));

    DirEditLabel = placed(new QLabel(QStringLiteral("Имя папки:"), this), "DirEditLabel", 8, 8, 92, 13);
    DirEdit = placed(new QLineEdit(this), "DirEdit", 8, 24, 313, 20);
    DirLabel = placed(new QLabel(this), "DirLabel", 120, 8, 213, 13);
    DriveLabel = placed(new QLabel(QStringLiteral("Диски:"), this), "DriveLabel", 232, 176, 41, 13);
    DriveList = placed(new QComboBox(this), "DriveList", 232, 192, 185, 19);
    DirListLabel = placed(new QLabel(QStringLiteral("&Папки:"), this), "DirListLabel", 8, 56, 66, 13);
    DirList = placed(new TDirectoryList(this), "DirList", 8, 72, 213, 138);
    FileListLabel = placed(new QLabel(QStringLiteral("&Файлы: (*.*)"), this), "FileListLabel", 232, 56, 57, 13);
    FileList = placed(new QListWidget(this), "FileList", 232, 72, 185, 93);
    NetButton = placed(new QPushButton(QStringLiteral("&Сеть..."), this), "NetButton", 8, 224, 77, 27);
    OKButton = placed(new QPushButton(QStringLiteral("OK"), this), "OKButton", 172, 224, 77, 27);
    CancelButton = placed(new QPushButton(QStringLiteral("Отмена"), this), "CancelButton", 256, 224, 77, 27);
    HelpButton = placed(new QPushButton(QStringLiteral("&Помощь"), this), "HelpButton", 340, 224, 77, 27);
    DirListLabel->setBuddy(DirList);
    FileListLabel->setBuddy(FileList);
    QPalette grey = FileList->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    FileList->setPalette(grey);

    // Drives and network connections have no counterpart on this system.
    DriveLabel->hide();
    DriveList->hide();
    NetButton->hide();
    // The name field and its label stay hidden until SetAllowCreate(true) shows them and hides
    // DirLabel.
    DirEdit->hide();
    DirEditLabel->hide();
    OKButton->setDefault(true);
    setTabOrder(DirList, DirEdit);
    setTabOrder(DirEdit, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, FileList);
    setTabOrder(FileList, HelpButton);

    // Connected before a start folder is set, since showFolder is what fills DirLabel and DirEdit,
    // the two controls that Folder() reads.
    connect(DirList, &TDirectoryList::DirectoryChanged, this, &TSelectDir::showFolder);
    connect(OKButton, &QPushButton::clicked, this, &TSelectDir::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TSelectDir::reject);
    // helpContext_ is read at the click, so a context set after construction counts.
    connect(HelpButton, &QPushButton::clicked, this, [this] { RecordHelpRequest(helpContext_); });
}

void TSelectDir::SetStartFolder(const QString& folder) {
    DirList->SetDirectory(startFolder(folder));
}

// Folder() follows the same flag, so the result comes from the control in view: the typed name
// when new folders are allowed, the label otherwise.
void TSelectDir::SetAllowCreate(bool on) {
    allowCreate_ = on;
    DirEdit->setVisible(on);
    DirEditLabel->setVisible(on);
    DirLabel->setVisible(!on);
}

void TSelectDir::showFolder(const QString& path) {
    const QString stored = StoredPath(path);
    DirLabel->setText(stored);
    DirEdit->setText(stored);
    DirEdit->selectAll();
    // Cleared first because addItems appends; without it the files of the folder shown before
    // would stay in the list.
    FileList->clear();
    FileList->addItems(QDir(path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString TSelectDir::Folder() const {
    return allowCreate_ ? DirEdit->text().trimmed() : DirLabel->text();
}

void TSelectDir::accept() {
    // Answering No returns without closing the form, so the user can correct the name.
    if (allowCreate_ && !ConfirmNewFolder(Folder(), prompt_))
        return;
    QDialog::accept();
}

// True means the caller may go on, not that the folder exists: without prompt the folder is not
// looked up, and nothing is created here.
bool ConfirmNewFolder(const QString& storedFolder, bool prompt) {
    if (!prompt || folderExists(storedFolder))
        return true;
    return rtl::ask(rtl::DlgKind::Confirmation, QString(),
                    QStringLiteral("Указанная папка не существует. Создать ее?"),
                    rtl::mbYes | rtl::mbNo) == rtl::mrYes;
}

bool CreateChosenFolder(const QString& storedFolder) {
    const QString real = RealPath(withoutTrailingSlash(storedFolder));
    // mkpath also makes the missing parent folders; a folder that is already there counts as
    // success.
    if (QFileInfo(real).isDir() || QDir().mkpath(real))
        return true;
    rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("Не удалось создать папку ") + storedFolder,
             rtl::mbOK);
    return false;
}

bool SelectDirDialog(QString& folder, const QString& caption, int options, const QString& fontName,
                     int helpContext) {
    TSelectDir d(QApplication::activeWindow());
    if (!caption.isEmpty())
        d.setWindowTitle(caption);
    d.SetStartFolder(folder);
    d.SetAllowCreate(options & sdAllowCreate);
    d.SetPrompt(options & sdPrompt);
    if (!fontName.isEmpty())
        d.setFont(QFont(fontName, 8));
    d.SetHelpContext(helpContext);
    // Built after the setters because it takes the title and the folder as they are now: Folder()
    // reads the control that SetAllowCreate selected.
    const vcl::DialogRecord record{QStringLiteral("SelectDir"), d.windowTitle(), d.Folder(),
                                   {QStringLiteral("OK"), QStringLiteral("Отмена"), QStringLiteral("Помощь")},
                                   QString(), {}};
    if (vcl::execDialog(d, record) != QDialog::Accepted)
        return false;
    const QString chosen = d.Folder();
    // A failed creation returns false and leaves folder unchanged, although the user pressed OK;
    // CreateChosenFolder has already shown the message.
    if ((options & sdPerformCreate) && !CreateChosenFolder(chosen))
        return false;
    folder = chosen;
    return true;
}

bool SelectDirectoryDlg(const QString& caption, QString& folder, int options, int helpContext) {
    // Remembered so that the process's current folder can be put back after a cancel and after a
    // choice alike.
    const QString current = QDir::currentPath();
    QFileDialog d(QApplication::activeWindow(), caption);
    // AnyFile lets the user name a folder that does not exist yet; Directory takes existing ones
    // only.
    d.setFileMode((options & sdAllowCreate) ? QFileDialog::AnyFile : QFileDialog::Directory);
    d.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    d.setDirectory(startFolder(folder));
    // The toolkit's folder dialog has no Help button for a help context to serve.
    Q_UNUSED(helpContext);
    const vcl::DialogRecord record{QStringLiteral("folder"), caption, folder, {}, QString(), {}};
    QString chosen;
    // A new folder the user does not want made sends him back to the dialog.
    do {
        if (vcl::execDialog(d, record) != QDialog::Accepted || d.selectedFiles().isEmpty()) {
            QDir::setCurrent(current);
            return false;
        }
        // Converted to the stored form at once, since ConfirmNewFolder, CreateChosenFolder and the
        // caller's folder all work with that form.
        chosen = StoredPath(QDir::cleanPath(d.selectedFiles().first()));
    } while ((options & sdAllowCreate) && !ConfirmNewFolder(chosen, options & sdPrompt));
    QDir::setCurrent(current);
    if ((options & sdPerformCreate) && !CreateChosenFolder(chosen))
        return false;
    folder = chosen;
    return true;
}

void SendUndoKey(QWidget* window) {
    if (!window)
        return;
    // The platform's own undo chord, which every edit control takes.
    const QKeyCombination undo = QKeySequence(QKeySequence::Undo)[0];
    // Both events can live on the stack because sendEvent bypasses the event queue and returns
    // only after the event has been handled.
    QKeyEvent press(QEvent::KeyPress, undo.key(), undo.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, undo.key(), undo.keyboardModifiers());
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}
