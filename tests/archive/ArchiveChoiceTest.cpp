// Choosing documents out of the archive, over a real archive folder: silent runs over a scope, the
// browser shown and answered by the scripted user, the scope written back, and opening a declaration's
// linked document from the browser's list.
#include "archive/ArchiveChoice.h"

#include "ArchiveTestTables.h"
#include "archive/ArchView.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"
#include "ui/shell/ShellHooks.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// Kind 21 (ДТС1): three value declarations, two of them of declaration 000123; kind 14 (КТС) without
// its "KODARC" order; kind 0 with two declarations; the working tables of kind 21.
class ArchiveChoiceTest : public ::testing::Test {
  protected:
    // Tables come first and their module tags last. The tags are added for kinds 14 and 21 alone,
    // the two that the tests open.
    ArchiveChoiceTest() {
        InstallArchiveChoice();
        const std::vector<DbfField> dts{{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}, {"FSLKT", 'N', 2}};
        // The numbers run downwards on purpose. In KODARC order 000050 comes first, then the two
        // rows of 000123 in record order, 1 and 3, so that scope gives 000012 before 000010.
        // Sorting by number would turn them round.
        testsupport::makeDbfTable(
            archive("ARCH_D1.DBF"), dts,
            {{"000012", "000123", "1"}, {"000011", "000050", "1"}, {"000010", "000123", "1"}});
        archivetest::tag(archive("ARCH_D1.DBF"), {{"NOM_P", "FNOM_P"}, {"KODARC", "FKOD_ARC"}});
        // The table has the field FKOD_ARC but gets no tag on it here, which is what the test of
        // the missing order needs.
        testsupport::makeDbfTable(archive("ARCH_K.DBF"), {{"NUM_KTS", 'C', 6}, {"FKOD_ARC", 'C', 6}},
                                  {{"000001", "000123"}, {"000002", "000050"}});
        for (const char* name :
             {"ARCH_DT1.DBF", "ARCH_DO1.DBF", "ARCH_DG1.DBF", "ARCH_K_T.DBF", "ARCH_K_D.DBF", "ARCH_K47.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FNOM_P", 'C', 6}});
        // One row with an empty declaration number is enough for the working tables to open as a
        // source.
        for (const char* name : {"USERDTS1.DBF", "USERDTT1.DBF", "USERDTO1.DBF", "USERDTG1.DBF"})
            testsupport::makeDbfTable(folders_.work(name), dts, {{"000000", "", "1"}});
        const std::string folder = folders_.archiveFolder();
        for (int kind : {14, 21})
            testsupport::addModuleTags(folder, kind);
    }

    std::string archive(const std::string& name) const { return folders_.archive(name); }

    // Both bounds are the same number, which narrows the run to one declaration's documents.
    // Interactive is left as it is by default.
    static TArchivSelect silentScope(int kind, const QString& number) {
        TArchivSelect s;
        s.DocType = kind;
        s.OrderTag = u"KODARC"_s;
        s.UseScope = true;
        s.ScopeLow = s.ScopeHigh = number;
        return s;
    }
    // Keeps the order of the list, since the tests check the order of the documents as well as
    // which ones were taken.
    static QStringList numbers(const TIdentList& idents) {
        QStringList out;
        for (int i = 0; i < idents.Count(); ++i)
            out << idents.GetIdent(i)->ArchNumber;
        return out;
    }

    testsupport::OwnConfigFolder config_;
    archivetest::ArchiveFolders folders_;
};

TEST_F(ArchiveChoiceTest, ASilentRunTakesEveryDocumentOfTheScopeInIndexOrderWithoutAWindow) {
    form_script::FormScript user;  // no step: any window shown fails the test
    const struct {
        const char* number;
        QStringList expected;
    } cases[] = {{"000123", {u"000012"_s, u"000010"_s}}, {"000999", {}}};
    for (const auto& c : cases) {
        TArchivSelect s = silentScope(21, QString::fromLatin1(c.number));
        TIdentList idents;
        // Starts as the opposite of what is expected, so the check below shows that the run really
        // wrote it.
        bool fromSource = true;
        // An empty scope is still asTaken with no documents, so a caller has to look at the count
        // and not just at the answer.
        EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asTaken) << c.number;
        EXPECT_EQ(numbers(idents), c.expected) << c.number;
        if (!c.expected.isEmpty()) {
            EXPECT_FALSE(fromSource);
            EXPECT_EQ(idents.GetIdent(0)->DeclNumber, u"000123"_s);
            EXPECT_EQ(idents.GetIdent(0)->RecordNo, 1);
            EXPECT_EQ(idents.GetIdent(0)->DocType, 21);
        }
        // The caller's bounds stay.
        EXPECT_EQ(s.ScopeLow, QString::fromLatin1(c.number));
    }
    // The text of the last run stays after it has ended, which is how a silent run can be checked
    // for having named its archive.
    EXPECT_EQ(LongProcess().Text(), u"Поиск связанных документов в архиве ДТС1..."_s);
}

TEST_F(ArchiveChoiceTest, AScopeOnAMissingOrderTakesNothingAndSaysSo) {
    rtl::ScriptedQuestioner messages;
    messages.answer(rtl::mrOk);
    TArchivSelect s = silentScope(14, u"000123"_s);
    TIdentList idents;
    bool fromSource = false;
    // The missing order must not fall back to the whole table: nothing is taken, though both
    // declarations are there, and the message names the tag.
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asTaken);
    EXPECT_EQ(idents.Count(), 0);
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_TRUE(messages.questions()[0].text.contains(u"KODARC"_s))
        << messages.questions()[0].text.toStdString();
}

// The browser of an interactive run, worked by the test, then left by a button.
std::function<void(QDialog&)> work(std::function<void(TfrmArchView&)> what, const char* button) {
    return [what, button](QDialog& d) {
        auto& form = static_cast<TfrmArchView&>(d);
        if (what)
            what(form);
        form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
}

TEST_F(ArchiveChoiceTest, AnInteractiveRunAnswersTheCurrentOrTheMarkedDocumentsInMarkingOrder) {
    TArchivSelect s;
    s.DocType = 21;
    s.Interactive = true;
    bool multi = false;
    form_script::FormScript user;
    // Each step serves one window in turn, so the steps must stand in the order of the calls
    // below.
    user.act(work([&](TfrmArchView& f) { multi = f.FMultiSelect; }, "btnSelect"));
    // These are record numbers: 3 is 000010 and 1 is 000012. Table order would give 000012 first,
    // so the result tells marking order from it.
    user.act(work([](TfrmArchView& f) { f.FMarked = {3, 1}; }, "btnSelect"));
    TIdentList idents;
    bool fromSource = false;
    // Nothing marked: the current document, the last in "KODARC" order.
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asTaken);
    EXPECT_EQ(numbers(idents), QStringList{u"000010"_s});
    EXPECT_TRUE(multi);
    // The written-back bounds are the current record's number.
    EXPECT_EQ(s.ScopeLow, u"000010"_s);
    EXPECT_EQ(s.ScopeHigh, u"000010"_s);
    // The run wrote its bounds back into the request. The lower one is cleared so that the next
    // run does not start from them.
    s.ScopeLow.clear();
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asTaken);
    EXPECT_EQ(numbers(idents), (QStringList{u"000010"_s, u"000012"_s}));
    EXPECT_FALSE(fromSource);
}

TEST_F(ArchiveChoiceTest, TheThirdButtonAnOtherSourceAndAnEmptyBase) {
    TArchivSelect s;
    s.DocType = 21;
    s.Interactive = true;
    s.AllowSources = true;
    QString caption;
    bool multi = true, enabled = true;
    form_script::FormScript user;
    user.act(work(
        [&](TfrmArchView& f) {
            caption = f.btnNew->text();
            multi = f.FMultiSelect;
            // Marks record 1, 000012, while the window stands on 000010, so the two written-back
            // bounds can be told apart.
            f.FMarked = {1};
        },
        "btnNew"));
    user.act(work([&](TfrmArchView& f) { enabled = f.btnNew->isEnabled(); }, "btnCancel"));
    user.act(work(
        [](TfrmArchView& f) {
            f.cbSourceType->setCurrentIndex(1);
            f.cbSourceTypeChange();
        },
        "btnSelect"));
    TIdentList idents;
    bool fromSource = false;
    // The last argument turns the third button on. Its answer is asLast with no documents, even
    // though one is marked.
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, true), asLast);
    EXPECT_EQ(caption, u"&Последний"_s);
    EXPECT_FALSE(multi);
    EXPECT_EQ(idents.Count(), 0);
    // Left with a mark: the bounds run from the marked record to the current one.
    EXPECT_EQ(s.ScopeLow, u"000012"_s);
    EXPECT_EQ(s.ScopeHigh, u"000010"_s);
    s.ScopeLow.clear();
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asCancelled);
    EXPECT_FALSE(enabled);
    s.ScopeLow.clear();
    EXPECT_EQ(SelectArchiveDocuments(s, idents, fromSource, false), asTaken);
    ASSERT_EQ(idents.Count(), 1);
    // A document from another source is no record of the archive: it comes as a single entry with
    // record 0, and the flag tells the caller where it is from.
    EXPECT_EQ(idents.GetIdent(0)->RecordNo, 0);
    EXPECT_TRUE(fromSource);

    rtl::ScriptedQuestioner messages;
    messages.answer(rtl::mrOk);
    TArchivSelect none = silentScope(21, u"000999"_s);
    none.Interactive = true;
    // The same empty scope that a silent run answers with asTaken ends an interactive one with a
    // message and asCancelled. No step is left in the script, so no window may appear either.
    EXPECT_EQ(SelectArchiveDocuments(none, idents, fromSource, false), asCancelled);
    EXPECT_EQ(idents.Count(), 0);
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text,
              u"База ДТС1 с учетом фильтра пуста.\r Выбор документа невозможен."_s);
}

TEST(BindRejectTable, NamesTheRejectionTableOfTheTwoKindsInTheDbfFolder) {
    const QString saved = DbfDir;
    DbfDir = u"C:\\TALV\\DBF\\"_s;
    // A kind without a rejection table gets an empty name, but its folder and read-only state are
    // set all the same.
    for (const auto& [kind, name] : {std::pair{35, "VGTDREJ.DBF"}, {154, "STFREJ.DBF"}, {0, ""}}) {
        TSouz table;
        BindRejectTable(table, kind);
        EXPECT_EQ(table.FileName(), QString::fromLatin1(name)) << kind;
        EXPECT_EQ(table.Folder(), DbfDir) << kind;
        EXPECT_TRUE(table.readOnly());
    }
    // The checks in the loop do not stop the test when they fail, so the global folder is put back
    // in that case too.
    DbfDir = saved;
}

}  // namespace
