/*
 * Turns the checker's placeholder records into readable ones. FillErrorMessages walks the working
 * table and hands each raw record to fillRecord, which unscrambles the values, asks MessageText
 * for the text of the code and puts the results into the record. MessageText works in the message
 * area, and the working area must be selected again afterwards, since the field helpers look names
 * up there.
 */
#include "exchange/checkerrors/ErrorMessages.h"

#include "core/base/LongProcess.h"
#include "core/data/RecordFields.h"
#include "exchange/checkerrors/ErrorArea.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/ScrambledValue.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fromOem(std::string_view bytes) {
    return QString::fromStdString(win::toUtf8(bytes, win::CodePage::Cp866));
}

std::string toOem(const QString& text) {
    return win::fromUtf8(text.toStdString(), win::CodePage::Cp866);
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The message for one record of the selected working area; empty when it keeps the checker's text.
bool fillRecord(int messageArea, const TErrorFields& fields, std::string& record) {
    const std::string text = RawField(record, fields.Name.toStdString());
    if (text.compare(0, 5, "*****") == 0)
        return false;
    const QString shown = fromOem(text);
    if (!shown.contains(u"Ошибка \""_s) || shown.startsWith(u'Д'))
        return false;
    // The clear values are held aside until a message is found; without one the record keeps its
    // scrambled values along with the checker's text.
    const std::string verno = UnscrambleValue(RawField(record, fields.Verno.toStdString()));
    const std::string arguments = UnscrambleValue(RawField(record, "ARGS"));
    const std::string message = MessageText(messageArea, RawField(record, "ERR_CODE"), arguments);
    if (message.empty())
        return false;
    PutRawField(record, fields.Verno.toStdString(), verno);
    PutRawField(record, "ARGS", arguments);
    PutRawField(record, fields.Name.toStdString(), message);
    return true;
}

}  // namespace

// With the arguments "x| y ", "A&1B&2" becomes "AxBy", and "&3" just disappears. One digit is
// read, so "&12" is argument 1 followed by "2".
QString ExpandArguments(const QString& text, const QString& arguments) {
    if (arguments.trimmed().isEmpty())
        return text;
    const QStringList list = arguments.split(u'|');
    QString result = text;
    qsizetype i = 0;
    while (i < result.size() - 1) {
        if (result[i] != u'&') {
            ++i;
            continue;
        }
        const int n = rtl::strToInt(QString(result[i + 1]));
        result.remove(i, 2);
        if (n >= 1 && n <= list.size()) {
            const QString argument = list[n - 1].trimmed();
            result.insert(i, argument);
            // Stepping over the inserted argument keeps an "&" inside it from being read as a
            // placeholder.
            i += argument.size();
        }
    }
    return result;
}

// Blank arguments return the text byte for byte, without the trip through Unicode and back.
std::string ExpandArgumentsOem(std::string_view text, std::string_view arguments) {
    if (trimmed(arguments).empty())
        return std::string(text);
    return toOem(ExpandArguments(fromOem(text), fromOem(arguments)));
}

std::string MessageText(int messageArea, std::string_view errorCode, std::string_view arguments) {
    const std::string code = trimmed(errorCode);
    if (code.empty())
        return {};
    TSelectedArea scope(messageArea);
    // A seek on a character key can stop at a longer code that begins with the one sought, so the
    // code found is compared in full: "12" must not get the text of "123".
    if (!sx_Seek(code) || trimmed(sx_GetString("CODE")) != code)
        return {};
    // The text as a field gives it, without the blanks that fill the field.
    std::string text = sx_GetString("TXT");
    // For a text of blanks alone, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole
    // text goes; fillRecord then treats it as no message.
    text.erase(text.find_last_not_of(' ') + 1);
    return ExpandArgumentsOem(text, arguments);
}

void FillErrorMessages(int workingArea, int messageArea, int mode) {
    if (mode == emTKS || !ErrorTextsReplaced())
        return;
    const TErrorFields& fields = ErrorFields(mode);
    TSelectedArea scope(workingArea);
    TLongProcess& progress = LongProcess();
    progress.StartStepped(u"Ждите..."_s, u"Загружается файл ошибок"_s, 1);
    // The destructor closes the progress window also when an argument placeholder raises an error
    // in the loop.
    struct Finish {
        TLongProcess& progress;
        ~Finish() { progress.Finish(); }
    } finish{progress};
    progress.SetMaxValue(int(sx_RecCount()));
    // Records are rewritten during the walk, so it follows stored order, where a changed key
    // cannot move a record ahead or behind.
    const int order = sx_SetOrder(0);
    int done = 0;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        std::string record = sx_GetRecord();
        if (fillRecord(messageArea, fields, record))
            sx_PutRecord(record);
        progress.SetProgress(++done);
    }
    sx_Commit();
    sx_SetOrder(order);
}
