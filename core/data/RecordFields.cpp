/*
 * Carries a record between work areas through a list of converters, one for each field.
 * ReadRecordFields fills the list by field position using the type letters stored in it;
 * WriteRecordFields finds each target by name and converts by the type the target has. The engine
 * calls act on whichever area is selected, so each operation holds a TSelectedArea while it works.
 * Engine errors in a single field's value are absorbed, so one bad field does not stop the rest of
 * the record.
 */
#include "core/data/RecordFields.h"

#include "core/data/EngineText.h"
#include "core/ui/ProgressKey.h"
#include "platform/xbase/Sx.h"

#include <cstdio>
#include <exception>

namespace {

bool isMemoType(QChar type) {
    return type == u'B' || type == u'M' || type == u'P';
}

// Only the first character of the engine's type counts. An empty type gives a blank, which matches
// no case in the readers and writers, so such a field is passed over.
QChar typeLetter(const std::string& type) {
    return type.empty() ? QChar(u' ') : QChar::fromLatin1(type[0]).toUpper();
}

// Pads to the stored form: 5 March 2024 gives "20240305".
std::string dateBytes(rtl::DateTime date) {
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(date, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

// A failed read resets the value instead of leaving it, because a reused list still holds the
// previous record and would otherwise pass its value on. Numbers fall back to 0, the other handled
// types to empty or false.
void readField(const std::string& name, TGetFieldType& entry) {
    TDATAConverter& value = *entry.Converter;
    switch (entry.Type.unicode()) {
        case u'C':
            try {
                value.SetText(FromEngineText(sx_GetString(name)));
            } catch (const std::exception&) {
                value.SetText(QString());
            }
            break;
        case u'N':
            try {
                value.SetText(FromEngineText(sx_GetTrimString(name)));
            } catch (const std::exception&) {
                value.SetAsInteger(0);
            }
            break;
        case u'D':
            // The stored bytes, not the engine's date text, so no date format or century setting can
            // change the year on the way.
            try {
                const rtl::DateTime date = StoredDateValue(QString::fromLatin1(sx_GetString(name)));
                if (date == 0)
                    value.SetText(QString());
                else
                    value.SetAsDate(date);
            } catch (const std::exception&) {
                value.SetText(QString());
            }
            break;
        case u'L':
            try {
                value.SetAsBoolean(sx_GetLogical(name));
            } catch (const std::exception&) {
                value.SetAsBoolean(false);
            }
            break;
        case u'B':
        case u'M':
        case u'P':
            try {
                char* memo = sx_GetMemo(name, 0);
                if (!memo) {
                    value.SetText(QString());
                } else {
                    // The text is taken out before the buffer goes back to the engine, which
                    // allocated it.
                    value.SetText(FromEngineText(memo));
                    sx_MemDealloc(memo);
                }
            } catch (const std::exception&) {
                value.SetText(QString());
            }
            break;
        default:
            break;
    }
}

void writeField(const std::string& name, QChar type, const TDATAConverter& value) {
    switch (type.unicode()) {
        case u'C':
            sx_Replace(name, xbase::kReplaceText, ToEngineText(value.AsString()));
            break;
        case u'D': {
            const rtl::DateTime date = value.AsDate();
            // A zero date means no date and is stored as eight blanks; dateBytes would format it
            // as if it were a real day.
            sx_Replace(name, xbase::kReplaceText, date == 0 ? std::string(8, ' ') : dateBytes(date));
            break;
        }
        case u'L': {
            const QString text = value.AsString();
            // An empty value leaves the target's logical field as it was. Otherwise just the first
            // character is stored.
            if (!text.isEmpty())
                sx_Replace(name, xbase::kReplaceText, ToEngineText(text.left(1)));
            break;
        }
        case u'N':
            // The target's decimals choose the number kind, so a field without decimals receives a
            // whole number whatever the source field held.
            if (sx_FieldDecimals(name) > 0)
                sx_Replace(name, xbase::kReplaceDouble, value.AsFloat());
            else
                sx_Replace(name, xbase::kReplaceLong, static_cast<int64_t>(value.AsInteger()));
            break;
        case u'B':
        case u'M':
        case u'P':
            sx_Replace(name, xbase::kReplaceMemo, ToEngineText(value.TextBuffer()));
            break;
        default:
            break;
    }
}

}  // namespace

// Splits by position: "20240305" gives 2024, 3 and 5. A blank field trims to nothing and fails the
// length test, and "20241301" fails on month 13; both give 0.
rtl::DateTime StoredDateValue(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.size() != 8)
        return 0;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = text.left(4).toInt(&okYear);
    const int month = text.mid(4, 2).toInt(&okMonth);
    const int day = text.mid(6, 2).toInt(&okDay);
    rtl::DateTime date = 0;
    if (!okYear || !okMonth || !okDay || !rtl::tryEncodeDate(year, month, day, date))
        return 0;
    return date;
}

// Selecting an area returns the one selected before, which the destructor needs to put back.
TSelectedArea::TSelectedArea(int area) : previous_(sx_Select(area)) {}

TSelectedArea::~TSelectedArea() {
    sx_Select(previous_);
}

void ReadRecordFields(QObject* progressWindow, int workArea, std::unique_ptr<TRecordFieldList>& list) {
    TSelectedArea selected(workArea);
    const int count = sx_FieldCount();
    if (!list) {
        auto fresh = std::make_unique<TRecordFieldList>();
        fresh->reserve(static_cast<size_t>(count));
        for (int i = 1; i <= count; ++i) {
            const std::string name = sx_FieldName(i);
            fresh->push_back(
                {FromEngineText(name), typeLetter(sx_FieldType(name)), std::make_unique<TDATAConverter>()});
        }
        // Handed over only when complete, so an engine error while the entries are being made
        // leaves the caller's list null.
        list = std::move(fresh);
    }
    // Engine fields count from 1 and list entries from 0, and they are paired by position, not by
    // name. The smaller count keeps a list of another length from being overrun.
    const int entries = std::min(count, static_cast<int>(list->size()));
    for (int i = 1; i <= entries; ++i) {
        // Reports the share finished before this field: four fields give 0, 25, 50 and 75. With no
        // fields the loop is not entered, so count is not zero here.
        if (progressWindow)
            SendProgressKey(progressWindow, (i - 1) * 100 / count, false);
        TGetFieldType& entry = (*list)[static_cast<size_t>(i - 1)];
        readField(sx_FieldName(i), entry);
    }
}

bool WriteRecordFields(QObject* progressWindow, int workArea, const TRecordFieldList& list) {
    (void)progressWindow;
    TSelectedArea selected(workArea);
    bool result = true;
    for (const TGetFieldType& entry : list) {
        // Event handlers can run between fields, so they must leave this work area selected; the
        // engine calls below depend on it.
        ProcessPendingEvents();
        const std::string name = ToEngineText(entry.Name);
        if (sx_FieldNum(name) == 0) {
            result = false;
            continue;
        }
        try {
            // The type is asked of the target and not taken from the entry, so text read from a C
            // field is written as a number when the target is N.
            writeField(name, typeLetter(sx_FieldType(name)), *entry.Converter);
        } catch (const std::exception&) {
            // A value this field cannot take leaves the field as it was; the record is still written.
        }
    }
    return result;
}

bool WriteRecordFieldsAndFree(QObject* progressWindow, int workArea,
                              std::unique_ptr<TRecordFieldList>& list) {
    bool result = true;
    try {
        if (list)
            result = WriteRecordFields(progressWindow, workArea, *list);
    } catch (...) {
        // The list is freed on failure too, before the error goes on to the caller, so the
        // reference is null however this ends. A null list counts as success.
        list.reset();
        throw;
    }
    list.reset();
    return result;
}

bool BlankRecordFields(int workArea) {
    TSelectedArea selected(workArea);
    const int count = sx_FieldCount();
    for (int i = 1; i <= count; ++i) {
        try {
            const std::string name = sx_FieldName(i);
            const QChar type = typeLetter(sx_FieldType(name));
            // A memo field's width measures the block reference kept in the record, not the text,
            // so memos get an empty text instead of blanks. Types outside both branches stay
            // untouched.
            if (isMemoType(type))
                sx_Replace(name, xbase::kReplaceMemo, std::string_view());
            else if (type == u'C' || type == u'D' || type == u'L' || type == u'N')
                sx_Replace(name, xbase::kReplaceText,
                           std::string(static_cast<size_t>(sx_FieldWidth(name)), ' '));
        } catch (const std::exception&) {
            // The field keeps its value; the others are still blanked.
        }
    }
    return true;
}
