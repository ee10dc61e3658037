/*
 * Opens a table in an engine work area of its own and moves records between areas as stored bytes.
 * Engine calls act on the selected area, so the constructor remembers the earlier selection, Close
 * returns to it, and the raw-field helpers look names up in the area selected when they are
 * called.
 */
#include "exchange/checkerrors/ErrorArea.h"

#include "core/data/AreaAccess.h"
#include "exchange/checkerrors/CheckErrorsError.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"

#include <algorithm>
#include <utility>
#include <vector>

// An engine exception and a result other than 1 end alike: the previous area is selected again and
// ECheckErrors carries the caller's text. The destructor does not run after a throw here, so the
// constructor restores the selection itself.
TErrorArea::TErrorArea(const QString& fileName, int openMode, bool translate, const QString& failure)
    : previous_(sx_WorkArea({})) {
    int area = 0;
    try {
        if (OpenTableArea(fileName, openMode, xbase::kDriverCdx, area) != 1)
            area = 0;
    } catch (const std::exception&) {
        area = 0;
    }
    if (area == 0) {
        sx_Select(previous_);
        throw ECheckErrors(failure);
    }
    area_ = area;
    sx_SetTranslate(translate);
}

TErrorArea::~TErrorArea() {
    try {
        Close();
    } catch (const std::exception&) {
        // Closing writes nothing that was not written already; the area is gone either way.
    }
}

// Zeroing area_ before the engine calls makes a second Close do nothing, also when the first one
// threw halfway. The area is selected first because sx_Close acts on the selected one.
void TErrorArea::Close() {
    if (area_ == 0)
        return;
    const int area = std::exchange(area_, 0);
    sx_Select(area);
    sx_Close();
    if (previous_ != area)
        sx_Select(previous_);
}

std::string RawField(const std::string& record, std::string_view name) {
    if (sx_FieldNum(name) == 0)
        return {};
    const size_t offset = size_t(sx_FieldOffset(name));
    const size_t width = size_t(sx_FieldWidth(name));
    if (offset >= record.size())
        return {};
    return record.substr(offset, width);
}

// The record keeps its length: in a field of width 5, "AB" becomes AB and three blanks, "ABCDEFG"
// becomes ABCDE. A field reaching past the record's end is left alone.
void PutRawField(std::string& record, std::string_view name, std::string_view bytes) {
    if (sx_FieldNum(name) == 0)
        return;
    const size_t offset = size_t(sx_FieldOffset(name));
    const size_t width = size_t(sx_FieldWidth(name));
    if (offset + width > record.size())
        return;
    std::string value(bytes.substr(0, width));
    value.resize(width, ' ');
    record.replace(offset, width, value);
}

void AppendRecordsWhere(int sourceArea, std::string_view condition) {
    const int target = sx_WorkArea({});
    struct Span {
        size_t from, to, width;
    };
    // Fields both tables have: plain fields as stored bytes, memos (whose blocks lie in another memo
    // file) by their text.
    std::vector<Span> spans;
    std::vector<std::string> memos;
    std::vector<std::string> names;
    std::vector<Span> own;
    for (int i = 1; i <= sx_FieldCount(); ++i) {
        names.push_back(sx_FieldName(i));
        own.push_back({0, size_t(sx_FieldOffset(names.back())), size_t(sx_FieldWidth(names.back()))});
    }
    std::vector<bool> memo(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        memo[i] = sx_FieldType(names[i]) == "M";
    sx_Select(sourceArea);
    for (size_t i = 0; i < names.size(); ++i) {
        if (sx_FieldNum(names[i]) == 0)
            continue;
        const bool sourceMemo = sx_FieldType(names[i]) == "M";
        if (memo[i] && sourceMemo)
            memos.push_back(names[i]);
        // A field that is a memo in just one of the tables is skipped, since its stored bytes
        // refer to a memo block and are not the text.
        if (memo[i] || sourceMemo)
            continue;
        // The narrower width wins: from 10 bytes to 6 the first 6 are copied; from 6 to 10 the
        // last 4 keep the blanks of the appended record.
        const size_t width = std::min(size_t(sx_FieldWidth(names[i])), own[i].width);
        spans.push_back({size_t(sx_FieldOffset(names[i])), own[i].to, width});
    }
    sx_GoTop();
    while (!sx_Eof()) {
        if (!sx_Deleted() && sx_EvalLogical(condition)) {
            const std::string source = sx_GetRecord();
            std::vector<std::string> texts;
            for (const std::string& name : memos) {
                char* text = sx_GetMemo(name, 0);
                texts.emplace_back(text ? text : "");
                sx_MemDealloc(text);
            }
            sx_Select(target);
            sx_AppendBlank();
            std::string record = sx_GetRecord();
            for (const Span& s : spans)
                if (s.from + s.width <= source.size() && s.to + s.width <= record.size())
                    record.replace(s.to, s.width, source, s.from, s.width);
            sx_PutRecord(record);
            // Memos follow sx_PutRecord because the record image was read before they existed;
            // writing it afterwards would put the old memo references back.
            for (size_t m = 0; m < memos.size(); ++m)
                if (!texts[m].empty())
                    sx_Replace(memos[m], xbase::kReplaceMemo, std::string_view(texts[m]));
            sx_Select(sourceArea);
        }
        sx_Skip(1);
    }
    sx_Select(target);
    sx_Commit();
}
