#include "model/tree/ArchiveField.h"

#include "core/base/LongProcess.h"
#include "core/data/EngineText.h"
#include "core/text/NumberText.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/tree/AreaSelection.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The short date format these routines read and write dates in, whatever the program's is.
rtl::FormatSettings longDateSettings() {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.shortDateFormat = u"dd.mm.yyyy"_s;
    fs.dateSeparator = u'.';
    return fs;
}

// Blank once the points and blanks of the empty date are gone.
bool isBlankDate(const QString& text) {
    return RemoveCharSet(text, u". "_s).isEmpty();
}

// "YYYYMMDD" of a "DD.MM.YYYY" text.
QString dbfDateOf(const QString& text) {
    return text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2);
}

QString readMemo(const std::string& field) {
    char* buffer = sx_GetMemo(field, 0);
    if (!buffer)
        return {};
    const QString text = FromEngineText(buffer);
    sx_MemDealloc(buffer);
    return text;
}

// Into field `number` of the selected area.
void writeNumber(int number, const QString& text) {
    const int decimals = sx_FieldDecimalsAt(number);
    const QString t = TrimSpaces(text);
    if (decimals > 0) {
        double x = 0;
        ParseNumberInto(t, &x, u'D');  // the longest number at the text's start; 0 for none
        sx_ReplaceAt(number, xbase::kReplaceDouble, RoundDecimals(decimals, false, x));
        return;
    }
    // A number with decimals rounds half away from zero; a text that is no number stores 0.
    double x = 0;
    bool ok = false;
    if (!t.isEmpty())
        x = t.toDouble(&ok);
    int64_t n = 0;
    if (ok && std::isfinite(x)) {
        const double rounded = RoundDecimals(0, false, x);
        if (std::fabs(rounded) < 9.2e18)
            n = int64_t(rounded);
    }
    sx_ReplaceAt(number, xbase::kReplaceLong, n);
}

// The engine's name of the field: the name without its leading digits, in the engine's code page;
// empty when nothing is left. Field names are plain ASCII, taken over without a text in between.
std::string engineFieldName(const QString& fieldName) {
    const QStringView name(fieldName);
    qsizetype first = 0;
    while (first < name.size() && name[first] >= u'0' && name[first] <= u'9')
        ++first;
    char bytes[32];
    const qsizetype size = name.size() - first;
    if (size > qsizetype(sizeof bytes))
        return ToEngineText(fieldName.mid(first));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name[first + i].unicode();
        if (c >= 0x80)
            return ToEngineText(fieldName.mid(first));
        bytes[i] = char(c);
    }
    return std::string(bytes, size_t(size));
}

}  // namespace

QString StripFieldDigits(const QString& fieldName) {
    qsizetype n = 0;
    while (n < fieldName.size() && fieldName[n] >= u'0' && fieldName[n] <= u'9')
        ++n;
    return n == 0 ? fieldName : fieldName.mid(n);
}

QString NormalizeDateText(const QString& text) {
    if (isBlankDate(text))
        return kEmptyDateText;
    const rtl::FormatSettings fs = longDateSettings();
    rtl::DateTime date = 0;
    if (!rtl::tryStrToDate(text, date, fs))
        return kEmptyDateText;
    return rtl::formatDateTime(u"dd.mm.yyyy"_s, date, fs);
}

double DateOfText(const QString& text) {
    if (isBlankDate(text))
        return 0;
    rtl::DateTime date = 0;
    return rtl::tryStrToDate(text, date, longDateSettings()) ? date : 0;
}

bool ArchiveHasField(int16_t workArea, const QString& fieldName) {
    if (workArea == 0)
        return false;
    const std::string field = engineFieldName(fieldName);
    if (field.empty())
        return false;
    const TAreaSelection selection(workArea);
    return sx_FieldNum(field) > 0;
}

QString ReadArchiveField(int16_t workArea, int16_t descWorkArea, const QString& fieldName,
                         TFieldDescription& desc, int mode, const QString& defaultText) {
    TAreaSelection selection;
    vcl::processMessages();
    const std::string field = engineFieldName(fieldName);
    if (field.empty())
        return {};
    QString result;
    if (workArea != 0) {
        sx_Select(workArea);
        // The field is sought by its name once; its type and text are then taken by its number.
        if (const int number = sx_FieldNum(field); number > 0) {
            const char type = sx_FieldTypeAt(number);
            if (type == 'D') {
                const QString stored = FromEngineText(sx_GetTrimStringAt(number));
                result =
                    NormalizeDateText(stored.mid(6, 2) + u'.' + stored.mid(4, 2) + u'.' + stored.mid(0, 4));
            } else if (type == 'M') {
                result = readMemo(field);
            } else {
                result = FromEngineText(sx_GetTrimStringAt(number));
            }
            StepLongProcess();
        } else {
            result = defaultText;
            desc.InArchive = false;
        }
    }
    if (descWorkArea != 0)
        ReadFieldDescription(descWorkArea, fieldName, mode, result, desc);
    return result;
}

void WriteArchiveField(int16_t workArea, const QString& fieldName, const QString& text, bool keepSpaces) {
    vcl::processMessages();
    if (workArea == 0)
        return;
    const std::string field = engineFieldName(fieldName);
    if (field.empty())
        return;
    TAreaSelection selection(workArea);
    // A field the table lacks is not written, as a type the routine does not know: the shown-only names
    // of reference pairs ("_" + the code's field) can never be table fields.
    const int number = sx_FieldNum(field);
    if (number == 0)
        return;
    const char type = sx_FieldTypeAt(number);
    if (type == 'C') {
        const std::string bytes = ToEngineText(keepSpaces ? text : TrimSpaces(text));
        sx_ReplaceAt(number, xbase::kReplaceText, std::string_view(bytes));
    } else if (type == 'N') {
        writeNumber(number, text);
    } else if (type == 'M') {
        const std::string bytes = ToEngineText(TrimSpaces(text));
        sx_ReplaceAt(number, xbase::kReplaceMemo, std::string_view(bytes));
    } else if (type == 'D') {
        QString t = TrimRightSpaces(text);
        // "dd.mm.yy": years from 80 on are of the last century.
        if (t.size() == 8)
            t = t.left(6) + (t[6] < u'8' ? u"20"_s : u"19"_s) + t.mid(6);
        const QString date = NormalizeDateText(t);
        const std::string bytes = ToEngineText(date == kEmptyDateText ? QString() : dbfDateOf(date));
        sx_ReplaceAt(number, xbase::kReplaceText, std::string_view(bytes));
    } else if (type == 'L') {
        const std::string bytes = ToEngineText(TrimSpaces(text));
        sx_ReplaceAt(number, xbase::kReplaceText, std::string_view(bytes));
    }
}
