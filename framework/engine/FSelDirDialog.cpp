/*
 * Lets the user pick, create and delete folders in a tree fed by a file system model. The tree's
 * current item is the only selection state: each action reads it anew through SelectedFolder. A
 * change of the current item switches the OK and new-folder buttons, and creating or deleting a
 * folder ends in SelectFolder, which moves that item. The dialog closes with the library's mrOk or
 * mrCancel code, and the caller then asks SelectedFolder for the path.
 */
#include "framework/engine/FSelDirDialog.h"

#include "platform/rtl/Questions.h"
#include "platform/win/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TSelDirFrm::TSelDirFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelDirFrm"));
    setWindowTitle(QStringLiteral("Выбор директории"));

    auto* panel2 = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    NewFolderBtn = new QToolButton(this);
    NewFolderBtn->setObjectName(QStringLiteral("NewFolderBtn"));
    NewFolderBtn->setToolTip(QStringLiteral("Новая папка"));
    NewFolderBtn->setText(QStringLiteral("+"));
    panel2->addWidget(Label1, 1);
    panel2->addWidget(NewFolderBtn);

    model_ = new QFileSystemModel(this);
    // Folders only; links to folders are listed, as the desktop's tree lists them.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    ShellTV = new QTreeView(this);
    ShellTV->setObjectName(QStringLiteral("ShellTV"));
    ShellTV->setModel(model_);
    // Column 0 holds the name; size, type and date are hidden.
    for (int c = 1; c < model_->columnCount(); ++c)
        ShellTV->hideColumn(c);
    ShellTV->header()->hide();
    // Lets eventFilter see the Delete key before the tree does.
    ShellTV->installEventFilter(this);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* panel1 = new QHBoxLayout;
    panel1->addStretch();
    panel1->addWidget(BitBtn1);
    panel1->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel2);
    layout->addWidget(ShellTV, 1);
    layout->addLayout(panel1);
    resize(360, 420);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    connect(NewFolderBtn, &QToolButton::clicked, this, [this] { NewFolderBtnClick(); });
    // Has to come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would miss the changes.
    connect(ShellTV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShellTVFolderSelected(); });
    // No change has been signalled yet, so the buttons get their first state here.
    ShellTVFolderSelected();
}

// The path is checked on disk as well, because the model may still list a folder that has just
// gone.
QString TSelDirFrm::SelectedFolder() const {
    const QModelIndex index = ShellTV->currentIndex();
    if (!index.isValid())
        return {};
    const QString path = model_->filePath(index);
    return QFileInfo(path).isDir() ? path : QString();
}

// On false the present selection stays. On success setCurrentIndex signals the change, which in
// turn updates the buttons.
bool TSelDirFrm::SelectFolder(const QString& path) {
    if (!QFileInfo(path).isDir())
        return false;
    const QModelIndex index = model_->index(QDir::cleanPath(path));
    if (!index.isValid())
        return false;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ShellTV->expand(p);
    ShellTV->setCurrentIndex(index);
    return true;
}

void TSelDirFrm::ShellTVFolderSelected() {
    const bool real = !SelectedFolder().isEmpty();
    BitBtn1->setEnabled(real);
    NewFolderBtn->setEnabled(real);
}

void TSelDirFrm::NewFolderBtnClick() {
    const QString parent = SelectedFolder();
    if (parent.isEmpty())
        return;
    const QDir dir(parent);
    const QString base = QStringLiteral("Новая папка");
    QString name = base;
    // Numbering starts at 2: "Новая папка", then "Новая папка (2)", "Новая папка (3)". A file of
    // that name also counts as taken.
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    if (!dir.mkdir(name)) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Не удается создать папку \"%1\"").arg(dir.filePath(name)), rtl::mbOK);
        return;
    }
    SelectFolder(dir.filePath(name));
}

// Nothing is touched unless the answer is Yes.
void TSelDirFrm::DeleteSelectedFolder() {
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    if (rtl::ask(
            rtl::DlgKind::Confirmation, QString(),
            QStringLiteral("Удалить папку \"%1\" со всем содержимым?").arg(QDir::toNativeSeparators(folder)),
            rtl::mbYes | rtl::mbNo, rtl::mrNo) != rtl::mrYes)
        return;
    // Kept as the place to go to once the folder no longer exists.
    const QString parent = QFileInfo(folder).absolutePath();
    const QFileInfo info(folder);
    // A link to a folder goes as a link; a real folder is cleared without following links out of it.
    const bool removed = info.isSymLink()
                             ? QFile::remove(folder)
                             : win::clearFolder(folder.toStdString(), true, true) && QDir().rmdir(folder);
    if (!removed)
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Не удается удалить папку \"%1\"").arg(QDir::toNativeSeparators(folder)),
                 rtl::mbOK);
    // A fresh QFileInfo looks at the disk after the attempt, as the earlier object may hold cached
    // facts. A folder that could not be removed stays selected; otherwise the selection moves to
    // its parent.
    SelectFolder(QFileInfo(folder).exists() ? folder : parent);
}

// Returning true keeps the Delete key press from the tree; all other events take the normal way.
bool TSelDirFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ShellTV && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedFolder();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
