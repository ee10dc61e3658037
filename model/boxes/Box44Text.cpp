/*
 * Composes the printed text of box 44 from the rows of a back-sheet table. BuildGr44Text reads the
 * print settings, loads the list of printable fields when the text is built from it, sorts the
 * table itself and only then runs a builder, whose texts are wrapped into lines at the end. The
 * builder takes the first unmarked row, gathers the later rows with its code and number and marks
 * them, so that a row enters one text. Rows that differ only in document number share one piece of
 * that text; a differing row closes the piece and starts the next. Each piece is laid out by the
 * field list or by a fixed pattern, then joined to its text.
 */
#include "model/boxes/Box44Text.h"

#include "core/data/CommonTables.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/BoxTextWrap.h"
#include "model/boxes/BackTable.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/ArchiveField.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/TextCompare.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The print settings of one build; the defaults of the settings while there are none.
struct PrintOptions {
    bool subZero = false;
    bool fromBack = false;
    QString codePrintMode = u"1"_s;
    QChar delimiter = u' ';
    QString summToLic = u"1"_s;
    bool sort = true;
};

// The settings are read anew at each call. Gr44Prefix and SameGr44Group call this themselves, so
// they follow the current settings, while a running builder keeps the options it was given.
PrintOptions printOptions() {
    PrintOptions o;
    const TSettings* settings = Settings();
    if (!settings || !settings->SetPrint)
        return o;
    const TSetPrint& p = *settings->SetPrint;
    o.subZero = p.Print44SubZero->Value;
    o.fromBack = p.Pt44FldsFromBack->Value;
    o.codePrintMode = p.DocCodePrintMode->Value.trimmed();
    o.delimiter = p.Print44Delim->GetChar();
    o.summToLic = p.SummToLic44->Value.trimmed();
    o.sort = p.SortG44->Value;
    return o;
}

struct PrintField {
    QString name, label, type;
};

// The printable fields of BackPrintFields in list order: "|" then name|label|type| for each.
std::vector<PrintField> printFields() {
    std::vector<PrintField> fields;
    const QStringList parts = BackPrintFields.split(u'|');
    // The list opens with "|", so part 0 is empty and the triples start at 1.
    // "|G442||C|G443|от|D|" splits into 8 parts and gives the triples at 1 and 4; an incomplete
    // triple at the end is dropped.
    for (qsizetype i = 1; i + 2 < parts.size(); i += 3)
        fields.push_back({parts[i], parts[i + 1], parts[i + 2]});
    return fields;
}

bool isPrintField(const std::vector<PrintField>& fields, const QString& name) {
    return std::any_of(fields.begin(), fields.end(),
                       [&name](const PrintField& f) { return rtl::sameText(f.name, name); });
}

// Tells "no integer" from 0. FindGr44Row needs the difference to pass over unreadable rows, while
// the builder turns both into 0.
std::optional<int> integerOf(const QString& text) {
    int value = 0;
    if (!rtl::tryStrToInt(text.trimmed(), value))
        return std::nullopt;
    return value;
}

// Cuts at the end only, and only characters up to the blank, so a no-break space stays, which
// QString::trimmed would remove.
QString trimRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] <= u' ')
        --n;
    return text.left(n);
}

QString trimLeft(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] <= u' ')
        ++n;
    return text.mid(n);
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Replaces the first "%s" as plain text, so a percent sign inside the value is not read as a
// format.
QString formatted(const QString& pattern, const QString& value) {
    QString text = pattern;
    const qsizetype at = text.indexOf(u"%s"_s);
    if (at >= 0)
        text.replace(at, 2, value);
    return text;
}

// One build of the box 44 text: its working state lives for the call.
class Gr44Builder {
  public:
    Gr44Builder(TBackTable& table, const PrintOptions& options)
        : table_(table), options_(options), fields_(printFields()) {
        // With an empty field list the fixed layout is used even when the setting asks for the
        // list. The list must be loaded before the builder is made, because the fields are copied
        // here.
        fromList_ = options_.fromBack && !BackPrintFields.isEmpty();
    }

    void Run(QStringList& frontTexts, QStringList& backTexts);

  private:
    // A row's text of a field, under its K-name in the value correction form; as stored.
    QString field(const TBackDataItem& row, const QString& name) const {
        return row.FieldValue(BackFieldName(&table_, name));
    }
    int codeOf(const TBackDataItem& row) const { return integerOf(field(row, u"G4401"_s)).value_or(0); }
    int numberOf(const TBackDataItem& row) const { return integerOf(field(row, u"G4402"_s)).value_or(0); }
    // Rows without a document number leave no stray comma: "A", "" and "B" give "A, B".
    QString joinedNumbers() const {
        QStringList filled;
        for (const QString& n : numbers_)
            if (!n.isEmpty())
                filled << n;
        return filled.join(u", "_s);
    }
    void appendRowText(bool final);
    void listLayout(bool final, QString& line);
    void fixedLayout(bool final, QString& line, bool acRow, bool licence, bool useMark);
    void intoGroup(QString line, bool acRow, const QString& useMark);

    TBackTable& table_;
    // Held by reference, so the options must outlive the builder.
    const PrintOptions& options_;
    const std::vector<PrintField> fields_;
    bool fromList_ = false;

    int code_ = 0;
    int number_ = 0;
    // The row whose details the next piece prints: the first row of the current run of matching
    // rows.
    TBackDataItem* lead_ = nullptr;
    // The row that opens the following piece, null while the last piece of a text is written. The
    // layouts compare against it to hold back a detail that both pieces share.
    TBackDataItem* next_ = nullptr;
    QStringList numbers_;
    QString groupText_;
    QString kindHeader_;
    QString codeHeader_;
};

void Gr44Builder::Run(QStringList& frontTexts, QStringList& backTexts) {
    const int count = table_.RowCount();
    // One element more than there are rows, so the 1-based positions index it directly.
    std::vector<bool> marked(size_t(count) + 1, false);
    const TArcDocument* document = dynamic_cast<const TArcDocument*>(table_.GetDocument());
    for (int position = 1; position <= count; ++position) {
        groupText_.clear();
        kindHeader_.clear();
        numbers_.clear();
        if (marked[size_t(position)])
            continue;
        marked[size_t(position)] = true;
        lead_ = table_.DataItem(position);
        // The first row of a code and number decides the side for the whole text; the flags of the
        // rows gathered later are not looked at.
        const bool toFront = lead_->SkipPrint;
        code_ = codeOf(*lead_);
        if (code_ == 0)
            continue;
        number_ = numberOf(*lead_);

        // Code 11 prints nothing but its deadline. Without one the text stays empty and is left
        // out, yet the other rows of the same number are still marked below, so they start no text
        // of their own.
        if (const QString deadline = field(*lead_, u"G447"_s); code_ == 11 && !isBlank(deadline)) {
            const bool import = document && const_cast<TArcDocument*>(document)->IsImport();
            groupText_ = Gr44Prefix(code_, number_) +
                         (import ? u"Срок обратного вывоза до - "_s : u"Срок обратного ввоза до - "_s) +
                         deadline;
        }
        numbers_ << field(*lead_, u"G442"_s);
        // The search runs over all the remaining rows, so rows of one code and number are gathered
        // even when sorting is off and others stand between them.
        for (int next = FindGr44Row(table_, code_, number_, position + 1); next > 0;
             next = FindGr44Row(table_, code_, number_, next + 1)) {
            if (marked[size_t(next)])
                continue;
            marked[size_t(next)] = true;
            TBackDataItem* row = table_.DataItem(next);
            // The comparison is with the current lead, not with the first row of the text. For
            // rows A, B, C where only C has another date, A and B share one piece and C opens a
            // second.
            if (SameGr44Group(*lead_, *row)) {
                const QString number = field(*row, u"G442"_s);
                if (!std::any_of(numbers_.begin(), numbers_.end(),
                                 [&number](const QString& n) { return rtl::ansiSameText(n, number); }))
                    numbers_ << number;
            } else if (code_ != 11) {
                // The differing row must be known before the piece is written, since the layouts
                // compare the lead with it. Only afterwards does it become the lead with a fresh
                // list of numbers.
                next_ = row;
                appendRowText(false);
                numbers_.clear();
                lead_ = row;
                numbers_ << field(*row, u"G442"_s);
            }
        }
        if (code_ != 11) {
            next_ = nullptr;
            appendRowText(true);
        }
        if (!groupText_.isEmpty())
            (toFront ? frontTexts : backTexts) << groupText_;
    }
}

// Writes one piece for the lead row and the numbers gathered for it: the layout first, then the
// additions for code 9, then the joining to the text. With final off, details equal to those of
// the next row may be left to a later piece.
void Gr44Builder::appendRowText(bool final) {
    const TBackDataItem& row = *lead_;
    const bool acRow =
        field(row, u"G4401"_s).trimmed() == u"9"_s && field(row, u"G441"_s).trimmed() == u"АС"_s;
    const bool licence = field(row, u"G4401"_s).trimmed() == u"4"_s;
    // Characters 6 and 7 of the code text: "ABCDE02" gives "02". The marks 01 and 02 choose the
    // wording that intoGroup puts before the G447 date.
    const QString useMark = code_ == 8 ? field(row, u"G44CODE"_s).trimmed().mid(5, 2) : QString();
    const bool hasUseMark = useMark == u"01"_s || useMark == u"02"_s;

    QString line;
    if (fromList_)
        listLayout(final, line);
    else
        fixedLayout(final, line, acRow, licence, hasUseMark);

    if (code_ == 9) {
        // The route text of an "АС" row carries the registration number already.
        const QString reg = field(row, u"G442R"_s);
        if (!isBlank(reg) && !(acRow && !fromList_))
            line += u" рег.№"_s + reg.trimmed();
        const QString sum = field(row, u"G44S"_s);
        // The amount needs G44KV filled as well, although only G44NV is printed after it, and it
        // is not written on a piece that is otherwise blank.
        if (!isBlank(sum) && !isBlank(field(row, u"G44KV"_s)) && !isBlank(field(row, u"G44NV"_s)) &&
            !isBlank(line))
            line += u" на сумму "_s + sum.trimmed() + u' ' + field(row, u"G44NV"_s).trimmed();
    }
    intoGroup(line, acRow, useMark);
}

void Gr44Builder::listLayout(bool final, QString& line) {
    // These fields are not printed at their own place in the list: G441, G441A and G444 are
    // written together ahead of the numbers when G442 is reached. The bars make whole names match,
    // so G441 is not found inside G441A.
    static const QString passedOver = u"|N_TOV|G4401|G4402|G441|G441A|G444|FV_001|"_s;
    const TBackDataItem& row = *lead_;
    bool numbersDone = false;
    // The numbers go out once per piece, at G442 or ahead of the first other field that is reached
    // before it, whichever comes first.
    const auto writeNumbers = [&] {
        if (!numbersDone)
            line += joinedNumbers() + u' ';
        numbersDone = true;
    };
    for (const PrintField& f : fields_) {
        const QString label = f.label.isEmpty() ? QString() : f.label + u' ';
        if (passedOver.contains(u'|' + f.name + u'|', Qt::CaseInsensitive))
            continue;
        if (rtl::sameText(f.name, u"G442"_s)) {
            QString kindText;
            for (const QString& name : {u"G441"_s, u"G441A"_s, u"G444"_s})
                if (const QString text = field(row, name); isPrintField(fields_, name) && !text.isEmpty())
                    kindText += PrintFieldLabel(name) + text + u' ';
            if (!isBlank(kindText) && trimRight(kindText) != kindHeader_) {
                kindHeader_ = trimRight(kindText);
                line += kindHeader_ + u' ';
            }
            writeNumbers();
            continue;
        }
        QString text = field(row, f.name);
        // A detail shared with the next piece is held back. Numbers 5 and 7 in two pieces with the
        // same date print the date once, behind 7.
        if (!final && next_ && text == field(*next_, f.name))
            continue;
        if (code_ == 2 && rtl::sameText(f.name, u"G442R"_s) && !text.isEmpty()) {
            // Adds FV_001 with exactly one slash between: "123" with "4" or with "/4" both give
            // "123/4".
            const QString part = row.FieldValue(u"FV_001"_s);
            if (!part.isEmpty())
                text += part.startsWith(u'/') ? part : u'/' + part;
        }
        if (isPrintField(fields_, u"G442"_s) && !field(row, u"G442"_s).isEmpty())
            writeNumbers();
        // A field without a type letter gets the null character, which AppendIfFilled treats as
        // text.
        AppendIfFilled(f.type.isEmpty() ? QChar() : f.type[0], text, label + u"%s "_s, line);
    }
}

void Gr44Builder::fixedLayout(bool final, QString& line, bool acRow, bool licence, bool useMark) {
    const TBackDataItem& row = *lead_;
    // Used for G443 and G445 only; the other details are written with every piece, even when the
    // next one repeats them.
    const auto differsFromNext = [&](const QString& name) {
        return final || !next_ || field(row, name) != field(*next_, name);
    };

    if (!numbers_.isEmpty()) {
        const bool code6Zero = code_ == 6 && number_ == 0;
        // Mode "3" writes the kind before the numbers for every code, mode "2" only for code 6
        // without a number. A kind equal to the one written last is not repeated.
        const bool shown =
            options_.codePrintMode == u"3"_s || (options_.codePrintMode == u"2"_s && code6Zero);
        if (options_.codePrintMode == u"2"_s && !code6Zero)
            codeHeader_.clear();
        const QString kind = field(row, u"G441"_s);
        if (shown && !isBlank(kind) && kind != codeHeader_) {
            line += kind + u' ';
            codeHeader_ = kind;
        }
        line += formatted(u"%s "_s, joinedNumbers());
    }

    if (const QString reg = field(row, u"G442R"_s); !reg.isEmpty()) {
        if (code_ == 2) {
            const QString part = row.FieldValue(u"FV_001"_s);
            line += u"рег. № "_s + trimLeft(reg) +
                    (part.isEmpty() ? QString() : (part.startsWith(u'/') ? part : u'/' + part)) + u' ';
        } else if (code_ == 3) {
            line = line.trimmed() + u" рег. № "_s + trimLeft(reg) + u' ';
        }
    }

    if (differsFromNext(u"G443"_s))
        AppendIfFilled(u'D', field(row, u"G443"_s), u"от %s "_s, line);

    if (code_ == 3 || code_ == 4) {
        if (const QString reg = field(row, u"G442R"_s); licence && !isBlank(reg))
            line = line.trimmed() + u" рег.№ "_s + reg.trimmed() + u' ';
        const QString sum = field(row, u"G44S"_s);
        // The text test of AppendIfFilled counts "0" as filled, so a zero amount has to be kept
        // out here.
        if (sum.trimmed() != u"0"_s) {
            if (code_ == 4 && number_ == 0) {
                // For 4.0 the setting chooses between amount with words and currency name ("1"),
                // the bare amount ("2") and nothing. For 4.1 the discount amount is written
                // whatever the setting says.
                if (options_.summToLic == u"1"_s) {
                    AppendIfFilled(u'C', sum, u"на сумму %s "_s, line);
                    AppendIfFilled(u'C', field(row, u"G44NV"_s), u" %s "_s, line);
                } else if (options_.summToLic == u"2"_s) {
                    AppendIfFilled(u'C', sum, u" %s "_s, line);
                }
            } else if (code_ == 4 && number_ == 1) {
                AppendIfFilled(u'C', sum, u"Сумма скидки %s "_s, line);
                AppendIfFilled(u'C', field(row, u"G44NV"_s), u" %s "_s, line);
            }
        }
    }

    if (differsFromNext(u"G445"_s))
        AppendIfFilled(u'C', field(row, u"G445"_s), u"%s "_s, line);

    const auto* item = dynamic_cast<const TArcAddition*>(table_.GetAddition());
    const bool until = code_ == 10 && item && item->DocModeCode() == 2;
    AppendIfFilled(u'D', field(row, u"G446"_s), until ? u"до %s "_s : u"с %s "_s, line);

    // Assigns instead of appending: the numbers, dates and amounts written so far give way to the
    // route text. Only the G44OKPO and G44DD parts below can still follow it.
    if (acRow) {
        line = u"№"_s + field(row, u"G4480ET"_s) + u" от "_s + field(row, u"G4481ET"_s);
        if (const QString reg = field(row, u"G442R"_s); !isBlank(reg))
            line += u" рег.№"_s + reg.trimmed();
        line += u"  маршрут №"_s + field(row, u"G442"_s);
    } else if (!useMark) {
        AppendIfFilled(u'D', field(row, u"G447"_s), u"по %s "_s, line);
    }

    AppendIfFilled(u'C', field(row, u"G44OKPO"_s), u"*%s "_s, line);
    AppendIfFilled(u'D', field(row, u"G44DD"_s), u"Обязуюсь предоставить до %s "_s, line);
}

void Gr44Builder::intoGroup(QString line, bool acRow, const QString& useMark) {
    const TBackDataItem& row = *lead_;
    if (!line.isEmpty()) {
        // The first filled piece brings the prefix, later ones a comma after the trailing blanks
        // are cut: "4.1 A " and "B " give "4.1 A, B ". An empty line adds neither.
        if (groupText_.isEmpty()) {
            groupText_ = Gr44Prefix(code_, number_);
            kindHeader_.clear();
        } else {
            groupText_ = trimRight(groupText_) + u", "_s;
        }
        const QString name = field(row, u"G444"_s);
        // The G444 name is put before the piece only when it differs from the heading written
        // last, so a run of pieces with one name shows it once.
        if (kindHeader_.isEmpty() || (!name.isEmpty() && name != kindHeader_)) {
            kindHeader_ = name;
            if (!name.isEmpty())
                line = name + u' ' + line;
        }
        groupText_ += line;
    }
    if (acRow)
        groupText_ += u"  "_s + field(row, u"G44S"_s) + u"км. "_s + u"кол-во грузополучателей - "_s +
                      field(row, u"G441A"_s);
    // fixedLayout leaves out its own "по" date for these marks, so the G447 date is not printed
    // twice.
    if (code_ == 8) {
        const QString date = field(row, u"G447"_s);
        if (useMark == u"01"_s && !isBlank(date))
            groupText_ += u" гарантирую использовать до "_s + date.trimmed();
        else if (useMark == u"02"_s && !isBlank(date))
            groupText_ += u" срок использования до "_s + date.trimmed();
    }
}

}  // namespace

bool BuildGr44Text(TBackTable& table, bool build, QStringList& frontLines, QStringList& backLines) {
    frontLines.clear();
    backLines.clear();
    QStringList frontTexts;
    QStringList backTexts;
    if (build) {
        const PrintOptions options = printOptions();
        // Must come before the builder and the comparison of rows, both of which read the list.
        if (options.fromBack && BackPrintFields.isEmpty())
            LoadBackPrintFields();
        if (options.sort)
            SortGr44Rows(table);
        Gr44Builder(table, options).Run(frontTexts, backTexts);
    }
    frontLines = WrapFrontLines(frontTexts, backTexts);
    backLines = WrapBackLines(frontTexts, backTexts);
    return true;
}

int FindGr44Row(TBackTable& table, int code, int number, int start) {
    const QString codeName = BackFieldName(&table, u"G4401"_s);
    const QString numberName = BackFieldName(&table, u"G4402"_s);
    for (int i = std::max(1, start); i <= table.RowCount(); ++i) {
        const TBackDataItem* row = table.DataItem(i);
        const std::optional<int> rowCode = integerOf(row->FieldValue(codeName));
        const QString numberText = row->FieldValue(numberName).trimmed();
        // An empty number counts as 0, but a text such as "x" gives none and the row is passed
        // over.
        const std::optional<int> rowNumber = numberText.isEmpty() ? 0 : integerOf(numberText);
        if (!rowCode || !rowNumber)
            continue;
        if (*rowCode == code && (number == -1 || *rowNumber == number))
            return i;
    }
    return -1;
}

void SortGr44Rows(TBackTable& table) {
    const QString codeName = BackFieldName(&table, u"G4401"_s);
    const QString numberName = BackFieldName(&table, u"G4402"_s);
    struct Keyed {
        QString key;
        TBackDataItem* row;
    };
    std::vector<Keyed> rows;
    for (int i = 1; i <= table.RowCount(); ++i) {
        TBackDataItem* row = table.DataItem(i);
        const int code = integerOf(row->FieldValue(codeName)).value_or(0);
        const int number = integerOf(row->FieldValue(numberName)).value_or(0);
        // Code 4, number 1 in row 3 gives "04;01;0000000003". The zeros make the text order equal
        // the number order for codes and numbers from 0 to 99, and the position at the end keeps
        // equal rows in their order.
        rows.push_back({u"%1;%2;%3"_s.arg(code, 2, 10, QChar(u'0'))
                            .arg(number, 2, 10, QChar(u'0'))
                            .arg(i, 10, 10, QChar(u'0')),
                        row});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    // Each move shifts the other rows, so the current position is looked up by row pointer just
    // before it. Filling the places from 1 upwards leaves the rows already placed where they are.
    for (int i = 1; i <= int(rows.size()); ++i)
        table.MoveRow(table.IndexOfRow(rows[size_t(i - 1)].row), i);
}

bool SameGr44Group(const TBackDataItem& lead, const TBackDataItem& other) {
    const TBackTable* table = lead.BackTable();
    const QString numberName = BackFieldName(table, u"G442"_s);
    const bool onlyPrinted = !BackPrintFields.isEmpty() && printOptions().fromBack;
    const std::vector<PrintField> fields = onlyPrinted ? printFields() : std::vector<PrintField>{};
    QStringList names;
    // Names are gathered from both rows, because a field that only one of them holds must be
    // compared too.
    for (const TBackDataItem* row : {&lead, &other})
        for (int i = 0; i < row->FieldCount(); ++i)
            if (const QString name = row->FieldName(i); !std::any_of(
                    names.begin(), names.end(), [&name](const QString& n) { return rtl::sameText(n, name); }))
                names << name;
    for (const QString& name : std::as_const(names)) {
        if (rtl::sameText(name, numberName))
            continue;
        if (onlyPrinted) {
            // The value correction form names its fields with K, the print list with G: K443 is
            // looked up as G443.
            const QString printed = name.startsWith(u'K', Qt::CaseInsensitive) ? u'G' + name.mid(1) : name;
            if (!isPrintField(fields, printed))
                continue;
        }
        if (lead.FieldValue(name) != other.FieldValue(name))
            return false;
    }
    return true;
}

// With a blank as delimiter, 4 and 2 give "4.2 ", while 4 and 0 give "4 ", or "4.0 " when zero
// numbers are printed.
QString Gr44Prefix(int code, int number) {
    const PrintOptions options = printOptions();
    QString text = QString::number(code);
    if (number > 0 || options.subZero)
        text += u'.' + QString::number(number);
    return text + options.delimiter;
}

bool AppendIfFilled(QChar type, const QString& value, const QString& pattern, QString& target) {
    bool filled = false;
    switch (type.toUpper().unicode()) {
        case u'D':
            filled = DateOfText(value.trimmed()) != 0;
            break;
        case u'F':
        case u'N': {
            // Value texts write numbers with a point, whatever the locale.
            rtl::FormatSettings fs = rtl::formatSettings();
            fs.decimalSeparator = u'.';
            double x = 0;
            filled = rtl::tryStrToFloat(value.trimmed(), x, fs) && x != 0;
            break;
        }
        case u'I':
            filled = integerOf(value).value_or(0) != 0;
            break;
        default:
            filled = !isBlank(value);
            break;
    }
    // The tests above work on trimmed text, but the value goes into the pattern as it was given,
    // blanks included.
    if (filled)
        target += formatted(pattern, value);
    return filled;
}

QString PrintFieldLabel(const QString& fieldName) {
    // The bars keep G441 from being found inside G441A. In "|G443|от|D|" the label runs from
    // behind the marker to the next bar and is returned as "от ".
    const QString marker = u'|' + fieldName + u'|';
    const qsizetype at = BackPrintFields.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    const qsizetype to = BackPrintFields.indexOf(u'|', from);
    const QString label = BackPrintFields.mid(from, to < 0 ? -1 : to - from);
    return label.isEmpty() ? QString() : label + u' ';
}
