// "О&бработать" of the book of operations over a kind-0 archive of three declarations: each marked one
// shown in the book record window, written back on "Записать", the browser minimised meanwhile; a
// field-description table that does not open and an error on the way leave the browser as it was.
#include "archive/ArchView.h"

#include "ArchiveTestTables.h"
#include "archive/ArchiveChoice.h"
#include "archive/Brovw.h"
#include "core/base/ArchStatus.h"
#include "core/base/ProgramPaths.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sixteen characters, the full width of FSTATUS, so a trimmed read returns the same text and an
// untouched record can be compared with this constant directly.
constexpr const char* kPrintedAndConverted = "0000000000000011";

class ArchViewBookEntryTest : public ::testing::Test {
  protected:
    // savedDbf_ takes the old DbfDir in the initialiser list, before the body points the global at
    // the temporary folder. The tables and their tags must exist before the form is created and
    // opens them, so OpenKindTables comes last.
    ArchViewBookEntryTest() : savedDbf_(DbfDir) {
        InstallArchiveChoice();
        DbfDir = StoredFolder(QString::fromStdString(dbf_.path()));
        testsupport::makeDbfTable(archive("ARCHIV.DBF"),
                                  {{"FKOD_ARC", 'C', 6},
                                   {"FV1A", 'C', 2},
                                   {"FV7", 'C', 30},
                                   {"FV54A", 'D', 8},
                                   {"FV54H", 'C', 17},
                                   {"FV_OTSR", 'C', 15},
                                   {"FV_DOLLAR", 'C', 12},
                                   {"FSTATUS", 'C', 16}},
                                  {{"000001", "ИМ", "10000010/010120/000001", "20200101", "", "", "70", kPrintedAndConverted},
                                   {"000002", "ИМ", "10000010/010120/000002", "20200101", "", "", "70", kPrintedAndConverted},
                                   {"000003", "ИМ", "10000010/010120/000003", "20200101", "", "", "70", kPrintedAndConverted}});
        archivetest::tag(archive("ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
        testsupport::makeDbfTable(archive("ARCH_TOV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}},
                                  {{"000001", "1"}, {"000002", "1"}, {"000003", "1"}});
        // The goods key joins the declaration code and the three-digit goods number: code 000001
        // with FV32 = 1 gives 000001001.
        archivetest::tag(archive("ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
        // The back side and the box 47 rows, in the orders the goods items read them in.
        testsupport::makeDbfTable(archive("ARCH_OB.DBF"), {{"FKOD_ARC", 'C', 6},
                                                           {"N_TOV", 'N', 3},
                                                           {"PR_GR", 'C', 2},
                                                           {"D_GR", 'C', 1},
                                                           {"FIELD_NAME", 'C', 10},
                                                           {"FIELD_DATA", 'M', 10}});
        archivetest::tag(archive("ARCH_OB.DBF"), {{"NOM_P", "FKOD_ARC"}, {"OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"}});
        testsupport::makeDbfTable(archive("ARCH_G47.DBF"), {{"FKOD_ARC", 'C', 6}, {"N_TOV", 'C', 3}});
        archivetest::tag(archive("ARCH_G47.DBF"), {{"NOM_P", "FKOD_ARC+N_TOV"}});
        for (const char* name : {"ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FKOD_ARC", 'C', 6}});
        testsupport::addModuleTags(folders_.archiveFolder(), 0);
        form_ = std::make_unique<TfrmArchView>();
        form_->SetMode(2);
        form_->FDocType = 0;
        form_->OpenKindTables(0);
    }
    ~ArchViewBookEntryTest() override {
        // The form goes first, while its tables' folders still exist and DbfDir still names the
        // temporary folder. The folders are removed later, when the members are destroyed.
        form_.reset();
        DbfDir = savedDbf_;
    }

    std::string archive(const std::string& name) const { return folders_.archive(name); }
    // The kind's field-description table in the DBF folder.
    void fieldDescriptions() const {
        // The table has no rows; being able to open it is enough for these tests. A test that
        // skips this call gets the path where the table is missing.
        testsupport::makeDbfTable(dbf_.file("VAR.DBF"), {{"FIELD", 'C', 10}});
        archivetest::tag(dbf_.file("VAR.DBF"), {{"FIELD", "FIELD"}});
    }
    // A field of the declarations' records, in record order.
    QStringList column(const char* field) const {
        QStringList out;
        // Reads through a work area of its own and then selects the earlier one again, so that the
        // form's tables are not disturbed. The values come from the file, not from what the form
        // holds in memory.
        const int before = sx_WorkArea({});
        sx_Use(archive("ARCHIV.DBF"), "READ", xbase::kOpenShared, xbase::kDriverCdx);
        // Order 0 switches the index off, so element 0 of the result is record 1, whatever order
        // the marks were made in.
        sx_SetOrder(0);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out << QString::fromStdString(sx_GetTrimString(field));
        sx_Close();
        sx_Select(before);
        return out;
    }

    testsupport::OwnConfigFolder config_;
    vcl::DialogsHost host_;
    archivetest::ArchiveFolders folders_;
    testsupport::TempDir dbf_;
    QString savedDbf_;
    // Declared before form_, so it is constructed earlier and destroyed later than the form that
    // works under it.
    const DeletedVisible listed_;
    std::unique_ptr<TfrmArchView> form_;
};

TEST_F(ArchViewBookEntryTest, ThreeMarkedDeclarationsAreShownInTurnAndWrittenBackWhileTheBrowserIsMinimised) {
    fieldDescriptions();
    // The marks are deliberately out of record order, which lets the titles and the written values
    // show that the run follows the list of marks and not the table.
    form_->FMarked = {3, 1, 2};
    form_script::FormScript user;
    QStringList titles;
    bool minimised = true;
    // All three answers are queued before the click, because the windows open one after another
    // inside it. The counter is captured by value, since the steps run when the loop is already
    // over.
    for (int i = 0; i < 3; ++i)
        user.act([&, i](QDialog& dialog) {
            auto& book = static_cast<TfrmBrokOp&>(dialog);
            // Keeps only the last word of the title, which is the declaration code.
            titles << book.windowTitle().section(u' ', -1);
            // Accumulates over the three windows: a single one shown with the browser not
            // minimised turns the result false for good.
            minimised = minimised && (form_->windowState() & Qt::WindowMinimized);
            // A different value for each window, by order of showing: the first gets 5, the second
            // 6, the third 7.
            book.dbeFV_Otsr->setText(QString::number(i + 5));
            book.btnOK->click();
        });
    form_->btnSelect->click();
    // Nothing left in the script means that all three windows did open.
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(titles, (QStringList{u"000003"_s, u"000001"_s, u"000002"_s}));
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(form_->windowState() & Qt::WindowMinimized);
    // Record 3 was shown first and got 5, record 1 got 6 and record 2 got 7, so in record order
    // the column reads 6, 7, 5.
    EXPECT_EQ(column("FV_OTSR"), (QStringList{u"6"_s, u"7"_s, u"5"_s}));
    for (const QString& status : column("FSTATUS"))
        EXPECT_TRUE(ArchStatusHasFlag(status, 4)) << status.toStdString();
    EXPECT_TRUE(form_->FMarked.isEmpty());
    // The run has to leave the browser usable: its table drives the controls again and the
    // field-description table is closed.
    EXPECT_FALSE(form_->FTables[0]->controlsDisabled());
    EXPECT_FALSE(form_->szVar.active());
}

TEST_F(ArchViewBookEntryTest, NothingMarkedTheCurrentDeclarationIsEnteredAndNoMarkIsLeft) {
    fieldDescriptions();
    // Record 2 is chosen so that staying on it can be told from a jump back to the first record.
    form_->FTables[0]->go(2);
    form_script::FormScript user;
    user.act([](QDialog& dialog) { static_cast<TfrmBrokOp&>(dialog).btnCancel->click(); });
    form_->ProcessBrokerBook();
    EXPECT_EQ(user.pending(), 0u);
    // With no marks the current record is processed, yet it must not turn up as a mark afterwards,
    // even when the window is cancelled.
    EXPECT_TRUE(form_->FMarked.isEmpty());
    EXPECT_EQ(form_->FTables[0]->recNo(), 2u);
    // A cancelled window leaves the status of all three records as it was created.
    EXPECT_EQ(column("FSTATUS"), QStringList(3, QString::fromLatin1(kPrintedAndConverted)));
}

TEST_F(ArchViewBookEntryTest, WithoutTheFieldDescriptionsOrOnAnErrorNothingChangesAndTheMarksStay) {
    form_->FMarked = {1, 2};
    {
        // The script lives in this block only, so its answers and recorded texts do not reach into
        // the second half of the test.
        form_script::FormScript user;
        user.press(u"OK"_s);
        // fieldDescriptions() has not been called yet, so VAR.DBF is missing from the DBF folder.
        // The user gets a message naming it, and the method returns without throwing.
        form_->ProcessBrokerBook();
        EXPECT_TRUE(user.texts().value(0).contains(u"VAR.DBF"_s, Qt::CaseInsensitive))
            << user.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(form_->FMarked, (QList<uint32_t>{1, 2}));
    EXPECT_FALSE(form_->windowState() & Qt::WindowMinimized);

    // The goods table gone, the first declaration cannot be read.
    fieldDescriptions();
    // Index 1 is the goods table of the kind. Closing it behind the form's back lets the run
    // start, since VAR.DBF now exists, and fail at the first declaration.
    form_->FTables[1]->close();
    // The exception reaches the caller, but the marks, the window state and the controls must
    // already be restored by then.
    EXPECT_ANY_THROW(form_->ProcessBrokerBook());
    EXPECT_EQ(form_->FMarked, (QList<uint32_t>{1, 2}));
    EXPECT_FALSE(form_->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(form_->FTables[0]->controlsDisabled());
    EXPECT_EQ(column("FSTATUS"), QStringList(3, QString::fromLatin1(kPrintedAndConverted)));
}

}  // namespace
