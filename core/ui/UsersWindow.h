// The users administration window: the administrator's list of users with their rights, numbers and
// passwords. The administration command fills it from the users table, shows it and writes the list back
// when it closes with OK; the window itself touches no table. Its first user is the administrator, who
// has every right and cannot be removed; only the administrator may grant or take the administration
// right. A new user gets the highest number given so far plus 1.
#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

// One user's data in the window.
struct TUserDetails {
    QString Rights;    // "+" grants, "-" denies, by right number; an empty one is kept as one blank
    QString Password;  // as read from the table, or as entered here
    int Number = 0;
};

struct TAdminUser {
    QString Name;
    TUserDetails Details;
};

// The right names in right order, as the rights list shows them.
const QStringList& RightNames();

class TfrmAdminDB : public QDialog {
    Q_OBJECT
  public:
    // loggedInName: the user running the command; only the administrator may change right 0.
    explicit TfrmAdminDB(const QString& loggedInName, QWidget* parent = nullptr);

    // The highest user number given so far.
    int HighestNumber = 0;

    void AddUser(const QString& name, const QString& rights, const QString& password, int number);
    const QList<TAdminUser>& Users() const { return users_; }

    // Shows the window modally; true when it closed with OK. The edits of the selected user are kept
    // however it closes.
    bool Execute();

    QListWidget* lwUsers = nullptr;
    QListWidget* cblRights = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edUNumber = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* actChgPsw = nullptr;
    QAction* actDelete = nullptr;

    // Icons of the list items, as kept in their data.
    enum { iconNewUser = 0, iconUser = 1, iconAdministrator = 2 };
    static int IconOf(const QListWidgetItem* item);

    void FormShow();
    void lwUsersSelectItem(QListWidgetItem* item, bool selected);
    void lwUsersClick(QListWidgetItem* item);
    void PopupMenu1Popup();
    void actDeleteExecute();
    void actChgPswExecute();
    void FormClose();

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

  private:
    bool isNewUserItem(const QListWidgetItem* item) const;
    void addNewUserItem();
    void addNewUser(QListWidgetItem* item);
    void showUser(int position);
    void storeUser(int position);
    void setIcon(QListWidgetItem* item, int icon);

    QString loggedInName_;
    QList<TAdminUser> users_;
    bool shown_ = false;
};
