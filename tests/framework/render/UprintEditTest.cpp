/*
 * Opens the editors that TPPUPrinter places over its page (masked and plain caption, combo,
 * multi-line text) and checks their keys, geometry, colours and the text read back. Opening one
 * replaces the editor already open, and PostCaption or PostText takes the text and ends the edit.
 * Key presses reach the owner as callbacks, recorded here as words in asked, and they arrive only
 * when the posted messages are processed.
 */
#include "framework/render/Uprint.h"
#include "framework/render/UprintEditors.h"

#include "RenderFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace rendertest;

namespace {

class Editors : public RenderTest {
  protected:
    // The base SetUp must be called by name, as this one overrides it; it fixes the resolution
    // before the page is sized.
    void SetUp() override {
        RenderTest::SetUp();
        r.resize(400, 300);
        r.OnCancelEdit = [this](QObject*) { asked << u"end"_s; };
        r.OnSelectNext = [this](QObject*) { asked << u"next"_s; };
        r.OnSelectPrev = [this](QObject*) { asked << u"prev"_s; };
    }
    // What the editor asked for once the posted messages have run; nothing is asked before.
    QStringList keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys are sent to the inner widget that takes the typing: the combo's line edit or the
        // text editor's viewport.
        QWidget* target = r.Editor();
        if (auto* combo = qobject_cast<QComboBox*>(target))
            target = combo->lineEdit();
        else if (auto* memo = qobject_cast<QTextEdit*>(target))
            target = memo->viewport();
        QTest::keyClick(target, key, modifiers);
        EXPECT_TRUE(asked.isEmpty()) << "posted, not called from the key handler";
        QApplication::processEvents();
        // Hands back what was asked and empties the list, so the next key starts from nothing.
        return std::exchange(asked, {});
    }
    // In unzoomed units; the caller applies the zoom.
    int lineHeight(const QString& text) {
        int w = 0, h = 0;
        r.GetTextSizes(text, w, h);
        return h + 1;
    }
    void openEach(int kind) {
        switch (kind) {
            case 0:
                r.EditCaption(10, 10, 109, 39, 0, false, 0, u"000"_s, u"123"_s);
                break;
            case 1:
                r.EditCaption(10, 10, 109, 39, 0, false, 0, QString(), u"abc"_s);
                break;
            case 2:
                r.EditComboCaption(10, 10, 109, 29, u"b"_s, {u"a"_s, u"b"_s});
                break;
            default:
                r.EditText(10, 10, 109, 59, {u"one"_s});
        }
    }

    TPPUPrinter r;
    QStringList asked;
};

}  // namespace

// Escape and Enter ask for the end only in the masked editor; the other three kinds ask for
// nothing. The callbacks merely record, so the editor stays open through the four keys.
TEST_F(Editors, KeysAskForTheirFieldMoveOrTheEnd) {
    struct Case {
        int kind;
        QStringList escapeAndEnter;
    };
    const Case cases[] = {{0, {u"end"_s, u"end"_s}}, {1, {}}, {2, {}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        openEach(c.kind);
        EXPECT_EQ(keys(Qt::Key_Tab), QStringList{u"next"_s});
        EXPECT_EQ(keys(Qt::Key_Tab, Qt::ShiftModifier), QStringList{u"prev"_s});
        EXPECT_EQ(keys(Qt::Key_Escape) + keys(Qt::Key_Return), c.escapeAndEnter);
        EXPECT_TRUE(r.IsEdit());
    }
    openEach(0);
    EXPECT_TRUE(qobject_cast<TPPUMaskEdit*>(r.Editor())) << "a mask gives the masked editor";
}

// The width counts both edges, 119 - 20 + 1 = 100, or 150 after zooming. The height follows the
// text, not y2: a box lower than the line makes the editor grow by one pixel on each side, so the
// left edge goes from 30 to 29. Its ground is the page's colour at the box's corner, set to aqua
// beforehand.
TEST_F(Editors, CaptionEditorIsZoomedOnceAndTakesThePagesColour) {
    r.SetZoom(150);
    r.Canvas().setPixel(20, 10, vcl::clAqua);
    const int h = lineHeight(u"Text"_s);
    struct Case {
        int y2;
        int grow;
    };
    for (const Case c : {Case{10 + h + 5, 0}, Case{10 + h - 3, 1}}) {
        SCOPED_TRACE(c.y2);
        r.EditCaption(20, 10, 119, c.y2, vcl::clRed, false, 0, QString(), u"Text"_s);
        const QRect g = r.Editor()->geometry();
        EXPECT_EQ(g.left(), vcl::nearest(20 * 1.5) - c.grow);
        EXPECT_EQ(g.top(), vcl::nearest(10 * 1.5) - c.grow);
        EXPECT_EQ(g.width(), vcl::nearest(100 * 1.5) + 2 * c.grow);
        EXPECT_EQ(g.height(), vcl::nearest(h * 1.5) + 2 * c.grow);
        EXPECT_EQ(r.EditLeft, g.left());
        EXPECT_EQ(r.Editor()->palette().color(QPalette::Base), vcl::toQColor(vcl::clAqua));
    }
}

TEST_F(Editors, ComboAndTextEditorSizesAndContrast) {
    r.Canvas().setFontColor(vcl::clYellow);
    r.EditComboCaption(10, 10, 109, 19, u"b"_s, {u"a"_s, u"b"_s, u"c"_s});
    auto* combo = qobject_cast<QComboBox*>(r.Editor());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->geometry(),
              QRect(10, 10, 99 + 32, std::max(11, std::abs(r.Canvas().font().height) + 4)));
    EXPECT_EQ(combo->palette().color(QPalette::Base), vcl::toQColor(vcl::clBlack));
    // A QPointer turns null when its object is deleted, so the check below shows the old combo is
    // gone without any events being processed.
    QPointer<QComboBox> first = combo;

    r.Canvas().setFontColor(vcl::clNavy);
    r.EditText(10, 10, 109, 59, {u"a"_s});
    EXPECT_TRUE(first.isNull()) << "the open editor is cancelled";
    EXPECT_EQ(r.Editor()->geometry(), QRect(10, 10, 99, 50));
    EXPECT_EQ(r.Editor()->palette().color(QPalette::Base), vcl::toQColor(vcl::clWhite));
}

// Picking an entry only asks for the end; the editor stays open until PostCaption reads it. The
// index is changed in between, so the text comes from the current entry at that moment.
TEST_F(Editors, PickInTheComboEndsTheEdit) {
    r.EditComboCaption(10, 10, 109, 29, QString(), {u"a"_s, u"b"_s});
    auto* combo = qobject_cast<QComboBox*>(r.Editor());
    ASSERT_TRUE(combo);
    combo->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(asked, QStringList{u"end"_s});
    combo->setCurrentIndex(1);
    QString text;
    r.PostCaption(text);
    EXPECT_EQ(text, u"b"_s);
    EXPECT_FALSE(r.IsEdit());
}

TEST_F(Editors, ReadingBack) {
    // The box is 20 wide, so the first line wraps on screen, but the lines must come back as they
    // were given.
    r.EditText(10, 10, 30, 200, {u"a long line that the editor wraps"_s, u"second"_s});
    QStringList lines;
    r.PostText(&lines);
    EXPECT_EQ(lines, QStringList({u"a long line that the editor wraps"_s, u"second"_s}));
    EXPECT_FALSE(r.IsEdit());

    QString text = u"old"_s;
    r.EditText(10, 10, 30, 200, {u"x"_s});
    r.PostCaption(text);
    EXPECT_EQ(text, QString()) << "the text editor is no caption";

    r.EditCaption(10, 10, 109, 39, 0, false, 0, QString(), u"Итого"_s);
    r.PostCaption(text);
    EXPECT_EQ(text, u"Итого"_s);
    r.EditCaption(10, 10, 109, 39, 0, false, 0, u"00"_s, u"12"_s);
    r.PostCaption(text);
    EXPECT_EQ(text, u"12"_s);
    // The call before has closed the editor. With none open the caption becomes empty and does not
    // keep its old text.
    r.PostCaption(text);
    EXPECT_EQ(text, QString());
}
