// The error state of the remote check command being run: a kind (0: no error), a text and whether the
// run cannot go on. Cleared before every command and read right after it.
#pragma once

#include <QString>

class TCondition {
  public:
    void Set(int kind, const QString& text, bool critical) {
        kind_ = kind;
        text_ = text;
        critical_ = critical;
    }
    // The critical flag stays as it was: it means nothing while the kind is 0.
    void Clear() {
        kind_ = 0;
        text_.clear();
    }
    bool IsSet() const { return kind_ != 0; }
    bool IsCritical() const { return critical_; }
    int Kind() const { return kind_; }
    const QString& Text() const { return text_; }

  private:
    int kind_ = 0;
    QString text_;
    bool critical_ = false;
};
