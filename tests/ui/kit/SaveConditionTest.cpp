/*
 * Checks how a window's layout is written to a settings store and read back. A layout name maps to
 * a section holding VERSION, WINDOW and one value per component, keyed by object name; a
 * component's value starts with TYPE and goes on with its place or its column widths. Some tests
 * restore what a window saved, others write values by hand to reach cases such as a lost
 * component. What gets applied depends on the version, on which components exist and on the first
 * unreadable value.
 */
#include "ui/kit/SaveCondition.h"

#include "core/ui/ColumnsGrid.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFrame>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Points XDG_CONFIG_HOME at a temporary folder for the length of a test, so that settings kept
// under that folder do not mix with the user's own.
class SaveConditionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", savedConfig_); }

    // The "(none)" default tells a value that was never written from one stored empty.
    QString stored(const QString& layout, const QString& value) const {
        return ini_.readString(TSaveCondition::SectionName(layout), value, u"(none)"_s);
    }

    QTemporaryDir dir_;
    QByteArray savedConfig_;
    win::RegistryIniFile ini_{win::RegistryRoot::CurrentUser, u"SOFTWARE\\Test"_s};
};

// A window of free-standing panels, a splitter with two panes, a list grid and a plain grid.
struct LayoutWindow {
    // The object names set here are the keys the tests look up in the store, so renaming a
    // component means changing the expected values too. The children belong to w, which deletes
    // them; the raw pointers are only for access.
    LayoutWindow() {
        w.setGeometry(40, 50, 400, 300);
        top = new QFrame(&w);
        top->setObjectName(u"pnlTop"_s);
        top->setGeometry(0, 0, 400, 30);
        split = new QSplitter(Qt::Vertical, &w);
        split->setObjectName(u"Splitter1"_s);
        split->setGeometry(0, 40, 400, 200);
        for (const char* name : {"pnlUp", "pnlDown"}) {
            auto* pane = new QFrame(split);
            pane->setObjectName(QString::fromLatin1(name));
        }
        grid = new TColumnsGrid(&w);
        grid->setObjectName(u"dbeGrid"_s);
        for (const char* name : {"KOD", "NAME", "HIDDEN"})
            grid->Columns().Add()->SetName(QString::fromLatin1(name));
        // An invisible column is still expected in the saved value and in the restored order.
        grid->Columns().GetColumn(2)->SetVisible(false);
        plain = new TDrawGrid(&w);
        plain->setObjectName(u"grdPlain"_s);
        plain->SetColCount(2);
        w.show();
        split->setSizes({100, 100});
    }
    QStringList columnNames() const {
        QStringList names;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            names << grid->Columns().GetColumn(i)->Name();
        return names;
    }
    QDialog w;
    QFrame* top;
    QSplitter* split;
    TColumnsGrid* grid;
    TDrawGrid* plain;
};

TEST_F(SaveConditionTest, SaveWritesTheWindowAndEveryKindInItsValueFormat) {
    LayoutWindow lw;
    lw.grid->Columns().GetColumn(0)->SetWidth(70);
    lw.plain->SetColWidth(1, 33);
    SaveFormCondition(u"Book"_s, &lw.w, 2, &ini_);
    EXPECT_EQ(stored(u"Book"_s, u"VERSION"_s), u"2"_s);
    // The expected text is built from the actual geometry, since the window system may place a
    // shown window elsewhere than the requested 40, 50.
    const QRect g = lw.w.geometry();
    EXPECT_EQ(stored(u"Book"_s, u"WINDOW"_s), u"LEFT=%1,TOP=%2,HEIGHT=%3,WIDTH=%4"_s.arg(g.left()).arg(g.top())
                                                  .arg(g.height()).arg(g.width()));
    EXPECT_EQ(stored(u"Book"_s, u"pnlTop"_s), u"TYPE=PANEL,LEFT=0,TOP=0,HEIGHT=30,WIDTH=400"_s);
    EXPECT_EQ(stored(u"Book"_s, u"Splitter1"_s), u"TYPE=SPLITTER,LEFT=0,TOP=40,HEIGHT=200,WIDTH=400"_s);
    // Only KOD was given a width, so the default widths of the other columns are left out of the
    // comparison.
    EXPECT_TRUE(stored(u"Book"_s, u"dbeGrid"_s).startsWith(u"TYPE=COLUMNSGRID,KOD=70,NAME="_s));
    EXPECT_TRUE(stored(u"Book"_s, u"dbeGrid"_s).contains(u",HIDDEN="_s));
    // A plain grid has no column names, so its widths are keyed by column index: column 1, set to
    // 33, gives "1=33".
    EXPECT_TRUE(stored(u"Book"_s, u"grdPlain"_s).startsWith(u"TYPE=GRID,0="_s));
    EXPECT_TRUE(stored(u"Book"_s, u"grdPlain"_s).endsWith(u",1=33"_s));
}

TEST_F(SaveConditionTest, RestoreBringsBackWhatWasSavedBehindTheVersionGate) {
    struct Case {
        int savedVersion;
        int restoredVersion;
        bool applied;
    };
    // Saved as 3 and restored as 3, the layout is applied; saved as 2 and restored as 3, the
    // window must keep its designed layout.
    for (const Case c : {Case{3, 3, true}, Case{2, 3, false}}) {
        {
            // This window lives only in the inner block, so the restore below works on a fresh one
            // and cannot pass on leftover state.
            LayoutWindow lw;
            lw.top->setGeometry(5, 6, 300, 20);
            lw.split->setSizes({150, 50});
            lw.grid->Columns().Move(1, 0);  // NAME, KOD, HIDDEN
            // Index 2 is still HIDDEN after the move, so the width of 44 can be checked at the
            // same index whether or not the order is restored.
            lw.grid->Columns().GetColumn(2)->SetWidth(44);
            SaveFormCondition(u"Note"_s, &lw.w, c.savedVersion, &ini_);
        }
        LayoutWindow lw;
        const QRect designed = lw.top->geometry();
        RestoreFormCondition(u"Note"_s, &lw.w, c.restoredVersion, &ini_);
        EXPECT_EQ(lw.top->geometry(), c.applied ? QRect(5, 6, 300, 20) : designed) << c.savedVersion;
        EXPECT_EQ(lw.columnNames(), c.applied ? (QStringList{u"NAME"_s, u"KOD"_s, u"HIDDEN"_s})
                                              : (QStringList{u"KOD"_s, u"NAME"_s, u"HIDDEN"_s}));
        EXPECT_EQ(lw.grid->Columns().GetColumn(2)->Width() == 44, c.applied);
        // Holds in both cases, as the splitter itself was never moved; the 150 and 50 given to its
        // panes are not compared.
        EXPECT_EQ(lw.split->geometry(), QRect(0, 40, 400, 200));
    }
}

TEST_F(SaveConditionTest, RestoreSkipsLostComponentsFindsColumnsByNameAndStopsAtABadValue) {
    const QString section = TSaveCondition::SectionName(u"Edited"_s);
    ini_.writeInteger(section, u"VERSION"_s, 0);
    ini_.writeString(section, u"WINDOW"_s, u"LEFT=10,TOP=20,HEIGHT=250,WIDTH=350"_s);
    ini_.writeString(section, u"pnlGone"_s, u"TYPE=PANEL,LEFT=1,TOP=1,HEIGHT=1,WIDTH=1"_s);
    // The quotes let a key contain an equals sign. That key is the caption given to the NAME
    // column below, yet it must not match: matching by caption would give HIDDEN, NAME, KOD, while
    // the expected order is HIDDEN, KOD, NAME.
    ini_.writeString(section, u"dbeGrid"_s, u"TYPE=COLUMNSGRID,HIDDEN=20,\"Old title=x\"=9,KOD=60"_s);
    // TOP=x is not a number. The readable LEFT=1 before it must not be applied either, so the
    // panel is expected to stay at 0, 0.
    ini_.writeString(section, u"pnlTop"_s, u"TYPE=PANEL,LEFT=1,TOP=x,HEIGHT=1,WIDTH=1"_s);
    ini_.writeString(section, u"Splitter1"_s, u"TYPE=SPLITTER,LEFT=3,TOP=4,HEIGHT=1,WIDTH=1"_s);
    LayoutWindow lw;
    lw.grid->Columns().GetColumn(1)->Title().SetCaption(u"Old title=x"_s);
    TSaveCondition store(&lw.w, &ini_);
    store.Restore(u"Edited"_s);
    // The window's size is applied before the components are reached, so it changes even though
    // the restore stops later. QSize takes the width first: WIDTH=350, HEIGHT=250.
    EXPECT_EQ(lw.w.size(), QSize(350, 250));
    // Splitters and panels go first by their place: the bad panel at the top stops the restore there.
    EXPECT_EQ(lw.top->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(lw.split->geometry(), QRect(0, 40, 400, 200));
    // The grid's value is readable, but its turn comes after the panel, so its columns keep their
    // order.
    EXPECT_EQ(lw.columnNames(), (QStringList{u"KOD"_s, u"NAME"_s, u"HIDDEN"_s}));

    // With only the panel's value made readable, the same store now gets through to the splitter
    // and the grid.
    ini_.writeString(section, u"pnlTop"_s, u"TYPE=PANEL,LEFT=1,TOP=2,HEIGHT=25,WIDTH=200"_s);
    store.Restore(u"Edited"_s);
    EXPECT_EQ(lw.top->geometry(), QRect(1, 2, 200, 25));
    // A splitter takes its place only; its extent stays.
    EXPECT_EQ(lw.split->geometry(), QRect(3, 4, 400, 200));
    // Listed columns move to the front in stored order, and NAME, matched by no key, ends up last.
    EXPECT_EQ(lw.columnNames(), (QStringList{u"HIDDEN"_s, u"KOD"_s, u"NAME"_s}));
    EXPECT_EQ(lw.grid->Columns().GetColumn(0)->Width(), 20);
    EXPECT_EQ(lw.grid->Columns().GetColumn(1)->Width(), 60);
}

TEST_F(SaveConditionTest, AStoreWithoutOwnerDoesNothing) {
    // With no owner there is no window to describe, so Save must not even create the section.
    TSaveCondition store(nullptr, &ini_);
    store.Save(u"None"_s);
    EXPECT_FALSE(ini_.sectionExists(TSaveCondition::SectionName(u"None"_s)));
}

}  // namespace

namespace {

TEST_F(SaveConditionTest, ATableGridKeepsItsColumnsByTitleCaption) {
    QDialog w;
    auto* grid = new TApolloGrid(&w);
    grid->setObjectName(u"grdBook"_s);
    grid->Columns().AddColumn(u"KOD"_s, u"Код"_s);
    grid->Columns().AddColumn(u"NAME"_s, u"Наименование"_s);
    grid->Columns().AddColumn(u"DAT"_s, u"Дата"_s);
    w.show();
    // Grid column numbers run one ahead of the indexes in Columns(): 2 is the second added column,
    // Наименование, which is why 150 is stored under that caption.
    grid->SetColWidth(2, 150);
    TSaveCondition store(&w, &ini_);
    store.Save(u"Book"_s);
    EXPECT_TRUE(stored(u"Book"_s, u"grdBook"_s).startsWith(u"TYPE=APOLLOGRID,Код="_s));
    EXPECT_TRUE(stored(u"Book"_s, u"grdBook"_s).contains(u"Наименование=150"_s));

    // Stored as the user left it: the date first, then the name; the code keeps its place after them.
    ini_.writeString(TSaveCondition::SectionName(u"Book"_s), u"grdBook"_s,
                     u"TYPE=APOLLOGRID,Дата=70,Наименование=120"_s);
    store.Restore(u"Book"_s);
    QStringList captions;
    for (int i = 0; i < grid->Columns().Count(); ++i)
        captions << grid->Columns().ColumnInfAt(i)->Caption;
    EXPECT_EQ(captions, (QStringList{u"Дата"_s, u"Наименование"_s, u"Код"_s}));
    // The same shift applies here: grid column 1 is the first data column, now Дата with 70, and
    // column 2 is Наименование with 120.
    EXPECT_EQ(grid->ColWidth(1), 70);
    EXPECT_EQ(grid->ColWidth(2), 120);
}

}  // namespace
