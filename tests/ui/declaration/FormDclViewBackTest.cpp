// The declaration window's back sides: the one back-side command by kind, the goods description road of
// box 31 into the back table, the boxes that open their back side when entered, and the main menu's
// back-side items.
#include "GoodsFormFixture.h"

#include "core/settings/SetGroupsDocs.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/GoodDescr.h"
#include "core/ui/ExtMemo.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"

#include <QAction>
#include <QRadioButton>
#include <QTabWidget>
#include <QLabel>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the back-side commands of the declaration window with the two windows they open replaced by
// functions of the test. SetUp swaps the global hooks: the editor hook notes each call in the
// opened list, and the description tests put in a dialog function that reads or fills
// TfrmGoodDescr and returns its result. A test that needs stored rows writes them with backRows
// before openGoods, then triggers a command or a box handler. The outcome is read from the noted
// calls, the records of the back table and the lines of the boxes.
class FormDclViewBackTest : public goodstest::GoodsFormFixture {
  protected:
    void SetUp() override {
        GoodsFormFixture::SetUp();
        savedEditor_ = DclBackSideEditor();
        savedDialog_ = DclGoodsDescriptionDialog();
        // The hook accessor returns a reference, so the assignment replaces the hook for the whole
        // program. The auto-save flag is noted during the call because it is lowered again by the
        // time the command returns.
        DclBackSideEditor() = [this](TFormDclView& f, uint8_t kind, int help) -> uint8_t {
            opened.push_back({kind, help, f.FAutoSaving});
            return editorAnswer;
        };
    }
    // The hooks are restored before the base class takes the window down, since the replacements
    // refer to this fixture and to locals of the finished test.
    void TearDown() override {
        DclBackSideEditor() = savedEditor_;
        DclGoodsDescriptionDialog() = savedDialog_;
        GoodsFormFixture::TearDown();
    }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    // One call of the replaced editor: the kind of back side, the help context passed, and the
    // auto-save flag as it stood at that moment.
    struct Opened {
        int kind;
        int help;
        bool autoSaving;
    };
    std::vector<Opened> opened;
    uint8_t editorAnswer = 0;

  private:
    std::function<uint8_t(TFormDclView&, uint8_t, int)> savedEditor_;
    std::function<int(TfrmGoodDescr&)> savedDialog_;
};

TEST_F(FormDclViewBackTest, TheCommandOpensTheEditorOfTheSendersKindWithItsHelpContext) {
    openGoods();
    // The help context is taken from the box that belongs to the menu item, so 291 must arrive
    // with kind 2 and 441 with kind 7. The other two items are expected to pass 0.
    child(u"dbeFV29A"_s)->setProperty("HelpContext", 291);
    child(u"dbeFV44DESC"_s)->setProperty("HelpContext", 441);
    struct Case {
        const char16_t* item;
        int kind;
        int help;
    };
    const Case cases[] = {{u"mnuG29", 2, 291}, {u"mnuG44", 7, 441}, {u"mnuDDTEC", 16, 0}, {u"mnuG18", 0, 0}};
    for (const Case& c : cases) {
        // Cleared for every case, so that a size of one proves a single opening by this item.
        opened.clear();
        action(QString::fromUtf16(c.item))->trigger();
        ASSERT_EQ(opened.size(), 1u) << c.kind;
        EXPECT_EQ(opened[0].kind, c.kind);
        EXPECT_EQ(opened[0].help, c.help);
        EXPECT_TRUE(opened[0].autoSaving) << "the re-entry guard is up while the editor is open";
        EXPECT_FALSE(form->FAutoSaving);
    }
}

TEST_F(FormDclViewBackTest, AHiddenOrDisabledItemOrNoSenderOpensNothing) {
    openGoods();
    action(u"mnuG31Car"_s)->setVisible(false);
    // The command is called directly because a disabled QAction does not emit its signal, and a
    // missing sender cannot be produced through an action at all.
    OnBackClick(*form, action(u"mnuG31Car"_s));
    action(u"mnuG40"_s)->setEnabled(false);
    OnBackClick(*form, action(u"mnuG40"_s));
    OnBackClick(*form, nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(form->FAutoSaving);
}

TEST_F(FormDclViewBackTest, TheCarBackSideHidesItsItemAndPanelWhenNothingIsLeft) {
    struct Case {
        bool rows;
        const char16_t* code;
        bool hidden;
    };
    // The item goes away only when there are neither stored rows nor a vehicle code: 010121000
    // without rows hides it, the same code with rows of kind 3 keeps it, and 870310100 keeps it
    // even without rows.
    const Case cases[] = {{false, u"010121000", true}, {true, u"010121000", false}, {false, u"870310100", false}};
    for (const Case& c : cases) {
        openGoods();
        setCode(1, QString::fromUtf16(c.code));
        form->HasBackRows = [&c](int kind) { return kind == 3 && c.rows; };
        form->HasCarTableRows = [] { return false; };
        // Item and panel are shown first, so that a hidden state afterwards can only come from the
        // command.
        action(u"mnuG31Car"_s)->setVisible(true);
        child(u"pnlCARBACKM"_s)->show();
        OnBackClick(*form, action(u"mnuG31Car"_s));
        EXPECT_EQ(!action(u"mnuG31Car"_s)->isVisible(), c.hidden) << c.rows;
        // isHidden reads the panel's own flag, while isVisible would also depend on whether its
        // parents are on screen.
        EXPECT_EQ(child(u"pnlCARBACKM"_s)->isHidden(), c.hidden);
    }
}

TEST_F(FormDclViewBackTest, TheMainMenusBackItemOffersTheBackSidesOfThePopup) {
    openGoods();
    auto* back = child<QMenu>(u"mnuBack"_s);
    ASSERT_NE(back, nullptr);
    emit back->aboutToShow();
    // The signal is sent twice to show that opening the menu again does not add the actions a
    // second time.
    emit back->aboutToShow();
    EXPECT_EQ(back->actions(), child<QMenu>(u"mnuBackList"_s)->actions());
}

TEST_F(FormDclViewBackTest, BoxButtonsAndEnteredBoxesOpenTheirBackSide) {
    openGoods();
    child<QAbstractButton>(u"abtnGR18"_s)->click();
    child<QAbstractButton>(u"abtnGR21"_s)->click();
    child<QAbstractButton>(u"abtnFV53"_s)->click();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].kind, 0);
    EXPECT_EQ(opened[1].kind, 1);
    EXPECT_EQ(opened[2].kind, 8);
    // Containers: box 19 is 1 and no rows of kind 4 yet.
    opened.clear();
    form->HasBackRows = [](int) { return false; };
    dcl->tzGR19->SetText(u"1"_s);
    // The sender decides what the shared enter handler does; here it is box 18 itself, so the
    // container condition set up above must not open anything.
    form->RunHandler(u"dbeFV18Enter"_s, child(u"dbeFV18"_s));
    EXPECT_TRUE(opened.empty()) << "entering box 18 itself opens nothing";
}

TEST_F(FormDclViewBackTest, TheVehicleQuestionIsNeverAskedForCode871690) {
    struct Case {
        const char16_t* code;
        bool asked;
    };
    // The order of the cases matters: the opened list is not cleared between them, and the code
    // that asks nothing comes first and leaves it empty. With 8703101000 the question comes and
    // Yes opens kind 3.
    for (const Case& c : {Case{u"8716901000", false}, Case{u"8703101000", true}}) {
        openGoods();
        // A hidden item opens nothing, so it is made visible for the Yes answer to have an effect.
        action(u"mnuG31Car"_s)->setVisible(true);
        form->HasBackRows = [](int) { return false; };
        setCode(1, QString::fromUtf16(c.code));
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrYes);
        form->RunHandler(u"dbeFV31DESCEnter"_s, nullptr);
        EXPECT_EQ(answers.questions().size() == 1, c.asked);
        EXPECT_EQ(opened.size() == 1 && opened[0].kind == 3, c.asked);
        if (c.asked) {
            EXPECT_EQ(answers.questions()[0].title, u"Заполнить оборотную сторону?"_s);
        }
    }
}

TEST_F(FormDclViewBackTest, TheDescriptionGoesToTheCurrentItemFirstThenTheChosenOnes) {
    backRows({{2, "31", "2", u"GOODDESC"_s, u"старое описание"_s}});
    openGoods(5);
    dcl->SetCurrentItem(3);
    QList<int> seen;
    // Stands in for the user: notes which item the window was opened for, sets a text with a blank
    // tail, names items 3, 2 and 5 and returns 1, the result after which the description is
    // stored.
    DclGoodsDescriptionDialog() = [&seen](TfrmGoodDescr& d) {
        seen = {d.GoodsNum, d.EditedGoods};
        d.SetDescription(u"строка 1\nстрока 2\n\n  "_s, true);
        d.GoodsList = {3, 2, 5};
        return 1;
    };
    OnBackClick(*form, action(u"mnuG31Good"_s));
    EXPECT_EQ(seen, (QList<int>{3, 3}));
    // The existing row of item 2 rewritten in place, new rows for 3 and 5 with their keys, no blank tail.
    EXPECT_EQ(backRecords(), (QStringList{u"2:312:GOODDESC:строка 1/строка 2"_s, u"3:312:GOODDESC:строка 1/строка 2"_s,
                                          u"5:312:GOODDESC:строка 1/строка 2"_s}));
    EXPECT_TRUE(dcl->Modified());
    // Each chosen item refers to the back side in the first line of its face text, while item 4,
    // which was not chosen, keeps an empty one.
    for (int n : {2, 3, 5})
        EXPECT_EQ(item(n)->Description()->GoodDesc()->Lines().value(0), u"см. на обороте"_s) << n;
    EXPECT_TRUE(item(4)->Description()->GoodDesc()->Lines().isEmpty());
    EXPECT_FALSE(form->FAutoSaving);
}

TEST_F(FormDclViewBackTest, AnAllBlankDescriptionIsStoredEmptyAndTakesTheReferenceAway) {
    backRows({{1, "31", "2", u"GOODDESC"_s, u"было"_s}});
    // The setting is on before the window opens and later decides the letter case of the
    // reference.
    Settings()->Documents->UpperCase->Value = true;
    openGoods();
    // The reference has to go together with the comma and blank before it, so that the face text
    // shrinks to the bare word.
    item(1)->Description()->GoodDesc()->AssignLines({u"ТОВАР, СМ. НА ОБОРОТЕ"_s});
    DclGoodsDescriptionDialog() = [](TfrmGoodDescr& d) {
        d.SetDescription(u" \n\n"_s, true);
        return 1;
    };
    OnBackClick(*form, action(u"mnuG31Good"_s));
    // A record reads as item, box with part, field and text: item 1, box 31, part 2. The row stays
    // in the table under its key and only its text becomes empty.
    EXPECT_EQ(backRecords(), QStringList{u"1:312:GOODDESC:"_s});
    EXPECT_EQ(item(1)->Description()->GoodDesc()->Lines(), QStringList{u"ТОВАР"_s});
    // A described item gets the reference in upper case under the setting, once.
    DclGoodsDescriptionDialog() = [](TfrmGoodDescr& d) {
        d.SetDescription(u"описание"_s, true);
        return 1;
    };
    OnBackClick(*form, action(u"mnuG31Good"_s));
    // The second run finds the reference already there and must not add another line.
    OnBackClick(*form, action(u"mnuG31Good"_s));
    EXPECT_EQ(item(1)->Description()->GoodDesc()->Lines(), (QStringList{u"ТОВАР"_s, u"СМ. НА ОБОРОТЕ"_s}));
}

// The road holds the back table while the window shows; the window's own count of the item's
// assortment reads the same file beside it.
TEST_F(FormDclViewBackTest, TheDescriptionWindowCountsTheStoredAssortmentWhileTheRoadHoldsTheBackTable) {
    backRows({{1, "31", "3", u"---"_s, u"NAME;Кукла\r\n"_s}});
    // The status field is set through the engine after the row has been made. The table is opened
    // exclusively, so it must be closed before the window's road needs the same file.
    sx_Use(backPath(), "ASSORTMENT", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_Go(1);
    sx_Replace("FSTATUS", xbase::kReplaceText, std::string_view("DESC"));
    sx_Commit();
    sx_Close();
    openGoods();
    // This hook runs the real window instead of replacing it, because the count comes from the
    // window itself.
    DclGoodsDescriptionDialog() = [](TfrmGoodDescr& d) { return d.Run(); };
    form_script::FormScript user;
    QString shownCount;
    // Reads the label while the window is up, then ends it with 3, the result that stores nothing.
    user.act([&shownCount](QDialog& d) {
        shownCount = static_cast<TfrmGoodDescr&>(d).LNum->text();
        d.done(3);
    });
    OnBackClick(*form, action(u"mnuG31Good"_s));
    EXPECT_EQ(shownCount, u"Наименований : 1"_s);
    // One noted dialog means that no message window came up beside the description window, as a
    // failed opening of the table might have caused.
    ASSERT_EQ(user.asked().size(), 1u) << user.texts().join(u" / "_s).toStdString();
    EXPECT_EQ(user.asked()[0].sort, u"frmGoodDescr"_s);
}

TEST_F(FormDclViewBackTest, TheOverflowTextIsTakenOnceAndCancelWritesNothing) {
    openGoods();
    // The pending text is an optional that the command empties when it hands the text to the
    // window. A cancel does not bring it back.
    form->FBackSideText = u"перенесено"_s;
    QString shown;
    bool changed = false;
    DclGoodsDescriptionDialog() = [&](TfrmGoodDescr& d) {
        shown = d.DescriptionLines().join(u'|');
        // The window counts as changed from the start, because the text it shows is not in the
        // back table yet.
        changed = d.BackChanged();
        return 3;
    };
    OnBackClick(*form, action(u"mnuG31Good"_s));
    EXPECT_EQ(shown, u"перенесено"_s);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(form->FBackSideText.has_value());
    EXPECT_TRUE(backRecords().isEmpty());
    EXPECT_FALSE(dcl->Modified());
}

TEST_F(FormDclViewBackTest, AssortmentTotalsAreTakenOverExceptZeroAndAnEmptyCostClearsBox42) {
    openGoods();
    // The starting values are set in the loading state, as a load would set them, so that they do
    // not count as the user's edits.
    dcl->SetState(dsLoading);
    item(1)->Gross()->SetText(u"10"_s);
    item(1)->Net()->SetText(u"8"_s);
    item(1)->Price42()->SetText(u"500"_s);
    dcl->SetState(dsIdle);
    DclGoodsDescriptionDialog() = [](TfrmGoodDescr& d) {
        // The zero gross weight is skipped and 10 stays, the net weight goes from 8 to 7.5, the
        // empty cost clears the 500 in box 42, and the 3 places are written. Zero and empty are
        // thus treated differently.
        d.TakeOver = true;
        d.TotalBrutto = u"0"_s;
        d.TotalNetto = u"7.5"_s;
        d.TotalCost = QString();
        d.TotalPlaces = u"3"_s;
        return 1;
    };
    OnBackClick(*form, action(u"mnuG31Good"_s));
    EXPECT_EQ(item(1)->Gross()->GetAsFloat(), 10.0);
    EXPECT_EQ(item(1)->Net()->GetAsFloat(), 7.5);
    EXPECT_TRUE(item(1)->Price42()->GetText().trimmed().isEmpty());
    EXPECT_EQ(item(1)->Description()->PlacesAmount()->GetText().trimmed(), u"3"_s);
    EXPECT_TRUE(item(1)->Net()->Modified());
    // The document must be back in the idle state once the totals are in.
    EXPECT_EQ(dcl->GetState(), dsIdle);
}

TEST_F(FormDclViewBackTest, TheAssortmentButtonOpensTheDescriptionAtOnceAndTheCountLabelFollows) {
    openGoods();
    bool atOnce = false;
    DclGoodsDescriptionDialog() = [&atOnce](TfrmGoodDescr&) {
        // The flag is read inside the dialog function because it matters while the window opens.
        atOnce = MyGlobal().OpenAssortmentAtOnce;
        return 3;
    };
    child<QAbstractButton>(u"abtnAssortiment"_s)->click();
    EXPECT_TRUE(atOnce);
    // No assortment rows were stored, so the label shows a count of zero.
    EXPECT_EQ(child<QLabel>(u"LnumAssortiment"_s)->text(), u"0 наим."_s);
}

TEST_F(FormDclViewBackTest, TheDescriptionPopupOffersTheClassifierOnlyForAFullCode) {
    openGoods();
    // The limit lies between the two codes: eight digits leave the classifier items disabled, nine
    // enable them.
    for (const auto& [code, enabled] : {std::pair{u"84713000"_s, false}, std::pair{u"847130000"_s, true}}) {
        setCode(1, code);
        // The items are updated when the menu is about to show, so sending the signal is enough
        // and no popup has to appear.
        emit child<QMenu>(u"popFV31DESC"_s)->aboutToShow();
        EXPECT_EQ(action(u"mnuDescFromTnved"_s)->isEnabled(), enabled) << code.toStdString();
        EXPECT_EQ(action(u"mnuPK888"_s)->isEnabled(), enabled);
        EXPECT_FALSE(action(u"mnuDescFromAvto"_s)->isVisible()) << "no vehicles in this declaration";
    }
}

TEST_F(FormDclViewBackTest, TheFontSizeIsAskedFrom3To25AndKeptInTheSettingsFile) {
    openGoods();
    rtl::ScriptedQuestioner answers;
    // 26 is above the range and 2 below it, so the question comes back each time; 3 is the lowest
    // size accepted. Three inputs are therefore noted, and the last carries the error title.
    answers.inputAnswer(u"26"_s).inputAnswer(u"2"_s).inputAnswer(u"3"_s);
    form->RunHandler(u"mnuChangeFontClick"_s, nullptr);
    ASSERT_EQ(answers.inputs().size(), 3u);
    EXPECT_EQ(answers.inputs()[0].title, u"Размер шрифта поля"_s);
    EXPECT_EQ(answers.inputs()[2].title, u"Ошибка. Исправьтесь..."_s);
    EXPECT_EQ(child(u"dbeFV31DESC"_s)->font().pointSize(), 3);
    // The size is kept under the window's class name with the box name in the key, so each box can
    // have its own.
    win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TFormDclView"_s, u"dbeFV31DESC.Font.Size"_s, {}), u"3"_s);
}

TEST_F(FormDclViewBackTest, TheBox44BackTabIsNamedOnlyWithAFilledLine) {
    openGoods();
    auto* back = child<TExtMemo>(u"dbeFV44DESC_"_s);
    auto* tabs = child<QTabWidget>(u"pcG44"_s);
    // A line of blanks counts as empty just like a line without text, so the tab stays unnamed.
    back->SetLines({u"  "_s, QString()});
    form->RunHandler(u"dbeFV44DESC_HaveChanged"_s, back);
    EXPECT_EQ(tabs->tabText(1), QString());
    back->SetLines({QString(), u"документ"_s});
    form->RunHandler(u"dbeFV44DESC_HaveChanged"_s, back);
    EXPECT_EQ(tabs->tabText(1), u"ОБОРОТ"_s);
    child<QRadioButton>(u"rbtnBack44"_s)->setChecked(true);
    // The handler reads which radio button is checked, so the button is set before the call, and
    // the second tab comes to the front.
    form->RunHandler(u"rbtnFaceBack44Click"_s, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(FormDclViewBackTest, TheFullCodeIsAskedOnlyWithoutAnAdditionalCode) {
    openGoods();
    int asked = 0;
    // This hook is not among those the fixture restores. The replacement refers to a local
    // counter, so the saved one must be back before the test ends.
    const auto saved = DclFullCodeSearch();
    DclFullCodeSearch() = [&asked](TFormDclView&, TGoodData*) { ++asked; };
    setCode(1, u"8471300000"_s);
    AskFullCommodityCode(*form);
    setCode(1, u"8471300000"_s, u"0000"_s);
    AskFullCommodityCode(*form);
    setCode(1, QString());
    AskFullCommodityCode(*form);
    DclFullCodeSearch() = saved;
    // Only the first of the three calls asks: the second code has the additional code 0000, and
    // the third is empty.
    EXPECT_EQ(asked, 1);
}

TEST_F(FormDclViewBackTest, MoreThanOneVehicleWithoutRowsOffersTheTransportBackSide) {
    for (bool rows : {false, true}) {
        if (rows)
            backRows({backrows::row(0, "21", "*", {u"G21;А123"_s})});
        openGoods();
        // The first pass, without rows, opens an editor, so the list is emptied before the second
        // pass counts.
        opened.clear();
        dcl->SetState(dsLoading);
        dcl->tzGR21->Amount->SetText(u"2"_s);
        dcl->SetState(dsIdle);
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrYes);
        // The handler named after box 18 also serves box 21. An amount of 2 brings the question
        // while there are no rows, and Yes opens kind 1; the stored row of box 21 silences it.
        form->RunHandler(u"dbeFV18Enter"_s, child(u"dbeFV21A"_s));
        EXPECT_EQ(answers.questions().size(), rows ? 0u : 1u);
        EXPECT_EQ(opened.size() == 1 && opened[0].kind == 1, !rows);
        if (!rows) {
            EXPECT_EQ(answers.questions()[0].text,
                      u"Вы указали количество транспортных средств больше одного.\rЗаполнить транспорт на обороте?"_s);
        }
    }
}

}  // namespace
