// The designer's dialogs as its main window opens them: each creates its form on the item it is given,
// shows it modally and frees it, and answers whether the user closed it with OK. A new item's dialog has
// its own caption. The range dialogs tell the main window through `changed` once they applied their
// values (it rebuilds its tree and repaints its grid); the table dialog does so after loading a structure
// or captions, and without a listener says so in a box.
#pragma once

#include <QRect>

#include <functional>

class QWidget;
class TDataSetArea;
class TFieldArea;
class TImportSchema;
class TRange;
class TRawData;
class TTextDataSet;

using TSchemeChanged = std::function<void()>;

// A cell block. firstCell: the screen rectangle of the block's first cell, which the dialog is placed next
// to; an empty one centres it.
bool EditRange(TRange* range, TRawData* raw, bool isNew, const QRect& firstCell = {},
               const TSchemeChanged& changed = {}, QWidget* parent = nullptr);
bool EditSchemaVariable(TRange* range, TRawData* raw, bool isNew, const TSchemeChanged& changed = {},
                        QWidget* parent = nullptr);
bool EditRangeGroup(TRange* range, TRawData* raw, bool isNew, const TSchemeChanged& changed = {},
                    QWidget* parent = nullptr);
// The text treatment of a range's values, on a copy written back on OK; raw gives the samples of a block.
bool EditPreprocess(TRange* range, TRawData* raw, QWidget* parent = nullptr);
bool EditFieldArea(TFieldArea* field, bool isNew, QWidget* parent = nullptr);
bool EditDataSetArea(TDataSetArea* table, bool isNew, const TSchemeChanged& changed = {},
                     QWidget* parent = nullptr);
bool EditExtendedProps(TDataSetArea* table, QWidget* parent = nullptr);

// The records every table of the scheme gives from the open workbook, a tab per table, maximised.
void PreviewImport(TImportSchema* schema, TRawData* raw, QWidget* parent = nullptr);
// One record of the dataset, field by field; the user may move through the records.
void ViewRecord(TTextDataSet* dataset, QWidget* parent = nullptr);
