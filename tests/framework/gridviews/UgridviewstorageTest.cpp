/*
 * Checks how a grid's bands and columns are written to a settings file and brought back. Saving is
 * compared with the exact file text or its sections, loading with the state of the grid
 * afterwards. Most loads use either the grid of the fixture or a second one on the same data
 * source, which starts with a column for each field, so the effect on fields the file does not
 * list can be seen too.
 */
#include "framework/gridviews/Ugridviewstorage.h"

#include "GridSupport.h"
#include "framework/dbmanager/MemIniFile.h"

#include <gtest/gtest.h>

using gridtest::columnOrder;
using gridtest::fieldsOf;
using gridtest::Shown;

namespace {

// Two bands "A" and "B"; NUM and NUM2 shown in band 0, NOTE hidden in band 1; the rest not in the view.
void arrange(TdxDBGrid& grid) {
    // The fixture's grid already has columns for all five fields. They are destroyed first, so
    // that only the three created here belong to the view. The second band is added before NOTE is
    // assigned to it.
    grid.BeginUpdate();
    grid.Bands(0)->SetCaption(QStringLiteral("A"));
    grid.AddBand()->SetCaption(QStringLiteral("B"));
    grid.DestroyColumns();
    grid.CreateColumn(QStringLiteral("NUM"))->SetWidth(50);
    grid.CreateColumn(QStringLiteral("NUM2"))->SetWidth(60);
    TdxDBGridColumn* note = grid.CreateColumn(QStringLiteral("NOTE"));
    note->SetWidth(70);
    note->SetBandIndex(1);
    note->SetVisible(false);
    grid.SetShowBands(true);
    grid.EndUpdate();
}

struct ColumnState {
    QString field;
    int width;
    int band;
    bool visible;
    // Lets whole vectors of states be compared in one expectation.
    bool operator==(const ColumnState&) const = default;
};

std::vector<ColumnState> states(const TdxDBGrid& grid) {
    std::vector<ColumnState> out;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TdxDBGridColumn* c = grid.Columns(i);
        out.push_back({c->FieldName(), c->Width(), c->BandIndex(), c->Visible()});
    }
    return out;
}

}  // namespace

TEST(GridView, SavesBandsAndColumnsAndLoadsThemIntoAFreshGrid) {
    Shown s;
    arrange(*s.grid);
    const QString file = s.file("decl.grd");
    GridViewSave(*s.grid, file);
    // The order of the keys in [GridColumns] is the column order; their values stay empty, and the
    // settings of each column stand in a section named after its field.
    EXPECT_EQ(dbtest::readProfile(file.toStdString()),
              QStringLiteral(
                  "[Grid]\r\nShowBands=1\r\nBandCount=2\r\n[Bands0]\r\nCaption=A\r\nVisible=1\r\n"
                  "[Bands1]\r\nCaption=B\r\nVisible=1\r\n[GridColumns]\r\nNUM=\r\nNUM2=\r\nNOTE=\r\n"
                  "[NUM]\r\nwidth=50\r\nbandindex=0\r\nvisible=1\r\n[NUM2]\r\nwidth=60\r\nbandindex=0\r\n"
                  "visible=1\r\n[NOTE]\r\nwidth=70\r\nbandindex=1\r\nvisible=0\r\n"));

    TdxDBGrid fresh(&s.form);
    fresh.SetDataSource(&s.source);
    GridViewLoad(fresh, file, s.decl);
    EXPECT_EQ(fresh.BandCount(), 2);
    EXPECT_EQ(fresh.Bands(0)->Caption(), QStringLiteral("A"));
    EXPECT_EQ(fresh.Bands(1)->Caption(), QStringLiteral("B"));
    EXPECT_TRUE(fresh.ShowBands());
    const std::vector<ColumnState> expected{
        {"NUM", 50, 0, true}, {"NUM2", 60, 0, true}, {"NOTE", 70, 1, false}};
    std::vector<ColumnState> loaded = states(fresh);
    // Cuts off the columns behind the three listed ones, which are checked separately below.
    loaded.resize(3);
    EXPECT_EQ(loaded, expected);
    // The fresh grid's other columns stay hidden behind the listed ones.
    EXPECT_EQ(fieldsOf(fresh.ShownColumns()), (QStringList{"NUM", "NUM2"}));
}

TEST(GridView, AFileListingOneColumnShowsItAloneAndFirst) {
    Shown s;
    const QString file = s.file("one.grd");
    // The section [note] and the key WIDTH differ in case from what a save writes, and must be
    // found all the same. There is no "visible" key, yet the column is shown, and without a [Grid]
    // section the band headers are off.
    dbtest::writeProfile(file.toStdString(), QStringLiteral("[GridColumns]\nNOTE=\n[note]\nWIDTH=90\n"));
    GridViewLoad(*s.grid, file, s.decl);
    EXPECT_EQ(columnOrder(*s.grid).first(), QStringLiteral("NOTE"));
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), QStringList{"NOTE"});
    EXPECT_EQ(s.column("NOTE")->Width(), 90);
    EXPECT_FALSE(s.grid->ShowBands());
}

TEST(GridView, LoadingTwiceAddsTheLaterBandsAgain) {
    Shown s;
    arrange(*s.grid);
    const QString file = s.file("twice.grd");
    GridViewSave(*s.grid, file);
    TdxDBGrid fresh(&s.form);
    fresh.SetDataSource(&s.source);
    GridViewLoad(fresh, file, s.decl);
    GridViewLoad(fresh, file, s.decl);
    // A load reuses the first band and adds the later ones. The file holds A and B, so the first
    // load gives two bands, and the second adds another B to make three.
    EXPECT_EQ(fresh.BandCount(), 3);
    EXPECT_EQ(fresh.Bands(2)->Caption(), QStringLiteral("B"));
}

TEST(GridView, WithoutAFileEveryFieldShowsInFieldOrder) {
    Shown s;
    // The moved and the hidden column are there to be undone: without a file the load must restore
    // field order and full visibility, and switch the band headers off.
    s.column("NOTE")->SetIndex(0);
    s.column("NUM")->SetVisible(false);
    s.grid->SetShowBands(true);
    GridViewLoad(*s.grid, s.file("none.grd"), s.decl);
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"NUM", "NUM2", "G072", "SUMMA", "NOTE"}));
    EXPECT_EQ(s.grid->BandCount(), 1);
    EXPECT_FALSE(s.grid->ShowBands());
}

TEST(GridView, ABadSettingOfOneColumnLeavesTheOthers) {
    Shown s;
    const QString file = s.file("bad.grd");
    // NUM asks for band 7 in a grid with one band, and PRICE is not among the fixture's fields.
    // NUM must still be listed and shown, PRICE is passed over, and the setting of NOTE behind
    // them is still applied.
    dbtest::writeProfile(
        file.toStdString(),
        QStringLiteral("[GridColumns]\nNUM=\nPRICE=\nNOTE=\n[NUM]\nbandindex=7\n[NOTE]\nvisible=0\n"));
    GridViewLoad(*s.grid, file, s.decl);
    EXPECT_EQ(columnOrder(*s.grid).mid(0, 2), (QStringList{"NUM", "NOTE"}));
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), QStringList{"NUM"});
}

TEST(GridView, AGridOverAClosedDatasetSavesNothing) {
    Shown s;
    const QString file = s.file("closed.grd");
    dbtest::writeProfile(file.toStdString(), QStringLiteral("[Search]\nField=NUM\n"));
    s.decl->SetActive(false);
    GridViewSave(*s.grid, file);
    // The content is unchanged; only the line ends read back as CR LF, as in the other profile
    // checks.
    EXPECT_EQ(dbtest::readProfile(file.toStdString()), QStringLiteral("[Search]\r\nField=NUM\r\n"));
    // A grid without a data source is saved.
    TdxDBGrid loose(&s.form);
    // The column needs no matching field: its name alone is written.
    loose.CreateColumn(QStringLiteral("X"));
    GridViewSave(loose, file);
    EXPECT_TRUE(dbtest::readProfile(file.toStdString()).contains(QStringLiteral("[GridColumns]\r\nX=\r\n")));
}

TEST(GridView, ASaveErasesTheFilesOtherSections) {
    Shown s;
    const QString file = s.file("search.grd");
    dbtest::writeProfile(file.toStdString(), QStringLiteral("[Search]\nField=NUM\n[Grid]\nOld=1\n"));
    GridViewSave(*s.grid, file);
    const TMemIniFile ini(file);
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Search")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grid"), QStringLiteral("Old"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // The fixture's grid was not rearranged here, so all five fields are listed.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("GridColumns")).size(), 5);
}

TEST(GridView, TheCaptionCallbackNamesTheColumns) {
    Shown s;
    const QString file = s.file("captions.grd");
    dbtest::writeProfile(file.toStdString(), QStringLiteral("[GridColumns]\nNUM=\nSUMMA=\n"));
    QStringList asked;
    // The callback gets the current caption by reference, and what it leaves there becomes the
    // caption of the column.
    GridViewLoad(*s.grid, file, s.decl, [&](vcl::Field* field, QString& caption) {
        asked << field->fieldName() + u':' + caption;
        caption = QStringLiteral("Графа ") + field->fieldName();
    });
    // The listed columns are handled from last to first, so SUMMA is asked about before NUM.
    // Fields missing from the file are not asked about, and NOTE keeps its caption.
    EXPECT_EQ(asked, (QStringList{"SUMMA:SUMMA", "NUM:NUM"}));
    EXPECT_EQ(s.column("NUM")->Caption(), QStringLiteral("Графа NUM"));
    EXPECT_EQ(s.column("NOTE")->Caption(), QStringLiteral("NOTE"));
    // The new caption must also reach the column information of the view, where NUM is first.
    EXPECT_EQ(s.grid->View()->Columns().ColumnInfAt(0)->Caption, QStringLiteral("Графа NUM"));
}
