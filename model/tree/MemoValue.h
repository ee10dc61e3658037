// Memo and line values: free text of several lines kept in a memo ("M") or character ("C") field, and a
// fixed list of one-line values each bound to its own field. A memo drops trailing spaces and blank lines
// when it goes into an "M" field; a "C" field keeps the text as it is. A goods-description memo on a
// field "FV..." also fills its flat upper-case companion "FF..." when the table has one.
#pragma once

#include "model/tree/Value.h"

#include <QStringList>

#include <vector>

// The text split at line breaks (CR LF, LF or CR); a break at the end makes no empty line.
QStringList SplitTextLines(const QString& text);
// The lines, each ended by CR LF.
QString JoinTextLines(const QStringList& lines);

class TMemValue : public TValue {
  public:
    TMemValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);
    TMemValue(const QString& name, int archiveIndex, TGraphParent* parent,
              const QStringList& storedFieldNames);

    void Assign(TGraphParent* source) override;
    void BindControls(QObject* form) override;
    void SaveToArchive(int16_t workArea) override;
    // Empties the lines; Modified and notifications untouched.
    void Clear() override;
    QString GetText() const override;
    // Always notified, even for an equal text.
    void SetText(const QString& text) override;
    void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) override;

    QStringList& Lines() { return lines_; }
    const QStringList& Lines() const { return lines_; }
    // Takes the lines without their blank lines at the end.
    void AssignLines(const QStringList& lines);
    // Only CR, LF and the character 20 (not the space): an empty memo is blank.
    bool IsBlank() const;
    // Each line trimmed with its runs of spaces collapsed, blank lines dropped, joined by CR.
    QString GetCompactText() const;
    // The longest line without its trailing spaces.
    int MaxLineLength() const;

  protected:
    // The lines of the field of the current record (none for an empty field or another type); the
    // default text's lines when the table lacks the field.
    static QStringList ReadFieldLines(int16_t workArea, const QString& field, const QString& defaultText);
    // The lines of an "M" field as stored: trailing spaces and blank lines gone.
    static QStringList MemoLines(const QStringList& lines);

  private:
    QStringList lines_;
};

class TStrLines : public TGraphParent {
  public:
    // One line value per field name, named "fStrings[i]".
    TStrLines(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);
    // count + 1 lines "name[0]" .. "name[count]" on base, base + "1" .. base + count.
    static TStrLines* CreateNumbered(const QString& name, TGraphParent* parent, const QString& baseField,
                                     int count);

    void Assign(TGraphParent* source) override;

    // Outside the list: the list index error.
    TValue* Line(int i) const;
    QString GetLineText(int i) const;
    void SetLineText(int i, const QString& text);
    int LineCount() const { return int(lines_.size()); }
    int IndexOfLine(const TValue* value) const;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    TGraphMain* FindLine(const QString& key, int kind);
    void ClearValues();

  protected:
    explicit TStrLines(const QString& name, TGraphParent* parent);

  private:
    std::vector<TValue*> lines_;
};

// The lateness and delay lines of a transit model.
class TCheckDate : public TStrLines {
  public:
    using TStrLines::TStrLines;
};
