/*
 * Drives the style library window with scripted user actions and checks the samples it draws, the
 * name it answers and what it leaves in the library or the field. Each test fills a small library,
 * queues the actions, and then makes the call that opens the window. The actions run while that
 * call is in progress, so its result is checked after it returns. An action that leaves the window
 * open hands the same window to the next action. The sheet positions in the tests follow from the
 * font sizes given to Fill.
 */
#include "framework/designtools/Fstylib.h"

#include "support/FormScript.h"

#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Uprv.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace {

// A library of text styles with these font sizes (named T0, T1, ...) and of graphic styles G0, G1, ...
void Fill(qor::TStyleLibrary& lib, const std::vector<int>& fontSizes, int graphStyles) {
    const qor::TDocFld none;
    for (size_t i = 0; i < fontSizes.size(); ++i) {
        const QString name = QStringLiteral("T%1").arg(i);
        lib.AddTextStyle(name, none);
        lib.GetTextStyle(name)->Font.setSize(fontSizes[i]);
    }
    for (int i = 0; i < graphStyles; ++i)
        lib.AddGraphStyle(QStringLiteral("G%1").arg(i), none);
}

// The user clicks the sample at that point of the sheet.
void ClickAt(TStyleLibraryForm& form, int x, int y) {
    // The point is in sheet units, the same as the Left and Top of the samples, and has to be
    // converted because the mouse handlers take view coordinates.
    qor::TPPUPreview& view = *form.Preview;
    view.PrinterMouseDown(Qt::LeftButton, Qt::NoModifier, view.FldToPrv(x), view.FldToPrv(y));
    view.PrinterMouseUp(Qt::LeftButton, Qt::NoModifier, view.FldToPrv(x), view.FldToPrv(y));
}

// The point is captured by value because the action runs after this function has returned. The
// dialog must be a TStyleLibraryForm, as the cast is not checked.
std::function<void(QDialog&)> Clicking(int x, int y) {
    return [x, y](QDialog& d) { ClickAt(static_cast<TStyleLibraryForm&>(d), x, y); };
}

void Close(QDialog& d) {
    d.reject();
}

class StyleWindow : public testing::Test {
  protected:
    // The library is declared before the form that holds a pointer to it, so it is destroyed after
    // the form.
    qor::TStyleLibrary lib;
    TStyleLibraryForm form;
    form_script::FormScript user;
    StyleWindow() { form.SetStyleLibrary(&lib); }
};

}  // namespace

TEST_F(StyleWindow, TextSamplesStandOneBelowTheOtherAndAClickChoosesOne) {
    Fill(lib, {8, 10, 12}, 0);
    user.act([&](QDialog& d) {
        const qor::TDoc& page = form.Samples();
        ASSERT_EQ(page.cmdDFC(), 3);
        // Each sample is twice its font size high and the next one starts one unit below it: 10 +
        // 16 + 1 = 27, then 27 + 20 + 1 = 48, where the last one is 24 high.
        const int tops[] = {10, 27, 48};
        for (int i = 0; i < 3; ++i) {
            const qor::TDocFld& f = *page.GetDocFlds(i);
            const QString name = QStringLiteral("T%1").arg(i);
            EXPECT_EQ(page.cmdDFN(i), name);
            EXPECT_EQ(f.GetInteger("Enable", 0), 1);
            EXPECT_EQ(f.GetInteger("Type", -1), 0);
            EXPECT_EQ(f.GetString("Caption", ""), name);
            EXPECT_EQ(f.GetString("Style", ""), name);
            EXPECT_EQ(f.GetString("Link", ""), name);
            EXPECT_EQ(f.GetInteger("Left", 0), 10);
            EXPECT_EQ(f.GetInteger("Top", 0), tops[i]);
            EXPECT_EQ(f.GetInteger("Height", 0), lib.GetTextStyleHeight(i));
            EXPECT_EQ(f.GetInteger("Width", 0), form.Preview->width() - 52);
        }
        EXPECT_EQ(form.DrawHeight(), 48 + 24 + 1 + 10);
        EXPECT_EQ(form.DrawWidth(), d.width() - 32);
        // Taller than the sheet: shrunk to it.
        EXPECT_EQ(d.height(), form.DrawHeight());
        EXPECT_FALSE(form.EditPanel->isVisible());
        // T1 covers 27 to 47, so y 30 hits it. The click also ends the window, with no further
        // action queued.
        ClickAt(form, 20, 30);
    });
    EXPECT_EQ(form.GetTextStyle(), "T1");
    EXPECT_EQ(user.asked()[0].title, "Стили");
}

TEST_F(StyleWindow, NoTextStylesGiveAnEmptySheetAndAnEmptyName) {
    Fill(lib, {}, 2);
    user.act([&](QDialog& d) {
        EXPECT_EQ(form.Samples().cmdDFC(), 0);
        EXPECT_EQ(form.DrawHeight(), 20);
        ClickAt(form, 20, 15);  // empty paper
        Close(d);
    });
    EXPECT_EQ(form.GetTextStyle(), "");
}

TEST_F(StyleWindow, GraphicSamplesAnswerOnlyWhenOneIsClicked) {
    Fill(lib, {10}, 3);
    user.act([&](QDialog&) {
        const qor::TDoc& page = form.Samples();
        ASSERT_EQ(page.cmdDFC(), 3);
        for (int i = 0; i < 3; ++i) {
            const qor::TDocFld& f = *page.GetDocFlds(i);
            EXPECT_EQ(f.GetInteger("Type", -1), 2);
            EXPECT_EQ(f.GetInteger("Shape", -1), 1);
            EXPECT_EQ(f.GetInteger("Top", 0), 30 * i + 10);
            EXPECT_EQ(f.GetInteger("Height", 0), 20);
        }
        EXPECT_EQ(form.DrawHeight(), 30 * 3 + 20);
    });
    // The samples start at 10, 40 and 70 and are 20 high, so y 75 lies in G2.
    user.act(Clicking(20, 75)).act(Close);
    // The first window is checked and then clicked; the second closed.
    EXPECT_EQ(form.GetGraphStyle(), "G2");
    EXPECT_EQ(form.GetGraphStyle(), "");
}

TEST_F(StyleWindow, SavingProposesANumberedNameAndDeletingRedraws) {
    Fill(lib, {8, 10, 12}, 1);
    qor::TDocFld fld;
    fld.CreateInteger("Type", 1);
    user.act([&](QDialog& d) {
        EXPECT_TRUE(d.findChild<QWidget*>("EditPanel")->isVisibleTo(&d));
        // The proposed number is the count of styles of that kind: three text styles give
        // TextStyle3, and below one graphic style gives GraphStyle1.
        EXPECT_EQ(d.findChild<QLineEdit*>("EName")->text(), "TextStyle3");
    });
    user.press("Сохранить");
    EXPECT_TRUE(SaveStyle(&lib, fld));
    ASSERT_EQ(lib.TextStyles.size(), 4u);
    EXPECT_EQ(lib.TextStyles[3].first, "TextStyle3");

    fld.SetInteger("Type", 2);
    user.act([](QDialog& d) { EXPECT_EQ(d.findChild<QLineEdit*>("EName")->text(), "GraphStyle1"); });
    user.act(Close);
    EXPECT_FALSE(SaveStyle(&lib, fld));
    EXPECT_EQ(lib.GraphStyles.size(), 1u);

    // A click in save mode names the sample; "Удалить" removes it from the library and the sheet.
    user.act([&](QDialog&) {
        ClickAt(form, 20, 30);
        EXPECT_EQ(form.EName->text(), "T1");
        form.BDelete->click();
        EXPECT_EQ(form.Samples().cmdDFC(), 3);
        EXPECT_EQ(form.Samples().GetDocFld("T1"), nullptr);
        // T2 moves up from 48 to the place T1 had, because the sheet is laid out again from the
        // styles that are left.
        EXPECT_EQ(form.Samples().GetDocFld("T2")->GetInteger("Top", 0), 27);
    });
    user.act(Close);
    // Closing the window refuses the new style but does not bring back T1, which was deleted while
    // it was open.
    EXPECT_FALSE(form.AddTextStyle("Proposed", fld));
    EXPECT_EQ(lib.GetTextStyle("T1"), nullptr);
}

TEST_F(StyleWindow, AppliedStyleIsWrittenOnlyForAClick) {
    Fill(lib, {8, 10}, 2);
    qor::TDocFld caption;
    caption.CreateInteger("Type", 0);
    caption.CreateString("Style", "Old");
    user.act(Close);
    EXPECT_FALSE(ApplyStyle(&lib, caption));
    EXPECT_EQ(caption.GetString("Style", ""), "Old");
    user.act(Clicking(20, 30));
    EXPECT_TRUE(ApplyStyle(&lib, caption));
    EXPECT_EQ(caption.GetString("Style", ""), "T1");

    qor::TDocFld shape;
    // 2 | 0x100 is 258, and its low byte is 2 again, so the graphic styles are offered.
    shape.CreateInteger("Type", 2 | 0x100);  // only the low byte counts
    user.act(Clicking(20, 15));
    EXPECT_TRUE(ApplyStyle(&lib, shape));
    EXPECT_EQ(shape.GetString("Style", ""), "G0");

    // Other kinds open no window.
    qor::TDocFld picture;
    picture.CreateInteger("Type", 3);
    EXPECT_FALSE(ApplyStyle(&lib, picture));
    EXPECT_FALSE(SaveStyle(&lib, picture));
    EXPECT_EQ(picture.GetFldPrp("Style"), nullptr);
}

TEST_F(StyleWindow, TheWindowOpensAtTheMouseAndStaysOnTheScreen) {
    Fill(lib, {8}, 0);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint at;
    QRect near;
    user.act([&](QDialog& d) {
        at = d.pos();
        Close(d);
    });
    // The mouse must be placed before the call, since the window takes its position on opening.
    QCursor::setPos(screen.topLeft() + QPoint(40, 50));
    form.GetTextStyle();
    EXPECT_EQ(at, screen.topLeft() + QPoint(40, 50));

    user.act([&](QDialog& d) {
        near = d.frameGeometry();
        Close(d);
    });
    QCursor::setPos(screen.bottomRight() - QPoint(5, 5));
    form.GetTextStyle();
    EXPECT_TRUE(screen.contains(near))
        << near.x() << "," << near.y() << " " << near.width() << "x" << near.height();
    // The window is pushed in from the corner only as far as needed, so its right edge stays
    // within 10 pixels of the screen's.
    EXPECT_GT(near.right(), screen.right() - 10);
}
