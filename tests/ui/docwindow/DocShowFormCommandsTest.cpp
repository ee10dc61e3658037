/*
 * Drives the document window's commands through its menu items, toolbar buttons and command
 * numbers, and checks what each one sets off. A recording form takes the place of the real save,
 * print and go-to-box work, so a test triggers an item and then reads the logs in order. Other
 * tests let the code write print option files in the work folder and compare the bytes. The
 * communications bar and the electronic copy are reached through replaceable global hooks, which a
 * test installs before use and resets at its end. Most tests need the global settings, so the
 * fixture creates them before a form is built.
 */
#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/PaymentLinkTables.h"
#include "ui/docwindow/CommBar.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "ui/docwindow/SheetPrintOptions.h"
#include "ui/dialogs/frmPltLink.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMoveEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// Logs commands instead of carrying them out. One list, commands, takes both plain command tags
// and save calls, so a 5 in it can come from RunCommand(5) or from a save that asks.
class CommandForm : public TestForm {
  public:
    // The order matters: the kind is set first because it decides which items are visible, and the
    // two menus get their object names before BuildMenuItems, which finds parents by name and
    // leaves out an item whose parent is missing. The toolbar likewise has to exist before
    // BuildToolbar fills it.
    explicit CommandForm(int kind) : TestForm(1) {
        FDocKind = kind;
        auto* menu = findChild<QMenuBar*>();
        menu->addMenu(u"Документ"_s)->setObjectName(u"mnuSys"_s);
        menu->addMenu(u"Графа"_s)->setObjectName(u"mnuGraph"_s);
        new QToolBar(this);
        PrepareForm();
        BuildMenuItems();
        BuildToolbar();
    }
    void RunCommand(int tag) override { commands << tag; }
    // Encodes the save call as one number: 17 when forced, whatever ask says, 5 when it may ask,
    // and 0 for a silent save. The answer comes from saveAnswer, so a test can play a refused
    // save.
    bool SaveCommand(bool ask, bool force) override {
        commands << (force ? 17 : ask ? 5 : 0);
        return saveAnswer;
    }
    int PrintDocument(int mode) override {
        printModes << mode;
        return 1;
    }
    // Notes the autosave flag as it stands during the call, which a check after the command could
    // not see. The entry is made before the throw, so a failing call leaves its trace too.
    void GoToBoxByNumber(bool) override {
        goToBox << FAutoSaving;
        if (failGoTo)
            throw rtl::Exception(u"no box"_s);
    }
    bool saveAnswer = true;
    bool failGoTo = false;
    QList<int> printModes;
    QList<bool> goToBox;
    QAction* item(const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); }
    // Whether the toolbar shows the button (its place in the toolbar is visible).
    bool buttonShown(const QString& name) {
        // A QToolBar shows and hides an added widget through its action, so visibility is read
        // from the action. A button that is absent also gives false; a test that expects a hidden
        // button must look it up separately to prove it exists.
        auto* bar = findChild<QToolBar*>();
        for (QAction* place : bar->actions())
            if (QWidget* w = bar->widgetForAction(place); w && w->objectName() == name)
                return place->isVisible();
        return false;
    }
    QList<int> commands;
};

// A shortcut field is an optional S (Shift) or C (Ctrl), then either F with a function key number
// or a decimal Windows virtual-key code. So 119 is F8 and C65 is Ctrl with 65, the letter A. An
// empty field gives no shortcut.
TEST(DocCommandShortcutTest, FieldsGiveTheirKeys) {
    EXPECT_EQ(CommandShortcut(u"119"_s), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(CommandShortcut(u"SF2"_s), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    EXPECT_EQ(CommandShortcut(u"CF5"_s), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_EQ(CommandShortcut(u"C65"_s), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(CommandShortcut(QString()).isEmpty());
}

// As a member, folders is built before SetUp and destroyed after TearDown, so the folders exist
// for as long as the settings do.
class DocCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override { CreateSettings(); }
    void TearDown() override { DestroySettings(); }
    Folders folders;
};

TEST_F(DocCommandsTest, MenuAndToolbarByKind) {
    struct Case {
        int kind;
        bool print;
    };
    // Kind 7 shows the print command and kind 49 hides it, in the menu and on the toolbar alike.
    // The other expectations hold for both kinds.
    for (const Case& c : {Case{7, true}, Case{49, false}}) {
        CommandForm form(c.kind);
        ASSERT_NE(form.item("mnuPrintDoc"), nullptr);
        EXPECT_EQ(form.item("mnuPrintDoc")->isVisible(), c.print) << c.kind;
        EXPECT_EQ(form.buttonShown(u"btnPrintDoc"_s), c.print) << c.kind;
        EXPECT_TRUE(form.buttonShown(u"btnSaveDoc"_s));
        EXPECT_EQ(form.item("mnuConst")->shortcut(), QKeySequence(Qt::Key_F8));
        EXPECT_EQ(form.item("mnuSaveDocumAS")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
        EXPECT_FALSE(form.item("mnReclaim")->isVisible());
        EXPECT_EQ(form.item("mnuBackAll"), nullptr);      // tag 13 is never added
        EXPECT_EQ(form.item("mnuGoodsOrder"), nullptr);   // no parent "mnuGood" on the form
        EXPECT_EQ(form.FCloseMenuItem, form.item("mnuCloseForm"));
        ASSERT_NE(form.FCloseButton, nullptr);
        EXPECT_EQ(form.FCloseButton->objectName(), u"btnClose"_s);
        EXPECT_FALSE(static_cast<QToolButton*>(form.FCloseButton)->icon().isNull());
        // The debug button is created but kept off the toolbar's visible part. Finding it first
        // makes the later false from buttonShown mean hidden and not absent.
        auto* debug = form.findChild<QToolButton*>(u"btnDebug"_s);
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(vcl::tag(debug), -999);
        EXPECT_FALSE(form.buttonShown(u"btnDebug"_s));
        EXPECT_EQ(form.findChild<QToolButton*>(u"btnUKGTD"_s)->toolTip(), u"Удалённая проверка ГТД без присвоения номера"_s);
    }
}

TEST_F(DocCommandsTest, DispatcherRunsNothingWhileBusy) {
    CommandForm form(7);
    form.item("mnuSaveDocum")->trigger();
    EXPECT_EQ(form.commands, QList<int>{5});
    // The list still holds the one 5 from the trigger before the flag was set, so neither of the
    // two later triggers got through.
    form.FBusy = true;
    form.item("mnuSaveDocum")->trigger();
    form.item("mnuSaveDocumAS")->trigger();
    EXPECT_EQ(form.commands, QList<int>{5});
}

// A document with box 7, for the conditional number rule.
class NumberedDoc : public TestDoc {
  public:
    NumberedDoc() : TestDoc(7) {
        state_ = dsCreating;
        number = new TValue(u"tzFV7"_s, this, {u"FV7"_s});
        state_ = dsIdle;
    }
    // Box 7 belongs to the header, as in the declaration.
    TGraphMain* FindHeaderValue(const QString& key, int kind) override {
        TGraphMain* found = number->FindValue(key, kind);
        return found ? found : TestDoc::FindHeaderValue(key, kind);
    }
    TValue* number;
};

// The option files of the print form TD2 in the work folder.
void writeText(const QString& stored, const QByteArray& bytes) {
    const QString path = RealPath(stored);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// A file that cannot be opened reads as empty, so a comparison with expected text fails instead of
// stopping the test.
QByteArray readText(const QString& stored) {
    QFile f(RealPath(stored));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The nines are values that no case below expects to be written, so a 9 found afterwards proves
// that the line was left alone.
const QByteArray kFormOptions =
    "[OPTION INSTANCECOUNT]\r\nTYPE=[9]\r\nDEFAULT=9\r\n[OPTION NOMLIST]\r\nTYPE=[9]\r\nDEFAULT=9\r\n";
void writeTd2Options() {
    // The NEXT block repeats the NOMLIST key with the value 7. It shows whether a change meant for
    // TD2 runs on into the following form.
    writeText(WorkDir + u"PRINTER\\PRNFDEFS.INI"_s,
              "[FORMS]\r\nFORM=TD2\r\nOPTION INSTANCECOUNT=9\r\nOPTION NOMLIST=9\r\n[NEXT]\r\nOPTION NOMLIST=7\r\n");
    writeText(WorkDir + u"PRINTER\\FORMS\\TD2.FRC"_s, kFormOptions);
    writeText(WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s, kFormOptions);
}

TEST_F(DocCommandsTest, SetIniValueChangesOnlyTheKeysLineOfTheMarkersBlock) {
    const QString file = WorkDir + u"OPT.INI"_s;
    // KEY stands before the marker, after it and again in the next block, so a wrong search start
    // or end changes the wrong line. The three non-ASCII bytes must come back unchanged, which a
    // text conversion on the way could spoil.
    const QByteArray text = "[A]\r\nKEY=1\r\n\xcf\xf0\xe8\r\nFORM=TD2\r\nOTHER=2\r\nKEY=3\r\n[B]\r\nKEY=4\r\nLAST=5\r\n";
    const struct {
        const char* marker;
        const char* key;
        QByteArray expected;
    } cases[] = {
        {"FORM=TD2", "KEY", "[A]\r\nKEY=1\r\n\xcf\xf0\xe8\r\nFORM=TD2\r\nOTHER=2\r\nKEY=x\r\n[B]\r\nKEY=4\r\nLAST=5\r\n"},
        {"[A]", "OTHER", "[A]\r\nKEY=1\r\n\xcf\xf0\xe8\r\nFORM=TD2\r\nOTHER=x\r\nKEY=3\r\n[B]\r\nKEY=4\r\nLAST=5\r\n"},
        {"FORM=TD3", "KEY", text},   // no marker
        {"FORM=TD2", "LAST", text},  // the key lies in the next block only
        {"FORM=TD2", "MISSING", text},
    };
    // The file is rewritten for each case, since a successful call changes it. With FORM=TD2 and
    // KEY the search starts after the marker, skips OTHER and replaces KEY=3; for LAST it stops at
    // [B] and the text stays as it was.
    for (const auto& c : cases) {
        writeText(file, text);
        SetIniValue(file, QString::fromLatin1(c.marker), u"x"_s, QString::fromLatin1(c.key));
        EXPECT_EQ(readText(file), c.expected) << c.marker << " " << c.key;
    }
    // A missing file is an error, unlike a missing marker or key, which leaves the file as it is
    // without a word.
    EXPECT_THROW(SetIniValue(WorkDir + u"NONE.INI"_s, u"A"_s, u"1"_s, u"K"_s), rtl::Exception);
}

TEST_F(DocCommandsTest, TheSheetOptionsFollowTheGoodsItems) {
    // Eight items need three added sheets, and item 5 falls on the second, which fits one item on
    // the main sheet and three on each added one: 2 to 4, 5 to 7, then 8. A single item needs no
    // added sheet, hence the empty type list and the sheet list "[0,]" with its trailing comma.
    const struct {
        int items;
        int current;
        bool whole;
        const char* instances;
        const char* types;
        const char* defaults;
        const char* sheetTypes;
        const char* sheetDefault;
    } cases[] = {
        {1, 1, true, "0", "[]", "0", "[0,]", "0"},
        {8, 1, true, "3", "[1,2,3]", "3", "[0,1,2,3]", "0"},
        {8, 5, false, "2", "[1]", "1", "[2]", "2"},
    };
    for (const auto& c : cases) {
        writeTd2Options();
        CommandForm form(7);
        auto* doc = new TestDoc(7);
        for (int i = 0; i < c.items; ++i)
            doc->addItem();
        form.BindDocument(doc);
        doc->SetCurrentItem(c.current);
        ASSERT_TRUE(c.whole ? form.SetAllSheetsPrintOptions() : form.SetCurrentSheetPrintOptions());
        const QByteArray defs = readText(WorkDir + u"PRINTER\\PRNFDEFS.INI"_s);
        EXPECT_TRUE(defs.contains(QByteArray("OPTION INSTANCECOUNT=") + c.instances)) << c.items;
        // Printing all sheets resets the sheet number to 0, while printing the current sheet
        // leaves the old 9 in place.
        EXPECT_TRUE(defs.contains(c.whole ? "OPTION NOMLIST=0\r\n" : "OPTION NOMLIST=9\r\n")) << c.items;
        EXPECT_TRUE(defs.endsWith("OPTION NOMLIST=7\r\n"));
        for (const QString& form : {u"PRINTER\\FORMS\\TD2.FRC"_s, u"SAMPLES\\FORMS\\TD2.FRC"_s})
            EXPECT_TRUE(readText(WorkDir + form).startsWith(QByteArray("[OPTION INSTANCECOUNT]\r\nTYPE=") + c.types +
                                                            "\r\nDEFAULT=" + c.defaults + "\r\n"))
                << c.items;
        EXPECT_TRUE(readText(WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s)
                        .endsWith(QByteArray("[OPTION NOMLIST]\r\nTYPE=") + c.sheetTypes + "\r\nDEFAULT=" +
                                  c.sheetDefault + "\r\n"))
            << c.items;
        // The sheet list is written to the SAMPLES copy alone; the PRINTER copy keeps its nines
        // there, although its instance block was changed.
        EXPECT_TRUE(readText(WorkDir + u"PRINTER\\FORMS\\TD2.FRC"_s).endsWith("TYPE=[9]\r\nDEFAULT=9\r\n"));
    }
}

TEST_F(DocCommandsTest, PrintSavesSilentlyThenPrintsTheDocumentOrTheCurrentSheet) {
    writeTd2Options();
    CommandForm form(7);
    auto* doc = new TestDoc(7);
    for (int i = 0; i < 5; ++i)
        doc->addItem();
    form.BindDocument(doc);
    // The menu was already built for kind 7, so its print items stay usable while the commands now
    // run for a window of kind 0.
    form.FDocKind = 0;
    doc->SetCurrentItem(5);
    // Item 5 lies on an added sheet and prints with mode 99. With item 1 current the same command
    // gives mode 0, just like printing the whole document.
    form.item("mnuPrintList")->trigger();
    doc->SetCurrentItem(1);
    form.item("mnuPrintList")->trigger();
    form.item("mnuPrintDoc")->trigger();
    EXPECT_EQ(form.printModes, (QList<int>{99, 0, 0}));
    EXPECT_EQ(form.commands, (QList<int>{0, 0, 0}));  // each a silent save first

    // A save that answers false prints nothing; so does an option file that will not open.
    form.saveAnswer = false;
    form.item("mnuPrintDoc")->trigger();
    form.saveAnswer = true;
    // Without this file the print options cannot be written. The save still goes through, then one
    // message appears, which the script answers with OK, and printing is given up.
    QFile::remove(RealPath(WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s));
    vcl::ScriptedDialogs dialogs;
    dialogs.press(u"OK"_s);
    form.item("mnuPrintDoc")->trigger();
    EXPECT_EQ(form.printModes.size(), 3);
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(DocCommandsTest, AConditionalNumberLeavesOnlyPrintCopyClosingAndTheCalculators) {
    writeTd2Options();
    CommandForm form(7);
    auto* doc = new NumberedDoc;
    form.BindDocument(doc);
    // The prefix on the number is what makes it conditional. Saving, saving as and going to a box
    // are then dropped before they reach the form, while printing still runs.
    doc->number->SetText(u"Усл.10001"_s);
    for (const char* name : {"mnuSaveDocum", "mnuSaveDocumAS", "mnuGGraph"})
        form.item(name)->trigger();
    EXPECT_TRUE(form.commands.isEmpty());
    EXPECT_TRUE(form.goToBox.isEmpty());
    form.item("mnuPrintDoc")->trigger();
    EXPECT_EQ(form.printModes, QList<int>{0});

    doc->number->SetText(u"10001/010120/0000001"_s);
    form.item("mnuSaveDocum")->trigger();
    form.item("mnuGGraph")->trigger();
    // The 0 is the silent save made by the earlier print, which happens even under a conditional
    // number; the 5 is the save after the number became a full one.
    EXPECT_EQ(form.commands, (QList<int>{0, 5}));
    // True means the autosave flag was up while the box was being sought, and the next check shows
    // it down again, so an autosave is held off only for the length of the call.
    EXPECT_EQ(form.goToBox, QList<bool>{true});
    EXPECT_FALSE(form.FAutoSaving);
}

TEST_F(DocCommandsTest, GoingToABoxRefusesDuringAnAutosaveAndClearsTheFlagAfterAnError) {
    CommandForm form(7);
    form.FAutoSaving = true;
    form.item("mnuGGraph")->trigger();
    EXPECT_TRUE(form.goToBox.isEmpty());
    form.FAutoSaving = false;
    form.failGoTo = true;
    // The command is called directly and not through the menu item, because Qt does not support
    // exceptions passing through a signal and its slot.
    EXPECT_THROW(form.CommandClick(7), rtl::Exception);
    EXPECT_EQ(form.goToBox, QList<bool>{true});
    EXPECT_FALSE(form.FAutoSaving);
}

// The communications bar as the tests see it.
struct FakeCommBar : TCommBar {
    void SetOwnerForm(QWidget* owner) override { log << owner; }
    void AlignToOwner() override { ++aligned; }
    void SetShown(bool on) override { shown = on; }
    static inline QList<QWidget*> log;
    static inline bool shown = false;
    static inline int aligned = 0;
};

TEST_F(DocCommandsTest, TheCommunicationsButtonShowsAndHidesTheBarAndASecondWindowTakesIt) {
    FakeCommBar::log.clear();
    SetCommBarMaker([] { return std::make_unique<FakeCommBar>(); });
    CommandForm first(0), second(0);
    ASSERT_NE(first.FCommButton, nullptr);
    first.FCommButton->click();
    EXPECT_TRUE(first.FCommButton->isChecked());
    EXPECT_TRUE(FakeCommBar::shown);
    first.FCommButton->click();
    EXPECT_FALSE(first.FCommButton->isChecked());
    EXPECT_FALSE(FakeCommBar::shown);

    first.FCommButton->click();
    // The second window's button is pressed while the first one's is down: the main window's broadcast
    // makes the first one rise, then the second window takes the bar.
    first.HandleNotification(ncOtherWindowActive, QString());
    second.FCommButton->click();
    EXPECT_FALSE(first.FCommButton->isChecked());
    EXPECT_TRUE(second.FCommButton->isChecked());
    EXPECT_EQ(FakeCommBar::log.last(), &second);
    EXPECT_TRUE(FakeCommBar::shown);
    const int before = FakeCommBar::aligned;
    second.move(second.pos() + QPoint(10, 10));
    // Qt holds back the move event of a widget that is not on screen, so one is sent by hand. The
    // check asks for more than before and not for one exactly, in case the move delivered its own.
    QMoveEvent moved(second.pos(), second.pos() - QPoint(10, 10));
    QApplication::sendEvent(&second, &moved);
    EXPECT_GT(FakeCommBar::aligned, before);
    SetCommBarMaker({});
}

TEST_F(DocCommandsTest, TheElectronicCopyStoresBox7AndAsksTheLinkedDocumentsOfADeclaration) {
    struct Call {
        bool silent;
        QString kinds;
    };
    QList<Call> choices;
    QList<QList<bool>> copies;
    // Both hooks capture local lists by reference, so they must be reset before the test ends.
    // This one notes the document kinds setting as it is during the call, which shows a value that
    // is swapped in for a while.
    ElectronicCopyBridge().ChooseLinkedDocuments = [&](QWidget*, bool silent, QList<TConvertEntry>& list) {
        choices.push_back({silent, Settings()->SetConvert->SetConvTypeDocs->Value});
        EXPECT_EQ(list.size(), 1);
        return true;
    };
    ElectronicCopyBridge().MakeElectronicCopy = [&](const QList<TConvertEntry>& list, QWidget*, bool c15,
                                                    bool c16or18, bool c16) {
        EXPECT_EQ(list.value(0).Kind, 0);
        copies.push_back({c15, c16or18, c16});
    };
    Settings()->SetConvert->SetConvTypeDocs->Value = u"ALL"_s;
    CommandForm form(0);
    auto* box7 = new QLabel(u"10001/010120/0000007"_s, &form);
    box7->setObjectName(u"dbeFV7"_s);
    // Command 6 lets the user choose and sets no flag; the other three choose silently. 15 sets
    // the first flag, 16 the second and third, and 18 the second alone.
    for (int tag : {6, 15, 16, 18})
        form.CommandClick(tag);
    EXPECT_EQ(MyGlobal().DeclNumber, u"10001/010120/0000007"_s);
    ASSERT_EQ(choices.size(), 4);
    EXPECT_FALSE(choices[0].silent);
    EXPECT_TRUE(choices[1].silent && choices[2].silent && choices[3].silent);
    EXPECT_EQ(choices[0].kinds, u"VEZ AR"_s);
    // During command 6 the setting read "VEZ AR"; here it is back to "ALL", so the user's own
    // choice survives the command.
    EXPECT_EQ(Settings()->SetConvert->SetConvTypeDocs->Value, u"ALL"_s);
    EXPECT_EQ(copies, (QList<QList<bool>>{{false, false, false}, {true, false, false}, {false, true, true},
                                          {false, true, false}}));

    // A deal passport without its file format is refused.
    Settings()->SetConv->CreaPass->Value = u"1"_s;
    CommandForm passport(84);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    passport.ElectronicCopyCommand(6);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].title, u"Не указан формат паспорта сделки"_s);
    EXPECT_EQ(copies.size(), 4);
    EXPECT_TRUE(DealPassportFormatSet(u"2"_s) && DealPassportFormatSet(u"3"_s));
    ElectronicCopyBridge() = TElectronicCopyBridge();
}

TEST_F(DocCommandsTest, ALinkedPaymentIsTakenOnlyForAPaymentOrderInAWindowWithItsLinksWindow) {
    // Payment order 1 pays the box B row of the window's document in full.
    paymenttest::makeOrders(folders.dir, {{1, "1", "20240201", 100, "643", 100}});
    paymenttest::makeLinks(folders.dir);
    TGraphParent root(u"root"_s, nullptr);
    TGraphBItem* boxB = paymenttest::payLine(&root, "10", 100, "643");
    // Two conditions must hold together: the linked document is of kind 98 and the window is not
    // of kind 91. The second and third rows each break one of them.
    const struct {
        int window, kind;
        bool linked;
    } cases[] = {{0, 98, true}, {0, 91, false}, {91, 98, false}};
    for (const auto& c : cases) {
        CommandForm form(c.window);
        TSourceData source;
        source.ByKinds = true;
        source.DocKind = uint8_t(c.window);
        source.LinkTablePath = folders.dir.qfile("USERGPL.DBF");
        source.DocKey = 5;
        source.BoxBRows = {boxB};
        form.FPaymentLinks = new TfrmPltLink(source, &form);
        form.FPaymentLinks->Prepare();
        form.AddLinkedPayment(c.kind, 1);
        EXPECT_EQ(form.FPaymentLinks->LinksChanged(), c.linked) << c.window << " " << c.kind;
        // Deletes the links window while source still exists. Left to its parent form it would go
        // later, since source is declared after form and is destroyed before it.
        delete form.FPaymentLinks.data();
    }
    // Without its links window a window takes nothing and makes none.
    CommandForm bare(0);
    bare.AddLinkedPayment(98, 1);
    EXPECT_TRUE(bare.FPaymentLinks.isNull());
}

}  // namespace
