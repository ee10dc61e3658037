/*
 * Checks a label that stores a text value and a memo that shows several lines, both by their state
 * and by the pixels they paint. Writing a value runs through upper-casing, a callback that may
 * replace or refuse it, and a notice once it has changed. The drawing tests render a widget into a
 * transparent image and look for dark pixels, so they need no reference pictures. The rest covers
 * automatic sizing, the disabled look, the border and the accelerator key.
 */
#include "core/ui/ExtLabelVar.h"

#include "core/ui/ExtMemo.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What one write of TextValue did: the text after it, what OnChange saw, whether OnHaveChanged fired.
TEST(ExtLabelVar, SetTextValueRules) {
    const struct {
        const char* before;
        const char* written;
        bool upper;
        bool veto;
        const char* replaced;  // OnChange's own value, when not empty
        const char* text;
        const char* offered;   // what OnChange was offered, empty when not asked
        bool haveChanged;
    } cases[] = {
        {"ООО", "ООО", false, false, "", "ООО", "", false},
        {"", "ооо ромашка", true, false, "", "ООО РОМАШКА", "ООО РОМАШКА", true},
        {"старое", "новое", false, true, "", "старое", "новое", false},
        {"", "10", false, false, "0010", "0010", "10", true},
    };
    for (const auto& c : cases) {
        TExtLabelVar label;
        label.SetTextValue(c.before);
        // The start text is written before the callbacks are set and its changed mark is cleared,
        // so the checks below see only the second write.
        label.ClearChanged();
        label.SetUpperCase(c.upper);
        QString offered;
        bool haveChanged = false;
        label.OnChange = [&](TExtLabelVar*, const QString&, QString& value, bool& action) {
            // Noted before the value is replaced, so it is what the label itself proposes: already
            // upper-cased when that is on. An unchanged text is not offered at all, which leaves
            // this empty.
            offered = value;
            if (*c.replaced)
                value = c.replaced;
            // With action false the old text stays, OnHaveChanged is not called and the label does
            // not count as changed.
            action = !c.veto;
        };
        label.OnHaveChanged = [&](TExtLabelVar*) { haveChanged = true; };
        label.SetTextValue(c.written);
        EXPECT_EQ(label.TextValue(), c.text) << c.written;
        EXPECT_EQ(offered, c.offered) << c.written;
        EXPECT_EQ(haveChanged, c.haveChanged) << c.written;
        EXPECT_EQ(label.Changed(), c.haveChanged) << c.written;
    }
}

TEST(ExtLabelVar, ValidAsksOnValidateAndTheButtonFollowsEnabled) {
    TExtLabelVar label;
    // Without a callback the label is valid; OnValidate can then turn the answer to false.
    EXPECT_TRUE(label.Valid());
    label.OnValidate = [](TExtLabelVar*, bool& valid) { valid = false; };
    EXPECT_FALSE(label.Valid());
    QToolButton button;
    label.SetAddButton(&button);
    label.SetEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    label.SetEnabled(true);
    EXPECT_TRUE(button.isEnabled());
}

// The leftmost column holding ink (a dark pixel of text), -1 when none does.
int firstInkColumn(const QImage& image) {
    // Columns are scanned from the left, so the first hit is the answer. The alpha test matters
    // because a transparent pixel is stored as black and would otherwise pass for ink.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).lightness() < 128)
                return x;
    return -1;
}

QImage shot(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The flags leave out the window background, so pixels the widget does not paint itself stay
    // transparent.
    w.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

TEST(ExtLabelVar, TextIsDrawnFromTheLeftWithTabsExpanded) {
    const struct {
        const char* text;
        Qt::Alignment alignment;
        bool farRight;  // the first ink lies beyond a tab stop
    } cases[] = {
        {"X", Qt::AlignLeft, false},
        {"X", Qt::AlignHCenter, false},
        {"X", Qt::AlignRight, false},
        {"\tX", Qt::AlignLeft, true},
    };
    // The label is 200 pixels wide and the text a single letter, so centred or right-aligned
    // drawing would put the ink far from the left edge. The expected result is the left edge for
    // all three alignments; only the tab moves the text.
    for (const auto& c : cases) {
        TExtLabelVar label;
        label.SetAutoSize(false);
        label.resize(200, 17);
        label.SetAlignment(c.alignment);
        label.SetColor(Qt::white);
        label.SetFontColor(Qt::black);
        label.SetTextValue(c.text);
        const int first = firstInkColumn(shot(label));
        ASSERT_GE(first, 0) << c.text;
        // Two blanks are the limit between text at the left edge, with its small side bearing, and
        // text pushed on by a tab.
        const int blank = QFontMetrics(label.font()).horizontalAdvance(u' ');
        EXPECT_EQ(first > 2 * blank, c.farRight) << c.text << " " << first;
    }
}

TEST(ExtLabelVar, AutoSizeTakesTheTextsSizeKeepingTheEdgeOfItsAlignment) {
    const struct {
        const char* text;
        Qt::Alignment alignment;
        const char* measured;  // the text whose width the label takes
    } cases[] = {
        {"Таможня", Qt::AlignLeft, "Таможня"},
        {"Таможня", Qt::AlignRight, "Таможня"},
        {"&Код", Qt::AlignLeft, "Код"},
        {"", Qt::AlignLeft, " "},
        {"&", Qt::AlignRight, " "},
    };
    for (const auto& c : cases) {
        QWidget form;
        auto* label = new TExtLabelVar(&form);
        EXPECT_EQ(label->size(), QSize(65, 17));
        // Switched off while the box and a first text are set, so the label starts from a known
        // place: x 100, width 65, right edge at 100 + 65 - 1 = 164.
        label->SetAutoSize(false);
        label->setGeometry(100, 10, 65, 17);
        label->SetAlignment(c.alignment);
        label->SetTextValue(QStringLiteral("x"));
        label->SetAutoSize(true);
        // The ampersand marks the accelerator and takes no width. An empty text, or a lone
        // ampersand, is measured as one blank, so the label never shrinks to nothing.
        label->SetTextValue(QString::fromUtf8(c.text));
        const QFontMetrics fm(label->font());
        // Within the pixel that rounding the advance of the text may add.
        EXPECT_NEAR(label->width(), fm.horizontalAdvance(QString::fromUtf8(c.measured)), 1) << c.text;
        EXPECT_EQ(label->height(), fm.height()) << c.text;
        // A right-aligned label grows and shrinks to the left, keeping its right edge at 164; the
        // others keep x at 100.
        if (c.alignment & Qt::AlignRight)
            EXPECT_EQ(label->geometry().right(), 164) << c.text;
        else
            EXPECT_EQ(label->x(), 100) << c.text;
    }
    // Without AutoSize the label keeps its box.
    TExtLabelVar fixed;
    fixed.SetAutoSize(false);
    fixed.SetTextValue(QStringLiteral("Очень длинное наименование товара"));
    EXPECT_EQ(fixed.size(), QSize(65, 17));
}

TEST(ExtLabelVar, DisabledIsTransparentAndTheBorderIsGrey) {
    TExtLabelVar label;
    label.SetAutoSize(false);
    label.SetColor(Qt::yellow);
    EXPECT_FALSE(label.Transparent());
    // The label has no text, so a pixel near the middle of its 65 by 17 box shows the background
    // alone.
    EXPECT_EQ(shot(label).pixelColor(30, 8), QColor(Qt::yellow));
    label.SetEnabled(false);
    EXPECT_TRUE(label.Transparent());
    // A disabled label reports itself transparent and paints no background, though its colour is
    // kept and comes back when it is enabled.
    EXPECT_EQ(shot(label).pixelColor(30, 8).alpha(), 0);
    label.SetEnabled(true);
    EXPECT_FALSE(label.Transparent());
    EXPECT_FALSE(label.Border());
    label.SetBorder(true);
    // Column 0 at mid-height lies on the left side of the frame.
    EXPECT_EQ(shot(label).pixelColor(0, 8), QColor(128, 128, 128));
}

TEST(ExtLabelVar, AcceleratorFocusesTheFocusControl) {
    const struct {
        bool enabled;
        bool showAccelChar;
        // The key moves the focus only when the label is enabled and also treats the ampersand as
        // an accelerator; the last two cases each drop one of these.
        bool focused;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        QWidget form;
        auto* other = new QLineEdit(&form);
        auto* edit = new QLineEdit(&form);
        edit->move(0, 40);
        auto* label = new TExtLabelVar(&form);
        label->move(0, 80);
        label->SetTextValue(QStringLiteral("&Kod"));
        label->SetShowAccelChar(c.showAccelChar);
        label->SetFocusControl(edit);
        label->SetEnabled(c.enabled);
        form.show();
        // Shortcuts and keyboard focus work only in an active window. The focus then starts in the
        // other edit, so that finding it in the target proves the accelerator moved it.
        QApplication::setActiveWindow(&form);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(edit->hasFocus(), c.focused) << c.enabled << c.showAccelChar;
    }
}

TEST(ExtMemo, LinesAreDrawnFromTheLeftWithTabsExpandedAndWrappedOnRequest) {
    TExtMemo memo;
    memo.resize(120, 80);
    memo.SetColor(Qt::white);
    memo.SetLines({QStringLiteral("\tX")});
    const int blank = QFontMetrics(memo.font()).horizontalAdvance(u' ');
    // No tab stop would leave the ink within the first two blanks.
    EXPECT_GT(firstInkColumn(shot(memo)), 2 * blank);
    // A long line wraps only with WordWrap: the second row of text gets ink.
    memo.SetLines({QStringLiteral("слово слово слово слово слово слово слово")});
    const int spacing = QFontMetrics(memo.font()).lineSpacing();
    const auto inkInRow = [&](const QImage& image) {
        // These pixel rows, from one line spacing to two, belong to the second line of text.
        // Unwrapped text leaves them white.
        for (int y = spacing; y < 2 * spacing; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 160)
                    return true;
        return false;
    };
    EXPECT_FALSE(inkInRow(shot(memo)));
    memo.SetWordWrap(true);
    EXPECT_TRUE(inkInRow(shot(memo)));
    // Wrapping changes the lines only; the memo does not grow to fit them.
    EXPECT_EQ(memo.size(), QSize(120, 80));
}

}  // namespace
