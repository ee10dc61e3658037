// Skin files: INI files (Windows-1251, read whole) that give a window's pictures and set properties of
// its components. A component section is named "<prefix>.<component>" (prefix "Component.FormAbout" for
// the about window, "Component.FormSkin" for the frame); each line is a property path, "=" and a value.
// The property rule: the path is walked as the framework walks property paths (Font.Color, Items[0].Caption)
// over the components' class-library properties; integer, character and enumeration properties take a
// whole number (an enumeration its ordinal), floats a decimal number in the system format, strings the
// text as it stands, sets the bracketed text. A value that does not parse is an error, and a name the
// object lacks is 'Свойство "X" у объекта "TLabel" отсутствует'.
#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

class QLabel;
class QObject;
class QWidget;

namespace win {
class IniFile;
}

// A picture section of a skin and the picture it loads.
struct TSkinPictureSection {
    const char* section;
    QLabel* picture;
};

// The framework's own skin, against the current folder.
extern const QString qOrSkinFile;  // ".\Skin\qOrSkin.ini"

void SetSkinProperty(QObject* object, const QString& path, const QString& value);
// The component sections of the prefix, in file order, applied to the form's components of those names
// (found without regard to case; sections of components the form lacks are skipped). The first line
// that fails throws; the lines before it stay applied.
void ApplySkinComponents(const win::IniFile& skin, QWidget* form, const QString& prefix);
// The skin file of the name (an aliased path or a stored one); nullptr when there is none.
std::unique_ptr<win::IniFile> OpenSkinFile(const QString& fileName);
// The picture of an aliased path; a null picture when the file does not exist.
QPixmap LoadSkinPixmap(const QString& aliasedPath);
// The file of an aliased path as it is on the disk.
QString SkinFilePath(const QString& aliasedPath);
