// The settings window's checks of a changed archive or shared folder, over real folders and tables in a
// temporary folder: the archive counter table LOCKS.DBF and the shared USERCUST.DBF looked for, the folder
// made, chosen again or the default taken, the bases of the new folder checked, created or copied by the
// base maintenance, and nothing saved when a check fails, the user having been told which folder and why.
#include "ui/shell/SettingsForm.h"

#include "ShellTestSupport.h"

#include "core/data/NsiTables.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StrHolder.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/WorkArea.h"
#include "support/CatalogueTables.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The questions of the checks, by their title lines.
const QString kSfArchiveFilesMissing = u"Директорий не содержит нужного файла!"_s;
const QString kSfCheckArchives = u"Проверить(создать) базы архивов?"_s;
const QString kSfCheckShared = u"Проверить структуру общих баз?"_s;
const QString kSfCreateShared = u"Создать общие базы?"_s;

// Every test starts with ARCH and COMMON as the accepted folders, types other ones into the
// settings window and presses its write button. The outcome is then compared in up to four places
// that must agree: the setting, TALVIR.INI, the program's current folder path and the text left in
// the edit.
class SettingsFolderTest : public shelltest::ShellTest {
  protected:
    // The two paths are globals that the body overwrites, so their values are taken in the
    // initializer list and put back by the destructor.
    SettingsFolderTest() : savedArchive_(ArchiveFolderPath), savedShared_(SharedFolderPath) {
        for (const char* sub : {"ARCH", "COMMON", "NEWARCH", "NEWCOMMON", "SOURCE", "WORK"})
            QDir(path(u""_s)).mkpath(QString::fromLatin1(sub));
        // A work folder apart from the program's, so that the defaults of the two tell apart.
        WorkDir = stored(u"WORK"_s);
        // These files hold only the default content "x" and are no real tables; they satisfy a
        // check that looks for the name, not one that opens the table.
        writeFile(u"ARCH/LOCKS.DBF"_s);
        writeFile(u"COMMON/USERCUST.DBF"_s);
        // The setting and the global path are set to the same value, the state a successful save
        // leaves behind.
        Settings()->SetGlobal->ArchDir->Value = stored(u"ARCH"_s);
        Settings()->SetGlobal->SharedDir->Value = stored(u"COMMON"_s);
        ArchiveFolderPath = stored(u"ARCH"_s);
        SharedFolderPath = stored(u"COMMON"_s);
    }
    ~SettingsFolderTest() override {
        // The tables are closed here, before the base fixture's destructor runs, so that no work
        // area outlives the test with a file open in its folder.
        CloseNsiTables();
        xbase::workAreas().closeAll();
        ArchiveFolderPath = savedArchive_;
        SharedFolderPath = savedShared_;
    }

    // A subfolder of the temporary folder in the stored form, with its trailing "\".
    QString stored(const QString& sub) const { return StoredFolder(path(sub)); }
    QString iniValue(const QString& key) const {
        return win::IniFile(path(u"WORK/TALVIR.INI"_s)).value(u"GtdGlobals"_s, key).value_or(u"<none>"_s);
    }

    // The table catalogue of the maintenance with the archive counter table in the archive folder and the
    // shared customs table (the user's only copy) in the shared folder, both made when missing; without
    // the index catalogue every maintenance run fails.
    void makeCatalogues(bool withIndexCatalogue = true) const {
        std::vector<cataloguetest::Entry> tables;
        std::vector<cataloguetest::Tag> tags;
        // Each row gives the table's name, its place letter, its subfolder and whether it is the
        // user's only copy. Both tables get the same single field NUM, ten characters wide, and an
        // index tag on it.
        for (const auto& [name, place, subdir, userOnly] :
             {std::tuple{"LOCKS", "A", "%A%", false}, std::tuple{"USERCUST", "C", "", true}}) {
            cataloguetest::Entry table(name, place, subdir, cataloguetest::line("NUM", 'C', 10));
            table.useronly = userOnly;
            table.createnull = true;
            tables.push_back(table);
            tags.emplace_back(name, "NUM", "NUM");
        }
        cataloguetest::makeCatalogue(path(u"DBF/DBNAMES.DBF"_s).toStdString(), tables);
        if (withIndexCatalogue)
            cataloguetest::makeIndexes(path(u"DBF/INDEXES.DBF"_s).toStdString(), tags);
    }

    static vcl::FolderEdit* folderEdit(const TfrmSettings& form, const QString& name) {
        return form.ControlAs<vcl::FolderEdit>(name);
    }
    // Closes the shown window without saving.
    static void closeUnsaved(TfrmSettings& form) {
        // A window with unsaved changes asks before closing, and "no" drops them. Whether the
        // question came is not checked, so the method serves after a successful save as well.
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrNo);
        form.close();
    }
    // What the user saw, in order: the title line of a message box, "folder" for a folder dialog.
    static QStringList titles(const vcl::ScriptedDialogs& user) {
        QStringList out;
        for (const vcl::DialogRecord& r : user.asked())
            out << (r.sort == u"message"_s ? r.text.section(u'\n', 0, 0) : r.sort);
        // The boxes put their question on the first line and details such as the folder below it,
        // so cutting at the first line break gives a text that is the same for all folders.
        return out;
    }
    // The user's steps: a button to press, "@" + a folder to choose in a folder dialog, "@" alone to
    // cancel one.
    static void script(vcl::ScriptedDialogs& user, const QStringList& steps) {
        for (const QString& s : steps) {
            // The lone "@" has to be tested before the prefix, which it matches too; otherwise
            // cancelling would turn into typing an empty path.
            if (s == u"@"_s) {
                vcl::DialogStep cancel;
                cancel.button = u"Cancel"_s;
                user.step(cancel);
            } else if (s.startsWith(u'@')) {
                user.type(s.mid(1));
            } else {
                user.press(s);
            }
        }
    }
    // The text of the first box the user saw.
    static QString firstText(const vcl::ScriptedDialogs& user) {
        // With no box shown this gives an empty string, so a caller's search for the folder name
        // fails as an ordinary expectation instead of reading the front of an empty list.
        return user.asked().empty() ? QString() : user.asked().front().text;
    }

    QString savedArchive_;
    QString savedShared_;
};

TEST_F(SettingsFolderTest, AnArchiveFolderWithoutItsCounterTableIsMadeChosenAgainOrTakenByDefault) {
    writeFile(u"NEWARCH/LOCKS.DBF"_s);
    // BLOCKER is a plain file, so making the folder BLOCKER/SUB has to fail whatever rights the
    // user has.
    writeFile(u"BLOCKER"_s);
    // The default is taken at once, without the question about the bases and without a trailing
    // "\"; the made and the chosen folder lead on to that question, and "Нет" there still saves
    // them. NEWARCH already holds LOCKS.DBF, so choosing it does not bring the first box up again.
    // Only the folder that cannot be made stops the save.
    const struct {
        const char* why;
        QString typed;
        QStringList buttons;  // pressed in the message boxes and dialogs, in order
        QStringList seen;     // titles of the boxes seen
        bool saved;
        QString archDir;     // saved, or left in the edit
        QString madeFolder;  // a folder that exists afterwards; empty: none
        bool creationError;
    } cases[] = {
        {"the default",
         stored(u"MISSING"_s),
         {u"По умолчанию"_s},
         {kSfArchiveFilesMissing},
         true,
         WorkDir + u"ARCHIV"_s,
         {},
         false},
        {"made",
         stored(u"MADE/DEEP"_s),
         {u"OK"_s, u"Нет"_s},
         {kSfArchiveFilesMissing, kSfCheckArchives},
         true,
         stored(u"MADE/DEEP"_s),
         path(u"MADE/DEEP"_s),
         false},
        {"cannot be made",
         stored(u"BLOCKER/SUB"_s),
         {u"OK"_s},
         {kSfArchiveFilesMissing},
         false,
         stored(u"BLOCKER/SUB"_s),
         {},
         true},
        {"chosen again",
         stored(u"MISSING"_s),
         {u"Настроить"_s, u"@"_s + path(u"NEWARCH"_s), u"Нет"_s},
         {kSfArchiveFilesMissing, u"folder"_s, kSfCheckArchives},
         true,
         stored(u"NEWARCH"_s),
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TfrmSettings form;
        form.show();
        folderEdit(form, u"setArchDir"_s)->setText(c.typed);
        EXPECT_TRUE(form.ArchiveFolderChanged());
        vcl::ScriptedDialogs user;
        script(user, c.buttons);
        // Two scripts run side by side: the boxes and folder dialogs go to the ScriptedDialogs,
        // while the creation error is asked through the rtl questions and needs an answer of its
        // own.
        rtl::ScriptedQuestioner answers;
        if (c.creationError)
            answers.answer(rtl::mrOk);
        // The INI file is not reset between rows. When "cannot be made" runs, it still holds the
        // folder MADE/DEEP saved by the row before, so unchanged means equal to this value and not
        // absent.
        const QString iniBefore = iniValue(u"ArchDir"_s);
        EXPECT_EQ(form.btnWriteClick(), c.saved);
        EXPECT_EQ(titles(user), c.seen);
        EXPECT_TRUE(firstText(user).contains(c.typed)) << firstText(user).toStdString();
        ASSERT_EQ(answers.questions().size(), c.creationError ? 1u : 0u);
        if (c.creationError) {
            EXPECT_EQ(answers.questions().front().text,
                      u"Ошибка создания каталога\r"_s + c.typed + u"\rПроверьте права пользователя!"_s);
        }
        EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, c.saved ? c.archDir : stored(u"ARCH"_s));
        EXPECT_EQ(iniValue(u"ArchDir"_s), c.saved ? c.archDir : iniBefore);
        // After a failure the edit keeps the refused folder, so the user can correct it, while the
        // setting and the current path stay at ARCH.
        EXPECT_EQ(folderEdit(form, u"setArchDir"_s)->text(), c.archDir);
        EXPECT_EQ(ArchiveFolderPath, c.saved ? c.archDir : stored(u"ARCH"_s));
        if (!c.madeFolder.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.madeFolder).isDir());
        }
        // No step may be left over: a box that failed to appear would otherwise go unnoticed.
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(form.ArchiveFolderChanged(), !c.saved);
        closeUnsaved(form);
        // A saved row has moved the setting and the global path, so both return to ARCH before the
        // next window reads them.
        Settings()->SetGlobal->ArchDir->Value = stored(u"ARCH"_s);
        ArchiveFolderPath = stored(u"ARCH"_s);
    }
}

TEST_F(SettingsFolderTest, ABlankArchiveFolderIsPutRightOrTheSavedOneTakenBack) {
    // Spaces alone count as blank. OK proposes ARCHIV under the program folder but does not save
    // yet, Cancel puts the saved folder back, and Ignore goes on with ARCHIV under the work
    // folder. The two defaults can be told apart only because the fixture keeps WorkDir separate
    // from ProgramDir.
    const struct {
        int answer;
        bool saved;
        QString edit;
    } cases[] = {{rtl::mrOk, false, ProgramDir + u"ARCHIV\\"_s},
                 {rtl::mrCancel, false, stored(u"ARCH"_s)},
                 {rtl::mrIgnore, true, WorkDir + u"ARCHIV\\"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TfrmSettings form;
        form.show();
        folderEdit(form, u"setArchDir"_s)->setText(u"  "_s);
        rtl::ScriptedQuestioner answers;
        answers.answer(c.answer);
        vcl::ScriptedDialogs user;
        // Only Ignore gets as far as the search for the counter table; the other two answers end
        // the write before any box is shown.
        if (c.saved)
            user.press(u"OK"_s).press(u"Нет"_s);  // the folder is made, its bases left unchecked
        EXPECT_EQ(form.btnWriteClick(), c.saved);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions().front().text, u"Не указан каталог для архивов документов"_s);
        EXPECT_EQ(folderEdit(form, u"setArchDir"_s)->text(), c.edit);
        EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, c.saved ? c.edit : stored(u"ARCH"_s));
        // Cancel gave up the change; OK leaves it to be saved again.
        EXPECT_EQ(form.ArchiveFolderChanged(), c.answer == rtl::mrOk);
        closeUnsaved(form);
        Settings()->SetGlobal->ArchDir->Value = stored(u"ARCH"_s);
        ArchiveFolderPath = stored(u"ARCH"_s);
    }
}

TEST_F(SettingsFolderTest, TheArchiveBasesOfTheNewFolderAreCheckedWhenTheUserAgrees) {
    // The maintenance reads these catalogues to know which tables belong in the archive folder;
    // without them it could not make LOCKS.DBF.
    makeCatalogues();
    TfrmSettings form;
    form.show();
    // Typed without the trailing "\", yet expected below in the stored form that has it. The
    // folder exists but is empty, so the missing counter table is reported before the bases are
    // offered for checking.
    folderEdit(form, u"setArchDir"_s)->setText(path(u"NEWARCH"_s));
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s).press(u"Да"_s);
    EXPECT_TRUE(form.btnWriteClick());
    EXPECT_EQ(titles(user), (QStringList{kSfArchiveFilesMissing, kSfCheckArchives}));
    // The check made the archive's tables in the new folder, which is saved and is the program's now.
    EXPECT_TRUE(QFileInfo(path(u"NEWARCH/LOCKS.DBF"_s)).isFile());
    EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, stored(u"NEWARCH"_s));
    EXPECT_EQ(iniValue(u"ArchDir"_s), stored(u"NEWARCH"_s));
    EXPECT_EQ(ArchiveFolderPath, stored(u"NEWARCH"_s));
    EXPECT_FALSE(form.ArchiveFolderChanged());
    closeUnsaved(form);
}

TEST_F(SettingsFolderTest, AFailedBaseCheckSavesNothingAndTellsWhichFolder) {
    // Leaving out the index catalogue makes the maintenance fail after the user has agreed to it,
    // which is the failure wanted here.
    makeCatalogues(false);
    // With the counter table in place the archive row starts directly with the question about the
    // bases, so a single "Да" is enough for either row.
    writeFile(u"NEWARCH/LOCKS.DBF"_s);
    const struct {
        const char* why;
        QString edit;
        QString folder;
        QStringList buttons;
        QString fallback;  // the edit after the failure
    } cases[] = {
        {"archive", u"setArchDir"_s, stored(u"NEWARCH"_s), {u"Да"_s}, stored(u"NEWARCH"_s)},
        {"shared", u"setSharedDir"_s, stored(u"NEWCOMMON"_s), {u"Да"_s}, stored(u"NEWCOMMON"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TfrmSettings form;
        form.show();
        folderEdit(form, c.edit)->setText(c.folder);
        vcl::ScriptedDialogs user;
        script(user, c.buttons);
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        EXPECT_FALSE(form.btnWriteClick());
        ASSERT_EQ(answers.questions().size(), 1u);
        // Only the start is compared, as the reason follows the folder's name in the same message.
        EXPECT_TRUE(answers.questions().front().text.startsWith(u"Каталог "_s + c.folder + u" не принят"_s))
            << answers.questions().front().text.toStdString();
        EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, stored(u"ARCH"_s));
        EXPECT_EQ(Settings()->SetGlobal->SharedDir->Value, stored(u"COMMON"_s));
        // Neither row saves anything, so the keys must still be absent after both, not merely
        // unchanged.
        EXPECT_EQ(iniValue(u"ArchDir"_s), u"<none>"_s);
        EXPECT_EQ(iniValue(u"SharedDir"_s), u"<none>"_s);
        // The program's current folders are what they were before the check.
        EXPECT_EQ(ArchiveFolderPath, stored(u"ARCH"_s));
        EXPECT_EQ(SharedFolderPath, stored(u"COMMON"_s));
        // A failed check leaves the new folder in the edit, unlike a "Нет" to creating the shared
        // bases, which brings the previous one back.
        EXPECT_EQ(folderEdit(form, c.edit)->text(), c.fallback);
        closeUnsaved(form);
    }
}

TEST_F(SettingsFolderTest, ANewSharedFolderIsCheckedCreatedCopiedOrRefused) {
    makeCatalogues();
    // The single record "copied" is a marker: finding it in the new folder's table proves that the
    // file came from SOURCE and was not created empty.
    testsupport::makeDbfTable(path(u"SOURCE/USERCUST.DBF"_s).toStdString(), {{"NUM", 'C', 10}}, {{"copied"}});
    enum class Left { None, Untouched, Made, Copied };
    // "Нет" has two meanings here. With USERCUST.DBF present it only skips the structure check and
    // the folder is saved; with the table missing it refuses to create it, and the folder is
    // refused too. Cancelling the choice of a source to copy from counts as a refusal as well.
    const struct {
        const char* why;
        bool hasUserCust;
        QStringList steps;
        bool saved;
        Left userCust;  // USERCUST.DBF of the new folder afterwards
    } cases[] = {
        {"missing, No", false, {u"Нет"_s}, false, Left::None},
        {"present, No", true, {u"Нет"_s}, true, Left::Untouched},
        {"missing, Yes", false, {u"Да"_s}, true, Left::Made},
        {"missing, Copy", false, {u"Копия"_s, u"@"_s + path(u"SOURCE"_s)}, true, Left::Copied},
        {"missing, Copy cancelled", false, {u"Копия"_s, u"@"_s}, false, Left::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Earlier rows may have left a table and its index in the folder; both go, so that each
        // row starts from the state its hasUserCust states.
        QFile::remove(path(u"NEWCOMMON/USERCUST.DBF"_s));
        QFile::remove(path(u"NEWCOMMON/USERCUST.CDX"_s));
        if (c.hasUserCust)
            writeFile(u"NEWCOMMON/USERCUST.DBF"_s);
        TfrmSettings form;
        form.show();
        folderEdit(form, u"setSharedDir"_s)->setText(stored(u"NEWCOMMON"_s));
        vcl::ScriptedDialogs user;
        script(user, c.steps);
        // A table that is no table fails the check, which says so.
        rtl::ScriptedQuestioner answers;
        if (c.hasUserCust && !c.saved)
            answers.answer(rtl::mrOk);
        // "Copy cancelled" follows rows that were saved, so the INI file already names NEWCOMMON
        // at that point although the setting is back at COMMON.
        const QString iniBefore = iniValue(u"SharedDir"_s);
        EXPECT_EQ(form.btnWriteClick(), c.saved);
        // Which question comes first depends on the table alone: the structure check is offered if
        // it is there, creation if it is not.
        EXPECT_EQ(titles(user).value(0), c.hasUserCust ? kSfCheckShared : kSfCreateShared);
        EXPECT_TRUE(firstText(user).contains(stored(u"NEWCOMMON"_s))) << firstText(user).toStdString();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(answers.pending(), 0u);
        const QString saved = c.saved ? stored(u"NEWCOMMON"_s) : stored(u"COMMON"_s);
        EXPECT_EQ(Settings()->SetGlobal->SharedDir->Value, saved);
        EXPECT_EQ(iniValue(u"SharedDir"_s), c.saved ? saved : iniBefore);
        EXPECT_EQ(SharedFolderPath, saved);
        QFile userCust(path(u"NEWCOMMON/USERCUST.DBF"_s));
        const QByteArray bytes = userCust.open(QIODevice::ReadOnly) ? userCust.readAll() : QByteArray();
        // Closed before the next row removes the file, since Windows does not delete a file that
        // is still held open this way.
        userCust.close();
        switch (c.userCust) {
            case Left::None:
                EXPECT_FALSE(userCust.exists());
                // Refused: the previous folder is back in the edit and the window stays open.
                EXPECT_EQ(folderEdit(form, u"setSharedDir"_s)->text(), stored(u"COMMON"_s));
                EXPECT_FALSE(form.SharedFolderChanged());
                break;
            case Left::Untouched:
                EXPECT_EQ(bytes, "x");
                break;
            case Left::Made:
                // The fixed part of a DBF header takes 32 bytes, so a longer file has at least
                // begun to describe its fields and is not the one-byte "x".
                EXPECT_GT(bytes.size(), 32);
                EXPECT_FALSE(bytes.contains("copied"));
                break;
            case Left::Copied:
                EXPECT_TRUE(bytes.contains("copied"));
                break;
        }
        closeUnsaved(form);
        Settings()->SetGlobal->SharedDir->Value = stored(u"COMMON"_s);
        SharedFolderPath = stored(u"COMMON"_s);
    }
}

// The archive folder is checked first and already accepted when the shared folder is refused. The
// two are saved together or not at all, so the accepted one has to be undone too.
TEST_F(SettingsFolderTest, ARefusedSharedFolderTakesBackTheArchiveFolderTheCheckSet) {
    writeFile(u"NEWARCH/LOCKS.DBF"_s);
    TfrmSettings form;
    form.show();
    folderEdit(form, u"setArchDir"_s)->setText(stored(u"NEWARCH"_s));
    folderEdit(form, u"setSharedDir"_s)->setText(stored(u"NEWCOMMON"_s));
    vcl::ScriptedDialogs user;
    // The same button twice with opposite results: the first "Нет" skips the archive check and
    // lets NEWARCH pass, the second refuses to create the shared bases and ends the write.
    user.press(u"Нет"_s).press(u"Нет"_s);
    EXPECT_FALSE(form.btnWriteClick());
    EXPECT_EQ(titles(user), (QStringList{kSfCheckArchives, kSfCreateShared}));
    EXPECT_EQ(ArchiveFolderPath, stored(u"ARCH"_s));
    EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, stored(u"ARCH"_s));
    EXPECT_EQ(iniValue(u"ArchDir"_s), u"<none>"_s);
    closeUnsaved(form);
}

}  // namespace

// Standing outside the unnamed namespace, this test can still use the fixture, whose name is
// visible throughout the same source file.
TEST_F(SettingsFolderTest, AClassifierFolderWithoutTheProgramIsAskedAbout) {
    QDir().mkpath(path(u"NOMI"_s));
    // All three answers let the save go on. Cancel returns to the saved values, which each row
    // sets to off and empty first, so its result equals that of clearing.
    const struct {
        const char* why;
        QString button;
        bool saved;
        bool on;
        QString folder;
    } cases[] = {
        {"kept", u"Продолжить"_s, true, true, stored(u"NOMI"_s)},
        {"cleared", u"Очистить"_s, true, false, QString()},
        {"the saved one back", u"Отмена"_s, true, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The first row saves the folder and the switch as on, so both are reset for the later
        // rows to start from the same saved state.
        Settings()->SetTNVED->UseTNVED->Value = false;
        Settings()->SetTNVED->TnVedDir->Value.clear();
        TfrmSettings form;
        form.show();
        form.ControlAs<QAbstractButton>(u"setUseTNVED"_s)->setChecked(true);
        folderEdit(form, u"setTnVedDir"_s)->setText(stored(u"NOMI"_s));
        vcl::ScriptedDialogs user;
        user.press(c.button);
        EXPECT_EQ(form.btnWriteClick(), c.saved);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u"NOMIKON32.EXE"_s));
        EXPECT_EQ(Settings()->SetTNVED->UseTNVED->Value, c.on);
        EXPECT_EQ(Settings()->SetTNVED->TnVedDir->Value, c.folder);
    }
    // With the program in the folder nothing is asked.
    writeFile(u"NOMI/NOMIKON32.EXE"_s);
    TfrmSettings form;
    form.show();
    form.ControlAs<QAbstractButton>(u"setUseTNVED"_s)->setChecked(true);
    folderEdit(form, u"setTnVedDir"_s)->setText(stored(u"NOMI"_s));
    vcl::ScriptedDialogs user;
    EXPECT_TRUE(form.btnWriteClick());
    EXPECT_TRUE(user.asked().empty());
    EXPECT_TRUE(Settings()->SetTNVED->UseTNVED->Value);
}

TEST_F(SettingsFolderTest, LeavingTheFolderOrTheCheckProgramPathChecksWhatWasTyped) {
    QDir().mkpath(path(u"TYPED"_s));
    TfrmSettings form;
    form.show();
    auto* arch = folderEdit(form, u"setArchDir"_s);
    arch->setText(stored(u"TYPED"_s));
    // The event is sent straight to the line edit inside the folder edit, so the check runs
    // without the window needing real keyboard focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(arch->lineEdit(), &out);
    auto* holder = vcl::findComponentAs<TStrHolder>(&form, u"hsetArchDir"_s);
    ASSERT_FALSE(holder->Strings().isEmpty());
    // Leaving the edit puts the typed folder at the head of the list held in hsetArchDir.
    EXPECT_EQ(holder->Strings().first(), stored(u"TYPED"_s));

    auto* use = form.ControlAs<QAbstractButton>(u"setUseVRTN"_s);
    auto* program = form.ControlAs<QLineEdit>(u"setVRTNPath"_s);
    use->setChecked(true);
    program->setText(QString());
    QApplication::sendEvent(program, &out);
    EXPECT_FALSE(use->isChecked());  // a blank path switches the program off
    // The blank path has just cleared the switch, so it is set again before the next check.
    use->setChecked(true);
    // TYPED exists but holds no veriton.exe, so leaving the edit brings up one question, and
    // "Очистить" empties the path.
    program->setText(stored(u"TYPED"_s) + u"veriton.exe"_s);
    vcl::ScriptedDialogs user;
    user.press(u"Очистить"_s);
    QApplication::sendEvent(program, &out);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(program->text().isEmpty());
}
