// What the back-side editor hands on to commands that other parts of the program give it: the field pickers,
// the corrected declaration's goods number of a value correction form, and the save of the rows on OK. Each
// is a hook the program (or a test) sets; an empty one does nothing, except the save, which has the editor's
// own.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class TArcDocument;
class TFrmBackGtd;
class TLTable;

struct TBackSideHooks {
    // A picker button of the field panel was clicked.
    std::function<void(TFrmBackGtd&, QObject* button)> PickerButtonClick;
    // The current goods item's number in the corrected declaration (document kind 14); 0 when unknown.
    std::function<int(TArcDocument&)> CorrectedGoodsNumber;
    // Writes the rows back on OK; empty: SaveBackSide.
    std::function<uint8_t(TFrmBackGtd&, TLTable&)> Save;
};

TBackSideHooks& BackSideHooks();

// The editor's own save: the rows of the edited kind carried to the front and written back for every
// goods number of the window; the result of the carrying over (1 when the front was rebuilt).
uint8_t SaveBackSide(TFrmBackGtd& editor, TLTable& backTable);
