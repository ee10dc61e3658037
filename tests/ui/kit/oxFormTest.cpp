/*
 * Exercises ToxForm, which decorates a top-level window with a caption row holding its own
 * buttons, text and gradient. Most tests share a fixture that shows a real window and sends mouse
 * events straight to the row, then read button bounds, form size or callbacks. Changes that pass
 * through layout or window events need processEvents before the form's height is read. The
 * caption's look is checked without the screen, through CaptionTextRuns and CaptionImage.
 */
#include "ui/kit/oxForm.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A sizeable window with a layout, shown, and its decorator.
class Decorated : public ::testing::Test {
  protected:
    // The decorator is attached before the window is shown, and the events are processed so that
    // the row and its buttons have their places before a test reads Bounds. The form is handed
    // over as the owner of ox, and the fixture itself does not delete ox.
    Decorated() {
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        form->resize(420, 260);
        ox = new ToxForm(form.get());
        form->show();
        QApplication::processEvents();
    }

    QWidget* row() const { return form->findChild<QWidget*>(QStringLiteral("oxCaptionRow")); }

    // Builds the event as Qt would deliver it: a move has no changed button but still holds the
    // left one, so it counts as a drag, and a release holds none. The position is in the row's
    // coordinates, the same as those of Bounds.
    void mouse(QEvent::Type type, QPoint pos) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, row()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(row(), &e);
    }
    // Press and release both fall on the centre, which makes a full click. Pending events are not
    // processed here; a caller that reads the form's size afterwards does so itself.
    void click(const TNCButton* b) {
        mouse(QEvent::MouseButtonPress, b->Bounds.center());
        mouse(QEvent::MouseButtonRelease, b->Bounds.center());
    }

    std::unique_ptr<QWidget> form;
    ToxForm* ox = nullptr;
};

}  // namespace

TEST(oxFormOwner, AnythingButAFormIsRefused) {
    QWidget window;
    QWidget child(&window);
    QObject plain;
    // Three owners that are no form: a widget inside another one, an object that is no widget, and
    // null.
    for (QObject* owner : {static_cast<QObject*>(&child), &plain, static_cast<QObject*>(nullptr)}) {
        try {
            ToxForm ox(owner);
            ADD_FAILURE();
        } catch (const ENotOwnerError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A Form MUST be the owner"));
        }
    }
    // The constructor that threw must leave no half-made decorator among the window's children.
    EXPECT_TRUE(window.findChildren<ToxForm*>().isEmpty());
}

TEST_F(Decorated, ButtonsLineUpFromTheRightInCreationOrderWithTheirGaps) {
    ox->SetCustomButtons({QStringLiteral("A"), QStringLiteral("B")});
    const TCaptionMetrics& m = ox->Metrics();
    const int w = m.Wb - 2;
    const std::vector<TNCButton*>& b = ox->Buttons();
    ASSERT_EQ(b.size(), 6u);
    // Places follow the order of creation, from right to left: the four standard buttons first,
    // then the custom ones, which begin at index 4 of the list.
    const TNCButton* expectOrder[] = {ox->OnTopButton(), ox->RollUpButton(), ox->HelpButton(), ox->StartButton(),
                                      b[4], b[5]};
    // Free pixels between each button and the one to its right (the first: the system-button area).
    const int gaps[] = {2, 0, 2, 2, 2, 0};
    int right = form->width() - ox->SystemButtonsWidth();
    for (size_t i = 0; i < 6; ++i) {
        const QRect r = expectOrder[i]->Bounds;
        // QRect::right() is the last pixel inside, so 1 is added to get the edge. If the system
        // buttons took 60 of 420 pixels, right would start at 360 and the first button, with its
        // gap of 2, would end at edge 358. Its left side is then the start for the next one.
        EXPECT_EQ(r.right() + 1, right - gaps[i]) << i;
        EXPECT_EQ(r.size(), QSize(w, m.Hc - 4)) << i;
        EXPECT_EQ(r.top(), m.fy + 2) << i;
        right = r.left();
    }
    // The anchor is the left side of the last button placed, which is where the caption text has
    // to end.
    EXPECT_EQ(ox->ButtonAnchor(), b[5]->Bounds.left());
    EXPECT_EQ(b[4]->Caption, QStringLiteral("A"));
}

TEST_F(Decorated, RollUpBringsTheFormToItsCaptionRowAndBackToTheExactHeight) {
    const int before = form->height();
    // The rolled-up height is the caption height with the frame thickness fy added above and
    // below.
    const int rowHeight = 2 * ox->Metrics().fy + ox->Metrics().Hc;
    int told = 0;
    ox->OnRollUp = [&told](QObject*) { ++told; };
    // Roll-up must be in this set, as the test clicks that button next.
    ox->SetCaptionButtons({oxbRollUp, oxbHelp, oxbOnTop});
    click(ox->RollUpButton());
    QApplication::processEvents();
    EXPECT_TRUE(ox->RollUp());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(form->height(), rowHeight);
    EXPECT_EQ(ox->RollUpButton()->Glyph, CaptionGlyph(QStringLiteral("RollDownButton")));
    click(ox->RollUpButton());
    QApplication::processEvents();
    EXPECT_FALSE(ox->RollUp());
    // The height from before the roll-up comes back exactly, so it has to be remembered while the
    // form is small.
    EXPECT_EQ(form->height(), before);
    EXPECT_EQ(ox->RollUpButton()->Glyph, CaptionGlyph(QStringLiteral("RollUpButton")));
}

TEST_F(Decorated, ResizingARolledUpFormAboveTwiceItsHeightEndsTheRollUp) {
    ox->SetRollUp(true);
    QApplication::processEvents();
    const int rolled = form->height();
    // Exactly twice the rolled height is still within the limit; the roll-up ends only above it.
    // Rolled to 30, for example, the form would stay rolled up at 60 and leave that state at 200.
    form->resize(form->width(), 2 * rolled);
    QApplication::processEvents();
    EXPECT_TRUE(ox->RollUp());
    form->resize(form->width(), 200);
    QApplication::processEvents();
    EXPECT_FALSE(ox->RollUp());
    // The user's new height wins: the form stays at 200 and does not jump back to the 260 it had
    // before rolling up.
    EXPECT_EQ(form->height(), 200);
    EXPECT_EQ(ox->RollUpButton()->Glyph, CaptionGlyph(QStringLiteral("RollUpButton")));
}

TEST_F(Decorated, AButtonReleasedOutsideDoesNotClickAndShowsPressedWhenTheCursorComesBack) {
    ox->SetCustomButtons({QStringLiteral("X")});
    TNCButton* b = ox->Buttons().back();
    QStringList clicked;
    ox->OnButtonClick = [&clicked](QObject*, const QString& caption) { clicked << caption; };
    // 30 pixels left of the button and 40 below its centre, clear of its bounds in both
    // directions. The events still go to the row, as they do while the mouse is held.
    const QPoint inside = b->Bounds.center(), outside(b->Bounds.left() - 30, inside.y() + 40);
    mouse(QEvent::MouseButtonPress, inside);
    EXPECT_TRUE(b->LooksPressed());
    mouse(QEvent::MouseMove, outside);
    EXPECT_FALSE(b->LooksPressed());
    mouse(QEvent::MouseMove, inside);
    EXPECT_TRUE(b->LooksPressed());
    // Leaving before the release cancels the click and clears the pressed state; the full click
    // after it shows that the button still works.
    mouse(QEvent::MouseMove, outside);
    mouse(QEvent::MouseButtonRelease, outside);
    EXPECT_FALSE(b->Pressed());
    EXPECT_TRUE(clicked.isEmpty());
    click(b);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("X")});
}

TEST_F(Decorated, CustomButtonsFollowTheLinesOfTheList) {
    ox->SetCustomButtons({QStringLiteral("Один"), QStringLiteral("Два"), QStringLiteral("Три")});
    ox->SetCustomButtons({QStringLiteral("Четыре")});
    // A new list replaces the old one: four standard buttons and one custom make 5, not 8. An
    // empty list brings the count back to 4.
    ASSERT_EQ(ox->Buttons().size(), 5u);
    EXPECT_EQ(ox->Buttons().back()->Caption, QStringLiteral("Четыре"));
    QStringList clicked;
    ox->OnButtonClick = [&clicked](QObject*, const QString& caption) { clicked << caption; };
    click(ox->Buttons().back());
    EXPECT_EQ(clicked, QStringList{QStringLiteral("Четыре")});
    ox->SetCustomButtons({});
    EXPECT_EQ(ox->Buttons().size(), 4u);
}

TEST_F(Decorated, TheOnTopButtonKeepsTheFormOnTopAndStaysDown) {
    // Changing the flags of a window hides it in Qt and may move it, so the form has to be shown
    // again at its old place.
    const QPoint where = form->pos();
    click(ox->OnTopButton());
    EXPECT_TRUE(ox->OnTop());
    EXPECT_TRUE(ox->OnTopButton()->Down);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), where);
    click(ox->OnTopButton());
    EXPECT_FALSE(ox->OnTop());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Decorated, TrackingLimitsApplyOnlyWithTheirOption) {
    ox->SetMinWidth(100);
    ox->SetMaxWidth(500);
    ox->SetMaxHeight(350);
    // The limits are stored but not yet applied: without oxfMinMax the form keeps Qt's own
    // maximum. Taking the option away lifts them again.
    EXPECT_EQ(form->maximumWidth(), QWIDGETSIZE_MAX);
    ox->SetOptions({oxfMinMax});
    EXPECT_EQ(form->maximumSize(), QSize(500, 350));
    EXPECT_EQ(form->minimumWidth(), 100);
    ox->SetOptions({});
    EXPECT_EQ(form->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST_F(Decorated, TheTrayIconShowsOnlyWhereTheDesktopHasANotificationArea) {
    ox->SetTrayHint(QString(100, QLatin1Char('x')));
    ox->SetTrayEnabled(true);
    // Compared with what the desktop reports, so that the test also holds on a machine that has no
    // notification area.
    EXPECT_EQ(ox->TrayShown(), QSystemTrayIcon::isSystemTrayAvailable());
    ox->SetTrayEnabled(false);
    EXPECT_FALSE(ox->TrayShown());
}

TEST_F(Decorated, ALongCaptionEndsInDotsAndIsLeftAlignedWhateverTheAlignment) {
    // With no italic words the caption stays in one piece, so a single run can be measured with
    // the plain font.
    ox->SetItalicWords(0);
    ox->SetAlignment(taCenter);
    form->setWindowTitle(QString(200, QLatin1Char('W')));
    const std::vector<ToxForm::TextRun> runs = ox->CaptionTextRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].text.endsWith(QLatin1String("WW...")));
    // Text starts after 1 pixel, the icon and a gap of 4: at x = 21 for an icon 16 wide. The
    // centred alignment is ignored because the caption does not fit.
    EXPECT_EQ(runs[0].x, 1 + ox->Metrics().icon.width() + 4);
    const int area = ox->ButtonAnchor() - ox->CaptionRect().left() - runs[0].x;
    const QFontMetrics fm(ox->Metrics().font);
    EXPECT_LE(fm.horizontalAdvance(runs[0].text), area);
    // The cut is as late as possible: the shortened text fits the area, and with one more W it
    // would not.
    EXPECT_GT(fm.horizontalAdvance(QString(runs[0].text).insert(0, QLatin1Char('W'))), area);

    form->setWindowTitle(QStringLiteral("Курс"));
    const int left = ox->CaptionTextRuns()[0].x;
    ox->SetAlignment(taRightJustify);
    const int w = fm.horizontalAdvance(QStringLiteral("Курс"));
    // A caption that fits does follow the alignment: its right end meets the left side of the last
    // button, measured from the caption's edge.
    EXPECT_EQ(ox->CaptionTextRuns()[0].x + w, ox->ButtonAnchor() - ox->CaptionRect().left());
    EXPECT_GT(ox->CaptionTextRuns()[0].x, left);
}

TEST_F(Decorated, ItalicWordsSplitTheCaptionAfterTheNthBlank) {
    struct Case {
        int words;
        QString caption;
        QStringList italic, upright;
    } cases[] = {
        {1, QStringLiteral("Калькулятор Валют"), {QStringLiteral("Калькулятор ")}, {QStringLiteral("Валют")}},
        {2, QStringLiteral("Курсы валют на дату"), {QStringLiteral("Курсы валют ")}, {QStringLiteral("на дату")}},
        {3, QStringLiteral("Калькулятор Валют"), {QStringLiteral("Калькулятор Валют")}, {}},
        {0, QStringLiteral("Калькулятор Валют"), {}, {QStringLiteral("Калькулятор Валют")}},
    };
    QFont italicFont = ox->Metrics().font;
    italicFont.setItalic(true);
    // The blank that ends the italic part belongs to it. For 2 words "Курсы валют на дату" is cut
    // after the second blank; asking for 3 words where there is one blank makes the whole caption
    // italic, and 0 leaves it upright.
    for (const Case& c : cases) {
        ox->SetItalicWords(c.words);
        form->setWindowTitle(c.caption);
        QStringList italic, upright;
        const std::vector<ToxForm::TextRun> runs = ox->CaptionTextRuns();
        for (const ToxForm::TextRun& r : runs)
            (r.italic ? italic : upright) << r.text;
        EXPECT_EQ(italic, c.italic) << c.words;
        EXPECT_EQ(upright, c.upright) << c.words;
        if (runs.size() == 2) {
            // Italic letters have their own widths, so the upright part must start where the text
            // measured in the italic font ends.
            EXPECT_EQ(runs[1].x, runs[0].x + QFontMetrics(italicFont).horizontalAdvance(runs[0].text));
        }
    }
}

TEST(oxFormImage, TheCaptionImageShowsTheGradientAndTheTextLook) {
    QDialog form;
    form.setFixedSize(400, 200);
    ToxForm ox(&form);
    ox.SetCaptionButtons({});
    ox.SetActiveGradient(QColor(0, 0, 255));
    form.setWindowTitle(QStringLiteral("Калькулятор Валют"));
    ASSERT_EQ(ox.BorderStyle(), bsDialog);
    const QRect cap = ox.CaptionRect();
    TGradient& g = ox.Gradient(true);
    const QImage withText = ox.CaptionImage(true);
    ASSERT_EQ(withText.size(), cap.size());
    // Bands under the text area's right end, where no text reaches.
    const float step = float(cap.width()) / float(g.Steps());
    for (int i : {g.Steps() - 1, g.Steps() - 3}) {
        // The last column of band i. With a width of 384 and 64 steps, step is 6, and band 63
        // gives 378 + 6 - 1 = 383, the right edge of the image.
        const int x = int(float(i) * step) + int(step) - 1;
        EXPECT_EQ(QColor(withText.pixel(x, cap.height() - 1)), g.Entry(i)) << i;
    }
    // ox3None draws no text at all, which leaves the background to be checked by itself.
    ox.SetTextEffect(true, ox3None);
    const QImage without = ox.CaptionImage(true);
    EXPECT_NE(without, withText);
    // With no text the image is the gradient alone: every column has one colour.
    for (int x = 0; x < without.width(); ++x)
        for (int y = 1; y < without.height(); ++y)
            ASSERT_EQ(without.pixel(x, y), without.pixel(x, 0)) << x << "," << y;
    // Without options the gradient goes too, and the caption is filled with the plain active
    // colour; the middle and the last pixel stand for the whole area.
    ox.SetOptions({});
    const QImage plain = ox.CaptionImage(true);
    EXPECT_EQ(QColor(plain.pixel(cap.width() / 2, 1)), ox.Colors().activeCaption);
    EXPECT_EQ(QColor(plain.pixel(cap.width() - 1, cap.height() - 1)), ox.Colors().activeCaption);
}
