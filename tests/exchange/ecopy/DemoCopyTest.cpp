// The demo folder's copy entries and field descriptions as the viewer reads them: made by the demo
// script, the description tables enciphered with their names' passwords, over a copy of the test's own.
#include "CopyFixture.h"

#include "exchange/ecopy/CnvView.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/MadeDemoFolder.h"

#include <QToolButton>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The entries and field titles come from the demo folder, while the two tables shown are written
// into the test's own copy folder, so the demo data stays unchanged.
TEST(DemoCopy, ACopyShowsItsDeclarationAndReadableTitles) {
    const testsupport::MadeDemoFolder& made = testsupport::madeDemoFolder();
    ASSERT_TRUE(made.made) << made.error;
    CopyFolder f({});
    const QString demo = StoredFolder(made.dir.path());
    DbfDir = demo + u"DBF\\"_s;
    AppsDir = demo + u"APPS\\"_s;
    // The list is built again only after DbfDir and AppsDir point at the demo folder, and before
    // the viewer is made.
    ExternList = std::make_unique<TExternList>();
    testsupport::makeDbfTable(f.copy(u"DCLHEAD.DBF"_s).toStdString(),
                              {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"G011", 'C', 2}},
                              {{"1000500", "20240115", "0000001", "ИМ"}});
    testsupport::makeDbfTable(f.copy(u"DCLTOVAR.DBF"_s).toStdString(),
                              {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"G32", 'N', 3}},
                              {{"1000500", "20240115", "0000001", "1"}});
    Settings()->SetGlobal->UseUK->Value = true;
    TfrmCnvView view;
    view.SetMode(2);
    view.show();
    // The date stored as 20240115 appears in the line as 150124, in the ddmmyy order of a
    // declaration key.
    EXPECT_EQ(view.TreeLines(), (QStringList{u"ГТД  #1000500/150124/0000001# "_s, u" Товары"_s}));
    view.btnShowHide->click();
    // Checked before the captions, because the columns read below are those of the table the grid
    // shows.
    ASSERT_EQ(QFileInfo(RealPath(view.GridFile())).fileName(), u"DCLHEAD.DBF"_s);
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << view.grdMainDoc->Columns().ColumnInfAt(i)->Caption;
    EXPECT_EQ(titles, (QStringList{u"G071 - Код таможенного органа"_s, u"G072 - Дата регистрации"_s,
                                   u"G073 - Регистрационный номер"_s,
                                   u"G011 - Направление перемещения (графа 1)"_s}));
    // The three key fields are closed to editing; G011, though shown beside them, is not in the
    // list.
    EXPECT_EQ(view.ReadOnlyFields(), (QStringList{u"G071"_s, u"G072"_s, u"G073"_s}));
}

}  // namespace
