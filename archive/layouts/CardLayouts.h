// The card layouts of the archive browser: for each of 24 layout groups, 15 field descriptions that give
// the grid its columns, captions, sort tags and computed texts and the card view its framed boxes. They
// are read from a text of 15 lines a group, one description a line: caption; field; left; top; width;
// index tag; expression; anything after the seventh ";" is a comment. A group whose first line begins
// with a positive whole number is a copy of that (earlier) group.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace cards {

class TFieldDesc {
  public:
    QString Caption;                   // of the grid column and the card label; blank: none
    QString FieldName;                 // of the kind's main archive table; empty: an empty line
    int Left = 0, Top = 0, Width = 0;  // the box on the card, in pixels
    QString IndexTag;    // the main table's tag that sorts by the field; empty: no sorting on it
    QString Expression;  // an xBase expression shown instead of the field's text; empty: the text

    // The seven fields of a line; a missing one is empty, a number that does not parse 0.
    void ParseLine(const QString& line);
    void Assign(const TFieldDesc& other) { *this = other; }
};

// The 15 descriptions of one group, in line order; it owns them.
class TDocFields {
  public:
    void Add(std::unique_ptr<TFieldDesc> desc) { items_.push_back(std::move(desc)); }
    int Count() const { return int(items_.size()); }
    // From 0; nullptr out of range.
    TFieldDesc* Items(int index) const;

  private:
    std::vector<std::unique_ptr<TFieldDesc>> items_;
};

// The first description whose field name, trimmed and upper-cased, is the name so; nullptr when none.
TFieldDesc* FindFieldDesc(const TDocFields& fields, const QString& name);

inline constexpr int LayoutGroupCount = 24;
inline constexpr int LayoutGroupLines = 15;

// The layout groups 1 to 24; it owns them.
class TDocuments {
  public:
    // Reads the 24 groups of the lines and appends them.
    void LoadLayouts(const QStringList& lines);
    int Count() const { return int(groups_.size()); }
    // From 1; nullptr out of range.
    TDocFields* Items(int group) const;

  private:
    std::vector<std::unique_ptr<TDocFields>> groups_;
};

// The layout text the browser's form holds: 25 groups of 15 lines (the 25th is never read).
QStringList StandardLayoutLines();

}  // namespace cards
