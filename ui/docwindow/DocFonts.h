// The window and box fonts of the document windows: stored per window class in the registry settings
// under "FONT\" + the class name, the window font under the class name and each box font under its
// control's name, all in the comma text of FontToText.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QWidget;
namespace win {
class RegistryIniFile;
}

// The font dialog: starts from font and colour; true when the user confirmed, font and colour then
// holding the choice. The platform's dialog run through the dialogs host unless a test puts its own.
std::function<bool(QWidget* parent, QFont& font, QColor& colour)>& FontDialogRunner();
// The platform's font dialog with a colour list, run through the dialogs host.
bool RunFontDialog(QWidget* parent, QFont& font, QColor& colour);
// The store the fonts live in: the program's registry settings unless a test puts another; nullptr keeps
// every window in its designed fonts.
std::function<win::RegistryIniFile*()>& FontStore();

QString FontSection(const QString& className);
// The stored text of a font; the font read back from such a text, false when it is unreadable (no
// name, or a colour or height that is no number).
QString StoredFontText(const QFont& font, const QColor& colour);
bool ReadStoredFont(const QString& text, QFont& font, QColor& colour);
