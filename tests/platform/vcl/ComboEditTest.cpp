// The combo edit: F4 in its line runs its button, also in a window with a command on F4.
#include "platform/vcl/ComboEdit.h"

#include "platform/vcl/MaskedEdit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ComboEdit, F4RunsTheButtonBeforeTheWindowsCommand) {
    QWidget window;
    int commands = 0;
    auto* command = new QAction(&window);
    command->setShortcut(QKeySequence(Qt::Key_F4));
    QObject::connect(command, &QAction::triggered, [&commands] { ++commands; });
    window.addAction(command);
    vcl::ComboEdit editor(&window);
    int buttons = 0;
    editor.OnButton = [&buttons] { ++buttons; };
    window.show();
    editor.show();
    editor.Edit()->setFocus();
    QApplication::processEvents();
    // As the keyboard's come: the window's shortcuts are asked first.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F4, Qt::NoModifier);
    override.ignore();
    QApplication::sendEvent(editor.Edit(), &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(editor.Edit(), &press);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(commands, 0);
}

}  // namespace
