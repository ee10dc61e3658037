// The declaration window's check panel on a check's result tables: the summary and the list in their
// order, the files deleted when the list is closed and only those, the columns of the list, the rows
// that can be corrected, the correction put through the document and marked, and the paint rules.
#include "ui/declaration/FormDclView.h"

#include "DclErrorsTables.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "model/declaration/DclMainInternal.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the check panel of a bare window, given no declaration, on DBF tables made in a temporary
// folder. openErrors opens the result table, ShowCheckErrors(true) shows the panel on it, and the
// close button or ShowCheckErrors(false) closes the table, deletes its files and hides the panel.
class FormDclViewErrorsTest : public ::testing::Test {
  protected:
    // The folders are program-wide, so the old values are kept for TearDown; the new ones are set
    // before the window is made.
    void SetUp() override {
        saved_ = {WorkDir, DbfDir};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        form = std::make_unique<TFormDclView>();
    }
    // The window goes first, while its tables' folder and work areas still stand; then whatever
    // work areas a test left open are closed.
    void TearDown() override {
        form.reset();
        xbase::workAreas().closeAll();
        WorkDir = saved_[0];
        DbfDir = saved_[1];
    }
    std::string makeErrors(bool withBox = true) { return dcltest::makeErrorsTables(dir, withBox); }
    void openErrors(const std::string& path) {
        // Only the file name is taken from the path and joined to the folder in its stored form:
        // for a path ending in /ERRORS.DBF, rfind gives the slash and substr starts one past it.
        form->szErrors->SetNormalName(StoredFolder(dir.folder()) + QString::fromStdString(path.substr(path.rfind('/') + 1)));
        ASSERT_EQ(form->szErrors->OpenWithRetry(), 1);
    }

    treetest::TempDir dir;
    QStringList saved_;
    std::unique_ptr<TFormDclView> form;
};

TEST_F(FormDclViewErrorsTest, ASummaryAloneClosesWithTheFirstClose) {
    form->ShowCheckErrors(false);
    form->ShowCheckResult(u"Ошибок не обнаружено"_s);
    EXPECT_TRUE(form->PanelMode());
    EXPECT_FALSE(form->pnlErrors->isHidden());
    EXPECT_FALSE(form->meRezultTxt->isHidden());
    EXPECT_EQ(form->meRezultTxt->toPlainText(), u"Ошибок не обнаружено"_s);
    // No list was opened, so there is nothing to show after the summary and one click ends the
    // panel mode.
    form->btErrClose->click();
    EXPECT_FALSE(form->PanelMode());
    EXPECT_TRUE(form->pnlErrors->isHidden());
}

TEST_F(FormDclViewErrorsTest, SummaryThenListThenTheFilesGo) {
    const std::string path = makeErrors();
    const std::string index = dir.file("ERRORS.CDX");
    // A file of the same stem elsewhere is none of the panel's.
    treetest::makeTable(dir.file("OTHER.DBF"), {{"A", 'C', 1, 0}}, {});
    form->ShowCheckErrors(false);
    form->ShowCheckResult(u"Найдены ошибки"_s);
    openErrors(path);
    vcl::setTag(form->szErrors, 2);
    form->ShowCheckErrors(true);
    // The summary stays until the user closes it.
    EXPECT_FALSE(form->meRezultTxt->isHidden());
    EXPECT_TRUE(form->grdErrors->isHidden());

    // The first click only swaps the summary for the list; the table stays open and its files stay
    // on disk until the second one.
    form->btErrClose->click();
    EXPECT_FALSE(form->grdErrors->isHidden());
    EXPECT_TRUE(form->meRezultTxt->isHidden());
    EXPECT_FALSE(form->btnErr_Msg->isHidden());
    EXPECT_FALSE(form->szErrors->controlsDisabled());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));

    form->btErrClose->click();
    EXPECT_FALSE(form->PanelMode());
    EXPECT_TRUE(form->pnlErrors->isHidden());
    EXPECT_FALSE(form->szErrors->active());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(index)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir.file("OTHER.DBF"))));
}

TEST_F(FormDclViewErrorsTest, TheListShowsTheDescribedColumnsAndSkipsAMissingField) {
    for (bool withBox : {true, false}) {
        // A fresh window for each pass, so columns built for the table with GRAFA can't linger in
        // the pass without it.
        form = std::make_unique<TFormDclView>();
        openErrors(makeErrors(withBox));
        form->ShowCheckErrors(true);
        QStringList shown;
        for (int i = 0; i < form->grdErrors->Columns().Count(); ++i)
            shown << form->grdErrors->Columns().ColumnInfAt(i)->ColumnName;
        QStringList expected{u"ERR_LEVEL"_s, u"TOVAR"_s, u"GRAFA"_s, u"FIELD"_s, u"NAME"_s, u"VERNO"_s};
        if (!withBox)
            expected.removeAll(u"GRAFA"_s);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(form->szErrors->findField(u"TOVAR"_s)->displayLabel(), u"№ товара"_s);
        EXPECT_EQ(form->szErrors->findField(u"NAME"_s)->displayWidth(), 56);
        EXPECT_FALSE(form->szErrors->findField(u"KB"_s)->visible());
        EXPECT_TRUE(form->btnVerno->isHidden());
        EXPECT_TRUE(form->btnGoTo->isHidden());
        // Closes the table and deletes its files, so the next pass can make them anew under the
        // same name.
        form->ShowCheckErrors(false);
    }
}

TEST_F(FormDclViewErrorsTest, AClosedOrDeletedTableStillHidesThePanel) {
    const std::string path = makeErrors();
    openErrors(path);
    form->ShowCheckErrors(true);
    // The index cannot be deleted (a folder stands in its place now): the panel goes all the same, and
    // the failure passes on from the hiding but not from the close button.
    QDir folder(QString::fromStdString(dir.path()));
    ASSERT_TRUE(QFile::remove(folder.filePath(u"ERRORS.CDX"_s)));
    // KEEP makes the folder non-empty, so it can't be removed as an empty one either.
    ASSERT_TRUE(folder.mkpath(u"ERRORS.CDX/KEEP"_s));
    form->btErrClose->click();
    EXPECT_FALSE(form->PanelMode());
    EXPECT_TRUE(form->pnlErrors->isHidden());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));

    // Another name, since the folder ERRORS.CDX still stands in the way.
    const std::string list = dir.file("LIST.DBF");
    treetest::makeTable(list, {{"A", 'C', 1, 0}}, {});
    openErrors(list);
    form->ShowCheckErrors(true);
    // Put in place only once the table is open, so the opening meets no folder under the index's
    // name. Called directly, the hiding throws, yet the panel is gone all the same.
    ASSERT_TRUE(folder.mkpath(u"LIST.CDX/KEEP"_s));
    EXPECT_THROW(form->ShowCheckErrors(false), rtl::Exception);
    EXPECT_FALSE(form->PanelMode());
    EXPECT_TRUE(form->pnlErrors->isHidden());
}

TEST_F(FormDclViewErrorsTest, TheExplanationIsShownDownAndTheListUp) {
    openErrors(makeErrors());
    const std::string messages = dir.file("ERRMSG.DBF");
    treetest::makeTable(messages, {{"MSG_ID", 'C', 5, 0}, {"TEXT", 'M', 10, 0}},
                        {{u"E1"_s, u"Графа 31 заполняется по описи"_s}, {u"E2"_s, u""_s}});
    // The tag must exist before the window's table selects MSG_ID as its index, and sx_Close ends
    // the exclusive opening before OpenWithRetry opens the same file.
    sx_Use(messages, "MAKEMSG", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "MSG_ID", "MSG_ID", 0, false, {});
    sx_Close();
    form->szErr_Msg->SetNormalName(StoredFolder(dir.folder()) + u"ERRMSG.DBF"_s);
    ASSERT_EQ(form->szErr_Msg->OpenWithRetry(), 1);
    form->szErr_Msg->setIndexName(u"MSG_ID"_s);
    form->ShowCheckErrors(true);

    // The current error's MSG_ID is looked up in the messages: E1 has a text, so the summary memo
    // shows it in the list's place.
    form->btnErr_Msg->click();
    EXPECT_TRUE(form->btnErr_Msg->isChecked());
    EXPECT_FALSE(form->meRezultTxt->isHidden());
    EXPECT_TRUE(form->grdErrors->isHidden());
    EXPECT_EQ(form->meRezultTxt->toPlainText().trimmed(), u"Графа 31 заполняется по описи"_s);

    form->btnErr_Msg->click();
    EXPECT_FALSE(form->btnErr_Msg->isChecked());
    EXPECT_FALSE(form->grdErrors->isHidden());
    EXPECT_TRUE(form->meRezultTxt->isHidden());

    // A row without an explanation leaves the button up and the list shown.
    ASSERT_TRUE(form->szErrors->StartEdit());
    // E2 is in the messages but its text is empty, so the click finds nothing to show and the
    // button does not stay down.
    form->szErrors->findField(u"MSG_ID"_s)->setAsString(u"E2"_s);
    form->szErrors->post();
    form->btnErr_Msg->click();
    EXPECT_FALSE(form->btnErr_Msg->isChecked());
    EXPECT_FALSE(form->grdErrors->isHidden());
    form->ShowCheckErrors(false);
    EXPECT_FALSE(form->szErr_Msg->active());
}

TEST_F(FormDclViewErrorsTest, RowsThatCanBeCorrected) {
    struct Case {
        const char16_t* field;
        const char16_t* name;
        const char16_t* verno;
        bool correctable;
    };
    // A row needs a field and a usable correct value: one that is blank, or begins with an
    // asterisk or an angle bracket, gives nothing to write. A blank is right, though, where the
    // name says the box is not filled or not required, in capitals or not. G07 is refused even
    // with a full value.
    const Case cases[] = {
        {u"G311", u"НЕВЕРНО", u"ОПИСАНИЕ", true},
        {u"G07", u"НЕВЕРНО", u"10000000/010120/0000001", false},
        {u"G311", u"НЕВЕРНО", u"*СМ. ГРАФУ", false},
        {u"G311", u"НЕВЕРНО", u"<ПУСТО>", false},
        {u"G311", u"Графа не заполняется", u"", true},
        {u"G311", u"ГРАФА НЕ ТРЕБУЕТСЯ", u"", true},
        {u"G311", u"НЕВЕРНО", u"", false},
        {u"", u"НЕВЕРНО", u"ОПИСАНИЕ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorRowCorrectable(QString::fromUtf16(c.field), QString::fromUtf16(c.name),
                                      QString::fromUtf16(c.verno)),
                  c.correctable)
            << QString::fromUtf16(c.verno).toStdString();
}

TEST_F(FormDclViewErrorsTest, TheCorrectValueIsCutBeforeItsNotes) {
    // The cut falls at whichever mark comes first: in the third case the asterisk stands before
    // the angle bracket, so only the word and its space are left. Spaces before a mark or at the
    // end are kept.
    const std::pair<QString, QString> cases[] = {
        {u"ТЕКСТ<ПРИМЕЧАНИЕ"_s, u"ТЕКСТ"_s},
        {u"ТЕКСТ  *см. графу 44"_s, u"ТЕКСТ  "_s},
        {u"ТЕКСТ *СМ <x"_s, u"ТЕКСТ "_s},
        {u"ТЕКСТ   "_s, u"ТЕКСТ   "_s},
    };
    for (const auto& [verno, value] : cases)
        EXPECT_EQ(CorrectionText(verno), value) << verno.toStdString();
}

TEST_F(FormDclViewErrorsTest, SynchronizingIsRefusedDuringAnAutosave) {
    // Set by hand, as if an autosave were running. Synchronize must return without clearing the
    // flag, which is not its own then; the second call, made with the flag down, must leave it
    // down.
    form->FAutoSaving = true;
    form->Synchronize();
    EXPECT_TRUE(form->FAutoSaving);
    form->FAutoSaving = false;
    form->Synchronize();
    EXPECT_FALSE(form->FAutoSaving);
}

TEST_F(FormDclViewErrorsTest, PaintRulesInTheirOrder) {
    struct Case {
        bool focused, selected, corrected;
        int from, level;
        bool levelColumn;
        QColor brush, font;
        bool strike, bold;
    };
    const QColor white(Qt::white), black(Qt::black), silver(Qt::lightGray), green(Qt::darkGreen), red(Qt::red);
    // Focus decides the brush and turns the font black, though a corrected row keeps its
    // strikeout. Without focus, corrected gives green whatever the level. A bound of 2 paints
    // level 3 red and leaves level 1 black; a bound of 0 leaves level 3 black. The level column
    // has its own grey brush and a bold black font even at level 3.
    const Case cases[] = {
        {false, false, false, 0, 3, false, white, black, false, false},
        {false, false, true, 0, 3, false, white, green, true, false},
        {true, false, false, 0, 3, false, silver, black, false, false},
        {true, false, true, 0, 3, false, silver, black, true, false},
        {false, false, false, 2, 3, false, white, red, false, false},
        {false, false, false, 2, 1, false, white, black, false, false},
        {true, false, false, 2, 2, false, silver, black, false, false},
        {false, false, true, 2, 2, false, white, green, true, false},
        {false, false, false, 2, 3, true, QColor(0xF0, 0xF0, 0xF0), black, false, true},
    };
    for (const Case& c : cases) {
        const TErrorCellPaint p = ErrorCellPaint(c.focused, c.selected, c.corrected, c.from, c.level, c.levelColumn);
        EXPECT_EQ(p.Brush, c.brush);
        EXPECT_EQ(p.Font, c.font);
        EXPECT_EQ(p.StrikeOut, c.strike);
        EXPECT_EQ(p.Bold, c.bold);
    }
}

}  // namespace
