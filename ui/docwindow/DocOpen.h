// The one road from a document to its editor window: the window of the kind is made, the document is
// bound to it (the source itself, cards built from a declaration's vehicle rows, or a new document
// converted from the source), a new document chooses its fill mode, the window is filled and shown, and
// the rates of an archived document opened at another rate date are worked out again.
#pragma once

#include "ui/shell/ShellHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class TArcDocument;
class TArcDocSet;
class TDocShowForm;

// 1 when the window is open and shown, 2 when it was not opened: the window is gone and the kind's entry
// among the shown documents released, as its closing does. The factories', the conversion's and the
// loading's errors pass on, the window freed first without its close protocol; the caller releases the
// entry then. A source of the request's kind passes to the window in every case.
int OpenDocumentWindow(const TDocOpenRequest& request, TDocOpenSource& source);
// The first editor window whose current document has the kind; nullptr when none.
TDocShowForm* FindDocumentWindow(int kind);
// Sets the texts of the plain values named by "name=value" lines, unnoticed and unmarked.
void ApplyPresetValues(TArcDocument* document, const QStringList& lines);

// The vehicle rows of a declaration's goods items, from which vehicle cards are made: the count of an
// item's rows, and loading one row into a card. Unset: a declaration gives no cards.
struct TVehicleRows {
    std::function<int(TArcDocument* declaration, int item)> RowCount;
    std::function<void(TArcDocument* card, TArcDocument* declaration, int item, int row)> LoadRow;
};
TVehicleRows& VehicleRows();

// The main window's communications button (spComm): the bar is attached to the main window and shown
// while the button is down, and the editor windows are told (event 1) when it goes down. Without the
// communications bar the button does not stay down and the missing bar is reported.
void MainCommButtonClick();

// Puts the window's opening, lookup and closing, and the main window's communications button, into the
// main window's hooks.
void InstallDocumentWindowHooks(TShellHooks& hooks);
