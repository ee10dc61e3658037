// The communication manager's configuration files (TALVREL.CFG, the station files NODE*.CFG): lines of a
// key, one separator and a value. The manager reads them upper-cased and by a plain prefix test, and so
// does this reader; a line commented out with ";" still gives its value when no active line has the key.
#pragma once

#include <QString>
#include <QStringList>

class TTalvrelConfig {
  public:
    // A file that does not open gives empty values.
    explicit TTalvrelConfig(const QString& fileName);

    bool Opened() const { return opened_; }
    // Upper-cased; empty when the key is nowhere.
    QString GetValue(const QString& key) const;
    // 0 for a blank value; a value that is not a number raises rtl::ConvertError.
    int GetInt(const QString& key) const;
    // The manager's line is a direct one: "PlayMode" or "Modem/Direct" is 3.
    bool IsDirect() const;

  private:
    QStringList lines_;
    bool opened_ = false;
};
