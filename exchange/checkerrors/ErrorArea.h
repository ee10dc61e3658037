// A table of the check-error preparation opened straight in an engine work area of its own, for the
// record-level steps (raw records, appends, index tags) that a dataset would only get in the way of. It
// closes with its owner and selects again the area that was selected before it opened.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class TErrorArea {
  public:
    // Opens the stored file name (open mode 0 shared, 1 read-only, 2 exclusive), translating OEM text
    // or not; a file that does not open raises ECheckErrors with `failure`. The new area is selected.
    TErrorArea(const QString& fileName, int openMode, bool translate, const QString& failure);
    ~TErrorArea();
    TErrorArea(const TErrorArea&) = delete;
    TErrorArea& operator=(const TErrorArea&) = delete;

    int Area() const { return area_; }
    void Close();

  private:
    int previous_ = 0;
    int area_ = 0;
};

// Fields of a raw record (deleted flag first, as sx_GetRecord gives it) of the selected area, by name:
// the bytes as stored, empty when the area has no such field.
std::string RawField(const std::string& record, std::string_view name);
// Writes bytes into the field, cut to its width or filled with blanks; nothing when there is no field.
void PutRawField(std::string& record, std::string_view name, std::string_view bytes);

// Appends to the selected area the records of the open source area that are not deleted and satisfy
// the condition, field by field by name as stored (fields the target lacks are left out, the target's
// own stay blank); both areas must be untranslated. The selected area stays selected.
void AppendRecordsWhere(int sourceArea, std::string_view condition);
