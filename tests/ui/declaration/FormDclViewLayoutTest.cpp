// The declaration window laid out as the printed declaration, opened as the user meets it at 1280x800:
// three pages behind tabs, the speed bar one row under the menu, each page's boxes in the places the form
// gives them, each framed with its number and title and each box control with its caption, no page
// wider than the window nor taller than two screens; a picture of each page goes into the build folder.
#include "DclWindowFixture.h"

#include "ui/declaration/BoxFrame.h"

#include <QDir>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormDclViewLayout : public dcltest::DclWindowFixture {
  protected:
    void SetUp() override {
        DclWindowFixture::SetUp();
        openWindow();
    }
    QTabBar* tabs() const { return child<QTabBar>(u"tabPages"_s); }
    QScrollArea* page(int n) const { return child<QScrollArea>(u"ScrollBox"_s + QString::number(n)); }
    // The frame of a printed box on the window.
    TBoxFrame* box(const QString& number) const {
        for (auto* frame : form->findChildren<TBoxFrame*>())
            if (frame->FrameMode() == TBoxFrame::Mode::Box && frame->Number() == number)
                return frame;
        ADD_FAILURE() << "no box " << number.toStdString();
        return nullptr;
    }
    // The box's place on its page, in the page's coordinates.
    QRect at(const QString& number) const {
        TBoxFrame* frame = box(number);
        return frame ? frame->geometry() : QRect();
    }
    void showPage(int index) {
        tabs()->setCurrentIndex(index);
        settle();
    }
};

TEST_F(FormDclViewLayout, ThreePagesBehindTabsAndTheSpeedBarOneRowUnderTheMenu) {
    ASSERT_NE(tabs(), nullptr);
    ASSERT_EQ(tabs()->count(), 3);
    EXPECT_EQ(tabs()->tabText(0), u"Общ. св. (гр 1-30, A)"_s);
    EXPECT_EQ(tabs()->tabText(1), u"Товар (гр 31-49)"_s);
    EXPECT_EQ(tabs()->tabText(2), u"Гр 50-54, B, C, Д"_s);
    // A tab turns the notebook's page; Ctrl+Tab turns the tabs with it.
    showPage(2);
    EXPECT_EQ(form->FNotebook->currentIndex(), 2);
    clickBox(u"dbeFV42"_s);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs()->currentIndex(), 2);

    auto* speedBar = child<QToolBar>(u"SpeedBar"_s);
    ASSERT_NE(speedBar, nullptr);
    ASSERT_GT(speedBar->actions().size(), 5);
    EXPECT_EQ(speedBar->orientation(), Qt::Horizontal);
    const QRect menu = child<QMenuBar>(u"MainMenu"_s)->geometry();
    EXPECT_LE(std::abs(speedBar->geometry().top() - menu.bottom()), 3);
    EXPECT_LE(speedBar->height(), 40);
}

TEST_F(FormDclViewLayout, EachPageFitsTheWindowsWidthAndAtMostTwoScreens) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        showPage(n - 1);
        QScrollArea* area = page(n);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "no horizontal scroll bar";
        const int screen = area->viewport()->height();
        EXPECT_LE(area->widget()->height(), 2 * screen);
        const QString folder = QStringLiteral(TALV_BINARY_DIR "/tests/ui/declaration");
        QDir().mkpath(folder);
        EXPECT_TRUE(form->grab().save(folder + u"/DeclarationPage"_s + QString::number(n) + u".png"_s));
    }
    // Boxes 31 to 47 of the goods item: the lowest of them is one scroll down at most.
    showPage(1);
    const int screen = page(2)->viewport()->height();
    for (const QString& number : {u"31"_s, u"35"_s, u"38"_s, u"42"_s, u"44"_s, u"47"_s})
        EXPECT_LE(at(number).bottom(), 2 * screen) << number.toStdString();
}

TEST_F(FormDclViewLayout, TheBoxesStandAsOnThePrintedForm) {
    // "a left of b": a's right edge before b's left edge, the two side by side.
    const auto leftOf = [this](const QString& a, const QString& b) {
        return at(a).right() < at(b).left() && at(a).top() < at(b).bottom() && at(b).top() < at(a).bottom();
    };
    const auto above = [this](const QString& a, const QString& b) { return at(a).bottom() < at(b).top(); };
    EXPECT_LE(at(u"2"_s).left(), 4);
    EXPECT_LE(at(u"2"_s).top(), 4);
    EXPECT_TRUE(leftOf(u"2"_s, u"1"_s));
    EXPECT_EQ(at(u"1"_s).top(), at(u"2"_s).top());
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{
             {u"1"_s, u"3"_s}, {u"3"_s, u"5"_s}, {u"5"_s, u"7"_s}, {u"2"_s, u"8"_s}, {u"8"_s, u"14"_s},
             {u"14"_s, u"18"_s}, {u"18"_s, u"21"_s}, {u"21"_s, u"25"_s}, {u"25"_s, u"29"_s}, {u"9"_s, u"10"_s},
             {u"10"_s, u"15"_s}, {u"15"_s, u"16"_s}, {u"16"_s, u"20"_s}, {u"20"_s, u"22"_s}, {u"22"_s, u"28"_s}})
        EXPECT_TRUE(above(a, b)) << a.toStdString() << " above " << b.toStdString();
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{
             {u"3"_s, u"4"_s}, {u"5"_s, u"6"_s}, {u"8"_s, u"9"_s}, {u"14"_s, u"15"_s}, {u"18"_s, u"19"_s},
             {u"19"_s, u"20"_s}, {u"22"_s, u"23"_s}, {u"23"_s, u"24"_s}, {u"25"_s, u"26"_s}, {u"27"_s, u"28"_s}})
        EXPECT_TRUE(leftOf(a, b)) << a.toStdString() << " left of " << b.toStdString();

    // The goods item: 31 down the left with 32 to 43 beside it, 44 and 47 under it, 45 beside 44.
    for (const QString& right : {u"32"_s, u"35"_s, u"38"_s, u"40"_s, u"42"_s})
        EXPECT_TRUE(leftOf(u"31"_s, right)) << right.toStdString();
    EXPECT_TRUE(leftOf(u"32"_s, u"33"_s));
    EXPECT_TRUE(leftOf(u"34"_s, u"35"_s));
    EXPECT_TRUE(leftOf(u"35"_s, u"36"_s));
    EXPECT_TRUE(leftOf(u"41"_s, u"42"_s));
    EXPECT_TRUE(above(u"33"_s, u"40"_s));
    EXPECT_TRUE(above(u"31"_s, u"44"_s));
    EXPECT_TRUE(above(u"44"_s, u"47"_s));
    EXPECT_TRUE(leftOf(u"44"_s, u"45"_s));
    EXPECT_TRUE(above(u"45"_s, u"46"_s));

    // The foot of the sheet.
    EXPECT_TRUE(leftOf(u"50"_s, u"C"_s));
    EXPECT_TRUE(above(u"50"_s, u"51"_s));
    EXPECT_TRUE(leftOf(u"51"_s, u"52"_s));
    EXPECT_TRUE(leftOf(u"52"_s, u"53"_s));
    EXPECT_TRUE(above(u"51"_s, u"Д"_s));
    EXPECT_TRUE(leftOf(u"Д"_s, u"54"_s));
}

TEST_F(FormDclViewLayout, EveryBoxIsFramedWithItsNumberAndEachControlCaptionedFromTheFieldList) {
    int captioned = 0;
    for (auto* control : form->findChildren<TExtLabelVar*>()) {
        if (!control->objectName().startsWith(u"dbe"_s))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const QString number = dcltest::BoxNumberOf(control).trimmed();
        EXPECT_FALSE(number.isEmpty()) << "in a box frame";
        auto* value = dcl->FindValue(control->objectName().mid(3), 3);
        if (!value)
            continue;
        // The field list's caption, unless the window gives the box a hint of its own.
        const QString caption = dcltest::DclFieldSpec(value->StoredFieldName()).Caption;
        if (caption.isEmpty() || control->toolTip() != caption)
            continue;
        EXPECT_EQ(TBoxFrame::CaptionOf(control), caption);
        ++captioned;
    }
    EXPECT_GT(captioned, 200);
    for (auto* frame : form->findChildren<TBoxFrame*>()) {
        if (frame->FrameMode() == TBoxFrame::Mode::Box) {
            EXPECT_FALSE(frame->Number().isEmpty());
        }
    }
}

}  // namespace
