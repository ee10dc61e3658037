/*
 * Checks the ownership layer over Qt objects: an owner keeps an ordered list of components,
 * separate from the Qt parent tree. Index and count come from that list, while lookup by name also
 * reaches descendants that were never entered in it. Each test builds its own Form. The last test
 * sets a control's own visible and enabled flags against the result through its parents.
 */
#include "platform/vcl/Component.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form the way the program builds them: controls on panels, all owned by the form.
struct Form {
    // Members initialise in declaration order, so the form exists before the controls that take it
    // as owner, and their indexes come out as panel 0, label 1, edit 2, check 3.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QWidget* panel = vcl::create<QWidget>(form.get(), form.get(), "Panel1");
    QLabel* label = vcl::create<QLabel>(form.get(), panel, "lblFV33");
    QLineEdit* edit = vcl::create<QLineEdit>(form.get(), panel, "dbeFV33");
    QCheckBox* check = vcl::create<QCheckBox>(form.get(), form.get(), "setUpperCase");
};

TEST(Component, FormFindsControlsByNameAnyCaseAndByCreationIndex) {
    Form f;
    EXPECT_EQ(vcl::findComponent(f.form.get(), "dbeFV33"), f.edit);
    EXPECT_EQ(vcl::findComponent(f.form.get(), "DBEfv33"), f.edit);
    EXPECT_EQ(vcl::findComponentAs<QCheckBox>(f.form.get(), "setuppercase"), f.check);
    EXPECT_EQ(vcl::findComponentAs<QCheckBox>(f.form.get(), "dbeFV33"), nullptr);
    EXPECT_EQ(vcl::findComponent(f.form.get(), "dbeFV34"), nullptr);
    EXPECT_EQ(vcl::findComponent(f.form.get(), ""), nullptr);

    ASSERT_EQ(vcl::componentCount(f.form.get()), 4);
    EXPECT_EQ(vcl::component(f.form.get(), 0), f.panel);
    EXPECT_EQ(vcl::component(f.form.get(), 2), f.edit);
    // Index 4 equals the count and -1 is below zero; both give null.
    EXPECT_EQ(vcl::component(f.form.get(), 4), nullptr);
    EXPECT_EQ(vcl::component(f.form.get(), -1), nullptr);
    EXPECT_EQ(vcl::componentIndex(f.check), 3);
    EXPECT_EQ(vcl::ownerOf(f.label), f.form.get());
    // The Qt parent stays the panel: ownership does not move the control.
    EXPECT_EQ(f.label->parentWidget(), f.panel);
}

TEST(Component, UnregisteredDescendantIsFoundByName) {
    Form f;
    auto* inner = new QLineEdit(f.panel);
    inner->setObjectName("edInner");
    EXPECT_EQ(vcl::findComponent(f.form.get(), "EDINNER"), inner);
    EXPECT_EQ(vcl::componentIndex(inner), -1);
}

TEST(Component, DestroyedComponentLeavesTheListAndLaterOnesMoveUp) {
    Form f;
    // The edit moves from index 2 to 1, so an index must not be kept across deletions.
    delete f.label;
    EXPECT_EQ(vcl::componentCount(f.form.get()), 3);
    EXPECT_EQ(vcl::componentIndex(f.edit), 1);
    EXPECT_EQ(vcl::findComponent(f.form.get(), "lblFV33"), nullptr);
}

TEST(Component, OwnerFreesParentlessComponentAndOwnershipCanMove) {
    QPointer<QObject> timer;
    auto other = std::make_unique<QWidget>();
    {
        Form f;
        // The timer has no Qt parent, so own makes the form its parent, and the form's end at the
        // closing brace frees it.
        timer = new QTimer();
        vcl::own(f.form.get(), timer);
        EXPECT_EQ(timer->parent(), f.form.get());
        EXPECT_EQ(vcl::componentIndex(timer), 4);

        vcl::own(other.get(), f.check);
        EXPECT_EQ(vcl::ownerOf(f.check), other.get());
        EXPECT_EQ(vcl::componentIndex(f.check), 0);
        // Four controls plus the timer, less the check box that moved to the other owner.
        EXPECT_EQ(vcl::componentCount(f.form.get()), 4);
    }
    EXPECT_TRUE(timer.isNull());
    // The check box died with its Qt parent, the first form; the new owner's list forgets it.
    EXPECT_EQ(vcl::componentCount(other.get()), 0);
}

TEST(Component, TagIsZeroUntilSet) {
    Form f;
    EXPECT_EQ(vcl::tag(f.edit), 0);
    vcl::setTag(f.edit, 12);
    EXPECT_EQ(vcl::tag(f.edit), 12);
}

TEST(Component, VisibleAndEnabledByOwnFlagAndThroughParents) {
    Form f;
    EXPECT_TRUE(vcl::ownVisible(f.edit));
    EXPECT_TRUE(vcl::visibleInChain(f.edit));
    EXPECT_FALSE(vcl::showing(f.edit));  // the form is not shown yet

    f.form->show();
    EXPECT_TRUE(vcl::showing(f.edit));

    f.panel->hide();
    EXPECT_TRUE(vcl::ownVisible(f.edit));
    EXPECT_FALSE(vcl::visibleInChain(f.edit));
    EXPECT_FALSE(vcl::showing(f.edit));
    EXPECT_TRUE(vcl::showing(f.check));

    f.panel->setEnabled(false);
    EXPECT_TRUE(vcl::ownEnabled(f.edit));
    EXPECT_FALSE(vcl::enabledInChain(f.edit));
    // Clearing the edit's own flag while the panel is disabled keeps it disabled once the panel is
    // enabled again; the label, never disabled itself, comes back.
    f.edit->setEnabled(false);
    f.panel->setEnabled(true);
    EXPECT_FALSE(vcl::ownEnabled(f.edit));
    EXPECT_FALSE(vcl::enabledInChain(f.edit));
    EXPECT_TRUE(vcl::enabledInChain(f.label));
}

}  // namespace
