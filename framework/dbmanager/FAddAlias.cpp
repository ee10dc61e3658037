/*
 * Builds and runs the dialog in which the user names a new document base and picks its type. The
 * caller sets the callbacks, fills the list with SetUp and, once the dialog is accepted, reads the
 * name and the type back. Until the user types a name, the name field follows the selected type.
 * OnPrepareProfil supplies each type's picture index, and OnCheckProfil can refuse the name before
 * the dialog closes.
 */
#include "framework/dbmanager/FAddAlias.h"

#include "platform/rtl/Questions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The item data role that holds a type's picture index, read back by PicIndexOf.
constexpr int kAddAliasPicIndexRole = Qt::UserRole + 1;

}  // namespace

TAddAliasForm::TAddAliasForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AddAliasForm"));
    setWindowTitle(QStringLiteral("Добавление новой базы документов"));
    AliasNameEd = new QLineEdit(this);
    AliasNameEd->setObjectName(QStringLiteral("AliasNameEd"));
    LVProfiles = new QListWidget(this);
    LVProfiles->setObjectName(QStringLiteral("LVProfiles"));
    LVProfiles->setViewMode(QListView::IconMode);
    LVProfiles->setIconSize(QSize(32, 32));
    LVProfiles->setSelectionMode(QAbstractItemView::SingleSelection);
    OkBtn = new QPushButton(QStringLiteral("Применить"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OkBtn->setDefault(true);
    // The types' pictures by their "DBManPicIndex": the style's standard pictures stand for the form's own.
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_FileDialogDetailedView, QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon,
          QStyle::SP_DriveNetIcon, QStyle::SP_ComputerIcon, QStyle::SP_FileDialogContentsView,
          QStyle::SP_DirHomeIcon})
        LargeImages << style()->standardIcon(picture);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Укажите имя базы документов"), this));
    layout->addWidget(AliasNameEd);
    layout->addWidget(new QLabel(QStringLiteral("Укажите тип базы документов"), this));
    layout->addWidget(LVProfiles);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // Only what the user types counts as edited: a type's caption set by the program does not.
    connect(AliasNameEd, &QLineEdit::textEdited, this, [this] { NameEdited = true; });
    // Also fires when SetUp selects the first row, so this connection must exist before SetUp is
    // called.
    connect(LVProfiles, &QListWidget::itemSelectionChanged, this, [this] { LVProfilesSelectItem(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TAddAliasForm::SetUp(const QStringList& types) {
    // While set, selection changes do not touch the name field, so filling the list has no effect
    // on it.
    Loading = true;
    for (const QString& type : types) {
        // Picture 0 is used when no callback is set.
        int picIndex = 0;
        try {
            if (OnPrepareProfil)
                OnPrepareProfil(picIndex, type);
        } catch (...) {
            picIndex = 0;  // a type whose file cannot be read still gets its item
        }
        // Constructing the item with the list as parent inserts it, and the list then owns it.
        auto* item = new QListWidgetItem(type, LVProfiles);
        // The index is stored as received, even outside the picture range. The constructor
        // prepares eight pictures, so index 8 gives an item without an icon whose PicIndexOf is
        // still 8.
        item->setData(kAddAliasPicIndexRole, picIndex);
        if (picIndex >= 0 && picIndex < LargeImages.size())
            item->setIcon(LargeImages[picIndex]);
    }
    // Has to be cleared before the first row is selected: that selection puts the first type's
    // caption into the name field as the suggested name.
    Loading = false;
    if (LVProfiles->count() > 0)
        LVProfiles->setCurrentRow(0);
}

QString TAddAliasForm::GetProfilName() const {
    return AliasNameEd->text().trimmed();
}

// The type is the caption of the selected item, exactly as passed to SetUp; "" when nothing is
// selected.
QString TAddAliasForm::GetAbstractProfilName() const {
    const QList<QListWidgetItem*> selected = LVProfiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

int TAddAliasForm::PicIndexOf(const QListWidgetItem& item) {
    return item.data(kAddAliasPicIndexRole).toInt();
}

void TAddAliasForm::LVProfilesSelectItem() {
    const QList<QListWidgetItem*> selected = LVProfiles->selectedItems();
    if (selected.isEmpty() || Loading || NameEdited)
        return;
    // setText does not emit textEdited, so NameEdited stays false and the name goes on following
    // the selection until the user types.
    AliasNameEd->setText(selected.first()->text());
}

void TAddAliasForm::OkBtnClick() {
    // The name is trimmed, so one made only of spaces counts as empty and is refused below.
    const QString name = GetProfilName();
    if (GetAbstractProfilName().isEmpty() || name.isEmpty()) {
        rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Не задано имя профиля"), rtl::mbOK);
        return;
    }
    // Starts as true, so without a check callback any non-empty name is accepted. When the
    // callback refuses, its message is shown and the dialog stays open for another try.
    bool ok = true;
    QString message;
    if (OnCheckProfil)
        OnCheckProfil(ok, message, name);
    if (ok)
        accept();
    else
        rtl::ask(rtl::DlgKind::Warning, QString(), message, rtl::mbOK);
}
