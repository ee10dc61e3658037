// Both passport windows as the user reaches them: the main window's "Паспорт сделки" and "ПС по инструкции
// 117-И" menus, "Новый".
#include "PassportWindowFixture.h"

#include "model/passport/PassportInternal.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens both deal passport windows through the main window's menu handler and checks the window,
// sheet, variant and fill mode that result. SetUp installs the document window hooks and passport
// models and lays out the tables on disk. Each test then passes a menu item to OnGTDClick while a
// FormScript answers the type question. The hooks are one shared object, so SetUp keeps a copy
// before installing and TearDown puts it back.
class PassportMainWindowTest : public passportwindow::WindowTest {
  protected:
    void SetUp() override {
        passportwindow::WindowTest::SetUp();
        saved_ = ShellHooks();
        InstallDocumentWindowHooks(ShellHooks());
        RegisterPassportDocumentModels();
        // The passport's field descriptions and its working tables, as the program keeps them.
        treetest::makeTable(dir.file("VARPAS.DBF"), {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                            {{u"P5"_s, u"5"_s, u"1"_s}});
        // Opened exclusively just to build the FIELD tag; the close below ends that hold before a
        // test opens a window.
        sx_Use(dir.file("VARPAS.DBF"), "VARPAS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_Close();
        treetest::makeTable(dir.file("USERPAS.DBF"), {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}}, {});
        treetest::openTable(dir.file("USERPAS.DBF"), "NOM_P", "FNOM_P");
        sx_Close();
        treetest::makeTable(dir.file("USERPAO.DBF"),
                            {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'N', 3, 0}, {"PR_GR", 'C', 2, 0},
                             {"D_GR", 'C', 1, 0}, {"FIELD_NAME", 'C', 10, 0}, {"SKIP_PRT", 'L', 1, 0},
                             {"FIELD_LAST", 'L', 1, 0}, {"FIELD_DATA", 'M', 10, 0}},
                            {});
        // STRZERO keeps the goods number three characters wide, so 7 is keyed as 007 and sorts
        // before 010. The whole key is 6 + 3 + 2 + 1 = 12 characters.
        treetest::openTable(dir.file("USERPAO.DBF"), "OBTYPE", "FNOM_P+STRZERO(N_TOV,3)+PR_GR+D_GR");
        sx_Close();
    }
    void TearDown() override {
        // Windows go first, while the hooks and the base fixture they were opened under are still
        // in place.
        for (TDocShowForm* w : DocumentWindows())
            delete w;
        ShellHooks() = saved_;
        passportwindow::WindowTest::TearDown();
    }
    static TDocShowForm* openWindow(const QString& className) {
        // Hidden windows are passed over, so a null result means that no window of this name is on
        // view.
        for (TDocShowForm* w : DocumentWindows())
            if (w->objectName() == className && w->isVisible())
                return w;
        return nullptr;
    }

  private:
    TShellHooks saved_;
};

TEST_F(PassportMainWindowTest, NewPassportsOfBothFormsFromTheMenu) {
    const struct {
        const char16_t* item;
        const char16_t* window;
        const char16_t* type;  // the answer of the type question; none: no question
        int sheet;
        int variant;
    } cases[] = {{u"mnuPassNew", u"TfrmPassport", u"- Экспорт -", 1, 0},
                 {u"mnuPass117New", u"TfrmPass117", nullptr, 9, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.item).toStdString());
        TMainFormTalvir main;
        form_script::FormScript user;
        // The answer is queued before the menu call, because the question is asked inside it. The
        // 117-I item queues none and must ask nothing.
        if (c.type)
            user.press(QString::fromUtf16(c.type));
        main.OnGTDClick(main.Item(QString::fromUtf16(c.item)));
        EXPECT_EQ(user.asked().size(), c.type ? 1u : 0u);
        auto* window = dynamic_cast<TPassportWindow*>(openWindow(QString::fromUtf16(c.window)));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Passport()->SheetCode(), c.sheet);
        EXPECT_EQ(window->FDocVariant, c.variant);
        EXPECT_EQ(window->FFillMode, c.sheet);
        // One passport at a time: the next one opens when this one is gone.
        delete window;
    }
}

TEST_F(PassportMainWindowTest, AChoiceGivenUpOpensNoWindow) {
    TMainFormTalvir main;
    form_script::FormScript user;
    // Rejecting the type question must end the whole command, not open a passport without a type.
    user.act([](QDialog& d) { d.reject(); });
    main.OnGTDClick(main.Item(u"mnuPassNew"_s));
    EXPECT_EQ(openWindow(u"TfrmPassport"_s), nullptr);
}

}  // namespace
