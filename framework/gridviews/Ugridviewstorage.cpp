/*
 * Writes a grid's layout to an ini file and applies it again. Besides the general section and one
 * per band, the keys of GridColumns list the field names in column order, and each field has a
 * section of its own. Save and load must agree on these names. The load sets up the bands before
 * the columns, because a column is assigned to its band by index.
 */
#include "framework/gridviews/Ugridviewstorage.h"

#include "framework/dbmanager/MemIniFile.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/gridviews/dxDBGrid.h"

namespace {

const QString kGrid = QStringLiteral("Grid");
const QString kColumns = QStringLiteral("GridColumns");

QString bandSection(int i) {
    return QStringLiteral("Bands") + QString::number(i);
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

int readInt(const TMemIniFile& ini, const QString& section, const QString& key, int defaultValue) {
    bool ok = false;
    // A missing key gives an empty string, which fails toInt as any text that is no number does,
    // so both end in the default.
    const int value = ini.ReadString(section, key, QString()).toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

void GridViewSave(TdxDBGrid& grid, const QString& fileName) {
    // Returning before the file is touched keeps the layout saved earlier.
    if (grid.DataSource() && grid.DataSet() && !grid.DataSet()->active())
        return;
    TMemIniFile ini(fileName);
    // Old sections would otherwise outlive their bands and columns: after going from three bands
    // to two, Bands2 would remain.
    for (const QString& section : ini.ReadSections())
        ini.EraseSection(section);
    ini.WriteString(kGrid, QStringLiteral("ShowBands"), flag(grid.ShowBands()));
    ini.WriteString(kGrid, QStringLiteral("BandCount"), QString::number(grid.BandCount()));
    for (int i = 0; i < grid.BandCount(); ++i) {
        ini.WriteString(bandSection(i), QStringLiteral("Caption"), grid.Bands(i)->Caption());
        ini.WriteString(bandSection(i), QStringLiteral("Visible"), flag(grid.Bands(i)->Visible()));
    }
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TdxDBGridColumn& c = *grid.Columns(i);
        // The key alone matters here: its place in the section records the column's place in the
        // grid.
        ini.WriteString(kColumns, c.FieldName(), QString());
        ini.WriteString(c.FieldName(), QStringLiteral("width"), QString::number(c.Width()));
        ini.WriteString(c.FieldName(), QStringLiteral("bandindex"), QString::number(c.BandIndex()));
        ini.WriteString(c.FieldName(), QStringLiteral("visible"), flag(c.Visible()));
    }
    ini.UpdateFile();
}

void GridViewLoad(TdxDBGrid& grid, const QString& fileName, TQorTable* table, const TGetStrFunc& getCaption) {
    const TMemIniFile ini(fileName);
    vcl::TableDataset* dataset = table ? table->GetDataSet() : nullptr;
    // An inactive dataset counts as none: it gives neither field names nor captions.
    if (dataset && !dataset->active())
        dataset = nullptr;
    grid.BeginUpdate();
    const int bandCount = readInt(ini, kGrid, QStringLiteral("BandCount"), 0);
    for (int i = 0; i < bandCount; ++i) {
        // The first stored band reuses the grid's band 0; with a count of 3 and one band present,
        // two are added.
        TdxGridBand* band = i == 0 && grid.BandCount() > 0 ? grid.Bands(0) : grid.AddBand();
        band->SetCaption(ini.ReadString(bandSection(i), QStringLiteral("Caption"), QString()));
        band->SetVisible(readInt(ini, bandSection(i), QStringLiteral("Visible"), 1) == 1);
    }
    QStringList names = ini.ReadSection(kColumns);
    if (names.isEmpty() && dataset) {
        for (int i = 0; i < dataset->fieldCount(); ++i)
            names << dataset->field(i)->fieldName();
    }
    if (!names.isEmpty()) {
        // Columns missing from the list stay hidden; listed ones get their own flag back below.
        // With no names at all the columns are left as they are.
        for (int i = 0; i < grid.ColumnCount(); ++i)
            grid.Columns(i)->SetVisible(false);
        // Going backwards and putting each column at 0 restores the order: for A, B, C, first C
        // goes to the front, then B, then A. Unlisted columns end up behind them.
        for (auto it = names.crbegin(); it != names.crend(); ++it) {
            TdxDBGridColumn* c = grid.ColumnByFieldName(*it);
            if (!c)
                continue;
            try {
                c->SetIndex(0);
                c->SetWidth(readInt(ini, *it, QStringLiteral("width"), c->Width()));
                c->SetVisible(readInt(ini, *it, QStringLiteral("visible"), 1) == 1);
                c->SetBandIndex(readInt(ini, *it, QStringLiteral("bandindex"), 0));
                if (vcl::Field* field = dataset ? dataset->findField(*it) : nullptr) {
                    QString caption = field->displayLabel();
                    if (getCaption)
                        getCaption(field, caption);
                    c->SetCaption(caption);
                }
            } catch (const std::exception&) {
                // one column's bad setting leaves the others to be applied
            }
        }
    }
    grid.SetShowBands(readInt(ini, kGrid, QStringLiteral("ShowBands"), 0) == 1);
    grid.EndUpdate();
}
