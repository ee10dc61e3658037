// The copy of chosen documents end to end over a converter of the test's own (RECAST32.EXE of the
// applications folder), which keeps its task and writes the header table of three records into the
// folder its task names: the list window's lines, ticks and place, the question about a copy already in
// the folder, the automatic jobs' folders, the stamp, the remembered folder, and a failed conversion.
#include "CopyFixture.h"
#include "core/base/ArchList.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/SetGroupsPrint.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/CopyWriter.h"
#include "model/linkeddocs/Docs.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

using copytest::CopyFolder;
using copytest::readFile;
using copytest::writeFile;

// Makes a document reference for a slot. The declaration number is what ties a linked form to its
// declaration in the list, and the record number is what the task later carries as Record.
TIdentPtr ident(int slot, const QString& key, const QString& declaration, int record) {
    auto made = std::make_shared<TIdent>(slot);
    made->ArchNumber = key;
    made->DeclNumber = declaration;
    made->RecordNo = record;
    return made;
}

class CopyWriterTest : public ::testing::Test {
  protected:
    // Settings and archive slots are shared by the whole process, so each test starts by setting
    // the values it depends on. A test that wants the copy shown turns ShowECopy back on itself.
    CopyWriterTest()
        : folder_({{0, "DCLHEAD.DBF", "DCLHEAD_V", copytest::kKey, "Декларация на товары", "ГТД", true, 0, 1},
                   {1, "DCLTOVAR.DBF", "DCLTOV_V", copytest::kKey, "Товары", "Товары", true, 1, 1},
                   {18, "KTC.DBF", "", copytest::kKey, "КТС", "КТС", true, 1, 15}}) {
        // The slot list outlives a single test, so it is loaded just once; later tests find it
        // filled.
        if (ArchiveSlots().Count() == 0)
            ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        Settings()->SetConvert->ShowECopy->Value = false;
        Settings()->SetConvert->SetConvTypeDocs->Value = u"ALL"_s;
        // Each row gives six values for eight fields, so NRELISE and FCV start blank. A release
        // found there afterwards can only have come from the stamp.
        testsupport::makeDbfTable(folder_.root(u"HEAD.DBF"_s).toStdString(),
                                  {{"G05", 'C', 10},
                                   {"G06", 'C', 10},
                                   {"G221", 'C', 3},
                                   {"G222", 'N', 12, 2},
                                   {"G542", 'D', 8},
                                   {"G23", 'N', 10, 4},
                                   {"NRELISE", 'C', 10},
                                   {"FCV", 'C', 64}},
                                  {{"1", "A", "USD", "1", "20260101", "1"},
                                   {"2", "B", "USD", "2", "20260102", "2"},
                                   {"3", "C", "USD", "3", "20260103", "3"}});
        converter(0);
    }
    ~CopyWriterTest() override { FreeIdents(); }

    // The converter: keeps its task as TASK.SEEN, writes the header table into the task's output folder
    // and ends with the code.
    void converter(int exitCode) const {
        const QString program = folder_.apps(u"RECAST32.EXE"_s);
        // The task path and its To folder arrive with backslashes, which the shell needs turned
        // into slashes; the carriage return is cut from To as well. To must end with a separator,
        // because the file name is appended directly. Both copies are made before the exit, so a
        // run with a failing code still leaves the task and the table behind.
        writeFile(program,
                  "#!/bin/sh\n"
                  "task=$(printf '%s' \"$1\" | tr '\\\\' '/')\n"
                  "cp \"$task\" '" +
                      folder_.root(u"TASK.SEEN"_s).toUtf8() +
                      "'\n"
                      "to=$(sed -n 's/^To=//p' \"$task\" | tr -d '\\r' | tr '\\\\' '/')\n"
                      "cp '" +
                      folder_.root(u"HEAD.DBF"_s).toUtf8() + "' \"${to}DCLHEAD.DBF\"\nexit " +
                      QByteArray::number(exitCode) + "\n");
        // Without the execute bit the script could not be started as a program, and the shell also
        // needs to read it.
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    }
    // Gives "-" when the key is absent or no task was kept, so a test can expect "-" to mean that
    // the converter was not run.
    QString task(const QString& section, const QString& key) const {
        return win::IniFile(StoredPath(folder_.root(u"TASK.SEEN"_s))).readString(section, key, u"-"_s);
    }
    // True once the script has run, whatever its exit code, since it keeps the task first.
    bool converted() const { return QFile::exists(folder_.root(u"TASK.SEEN"_s)); }

    // Two declarations, the first with two correction forms of its own and one of another declaration.
    static void twoDeclarations(TDocs& docs) {
        // The form 000023 names declaration 000009, which is not among the two added, so it must
        // appear neither in the list nor in the task. That leaves four lines: 7, 21, 22 and 8.
        TDoc& declarations = docs.Add(std::make_unique<TDoc>(0));
        declarations.Title = u"ГТД"_s;
        declarations.Add(ident(0, u"000007"_s, u"000007"_s, 7));
        declarations.Add(ident(0, u"000008"_s, u"000008"_s, 8));
        TDoc& forms = declarations.Linked.Add(std::make_unique<TDoc>(14));
        forms.Title = u"КТС"_s;
        forms.ExtCode = 6;
        forms.Add(ident(14, u"000021"_s, u"000007"_s, 21));
        forms.Add(ident(14, u"000022"_s, u"000007"_s, 22));
        forms.Add(ident(14, u"000023"_s, u"000009"_s, 23));
    }
    // The list window as the user leaves it: the line unticked, the folder chosen, OK.
    static std::function<void(QDialog&)> choose(const QString& folder, int untick,
                                                QStringList* lines = nullptr, QWidget** focused = nullptr,
                                                QPoint* at = nullptr) {
        // The returned step runs later, inside the dialog, so whatever the pointers refer to must
        // still exist then. The cast is unchecked: this step has to be placed where the list
        // window is the next dialog.
        return [=](QDialog& d) {
            auto& form = static_cast<TfrmChoiceLinkedDocs&>(d);
            // Texts are read before the window is closed; a null list skips the reading.
            for (int row = 0; lines && row < form.cListDocs->count(); ++row)
                *lines << form.cListDocs->item(row)->text();
            if (focused)
                *focused = form.focusWidget();
            if (at)
                *at = form.pos();
            // A negative row leaves every line as the window ticked it.
            if (untick >= 0)
                form.cListDocs->item(untick)->setCheckState(Qt::Unchecked);
            // The folder is set on the form directly, bypassing its drive and folder buttons, and
            // done() then ends the window as OK would.
            form.OutputFolder = folder;
            form.done(QDialog::Accepted);
        };
    }
    // The release of each record in the header table, in table order; three entries for the
    // converter's table.
    QStringList releases(const QString& file) const { return folder_.column(file, "NRELISE"); }

    CopyFolder folder_;
};

TEST_F(CopyWriterTest, TheListShowsEachDeclarationWithItsOwnLinkedDocumentsAndTheTaskTakesTheTickedOnes) {
    TDocs docs;
    twoDeclarations(docs);
    QStringList lines;
    QWidget* focused = nullptr;
    form_script::FormScript user;
    // Row 2 is the form 000022, counting from zero: 000007, 000021, 000022, 000008.
    user.act(choose(folder_.copyFolder(), 2, &lines, &focused));
    user.press(u"OK"_s);  // where the copy went
    MakeElectronicCopy(docs, nullptr, {});
    // Nothing may be left in the script: a pending step means an expected dialog never came, and
    // the texts shown so far help to see where it stopped.
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(lines, (QStringList{u"ГТД с номером: 000007"_s, u" ... КТС с номером: 000021"_s,
                                  u" ... КТС с номером: 000022"_s, u"ГТД с номером: 000008"_s}));
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), u"btnAnyDisk"_s);  // drives A and B are not there
    // The unticked correction form is not in the task.
    EXPECT_EQ(task(u"Common"_s, u"ClearOut"_s), u"NO"_s);
    // Document numbers close up over the unticked line: without record 22 the second declaration
    // moves from fourth place to third.
    EXPECT_EQ(task(u"Doc2"_s, u"Record"_s), u"21"_s);
    EXPECT_EQ(task(u"Doc3"_s, u"Record"_s), u"8"_s);
    // The converter's table has blank releases, so these three values show that the stamp ran over
    // its output.
    EXPECT_EQ(releases(folder_.copy(u"DCLHEAD.DBF"_s)), QStringList(3, u"2.00.17.00"_s));
    EXPECT_EQ(Settings()->SetConvert->SetConvDefPath->Value, folder_.copyFolder());
    EXPECT_EQ(GetCnvView(false), nullptr);  // the show setting is off
}

TEST_F(CopyWriterTest, ACopyAlreadyInTheFolderIsReplacedAddedToOrKeptAsTheUserAnswers) {
    struct Case {
        QStringList presses;
        const char* clearOut;  // "-": nothing written
    };
    // The question can take two rounds. Answering "Да" leads to a second choice between replacing,
    // adding and cancelling, while "Добавить" or "Отмена" settles it at once. Replacing is passed
    // on as ClearOut=YES, adding as NO.
    const Case cases[] = {
        {{u"Да"_s, u"Заменить"_s}, "YES"},
        {{u"Да"_s, u"Добавить"_s}, "NO"},
        {{u"Добавить"_s}, "NO"},
        {{u"Да"_s, u"Отменить"_s}, "-"},
        {{u"Отмена"_s}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.join(u',').toStdString());
        // A task kept from the previous row would hide a cancelled copy: after the "Добавить" row,
        // the next one would read NO instead of "-".
        QFile::remove(folder_.root(u"TASK.SEEN"_s));
        // One table is enough for the folder to count as holding a copy. It is put there again for
        // each row.
        folder_.table(u"DCLTOVAR.DBF"_s, {copytest::kFirst});
        TDocs docs;
        twoDeclarations(docs);
        form_script::FormScript user;
        user.act(choose(folder_.copyFolder(), -1));
        for (const QString& press : c.presses)
            user.press(press);
        // The closing message comes only when a copy was made, so a cancelled row must not script
        // an answer to it.
        if (QByteArray(c.clearOut) != "-")
            user.press(u"OK"_s);
        MakeElectronicCopy(docs, nullptr, {});
        EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
        EXPECT_EQ(task(u"Common"_s, u"ClearOut"_s), QString::fromLatin1(c.clearOut));
        // The list window is the first dialog, at index 0, and the question about the old copy
        // follows it.
        EXPECT_TRUE(user.asked().at(1).text.contains(u"обнаружена электронная копия документов."_s));
        // The converter empties the folder itself when told; here the old files stay.
        EXPECT_TRUE(QFile::exists(folder_.copy(u"DCLTOVAR.DBF"_s)));
    }
}

TEST_F(CopyWriterTest, AutomaticJobsEmptyTheirFolderUnaskedAndTheWarehouseJobEndsAfterTheStamp) {
    const QString warehouse = folder_.root(u"SKLAD/"_s);
    Settings()->SetSarvent->SarventDir->Value = StoredFolder(warehouse);
    QDir().mkpath(warehouse + u"_F_GTD"_s);
    writeFile(warehouse + u"_F_GTD/DCLTOVAR.DBF"_s, "old");
    // A file that is no table shows that the emptying is not limited to the tables of a copy.
    writeFile(warehouse + u"_F_GTD/NOTE.TXT"_s, "old");
    // A folder remembered beforehand makes it visible that the automatic job does not overwrite it
    // with its own.
    Settings()->SetConvert->SetConvDefPath->Value = u"C:\\KEPT\\"_s;
    TDocs docs;
    twoDeclarations(docs);
    form_script::FormScript user;  // asks nothing
    TCopyCommand command;
    command.Warehouse = true;
    MakeElectronicCopy(docs, nullptr, command);
    EXPECT_EQ(task(u"Common"_s, u"ClearOut"_s), u"YES"_s);
    // Two declarations and the two forms belonging to the first make four; the form of declaration
    // 000009 is left out.
    EXPECT_EQ(task(u"Common"_s, u"DocCount"_s), u"4"_s);  // every line ticked
    EXPECT_FALSE(QFile::exists(warehouse + u"_F_GTD/DCLTOVAR.DBF"_s));
    EXPECT_FALSE(QFile::exists(warehouse + u"_F_GTD/NOTE.TXT"_s));
    EXPECT_EQ(releases(warehouse + u"_F_GTD/DCLHEAD.DBF"_s), QStringList(3, u"2.00.17.00"_s));
    EXPECT_EQ(Settings()->SetConvert->SetConvDefPath->Value, u"C:\\KEPT\\"_s);
    EXPECT_EQ(GetCnvView(false), nullptr);
}

TEST_F(CopyWriterTest, AFailedConversionStampsAndShowsNothing) {
    // Replaces the script with one that still writes the header table but ends with code 1.
    converter(1);
    // With the show setting on, a missing viewer at the end is due to the failure and not to the
    // setting.
    Settings()->SetConvert->ShowECopy->Value = true;
    TDocs docs;
    twoDeclarations(docs);
    form_script::FormScript user;
    user.act(choose(folder_.copyFolder(), -1));
    user.press(u"OK"_s);  // the converter's failure
    user.press(u"OK"_s);  // the copy's
    MakeElectronicCopy(docs, nullptr, {});
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(converted());
    // Three blank values rather than an empty list: the table did reach the folder, but its
    // records were left unstamped.
    EXPECT_EQ(releases(folder_.copy(u"DCLHEAD.DBF"_s)), QStringList(3, QString()));
    EXPECT_EQ(GetCnvView(false), nullptr);
}

TEST_F(CopyWriterTest, ATemporaryDeclarationAStatisticalFormAndSlot182FindAnOldCopyByTheDeclarationsTables) {
    // Only the declaration's header table lies in the folder, so the question can appear just for
    // slots whose old copy is looked up by that table.
    folder_.table(u"DCLHEAD.DBF"_s, {copytest::kFirst});
    for (const int slot : {35, 154, 182, 14}) {
        SCOPED_TRACE(slot);
        TDocs docs;
        TDoc& doc = docs.Add(std::make_unique<TDoc>(slot));
        doc.Add(ident(slot, u"000005"_s, u"000005"_s, 5));
        form_script::FormScript user;
        user.act(choose(folder_.copyFolder(), -1));
        // Slots 35, 154 and 182 must bring the question, and cancelling it ends the copy. Should
        // the question not come, the scripted press would stay pending and fail the check below.
        if (slot != 14) {
            user.press(u"Отмена"_s);
        } else {
            // A correction form's own tables are not there: no question, the number asked and the copy made.
            user.act([](QDialog& d) { d.reject(); });
            user.press(u"OK"_s);
        }
        MakeElectronicCopy(docs, nullptr, {});
        EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    }
}

}  // namespace
