// Users, login and rights. User administration is on when the program folder's users table ADMIN.DBF
// holds at least one record; then the program asks for a name and a password at start-up, documents
// record their author's user number, and seven rights (0 administration, 1 entry, 2 create, 3 replace,
// 4 print, 5 convert, 6 delete a document) restrict what a user may do. Record 1 is the administrator,
// who has every right. The table is encrypted with the users-table password (a setting); the passwords
// in it are kept as salted PBKDF2 digests, and a plain password left by an older table matches until its
// record is written next. No typed password is kept once it has been checked.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QObject>
#include <QStringList>

#include <optional>

class TSouz;
class TNamePasswordDlg;

// Refusals of the login and the administration command; the message is shown to the user.
class EAdminError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

// The rights.
enum TAdminRight : int {
    arAdminister = 0,
    arEnter = 1,
    arCreate = 2,
    arReplace = 3,
    arPrint = 4,
    arConvert = 5,
    arDelete = 6,
};

// The stored form of a password: "$P1$", 12 characters of salt and 32 of digest (48 ASCII characters).
QString PasswordDigest(const QString& password);
bool IsPasswordDigest(const QString& stored);
// A digest matches the password it was made of; any other stored value is a plain password, matched
// with the blanks behind it removed.
bool PasswordMatches(const QString& stored, const QString& typed);
// What a password is written as: a digest stays as it is, anything else becomes one.
QString StoredPasswordForm(const QString& value);

// The users-table password: the setting [GtdAccess] AdminPassword, "tremol" when the settings file has
// none. Before the settings are loaded (the login comes first) it is read from the file itself.
QString UsersTablePassword();

class TdmAdmin : public QObject {
    Q_OBJECT
  public:
    explicit TdmAdmin(QObject* owner = nullptr);
    ~TdmAdmin() override;

    // The users table, in the program folder.
    TSouz* szAdmin = nullptr;
    // Title and lines of the set-up question.
    QStringList strInitMsgHolder;

    // Decided at the first call that gets an answer, then kept. A users table that exists but cannot
    // be read raises EAdminError naming the file and leaves the question open.
    bool IsAdminEnabled();
    // The start-up login; true lets the program start.
    bool Login();
    // Finds the user and checks the password; the user is logged in. Raises EAdminError otherwise.
    bool CheckPassword(const QString& name, const QString& password);
    bool HasRight(int right);
    // 0 when administration is off and for the administrator.
    int CurrentUserNo() const { return userNo_; }
    QString CurrentUserName() const { return userName_; }
    bool IsAdministrator() const { return administrator_; }
    // Mode 0: administration (the first set-up, or the users window); mode 1: the own password.
    void Administer(int mode);

  private:
    // Opens the users table read-only or for writing, asking while another user holds it; false when
    // the user gave up. A table that cannot be read raises EAdminError.
    bool openUsersTable(bool forWriting, const QString& busyText = QString());
    // Moves to the first record (not deleted) whose name, blanks around it ignored, is `name`.
    bool findUser(const QString& name);
    // Checks a password against the logged-in user's stored one; opens the table for reading.
    enum class TVerify { Match, NoMatch, GaveUp };
    TVerify verifyCurrentUser(const QString& password);
    void setUser(const QString& name);
    // Edit mode on the current record, asking while it is held; false when the user cancelled.
    bool editRecord();
    bool runLogin();
    void firstSetUp();
    void createUsersTable(const QString& name, const QString& password);
    void editUsers();
    void writeBack(const class TfrmAdminDB& window, bool deletedExist);
    void changeOwnPassword();

    std::optional<bool> enabled_;
    int failedLogins_ = 0;
    QString userName_;
    int userNo_ = 0;
    bool administrator_ = false;
};

// The program's one data module of users, made at the first call.
TdmAdmin& dmAdmin();
