// Routines over the operating system for the main window, the editor and the outside-program bridges:
// running a program and waiting for its exit code, starting one with a retry question, deleting and
// copying files by mask, the product's key in the per-user registry, a font as a line of text and back,
// temporary names and folders, the keyboard's state, the extent of a panel's aligned children and a
// trace line for the debugger.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/win/Registry.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// Runs program with args in the current folder and waits (without processing events) for its end;
// answers its exit code. With handleErrors, a non-zero code is reported: "Произошла ошибка в команде: "
// and the command, then "Код ошибки " and the code. A program that cannot start answers -1.
int RunCommandAndWait(const QString& program, const QStringList& args, bool handleErrors);
// Starts the program in folder (empty: the current folder); when it cannot, asks whether to try again
// (OK) or give up (Cancel, false).
bool RunProgramWithRetry(const QString& program, const QStringList& args, int showMode,
                         const QString& folder = QString());

// Deletes every entry matching folder\mask as a file; true when every one went (also when none
// matches). Folders, "." and ".." among them, cannot be deleted so and make the answer false.
bool DeleteFilesByMask(const QString& folder, const QString& mask);
// Copies the files matching source\mask into target (made when missing), overwriting; with recurse also
// each sub-folder into the same-named sub-folder of target. False at the first failure.
bool CopyFilesByMask(const QString& source, const QString& mask, const QString& target, bool recurse);

// The product's key "SOFTWARE\Brightmoor\Talvir\" + subKey under the root. Errors are passed over.
void WriteRegistryString(const QString& subKey, const QString& valueName, const QString& text,
                         win::RegistryRoot root);
// result := defaultText, then the value when the key and the value exist.
void ReadRegistryString(const QString& subKey, const QString& valueName, const QString& defaultText,
                        win::RegistryRoot root, QString& result);

// The font and its colour (0x00BBGGRR, or a negative system colour) as the comma text
// NAME=Arial,COLOR=0,HEIGHT=-11,STYLE=[] of the given list (its other entries stay) or of a temporary one.
// HEIGHT is the character height in pixels, negative.
void FontToText(const QFont& font, int color, rtl::StringList* list, QString& text);
// Sets the face name, the colour, the height and the style from such a text, in this order; a bad COLOR
// or HEIGHT stops there, leaving what came before set.
void TextToFont(const QString& text, QFont& font, int& color, rtl::StringList* list);

// A name folder/~FR<hex>.<extension> that does not exist yet (the system temporary folder when folder
// is empty). The file is not created.
QString MakeTempFileName(const QString& extension, const QString& folder);
// The system temporary folder with a trailing separator.
void GetTempDir(QString& folder);

enum TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = unsigned;
TShiftState CurrentShiftState();

// Alignment of a control in its parent, as the integer property "Align" of the widget holds it.
enum TAlign : int { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };
// Sum of the widths of the panel's direct children aligned left, right or client, and of the heights of
// those aligned top, bottom or client.
void GetAlignedChildrenExtent(const QWidget* panel, int& width, int& height);

// The text (at most 254 characters) with a line feed and a carriage return, to the debugging output.
void DebugTrace(const QString& text);

// The login name of the process's user and the name of this computer, as the Windows user-name and
// computer-name calls gave them; empty when they cannot be read.
QString LoginUserName();
QString LocalComputerName();
