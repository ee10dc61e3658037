/*
 * Checks the message boxes, the placing of a window beside a rectangle and the stack of wait
 * cursors. Boxes that run modally are answered by a driver that installs itself for its own scope
 * and records what it was shown, so it has to exist before the box is called. Boxes built directly
 * are never run; their widgets are inspected and clicked in place.
 */
#include "importscheme/ui/CursorStack.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/Placement.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next box by a step of the test's own (a key, a click), or not at all.
class BoxDriver : public vcl::DialogDriver {
  public:
    // Keeps the driver it displaces and puts it back on destruction, so nested drivers must go in
    // reverse order of creation.
    explicit BoxDriver(std::function<void(QDialog&)> step) : step_(std::move(step)) {
        previous_ = vcl::setDialogDriver(this);
    }
    ~BoxDriver() override { vcl::setDialogDriver(previous_); }
    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        records.push_back(record);
        if (step_) {
            step_(dialog);
        } else {
            // Without a step the box is still closed, with result 0, so the modal call returns;
            // the failure text tells that nobody answered.
            failure_ = QStringLiteral("no answer");
            dialog.done(0);
        }
    }
    // Hands the text over and clears it, so one failure is not reported twice.
    QString takeFailure() override { return std::exchange(failure_, QString()); }
    std::vector<vcl::DialogRecord> records;

  private:
    std::function<void(QDialog&)> step_;
    vcl::DialogDriver* previous_ = nullptr;
    QString failure_;
};

void escape(QDialog& d) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &key);
}

TEST(DialogsEx, DetailsUnfoldUnderMore) {
    TMessageExForm plain("Текст", QString(), rtl::DlgKind::Error, rtl::mbOK);
    EXPECT_EQ(plain.MoreButton(), nullptr);
    EXPECT_EQ(plain.findChild<QPushButton*>("More"), nullptr);
    const int height = plain.height();
    plain.ToggleDetails();
    EXPECT_EQ(plain.height(), height);

    TMessageExForm box("Текст", "строка 1\nстрока 2", rtl::DlgKind::Error, rtl::mbOK | rtl::mbCancel);
    ASSERT_NE(box.MoreButton(), nullptr);
    EXPECT_EQ(box.MoreButton()->text(), "Подробно");
    EXPECT_EQ(box.windowTitle(), "Ошибка");
    const int h = box.height();
    // The box is never shown, so isVisible() would be false in both states; isHidden() tells the
    // folded memo from the unfolded one.
    EXPECT_TRUE(box.Memo()->isHidden());
    box.MoreButton()->click();
    EXPECT_FALSE(box.Memo()->isHidden());
    EXPECT_EQ(box.height(), h + 100);
    EXPECT_EQ(box.Memo()->toPlainText(), "строка 1\nстрока 2");
    box.MoreButton()->click();
    EXPECT_TRUE(box.Memo()->isHidden());
    EXPECT_EQ(box.height(), h);
}

TEST(DialogsEx, DefaultCancelAndResults) {
    {
        BoxDriver user([](QDialog& d) {
            EXPECT_TRUE(d.findChild<QPushButton*>("Yes")->isDefault());
            escape(d);
        });
        EXPECT_EQ(MessageDlgEx("Удалить?", QString(), rtl::DlgKind::Confirmation, rtl::mbYes | rtl::mbNo), 7);
        ASSERT_EQ(user.records.size(), 1u);
        EXPECT_EQ(user.records[0].buttons, (QStringList{"Да", "Нет"}));
        EXPECT_EQ(user.records[0].title, "Подтверждение");
    }
    {
        BoxDriver user([](QDialog& d) {
            // These buttons are named by position, Button_0 to Button_2, not by their result
            // codes.
            for (int i = 0; i < 3; ++i)
                EXPECT_NE(d.findChild<QPushButton*>(QString("Button_%1").arg(i)), nullptr) << i;
            escape(d);
        });
        // Codes and captions pair by position: 6 "Да", 7 "Нет", 2 "Отмена". Escape gives 2.
        EXPECT_EQ(MessageDlgFree("Схема", "Сохранить?", rtl::DlgKind::Custom, 0, {6, 7, 2},
                                 {"Да", "Нет", "Отмена"}),
                  2);
        EXPECT_EQ(user.records[0].title, "Схема");
    }
    {
        BoxDriver user([](QDialog& d) { d.findChild<QPushButton*>("Button_1")->click(); });
        // Button_1 is the second button, hence 7. The empty title is replaced by the one for the
        // box's kind.
        EXPECT_EQ(MessageDlgFree("", "?", rtl::DlgKind::Warning, 0, {6, 7}, {"Да", "Нет"}), 7);
        EXPECT_EQ(user.records[0].title, vcl::kindTitle(rtl::DlgKind::Warning));
    }
    {
        BoxDriver nobody(nullptr);
        EXPECT_EQ(MessageDlgEx("x", QString(), rtl::DlgKind::Information, rtl::mbOK), 0);
    }
}

TEST(DialogsEx, ButtonsAreWideEnoughForTheirCaptions) {
    // Both buttons, the one captioned "x" too, must fit the longest caption plus 8 pixels.
    const QString wide = QString(40, u'Ш');
    TMessageExForm box("", "?", rtl::DlgKind::Custom, {1, 2}, {wide, "x"});
    const QFontMetrics fm(box.font());
    for (QPushButton* b : box.Buttons())
        EXPECT_GE(b->width(), fm.horizontalAdvance(wide) + 8);
}

TEST(DialogsEx, PlacementNextToARectangle) {
    const QRect work(0, 0, 800, 600);
    struct Case {
        const char* what;
        QRect anchor;
        QSize window;
        QPoint expected;
    } cases[] = {
        {"right and below", {100, 100, 50, 20}, {200, 100}, {150, 120}},
        {"flipped left at the right edge", {700, 100, 50, 20}, {200, 100}, {500, 120}},
        {"flipped above at the bottom", {100, 550, 50, 20}, {200, 100}, {150, 450}},
        {"pulled back inside", {10, 10, 50, 20}, {900, 100}, {0, 30}},
        {"never negative", {10, 10, 20, 20}, {900, 700}, {0, 0}},
    };
    // Right and below is 100+50=150, 100+20=120. At the right edge 750+200 passes 800, so x is
    // 700-200=500; at the bottom 570+100 passes 600, so y is 550-100=450. A window 900 wide fits
    // on neither side and starts at 0.
    for (const Case& c : cases)
        EXPECT_EQ(PlaceNear(c.window, c.anchor, work), c.expected) << c.what;
}

TEST(DialogsEx, CursorStackPopsInReverseOrder) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    PushCursorAndWait();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PushCursorAndBusy();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(CursorStackDepth(), 2);
    // Popping brings back the cursor beneath, not the default one; the default returns with the
    // last pop.
    PopCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PopCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CursorStackDepth(), 0);
}

}  // namespace
