/*
 * Sends a check box an enter and a leave event, first enabled and then disabled, and collects the
 * callbacks it makes.
 */
#include "core/ui/ExtCheckBox.h"

#include <QCoreApplication>
#include <QEnterEvent>

#include <gtest/gtest.h>

namespace {

TEST(ExtCheckBox, EnterAndLeaveAreToldOnlyWhileEnabled) {
    TExtCheckBox box(QStringLiteral("Автосохранение"));
    QStringList heard;
    box.OnMouseEnter = [&](TExtCheckBox*) { heard << QStringLiteral("enter"); };
    box.OnMouseLeave = [&](TExtCheckBox*) { heard << QStringLiteral("leave"); };
    const auto pass = [&] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&box, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&box, &leave);
    };
    pass();
    box.setEnabled(false);
    pass();
    // One pair for two passes: had the disabled box reported too, the list would hold four
    // entries.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}

}  // namespace
