// Keeps the layout of a window between runs in the program's registry-backed INI file: the window's
// place and size, the bounds of its panels, group boxes, splitters and tool bars, and the order and widths
// of its grids' columns. One section "WindowsCondition\" + layout name per layout, with a layout version:
// a layout written with another version is ignored as a whole. Errors never reach the caller; a restore
// that meets one stops there and keeps what it applied.
//
// A widget placed by a layout keeps the layout's place: inside a splitter its stored extent becomes the
// splitter's size for it, inside another layout only an extent fixed by its size policy is applied.
#pragma once

#include <QString>

class QWidget;
namespace win {
class RegistryIniFile;
}

class TSaveCondition {
  public:
    // A store for the owner window in the given INI (the program's one when not given).
    explicit TSaveCondition(QWidget* owner, win::RegistryIniFile* ini = nullptr);

    int Version = 0;

    void Save(const QString& name);
    void Restore(const QString& name);

    static QString SectionName(const QString& name);

  private:
    void save(const QString& section);
    void restore(const QString& section);
    void apply(QWidget* component, const QString& value);

    QWidget* owner_;
    QString storeName_;
    win::RegistryIniFile* ini_;
};

// A store for the form with that version, used once; every error is ignored.
void SaveFormCondition(const QString& name, QWidget* form, int version, win::RegistryIniFile* ini = nullptr);
void RestoreFormCondition(const QString& name, QWidget* form, int version, win::RegistryIniFile* ini = nullptr);
