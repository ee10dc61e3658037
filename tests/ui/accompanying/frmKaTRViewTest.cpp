// The vehicle card window: one card or the set made from a declaration's vehicle rows and the spinner
// that steps through it, the card type, the owner type, the commodity code, the reference-bound boxes,
// the owner's identity document and the manufacturers book; and the main window's "Новая" card.
#include "ui/accompanying/frmKaTRView.h"

#include "core/settings/Settings.h"
#include "core/ui/LTimer.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "support/FormScript.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/books/BookServices.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/payment/DocWindowFixture.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A card's sheet number is its index here plus one: sheet 1 is kCardTypes[0] and sheet 3 is
// kCardTypes[2]. The same texts serve as the label on the window and as the answer to the question
// asked for a new card.
const QStringList kCardTypes{u"- Транспортного ср-ва -"_s, u"- Шасси трансп.ср-ва -"_s, u"- Самоходные и др. -"_s};

// Runs the card window against tables written into a test folder. Replies to modal windows are
// queued before the press that opens them, because the press does not return until the window has
// been dealt with.
class KaTRViewTest : public windowtest::DocWindowTest<TfrmKaTRView, TKaTRInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallAccompanyingForms();
        RegisterAccompanyingDocumentModels();
        // The hooks are shared by the whole process, so they are copied before the next line
        // changes them. Swapping the two lines would make TearDown restore the test's own hooks.
        saved_ = ShellHooks();
        InstallDocumentWindowHooks(ShellHooks());
        SetSpravBrowser(RunSpravRequest);
        // The card's field descriptions and working table, as the program's folder has them.
        testsupport::indexedTable(dir, "VARKAR.DBF", {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                                  {{u"FNOM_P"_s, u"1"_s, u"1"_s}}, {"FIELD"});
        // The working table starts with no rows but still needs its FNOM_P index.
        testsupport::indexedTable(dir, "USERKAR.DBF", {{"FNOM_P", 'C', 6, 0}}, {}, {"FNOM_P"});
    }
    // Undoes SetUp's global changes first and lets the base class finish last. The vehicle rows
    // are also global, so they are emptied to keep one test's vehicles from reaching the next.
    void TearDown() override {
        SetSpravBrowser({});
        VehicleRows() = {};
        ShellHooks() = saved_;
        DocWindowTest::TearDown();
    }
    // A card of the sheet, not yet bound.
    static TKaTRInternal* card(int sheet) {
        // The sheet is written as text, though tests read it back as a number. Values outside 1 to
        // 3 are accepted on purpose, for the label test.
        auto* made = new TKaTRInternal;
        made->TypeValue()->SetText(QString::number(sheet));
        return made;
    }
    // The set of cards the program makes from a declaration whose goods item has vehicles of these VINs,
    // through the window's opening, which reads them as cards of the first type.
    TArcDocSet* openFromDeclaration(const QStringList& vins) {
        // A vehicle row without a make code names the make "990", looked up in the makes' book.
        testsupport::indexedTable(dir, "MRK_CAR.DBF", {{"KODMRK", 'C', 3, 0}, {"NAMEMRKCAR", 'C', 30, 0}}, {},
                                  {"KODMRK", "NAMEMRKCAR"});
        // The declaration lives only until this function returns, while the callers go on using
        // the set and its cards. The cards must therefore hold their own data by then.
        TDclMainInternal declaration;
        TBack31Car* rows = static_cast<TAdditionList*>(declaration.Item(1))->CarBackSide();
        for (const QString& vin : vins) {
            auto* row = static_cast<TBackDataItem*>(rows->CreateRow());
            row->SetPairs({u"ID="_s + vin});
            // Positions count from 1, so RowCount() + 1 appends: on an empty list three VINs go to
            // places 1, 2 and 3, the order in which the spinner later meets them.
            rows->PutRow(rows->RowCount() + 1, row);
        }
        TDocOpenSource source;
        source.SourceDocument = &declaration;
        // EXPECT is used because the fatal ASSERT macros cannot appear in a function that returns
        // a value. A failed opening comes back as nullptr, which the caller has to check before
        // using the set.
        EXPECT_EQ(OpenDocumentWindow(TDocOpenRequest{42, 0, {}}, source), 1);
        // The window was created by the opening code, so it is looked up by its kind, 42, and
        // handed to the fixture's form. The cast gives null if a window of another class was
        // opened.
        form.reset(dynamic_cast<TfrmKaTRView*>(FindDocumentWindow(42)));
        EXPECT_TRUE(form);
        return form ? dynamic_cast<TArcDocSet*>(form->Document()) : nullptr;
    }
    // A reference book's first record chosen.
    void chooseFirst() {
        onShow([](TfrmSprav& book) { choose(book, 1); });
    }

  private:
    TShellHooks saved_;
};

TEST_F(KaTRViewTest, EveryControlReachesAHandler) {
    open(42, card(1));
    // Without this check an empty list of names would let the loop below pass without testing
    // anything.
    EXPECT_FALSE(form->HandlerNames().isEmpty());
    for (const QString& name : form->HandlerNames())
        EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString();
}

TEST_F(KaTRViewTest, ASingleCardHidesTheSpinnerAndASetOfOneShowsItDisabled) {
    open(42, card(1));
    EXPECT_FALSE(form->DocNumber()->isVisible());
    EXPECT_FALSE(child<QLabel>(u"lblDocNum"_s)->isVisible());
    // Visibility depends on the document being a set, and the enabled state on there being another
    // card to step to. That is why a set with nowhere to go shows the spinner greyed at 1.
    auto* set = new TArcDocSet(42);
    set->SelectDocument(1);
    // This replaces the first window, so the checks below go through form again and keep no
    // pointer from before.
    open(42, set);
    EXPECT_TRUE(form->DocNumber()->isVisible());
    EXPECT_FALSE(form->DocNumber()->isEnabled());
    EXPECT_EQ(form->DocNumber()->value(), 1);
}

TEST_F(KaTRViewTest, TheSetMadeFromADeclarationIsSteppedThroughWithTheSpinner) {
    TArcDocSet* set = openFromDeclaration({u"WVW1"_s, u"WVW2"_s, u"WVW3"_s});
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->DocumentCount(), 3);
    QSpinBox* spin = form->DocNumber();
    EXPECT_TRUE(spin->isVisible());
    EXPECT_TRUE(spin->isEnabled());
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 3);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(form->Card(), set->Document(1));
    EXPECT_EQ(form->CardType()->text(), kCardTypes[0]);
    EXPECT_EQ(shown(u"VIN"_s), u"WVW1"_s);

    // Card 2 is a chassis with an archive number; the user is typing into the model box.
    set->Document(2)->TypeValue()->SetText(u"2"_s);
    // Card 2 is changed while card 1 is still bound, so its type and number can reach the window
    // only through the step itself.
    set->Document(2)->KeyValue()->SetText(u"12"_s);
    clickBox(u"MODEL"_s);
    QTest::keyClicks(form->FEditor, u"PASSAT"_s);
    // The typed text is still in the editor at this point. The step has to store it in card 1
    // before binding card 2, otherwise PASSAT would be lost or land in the wrong card.
    spin->stepUp();
    EXPECT_EQ(static_cast<TKaTRInternal*>(set->Document(1))->IdTSData->ModelTS->GetText(), u"PASSAT"_s);
    EXPECT_EQ(set->CurrentIndex(), 2);
    EXPECT_EQ(form->Card(), set->Document(2));
    EXPECT_EQ(form->FFillMode, 2);
    EXPECT_EQ(form->CardType()->text(), kCardTypes[1]);
    EXPECT_EQ(shown(u"VIN"_s), u"WVW2"_s);
    EXPECT_TRUE(form->windowTitle().contains(u"архивный номер 12"_s)) << form->windowTitle().toStdString();
    // The cursor stays in the same box after the step, so a user can fill one field across the
    // cards.
    EXPECT_EQ(form->CurrentControl(), child<QWidget>(u"dbeMODEL"_s));

    // A text the box refuses keeps card 2, and the spinner shows card 2 again.
    auto* model = child<TExtLabelVar>(u"dbeMODEL"_s);
    model->OnValidate = [](TExtLabelVar*, bool& valid) { valid = false; };
    clickBox(u"MODEL"_s);
    QTest::keyClicks(form->FEditor, u"?"_s);
    // The spinner moves from 2 to 3 before the refusal is known, so the window has to put the
    // number back as well as keep the card.
    spin->stepUp();
    EXPECT_EQ(set->CurrentIndex(), 2);
    EXPECT_EQ(form->Card(), set->Document(2));
    EXPECT_EQ(spin->value(), 2);
    // The refusing handler is removed so that the text left in the editor is not rejected again
    // when the window is closed.
    model->OnValidate = nullptr;
}

TEST_F(KaTRViewTest, TheCardTypeLabelFollowsTheSheet) {
    // Sheets 0 and 4 lie just outside the valid range and must give an empty label. Sheet 2, for
    // example, expects kCardTypes[1].
    for (int sheet = 0; sheet <= 4; ++sheet) {
        const QString expected = sheet >= 1 && sheet <= 3 ? kCardTypes[sheet - 1] : QString();
        open(42, card(sheet));
        EXPECT_EQ(form->CardType()->text(), expected) << "bound, sheet " << sheet;
        // Moves to a different mode first, so that the next call is a real change: sheet 1 goes by
        // way of 2, the others by way of 1.
        form->SetFillMode(sheet == 1 ? 2 : 1);
        form->SetFillMode(sheet);
        EXPECT_EQ(form->CardType()->text(), expected) << "shown, sheet " << sheet;
    }
}

TEST_F(KaTRViewTest, TheCardTypeIsChosenInARowAndCancelChangesNothing) {
    open(42, card(1));
    script.act([](QDialog& d) {
        auto* first = d.findChild<QAbstractButton*>(u"BTN0"_s);
        auto* second = d.findChild<QAbstractButton*>(u"BTN1"_s);
        // A failed ASSERT leaves only this lambda, not the test, but it does protect the pointers
        // used below.
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(static_cast<QPushButton*>(first)->isDefault());  // the current sheet
        // Equal vertical positions show that the choices are laid out in a row.
        EXPECT_EQ(second->y(), first->y());
        second->click();
    });
    press(u"abtnGR01"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, u"Заполняется карточка:"_s);
    EXPECT_EQ(form->FFillMode, 2);
    EXPECT_EQ(doc->TypeValue()->GetAsInteger(), 2);
    EXPECT_EQ(form->CardType()->text(), kCardTypes[1]);
    // The second question is closed without a choice. Both the window's mode and the card's stored
    // type must stay at 2, the value chosen before.
    script.act([](QDialog& d) { d.reject(); });
    press(u"abtnGR01"_s);
    EXPECT_EQ(form->FFillMode, 2);
    EXPECT_EQ(doc->TypeValue()->GetAsInteger(), 2);
}

TEST_F(KaTRViewTest, TheOwnerTypeStoresTheLetterOfTheChoice) {
    open(42, card(1));
    const std::pair<int, const char16_t*> cases[] = {{0, u"Ю"}, {1, u"Ф"}, {2, u"Ч"}};
    for (const auto& [place, letter] : cases) {
        // The place is captured by value and names the button: place 1 presses BTN1 and must store
        // Ф. The letters all differ, so a value left from the previous pass cannot satisfy the
        // check.
        script.act([place](QDialog& d) { d.findChild<QAbstractButton*>(u"BTN%1"_s.arg(place))->click(); });
        press(u"abtnFaceType"_s);
        EXPECT_EQ(script.asked().back().title, u"Выберите тип собственника"_s);
        EXPECT_EQ(script.asked().back().buttons,
                  (QStringList{u"- Юридическое лицо -"_s, u"- Физическое лицо -"_s, u"- Частное лицо -"_s}));
        EXPECT_EQ(shown(u"LIC"_s), QString::fromUtf16(letter));
    }
}

TEST_F(KaTRViewTest, TheCommodityCodeStartsFromVehiclesWithTheAutosaveHeld) {
    open(42, card(1));
    QStringList asked;
    // Starts as true so that the first pass fails if the book is never called. The list in asked
    // covers the later calls, since it records one entry per call.
    bool timerRan = true;
    // Stands in for the commodity book: it notes the code it was given and the timer's state
    // during the choice, then returns true to report that a code was chosen.
    ValueDocBooks().CommodityCode = [&](TValue* code, bool) {
        asked << code->GetText();
        timerRan = form->FAutoSaveTimer->isActive();
        code->SetText(u"870321"_s);
        return true;
    };
    for (const bool autoSave : {true, false}) {
        Settings()->SetGlobal->AutoSave->Value = autoSave;
        // The timer runs before both presses whatever the setting says, so the check afterwards
        // shows that the setting, not the earlier state, decides whether it is started again.
        form->FAutoSaveTimer->start();
        // Emptied on each pass because the previous choice left 870321 in the card, and the
        // default start of 87 is expected for an empty code.
        doc->OtherTS->Kod_Tov->SetText(QString());
        press(u"abtnKOD_TOV"_s);
        EXPECT_FALSE(timerRan) << autoSave;
        EXPECT_EQ(form->FAutoSaveTimer->isActive(), autoSave);
        EXPECT_EQ(shown(u"KOD_TOV"_s), u"870321"_s);
    }
    // The code being typed is the one the choice starts from.
    clickBox(u"KOD_TOV"_s);
    // Selects the old 870321 so that the typed digits replace it instead of being added to it.
    QTest::keyClick(form->FEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->FEditor, u"8703"_s);
    press(u"abtnKOD_TOV"_s);
    EXPECT_EQ(asked, (QStringList{u"87"_s, u"87"_s, u"8703"_s}));
}

TEST_F(KaTRViewTest, TheTaggedButtonsOpenTheirReferenceValues) {
    const struct {
        const char* table;
        const char16_t* button;
        const char16_t* code;
        const char16_t* name;
    } cases[] = {{"ZVET.DBF", u"abtnColorCode", u"ZVET", u"ZVETF"},
                 {"TIPTS.DBF", u"abtnKodTSType", u"TIPTS", u"TIPTSF"},
                 {"TSKAT.DBF", u"abtnTSKateg", u"KATEGTS", u"KATEGTSF"},
                 {"TIPDV.DBF", u"abtnDvigType", u"TIPDV", u"TIPDVF"},
                 {"VIDDVIG.DBF", u"abtnVIDDVIG", u"VIDDVIG", u"VIDDVIGS"}};
    // The code 12 is the same in all five tables, so the name carries the table's file name. A
    // button that opened the wrong book would show up in the name box.
    for (const auto& c : cases)
        testsupport::indexedTable(dir, c.table, {{"KOD", 'C', 3, 0}, {"NAME", 'C', 30, 0}},
                                  {{u"12"_s, u"Образец "_s + QString::fromLatin1(c.table)}}, {"KOD", "NAME"});
    // The makes' book has its own column names and validity dates, so it is checked apart from the
    // five tables above.
    testsupport::indexedTable(dir, "MRK_CAR.DBF",
                              {{"KODMRK", 'C', 3, 0}, {"NAMEMRKCAR", 'C', 30, 0}, {"NAMEMRKRUS", 'C', 30, 0},
                               {"DATBEG", 'D', 8, 0}, {"DATEND", 'D', 8, 0}},
                              {{u"640"_s, u"VOLKSWAGEN"_s, u"ФОЛЬКСВАГЕН"_s, u"20000101"_s, QString()}},
                              {"KODMRK", "NAMEMRKCAR"});
    open(42, card(1));
    for (const auto& c : cases) {
        chooseFirst();
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(shown(QString::fromUtf16(c.code)), u"12"_s) << c.table;
        EXPECT_EQ(shown(QString::fromUtf16(c.name)), u"Образец "_s + QString::fromLatin1(c.table)) << c.table;
    }
    EXPECT_EQ(vcl::tag(child<QObject>(u"abtnKODMRK"_s)), 6);
    chooseFirst();
    press(u"abtnKODMRK"_s);
    EXPECT_EQ(shown(u"KODMRK"_s), u"640"_s);
    EXPECT_EQ(shown(u"NAMEMRKCAR"_s), u"VOLKSWAGEN"_s);
    // Left without a choice: the colour stays.
    onShow(cancel);
    press(u"abtnColorCode"_s);
    EXPECT_EQ(shown(u"ZVET"_s), u"12"_s);
    // Nothing left pending means that the queued replies were all used, so no press passed without
    // opening its window.
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(KaTRViewTest, TheOwnersDocumentKindShowsTheDocumentLineAgain) {
    // Any table of this name already in the folder is removed first, so record 1 is certain to be
    // the passport written here.
    QFile::remove(dir.qfile("DOCUM.DBF"));
    testsupport::indexedTable(dir, "DOCUM.DBF",
                              {{"KOD", 'C', 2, 0}, {"ABBREV", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"COMMENT", 'C', 40, 0}},
                              {{u"21"_s, u"ПАС"_s, u"Паспорт гражданина"_s, QString()}}, {"KOD", "NAME"});
    open(42, card(1));
    chooseFirst();
    press(u"abtnDUL"_s);
    EXPECT_EQ(shown(u"KOD_DUL"_s), u"21"_s);
    EXPECT_EQ(shown(u"ABBREV_DUL"_s), u"ПАС"_s);
    EXPECT_EQ(shown(u"DUL"_s), u"Паспорт гражданина"_s);
}

TEST_F(KaTRViewTest, TheManufacturersBookFillsCodeAndName) {
    testsupport::indexedTable(dir, "USERIZG.DBF", {{"SKI", 'C', 3, 0}, {"MKI", 'C', 3, 0}, {"NAME", 'C', 40, 0}},
                              {{u"WVW"_s, u"WVW"_s, u"VOLKSWAGEN AG"_s}}, {"SKI"});
    open(42, card(1));
    QString caption;
    QStringList columns;
    // The title and columns are copied while the book is open, before the choice closes it.
    onShow([&](TfrmSprav& book) {
        caption = book.windowTitle();
        columns = book.Columns;
        choose(book, 1);
    });
    press(u"abtnKODIZGOT"_s);
    EXPECT_EQ(caption, u"Справочник изготовителей"_s);
    EXPECT_EQ(columns, (QStringList{u"SKI=Код"_s, u"MKI=Первые символы VIN"_s, u"NAME=Наименование"_s}));
    EXPECT_EQ(shown(u"KODIZGOT"_s), u"WVW"_s);
    EXPECT_EQ(shown(u"IZGOTOV"_s), u"VOLKSWAGEN AG"_s);
    // An empty answer changes nothing.
    onShow(cancel);
    press(u"abtnKODIZGOT"_s);
    // Reads the card itself and not the boxes, to show that a cancelled choice leaves the stored
    // data alone too.
    EXPECT_EQ(doc->IdTSData->MakeOrgan->Okpo->GetText(), u"WVW"_s);
    EXPECT_EQ(doc->IdTSData->MakeOrgan->Name->GetText(), u"VOLKSWAGEN AG"_s);
}

TEST_F(KaTRViewTest, TheMainWindowsNewCardOpensTheWindow) {
    TMainFormTalvir main;
    QAction* item = main.Item(u"mnuCrdNew"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(vcl::tag(item), 700);
    // The reply is queued before the menu click, which asks for the card type. kCardTypes[2] is
    // the third choice and must give type code 3 below.
    answer(kCardTypes[2]);
    main.OnGTDClick(item);
    // This window was opened through the main window and is not held by the fixture's form, so the
    // test deletes it itself, before main goes out of scope.
    QPointer<TDocShowForm> window = FindDocumentWindow(42);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), u"TfrmKaTRView"_s);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentDocument()->ReadTypeCode(0), 3);
    delete window.data();
}

}  // namespace
