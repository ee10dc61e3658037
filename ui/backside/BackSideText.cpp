// Box texts composed from the back-side rows of the editor's temporary table: one printed line per box 44
// row, split into the front lines and the back lines, and the printed reference of a box 40 document.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/CommonTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box44Text.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/DateTime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty text fails, so a missing number or code falls back to its placeholder word. The test
// accepts just the characters 0 to 9; a space, sign or point makes it false.
bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The number a text begins with: digits with at most one point; 0 when none.
double leadingNumber(const QString& text) {
    // Surrounding blanks are dropped and one leading sign is accepted. Scanning stops at a second
    // point: "1.2.3 x" gives 1.2, while "-" alone fails to convert and gives 0.
    const QString t = text.trimmed();
    qsizetype n = 0;
    bool point = false;
    if (n < t.size() && (t[n] == u'-' || t[n] == u'+'))
        ++n;
    while (n < t.size() && ((t[n] >= u'0' && t[n] <= u'9') || (t[n] == u'.' && !point))) {
        point = point || t[n] == u'.';
        ++n;
    }
    bool ok = false;
    const double x = t.left(n).toDouble(&ok);
    return ok ? x : 0;
}

}  // namespace

// Gives -1, 0 or 1 from the leading numbers alone. Two lines that start with the same number
// compare equal whatever follows, and ComposeBox44Lines relies on that to leave ties in table
// order.
int CompareLeadingNumbers(const QString& a, const QString& b) {
    const double x = leadingNumber(a), y = leadingNumber(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Builds the reference from checked parts: a part that fails its format test is replaced by a
// Russian placeholder word rather than dropped, so the printed pattern keeps its shape. An
// unsupported kind gives an empty string, which TransferToFront takes as a row to skip.
QString ComposeBox40Text(const QString& kindCode, const QString& officeCode, const QString& goodsNumber,
                         const QString& number, const QString& date) {
    const TSettings* settings = Settings();
    const double version = settings ? settings->SetGlobal->VerDizOv->GetAsFloat() : 0;
    const QString code = officeCode.trimmed();
    QString c;
    // From this setting date on, the office code must already be three digits. Before it, the
    // short code is cut out of an eight-character one. Without settings the version is 0, so the
    // older rule applies.
    if (version >= rtl::encodeDate(2010, 6, 23)) {
        c = code.size() == 3 && allDigits(code) ? code : u"код"_s;
    } else if (code.size() == 8) {
        // The seventh character decides how much is taken from the fifth onward: 12345678 gives
        // 567, while 12345608 gives 56 because the zero is left out.
        const QChar seventh = code[6];
        if (seventh >= u'1' && seventh <= u'9')
            c = code.mid(4, 3);
        else if (seventh == u'0')
            c = code.mid(4, 2);
        else
            c = u"кодпоста"_s;
        // Characters five and six have not been tested yet, so a letter there still turns the
        // whole code into the placeholder.
        if (!allDigits(c))
            c = u"кодпоста"_s;
    } else {
        c = u"кодпоста"_s;
    }
    QString d = date.trimmed();
    // This checks the shape, not the calendar: ten characters, or a point in third or sixth place.
    // Later cases compare against the placeholder to know whether there is a date to reformat.
    if (!(d.size() == 10 || (d.size() > 2 && d[2] == u'.') || (d.size() > 5 && d[5] == u'.')))
        d = u"дата"_s;
    QString n = number.trimmed();
    if (n.isEmpty())
        n = u"номер"_s;
    QString g = goodsNumber.trimmed();
    // One non-digit turns the whole goods number into X. An empty number passes through unchanged,
    // which later suppresses the goods suffix.
    for (const QChar ch : g)
        if (ch < u'0' || ch > u'9') {
            g = u"X"_s;
            break;
        }
    bool ok = false;
    int k = kindCode.trimmed().toInt(&ok);
    if (!ok)
        k = 0;
    QString result;
    switch (k) {
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 14:
            result = (allDigits(n) ? n : u"номер"_s) + u" от "_s + d;
            break;
        case 3:
            // The first two of the ten characters may be anything; the remaining eight must be
            // digits.
            result = n.size() == 10 && allDigits(n.mid(2)) ? n : u"номер"_s;
            break;
        case 2:
        case 13:
            result = c + u'/' + (n.size() == 6 && allDigits(n) ? n : u"номер"_s) + u" от "_s + d;
            break;
        case 5: {
            // The year is the last two characters once the points are gone: 23.06.2010 becomes
            // 23062010 and then 10.
            QString year = d;
            if (year != u"дата"_s) {
                year.remove(u'.');
                year = year.right(2);
                if (!allDigits(year))
                    year = u"дата"_s;
            }
            result = u"01/"_s + c + u'/' + year + u'/' + (n.size() == 4 && allDigits(n) ? n : u"номер"_s);
            break;
        }
        case 1:
        case 11:
        case 91: {
            QString day = d;
            if (day != u"дата"_s) {
                day.remove(u'.');
                if (settings && settings->SetPrint->Prnt40DUDate8->Value) {
                    day = day.left(8).leftJustified(8, u' ');
                } else {
                    // Characters five and six, the century, are removed for the short form:
                    // 23062010 becomes 230610. A date that is too short is padded with blanks, so
                    // the digit test below rejects it and the placeholder is printed.
                    if (day.size() == 8)
                        day.remove(4, 2);
                    day = day.left(6).leftJustified(6, u' ');
                }
                if (!allDigits(day))
                    day = u"дата"_s;
            }
            result = c + u'/' + day + u'/' + (n.size() == 6 && allDigits(n) ? n : u"номер"_s);
            break;
        }
        default:
            return QString();
    }
    // Kind 11 shares its layout with kinds 1 and 91 but gets no goods suffix. An empty number or a
    // plain 0 adds nothing.
    if ((k == 1 || k == 91 || k == 10 || k == 13) && !g.isEmpty() && g != u"0"_s)
        result += u" (товар №"_s + g + u')';
    return result;
}

// Walks the whole table once, building one line per row and filing it under front or back.
// FrontRecords and BackRecords run parallel to the two line lists, so the index of a line also
// finds its table row.
void TFrmBackGtd::ComposeBox44Lines(QStringList& backLines, QStringList& frontLines) {
    backLines.clear();
    frontLines.clear();
    FrontRecords.clear();
    BackRecords.clear();
    if (!szTemp || !szTemp->active())
        return;
    const TSettings* settings = Settings();
    const bool fromBack = settings && settings->SetPrint->Pt44FldsFromBack->Value;
    // Without settings the lines use code mode 1, sum mode 1 and sorting, with the built-in field
    // layout.
    const QString codeMode = settings ? settings->SetPrint->DocCodePrintMode->Value.trimmed() : u"1"_s;
    const QString sumMode = settings ? settings->SetPrint->SummToLic44->Value.trimmed() : u"1"_s;
    const bool sortLines = !settings || settings->SetPrint->SortG44->Value;
    const bool import = document_ && document_->IsImport();
    const auto field = [this](const QString& name) { return szTemp->findField(BackFieldPrefix(kind_, name)); };
    const auto text = [&field](const QString& name) {
        vcl::Field* f = field(name);
        return RowFieldText(f);
    };
    // A date field is judged by its value, where zero means no date; other fields are judged by
    // their text. A field absent from the table counts as not filled.
    const auto filled = [&field](const QString& name) {
        vcl::Field* f = field(name);
        if (!f)
            return false;
        if (f->dataType() == 'D')
            return f->asDate() != 0;
        return !RowFieldText(f).isEmpty();
    };
    if (fromBack && BackPrintFields.isEmpty())
        LoadBackPrintFields();
    const uint32_t at = szTemp->recNo();
    szTemp->disableControls();
    for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
        const int l = text(u"G4401"_s).toInt();
        const int s = text(u"G4402"_s).toInt();
        QString line = Gr44Prefix(l, s);
        // The label and the trailing separator are added together with the value, so an empty
        // field leaves no stray words in the line.
        const auto part = [&](const QString& before, const QString& name, const QString& after) {
            if (filled(name))
                line += before + text(name) + after;
        };
        // Section 9 has two layouts, chosen by G441. G442 is printed as the document number in the
        // general one but as the route number for "АС", where G4480ET supplies the number.
        if (l == 9) {
            const bool ac = text(u"G441"_s) == u"АС"_s;
            if (!ac)
                line += text(u"G441"_s) + u' ';
            line += text(u"G444"_s) + u' ';
            if (!ac) {
                part(u"№"_s, u"G442"_s, u" "_s);
                part(u"от "_s, u"G443"_s, u" "_s);
                part(u"выдано: "_s, u"G445"_s, u" "_s);
                part(u"с "_s, u"G446"_s, u" "_s);
                part(u"до "_s, u"G447"_s, u" "_s);
                part(u"рег.№"_s, u"G442R"_s, u" "_s);
                if (filled(u"G44S"_s))
                    line += u"на сумму "_s + text(u"G44S"_s) + u' ' + text(u"G44NV"_s);
            } else {
                part(u"№"_s, u"G4480ET"_s, u" "_s);
                part(u"от "_s, u"G4481ET"_s, u" "_s);
                part(u" рег.№"_s, u"G442R"_s, u" "_s);
                part(u"маршрут №"_s, u"G442"_s, u" "_s);
                part(QString(), u"G44S"_s, u" км."_s);
                part(u" кол-во грузополучателей - "_s, u"G441A"_s, QString());
            }
        } else if (l == 11) {
            if (filled(u"G447"_s))
                line += (import ? u"Срок обратного вывоза до - "_s : u"Срок обратного ввоза до - "_s) +
                        text(u"G447"_s);
        } else if (fromBack && !BackPrintFields.isEmpty()) {
            // The list is read in steps of three: field name, label, and a third entry that is not
            // used here. If the list is still empty after loading, the fixed layout below is used
            // instead.
            const QStringList items = BackPrintFields.split(u'|', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 2 < items.size() || i + 1 < items.size(); i += 3) {
                const QString name = items[i].trimmed();
                const QString label = i + 1 < items.size() ? items[i + 1].trimmed() : QString();
                // G4401 and G4402 already went into the line prefix, and FV_001 is printed
                // together with G442R, so these names are passed over here.
                if (!szTemp->findField(name) || name == u"FV_001"_s || name == u"G4401"_s || name == u"G4402"_s ||
                    !filled(name))
                    continue;
                if (!label.isEmpty())
                    line += label + u' ';
                line += text(name);
                if (name == u"G442R"_s) {
                    const QString extra = text(u"FV_001"_s);
                    // The slash is added just when the value lacks it: both "5" and "/5" end up as
                    // "/5".
                    if (!extra.isEmpty())
                        line += (extra.startsWith(u'/') ? QString() : u"/"_s) + extra;
                }
                line += u' ';
            }
        } else {
            part(QString(), u"G4403"_s, u"-"_s);
            // Mode 3 prints G441 in any section that reaches this layout, mode 2 in section 6
            // alone, and other modes leave it out.
            if ((codeMode == u"2"_s && l == 6) || codeMode == u"3"_s)
                part(QString(), u"G441"_s, u" "_s);
            part(QString(), u"G441A"_s, u" "_s);
            part(QString(), u"G444"_s, u" "_s);
            part(QString(), u"G442"_s, u" "_s);
            part(u"от "_s, u"G443"_s, u" "_s);
            part(QString(), u"G445"_s, u" "_s);
            if (filled(u"G442R"_s)) {
                line += u"рег. № "_s + text(u"G442R"_s);
                const QString extra = text(u"FV_001"_s);
                if (!extra.isEmpty())
                    line += (extra.startsWith(u'/') ? QString() : u"/"_s) + extra;
                line += u' ';
            }
            if (filled(u"G44S"_s)) {
                // The sum itself is printed for section 4 alone. Sum mode governs subsection 0;
                // the discount in subsection 1 ignores it. G44NV follows in any section with a
                // filled sum unless the mode is 3.
                if (l == 4 && s == 0) {
                    if (sumMode == u"1"_s)
                        line += u"на сумму "_s + text(u"G44S"_s) + u' ';
                    else if (sumMode == u"2"_s)
                        line += text(u"G44S"_s) + u' ';
                } else if (l == 4 && s == 1) {
                    line += u"Сумма скидки "_s + text(u"G44S"_s) + u' ';
                }
                if (filled(u"G44NV"_s) && sumMode != u"3"_s)
                    line += text(u"G44NV"_s) + u' ';
            }
            part(l == 10 && regimeCode_ == 2 ? u"до "_s : u"с "_s, u"G446"_s, u" "_s);
            if (filled(u"G447"_s)) {
                const QString code = text(u"G44CODE"_s);
                line += (code == u"0800001"_s   ? u" гарантирую использовать до "_s
                         : code == u"0800002"_s ? u" срок использования до "_s
                                                : u"до "_s) +
                        text(u"G447"_s) + u' ';
            }
            part(u"*"_s, u"G44OKPO"_s, u" "_s);
            if (vcl::Field* dd = szTemp->findField(u"G44DD"_s); dd && dd->asDate() != 0)
                line += u"Обязуюсь предоставить до "_s + dd->asString().trimmed() + u' ';
        }
        const bool front = kind_ == 11 || szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean();
        QStringList& lines = front ? frontLines : backLines;
        QList<uint32_t>& records = front ? FrontRecords : BackRecords;
        // A line is moved forward only when its number is below the last one, and then goes before
        // the first greater number. With 1, 3, 3 in the list, a 2 is placed second and another 3
        // is appended.
        qsizetype place = lines.size();
        if (sortLines && !lines.isEmpty() && CompareLeadingNumbers(line, lines.last()) < 0)
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (CompareLeadingNumbers(lines[i], line) > 0) {
                    place = i;
                    break;
                }
        lines.insert(place, line);
        // The record number must go in at the same place as its line, otherwise the two lists
        // would no longer match.
        records.insert(place, szTemp->recNo());
    }
    if (at > 0)
        szTemp->go(at);
    szTemp->enableControls();
    FrontLines = frontLines;
    BackLines = backLines;
}
