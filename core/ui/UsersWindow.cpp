/*
 * Edits a list of users in memory through a modal dialog. AddUser fills users_ before the window
 * is first shown; the first show builds one row per user, in the same order, and adds a last row
 * that stands for a user still to be created. The selection drives the editing: leaving a row
 * writes the controls back into users_, entering one loads them, and entering the last row asks
 * for a name and password. Closing drops the selection, so the edits of the current user are
 * stored before the caller reads Users().
 */
#include "core/ui/UsersWindow.h"

#include "core/text/PathText.h"
#include "core/ui/LoginDialog.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kNewUser = QStringLiteral("Новый пользователь");
const QString kIdleCaption = QStringLiteral("Администрирование системы");
// The item's own data keeps the icon number, because a QIcon cannot be asked which of the pixmaps
// it was made from.
constexpr int kIconRole = Qt::UserRole + 1;

}  // namespace

// The position of a name is its right number, that is, the index of its character in the Rights
// text. Reordering the names would change the meaning of rights already stored.
const QStringList& RightNames() {
    static const QStringList names{
        QStringLiteral("Администрирование"),  QStringLiteral("Вход в программу"),
        QStringLiteral("Создание документа"), QStringLiteral("Замена документа"),
        QStringLiteral("Печать документа"),   QStringLiteral("Конвертация документа"),
        QStringLiteral("Удаление документа"),
    };
    return names;
}

TfrmAdminDB::TfrmAdminDB(const QString& loggedInName, QWidget* parent)
    : QDialog(parent), loggedInName_(loggedInName) {
    setObjectName(QStringLiteral("TfrmAdminDB"));
    setWindowTitle(kIdleCaption);
    setModal(true);

    lwUsers = new QListWidget(this);
    lwUsers->setObjectName(QStringLiteral("lwUsers"));
    lwUsers->setViewMode(QListView::ListMode);
    lwUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    cblRights = new QListWidget(this);
    cblRights->setObjectName(QStringLiteral("cblRights"));
    Label1 = new QLabel(QStringLiteral("Номер пользователя"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edUNumber = new QLineEdit(this);
    edUNumber->setObjectName(QStringLiteral("edUNumber"));
    edUNumber->setMaxLength(2);
    edUNumber->setValidator(new QIntValidator(0, 99, edUNumber));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Удалить"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    actChgPsw = PopupMenu1->addAction(QStringLiteral("Сменить пароль"));
    actChgPsw->setObjectName(QStringLiteral("actChgPsw"));
    actDelete = PopupMenu1->addAction(QStringLiteral("Удалить"));
    actDelete->setObjectName(QStringLiteral("actDelete"));

    auto* right = new QVBoxLayout;
    right->addWidget(cblRights);
    right->addWidget(Label1);
    right->addWidget(edUNumber);
    auto* top = new QHBoxLayout;
    top->addWidget(lwUsers);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmAdminDB::actDeleteExecute);
    connect(actDelete, &QAction::triggered, this, &TfrmAdminDB::actDeleteExecute);
    connect(actChgPsw, &QAction::triggered, this, &TfrmAdminDB::actChgPswExecute);
    connect(lwUsers, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem* previous) {
                // The row being left goes first: its edits are still in the shared controls, and
                // handling the new row first would overwrite them before they are stored.
                if (previous)
                    lwUsersSelectItem(previous, false);
                if (current)
                    lwUsersSelectItem(current, true);
            });
    connect(lwUsers, &QListWidget::itemClicked, this, &TfrmAdminDB::lwUsersClick);
    connect(lwUsers, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The actions are enabled or disabled for the current row before the menu appears. The
        // point comes in coordinates of the viewport, not of the list widget, so the viewport has
        // to map it.
        PopupMenu1Popup();
        PopupMenu1->popup(lwUsers->viewport()->mapToGlobal(at));
    });
}

void TfrmAdminDB::AddUser(const QString& name, const QString& rights, const QString& password, int number) {
    TAdminUser user;
    user.Name = name;
    user.Details.Rights = rights.isEmpty() ? QStringLiteral(" ") : rights;
    user.Details.Password = password;
    user.Details.Number = number;
    users_.append(user);
    // Users numbered 3, 7 and 5 leave 7 here, so the next new user gets 8.
    HighestNumber = std::max(HighestNumber, number);
}

// Users have to be added before the first call, because the list rows are built only on the first
// show.
bool TfrmAdminDB::Execute() {
    vcl::DialogRecord record;
    record.sort = objectName();
    record.title = windowTitle();
    for (const TAdminUser& u : users_)
        record.items << u.Name;
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}

int TfrmAdminDB::IconOf(const QListWidgetItem* item) {
    return item ? item->data(kIconRole).toInt() : -1;
}

// The icon number indexes the pixmap table, so it must be one of the three enum values, and the
// table must keep the enum's order.
void TfrmAdminDB::setIcon(QListWidgetItem* item, int icon) {
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_FileIcon,
                                                     QStyle::SP_DirHomeIcon};
    item->setData(kIconRole, icon);
    item->setIcon(style()->standardIcon(pixmaps[icon]));
}

// Rows below users_.size() match users_ by index; the row after them is the one for a new user.
// With three users, rows 0 to 2 are users and row 3 is the new one.
bool TfrmAdminDB::isNewUserItem(const QListWidgetItem* item) const {
    return lwUsers->row(item) >= users_.size();
}

void TfrmAdminDB::addNewUserItem() {
    auto* item = new QListWidgetItem(kNewUser, lwUsers);
    setIcon(item, iconNewUser);
}

void TfrmAdminDB::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Undoes the block that done() leaves behind. It must come before FormShow, whose selection of
    // row 0 loads the first user through the list's signal.
    lwUsers->blockSignals(false);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmAdminDB::FormShow() {
    cblRights->clear();
    for (const QString& name : RightNames()) {
        auto* item = new QListWidgetItem(name, cblRights);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    cblRights->setEnabled(false);
    BitBtn3->setEnabled(false);
    edUNumber->setEnabled(false);
    lwUsers->clear();
    for (int i = 0; i < users_.size(); ++i) {
        auto* item = new QListWidgetItem(users_[i].Name, lwUsers);
        setIcon(item, i == 0 ? iconAdministrator : iconUser);
    }
    addNewUserItem();
    // Selecting the first row fires currentItemChanged, which fills the rights and the title for
    // the administrator.
    lwUsers->setCurrentRow(0);
}

void TfrmAdminDB::lwUsersSelectItem(QListWidgetItem* item, bool selected) {
    const int position = lwUsers->row(item);
    if (!selected) {
        setWindowTitle(kIdleCaption);
        // The row for a new user has no entry in users_ to write back to.
        if (!isNewUserItem(item))
            storeUser(position);
        BitBtn3->setEnabled(false);
        cblRights->setEnabled(false);
        edUNumber->setEnabled(false);
        return;
    }
    cblRights->setEnabled(true);
    if (isNewUserItem(item)) {
        addNewUser(item);
        return;
    }
    setWindowTitle(QStringLiteral("Пользователь ") + users_[position].Name);
    showUser(position);
}

void TfrmAdminDB::lwUsersClick(QListWidgetItem* item) {
    // Clicking a row that is already current does not fire currentItemChanged, so after a
    // cancelled entry the last row could not be tried again by a click. Leaving and entering it by
    // hand opens the dialog once more. After a successful entry the item is no longer last, and
    // the click does nothing.
    if (item && item == lwUsers->currentItem() && lwUsers->row(item) == lwUsers->count() - 1) {
        lwUsersSelectItem(item, false);
        lwUsersSelectItem(item, true);
    }
}

void TfrmAdminDB::addNewUser(QListWidgetItem* item) {
    TNamePasswordDlg dialog(this);
    dialog.setWindowTitle(QStringLiteral("Новый пользователь:"));
    dialog.CheckBox1->hide();
    dialog.SetFirstFocus(dialog.edName);
    dialog.SetCloseCheck([](TNamePasswordDlg& d) { return d.RequireNameAndPassword(); });
    if (!dialog.Execute()) {
        // Without a name there is no user to edit: the boxes are disabled one by one, and the last
        // row stays a row for a new user.
        for (int r = 0; r < cblRights->count(); ++r)
            cblRights->item(r)->setFlags(cblRights->item(r)->flags() & ~Qt::ItemIsEnabled);
        return;
    }
    const QString name = dialog.Name();
    for (const TAdminUser& u : users_) {
        if (TrimSpaces(u.Name) == TrimSpaces(name)) {
            rtl::ask(rtl::DlgKind::Custom, QString(),
                     QStringLiteral("Пользователь с таким именем уже существует!"), rtl::mbOK);
            return;
        }
    }
    // The counter is raised first so that the new user takes a number above the highest known.
    // Deleting a user does not lower it, so the number of a deleted user is not handed out again
    // by this window.
    ++HighestNumber;
    AddUser(name, QString(), dialog.Password(), HighestNumber);
    // The clicked row turns into the new user's row: AddUser has just appended the user at exactly
    // this index. A fresh last row then takes over the old role, which keeps rows and users_
    // aligned.
    item->setText(name);
    setIcon(item, iconUser);
    addNewUserItem();
    setWindowTitle(QStringLiteral("Пользователь ") + name);
    showUser(lwUsers->row(item));
}

void TfrmAdminDB::showUser(int position) {
    const bool editable = position != 0 && position < users_.size();
    const bool administratorRuns = !users_.isEmpty() && users_.first().Name == loggedInName_;
    const QString rights = position < users_.size() ? users_[position].Details.Rights : QString();
    for (int r = 0; r < cblRights->count(); ++r) {
        // The administration right needs an explicit "+", while the others count as granted unless
        // they hold "-". So "+-" ticks right 0, clears right 1 and ticks the remaining ones, and
        // the single blank of a new user ticks all but right 0. The first user is shown with every
        // box ticked, whatever its text says.
        const bool ticked = position == 0 || (r == 0 ? rights.startsWith(u'+')
                                                     : (r < rights.size() ? rights[r] : QChar(u' ')) != u'-');
        // The first user's rights are locked for everyone. For other users, right 0 opens only if
        // the logged-in name equals the name of the first user.
        const bool enabled = r == 0 ? editable && administratorRuns : editable;
        QListWidgetItem* item = cblRights->item(r);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    BitBtn3->setEnabled(editable);
    edUNumber->setEnabled(editable);
    edUNumber->setText(editable ? QString::number(users_[position].Details.Number) : QString());
}

void TfrmAdminDB::storeUser(int position) {
    // Guards against a row without a user, such as -1 for an item that is not in the list.
    if (position < 0 || position >= users_.size())
        return;
    // The text is rebuilt in full, one character per box, so blanks and missing characters become
    // an explicit "+" or "-" once a user's row has been left.
    QString rights;
    for (int r = 0; r < cblRights->count(); ++r)
        rights += cblRights->item(r)->checkState() == Qt::Checked ? u'+' : u'-';
    TUserDetails& details = users_[position].Details;
    details.Rights = rights;
    details.Number = edUNumber->text().toInt();
    // A number typed by hand also moves the counter: 40 entered where 7 was the highest makes the
    // next new user 41.
    HighestNumber = std::max(HighestNumber, details.Number);
}

void TfrmAdminDB::PopupMenu1Popup() {
    QListWidgetItem* item = lwUsers->currentItem();
    actChgPsw->setEnabled(item != nullptr);
    actDelete->setEnabled(item != nullptr && lwUsers->row(item) != 0);
}

void TfrmAdminDB::actDeleteExecute() {
    QListWidgetItem* item = lwUsers->currentItem();
    // The menu leaves deletion enabled on the row for a new user, so that row is turned away here.
    if (!item || isNewUserItem(item))
        return;
    const int position = lwUsers->row(item);
    if (position == 0)
        return;
    // Deselecting first stores the edits and empties the current item while rows and users_ still
    // match. If the item were removed while current, the list would move its selection and the
    // handler would run with indexes already shifted.
    lwUsers->setCurrentItem(nullptr);
    users_.removeAt(position);
    delete lwUsers->takeItem(position);
}

void TfrmAdminDB::actChgPswExecute() {
    QListWidgetItem* item = lwUsers->currentItem();
    if (!item || isNewUserItem(item))
        return;
    TNamePasswordDlg dialog(this);
    dialog.CheckBox1->hide();
    dialog.SetNewPasswordMode();
    dialog.SetCloseCheck([](TNamePasswordDlg& d) { return d.RequireSamePasswords(); });
    // The password goes straight into users_, apart from the rights and number, which wait until
    // the row is left. Cancelling keeps the old one.
    if (dialog.Execute())
        users_[lwUsers->row(item)].Details.Password = dialog.Password();
}

// Dropping the current item fires the list's change signal, which stores the edits of the user
// being left. This needs the list's signals still unblocked.
void TfrmAdminDB::FormClose() {
    if (lwUsers->currentItem())
        lwUsers->setCurrentItem(nullptr);
}

// Both accept() and reject() end here, so the last edits are stored either way. FormClose has to
// run before the signals are blocked, or its deselection would store nothing.
void TfrmAdminDB::done(int result) {
    FormClose();
    // The list would select its first item again as the focus moves; nothing is edited from here on.
    lwUsers->blockSignals(true);
    QDialog::done(result);
}
