// The report over a declaration and its editor window: the embedded error panel, and the report window
// bound to the declaration, which moves the window aside and gives its place back.
#include "../../ui/declaration/DclFormFixture.h"
#include "ReportFixture.h"

#include "core/settings/SetGroupsDecl.h"
#include "exchange/checkerrors/CheckReport.h"
#include "platform/vcl/Component.h"
#include "support/FormScript.h"

#include <QPushButton>
#include <QScreen>

using namespace checkerrors_test;

namespace {

// Each test starts with a folder "copy" whose ERRORS.DBF holds two mode 2 rows, E1 with a correct
// value and E2 without, and with the declaration form open and on screen.
class ReportOnDeclaration : public dcltest::DclFormFixture {
  protected:
    void SetUp() override {
        DclFormFixture::SetUp();
        QDir().mkpath(dir.qfile("copy"));
        makeMessageTables(dir.path(), {}, {});
        makeExternList(dir.path());
        writeDbf(
            dir.file("copy/ERRORS.DBF"), kMode2Fields,
            "[" + errorRow("E1", "2", "", "0000001", "12") + "," + errorRow("E2", "1", "", "0000002") + "]");
        pokeField(dir.file("copy/ERRORS.DBF"), 1, "ARGS", oem("Версия 1.28;ошибок 2"));
        open();
        // The form has to be shown: Qt reports a child of a hidden window as not visible, so the
        // isVisible() checks would fail.
        form->show();
    }
    void TearDown() override {
        // Reports are closed first, while the declaration they are bound to still exists; the base
        // takes the form down after that.
        closeReports();
        DclFormFixture::TearDown();
    }
    QString folder() const { return StoredFolder(dir.qfile("copy")); }
    QString readCopy() const {
        // The table is opened afresh from disk, so the result is what was written to the file and
        // not what the form shows. If the opening fails, the message is returned in place of the
        // value, and the failed comparison then shows the reason.
        TSouz decl;
        decl.SetNormalName(folder() + "DECL.DBF");
        QString message;
        if (decl.TryOpen(message) != 1)
            return message;
        return decl.FieldAsTrimString("G311");
    }
};

TEST_F(ReportOnDeclaration, TheEmbeddedRoadLoadsMode2IntoTheWindowsPanel) {
    ShowCheckReport(nullptr, form.get(), folder(), {}, false, dcl, true);
    auto* errors = form->findChild<TSouz*>("szErrors");
    ASSERT_TRUE(errors);
    ASSERT_TRUE(errors->active());
    EXPECT_TRUE(errors->findField("KB")) << "mode 2 whatever the report setting";
    EXPECT_EQ(errors->recordCount(), 2u);
    EXPECT_EQ(vcl::tag(errors), 2) << "the critical level";
    EXPECT_TRUE(child("pnlErrors")->isVisible());
    EXPECT_EQ(shownReport(), nullptr);
}

TEST_F(ReportOnDeclaration, TheBoundWindowMakesRoomAndASecondReportTakesOver) {
    // Taken before the report opens, because opening it moves the form; the end of the test
    // compares with it.
    const QRect before = form->geometry();
    QPushButton caller;
    ShowCheckReport(&caller, nullptr, folder(), {}, false, dcl, false);
    // A QPointer turns null when its window is destroyed, which is how the test sees that the
    // first report is gone.
    QPointer<TfrmRCReport> first = shownReport();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Document(), dcl);
    EXPECT_EQ(dcl->BoundReport(), first.data());
    EXPECT_TRUE(first->btnGoTo->isVisible());
    EXPECT_TRUE(first->cbSync->isVisible());
    const QRect area = form->screen()->availableGeometry();
    EXPECT_EQ(form->geometry().top(), area.top() + 5);
    // The share is worked out in whole numbers: an area 801 high gives 440. QRect::bottom() is top
    // + height - 1, so with top 5 and height 440 it is 444 and the report starts at 445, with no
    // gap or overlap.
    EXPECT_EQ(form->geometry().height(), area.height() * 55 / 100);
    EXPECT_EQ(first->geometry().top(), form->geometry().bottom() + 1);
    first->ErrorTable()->first();
    first->RecordChanged();
    EXPECT_TRUE(first->miCorrect->isEnabled()) << "bound, with a correct value";

    ShowCheckReport(&caller, nullptr, folder(), {}, false, dcl, false);
    settle();
    EXPECT_TRUE(first.isNull()) << "a document has one report";
    QPointer<TfrmRCReport> second = shownReport();
    ASSERT_TRUE(second);
    EXPECT_EQ(dcl->BoundReport(), second.data());
    // The tick is set just before closing, and must be found in the ErrDocSync setting once the
    // window is gone.
    second->cbSync->setChecked(true);
    second->close();
    settle();
    EXPECT_EQ(dcl->BoundReport(), nullptr);
    // The place is given back (the offscreen window system may round its frame by a pixel or two).
    EXPECT_EQ(form->geometry().top(), before.top());
    EXPECT_EQ(form->geometry().height(), before.height());
    EXPECT_LE(std::abs(form->geometry().left() - before.left()), 2);
    EXPECT_TRUE(Settings()->SetGlobal->ErrDocSync->Value);
    EXPECT_TRUE(caller.isEnabled());
}

TEST_F(ReportOnDeclaration, ADestroyedDocumentReleasesItsReport) {
    ShowCheckReport(nullptr, nullptr, folder(), {}, false, dcl, false);
    QPointer<TfrmRCReport> report = shownReport();
    ASSERT_TRUE(report);
    // The form takes the document with it, so the plain pointer dcl is cleared at once and not
    // left dangling. The report must outlive both, with no document and no button to go to it.
    form.reset();
    dcl = nullptr;
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Document(), nullptr);
    EXPECT_FALSE(report->btnGoTo->isVisible());
}

TEST_F(ReportOnDeclaration, GoToBoxAndCorrectThroughTheDeclaration) {
    // The check's name G311 is box 13 of the declaration.
    treetest::makeTable(dir.file("ERR_COR.DBF"),
                        {{"DOCID", 'C', 6, 0}, {"EXTERN", 'C', 20, 0}, {"INNER", 'C', 20, 0}},
                        {{"000001", "G311", "FV13"}});
    // The row carries the same 10130010, 14 August 2003 and 0000001 as the error row below. Its
    // G311 starts as СТАРОЕ, so that НОВОЕ read later can come only from the correction.
    testsupport::makeDbfTable(dir.file("copy/DECL.DBF"),
                              {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"G311", 'C', 20}},
                              {{"10130010", "20030814", "0000001", "СТАРОЕ"}});
    writeDbf(dir.file("copy/ERRORS.DBF"), kMode2Fields,
             "[('E1', '1', 'Графа 13', 'НОВОЕ', '', '', '13', 'G311', 0, 0, '', 'ИМ', '40', '10130010', "
             "dbf.Date(2003, 8, 14), '0000001')]");
    // Opened only now, after the tables are in place, since SetUp left another ERRORS.DBF there.
    ShowCheckReport(nullptr, nullptr, folder(), {}, false, dcl, false);
    TfrmRCReport* report = shownReport();
    ASSERT_TRUE(report);
    report->GoToBox();
    QWidget* at = form->CurrentControl();
    // The error row names G311, ERR_COR.DBF turns that into FV13, and the control is dbeFV13. With
    // no current control an empty string is compared, so the test fails instead of crashing.
    EXPECT_EQ(at ? at->objectName().toStdString() : std::string(), "dbeFV13");

    form_script::FormScript user;
    // Queued before the call, because CorrectCurrentError waits for the answer to its dialog.
    user.act([](QDialog& d) { d.findChild<QPushButton*>("btnOK")->click(); });
    report->CorrectCurrentError();
    // One correction has to reach three places: the box on the form, DECL.DBF in the copy, and the
    // KB mark of the error row.
    EXPECT_EQ(dcl->tzGR13->GetText(), "НОВОЕ");
    EXPECT_EQ(readCopy(), "НОВОЕ");
    EXPECT_EQ(report->ErrorTable()->FieldAsTrimString("KB").trimmed(), "1");
}

}  // namespace
