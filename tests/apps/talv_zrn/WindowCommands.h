// A document window's commands pressed as a user presses them.
#pragma once

#include "platform/vcl/Component.h"
#include "ui/docwindow/DocShowForm.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace testsupport {

// The window's command of a tag pressed on its speed bar.
inline void pressCommand(TDocShowForm& form, int tag) {
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (vcl::tag(button) == tag && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button of the command " << tag;
}

}  // namespace testsupport
