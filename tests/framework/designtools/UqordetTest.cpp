// The full design tool on a real page view offscreen, docked in an edit panel as the designer docks it:
// the events of the view, the inspector and the field list routed between them, and its context menus.
#include "InspectorSupport.h"
#include "framework/render/page/PreviewFixture.h"

#include "framework/designtools/Ffldctrl.h"
#include "framework/designtools/Fprpctrl.h"
#include "framework/designtools/Uqordet.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace pagetest;

namespace {

// The captions the field list's own menu must have, in order. Captions leaves separators out, so
// they are not checked.
const QStringList kSelectionMenu = {"Редактировать", "Дубль", "Вырезать", "Копировать", "Вставить", "Удалить",
                                    "Выбрать все", "Копировать в файл ...", "Вставить из файла ..."};

// Fixture that joins the design tool to the page view of PreviewTest. Open builds the page and
// starts the tool, SelectInView plays a selection made in the view, and the two callbacks count
// modifications and record the menus that would pop up.
class DesignTool : public PreviewTest {
  protected:
    // The window is declared first and so destroyed last, after the tool docked in it. It also
    // owns editPanel as its Qt parent.
    QWidget window;
    QWidget* editPanel = new QWidget(&window);
    std::unique_ptr<qor::TDesignTool> made = qor::CreateDesignTool("TQorDesignTool");
    TQorDesignTool& tool = *static_cast<TQorDesignTool*>(made.get());
    int modified = 0;
    std::vector<QStringList> shown;

    DesignTool() {
        new QVBoxLayout(editPanel);
        // A child hidden explicitly stays hidden when its window is shown, so the panel appears
        // only if the tool shows it.
        editPanel->hide();
        window.resize(300, 800);
        window.show();
        tool.SetEditPanel(editPanel);
        tool.OnModified = [this](QObject*) { ++modified; };
        // Captions are copied at the moment of the popup, because the merged commands are taken
        // out of the menu again afterwards.
        tool.PopupMenu = [this](QMenu* menu) { shown.push_back(Captions(menu)); };
    }
    // The view belongs to the base class and outlives the tool. It is detached here, while both
    // still exist.
    ~DesignTool() override { tool.SetPreview(nullptr); }

    // A gets index 0 and B index 1. Only A has a Caption, which the test of the common properties
    // relies on.
    void Open() {
        Show({{"A", Box(10, 10, 50, 20, {{"Caption", S("первое")}})}, {"B", Box(100, 10, 40, 20)}});
        tool.SetPreview(&view);
        tool.Run();
    }
    void SelectInView(const QStringList& names) {
        selection.clear();
        for (const QString& n : names)
            selection.add(n);
        // Changing the selection object directly tells nobody, so the view's event is raised by
        // hand.
        view.OnSelect(&view);
    }
};

TEST_F(DesignTool, IsFoundByItsNameAndDocksTheListOverTheInspector) {
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(tool.IsBrowser());
    EXPECT_EQ(tool.FieldPanel()->parentWidget(), editPanel);
    EXPECT_EQ(tool.PropertyPanel()->parentWidget(), editPanel);
    EXPECT_EQ(tool.PropertyPanel()->height(), 238);
    EXPECT_EQ(tool.ToolForm(), tool.PropertyForm());
}

TEST_F(DesignTool, TwoFieldsSelectedInTheViewAreEditedTogether) {
    Open();
    SelectInView({"B", "A"});
    EXPECT_EQ(tool.PropertyForm()->Fld(), &tool.Agregator());
    // B was selected first, so Left is its 100 and not A's 10. Caption is missing because B has
    // none.
    EXPECT_EQ(tool.Agregator().GetFldPrp("Caption"), nullptr);
    EXPECT_EQ(tool.Agregator().GetInteger("Left", 0), 100);
    EXPECT_EQ(tool.FieldForm()->FldList->selectedItems().size(), 2);

    // One change to both fields draws the page once, not once a field.
    int drawn = 0;
    const auto draw = view.Printer->OnPrint;
    // The counting handler passes each call on to the previous one. It refers to a local variable,
    // so the old handler must be put back before the test ends.
    view.Printer->OnPrint = [&](QObject* sender) {
        ++drawn;
        if (draw)
            draw(sender);
    };
    tool.PropertyForm()->SetIProperty("Top", 33);
    tool.PropertyForm()->NotifyClients({"Top"}, true, false, false);
    EXPECT_EQ(Get("A", "Top"), 33);
    EXPECT_EQ(Get("B", "Top"), 33);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(drawn, 1);
    view.Printer->OnPrint = draw;

    // The other direction: the page field changes first, and the view's event makes the aggregate
    // read it again.
    doc->GetDocFld("B")->SetInteger("Left", 120);
    view.OnFldChange(&view);
    EXPECT_EQ(tool.Agregator().GetInteger("Left", 0), 120);
    EXPECT_EQ(modified, 2);
}

TEST_F(DesignTool, EditFieldStartsInPlaceEditingOfANamedFieldOnly) {
    Open();
    tool.EditField(nullptr, "нет такого");
    EXPECT_EQ(view.EditIndex, -1);
    // Field names are matched without regard to case, so "b" finds B at index 1.
    tool.EditField(nullptr, "b");
    EXPECT_EQ(view.EditIndex, 1);
}

// A picture file drawn once is kept by the printer; the inspector's flush makes the next drawing read it anew.
TEST_F(DesignTool, TheInspectorsPictureFlushReachesThePrinter) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pic.bmp");
    const auto write = [&file](QRgb colour) {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(colour);
        picture.save(file, "BMP");
    };
    // The sheet point 20, 20 is the middle of the picture, which covers 10 to 30 both ways. BMP
    // keeps colours exactly, so they can be compared for equality.
    const auto drawn = [this] {
        view.Printer->Preview();
        return view.Printer->grab().toImage().pixel(view.FldToPrv(20), view.FldToPrv(20));
    };
    write(qRgb(255, 0, 0));
    Show({{"P", At(10, 10, 20, 20, {{"Type", I(qor::ftBitmap)}, {"Enable", I(1)}, {"Bitmap", S(file)}})}});
    tool.SetPreview(&view);
    tool.Run();
    ASSERT_EQ(drawn(), qRgb(255, 0, 0));
    write(qRgb(0, 0, 255));
    // The file is blue by now, but the printer still draws the red picture it kept.
    EXPECT_EQ(drawn(), qRgb(255, 0, 0));
    tool.PropertyForm()->FlushBitmapCache();
    EXPECT_EQ(drawn(), qRgb(0, 0, 255));
}

TEST_F(DesignTool, ContextMenusMergeTheListsCommandsAndGiveThemBack) {
    Open();
    // No field and index -1 stand for empty paper, where the menu offers new fields but no
    // commands on a selection.
    tool.ServiceFld(&view, doc.get(), nullptr, -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (QStringList{"Строка", "Текст", "Фигура", "Картинка", "Объект", "Вставить", "Выбрать все",
                                     "Вставить из файла ..."}));

    SelectInView({"A"});
    tool.ServiceFld(&view, doc.get(), doc->GetDocFld("A"), 0);
    ASSERT_EQ(shown.size(), 2u);
    QStringList expected = kSelectionMenu;
    expected << "Общие" << "Выровнять группу";
    EXPECT_EQ(shown[1].mid(0, expected.size()), expected);
    EXPECT_GT(shown[1].size(), expected.size());
    EXPECT_EQ(Captions(tool.FieldForm()->SelectionMenu), kSelectionMenu);

    // The borrowed commands must go back to the inspector's menu even when the popup ends in an
    // exception.
    tool.PopupMenu = [](QMenu*) { throw rtl::Exception("команда не выполнена"); };
    EXPECT_THROW(tool.ServiceFld(&view, doc.get(), doc->GetDocFld("A"), 0), rtl::Exception);
    EXPECT_EQ(Captions(tool.FieldForm()->SelectionMenu), kSelectionMenu);
    // What follows the list's own nine captions in the merged menu is exactly the inspector's
    // share.
    EXPECT_EQ(Captions(tool.PropertyForm()->GetMenu()), shown[1].mid(kSelectionMenu.size()));
}

TEST_F(DesignTool, ThePanelShowsOnlyWhileEnabledAndRunning) {
    tool.SetEnabled(true);
    EXPECT_TRUE(editPanel->isHidden());
    Open();
    // The tool is already enabled, so this is no change and the panel stays hidden. Only switching
    // off and on again while running shows it.
    tool.SetEnabled(true);
    EXPECT_TRUE(editPanel->isHidden());
    tool.SetEnabled(false);
    tool.SetEnabled(true);
    EXPECT_FALSE(editPanel->isHidden());

    tool.Stop();
    EXPECT_TRUE(tool.FieldForm()->isHidden());
    EXPECT_TRUE(tool.PropertyForm()->isHidden());
    tool.Run();
    EXPECT_FALSE(tool.FieldForm()->isHidden());
    EXPECT_TRUE(tool.PropertyPanel()->isHidden());  // the inspector shows only a field with properties
    tool.Stop();
    // The selection changes while the tool is stopped and no event is raised, so Run itself has to
    // read it.
    selection.add("A");
    tool.Run();
    EXPECT_FALSE(tool.PropertyForm()->isHidden());
    EXPECT_FALSE(tool.PropertyPanel()->isHidden());
}

}  // namespace
