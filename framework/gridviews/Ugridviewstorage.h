// Grid views kept in INI files: the user's arrangement of a banded grid (bands with their captions and
// visibility, the columns in order with their widths, bands and visibility, whether band headers show)
// saved and applied again. A save rewrites the file whole; other users of the file (the picker's
// "Search") write their sections after it.
#pragma once

#include <QString>

#include <functional>

class TdxDBGrid;
class TQorTable;

namespace vcl {
class Field;
}

// The caption callback of a load: sender is the dataset field, astr comes with its label and goes back as
// the column's caption.
using TGetStrFunc = std::function<void(vcl::Field* sender, QString& astr)>;

// Saves nothing for a grid whose dataset is there but closed: its columns do not reflect the data then.
void GridViewSave(TdxDBGrid& grid, const QString& fileName);
// Applies the file to the grid; a missing file shows every field of the table's dataset, in field order,
// without band headers. A listed column the grid lacks is skipped, and so is a setting it refuses.
void GridViewLoad(TdxDBGrid& grid, const QString& fileName, TQorTable* table,
                  const TGetStrFunc& getCaption = {});
