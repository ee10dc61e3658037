/*
 * Keeps the users table and answers from it who may log in, what the current user may do and how
 * users are edited. One dataset, szAdmin, serves all of this: openUsersTable reopens it for
 * reading or writing, findUser leaves it on the record whose fields are then read, and the
 * operation closes it at its end. Login sets the current user, on whom HasRight, Administer and
 * the password change rely. A missing or empty table means that administration is off. Positions
 * matter: record 1 is the administrator.
 */
#include "core/data/AdminModule.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/LoginDialog.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/UsersWindow.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <exception>
#include <functional>

namespace {

// The digest form: the prefix names the iteration count, so a later form can raise it and still read
// this one.
const QString kDigestPrefix = QStringLiteral("$P1$");
// Stored digests were made with this count. Changing it under the same prefix would make each of
// them fail to match.
constexpr unsigned kDigestIterations = 100000;
// Both byte counts are multiples of 3, so their Base64 has no "=" padding; isBase64Char relies on
// that, as it refuses "=".
constexpr int kSaltBytes = 9;     // 12 characters of Base64
constexpr int kDigestBytes = 24;  // 32 characters of Base64
// 48 characters in all, which fit the PASSW field of 50.
constexpr int kDigestLength = 4 + 12 + 32;

const QString kCheckTitle = QStringLiteral("Проверка пароля...");
const QString kNotRegistered = QStringLiteral("Пользователь не зарегистрирован или неверен пароль!");
const QString kTableBusy = QStringLiteral("Файл паролей занят корректируется...");

// The user gave up waiting for the users table; nothing more to tell.
class EGaveUp : public EAdminError {
  public:
    using EAdminError::EAdminError;
};

// The salt goes in as its 12 Base64 characters, not as the 9 raw bytes. PasswordDigest and
// PasswordMatches both pass it that way; decoding it in one of them would break every comparison.
QByteArray derive(const QByteArray& salt, const QString& password) {
    const QByteArray secret = password.toUtf8();
    CryptoPP::byte out[kDigestBytes];
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    kdf.DeriveKey(out, sizeof out, 0, reinterpret_cast<const CryptoPP::byte*>(secret.constData()),
                  size_t(secret.size()), reinterpret_cast<const CryptoPP::byte*>(salt.constData()),
                  size_t(salt.size()), kDigestIterations);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toBase64();
}

bool isBase64Char(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'/';
}

QString errorText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// The message box of the users-table questions and login errors (kind 0 a warning, 1 an error); a time
// above 0 closes it by itself, as cancelled.
int passwordBox(const QString& text, int kind, rtl::DlgButtons buttons, const QString& title,
                int closeAfterMs) {
    bool checked = false;
    return MessageDialogEx(text, kind, buttons, closeAfterMs, QString(), checked, title, QStringList());
}

void showLoginError(const QString& text) {
    passwordBox(text, 1, rtl::mbOK, kCheckTitle, 10000);
}

QString unreadableText(const QString& file, const QString& detail) {
    QString text = QStringLiteral("Невозможно прочитать файл паролей ") + file;
    if (!detail.isEmpty())
        text += u'\r' + detail;
    return text;
}

// The settings file's [User] Name: the name pinned to the work folder.
TProfile* pinnedName(TProfile& profile) {
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(QStringLiteral("User"));
    profile.SetEntry(QStringLiteral("Name"));
    return &profile;
}

// Runs engine calls the dataset does not offer on its work area, and selects the area before again.
void inArea(TSouz& table, const std::function<void()>& calls) {
    // The sx_ calls work on the selected area, so the table's own area is selected for them. The
    // earlier one comes back on both paths, also when calls throws.
    const int previous = sx_Select(table.workArea());
    try {
        calls();
    } catch (...) {
        sx_Select(previous);
        throw;
    }
    sx_Select(previous);
}

bool isDeleted(TSouz& table) {
    // The first byte of an xBase record is its deletion flag, '*' when deleted. An empty buffer
    // counts as not deleted.
    const QByteArray record = table.recordBuffer();
    return !record.isEmpty() && record[0] == '*';
}

// A user's number: record 1 is the administrator (0); a NOMP of 0 stands for the record number minus 1.
int userNumber(TSouz& table) {
    const uint32_t rec = table.recNo();
    // Record 1 must be settled before NOMP is read: writeBack keeps the highest number given out
    // in that field, not the administrator's own. For other records, record 5 with NOMP 0 is user
    // 4.
    if (rec == 1)
        return 0;
    const int nomp = int(table.FieldAsFloat(QStringLiteral("NOMP")));
    return nomp != 0 ? nomp : int(rec) - 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Stored passwords

QString PasswordDigest(const QString& password) {
    // A fresh random salt each time means that the same password gives a different text on each
    // call. Two digests therefore cannot be compared with each other; PasswordMatches has to
    // derive again with the stored salt.
    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::byte raw[kSaltBytes];
    random.GenerateBlock(raw, sizeof raw);
    const QByteArray salt = QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toBase64();
    return kDigestPrefix + QString::fromLatin1(salt + derive(salt, password));
}

// Goes by form alone: 48 characters, the prefix, then Base64 characters only. Whatever fails this
// is treated as a password in plain text by PasswordMatches and StoredPasswordForm.
bool IsPasswordDigest(const QString& stored) {
    if (stored.size() != kDigestLength || !stored.startsWith(kDigestPrefix))
        return false;
    for (qsizetype i = kDigestPrefix.size(); i < stored.size(); ++i) {
        if (!isBase64Char(stored[i]))
            return false;
    }
    return true;
}

bool PasswordMatches(const QString& stored, const QString& typed) {
    if (IsPasswordDigest(stored)) {
        // After the 4 characters of the prefix come 12 of salt and then 32 of digest, compared as
        // text.
        const QByteArray salt = stored.mid(kDigestPrefix.size(), 12).toLatin1();
        const QByteArray wanted = stored.mid(kDigestPrefix.size() + 12).toLatin1();
        const QByteArray got = derive(salt, typed);
        // The sizes are compared first because VerifyBufsEqual takes one length for both buffers.
        // Its running time does not depend on where they differ.
        return got.size() == wanted.size() &&
               CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(got.constData()),
                                         reinterpret_cast<const CryptoPP::byte*>(wanted.constData()),
                                         size_t(got.size()));
    }
    // A value in plain text is compared directly, without the blanks that pad the table field.
    return TrimRightSpaces(stored) == typed;
}

// Lets a digest through unchanged, so saving the user list again does not digest a digest; a
// password typed in the users window becomes one here.
QString StoredPasswordForm(const QString& value) {
    return IsPasswordDigest(value) ? value : PasswordDigest(value);
}

QString UsersTablePassword() {
    // Without loaded settings the same value is read straight from the settings file in the work
    // folder, so the table can be opened at a time when the settings are not there yet.
    if (TSettings* settings = Settings(); settings && settings->Loaded())
        return settings->SetAccess->AdminPassword->Value;
    TProfile profile;
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(QStringLiteral("GtdAccess"));
    profile.SetEntry(QStringLiteral("AdminPassword"));
    profile.SetDefaultText(QStringLiteral("tremol"));
    return profile.GetText();
}

// ---------------------------------------------------------------------------------------------------
// The data module

TdmAdmin& dmAdmin() {
    static TdmAdmin* admin = new TdmAdmin;  // lives to the end of the program
    return *admin;
}

TdmAdmin::TdmAdmin(QObject* owner) : QObject(owner) {
    szAdmin = new TSouz(this);
    szAdmin->setObjectName(QStringLiteral("szAdmin"));
    szAdmin->SetNormalName(ProgramDir + QStringLiteral("ADMIN.DBF"));
    strInitMsgHolder = QStringList{
        QStringLiteral("Включить систему администрирования?"),
        QStringLiteral("Система администрирования позволяет:"),
        QStringLiteral("1. Проверять пароль при входе в программу."),
        QStringLiteral("2. Ограничивать права определенных пользователей и групп пользователей"),
        QStringLiteral("3. Вести протокол действий пользователя"),
        QStringLiteral("4. Фильтровать документы по авторству"),
    };
}

TdmAdmin::~TdmAdmin() = default;

bool TdmAdmin::openUsersTable(bool forWriting, const QString& busyText) {
    // Closed first, so that the mode and password set below belong to the next opening. The method
    // gives true with the table open, false when the user chose to abort, and throws for any
    // failure other than a busy table.
    szAdmin->close();
    szAdmin->setReadOnly(!forWriting);
    szAdmin->Crypted = true;
    szAdmin->SetPassword(UsersTablePassword());
    for (;;) {
        QString message;
        const int result = szAdmin->TryOpen(message);
        if (result == orDone)
            return true;
        szAdmin->close();
        if (result != orBusy)
            throw EAdminError(unreadableText(szAdmin->GetNormalName(), message));
        const QString text = busyText.isEmpty() ? kTableBusy : busyText;
        // The box closes by itself after a second, as cancelled, and only Abort leaves the loop.
        // An unattended box therefore tries again about once a second.
        if (passwordBox(text, 0, rtl::mbAbort | rtl::mbRetry, kCheckTitle, 1000) == rtl::mrAbort)
            return false;
    }
}

bool TdmAdmin::IsAdminEnabled() {
    // The answer is found once and then kept; firstSetUp sets it to true when it has made the
    // table. If opening fails or is given up, nothing is kept and the next call tries again.
    if (enabled_)
        return *enabled_;
    if (!QFileInfo(RealPath(szAdmin->GetNormalName())).isFile()) {
        enabled_ = false;
        return false;
    }
    // Giving up is thrown and not answered with false, since false would mean that no
    // administration exists and Login would let the user in.
    if (!openUsersTable(false))
        throw EGaveUp(kTableBusy);
    enabled_ = szAdmin->recordCount() > 0;
    szAdmin->close();
    return *enabled_;
}

bool TdmAdmin::findUser(const QString& name) {
    // On success the table stays on the record found, and callers read PASSW, RIGHTS or the record
    // number from there. Names are compared without outer blanks but with their case, and the
    // first match wins. Deleted records are skipped here, whether or not a DeletedHidden scope
    // hides them.
    for (szAdmin->first(); !szAdmin->eof(); szAdmin->next()) {
        if (!isDeleted(*szAdmin) && TrimSpaces(szAdmin->FieldAsString(QStringLiteral("FIO"))) == name)
            return true;
    }
    return false;
}

void TdmAdmin::setUser(const QString& name) {
    // Expects the table to stand on the user's record, as findUser leaves it; the role and the
    // number both come from the record's position.
    administrator_ = szAdmin->recNo() == 1;
    userName_ = name;
    userNo_ = userNumber(*szAdmin);
}

bool TdmAdmin::CheckPassword(const QString& name, const QString& password) {
    // The result is true or an exception, never false. An unknown name and a wrong password give
    // the same message. The table stays open after a failure for the next try in the dialog, and
    // Login closes it.
    if (!szAdmin->active() && !openUsersTable(false))
        throw EAdminError(kNotRegistered);
    if (findUser(name) && PasswordMatches(szAdmin->FieldAsTrimString(QStringLiteral("PASSW")), password)) {
        setUser(name);
        return true;
    }
    throw EAdminError(kNotRegistered);
}

// Unlike CheckPassword this leaves the current user as it is, closes the table again and reports a
// refusal as a value, so the caller can tell a wrong password from a wait given up.
TdmAdmin::TVerify TdmAdmin::verifyCurrentUser(const QString& password) {
    if (!openUsersTable(false))
        return TVerify::GaveUp;
    const bool match =
        findUser(userName_) && PasswordMatches(szAdmin->FieldAsTrimString(QStringLiteral("PASSW")), password);
    szAdmin->close();
    return match ? TVerify::Match : TVerify::NoMatch;
}

bool TdmAdmin::HasRight(int right) {
    if (right < 0)
        return false;
    // The administrator is answered from the flag alone, so no entry in RIGHTS can take a right
    // away from record 1.
    if (administrator_)
        return true;
    if (IsAdminEnabled()) {
        // The table is read anew at each question, so changed rights count from the next check on.
        // This closes and reopens szAdmin: a caller that was working in it loses its place.
        if (!openUsersTable(false))
            return false;
        bool granted = false;
        if (findUser(userName_)) {
            const QString rights = szAdmin->FieldAsString(QStringLiteral("RIGHTS"));
            // The right to administer has to be given by a leading '+'. The others hold unless a
            // '-' stands at their own position, so a right beyond the end of the text is granted:
            // an ordinary right 5 with a text of 3 characters.
            granted = right == arAdminister ? rights.startsWith(u'+')
                                            : !(right < rights.size() && rights[right] == u'-');
        }
        szAdmin->close();
        return granted;
    }
    // Without administration there is no user to ask about. Administering, which here means the
    // first set-up, is allowed only where the work folder is the program's own folder; the other
    // rights hold up to arDelete.
    if (right == arAdminister)
        return WorkDir.compare(ProgramDir, Qt::CaseInsensitive) == 0;
    return right <= arDelete;
}

// ---------------------------------------------------------------------------------------------------
// Login

bool TdmAdmin::Login() {
    try {
        // With administration off there is nobody to check, and the program starts without a
        // dialog.
        if (!IsAdminEnabled())
            return true;
    } catch (const rtl::UnansweredQuestion&) {
        // Caught ahead of the general handler, so that it goes on to the caller and does not end
        // as a login message.
        throw;
    } catch (const EGaveUp&) {
        // No message: the user has just chosen to abort in the box that said the table was busy.
        return false;
    } catch (const std::exception& e) {
        showLoginError(errorText(e));
        return false;
    }
    // Hides deleted records until Login returns.
    DeletedHidden hidden(true);
    bool ok = false;
    try {
        ok = runLogin();
    } catch (const rtl::UnansweredQuestion&) {
        szAdmin->close();
        throw;
    } catch (const std::exception& e) {
        showLoginError(errorText(e));
        ok = false;
    }
    // runLogin can leave the table open, for instance after a cancelled dialog, so it is closed
    // here for all outcomes.
    szAdmin->close();
    return ok;
}

bool TdmAdmin::runLogin() {
    if (!openUsersTable(false))
        return false;
    TProfile profile;
    // The profile stays set to this entry, and the SetText at the end writes the name back to the
    // same place.
    pinnedName(profile);
    const QString pinned = profile.GetText();

    TNamePasswordDlg dialog;
    dialog.edName->setText(pinned);
    dialog.CheckBox1->setText(QStringLiteral("Закрепить имя за каталогом"));
    dialog.CheckBox1->setChecked(pinned.isEmpty());
    dialog.CentreCheckBox();
    // With a pinned name only the password is left to type, so the focus starts there.
    dialog.SetFirstFocus(pinned.isEmpty() ? static_cast<QWidget*>(dialog.edName) : dialog.edPassword);
    dialog.SetCloseCheck([this](TNamePasswordDlg& d) {
        if (!d.RequireNameAndPassword())
            return false;
        // Counted before the check, and only when both fields are filled. The third wrong try
        // brings the count to 3, which is above 2, and closes the dialog as refused.
        ++failedLogins_;
        try {
            return CheckPassword(d.Name(), d.Password());
        } catch (const rtl::UnansweredQuestion&) {
            throw;
        } catch (const std::exception& e) {
            showLoginError(errorText(e));
            if (failedLogins_ > 2)
                d.reject();
            return false;
        }
    });
    if (!dialog.Execute())
        return false;
    // CheckPassword has already set the current user, on whom HasRight depends. The exception is
    // shown by Login, which then answers false.
    if (!HasRight(arEnter))
        throw EAdminError(QStringLiteral("Извините, но вход в программу Вам закрыт!"));
    // Written last, so a name is pinned only when its user may enter.
    if (dialog.CheckBox1->isChecked())
        profile.SetText(userName_);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Administration

void TdmAdmin::Administer(int mode) {
    // Changing one's own password needs no right to administer; it asks for the old password
    // instead.
    if (mode == 1) {
        changeOwnPassword();
        return;
    }
    // The menu offers the command only with the right; it is checked here as well, since this is what
    // opens the users table for writing.
    if (mode != 0 || !HasRight(arAdminister))
        return;
    szAdmin->close();
    if (IsAdminEnabled()) {
        TNamePasswordDlg dialog;
        dialog.setWindowTitle(QStringLiteral("Проверим пароль..."));
        dialog.edName->setText(userName_);
        dialog.edName->setEnabled(false);
        dialog.CheckBox1->hide();
        dialog.SetFirstFocus(dialog.edPassword);
        if (!dialog.Execute())
            return;
        // The current user's password is asked for again before the list opens, even though the
        // right was already checked.
        const TVerify verified = verifyCurrentUser(dialog.Password());
        if (verified == TVerify::GaveUp)
            return;
        if (verified == TVerify::NoMatch) {
            passwordBox(
                QStringLiteral("Проверьте раскладку клавиатуры, индикатор CapsLock\rи повторите попытку"), 1,
                rtl::mbOK, QStringLiteral("Неверен пароль!"), 10000);
            return;
        }
    } else {
        firstSetUp();
    }
    // After firstSetUp this is true only if the table was made; a refused or failed set-up ends
    // here without the users window.
    if (enabled_.value_or(false))
        editUsers();
}

void TdmAdmin::firstSetUp() {
    const QString folder = szAdmin->Folder();
    // Tested before the questions, so that nobody fills in a name and password for a folder where
    // the table cannot be made.
    if (!CheckDirWritable(folder, false)) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Каталог ") + folder +
                     QStringLiteral(" недоступен для записи.\rАдминистрирование невозможно"),
                 rtl::mbOK);
        return;
    }
    if (MessageDlgRes(&strInitMsgHolder, 0, 1, 5, mtConfirmation, 192) != rtl::mrYes)
        return;
    TProfile profile;
    TNamePasswordDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Инициализация администрирования"));
    dialog.Label1->setText(QStringLiteral("Введите имя администратора системы"));
    dialog.edName->setText(pinnedName(profile)->GetText());
    dialog.CheckBox1->hide();
    dialog.SetCloseCheck([](TNamePasswordDlg& d) { return d.RequireNameAndPassword(); });
    if (!dialog.Execute())
        return;
    try {
        createUsersTable(dialog.Name(), dialog.Password());
    } catch (const rtl::UnansweredQuestion&) {
        throw;
    } catch (const std::exception& e) {
        // createUsersTable may stop halfway with the table open and exclusive. Both are undone
        // here, or later openings would ask for exclusive use.
        szAdmin->close();
        szAdmin->setExclusive(false);
        rtl::ask(rtl::DlgKind::Warning, QString(), errorText(e), rtl::mbOK);
        return;
    }
    // No login took place, so the person who set up the table becomes the current user here, with
    // the values that record 1 would give.
    enabled_ = true;
    administrator_ = true;
    userNo_ = 0;
    userName_ = dialog.Name();
}

void TdmAdmin::createUsersTable(const QString& name, const QString& password) {
    const QString file = szAdmin->GetNormalName();
    const QString cannotCreate = QStringLiteral("Невозможно создать базу администрирования");
    // The old file is removed and made anew, so the dataset must let go of it first.
    szAdmin->close();
    const QString real = RealPath(file);
    if (QFile::exists(real) && !QFile::remove(real))
        throw EAdminError(cannotCreate);
    try {
        const std::string engineName = file.toStdString();
        bool made = sx_CreateNew(engineName, "", xbase::kDriverCdx, 5) != 0;
        // The first field that fails stops the chain, and made is then false. NOMP is two digits
        // wide, so numbers reach 99.
        made = made && sx_CreateField("NOMP", "N", 2, 0) && sx_CreateField("FIO", "C", 50, 0) &&
               sx_CreateField("PASSW", "C", 50, 0) && sx_CreateField("RIGHTS", "C", 50, 0) &&
               sx_CreateField("GROUP", "C", 20, 0);
        if (!made || !sx_CreateExec())
            throw EAdminError(cannotCreate);
    } catch (const xbase::EngineError&) {
        // An engine error is passed on as the same EAdminError as a refused creation, the kind
        // firstSetUp shows as a message.
        throw EAdminError(cannotCreate);
    }

    szAdmin->setReadOnly(false);
    szAdmin->setExclusive(true);
    szAdmin->Crypted = true;
    const QString tablePassword = UsersTablePassword();
    szAdmin->SetPassword(tablePassword);
    QString message;
    if (szAdmin->TryOpen(message) != orDone)
        throw EAdminError(QStringLiteral("Невозможно открыть базу администрирования"));
    // The empty table is encrypted before the first record goes in, while it is open exclusively.
    // With an empty table password this step is left out.
    if (!tablePassword.isEmpty()) {
        szAdmin->applyPassword();
        inArea(*szAdmin, [] { sx_DbfEncrypt(); });
    }
    // The first record appended becomes record 1 and thereby the administrator. NOMP and RIGHTS
    // are not filled, since neither is consulted for that user: the number is 0 by position and
    // the rights come from the flag.
    szAdmin->append();
    szAdmin->fieldByName(QStringLiteral("FIO")).setAsString(name);
    szAdmin->fieldByName(QStringLiteral("PASSW")).setAsString(PasswordDigest(password));
    szAdmin->fieldByName(QStringLiteral("GROUP")).setAsString(QStringLiteral("ADMIN"));
    szAdmin->post();
    inArea(*szAdmin, [] { sx_Commit(); });
    szAdmin->close();
    szAdmin->setExclusive(false);
}

bool TdmAdmin::editRecord() {
    // Tries until the record can be edited; false means that the user cancelled, and the caller
    // must then leave the record alone.
    while (szAdmin->TryEdit() != orDone) {
        if (rtl::ask(rtl::DlgKind::Information, QString(), QStringLiteral("Архив уже редактируется ..."),
                     rtl::mbRetry | rtl::mbCancel) != rtl::mrRetry)
            return false;
    }
    return true;
}

void TdmAdmin::editUsers() {
    if (!openUsersTable(true, QStringLiteral("Файл паролей корректируется...")))
        return;
    // Deleted records keep their places: the list is written back by position.
    DeletedHidden shown(false);
    try {
        TfrmAdminDB window(userName_);
        bool deletedExist = false;
        const uint32_t count = szAdmin->recordCount();
        if (count > 0) {
            // NOMP of record 1 is the highest number given out so far; the window receives it and
            // writeBack stores it there again.
            szAdmin->go(1);
            window.HighestNumber = int(szAdmin->FieldAsFloat(QStringLiteral("NOMP")));
        }
        for (uint32_t rec = 1; rec <= count; ++rec) {
            // Records are visited by number, in file order, which puts the administrator first in
            // the window's list; writeBack depends on that order.
            szAdmin->go(rec);
            if (isDeleted(*szAdmin)) {
                deletedExist = true;
                continue;
            }
            window.AddUser(TrimSpaces(szAdmin->FieldAsString(QStringLiteral("FIO"))),
                           szAdmin->FieldAsTrimString(QStringLiteral("RIGHTS")),
                           szAdmin->FieldAsTrimString(QStringLiteral("PASSW")), userNumber(*szAdmin));
        }
        if (window.Execute())
            writeBack(window, deletedExist);
    } catch (...) {
        // writeBack may have switched to exclusive use before the failure, so that is reset too.
        szAdmin->close();
        szAdmin->setExclusive(false);
        throw;
    }
    szAdmin->close();
}

void TdmAdmin::writeBack(const TfrmAdminDB& window, bool deletedExist) {
    const QList<TAdminUser>& users = window.Users();
    // The larger count covers both cases. With 5 records and 3 users, records 1 to 3 are rewritten
    // and 4 and 5 deleted; with 2 records and 4 users, two records are appended.
    const uint32_t total = std::max<uint32_t>(szAdmin->recordCount(), uint32_t(users.size()));
    for (uint32_t i = 1; i <= total; ++i) {
        // The new record is posted and committed first, so that the steps below can go to it and
        // edit it like an old one.
        if (szAdmin->recordCount() < i) {
            szAdmin->append();
            szAdmin->post();
            inArea(*szAdmin, [] { sx_Commit(); });
        }
        szAdmin->go(i);
        const bool wasDeleted = isDeleted(*szAdmin);
        // Cancelling at a busy record ends the writing: records before i keep their new values,
        // and the later ones and the packing are left out.
        if (!editRecord())
            return;
        const QByteArray blank(szAdmin->recordBuffer().size(), ' ');
        // Surplus records are blanked before they are deleted, so the old name and password do not
        // stay in the file until it is packed.
        if (i > uint32_t(users.size())) {
            szAdmin->putRecordBuffer(blank);
            szAdmin->post();
            szAdmin->deleteRecord();
            deletedExist = true;
            continue;
        }
        // The buffer includes the deletion flag, so writing blanks revives the record and also
        // clears old values in fields not set below, such as GROUP.
        if (wasDeleted)
            szAdmin->putRecordBuffer(blank);
        const TAdminUser& user = users[int(i - 1)];
        szAdmin->fieldByName(QStringLiteral("FIO")).setAsString(user.Name);
        szAdmin->fieldByName(QStringLiteral("RIGHTS")).setAsString(user.Details.Rights);
        szAdmin->fieldByName(QStringLiteral("PASSW")).setAsString(StoredPasswordForm(user.Details.Password));
        // Record 1 carries the highest number in place of the administrator's own, which editUsers
        // reads back next time.
        szAdmin->fieldByName(QStringLiteral("NOMP"))
            .setAsInteger(i == 1 ? window.HighestNumber : user.Details.Number);
        szAdmin->post();
    }
    // Packing is worth its exclusive reopening only when some record was or had been deleted.
    if (!deletedExist)
        return;
    szAdmin->close();
    szAdmin->setExclusive(true);
    // If the table cannot be had exclusively, the deleted records simply stay marked; findUser and
    // editUsers pass over them.
    if (szAdmin->OpenWithRetry() == orDone)
        szAdmin->pack();
    szAdmin->close();
    szAdmin->setExclusive(false);
}

void TdmAdmin::changeOwnPassword() {
    TNamePasswordDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Подтвердите пароль"));
    dialog.edName->setText(userName_);
    dialog.edName->setEnabled(false);
    dialog.CheckBox1->hide();
    dialog.SetFirstFocus(dialog.edPassword);
    // One dialog serves two stages: first the old password is checked, then this turns true and
    // the same fields take the new one.
    bool newPassword = false;
    std::exception_ptr failure;
    dialog.SetCloseCheck([&](TNamePasswordDlg& d) {
        if (newPassword)
            return d.RequireSamePasswords();
        if (!d.RequireName())
            return false;
        TVerify verified = TVerify::NoMatch;
        try {
            verified = verifyCurrentUser(d.Password());
        } catch (...) {
            // Errors go to the command's caller, not through the dialog's event loop.
            failure = std::current_exception();
            d.reject();
            return false;
        }
        if (verified != TVerify::Match) {
            // When the wait for the table was given up no message appears, as the password was not
            // judged; the dialog stays open for another try.
            if (verified == TVerify::NoMatch)
                rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Пароль неверен. Повторите"),
                         rtl::mbOK);
            d.edPassword->selectAll();
            d.edPassword->setFocus();
            return false;
        }
        newPassword = true;
        // The old password was right, but false is returned all the same: the dialog has to stay
        // open for the second stage.
        d.SetNewPasswordMode();
        return false;
    });
    const bool ok = dialog.Execute();
    if (failure)
        std::rethrow_exception(failure);
    if (!ok)
        return;
    // By now Password is the new one, since the dialog succeeds only after the second stage. The
    // slow derivation runs before the table is opened for writing, so it does not lengthen the
    // time others may have to wait.
    const QString digest = PasswordDigest(dialog.Password());
    if (!openUsersTable(true))
        return;
    try {
        // The table was closed since the old password was checked, so the record is looked up
        // again; the user may have been removed meanwhile.
        if (!findUser(userName_))
            throw EAdminError(QStringLiteral(
                "Ваше имя не найдено в списке пользователей!\rОбратитесь к администратору системы!"));
        // Cancelling at a busy record keeps the old password, and the command ends without a
        // message.
        if (editRecord()) {
            szAdmin->fieldByName(QStringLiteral("PASSW")).setAsString(digest);
            szAdmin->post();
        }
    } catch (...) {
        szAdmin->close();
        throw;
    }
    szAdmin->close();
}
