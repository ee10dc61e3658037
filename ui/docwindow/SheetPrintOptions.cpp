/*
 * Edits text option files under the work folder so that the form TD2 is set for all sheets of the
 * document or for the current one. Both form methods turn a goods item number into a sheet number
 * and run a chain of SetIniValue calls inside writeSheetOptions. Each call reads and replaces a
 * whole file, so when one fails, the earlier ones stay written, the later ones do not run and the
 * result is false.
 */
#include "ui/docwindow/SheetPrintOptions.h"

#include "core/base/ProgramPaths.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "ui/docwindow/DocShowForm.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Looks for the first line containing the marker, then for the key up to the next line that starts
// with a bracket. A missing file raises, but a missing marker or key leaves the file untouched
// without a word; nothing is ever added.
void SetIniValue(const QString& fileName, const QString& marker, const QString& value, const QString& key) {
    const std::string path = RealPath(fileName).toStdString();
    std::optional<std::string> bytes;
    try {
        bytes = win::readFileIfExists(path);
    } catch (const std::exception& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()));
    }
    if (!bytes)
        throw rtl::Exception(u"Файл не найден: "_s + fileName);
    QStringList lines =
        win::toQString(*bytes, win::CodePage::Cp1251).split(QRegularExpression(u"\r\n|\r|\n"_s));
    // The text's own last line break gives no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].contains(marker))
            at = i;
    if (at < 0)
        return;
    const QString entry = key + u'=';
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].startsWith(u'['); ++i) {
        if (!lines[i].contains(entry))
            continue;
        // The line is replaced whole, so an indent or a remark on it is lost. Only the first match
        // changes, and all line breaks are written back as CR LF.
        lines[i] = entry + value;
        QString text;
        for (const QString& line : lines)
            text += line + u"\r\n"_s;
        try {
            win::replaceFile(path, win::fromQString(text, win::CodePage::Cp1251));
        } catch (const std::exception& e) {
            throw rtl::Exception(QString::fromUtf8(e.what()));
        }
        return;
    }
}

int SheetOfGoodsItem(int goodsItem) {
    // Item 1 is on sheet 0 and each further sheet takes three: items 2 to 4 give 1, items 5 to 7
    // give 2. The result for the last item is therefore also the number of further sheets.
    return goodsItem < 2 ? 0 : (goodsItem - 1 + 2) / 3;
}

namespace {

// From 1 to 3 gives "1,2,3"; a count below the start gives an empty text.
QString sheetList(int from, int count) {
    QStringList numbers;
    for (int i = from; i <= count; ++i)
        numbers << QString::number(i);
    return numbers.join(u',');
}

// Runs the option writes; an option file that cannot be edited is told and ends them.
bool writeSheetOptions(const std::function<void()>& writes) {
    try {
        writes();
        return true;
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
        return false;
    }
}

}  // namespace

bool TDocShowForm::SetAllSheetsPrintOptions() {
    TArcDocument* doc = CurrentDocument();
    const int count = doc ? doc->ItemCount() : 0;
    const int n = SheetOfGoodsItem(count);
    const QString list = sheetList(1, n);
    return writeSheetOptions([&] {
        const QString defs = WorkDir + u"PRINTER\\PRNFDEFS.INI"_s;
        SetIniValue(defs, u"FORM=TD2"_s, QString::number(n), u"OPTION INSTANCECOUNT"_s);
        SetIniValue(defs, u"FORM=TD2"_s, u"0"_s, u"OPTION NOMLIST"_s);
        for (const QString& form :
             {WorkDir + u"PRINTER\\FORMS\\TD2.FRC"_s, WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s}) {
            // With 5 items n is 2, so the lines become TYPE=[1,2] and DEFAULT=2.
            SetIniValue(form, u"[OPTION INSTANCECOUNT]"_s, u"["_s + list + u']', u"TYPE"_s);
            SetIniValue(form, u"[OPTION INSTANCECOUNT]"_s, QString::number(n), u"DEFAULT"_s);
        }
        const QString samples = WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s;
        // Sheet 0, the one of the first item, is added in front: with 5 items, TYPE=[0,1,2].
        SetIniValue(samples, u"[OPTION NOMLIST]"_s, u"[0,"_s + list + u']', u"TYPE"_s);
        SetIniValue(samples, u"[OPTION NOMLIST]"_s, u"0"_s, u"DEFAULT"_s);
    });
}

bool TDocShowForm::SetCurrentSheetPrintOptions() {
    TArcDocument* doc = CurrentDocument();
    const QString n = QString::number(SheetOfGoodsItem(doc ? doc->CurrentItemIndex() : 0));
    return writeSheetOptions([&] {
        SetIniValue(WorkDir + u"PRINTER\\PRNFDEFS.INI"_s, u"FORM=TD2"_s, n, u"OPTION INSTANCECOUNT"_s);
        for (const QString& form :
             {WorkDir + u"PRINTER\\FORMS\\TD2.FRC"_s, WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s}) {
            SetIniValue(form, u"[OPTION INSTANCECOUNT]"_s, u"[1]"_s, u"TYPE"_s);
            SetIniValue(form, u"[OPTION INSTANCECOUNT]"_s, u"1"_s, u"DEFAULT"_s);
        }
        const QString samples = WorkDir + u"SAMPLES\\FORMS\\TD2.FRC"_s;
        // The current sheet is the only choice and the default: for index 5, TYPE=[2] and
        // DEFAULT=2.
        SetIniValue(samples, u"[OPTION NOMLIST]"_s, u"["_s + n + u']', u"TYPE"_s);
        SetIniValue(samples, u"[OPTION NOMLIST]"_s, n, u"DEFAULT"_s);
    });
}
