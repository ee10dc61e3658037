// The cargo declaration window: its controls and menus reach their handlers by name, the binding and
// the refresh bring the window in line with the declaration, the fill-mode change swaps the parties,
// the life cycle tells the assortment store and keeps font sizes, and the factory makes it for kinds 0
// and 35.
#include "ui/declaration/FormDclView.h"

#include "../../model/boxes/BackRowsTestSupport.h"
#include "DclErrorsTables.h"
#include "DclFormFixture.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/GraphMain.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/WorkArea.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/DocType.h"
#include "ui/declaration/Ranges.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the window against real tables in a temporary folder. `dcl` points into the window, so it
// is valid only until the next `open()` or until `form` is reset. A test that binds a declaration
// by hand leaves `dcl` unset and must not use `goods()`.
class FormDclViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The work folder is set up before the currency tables are written. It is held in an
        // optional so that TearDown can end it at a chosen moment, after the window has gone.
        folder_.emplace(dir);
        makeCurrencies();
    }
    // The currency book (840, 978, 156, 000) and the rates of the window's currencies: 1 USD = 70.
    void makeCurrencies() {
        testsupport::makeCurrencyBooks(dir, {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s},
                                         {u"978"_s, u"ЕВРО"_s, u"EUR"_s},
                                         {u"156"_s, u"ЮАНЬ"_s, u"CNY"_s},
                                         {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
    }
    void TearDown() override {
        // The window goes first because it deletes its declaration, and both must be gone before
        // the work folder they run in is taken away.
        form.reset();
        doc.reset();
        folder_.reset();
    }
    // A declaration of the kind bound to a fresh window.
    template <class Form = TFormDclView>
    void open(int kind, int fillMode = 1) {
        // The new window is fully constructed before the assignment destroys the old one, so in a
        // loop two windows exist for a moment. The old declaration dies with the old window, and
        // so do the recorders and hooks installed on it; a test that loops over `open()` must
        // install them again on every pass.
        form = std::make_unique<Form>();
        // The kind is set before PrepareForm and BindDocument, so both run with it already known.
        form->FDocKind = kind;
        form->PrepareForm();
        auto* made = kind == 0 ? new TDclMainInternal(0) : new TDclMainInternal(uint8_t(kind), u"TTempMainInternal"_s);
        made->SetState(dsCreating);
        // The mode is written as text into the declaration before binding, so BindDocument already
        // finds it there. The declaration is in the creating state for this write and is back to
        // idle before the window sees it.
        made->TypeValue()->SetText(QString::number(fillMode));
        made->SetState(dsIdle);
        form->BindDocument(made);
        // The field is assigned directly, not through the virtual SetFillMode, because applying a
        // mode would rebind against reference books. The window and the declaration therefore
        // start with the same number, for example 12 here and "12" in TypeValue.
        form->FFillMode = fillMode;
        dcl = made;
    }
    // The cast is unchecked: the declaration's current item has to be a goods item, and `dcl` must
    // come from `open()`.
    TAdditionList* goods() const { return static_cast<TAdditionList*>(dcl->CurrentItem()); }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    // Menu entries can be plain actions or submenus. Actions are looked up first, then a QMenu of
    // that name, whose menuAction carries the visibility, text and tag of the submenu's entry. The
    // result is null when neither exists, so callers that expect an entry assert on it.
    QAction* item(const QString& name) const {
        if (auto* a = form->findChild<QAction*>(name))
            return a;
        auto* menu = form->findChild<QMenu*>(name);
        return menu ? menu->menuAction() : nullptr;
    }
    // Every handler records its name when it runs in place of what it does; each name must have one that
    // the window's own install code registered.
    QStringList recordHandlers() {
        // The recorders append to `calls` through this pointer. Setting up a declaration can
        // itself fire handlers, so tests clear the list just before the event they examine.
        QStringList* log = &calls;
        for (const QString& name : form->HandlerNames()) {
            EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString() << " reaches no handler";
            // The check above has to come before this assignment, since afterwards the name would
            // have a handler in any case. From here on nothing the handlers normally do takes
            // place in this window.
            form->Handlers[name] = [log, name](const TDclEvent&) { log->append(name); };
        }
        return form->HandlerNames();
    }

    treetest::TempDir dir;
    std::optional<dcltest::DclWorkFolder> folder_;
    std::unique_ptr<TFormDclView> form;
    std::unique_ptr<TArcDocSetOrOne> doc;
    TDclMainInternal* dcl = nullptr;
    QStringList calls;
};

// The window deletes its document; the fixture's pointer only looks.
struct Fire {
    // Calls the control's change event directly with an empty old text and "X" as the new one. The
    // accept flag is passed because the signature needs it, and its result is ignored: the
    // recorders do not touch it.
    static void change(TExtLabelVar* label) {
        QString now = u"X"_s;
        bool action = true;
        label->OnChange(label, QString(), now, action);
    }
};

// Fires one event per row on a window whose handlers are all replaced by recorders, then compares
// the first recorded name with the expected one. No real handler runs, so the rows do not
// influence each other through the declaration.
TEST_F(FormDclViewTest, ControlsAndEventsReachTheirHandlers) {
    open(0);
    recordHandlers();
    enum Event { Click, Change, Have, Valid, Enter, Trigger, Show };
    struct Case {
        const char16_t* control;
        Event event;
        const char16_t* handler;
    };
    // The handler cannot be worked out from the control's name, so each pair is spelled out. Five
    // buttons, from abtnFV11 to abtnFV14CNTC, share abtnFV2FClick, while one control can lead to
    // different handlers by event: dbeFV2L goes to dbeFV8LHaveChanged on Have and to
    // dbeINNValidate on Valid.
    const Case cases[] = {
        {u"abtnFV1A", Click, u"abtnFV1AClick"},         {u"dbeFV1A", Change, u"dbeFV1AChange"},
        {u"dbeFV1A", Have, u"dbeFV1AHaveChanged"},      {u"dbeFV1B", Change, u"dbeFV1BChange"},
        {u"abtnFV11", Click, u"abtnFV2FClick"},         {u"dbeFV15", Change, u"dbeFV15AChange"},
        {u"dbeFV15A", Change, u"dbeFV15AChange"},       {u"abtnFV16", Click, u"abtnFV16Click"},
        {u"dbeFV16", Have, u"dbeFV16HaveChanged"},      {u"dbeFV17A", Have, u"dbeFV17HaveChanged"},
        {u"abtnGRAVal", Click, u"abtnGRAClick"},        {u"abtnGRA_RubB", Click, u"abtnGRA_RubBClick"},
        {u"abtnGR9", Click, u"abtnGR9Click"},           {u"abtnFV9EA", Click, u"abtnFV2KAClick"},
        {u"abtnFV9UK_D", Click, u"abtnFV54AClick"},     {u"sbtnFV9HD_1", Click, u"sbtnFV2HD_1Click"},
        {u"dbeFV9A__", Valid, u"dbeOKPOValidate"},      {u"dbeFV9L", Valid, u"dbeINNValidate"},
        {u"abtnFV18B", Click, u"abtnFV18BClick"},       {u"dbeFV18", Enter, u"dbeFV18Enter"},
        {u"abtnFV19", Click, u"abtnFV19Click"},         {u"dbeFV19", Have, u"dbeFV19HaveChanged"},
        {u"abtnFV21B", Click, u"abtnFV2FClick"},        {u"abtnTransp26", Click, u"abtnTransp25Click"},
        {u"abtnCustom29", Click, u"abtnCustom29Click"}, {u"dbeFV29B", Have, u"dbeFV29BHaveChanged"},
        {u"abtnFV30", Click, u"abtnFV30Click"},         {u"abtnGR20a", Click, u"abtnGR20aClick"},
        {u"abtnUslov20", Click, u"abtnUslov20Click"},   {u"abtnCountry22", Click, u"abtnCountry22Click"},
        {u"dbeFV22A", Have, u"dbeFV22HaveChanged"},     {u"dbeFV23", Change, u"dbeFV23Change"},
        {u"dbeFV23", Have, u"dbeFV22HaveChanged"},      {u"abtnDeal24", Click, u"abtnDeal24Click"},
        {u"dbeFV24B", Have, u"dbeFV24BHaveChanged"},    {u"abtnBank28", Click, u"abtnBank28Click"},
        {u"dbeFV28D", Valid, u"dbeFV28DValidate"},      {u"abtnGR02", Click, u"abtnGR02Click"},
        {u"dbeFV2A__", Have, u"dbeFV2A__HaveChanged"},  {u"dbeFV2L", Have, u"dbeFV8LHaveChanged"},
        {u"dbeFV2L", Valid, u"dbeINNValidate"},         {u"abtnFV8HD_3", Click, u"abtnFV2FClick"},
        {u"dbeFV8A__", Have, u"dbeFV8A__HaveChanged"},  {u"sbtnFV8HD_1", Click, u"sbtnFV2HD_1Click"},
        {u"abtnGR14", Click, u"abtnGR14Click"},         {u"abtnFV14CNTC", Click, u"abtnFV2FClick"},
        {u"dbeFV14M", Have, u"dbeFV14MHaveChanged"},    {u"dbeFV14A__", Valid, u"dbeOKPOValidate"},
        {u"abtnRANG", Click, u"abtnRANGClick"},         {u"dbeFV31A", Change, u"dbeFV31AGChange"},
        {u"dbeFV31_10", Change, u"dbeFV31AGChange"},    {u"dbeFV31K", Change, u"dbeFV38Change"},
        {u"dbeFV31_PWR", Have, u"GR47HaveChanged"},     {u"abtnFV31C", Click, u"abtnFV31CClick"},
        {u"abtnFV31N", Click, u"abtnGR41Click"},        {u"abtnFV31B", Click, u"OnBackClick"},
        {u"dbeRST", Have, u"GR47HaveChanged"},          {u"abtnTNVED", Click, u"abtnTNVEDClick"},
        {u"dbeFV33", Change, u"dbeFV33Change"},         {u"dbeFV33", Have, u"dbeFV33HaveChanged"},
        {u"abtnFV34", Click, u"abtnFV2FClick"},         {u"dbeFV34", Have, u"dbeFV34HaveChanged"},
        {u"dbeFV35", Change, u"dbeFV35Change"},         {u"abtnFV36E", Click, u"abtnPrefClick"},
        {u"dbeFV36A", Have, u"dbeFV36AHaveChanged"},    {u"abtnFV37A", Click, u"abtnFV1AClick"},
        {u"abtnFV37C", Click, u"abtnFV37CClick"},       {u"dbeFV38", Change, u"dbeFV38Change"},
        {u"abtnFV39C", Click, u"abtnGR41Click"},        {u"abtnGR41", Click, u"abtnGR41Click"},
        {u"dbeFV41A", Have, u"dbeFV41AHaveChanged"},    {u"dbeFV42", Change, u"dbeFV42Change"},
        {u"abtnFV42NV", Click, u"abtnFV42NVClick"},     {u"abtnGR43", Click, u"abtnGR43Click"},
        {u"abtnGR43A", Click, u"abtnGR43AClick"},       {u"abtnGR44", Click, u"abtnGR44Click"},
        {u"dbeFV45", Change, u"dbeFV45Change"},         {u"dbeFV45", Have, u"GR47HaveChanged"},
        {u"dbeFV45NV", Change, u"dbeFV42Change"},       {u"dbeFVNBLANK_T", Change, u"dbeFVNBLANK_TChange"},
        {u"abtnFV52A", Click, u"abtnFV30Click"},        {u"abtnFV52C", Click, u"abtnFV54AClick"},
        {u"abtnDecl", Click, u"abtnDeclClick"},         {u"abtnFV54D_B", Click, u"abtnFV54AClick"},
        {u"abtnFV50A", Click, u"abtnGR14Click"},        {u"mnuGraph47Calc", Trigger, u"abtnGR47Click"},
        {u"mnuGraph47CalcAll", Trigger, u"mnu47AllClick"}, {u"mnuGraph47RANG", Trigger, u"abtnRANGClick"},
        {u"mnuGraphBCalc", Trigger, u"abtnGRBClick"},   {u"mnuPlat", Trigger, u"mnuPlatClick"},
        {u"mnuTamCost", Trigger, u"mnuTamCostClick"},   {u"mnu47Current", Trigger, u"abtnGR47Click"},
        {u"mnu47All", Trigger, u"mnu47AllClick"},       {u"N7", Trigger, u"mnuPlatClick"},
        {u"mnuGrBAllRub", Trigger, u"abtnGRBClick"},    {u"mnuG50MHC", Trigger, u"OnBackClick"},
        {u"mnuStalvek2", Trigger, u"mnuStalvekClick"},  {u"mnuSys", Show, u"mnuSysClick"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.control);
        calls.clear();
        switch (c.event) {
            case Click:
                ASSERT_NE(child<QAbstractButton>(name), nullptr) << name.toStdString();
                // A programmatic click does nothing on a disabled button, so a row here also
                // requires that its button is enabled right after binding. The button need not be
                // visible.
                child<QAbstractButton>(name)->click();
                break;
            case Change:
                ASSERT_NE(child<TExtLabelVar>(name), nullptr) << name.toStdString();
                Fire::change(child<TExtLabelVar>(name));
                break;
            case Have:
                child<TExtLabelVar>(name)->OnHaveChanged(child<TExtLabelVar>(name));
                break;
            case Valid: {
                bool valid = true;
                child<TExtLabelVar>(name)->OnValidate(child<TExtLabelVar>(name), valid);
                break;
            }
            case Enter:
                child<TExtLabelVar>(name)->setFocus();
                {
                    // The window is never shown in this test, so setFocus alone delivers no focus
                    // event. It is sent by hand to make the enter handler run.
                    QFocusEvent focusIn(QEvent::FocusIn);
                    QCoreApplication::sendEvent(child<TExtLabelVar>(name), &focusIn);
                }
                break;
            case Trigger:
                ASSERT_NE(item(name), nullptr) << name.toStdString();
                item(name)->trigger();
                break;
            case Show:
                // Emits the menu's signal by name, which runs the connected handler without
                // popping up a menu that would wait for the user.
                QMetaObject::invokeMethod(form->findChild<QMenu*>(name), "aboutToShow");
                break;
        }
        // `value(0)` yields an empty string when nothing was recorded, so a dead control fails
        // with its name instead of reading past the end of the list. Further handlers that run
        // after the first are not checked.
        EXPECT_EQ(calls.value(0), QString::fromUtf16(c.handler)) << name.toStdString();
    }
}

TEST_F(FormDclViewTest, TagsCaptionsAndMenusAreThoseOfTheWindow) {
    open(0);
    struct Case {
        const char16_t* name;
        int tag;
        const char16_t* caption;
    };
    // A null caption means that the text is not compared, only the tag. Captions include the "&"
    // that marks the keyboard shortcut, so moving the shortcut letter fails the test too.
    const Case buttons[] = {
        {u"abtnGRARub", 1, nullptr},  {u"abtnGRAVal", 2, nullptr},     {u"abtnTransp25", 25, nullptr},
        {u"abtnFV31B", 4, nullptr},   {u"abtnFV36C", 3, nullptr},      {u"abtnFV39C", 2, nullptr},
        {u"abtnFV50C_2", 3, nullptr}, {u"sbtnFV9HD_1", 9, u"Головная организация"},
        {u"sbtnFV8HD_1", 8, u"ПОКУПАТЕЛЬ"}, {u"sbtnFV2HD_1", 0, u"ПРОДАВЕЦ"}, {u"btnGR47", 0, u"Расчет гр.47"},
        {u"btnGraphB", 0, u"&B."},    {u"btnG31_IDelItem", 0, u"Удалить источник"},
        {u"btErrClose", 0, u"&Закрыть"}, {u"btnVerno", 0, u"&Исправить"}, {u"btnGoTo", 0, u"Пере&ход"},
    };
    for (const Case& c : buttons) {
        auto* b = child<QAbstractButton>(QString::fromUtf16(c.name));
        ASSERT_NE(b, nullptr) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(vcl::tag(b), c.tag) << QString::fromUtf16(c.name).toStdString();
        if (c.caption) {
            EXPECT_EQ(b->text(), QString::fromUtf16(c.caption));
        }
    }
    const Case menus[] = {
        {u"mnuDocMan", 0, u"Создать на базе ГТД..."}, {u"N13", 0, u"Внести в книгу операций"},
        {u"mnuGrBVal", 1, u"Все сборы в валюту"},     {u"mnuGrBRubVal", 3, u"Сборы в рублях и валюте"},
        {u"mnuG18", 0, u"Графа 18"},                  {u"mnuG53", 8, u"Графа 53"},
        {u"mnuG33_549", 9, u"Графа 33 соотв. товаров по ГТД и ДКД"},
        {u"mnuDDTEC", 16, u"Соотв. представл. док-тов ДКД/МДП (файл DCLDDTEC)"},
        {u"mnuVerno", 0, u"Исправить ошибку"},        {u"mnuStalvek1", 1, u"Импорт из SP..."},
    };
    for (const Case& c : menus) {
        // `item()` resolves both kinds of entry, so submenus and plain commands can stand in one
        // table.
        QAction* a = item(QString::fromUtf16(c.name));
        ASSERT_NE(a, nullptr) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(vcl::tag(a), c.tag);
        EXPECT_EQ(a->text(), QString::fromUtf16(c.caption));
    }
    EXPECT_EQ(form->windowTitle().contains(u"декларации"_s) || !form->windowTitle().isEmpty(), true);
    EXPECT_EQ(child<QCheckBox>(u"dbeFV47DOUBLE"_s)->text(), u"&Двойные сборы за ТО"_s);
    EXPECT_EQ(child<QCheckBox>(u"cbSynchronize"_s)->toolTip(),
              u"Синхронизация записей\r\nпротокола ошибок с полями\r\nдокумента."_s);
    // The goods combo must be the very same object as the one found by name. Code that uses
    // FGoodsCombo and code that looks up "dbeFV32" would otherwise work on two different lists.
    EXPECT_EQ(child<QComboBox>(u"dbeFV32"_s), form->FGoodsCombo);
    // Every value box of the model's goods item has its control.
    for (const char* name : {"dbeFV31DESC", "dbeCARBACKM", "dbeFV44DESC", "dbeFV44DESC_", "dbeFV50MHC", "dbeFVDFREETXT"})
        EXPECT_NE(child<TExtMemo>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"pnlG09", "PnlFV9HD_1", "pnlG28_", "pnlG02", "pnlFV2HD_1", "pnlG08", "pnlG14",
                             "pnlG47", "pnlCARBACKM", "pnlG31C1", "pnlG50", "pnlErrors", "spltErrors"})
        EXPECT_NE(child(QString::fromLatin1(name)), nullptr) << name;
}

// Kind 0 shows the entry for creating documents from the declaration and kind 35 hides it. Binding
// must also leave the declaration idle and hand back the same pointer, not a copy.
TEST_F(FormDclViewTest, BindingShowsTheManagerItemOnlyForTheDeclaration) {
    for (int kind : {0, 35}) {
        open(kind);
        EXPECT_EQ(item(u"mnuDocMan"_s)->isVisible(), kind == 0) << kind;
        EXPECT_EQ(dcl->GetState(), dsIdle);
        EXPECT_EQ(form->Declaration(), dcl);
    }
}

TEST_F(FormDclViewTest, BindingKeepsAGivenDollarRate) {
    auto* made = new TDclMainInternal(0);
    // The rate is set before binding, since binding is the moment when an empty rate is filled in.
    // A value already present, 91.5, has to survive although the fixture's table says 70.
    made->FV_Dollar->SetAsFloat(91.5);
    form = std::make_unique<TFormDclView>();
    form->PrepareForm();
    form->BindDocument(made);
    EXPECT_DOUBLE_EQ(made->FV_Dollar->GetAsFloat(), 91.5);

    // None given: the window's dollar item's rate.
    auto* blank = new TDclMainInternal(0);
    // Replacing the window deletes the first declaration with it, so `made` must not be used from
    // here on.
    form = std::make_unique<TFormDclView>();
    form->PrepareForm();
    form->BindDocument(blank);
    EXPECT_DOUBLE_EQ(blank->FV_Dollar->GetAsFloat(), form->FUsdItem->Kurs()->GetAsFloat());
    // Pins the actual number: the first comparison would also hold if both sides were zero. The 70
    // comes from the rates written by the fixture.
    EXPECT_DOUBLE_EQ(blank->FV_Dollar->GetAsFloat(), 70.0);
}

// Modes 11 and 39 turn box 45 into the cost of processing, with its own title and hint; 12 and 1
// stand for the ordinary customs value. Mode 12 also differs from the rest in the title of box 14.
TEST_F(FormDclViewTest, RefreshFollowsTheFillMode) {
    struct Case {
        int mode;
        const char16_t* title45;
        const char16_t* hint45;
    };
    const Case cases[] = {
        {11, u"45.Стоимость переработки", u"Стоимость переработки + стоимость отечественных материалов"},
        {39, u"45.Стоимость переработки", u"Стоимость переработки + стоимость отечественных материалов"},
        {12, u"45.Таможенная стоимость", u"Таможенная стоимость товара"},
        {1, u"45.Таможенная стоимость", u"Таможенная стоимость товара"},
    };
    for (const Case& c : cases) {
        open(0, c.mode);
        // The title is spoiled first, so finding the standard text afterwards proves that the
        // refresh wrote it. In mode 12 the refresh must not put that text there.
        child<QLabel>(u"labG142"_s)->setText(u"?"_s);
        form->RefreshView();
        EXPECT_EQ(child<QLabel>(u"labG45"_s)->text(), QString::fromUtf16(c.title45)) << c.mode;
        EXPECT_EQ(child(u"dbeFV45"_s)->toolTip(), QString::fromUtf16(c.hint45)) << c.mode;
        EXPECT_EQ(child<QLabel>(u"labG142"_s)->text() == u"14.Декларант/представитель", c.mode != 12) << c.mode;
        EXPECT_FALSE(child<QCheckBox>(u"dbeFV47DOUBLE"_s)->isChecked());
        EXPECT_FALSE(child<QCheckBox>(u"dbeFV47DOUBLE"_s)->isEnabled());
        // Role 4 is demanded for modes 11, 39 and 1. For mode 12 the test sets no particular role.
        EXPECT_EQ(dcl->tzGR14->Role, c.mode != 12 ? 4 : dcl->tzGR14->Role);
    }
}

// The licence number and the registration code exclude each other. Whichever is filled stays
// editable and the other becomes read-only, and the second half shows that the choice is made anew
// at each refresh, not fixed by the first.
TEST_F(FormDclViewTest, RefreshOfBox14LicenceAndRegistration) {
    open(0);
    dcl->tzGR14->LicN->SetText(u"0123/00"_s);
    form->RefreshView();
    EXPECT_EQ(dcl->tzGR14->LicN->GetState(), fsEditable);
    EXPECT_EQ(dcl->tzGR14->RTN->Code()->GetState(), fsReadOnly);

    dcl->tzGR14->LicN->SetText(QString());
    // The code is still read-only from the first refresh, and it is filled here through
    // SetTextDirect, not SetText. The licence must be emptied as well, because the first half
    // showed what a filled licence does.
    dcl->tzGR14->RTN->Code()->SetTextDirect(u"10000000"_s);
    form->RefreshView();
    EXPECT_EQ(dcl->tzGR14->RTN->Code()->GetState(), fsEditable);
    EXPECT_EQ(dcl->tzGR14->LicN->GetState(), fsReadOnly);
}

// For kind 35 the refresh replaces whatever box 29 holds with a reference to box 50. The second
// refresh shows that repeating it changes nothing more, and the declaration must come out idle
// even though the refresh wrote into it.
TEST_F(FormDclViewTest, TemporaryDeclarationRefersBox29ToBox50) {
    open(35);
    dcl->tzGR29->NameValue()->SetText(u"ТАМОЖНЯ"_s);
    form->RefreshView();
    EXPECT_EQ(dcl->tzGR29->NameValue()->GetText(), u"СМ.ГРАФУ 50"_s);
    form->RefreshView();
    EXPECT_EQ(dcl->tzGR29->NameValue()->GetText(), u"СМ.ГРАФУ 50"_s);
    EXPECT_EQ(dcl->GetState(), dsIdle);
}

TEST_F(FormDclViewTest, RefreshOfBoxCAndBox43BySettings) {
    for (bool on : {false, true}) {
        // Both settings are in place before the window is made, and each pass opens a fresh one.
        // With a setting off, the refresh both locks the field and erases the text put in below;
        // with it on, the text stays and can be edited. Box 19 is read-only either way.
        Settings()->SetAccess->OpenC->Value = on;
        Settings()->SetAccess->Open43->Value = on;
        open(0);
        dcl->tzGRC->Str(1)->SetText(u"СТРОКА"_s);
        goods()->Correct43()->CorrectTS->SetText(u"1"_s);
        form->RefreshView();
        EXPECT_EQ(dcl->tzGRC->Str(1)->GetEditable(), on) << on;
        EXPECT_EQ(dcl->tzGRC->Str(1)->GetText().isEmpty(), !on) << on;
        EXPECT_EQ(goods()->Correct43()->CorrectTS->GetEditable(), on) << on;
        EXPECT_EQ(goods()->Correct43()->CorrectTS->GetText().isEmpty(), !on) << on;
        EXPECT_EQ(dcl->tzGR19->GetState(), fsReadOnly);
    }
}

// Refreshing compares the goods code with the vehicle rows on the back of the declaration. For
// 010121000 with rows present, "yes" runs DeleteBackRows(3) and one ClearCarTable, then hides the
// car controls; "no" leaves rows and controls alone. A seven-digit code raises no question even
// when rows exist.
TEST_F(FormDclViewTest, BackRowsWithoutAPlaceAreOfferedForDeletion) {
    struct Case {
        QString code;
        bool carRows;
        int answer;
        bool asked;
        bool deleted;
        bool carItemShown;
    };
    const Case cases[] = {
        {u"870310100"_s, true, rtl::mrYes, false, false, true},   // a vehicle code keeps its rows
        {u"010121000"_s, true, rtl::mrYes, true, true, false},    // "Да" deletes them
        {u"010121000"_s, true, rtl::mrNo, true, false, true},     // "Нет" keeps the car item
        {u"010121000"_s, false, rtl::mrYes, false, false, false}, // nothing to ask about
        {u"0101210"_s, true, rtl::mrYes, false, false, false},    // not a full code
    };
    for (const Case& c : cases) {
        open(0);
        QList<int> deleted;
        int cleared = 0;
        // The three hooks replace the real tables and claim rows for kind 3 only, so no other kind
        // of back rows can raise a question. They capture this pass's locals, so the window must
        // not be refreshed after the pass ends; the next `open()` replaces it.
        form->HasBackRows = [&](int kind) { return kind == 3 && c.carRows; };
        form->DeleteBackRows = [&](int kind) { deleted << kind; };
        form->ClearCarTable = [&] { ++cleared; };
        {
            // This questioner lives in an inner scope so that the messages raised by setting the
            // code are answered here and are not counted among the questions of the refresh.
            // Eighty answers are a generous supply, not an expected count.
            rtl::ScriptedQuestioner noTariff;  // the tariff's tables are not there to give the rates
            for (int i = 0; i < 80; ++i)
                noTariff.answer(rtl::mrOk);
            goods()->Good()->Code()->SetText(c.code);
        }
        rtl::ScriptedQuestioner answers;
        // An answer is supplied even in the rows that expect no question. An unwanted question is
        // then answered and shows up in the count below.
        answers.answer(c.answer);
        form->RefreshView();
        EXPECT_EQ(answers.questions().size() == 1, c.asked) << c.code.toStdString();
        if (c.asked) {
            EXPECT_EQ(answers.questions().at(0).title, u"Очистить данные?"_s);
        }
        EXPECT_EQ(deleted == QList<int>{3}, c.deleted) << c.code.toStdString();
        EXPECT_EQ(cleared == 1, c.deleted);
        // The menu entry, the button and the global flag must agree. They stay on for a vehicle
        // code and also when the user declined to delete, because the rows are then still there to
        // be edited.
        EXPECT_EQ(item(u"mnuG31Car"_s)->isVisible(), c.carItemShown) << c.code.toStdString();
        EXPECT_EQ(!child(u"sbAvtoBack"_s)->isHidden(), c.carItemShown);
        EXPECT_EQ(MyGlobal().CarDescription, c.carItemShown);
    }
}

// Rows of kind 14 do not belong to the regime of this declaration, so the refresh offers to delete
// them. The menu entry for them is hidden whichever way the user answers; the answer decides only
// about the data.
TEST_F(FormDclViewTest, CarrierDataOfAnotherRegimeIsOfferedForDeletion) {
    for (int answer : {rtl::mrYes, rtl::mrNo}) {
        open(0);
        QList<int> deleted;
        form->HasBackRows = [&](int kind) { return kind == 14; };
        form->DeleteBackRows = [&](int kind) { deleted << kind; };
        rtl::ScriptedQuestioner answers;
        answers.answer(answer);
        form->RefreshView();
        // This must be an assertion that stops the test, since the next line reads the first
        // question.
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_TRUE(answers.questions()[0].text.startsWith(u"Обнаружены данные о взаимодействии"_s));
        EXPECT_EQ(deleted, answer == rtl::mrYes ? QList<int>{14} : QList<int>{});
        EXPECT_FALSE(item(u"mnuG50MHC"_s)->isVisible());
    }
}

TEST_F(FormDclViewTest, RateChangesOfTheWindowsCurrenciesRecountBox22) {
    open(0);
    recordHandlers();
    dcl->tzGR22a->Code()->SetText(u"156"_s);
    // Box 22 is in currency 156, yet 978 and 840 start the recount as well, as they are the
    // window's own currencies. A change of 392, which the window does not use, must start nothing.
    for (const auto& [code, runs] : {std::pair{u"156"_s, true}, std::pair{u"978"_s, true},
                                     std::pair{u"840"_s, true}, std::pair{u"392"_s, false}}) {
        // Also discards what setting the code of box 22 may have recorded above.
        calls.clear();
        form->RateChanged(code);
        EXPECT_EQ(calls == QStringList{u"dbeFV22HaveChanged"_s}, runs) << code.toStdString();
    }
}

// The setting is read again each time the menu handler runs, so a change made while the window is
// open takes effect without reopening it. The handler is called directly once and once through the
// menu's signal, which proves the connection too.
TEST_F(FormDclViewTest, BrokerBookItemFollowsTheSettingAtEachOpeningOfTheMenu) {
    Settings()->SetBrocker->BROCKER_USE->Value = true;
    open(0);
    EXPECT_TRUE(item(u"N13"_s)->isVisible());
    Settings()->SetBrocker->BROCKER_USE->Value = false;
    form->mnuSysClick();
    EXPECT_FALSE(item(u"N13"_s)->isVisible());
    // Opening the "=" menu shows the item again once the setting is back on.
    Settings()->SetBrocker->BROCKER_USE->Value = true;
    QMetaObject::invokeMethod(form->findChild<QMenu*>(u"mnuSys"_s), "aboutToShow");
    EXPECT_TRUE(item(u"N13"_s)->isVisible());
}

TEST_F(FormDclViewTest, StoredFontSizesAreTakenAndTheDesignSizeForgotten) {
    const QString ini = WorkDir + u"TALVIR.INI"_s;
    {
        auto probe = std::make_unique<TFormDclView>();
        // The design size is read from a window that was constructed but not prepared, because
        // PrepareForm is what applies the stored sizes. Nothing has been written to the file yet
        // at this point.
        const int design = probe->findChild<QWidget*>(u"dbeFV31DESC"_s)->font().pointSize();
        win::IniFile file(ini);
        file.writeString(u"TFormDclView"_s, u"dbeFV31DESC.Font.Size"_s, QString::number(design + 4));
        // This stored size equals the design size and so carries no information. PrepareForm is
        // expected to drop the key, while the one that differs by 4 is applied and kept.
        file.writeString(u"TFormDclView"_s, u"dbeFV44DESC.Font.Size"_s, QString::number(design));
        form = std::make_unique<TFormDclView>();
        form->PrepareForm();
        EXPECT_EQ(child(u"dbeFV31DESC"_s)->font().pointSize(), design + 4);
        EXPECT_EQ(child(u"dbeFV44DESC"_s)->font().pointSize(), design);
    }
    // A second reader is opened after the window was prepared, to see what is on disk and not what
    // the first object remembers.
    const win::IniFile file(ini);
    EXPECT_FALSE(file.readString(u"TFormDclView"_s, u"dbeFV31DESC.Font.Size"_s, QString()).isEmpty());
    EXPECT_TRUE(file.readString(u"TFormDclView"_s, u"dbeFV44DESC.Font.Size"_s, QString()).isEmpty());
}

TEST_F(FormDclViewTest, ShowingTellsTheAssortmentStoreAndCallsTheHooks) {
    open(0);
    int locks = 0, marks = 0;
    // The hooks are replaced after `open()`, so the counts cover FormShow alone and not the
    // preparation and binding before it.
    form->LockRegimeBoxes = [&] { ++locks; };
    form->UpdateConditionalMark = [&] { ++marks; };
    // The number is typed into the control, not into the document's field, and FormShow must pass
    // this text on to the global values as the declaration number.
    child<TExtLabelVar>(u"dbeFV7"_s)->SetTextValue(u"10000000/151226/0000001"_s);
    form->FormShow();
    EXPECT_TRUE(MyGlobal().DeclarationShown);
    EXPECT_EQ(MyGlobal().DeclNumber, u"10000000/151226/0000001"_s);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(marks, 1);
    auto* grid = form->findChild<TDrawGrid*>(u"dbeFV47"_s);
    const int widths[] = {50, 90, 50, 60, 40, 90, 50};
    // Column 0 is not checked; columns 1 to 7 take their widths from the array at index c - 1.
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(grid->ColWidth(c), widths[c - 1]) << c;
    form->FormHide();
    EXPECT_FALSE(MyGlobal().DeclarationShown);
}

// While a party panel is rolling, the close is refused but remembered in CloseRequested. Once the
// depth is back to 0 the same query succeeds.
TEST_F(FormDclViewTest, ClosingWaitsForARollingPartyPanel) {
    open(0);
    form->RollDepth = 1;
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_TRUE(form->CloseRequested);
    form->RollDepth = 0;
    EXPECT_TRUE(form->FormCloseQuery());
}

TEST_F(FormDclViewTest, TheCheckedCorrectionGoesThroughTheDocumentAndMarksTheRow) {
    // The check's names of the declaration's fields: G311 is box 13 here.
    treetest::makeTable(dir.file("ERR_COR.DBF"), {{"DOCID", 'C', 6, 0}, {"EXTERN", 'C', 20, 0}, {"INNER", 'C', 20, 0}},
                        {{u"000001"_s, u"G311"_s, u"FV13"_s}});
    struct Case {
        const char16_t* field;
        const char16_t* verno;
        bool marked;
        size_t questions;
        const char16_t* box13;
    };
    // The correction is cut at the first "<", and the spaces before it are kept: "НОВОЕ  <из
    // описи" writes "НОВОЕ  ". With "<НОВОЕ" nothing is left, so the row stays unmarked and no
    // message appears. G311 reaches box 13 through the ERR_COR row made above.
    const Case cases[] = {
        {u"G311", u"НОВОЕ  <из описи", true, 0, u"НОВОЕ  "},
        {u"G999", u"НОВОЕ", false, 1, u""},  // a name the document does not know writes nothing
        {u"G311", u"<НОВОЕ", false, 0, u""},
    };
    for (const Case& c : cases) {
        open(0);
        const std::string path = dcltest::makeErrorsTables(dir);
        form->szErrors->SetNormalName(StoredFolder(dir.folder()) + u"ERRORS.DBF"_s);
        ASSERT_EQ(form->szErrors->OpenWithRetry(), 1);
        form->ShowCheckErrors(true);
        // The row is edited and posted through the window's own table, so the popup command below
        // works on the current row with these values already stored.
        ASSERT_TRUE(form->szErrors->StartEdit());
        form->szErrors->findField(u"FIELD"_s)->setAsString(QString::fromUtf16(c.field));
        form->szErrors->findField(u"VERNO"_s)->setAsString(QString::fromUtf16(c.verno));
        form->szErrors->post();
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        // While the list shows, the panel's buttons are hidden: the grid's popup item corrects.
        ASSERT_TRUE(form->btnVerno->isHidden());
        form->mnuVerno->trigger();
        // The row is marked as corrected only when the text has really reached the document.
        EXPECT_EQ(form->szErrors->FieldAsBool(u"KB"_s), c.marked) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(answers.questions().size(), c.questions);
        EXPECT_EQ(dcl->tzGR13->GetText(), QString::fromUtf16(c.box13));
        // The popup's other item goes to the box the row names.
        if (c.marked) {
            form->mnuGoTo->trigger();
            QWidget* at = form->CurrentControl();
            EXPECT_EQ(at ? at->objectName().toStdString() : std::string(), "dbeFV13");
        }
        form->ShowCheckErrors(false);
        // Hiding the error list also removes its table from the disk. Each pass therefore makes
        // the table again before opening it.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    }
}

// Names move with the direction, tax numbers stay with the box. For a change from import to
// export, box 2 ends up with "ПОЛУЧАТЕЛЬ" but still has 7700000001.
TEST_F(FormDclViewTest, AChangeOfDirectionSwapsBoxes2And8EachKeepingItsInn) {
    struct Case {
        const char16_t* before;
        const char16_t* after;
        bool swapped;
    };
    const Case cases[] = {{u"ИМ", u"ЭК", true}, {u"ИМ", u"ИМ", false}, {u"ЭК", u"ИМ", true}};
    for (const Case& c : cases) {
        open(0);
        const uint8_t state = dcl->GetState();
        // The parties are filled in while the declaration is loading, and the state it had before
        // is put back afterwards, so the starting data is in place before the change under test.
        dcl->SetState(dsLoading);
        dcl->tzGR01->RType()->SetText(QString::fromUtf16(c.before));
        dcl->tzGR02->Name->SetText(u"ОТПРАВИТЕЛЬ"_s);
        dcl->tzGR02->Inn->SetText(u"7700000001"_s);
        dcl->tzGR08->Name->SetText(u"ПОЛУЧАТЕЛЬ"_s);
        dcl->tzGR08->Inn->SetText(u"7700000002"_s);
        dcl->SetState(state);
        // The direction before the change has to be noted here, between the two writes of box 1.
        // FillModeChanged compares it with the current direction: equal means no swap, as in the
        // middle row.
        form->ImportBeforeFillMode = dcl->IsImport();
        dcl->SetState(dsLoading);
        dcl->tzGR01->RType()->SetText(QString::fromUtf16(c.after));
        dcl->SetState(state);
        form->FillModeChanged();
        EXPECT_EQ(dcl->tzGR02->Name->GetText(), c.swapped ? u"ПОЛУЧАТЕЛЬ"_s : u"ОТПРАВИТЕЛЬ"_s);
        EXPECT_EQ(dcl->tzGR08->Name->GetText(), c.swapped ? u"ОТПРАВИТЕЛЬ"_s : u"ПОЛУЧАТЕЛЬ"_s);
        EXPECT_EQ(dcl->tzGR02->Inn->GetText(), u"7700000001"_s);
        EXPECT_EQ(dcl->tzGR08->Inn->GetText(), u"7700000002"_s);
    }
}

TEST_F(FormDclViewTest, NoticesRedisplayTheRateBoxesUnlessRecalculating) {
    open(0);
    dcl->tzGR23->SetAsFloat(70);
    auto* rate = child<TExtLabelVar>(u"dbeFV23"_s);
    // The control is blanked while the document still holds 70, so the text can come back only if
    // the notice redisplays the box. In state 5 it must stay blank, which keeps notices from
    // interfering with a running recalculation.
    rate->SetTextValue(QString());
    dcl->SetState(5);
    form->HandleNotification(ncRatesChanged, QString());
    EXPECT_TRUE(rate->TextValue().isEmpty());
    dcl->SetState(dsIdle);
    form->HandleNotification(ncRatesChanged, QString());
    EXPECT_FALSE(rate->TextValue().isEmpty());
    // The redisplay must not leave the declaration in another state, or later notices could be
    // ignored.
    EXPECT_EQ(dcl->GetState(), dsIdle);
}

TEST_F(FormDclViewTest, TheDirectionOpensOrHidesThePartiesIdentifiers) {
    struct Case {
        const char16_t* direction;
        uint8_t box2, box8;
    };
    // Import hides the identifiers in box 2 and export hides those in box 8, so the foreign side
    // has none to fill in. With no direction chosen yet both sides are open.
    const Case cases[] = {{u"", fsEditable, fsEditable}, {u"ИМ", fsHidden, fsEditable}, {u"ЭК", fsEditable, fsHidden}};
    for (const Case& c : cases) {
        open(0);
        dcl->SetState(dsLoading);
        dcl->tzGR01->RType()->SetText(QString::fromUtf16(c.direction));
        dcl->SetState(dsIdle);
        form->RefreshView();
        EXPECT_EQ(dcl->tzGR02->Inn->GetState(), c.box2) << QString::fromUtf16(c.direction).toStdString();
        EXPECT_EQ(dcl->tzGR08->Inn->GetState(), c.box8) << QString::fromUtf16(c.direction).toStdString();
        EXPECT_EQ(dcl->tzGR02->Okpo->GetState(), c.box2);
    }
}

TEST_F(FormDclViewTest, KindOf154KeepsTheBox47AndBoxBCommandsDisabled) {
    form = std::make_unique<TFormDclView>();
    form->PrepareForm();
    // Bound by hand and not through `open()`, because this kind needs a different document class
    // name. The window owns the declaration from here on, and `dcl` is not set.
    auto* made = new TDclMainInternal(154, u"TSTFMainInternal"_s);
    form->BindDocument(made);
    // A warning is planted on the control beforehand, so the empty property below shows that the
    // refresh clears it.
    child<QWidget>(u"dbeFV18A"_s)->setProperty("Warning", u"ВНИМАНИЕ"_s);
    form->RefreshView();
    for (const char* name : {"btnGR47", "abtnRANG", "dbeFV47DOUBLE", "btnGraphB"})
        EXPECT_FALSE(child(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(child(u"dbeFV18A"_s)->property("Warning").toString().isEmpty());
    EXPECT_FALSE(item(u"mnuDocMan"_s)->isVisible());
}

TEST_F(FormDclViewTest, GoingToTheBoxOfAnErrorFocusesItsField) {
    treetest::makeTable(dir.file("ERR_COR.DBF"), {{"DOCID", 'C', 6, 0}, {"EXTERN", 'C', 20, 0}, {"INNER", 'C', 20, 0}},
                        {{u"000001"_s, u"G311"_s, u"FV13"_s}});
    open(0);
    // Unlike most tests here, this one shows the window, as it follows where the keyboard focus
    // goes. `focusWidget()` reports the window's own focus child, so the window need not be the
    // active one.
    form->show();
    dcltest::makeErrorsTables(dir);
    form->szErrors->SetNormalName(StoredFolder(dir.folder()) + u"ERRORS.DBF"_s);
    ASSERT_EQ(form->szErrors->OpenWithRetry(), 1);
    form->ShowCheckErrors(true);
    form->btnGoToClick();
    // The field's editor is laid over it.
    const auto inField13 = [this] {
        QWidget* focused = form->focusWidget();
        return focused == child(u"dbeFV13"_s) ||
               (focused && focused->geometry().intersects(child(u"dbeFV13"_s)->geometry()) &&
                focused->parentWidget() == child(u"dbeFV13"_s)->parentWidget());
    };
    EXPECT_TRUE(inField13()) << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : "");
    // Synchronizing follows the row only with its box ticked and the panel shown.
    form->cbSynchronize->setChecked(false);
    // The focus is moved away first. With the box unticked, Synchronize must leave it there
    // although the current row still names box 13.
    child(u"dbeFV7"_s)->setFocus();
    form->Synchronize();
    EXPECT_FALSE(inField13());
    form->ShowCheckErrors(false);
}

TEST_F(FormDclViewTest, TheClientImportMenuFollowsTheFeatureBit) {
    // ModeFlags is global, so the old value is put back at the end. The checks in the loop do not
    // stop the test, which lets that last line be reached.
    const uint8_t saved = ModeFlags;
    for (bool on : {true, false}) {
        // The flag is changed before the window is opened, and just the one bit is touched. The
        // bit operations give an int, hence the casts back to a byte.
        ModeFlags = on ? uint8_t(saved | mfStalvek) : uint8_t(saved & ~mfStalvek);
        open(0);
        form->RefreshView();
        EXPECT_EQ(item(u"mnuStalvek0"_s)->isVisible(), on);
    }
    ModeFlags = saved;
}

TEST_F(FormDclViewTest, TheWorkingBackTablesRowsOfAnotherRegimeAreDeletedOnYes) {
    int box = 0, goods = 0;
    QChar letter;
    // The box and letter under which rows of kind 14 are stored are asked from the model, so the
    // row written below is one the window will recognise as that kind.
    BackBoxInfo(14, box, letter, goods);
    // Kept in named strings because the row builder takes `c_str()` pointers, which must stay
    // valid through both passes.
    const std::string boxText = QString::number(box).toStdString();
    const std::string letterText = QString(letter).toStdString();
    for (int answer : {rtl::mrNo, rtl::mrYes}) {
        // The table is built anew for each answer. No hooks are replaced here: the window looks
        // for the row and deletes it with its own code, where the earlier test only recorded the
        // request.
        backrows::makeBackTable(dir.file("USERBACK.DBF"),
                                {backrows::row(0, boxText.c_str(), letterText.c_str(), {u"G50;ПЕРЕВОЗЧИК"_s})});
        open(0);
        rtl::ScriptedQuestioner answers;
        answers.answer(answer);
        form->RefreshView();
        ASSERT_EQ(answers.questions().size(), 1u);
        // The rows are counted through a separate table object, so the result is what the file
        // holds: one row after "no", none after "yes".
        TLTable back;
        backrows::pointAt(back, dir.file("USERBACK.DBF"));
        EXPECT_EQ(backrows::records(back).size(), answer == rtl::mrYes ? 0 : 1) << answer;
    }
}

TEST_F(FormDclViewTest, TheFactoryMakesTheWindowForTheDeclarationKinds) {
    InstallDeclarationForms();
    for (int kind : {0, 35}) {
        std::unique_ptr<TDocShowForm> made(CreateDocumentForm(kind, 0));
        EXPECT_NE(dynamic_cast<TFormDclView*>(made.get()), nullptr) << kind;
        EXPECT_EQ(made->objectName(), u"TFormDclView"_s);
    }
    // The goods items' rate choice opens the rates and permits window; the other tests go without it.
    std::unique_ptr<TRateChoiceWindow> rates = TRateChoiceWindow::Create(nullptr);
    EXPECT_NE(dynamic_cast<TfrmRanges*>(rates.get()), nullptr);
    // The factory is shared by the whole program and outlives this fixture, so it is cleared
    // again.
    TRateChoiceWindow::SetFactory({});
}

TEST_F(FormDclViewTest, Box1DirectionAcceptsOnlyExportAndImportAndLocksEitherWay) {
    open(0);
    int locks = 0;
    form->LockRegimeBoxes = [&] { ++locks; };
    struct Case {
        const char16_t* text;
        bool shown, accepted;
        int locks;
    };
    // While the window is shown, anything but "ЭК" or "ИМ" is refused, a blank included, yet the
    // regime boxes are locked even then. While it is hidden the value is accepted unchecked and
    // nothing is locked, as the last row shows.
    const Case cases[] = {{u"ЭК", true, true, 1}, {u"ИМ", true, true, 1}, {u"ЭС", true, false, 1},
                          {u"", true, false, 1},  {u"ЭС", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + (c.shown ? " shown" : " hidden"));
        form->setVisible(c.shown);
        // Zeroed after the visibility change, because FormShow calls the same hook and would
        // otherwise be counted.
        locks = 0;
        QString now = QString::fromUtf16(c.text);
        const QString before = u"ИМ"_s;
        bool action = true;
        form->RunHandler(u"dbeFV1AChange"_s, TDclEvent{nullptr, &before, &now, &action, nullptr});
        EXPECT_EQ(action, c.accepted);
        EXPECT_EQ(locks, c.locks);
    }
    locks = 0;
    QString code = u"40"_s;
    bool action = true;
    form->RunHandler(u"dbeFV1BChange"_s, TDclEvent{nullptr, nullptr, &code, &action, nullptr});
    EXPECT_TRUE(action);
    EXPECT_EQ(locks, 1) << "the regime code locks too, shown or not";
}

TEST_F(FormDclViewTest, RegimeBoxesAreLockedAndTheirButtonsDisabled) {
    open(0);
    TGraphMain* const fields[] = {dcl->tzGR07, dcl->tzGR23, dcl->tzGR28->G285, goods()->Good()->Data()};
    // All fields are opened first, so that a field found locked afterwards was locked by the call
    // and not by the binding.
    for (TGraphMain* field : fields)
        field->SetState(fsEditable);
    form->LockRegimeBoxes();
    for (TGraphMain* field : fields) {
        // Locked means still visible but not editable. A hidden field would also refuse input, so
        // both parts are checked.
        EXPECT_TRUE(field->IsVisible() && !field->GetEditable()) << field->StoredFieldName().toStdString();
    }
    for (int i = 0; i < dcl->tzGR16->ChildCount(); ++i) {
        if (auto* field = dynamic_cast<TGraphMain*>(dcl->tzGR16->Child(i))) {
            EXPECT_FALSE(field->GetEditable()) << field->StoredFieldName().toStdString();
        }
    }
    for (const QString& name : {u"abtnFV16"_s, u"dbeFV331"_s, u"dbeFV332"_s}) {
        ASSERT_TRUE(child(name)) << name.toStdString();
        EXPECT_FALSE(child(name)->isEnabled()) << name.toStdString();
    }
}

TEST_F(FormDclViewTest, TheConditionalMarkFollowsBox7) {
    TMainFormTalvir main;
    open(0);
    const struct {
        const char16_t* box7;
        bool mark;
    } cases[] = {{u"Усл/0001", true}, {u"10000000/151226/0000001", false}, {u"", false}};
    for (const auto& c : cases) {
        dcl->SetState(dsLoading);
        dcl->tzGR07->SetText(QString::fromUtf16(c.box7));
        dcl->SetState(dsIdle);
        // The mark starts as the opposite of the expected result, so it has to be written in all
        // three rows. Box 7 beginning with "Усл/" sets it; an ordinary number or an empty box
        // clears it.
        main.ConditionalDeclarationOpen = !c.mark;
        form->UpdateConditionalMark();
        EXPECT_EQ(main.ConditionalDeclarationOpen, c.mark) << QString::fromUtf16(c.box7).toStdString();
        // The electronic copy renews it the same way and is told the result.
        main.ConditionalDeclarationOpen = !c.mark;
        EXPECT_EQ(form->RenewConditionalMark(), c.mark);
    }
}

TEST_F(FormDclViewTest, Box7FollowsTheDateOfBox54) {
    // Two neighbouring days on either side of the change in the number's format: with no mask, the
    // prefix is eight zeros up to 22.06.2010 and three zeros from the 23rd.
    const double before2010 = rtl::encodeDate(2010, 6, 22), from2010 = rtl::encodeDate(2010, 6, 23);
    const struct {
        const char16_t *box7, *mask;
        double checkProgram;
        int sequence;
        // The date 15.12.2026 becomes "151226". A mask supplies its first eight characters,
        // "10005020", directly before it; without one the prefix is zeros and a slash. A blank box
        // 7 ends at the last slash, and a filled one takes the sequence padded to six digits, 27
        // giving "000027". Sequence 0 adds nothing after a mask but gives "000000" without one.
        const char16_t* expected;  // nullptr: left alone
    } cases[] = {
        {u"", u"10005020 ТП", from2010, 27, u"10005020151226/"},
        {u"  ", u"", from2010, 27, u"000/151226/"},
        {u"1/010101/000001", u"", from2010, 27, u"000/151226/000027"},
        {u"1/010101/000001", u"", before2010, 27, u"00000000/151226/000027"},
        {u"1/010101/000001", u"10005020", from2010, 27, u"10005020151226/000027"},
        {u"1/010101/000001", u"10005020", from2010, 0, u"10005020151226/"},
        {u"1/010101/000001", u"", from2010, 0, u"000/151226/000000"},
        {u"Усл/0001", u"", from2010, 27, nullptr},
    };
    for (const auto& c : cases) {
        const QString got = DeclarationNumberForDate(QString::fromUtf16(c.box7), u"15.12.2026"_s,
                                                     QString::fromUtf16(c.mask), c.checkProgram, c.sequence);
        // A null string means "do not touch box 7" and is not the same as an empty one, so the
        // conditional number is checked with `isNull()`.
        if (c.expected)
            EXPECT_EQ(got, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.box7).toStdString();
        else
            EXPECT_TRUE(got.isNull()) << got.toStdString();
    }
}

TEST_F(FormDclViewTest, ANewBox54DateRenumbersBox7AndAnInvalidOneChangesNothing) {
    open(0);
    Settings()->SetConv->NDMask->Value = u"10005020"_s;
    dcl->SetState(dsLoading);
    dcl->tzGR07->SetText(u""_s);
    dcl->SetState(dsIdle);
    // Clears the flag after the preparation, so that it shows what the handler did.
    dcl->SetModified(false);
    rtl::ScriptedQuestioner questions;
    // Both answers are queued at once, but each belongs to a different run of the handler. The bad
    // date must use up exactly one question, which is why the count is checked between the runs.
    questions.answer(rtl::mrOk).answer(rtl::mrNo);  // the error, then no rates for the date
    QString bad = u"31.02.2026"_s;
    bool action = true;
    form->RunHandler(u"dbeFV54AChange"_s, TDclEvent{nullptr, nullptr, &bad, &action, nullptr});
    EXPECT_FALSE(action);
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, u"'31.02.2026' is not a valid date");
    EXPECT_EQ(dcl->tzGR07->GetText(), u"");
    EXPECT_FALSE(dcl->Modified());
    QString good = u"15.12.2026"_s;
    action = true;
    form->RunHandler(u"dbeFV54AChange"_s, TDclEvent{nullptr, nullptr, &good, &action, nullptr});
    EXPECT_TRUE(action);
    // Box 7 was empty, so the new number stops after the slash: the mask "10005020", then
    // "151226". The valid date also sets the modified flag and the global declaration date.
    EXPECT_EQ(dcl->tzGR07->GetText(), u"10005020151226/");
    EXPECT_TRUE(dcl->Modified());
    EXPECT_EQ(MyGlobal().DeclDate, rtl::encodeDate(2026, 12, 15));
}

TEST_F(FormDclViewTest, TheWithdrawnVatPreferenceIsClearedFromJuly2001OnYes) {
    const struct {
        const char16_t* date;
        int answer;  // 0: not asked
        const char16_t* after;
    } cases[] = {{u"30.06.2001", 0, u"Э"}, {u"01.07.2001", rtl::mrYes, u"О"}, {u"01.07.2001", rtl::mrNo, u"Э"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.date).toStdString());
        open(0);
        goods()->Prefer()->SpecPosh->SetText(u"Э"_s);
        rtl::ScriptedQuestioner questions;
        // The question about rates comes first for every date, so its answer has to be queued
        // before the one about the preference. That is also why the preference text is looked up
        // at index 1.
        questions.answer(rtl::mrNo);  // no rates for the date
        if (c.answer)
            questions.answer(c.answer);
        QString date = QString::fromUtf16(c.date);
        bool action = true;
        form->RunHandler(u"dbeFV54AChange"_s, TDclEvent{nullptr, nullptr, &date, &action, nullptr});
        ASSERT_EQ(questions.questions().size(), c.answer ? 2u : 1u);
        if (c.answer) {
            EXPECT_EQ(questions.questions()[1].text,
                      u"Преференция \"Э\" на НДС отменена с 01.07.2001 г.\r(ПК 542 от 08.06.2001)\r"
                      u"Очистить преференцию?");
        }
        EXPECT_EQ(goods()->Prefer()->SpecPosh->GetText(), QString::fromUtf16(c.after));
    }
}

TEST_F(FormDclViewTest, TheRegimeButtonsAskFirstWhileBox37IsClosed) {
    const struct {
        bool box37Open;
        int answer;  // 0: not asked
        int choices;
    } cases[] = {{true, 0, 1}, {false, rtl::mrYes, 1}, {false, rtl::mrNo, 0}};
    for (const auto& c : cases) {
        open(0);
        QObject* pressed = nullptr;
        int choices = 0;
        // Stands in for the choice of the fill mode. It counts the calls and notes which button
        // was passed on, and it returns 0 without opening a dialog.
        form->FillModeChoice = [&](int, QObject* sender) {
            ++choices;
            pressed = sender;
            return 0;
        };
        // Whether box 37 is closed is judged by its control being disabled. When it is open the
        // choice starts straight away; when closed, "no" must prevent it altogether.
        child(u"dbeFV37B"_s)->setEnabled(c.box37Open);
        rtl::ScriptedQuestioner questions;
        if (c.answer)
            questions.answer(c.answer);
        QWidget* button = child(u"abtnFV37A"_s);
        form->RunHandler(u"abtnFV1AClick"_s, button);
        ASSERT_EQ(questions.questions().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(questions.questions()[0].text,
                      u"Выбранное поле в данном режиме не редактируется.\rВы действительно хотите его редактировать?");
        }
        EXPECT_EQ(choices, c.choices);
        EXPECT_EQ(pressed, c.choices ? button : nullptr);
    }
}

TEST_F(FormDclViewTest, TheDealPassportDateShowsOnlyWhileEditable) {
    open(0);
    TValue* passDate = nullptr;
    // The date is found by its stored field name, walking the whole tree under box 28. The
    // function is held in a std::function so that it can call itself.
    std::function<void(TGraphParent*)> find = [&](TGraphParent* node) {
        if (auto* value = dynamic_cast<TValue*>(node); value && value->StoredFieldName() == u"FV28AD")
            passDate = value;
        for (int i = 0; i < node->ChildCount(); ++i)
            find(node->Child(i));
    };
    find(dcl->tzGR28);
    ASSERT_TRUE(passDate);
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        // The state set here decides the result: a read-only date is hidden and its text erased,
        // an editable one is shown and keeps "01.02.2026".
        passDate->SetState(editable ? fsEditable : fsReadOnly);
        dcl->SetState(dsLoading);
        passDate->SetText(u"01.02.2026"_s);
        dcl->SetState(dsIdle);
        // The parts of box 20 are locked first, because the handler is expected to open them again
        // in both passes, whatever happens to the date.
        SetStateAll(dcl->tzGR20->CodeForm(), fsReadOnly);
        form->RunHandler(u"dbeFV24BHaveChanged"_s, TDclEvent{});
        EXPECT_EQ(child(u"dbeFV28AD"_s)->isHidden(), !editable);
        EXPECT_EQ(passDate->GetText().isEmpty(), !editable);
        for (int i = 0; i < dcl->tzGR20->CodeForm()->ChildCount(); ++i) {
            if (auto* field = dynamic_cast<TGraphMain*>(dcl->tzGR20->CodeForm()->Child(i))) {
                EXPECT_EQ(field->GetState(), fsEditable);
            }
        }
    }
}

// The applied mode is recorded: applying it rebinds against reference books this folder lacks.
struct FillModeRecordingView : TFormDclView {
    void SetFillMode(int mode) override { FFillMode = mode; }
};

TEST_F(FormDclViewTest, TheTemporaryDeclarationTakesItsFillModeWithoutAsking) {
    // The starting values, mode 3 and direction "ЭК", are deliberately different from the outcome.
    // Kind 35 must arrive at mode 1, "ИМ" and "ВР" with no dialog, so nothing here stands by to
    // answer one.
    open<FillModeRecordingView>(35, 3);
    dcl->tzGR01->RType()->SetText(u"ЭК"_s);
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(dcl->TypeValue()->GetText().trimmed(), u"1");
    EXPECT_EQ(dcl->tzGR01->RType()->GetText(), u"ИМ");
    EXPECT_EQ(dcl->tzGR01->RCode()->GetText(), u"ВР");
    EXPECT_EQ(form->FFillMode, 1);
}

TEST_F(FormDclViewTest, TheStatisticalFormChoosesItsModeInItsRegimeBook) {
    treetest::makeTable(dir.file("STFREJ.DBF"), {{"CODE", 'C', 20, 0}, {"NAME", 'C', 60, 0}, {"INFO", 'C', 3, 0}},
                        {{u"01"_s, u"Ввоз"_s, u"01"_s}, {u"02"_s, u"Вывоз"_s, u"02"_s}});
    sx_Use(dir.file("STFREJ.DBF"), "MAKESTF", xbase::kOpenExclusive, xbase::kDriverCdx);
    // The key right-aligns the code to 29 characters and adds CHR(7). For "01" that is 27 spaces,
    // the two digits and the final character, 30 in all.
    sx_IndexTag({}, "CODE", "SPACE(29-LEN(ALLTRIM(CODE)))+ALLTRIM(CODE)+CHR(7)", 0, false, {});
    sx_Close();
    const struct {
        int leaf;  // -1: cancelled
        const char16_t *direction, *regime;
        int mode;
    } cases[] = {{0, u"ИМ", u"40", 1}, {1, u"ЭК", u"10", 2}, {-1, u"ЭК", u"", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        open<FillModeRecordingView>(154, 7);
        dcl->SetState(dsLoading);
        dcl->tzGR01->RType()->SetText(u"ЭК"_s);
        dcl->SetState(dsIdle);
        // Scheduled before ChooseFillMode is called, since that call waits inside the modal
        // dialog. The timer fires in the dialog's own event loop and presses the button there. The
        // assertion inside returns from this function only, not from the test.
        QTimer::singleShot(0, [leaf = c.leaf] {
            auto* dialog = qobject_cast<TfrmDocType*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (leaf < 0) {
                dialog->CancelBtn->click();
                return;
            }
            dialog->Outtema->setCurrentItem(dialog->Outtema->topLevelItem(0)->child(leaf));
            dialog->OKBitBtn->click();
        });
        rtl::ScriptedQuestioner noCountryBook;  // box 2 or 8 looks the code up in a book this folder lacks
        noCountryBook.answer(rtl::mrOk).answer(rtl::mrOk).answer(rtl::mrOk);
        form->ChooseFillMode(nullptr);
        EXPECT_EQ(form->FFillMode, c.mode);
        EXPECT_EQ(dcl->tzGR01->RType()->GetText(), QString::fromUtf16(c.direction));
        EXPECT_EQ(dcl->tzGR01->RCode()->GetText(), QString::fromUtf16(c.regime));
        EXPECT_EQ(goods()->Procs37()->SubSection(1)->GetText(), QString::fromUtf16(c.regime));
        // The domestic party is the receiver in box 8 for mode 1 and the sender in box 2
        // otherwise. The cancelled case stays in mode 7 and so checks box 2, which must have the
        // country code filled in as well.
        TFirmLabel* domestic = c.mode == 1 ? dcl->tzGR08 : dcl->tzGR02;
        EXPECT_EQ(domestic->Country->Code()->GetText(), u"643") << "whatever the result";
    }
}

}  // namespace
