// The window "Конвертация файлов" driven headless over folders made by the test: what each mode lists,
// the folder kept per mode, the merge from its button, the batch conversion through a converter program
// of the test's own, and the outside conversion through a stand-in of the conversion library.
#include "archive/ArcMerge.h"

#include "MergeFolders.h"
#include "archive/ConvertDll.h"
#include "core/settings/Settings.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using mergetest::readRows;

namespace arcmergetest {

// One line of the window's list as a test compares it: the text, the item's own enabled flag and
// its tick.
struct Entry {
    QString text;
    bool enabled;
    bool checked;
    bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print the entry in words. It has to stay in the namespace of Entry,
// where GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.text.toStdString() << (e.enabled ? " enabled" : "") << (e.checked ? " checked" : "");
}

std::vector<Entry> entries(const TfrmArcMerge& form) {
    std::vector<Entry> out;
    for (int i = 0; i < form.rcList->count(); ++i) {
        const QListWidgetItem* item = form.rcList->item(i);
        // These are the flags of the item itself. A list disabled as a whole can still give
        // entries that are enabled, so tests check rcList->isEnabled() separately.
        out.push_back(
            {item->text(), bool(item->flags() & Qt::ItemIsEnabled), item->checkState() == Qt::Checked});
    }
    return out;
}

// Makes an empty file, enough where only the presence of a name matters. An existing file is
// emptied. The assertion leaves just this function, so the calling test goes on after a failure.
void touch(const std::string& path) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class ArcMergeTest : public ::testing::Test {
  protected:
    ArcMergeTest() : store(win::RegistryRoot::CurrentUser, u"SOFTWARE\\TestArcMerge"_s) {}

    // The window in a mode whose folder is the source folder.
    std::unique_ptr<TfrmArcMerge> window(int mode, const char* sub = "SRC") {
        // The folder is stored under the mode's own key, BaseDir4 for mode 4, before SetMode,
        // because that call takes the folder from the store and fills the list. SettingsStore must
        // be set before it too.
        store.writeString(u"FormArcMerge"_s, u"BaseDir"_s + QString::number(mode), folders.stored(sub));
        auto form = std::make_unique<TfrmArcMerge>();
        form->SettingsStore = &store;
        form->SetMode(mode);
        return form;
    }

    // Members are built in this order and destroyed in reverse, so the configuration and the test
    // folders are there before the registry store opens and outlast it.
    testsupport::OwnConfigFolder config;
    mergetest::MergeFolders folders;
    win::RegistryIniFile store;
};

TEST_F(ArcMergeTest, TheArchivesModeListsEachTableFileOnceAndLeavesOutTheKindsItNeverMerges) {
    folders.makeKinds("SRC", {});
    // With one of its files gone, the kind of ARCH_D1.DBF must still be listed, but disabled and
    // without a tick.
    QFile::remove(QString::fromStdString(folders.file("SRC/ARCH_DT1.DBF")));
    for (const char* name : {"ARCH_P6.DBF", "ARCH_BOK.DBF", "FIRMA.DBF", "FIRMA_S.DBF"})
        touch(folders.file(std::string("SRC/") + name));
    const auto form = window(0);
    const std::vector<Entry> listed = entries(*form);
    int declarations = 0;
    for (const Entry& e : listed) {
        for (const char* never : {"ARCH_P6.DBF", "ARCH_BOK.DBF", "FIRMA.DBF"})
            EXPECT_FALSE(e.text.startsWith(QString::fromLatin1(never))) << e;
        // The comparison adds 1 for each entry that starts with ARCHIV.DBF, so a table listed
        // twice would give 2.
        declarations += e.text.startsWith(u"ARCHIV.DBF"_s);
    }
    EXPECT_EQ(declarations, 1);
    EXPECT_EQ(listed.front(), (Entry{u"ARCHIV.DBF; ГТД"_s, true, true}));
    // The value declaration lacks its goods table; a kind whose files are missing is not offered.
    const auto dts = std::find_if(listed.begin(), listed.end(),
                                  [](const Entry& e) { return e.text.startsWith(u"ARCH_D1."_s); });
    // Stops the test here, since the next line would otherwise dereference the end of the list.
    ASSERT_NE(dts, listed.end());
    EXPECT_EQ(*dts, (Entry{u"ARCH_D1.DBF; ДТС1"_s, false, false}));
    const auto tir = std::find_if(listed.begin(), listed.end(),
                                  [](const Entry& e) { return e.text.startsWith(u"ARCH_TIR."_s); });
    ASSERT_NE(tir, listed.end());
    EXPECT_FALSE(tir->checked);
    EXPECT_TRUE(form->btnAdd->isEnabled());

    // The same folder in mode 3 offers FIRMA.DBF, which mode 0 has just left out, and nothing for
    // FIRMA_S.DBF beside it.
    const auto firms = window(3);
    EXPECT_EQ(entries(*firms), (std::vector<Entry>{{u"FIRMA.DBF; РегУВЭД - фирмы"_s, true, true}}));
}

TEST_F(ArcMergeTest, TheOutsideArchivesAreTickedByPresenceAndCannotBeChosen) {
    touch(folders.file("SRC/DECL02.DBF"));
    // The name is in lower case on purpose: the file must be found regardless of case and still be
    // listed as DBRHEAD.DBF.
    touch(folders.file("SRC/dbrhead.dbf"));
    const auto delivery = window(1);
    // All four names are listed whether or not their files exist; just DECL02.DBF is there, so it
    // alone is enabled and ticked.
    EXPECT_EQ(entries(*delivery),
              (std::vector<Entry>{{u"DECL01.DBF;Электронная копия ДКД-ЭК"_s, false, false},
                                  {u"DECL02.DBF;Электронная копия ДКД-ИМ"_s, true, true},
                                  {u"DECL03.DBF;Электронная копия ДКД-ТР"_s, false, false},
                                  {u"DECL04.DBF;Электронная копия ДКД-ПР"_s, false, false}}));
    // The list as a whole is disabled, so the user cannot change the ticks that the files'
    // presence has set.
    EXPECT_FALSE(delivery->rcList->isEnabled());
    const auto inspector = window(2);
    EXPECT_EQ(entries(*inspector),
              (std::vector<Entry>{{u"DCLHEAD.DBF; Архив ГТД во внутреннем формате АРМа ТИ"_s, false, false},
                                  {u"DBRHEAD.DBF; Архив ГТД АРМа ТИ"_s, true, true}}));
}

TEST_F(ArcMergeTest, TheReleaseApplicationModeOffersOneTableAtATime) {
    touch(folders.file("SRC/ZUV1.DBF"));
    touch(folders.file("SRC/zuv2.dbf"));
    // A file that must not appear, so the count below is 2 and not 3.
    touch(folders.file("SRC/NOTES.TXT"));
    const auto form = window(4);
    ASSERT_EQ(form->rcList->count(), 2);
    EXPECT_EQ(form->rcList->item(0)->text(), u"ZUV1.DBF"_s);
    // Unlike the fixed names of modes 1 and 2, the text here is the file's name as it stands on
    // disk, lower case included.
    EXPECT_EQ(form->rcList->item(1)->text(), u"zuv2.dbf"_s);
    EXPECT_FALSE(form->btnAdd->isEnabled());
    // In this mode the button follows the current row and not a tick: off while no row is chosen,
    // on once one is.
    form->rcList->setCurrentRow(1);
    EXPECT_TRUE(form->btnAdd->isEnabled());

    // Mode 5 looks at the same folder but takes none of the files that mode 4 lists.
    const auto acts = window(5);
    EXPECT_EQ(acts->rcList->count(), 0);
}

TEST_F(ArcMergeTest, AFolderWithoutArchivesIsSaidSo) {
    form_script::FormScript user;
    // The answer is queued before the window is made, because the message already comes while
    // SetMode lists the folder.
    user.press(u"OK"_s);
    const auto form = window(0, "WORK");
    EXPECT_EQ(user.texts(), QStringList{u"Не найдены файлы архивов."_s});
    for (const Entry& e : entries(*form))
        EXPECT_FALSE(e.enabled || e.checked) << e;
    EXPECT_FALSE(form->btnAdd->isEnabled());
}

TEST_F(ArcMergeTest, EachModeKeepsItsFolderWhichMovesOnceOutOfTheSettingsFile) {
    touch(folders.file("SRC/ZUV1.DBF"));
    win::IniFile settings(WorkDir + u"TALVIR.INI"_s);
    // The folder is put into the settings file and not into the store, so the form has to fetch it
    // from there. That is why this test builds the form itself: window() would have filled the
    // store's key first.
    settings.writeString(u"FormArcMerge"_s, u"BaseDir4"_s, folders.stored("SRC"));
    settings.writeString(u"Main"_s, u"Version"_s, u"2.00"_s);
    TfrmArcMerge form;
    form.SettingsStore = &store;
    form.SetMode(4);
    EXPECT_EQ(form.ChosenFolder(), folders.stored("SRC"));
    EXPECT_EQ(store.readString(u"FormArcMerge"_s, u"BaseDir4"_s, QString()), folders.stored("SRC"));
    // The old section is removed once its folder has moved, while other sections of the file must
    // stay untouched.
    EXPECT_FALSE(settings.sectionExists(u"FormArcMerge"_s));
    EXPECT_TRUE(settings.sectionExists(u"Main"_s));

    // A mode with no folder yet starts at the archive folder; the folder is kept when the button is pressed.
    TfrmArcMerge other;
    other.SettingsStore = &store;
    other.SetMode(5);
    EXPECT_EQ(other.ChosenFolder(), ArchiveFolderPath);
    // Differs from the starting folder, so the value read back from the store can only be the one
    // entered here.
    other.ediBaseDir->setText(folders.stored("WORK"));
    other.btnAdd->click();
    EXPECT_EQ(store.readString(u"FormArcMerge"_s, u"BaseDir5"_s, QString()), folders.stored("WORK"));
}

TEST_F(ArcMergeTest, TheAddButtonMergesTheTickedKindsAndListsTheFolderAgain) {
    // One record in each of two kinds, so the test can tell the ticked kind that is merged from
    // the unticked one that is not.
    folders.makeKinds("SRC",
                      {{"ARCHIV", {{"000001", "1", "ОДНА"}}}, {"ARCH_D1", {{"000002", "000001", "1"}}}});
    const auto form = window(0);
    // The value declarations stay out.
    for (int i = 0; i < form->rcList->count(); ++i)
        if (form->rcList->item(i)->text().startsWith(u"ARCH_D1"_s))
            form->rcList->item(i)->setCheckState(Qt::Unchecked);
    form_script::FormScript user;
    user.press(u"OK"_s);
    form->btnAdd->click();
    EXPECT_EQ(user.texts(), QStringList{u"Перенос данных окончен."_s});
    // The record comes over with a new code, 000101 in place of 000001, while its other fields are
    // unchanged.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")), "000101|1|ОДНА");
    EXPECT_TRUE(readRows(folders.file("ARCHIV/ARCH_D1.DBF")).empty());
    // The list is built again from the source folder after the merge, and the source file is still
    // there, so its entry is enabled and ticked as at first.
    EXPECT_EQ(entries(*form).front(), (Entry{u"ARCHIV.DBF; ГТД"_s, true, true}));
}

// The outside conversion library in the program folder.
class OutsideConversionTest : public ArcMergeTest {
  protected:
    // To be called before the conversion starts; the test of the missing library relies on the
    // file not being there until this has run.
    void installLibrary() {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(RECAST32_STUB), QString::fromStdString(folders.file("RECAST32.so"))));
    }
    // The block as the library received it, or an empty array if it was never called, which the
    // size assertions in the tests then catch.
    QByteArray writtenBlock() const {
        QFile file(QString::fromStdString(folders.file("WORK/BLOCK.BIN")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A slot's length-prefixed text.
QByteArray slotText(const QByteArray& block, int offset) {
    // The byte at the offset is the length and the text follows it: a length of 8 at 1793 gives
    // bytes 1794 to 1801. The cast keeps lengths above 127 from turning negative, which mid()
    // would take as "up to the end".
    return block.mid(offset + 1, static_cast<unsigned char>(block[offset]));
}

TEST_F(OutsideConversionTest, TheBlockNamesTheKindTheFoldersAndTheChosenFiles) {
    installLibrary();
    touch(folders.file("SRC/ZUV1.DBF"));
    const auto release = window(4);
    release->rcList->setCurrentRow(0);
    release->btnAdd->click();
    QByteArray block = writtenBlock();
    ASSERT_EQ(block.size(), ConvertBlockSize);
    // The first byte tells the kind of conversion: 0 for mode 4 here, 1 for mode 5 below.
    EXPECT_EQ(block[0], 0);
    // After the kind byte come eight slots of 256 bytes, at 1, 257, 513 and so on up to 1793,
    // which makes 1 + 8 * 256 = 2049 bytes.
    EXPECT_EQ(slotText(block, 257), ArchiveFolderPath.toLatin1());
    EXPECT_EQ(slotText(block, 513), DbfDir.toLatin1());
    EXPECT_EQ(slotText(block, 769), WorkDir.toLatin1());
    EXPECT_EQ(slotText(block, 1281), folders.stored("SRC").toLatin1());
    EXPECT_EQ(slotText(block, 1537), SharedFolderPath.toLatin1());
    EXPECT_EQ(slotText(block, 1793), QByteArray("ZUV1.DBF"));
    // The slots at 1 and 1025 are not filled and must be zero throughout, length byte included.
    EXPECT_EQ(block.mid(1, 256), QByteArray(256, '\0'));
    EXPECT_EQ(block.mid(1025, 256), QByteArray(256, '\0'));
    // "ZUV1.DBF" takes one length byte and 8 characters, so 9 bytes of the last slot are used and
    // the remaining 247 must be zero.
    EXPECT_EQ(block.mid(1793 + 9), QByteArray(256 - 9, '\0'));

    // Without this, a second conversion that never reached the library would be judged by the
    // block of the first.
    QFile::remove(QString::fromStdString(folders.file("WORK/BLOCK.BIN")));
    const auto acts = window(5);
    for (const char* text : {"AKT1.DBF - Акт первый", "AKT2.DBF - Акт второй", "AKT3.DBF - не выбран"}) {
        // The items are added by hand, since the folder holds no file that mode 5 would list. The
        // list given as parent owns them.
        auto* item = new QListWidgetItem(QString::fromUtf8(text), acts->rcList);
        // The fourth character is the digit of the name, so AKT3.DBF is the one left without a
        // tick.
        item->setCheckState(text[3] == '3' ? Qt::Unchecked : Qt::Checked);
    }
    acts->btnAdd->click();
    block = writtenBlock();
    ASSERT_EQ(block.size(), ConvertBlockSize);
    EXPECT_EQ(block[0], 1);
    // Just the file names of the ticked items go into the block, without the description after the
    // dash, joined by semicolons.
    EXPECT_EQ(slotText(block, 1793), QByteArray("AKT1.DBF;AKT2.DBF"));
}

TEST_F(OutsideConversionTest, AMissingLibraryAnUnknownModeAndAnOverlongTextAreErrors) {
    touch(folders.file("SRC/ZUV1.DBF"));
    {
        form_script::FormScript user;
        user.press(u"OK"_s);
        const auto release = window(4);
        release->rcList->setCurrentRow(0);
        release->btnAdd->click();
        // Started from the button, the error reaches the user as a message; the direct call
        // further down throws it instead.
        EXPECT_EQ(user.texts(), QStringList{u"Ошибка инициализации DLL"_s});
    }
    installLibrary();
    const auto merge = window(1, "WORK");
    try {
        // Called directly, because the button in mode 1 starts the batch converter and would not
        // come this way.
        merge->RunOutsideConversion();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Ошибка инициализации DLL: неизвестный тип конвертации"_s);
    }
    TConvertBlock block;
    // A slot's length is one byte, so 255 characters are the most it can hold: 256 must be
    // refused, and 255 just fits.
    block.Files = QString(256, u'Я');
    EXPECT_THROW(MakeConvertBlock(block), std::exception);
    block.Files = QString(255, u'Я');
    EXPECT_EQ(MakeConvertBlock(block)[1793], char(255));
}

// The batch converter: a program of the test's own in the applications folder that keeps the task it
// was given and either puts the converted archive into the task's output folder or reports an error.
class BatchConversionTest : public ArcMergeTest {
  protected:
    // The base class is built first, so the test folders exist before the settings are created,
    // and the settings are destroyed before the folders go.
    BatchConversionTest() { CreateSettings(); }
    ~BatchConversionTest() override { DestroySettings(); }

    void installConverter(bool fails) {
        const std::string work = folders.file("WORK");
        // The script receives the task file's path as its first argument and a run code as its
        // second. It turns backslashes into slashes, copies the task and notes the code and the
        // output folder in WORK, because the task and that folder may be gone by the time the test
        // looks.
        std::string script =
            "#!/bin/sh\n"
            "task=$(printf '%s' \"$1\" | tr '\\\\' '/')\n"
            "cp \"$task\" '" +
            work +
            "/TASK.SEEN'\n"
            "printf '%s' \"$2\" > '" +
            work +
            "/RUNCODE.SEEN'\n"
            "to=$(sed -n 's/^To=//p' \"$task\" | tr -d '\\r' | tr '\\\\' '/')\n"
            "printf '%s' \"$to\" > '" +
            work + "/TO.SEEN'\n";
        if (fails)
            script += "printf '\\216\\350\\250\\241\\252\\240 1\\r\\n' > ERROR.TXT\n";
        else
            script += "cp '" + folders.file("CONVERTED") + "'/* \"$to\"\n";
        const QString path = QString::fromStdString(folders.file("APPS/RECAST32.EXE"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.c_str());
        file.close();
        // Despite its EXE name the file is a shell script, run through its first line, so it needs
        // the right to execute.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Gives an empty text when the converter left no such file, so a test can tell that it never
    // ran.
    QString seen(const char* name) const {
        QFile file(QString::fromStdString(folders.file(std::string("WORK/") + name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(BatchConversionTest, TheConvertedArchiveIsMergedAndTheTemporaryFolderGoes) {
    QDir().mkpath(QString::fromStdString(folders.file("CONVERTED")));
    folders.makeKinds("CONVERTED", {{"ARCHIV", {{"000007", "1", "ДКД"}}}});
    installConverter(false);
    touch(folders.file("SRC/DECL01.DBF"));
    touch(folders.file("SRC/DECL03.DBF"));
    const auto form = window(1);
    form_script::FormScript user;
    user.press(u"OK"_s);
    form->btnAdd->click();
    EXPECT_EQ(user.texts(), QStringList{u"Перенос данных окончен."_s});
    // What arrives is the converter's output from CONVERTED, merged with a new code, and not the
    // empty DECL files of the source folder.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")), "000101|1|ДКД");

    win::IniFile task(QString::fromStdString(folders.file("WORK/TASK.SEEN")));
    EXPECT_EQ(task.readString(u"Common"_s, u"Deal"_s, {}), u"CONVERT"_s);
    EXPECT_EQ(task.readString(u"Common"_s, u"ClearOut"_s, {}), u"YES"_s);
    EXPECT_EQ(task.readString(u"Common"_s, u"From"_s, {}), folders.stored("SRC"));
    EXPECT_EQ(task.readString(u"Common"_s, u"Archive"_s, {}), ArchiveFolderPath);
    EXPECT_EQ(task.readString(u"Common"_s, u"Nsi"_s, {}), DbfDir);
    EXPECT_EQ(task.readString(u"Common"_s, u"UserDir"_s, {}), WorkDir);
    EXPECT_EQ(task.readString(u"Common"_s, u"SharedDir"_s, {}), SharedFolderPath);
    // DECL01 and DECL03 are present, so the task has two documents numbered without a gap: Doc1 is
    // IA001 and Doc2 is IA003.
    EXPECT_EQ(task.readString(u"Common"_s, u"DocCount"_s, {}), u"2"_s);
    EXPECT_EQ(task.readString(u"Doc1"_s, u"Id"_s, {}), u"IA001"_s);
    EXPECT_EQ(task.readString(u"Doc2"_s, u"Id"_s, {}), u"IA003"_s);
    EXPECT_EQ(task.readString(u"Doc2"_s, u"Record"_s, {}), u"0"_s);
    const QString to = task.readString(u"Common"_s, u"To"_s, {});
    EXPECT_TRUE(to.endsWith(u".999\\"_s)) << to.toStdString();
    // The path ends in a backslash, so its last section is empty and the one before it is the
    // temporary folder's own name, which begins with ~FR and ends in .999.
    EXPECT_TRUE(to.section(u'\\', -2, -2).startsWith(u"~FR"_s)) << to.toStdString();
    EXPECT_EQ(seen("RUNCODE.SEEN").size(), 5);
    // Checked first, because an empty path does not exist either and would let the next check pass
    // although no folder was ever made.
    EXPECT_FALSE(seen("TO.SEEN").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(seen("TO.SEEN")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folders.file("WORK/VORARO.DBF"))));
    // The outside files are listed again.
    EXPECT_EQ(entries(*form)[0], (Entry{u"DECL01.DBF;Электронная копия ДКД-ЭК"_s, true, true}));
}

TEST_F(BatchConversionTest, AFailedConversionShowsItsErrorsMergesNothingAndRemovesTheFolder) {
    installConverter(true);
    touch(folders.file("SRC/DCLHEAD.DBF"));
    const auto form = window(2);
    form_script::FormScript user;
    user.press(u"OK"_s);
    form->btnAdd->click();
    // Exactly one message: the errors are shown and the message that the transfer is finished must
    // not follow.
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Ошибки при конвертации."_s));
    EXPECT_TRUE(user.asked()[0].text.contains(u"Ошибка 1"_s)) << user.asked()[0].text.toStdString();
    EXPECT_TRUE(readRows(folders.file("ARCHIV/ARCHIV.DBF")).empty());
    win::IniFile task(QString::fromStdString(folders.file("WORK/TASK.SEEN")));
    EXPECT_EQ(task.readString(u"Doc1"_s, u"Id"_s, {}), u"IA000"_s);
    EXPECT_FALSE(seen("TO.SEEN").isEmpty());
    // The temporary folder has to go after a failure as well, not just after a merge.
    EXPECT_FALSE(QFileInfo::exists(seen("TO.SEEN")));
}

}  // namespace arcmergetest
