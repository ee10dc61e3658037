/*
 * Exercises the designer's tool alone and bound to a live view: when its panel shows, how it
 * passes on field changes, how it opens an editor by field name and where it places a new field.
 * The bound case drives the view directly and watches what reaches the tool. Creation by class
 * name relies on a registration object built before the tests start.
 */
#include "PreviewFixture.h"

#include "framework/render/page/Udetool.h"
#include "platform/vcl/classes/ClassRegistry.h"

using namespace pagetest;

// A tool of the designer's, registered by its class name.
class Tool : public qor::TDesignTool {
    Q_OBJECT
  public:
    Q_INVOKABLE Tool() = default;
};

namespace {

// A namespace-scope object, so its constructor has run before the first test asks for the name.
const vcl::ClassRegistration<Tool> toolClass;

class DesignTool : public PreviewTest {};

TEST_F(DesignTool, PanelShowsOnlyWhileRunningAndEnabled) {
    QWidget panel;
    panel.show();
    qor::TDesignTool tool;
    tool.SetEditPanel(&panel);
    tool.SetEnabled(true);
    EXPECT_FALSE(panel.isVisible());
    tool.Run();
    // Enabled is already true here, and repeating it is expected to leave the panel hidden even
    // though the tool now runs. It takes the change from false to true below to show it.
    tool.SetEnabled(true);
    EXPECT_FALSE(panel.isVisible());
    tool.SetEnabled(false);
    tool.SetEnabled(true);
    EXPECT_TRUE(panel.isVisible());
    tool.Stop();
    tool.SetEnabled(true);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(DesignTool, BindsTheViewRecalculatesWhenModifiedAndEditsByName) {
    Show({{"A", Box(10, 10, 60, 20,
                    {{"Type", I(qor::ftText)},
                     {"Caption", S("x")},
                     {"DY", I(10)},
                     {"FloatHeight", I(-1)},
                     {"Focus", I(1)}})}});
    qor::TDesignTool tool;
    tool.SetPreview(&view);
    EXPECT_EQ(tool.Doc(), doc.get());
    EXPECT_EQ(tool.Selection(), &selection);
    int modified = 0, heightSeen = 0;
    tool.OnModified = [&](QObject*) {
        ++modified;
        heightSeen = Get("A", "Height");
    };
    view.FieldChange();
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(heightSeen, 20);
    view.AutoRecalc = true;
    // With AutoRecalc the handler already sees the new height: one line of "DY" 10 plus 2 gives
    // 12, in place of the 20 set by Box.
    view.FieldChange();
    EXPECT_EQ(heightSeen, 12);
    tool.EditField(&tool, "Nobody");
    EXPECT_EQ(view.EditIndex, -1);
    EXPECT_FALSE(view.Printer->IsEdit());
    tool.EditField(&tool, "A");
    EXPECT_TRUE(view.Printer->IsEdit());
    view.CancelEdit();
    view.SetCursorPos(33, 44);
    int x = 0, y = 0;
    tool.NewFieldPosition(&tool, x, y);
    EXPECT_EQ(std::tuple(x, y), std::tuple(33, 44));
    EXPECT_EQ(tool.GetChildLibrary(), nullptr);
    EXPECT_TRUE(tool.IsBrowser());
}

TEST(DesignToolClass, CreatedByItsRegisteredName) {
    auto tool = qor::CreateDesignTool("Tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_NE(qobject_cast<Tool*>(tool.get()), nullptr);
    EXPECT_EQ(qor::CreateDesignTool("NoSuchTool"), nullptr);
    // The base tool by the name settings give it.
    auto base = qor::CreateDesignTool("TDesignTool");
    ASSERT_NE(base, nullptr);
    // The class is looked up without its namespace, but Qt's meta-object reports the qualified
    // name.
    EXPECT_STREQ(base->metaObject()->className(), "qor::TDesignTool");
}

}  // namespace

#include "UdetoolTest.moc"
