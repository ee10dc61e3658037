// A window's place in the work folder's TALVIR.INI, in a section of its own (the window's class name):
// Left, Top, Width and Height with "Saved" = 1 once stored, and any further whole-number property the
// window keeps (a splitter pane's height, say) under its own key. Nothing is read or written while no
// work folder is set; a settings file that refuses the write keeps the old place.
#pragma once

#include <QString>

#include <optional>

class QWidget;

class TFormStorage {
  public:
    // WithSize false keeps only the position (fixed-size dialogs).
    explicit TFormStorage(QString section, bool withSize = true);

    void RestorePlacement(QWidget* window) const;
    void SavePlacement(const QWidget* window) const;

    std::optional<int> ReadInteger(const QString& key) const;
    void WriteInteger(const QString& key, int value) const;
    // A further property kept as text (a list's last choice, say); empty when missing.
    QString ReadText(const QString& key) const;
    void WriteText(const QString& key, const QString& value) const;

  private:
    QString file() const;

    QString section_;
    bool withSize_;
};
