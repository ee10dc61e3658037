// The embedded-collection field through the field library: its new field, the control it stands as
// while on, coloured and captioned from the field, and the class and control id a document holds.
#include "ModuleRig.h"

#include "framework/gridviews/dxDBGrid.h"
#include "framework/modules/FEmbedCol.h"
#include "framework/modules/FEmbedColRed.h"
#include "framework/modules/Uembedcol.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/MemTable.h"

#include "support/FormScript.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace modtest;

namespace {

// Drives one collection field through the page's field drawer. Collection makes the field, TurnOn
// and TurnOff act on whichever field the drawer holds as Fd().Fld, and the field's "Control" value
// is the only link to the live widget: the handler resolves that id to the control.
class EmbedColField : public ModulePage {
  protected:
    qor::TDocFld& Collection(std::vector<docsupport::Prop> more) {
        more.push_back({"EmbedColClassName", S("TEmbedColForm")});
        return ModuleField("EmbedCol", 20, 30, 150, 80, std::move(more));
    }
    // Dereferences without a check, so the module must already be loaded; the ModulePage
    // constructor does that before a test body runs.
    TEmbedColHandler& Handler() {
        return *qobject_cast<TEmbedColHandler*>(library.GetModule("EmbedCol")->Handler());
    }
    // Turned on as the page view turns its fields on.
    TEmbedColForm* TurnOn() {
        // The rectangle is read before turning on, because the control is placed by it: the
        // geometry test compares the control with Data().
        Fd().GetPosition();
        Fd().TurnOn();
        // Null when "Control" is still 0, which is how a refused class shows up in the tests
        // below.
        return qobject_cast<TEmbedColForm*>(Handler().ControlOf(Fd().Fld->GetInteger("Control", 0)));
    }
    void TurnOff() {
        Fd().GetPosition();
        Fd().TurnOff();
    }
};

TEST_F(EmbedColField, ANewFieldGetsItsRectangleAndClass) {
    ASSERT_NE(library.GetModule("EmbedCol"), nullptr);
    qor::TDocFld& fld = ModuleField("EmbedCol", 5, 6, 7, 8, {});
    // The rectangle 5, 6, 7, 8 given above is there to be overwritten, and no class was given, so
    // both results can only come from InitFld.
    library.InitFld(&fld);
    EXPECT_EQ(std::tuple(fld.GetInteger("Left", -1), fld.GetInteger("Top", -1), fld.GetInteger("Width", -1),
                         fld.GetInteger("Height", -1)),
              std::tuple(0, 0, 300, 300));
    EXPECT_EQ(fld.GetString("EmbedColClassName", ""), "TEmbedColForm");
}

TEST_F(EmbedColField, TurnedOnItStandsOverTheFieldInTheFieldsColours) {
    // The colours all differ, so two properties wired to each other's place would be noticed. The
    // "Н" in GridНeaderColor and GridНeaderFontColor is the Cyrillic letter; retyped in Latin, the
    // names would be different properties and the header colours would no longer arrive.
    Collection({{"BorderColor", I(0x123456)},
                {"ShowBorder", I(1)},
                {"ControlPanelColor", I(0x00FF00)},
                {"GridНeaderColor", I(0x0000FF)},
                {"GridНeaderFontColor", I(0xFF0000)},
                {"GridCellColor", I(0x00FFFF)},
                {"ColInfoFontColor", I(0x654321)},
                {"Caption", S("Товары")}});
    TEmbedColForm* form = TurnOn();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Fd().Fld->GetInteger("Turn", 0), 1);
    EXPECT_EQ(form->parentWidget(), &printer);
    EXPECT_EQ(form->geometry(), QRect(Data().Left, Data().Top, Data().Width, Data().Height));
    EXPECT_FALSE(form->isHidden());
    EXPECT_EQ(form->Kind(), ekDirect);
    EXPECT_EQ(form->GetColCaption(), "Товары");
    // Without a "Kind" the field is direct: the form's own caption stays hidden and the text goes
    // to the grid's ColInfo once EvalCaption runs.
    EXPECT_TRUE(form->Caption->isHidden());
    TEmbedColFormRed& grid = *form->GridForm();
    EXPECT_EQ(grid.parentWidget(), form);
    EXPECT_TRUE(grid.ShowBorder());
    EXPECT_EQ(grid.BorderColor(), vcl::Color(0x123456));
    EXPECT_EQ(grid.ControlPanelColor(), vcl::Color(0x00FF00));
    EXPECT_EQ(grid.HeaderColor(), vcl::Color(0x0000FF));
    EXPECT_EQ(grid.HeaderFontColor(), vcl::Color(0xFF0000));
    EXPECT_EQ(grid.CellColor(), vcl::Color(0x00FFFF));
    EXPECT_EQ(grid.CaptionFontColor(), vcl::Color(0x654321));
    // No grid line colour was given to the field, and an absent colour comes through as clNone
    // rather than as black.
    EXPECT_EQ(grid.GridLineColor(), vcl::clNone);
    EXPECT_EQ(form->property("Tag").value<quintptr>(), quintptr(Fd().Fld));
    form->EvalCaption();
    EXPECT_EQ(grid.ColInfo->text(), "Товары");
}

TEST_F(EmbedColField, OnlyShowBorderOneShowsTheBorderLines) {
    // The value 2 is the telling one: the property is compared with 1, not taken as true for
    // anything but 0.
    for (const auto& [value, shown] : {std::pair(1, true), std::pair(2, false), std::pair(0, false)}) {
        Collection({{"ShowBorder", I(value)}});
        TEmbedColForm* form = TurnOn();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GridForm()->ShowBorder(), shown) << value;
        // isHidden tells whether the line itself was hidden; isVisible would also depend on its
        // parents being shown.
        for (QFrame* line : form->GridForm()->Borders)
            EXPECT_EQ(line->isHidden(), !shown) << value;
        TurnOff();
    }
}

TEST_F(EmbedColField, APopUpShowsItsCaptionAndTheFirstRecordPastItsFirstField) {
    Collection({{"Kind", I(1)}, {"Caption", S("Товары")}});
    TEmbedColForm* form = TurnOn();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Kind(), ekPopup);
    EXPECT_FALSE(form->GridForm()->isVisible());
    TMemTable table;
    table.SetStructure({"A", "B", "C"});
    form->GetDS()->setDataset(&table);
    form->EvalCaption();
    EXPECT_EQ(form->Caption->text(), "Товары");
    table.Append();
    table.SetFieldText("A", "1");
    table.SetFieldText("B", "Чай");
    table.SetFieldText("C", "3");
    table.post();
    form->EvalCaption();
    // Field A, the first, is left out: the caption is "Товары" followed by B's "Чай" and C's "3",
    // joined by spaces.
    EXPECT_EQ(form->Caption->text(), "Товары Чай 3");
    // The grid edits the owner's records in place.
    EXPECT_TRUE(form->GetDbGrid()->ShowEditor());
    // A click on the caption shows the grid form, and the caption follows what was done there.
    form_script::FormScript user;
    // Set up before the click, because the dialog opens and closes within it. Closing by reject
    // still refreshes the caption, since the edit went straight into the shared table.
    user.act([&](QDialog& d) {
        EXPECT_EQ(&d, form->GridForm());
        table.SetFieldText("C", "4");
        d.reject();
    });
    QTest::mouseClick(form->Caption, Qt::LeftButton);
    EXPECT_EQ(form->Caption->text(), "Товары Чай 4");
    // The table is a local and dies before the page does, so the data source has to let go of it
    // first.
    form->GetDS()->setDataset(nullptr);
}

TEST_F(EmbedColField, TheButtonsTellTheOwnerWhatTheUserAsked) {
    Collection({});
    TEmbedColForm* form = TurnOn();
    ASSERT_NE(form, nullptr);
    QStringList told;
    form->SetUp([&](QObject*) { told << "add"; }, [&](QObject*) { told << "delete"; });
    form->SetEmbedColEnter([&](QObject*) { told << "enter"; });
    TEmbedColFormRed& grid = *form->GridForm();
    EXPECT_EQ(grid.BNew->toolTip(), "Новый");
    EXPECT_EQ(grid.BDelete->toolTip(), "Удалить");
    rtl::ScriptedQuestioner questions;
    // The first press is answered No and the second Yes. Both tell "enter", which therefore comes
    // before the question is settled; "delete" follows the Yes alone.
    questions.answer(rtl::mrNo).answer(rtl::mrYes);
    grid.BDelete->click();
    EXPECT_EQ(told, QStringList({"enter"}));
    EXPECT_EQ(questions.questions().at(0).text, "Удалить запись ?");
    told.clear();
    grid.BDelete->click();
    EXPECT_EQ(told, QStringList({"enter", "delete"}));
    told.clear();
    QTest::mouseClick(grid.ColInfo, Qt::LeftButton);
    EXPECT_EQ(told, QStringList({"enter"}));
    told.clear();
    // Only the add and delete handlers are replaced, so "enter" is still told. The owner's
    // exception must stop inside the button's handler, and the flag must read false afterwards.
    form->SetUp([&](QObject*) { throw std::runtime_error("owner failed"); }, nullptr);
    EXPECT_NO_THROW(grid.BNew->click());
    EXPECT_EQ(told, QStringList({"enter"}));
    EXPECT_FALSE(form->GetFlagBtnClick());
    form->SetFlagBtnClick(true);
    EXPECT_TRUE(form->GetFlagBtnClick());
}

TEST_F(EmbedColField, TurningOffWritesTheClassBackAndOnAgainMakesAFreshControl) {
    Collection({});
    // A QPointer turns null when its object is destroyed, so the check after TurnOff proves the
    // control is really gone and not merely hidden.
    QPointer<TEmbedColForm> first = TurnOn();
    ASSERT_TRUE(first);
    const int firstId = Fd().Fld->GetInteger("Control", 0);
    EXPECT_NE(firstId, 0);
    // The lower-case spelling is put in while the control is on; turning off replaces it with the
    // class's own spelling.
    Fd().Fld->SetString("EmbedColClassName", "tembedcolform");
    TurnOff();
    EXPECT_FALSE(first);
    EXPECT_EQ(Fd().Fld->GetInteger("Control", -1), 0);
    EXPECT_EQ(Fd().Fld->GetInteger("Turn", -1), 0);
    EXPECT_EQ(Fd().Fld->GetString("EmbedColClassName", ""), "TEmbedColForm");
    TEmbedColForm* second = TurnOn();
    ASSERT_NE(second, nullptr);
    // Ids are not handed out again here: a reused id would let an old document's number reach the
    // new control.
    EXPECT_NE(Fd().Fld->GetInteger("Control", 0), firstId);
    EXPECT_EQ(Handler().ControlOf(firstId), nullptr);
}

TEST_F(EmbedColField, ADocumentsClassOrControlIdCanOnlyNameWhatItMay) {
    // Only a collection form is made: another registered class makes nothing at all.
    for (const char* name : {"TEmbedColFormRed", "TEmbedColHandler", "TNoSuchForm"}) {
        qor::TDocFld& fld = ModuleField("EmbedCol", 0, 0, 50, 50, {{"EmbedColClassName", S(name)}});
        // Counting the page's widgets also catches a control that was made but never entered in
        // the field.
        const int children = int(printer.findChildren<QWidget*>().size());
        EXPECT_EQ(TurnOn(), nullptr) << name;
        EXPECT_EQ(fld.GetInteger("Control", -1), 0) << name;
        EXPECT_EQ(int(printer.findChildren<QWidget*>().size()), children) << name;
    }
    // A stale id of a document saved while on, and the id of another field's control, end nothing.
    Collection({});
    QPointer<TEmbedColForm> live = TurnOn();
    ASSERT_TRUE(live);
    const int id = Fd().Fld->GetInteger("Control", 0);
    // The first id names no control, the second the live control of the field made before. "Turn"
    // is 1 so the new field looks turned on; turning it off must clear its own "Control" and leave
    // the other field's widget alive.
    for (const int stale : {id + 1000, id}) {
        ModuleField("EmbedCol", 0, 0, 50, 50,
                    {{"EmbedColClassName", S("TEmbedColForm")}, {"Control", I(stale)}, {"Turn", I(1)}});
        TurnOff();
        EXPECT_TRUE(live) << stale;
        EXPECT_EQ(Fd().Fld->GetInteger("Control", -1), 0) << stale;
    }
}

}  // namespace
