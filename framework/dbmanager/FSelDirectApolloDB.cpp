/*
 * Lets the user choose a data folder by typing it or by walking a folder list, and judges the
 * folder by its .dbf files. Typed text moves the list once it names a real folder; the list's
 * change signal leads to DbDirEdChange, which rereads the file names, asks OnCheckDB and sets the
 * button, the label and the icon from the answer. The flag updating_ is shared by both directions
 * and stops one control's update from being sent back to it. OnCheckDB has to be set before the
 * folder changes, since a check without it ends in refusal.
 */
#include "framework/dbmanager/FSelDirectApolloDB.h"

#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/DirectoryList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

TSelDirectApolloDBForm::TSelDirectApolloDBForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelDirectApolloDBForm"));
    setWindowTitle(QStringLiteral("Настройка базы документов"));
    Pages = new QTabWidget(this);

    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("PlaceSheet"));
    DriveEd = new QComboBox(place);
    DriveEd->setObjectName(QStringLiteral("DriveEd"));
    // Drives have no counterpart on this system: the folder list starts at the root.
    DriveEd->hide();
    DbDirEd = new TDirectoryList(place);
    DbDirEd->setObjectName(QStringLiteral("DbDirEd"));
    DirEd = new QLineEdit(place);
    DirEd->setObjectName(QStringLiteral("DirEd"));
    FileList = new QListWidget(place);
    FileList->setObjectName(QStringLiteral("FileList"));
    // Never shown by this class: the list only holds the table names between FillFileList and the
    // check.
    FileList->hide();
    CorDirLabel = new QLabel(place);
    CorDirLabel->setObjectName(QStringLiteral("CorDirLabel"));
    CorDirLabel->setStyleSheet(QStringLiteral("color: black; font-weight: normal;"));
    CorImg = new QLabel(place);
    CorImg->setObjectName(QStringLiteral("CorImg"));
    CorImg->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16));
    CorImg->hide();
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->addWidget(new QLabel(QStringLiteral("Укажите путь к базе данных"), place));
    placeLayout->addWidget(DriveEd);
    placeLayout->addWidget(DirEd);
    placeLayout->addWidget(DbDirEd);
    placeLayout->addWidget(FileList);
    auto* status = new QHBoxLayout;
    status->addWidget(CorImg);
    status->addWidget(CorDirLabel, 1);
    placeLayout->addLayout(status);
    Pages->addTab(place, QStringLiteral("Расположение"));

    auto* more = new QWidget;
    more->setObjectName(QStringLiteral("MoreSheet"));
    WorkDirLabel = new QLabel(QStringLiteral("Укажите рабочую директорию"), more);
    WorkDirLabel->setObjectName(QStringLiteral("WorkDirLabel"));
    WorkDirEd = new vcl::FolderEdit(more);
    WorkDirEd->setObjectName(QStringLiteral("WorkDirEd"));
    DefWorkDirEd = new QCheckBox(QStringLiteral("Рабочая директория по умолчанию"), more);
    DefWorkDirEd->setObjectName(QStringLiteral("DefWorkDirEd"));
    PersistWorkDirEd = new QCheckBox(QStringLiteral("Запоминать данные в рабочей директории"), more);
    PersistWorkDirEd->setObjectName(QStringLiteral("PersistWorkDirEd"));
    // Checked while hidden, so the option reads as on until ViewPersist shows it and the user
    // clears it.
    PersistWorkDirEd->setChecked(true);
    PersistWorkDirEd->hide();
    auto* moreLayout = new QVBoxLayout(more);
    moreLayout->addWidget(WorkDirLabel);
    moreLayout->addWidget(WorkDirEd);
    moreLayout->addWidget(DefWorkDirEd);
    moreLayout->addWidget(PersistWorkDirEd);
    moreLayout->addStretch();
    Pages->addTab(more, QStringLiteral("Дополнительно"));

    OkBtn = new QPushButton(QStringLiteral("Применить"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    // Stays off until a check in DbDirEdChange accepts a folder.
    OkBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    resize(420, 400);

    connect(DbDirEd, &TDirectoryList::DirectoryChanged, this, [this] { DbDirEdChange(); });
    connect(DirEd, &QLineEdit::textChanged, this, [this] { DirEdChange(); });
    // The signal clicked comes from the user's action and not from setChecked, so code that
    // changes the box must call DefWorkDirEdClick itself, as the end of this constructor does.
    connect(DefWorkDirEd, &QCheckBox::clicked, this, [this] { DefWorkDirEdClick(); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    DefWorkDirEd->setChecked(true);
    DefWorkDirEdClick();
}

void TSelDirectApolloDBForm::SetDataDir(const QString& folder) {
    // An empty path or the path of a plain file fails this test too; the list then keeps the
    // folder it had.
    if (QFileInfo(folder).isDir())
        DbDirEd->SetDirectory(folder);
}

QString TSelDirectApolloDBForm::GetDataDir() const {
    return DbDirEd->Directory();
}

// Changes only whether the box is seen; its checked state stays as it was.
void TSelDirectApolloDBForm::ViewPersist(bool on) {
    PersistWorkDirEd->setVisible(on);
}

void TSelDirectApolloDBForm::FillFileList() {
    FileList->clear();
    // The mask "*.dbf" in any letter case, as the folder is read where names ignore case.
    for (const QString& name : QDir(DbDirEd->Directory()).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            FileList->addItem(name);
}

// Runs for a folder picked in the list and for one that DirEdChange passes on. The check below is
// outside the updating_ test, so a typed folder is judged just like a picked one.
void TSelDirectApolloDBForm::DbDirEdChange() {
    // With the flag already set the change comes from typing, and writing the text back would
    // disturb the line the user is still editing.
    if (!updating_) {
        updating_ = true;
        // setText raises textChanged at once, inside this call; the flag makes DirEdChange return
        // instead of setting the list again.
        DirEd->setText(DbDirEd->Directory());
        updating_ = false;
    }
    FillFileList();
    QStringList names;
    for (int i = 0; i < FileList->count(); ++i)
        names << FileList->item(i)->text();
    // Starts as a refusal, so without a handler, or with one that leaves ok alone, no folder is
    // accepted. A folder without tables still reaches the handler, with an empty list of names.
    bool ok = false;
    if (OnCheckDB)
        OnCheckDB(ok, names);
    OkBtn->setEnabled(ok);
    CorDirLabel->setText(ok ? QStringLiteral("Присутствуют таблицы ") : QStringLiteral("Не найдено таблиц "));
    CorImg->setVisible(ok);
}

// Called on each change of the text, so half-typed paths are normal here. If only /data exists,
// typing "/dat" changes nothing and the next letter moves the list to /data. GetDataDir reads the
// list, so text that names no folder does not alter the result.
void TSelDirectApolloDBForm::DirEdChange() {
    if (updating_ || !QFileInfo(DirEd->text()).isDir())
        return;
    updating_ = true;
    DbDirEd->SetDirectory(DirEd->text());
    updating_ = false;
}

// A checked box means the default work folder, so the label and the editor for an own folder are
// greyed; a path already entered there is left in place.
void TSelDirectApolloDBForm::DefWorkDirEdClick() {
    const bool own = !DefWorkDirEd->isChecked();
    WorkDirLabel->setEnabled(own);
    WorkDirEd->setEnabled(own);
}
