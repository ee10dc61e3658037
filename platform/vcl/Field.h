// A field of a table dataset: its layout from the table (name, type letter, width, decimals), what forms
// show of it (label, display width and place, edit mask, tag, visible, a get-text hook), and its value on
// the current record read and written by kind. Values are kept in one normal form per type, so that a
// record being inserted (held by the dataset until it is posted) reads back exactly as a stored one.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vcl {

class TableDataset;

// A field's value in its normal form: text for C and M, a number for N, F, B, I, "YYYYMMDD" for D, and
// a logical for L. `blank` is an empty field (no number, no date, no logical).
struct FieldValue {
    QString text;
    double number = 0;
    bool logical = false;
    bool blank = true;
};

class Field {
  public:
    Field(TableDataset& dataset, int fieldNo, const QString& name, char type, int width, int decimals);

    TableDataset& dataset() const { return dataset_; }
    int fieldNo() const { return fieldNo_; }  // 1-based number in the table
    QString fieldName() const { return name_; }
    char dataType() const { return type_; }
    int size() const { return width_; }
    int decimals() const { return decimals_; }
    bool isNumeric() const;

    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void setDisplayLabel(const QString& label) { label_ = label; }
    int displayWidth() const { return displayWidth_ > 0 ? displayWidth_ : width_; }
    void setDisplayWidth(int width) { displayWidth_ = width; }
    QString editMask() const { return editMask_; }
    void setEditMask(const QString& mask) { editMask_ = mask; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    // The place among the dataset's fields, which is the order forms show them in.
    int index() const;
    void setIndex(int index);

    // Asked for the text forms show (displayText true) or edit; it may change the text.
    using GetTextHandler = std::function<void(Field& field, QString& text, bool displayText)>;
    const GetTextHandler& onGetText() const { return onGetText_; }
    void setOnGetText(GetTextHandler h) { onGetText_ = std::move(h); }

    // The value on the current record (a record being inserted: what was set so far).
    FieldValue value() const;
    bool isNull() const { return value().blank; }
    // As stored: C padded to the width, numbers in their stored text, dates "YYYYMMDD", logicals T, F or
    // a blank; the memo's text.
    QString text() const;
    // As the class library gives it: text without trailing blanks, the shortest number text, dates
    // "dd.mm.yyyy", logicals "True" or "False"; empty for a blank field. Numbers use the run time's
    // decimal separator.
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    bool asBoolean() const;
    int64_t asDate() const;  // program day number, 0 for none
    // The get-text hook's text, or asString.
    QString displayText() const;

    // Setting needs the dataset in edit or insert state. A value the field cannot take (a text that is
    // no number or date, a number too wide) raises DatabaseError and changes nothing.
    void setAsString(const QString& text);
    void setAsFloat(double value);
    void setAsInteger(int value) { setAsFloat(value); }
    void setAsBoolean(bool value);
    void setAsDate(int64_t day);
    void clear();

  private:
    [[noreturn]] void refuse(const QString& text) const;
    void checkFits(double value) const;

    TableDataset& dataset_;
    int fieldNo_;
    QString name_;
    char type_;
    int width_;
    int decimals_;
    QString label_;
    int displayWidth_ = 0;
    QString editMask_;
    int tag_ = 0;
    bool visible_ = true;
    GetTextHandler onGetText_;
};

}  // namespace vcl
