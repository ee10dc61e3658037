// Corrections of a checked cargo declaration: the check report names a wrong field in the checker's own
// words; ERR_COR.DBF maps those names onto the declaration's value names, and the right text goes into
// the value with the teal highlight.
#include "model/declaration/DclMainInternal.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint8_t kCorrectedHighlight = 3;

// "Extern=Inner" lines: the value of the first line whose name equals the key, letter case aside.
QString checkListValue(const QStringList& list, const QString& key) {
    // Only the first "=" separates, so "A=B=C" gives "B=C" for the key "A". When a name occurs
    // twice the earlier line wins, and a missing name gives an empty string.
    for (const QString& line : list) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// The payment kind of box 47 a report field names by its fifth character; -1 for none.
int checkPaymentKind(QChar letter) {
    // Letters are compared in upper case, so the caller raises the case first. The blank stands
    // for kind 0 and also arises when a shorter name is padded to five characters; "C" and "G"
    // share kind 7.
    switch (letter.unicode()) {
        case u' ':
            return 0;
        case u'A':
            return 1;
        case u'B':
            return 2;
        case u'C':
        case u'G':
            return 7;
        case u'D':
            return 8;
        case u'H':
            return 4;
        case u'I':
            return 3;
        default:
            return -1;
    }
}

// The value of a payment line a report field names by its fourth character; nullptr for none.
TValue* checkLineMember(TLinePenalty* line, QChar digit) {
    switch (digit.unicode()) {
        case u'1':
            return line->Vid();
        case u'2':
            return line->Base();
        case u'3':
            return line->Stavka();
        case u'4':
            return line->Summa();
        case u'5':
            return line->Way();
        default:
            return nullptr;
    }
}

// Asked before a blank correction is carried out; any answer but Yes counts as a refusal.
bool askClearField() {
    return rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Верное значение не задано\rОчистить поле?"_s,
                    rtl::mbYes | rtl::mbNo, rtl::mrYes) == rtl::mrYes;
}

void putCorrected(TValue* value, const QString& text) {
    value->SetText(text);
    value->SetHighlight(kCorrectedHighlight);
}

}  // namespace

const QStringList& TDclMainInternal::CheckNameList() {
    if (checkNames_)
        return *checkNames_;
    // The list is created before the table is opened, so a failed opening leaves an empty list
    // that later calls return without trying again.
    checkNames_.emplace();
    TSouz table;
    table.setReadOnly(true);
    table.setExclusive(false);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(DbfDir + u"ERR_COR.DBF"_s);
    if (table.OpenWithRetry() != orDone)
        return *checkNames_;
    // The table numbers kinds from one in six digits: kind 0 is looked for as "000001".
    const QString docId = u"%1"_s.arg(int(kind_) + 1, 6, 10, QChar(u'0'));
    for (table.first(); !table.eof(); table.next()) {
        if (table.FieldAsTrimString(u"DOCID"_s) != docId)
            continue;
        const QString external = table.FieldAsTrimString(u"Extern"_s);
        const QString inner = table.FieldAsTrimString(u"Inner"_s);
        // A record lacking either name, or whose inner name starts with "?", gives no mapping, so
        // its field is treated as unknown.
        if (external.isEmpty() || inner.isEmpty() || inner.startsWith(u'?'))
            continue;
        checkNames_->append(external + u'=' + inner);
    }
    table.close();
    return *checkNames_;
}

QString TDclMainInternal::checkName(const QString& name) {
    return checkListValue(CheckNameList(), name);
}

// Finds the inner name by the longest beginning that is mapped: "G123" is tried as "G123 ",
// "G123", "G12", "G1" and "G". The name with its prefix is tried only when no beginning of the
// bare name matches, so even a short bare match comes before a full prefixed one. The result is
// empty when nothing matches.
QString TDclMainInternal::MapCheckField(const QString& name, const QString& prefix) {
    const auto longestBeginning = [this](QString text) {
        for (; !text.isEmpty(); text.chop(1))
            if (QString inner = checkName(text); !inner.isEmpty())
                return inner;
        return QString();
    };
    QString inner = longestBeginning(name + u' ');
    if (inner.isEmpty() && !prefix.trimmed().isEmpty())
        inner = longestBeginning(prefix + u'.' + name + u' ');
    return inner;
}

// Looks the field up whole, then by its box with a dot, and hands the node found to the routine
// for its type. Returns the node that changed; nullptr means only that the user declined to clear
// a field. A name that is not mapped, a value not found or a correction that could not be made
// throws TCorrectDocumErr.
TGraphParent* TDclMainInternal::ApplyCorrection(int item, const QString& field, const QString& box, int row,
                                                const QString& text) {
    QString inner = checkName(field);
    if (inner.isEmpty())
        inner = checkName(box + u'.');
    if (inner.isEmpty())
        throw TCorrectDocumErr(QString());
    // Header boxes are searched first, so a header value hides one of the same name in the goods
    // item.
    TGraphParent* node = FindHeaderValue(inner, 3);
    // The goods item's own boxes are looked for in the goods item the correction is for.
    auto* goods = dynamic_cast<TAdditionList*>(Item(item > 0 ? item : 1));
    if (!node && goods)
        node = goods->FindValue(inner, 3);
    if (!node)
        throw TCorrectDocumErr(QString());

    // Tells a user's refusal from a failure, as both give no corrected node.
    bool refused = false;
    TGraphParent* corrected = nullptr;
    if (dynamic_cast<TGr47Table*>(node)) {
        if (!goods)
            throw TCorrectDocumErr(QString());
        return correctBox47(goods->Box47(), field, row, text);
    }
    if (auto* table = dynamic_cast<TBackTable*>(node))
        corrected = correctBackTable(table, field, row, text, refused);
    else if (auto* value = dynamic_cast<TValue*>(node))
        corrected = correctValue(value, text, refused);
    if (!corrected && !refused)
        throw TCorrectDocumErr(QString());
    return corrected;
}

TGraphParent* TDclMainInternal::correctBox47(TGr47Table* table, const QString& field, int row,
                                             const QString& text) {
    // Padding guarantees that the fourth and fifth characters read below exist, however short the
    // name is.
    const QString name = field.leftJustified(5, u' ');
    // A row given by the report is used as it stands and the letter is ignored. Without a row the
    // fifth character picks the kind and the fourth the member: a name ending in "4B" means Summa
    // of a kind 2 row.
    if (row <= 0) {
        // An unknown letter or a kind without a row corrects nothing, which the caller must hear of.
        const int kind = checkPaymentKind(name.at(4).toUpper());
        row = kind < 0 ? -1 : table->FindKindRow(kind, 1);
    }
    TGr47Row* target = row > 0 ? table->RowAt(row) : nullptr;
    TValue* value = target ? checkLineMember(target->Line(), name.at(3)) : nullptr;
    if (!value)
        throw TCorrectDocumErr(QString());
    bool refused = false;
    // A refusal is not an error here: the table is returned with its value unchanged.
    if (!correctValue(value, text, refused) && !refused)
        throw TCorrectDocumErr(QString());
    return table;
}

// What is written depends on the value's parent, since a rate, a preference or a procedure code
// reaches the report as one text but is held in several values. The node returned is the block
// that encloses the change, not always the value itself.
TGraphParent* TDclMainInternal::correctValue(TValue* value, const QString& text, bool& refused) {
    if (text.trimmed().isEmpty() && !askClearField()) {
        refused = true;
        return nullptr;
    }
    TGraphParent* parent = value->Parent();
    if (auto* line = dynamic_cast<TLinePenalty*>(parent)) {
        if (value == line->Stavka()) {
            // Splits a rate into its number and its sign, with either a comma or a point: "12,5 %"
            // gives 12.5 and "%". Only "%" is written to StavPriznak; other trailing text leaves
            // it as it was. A blank text the user agreed to gives the rate 0.
            static const QRegularExpression number(u"^\\s*([-+]?\\d*(?:[.,]\\d*)?)(.*)$"_s);
            const QRegularExpressionMatch m = number.match(text);
            const QString sign = m.captured(2).trimmed();
            line->Stavka()->SetAsFloat(m.captured(1).replace(u',', u'.').toDouble());
            line->Stavka()->SetHighlight(kCorrectedHighlight);
            if (sign == u"%"_s) {
                line->StavPriznak()->Code()->SetText(sign);
                line->StavPriznak()->SetHighlight(kCorrectedHighlight);
            }
            return line;
        }
        // Clearing the payment kind removes the whole line, so the table is returned instead of
        // the line.
        if (value == line->Vid() && text.trimmed().isEmpty())
            if (auto* row = dynamic_cast<TGr47Row*>(line->Parent()))
                if (TGraphTable* table = row->Table()) {
                    table->PutRow(row->RowNumber(), nullptr);
                    return table;
                }
    }
    // The text covers all three letters at once, whichever of them was named. Missing letters
    // become blanks, so "AB" puts a blank in the third part. Only parts that differ are written
    // and highlighted.
    if (auto* prefer = dynamic_cast<TPrefer*>(parent)) {
        const QString letters = text.leftJustified(4, u' ');
        const std::array<TValue*, 3> parts{prefer->Procs, prefer->Tax, prefer->Akciz};
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->GetText() != letters.at(qsizetype(i)))
                putCorrected(parts[i], letters.at(qsizetype(i)));
        return prefer;
    }
    if (auto* procs = dynamic_cast<TProcs*>(parent)) {
        // A short code is filled with zeros on the right: "1052" becomes "105200" and gives the
        // parts 10, 52 and 00.
        const QString code = text.leftJustified(6, u'0');
        for (int i = 1; i <= 3; ++i) {
            const QString part = code.mid((i - 1) * 2, 2);
            if (procs->SubSection(i)->GetText() != part)
                putCorrected(procs->SubSection(i), part);
        }
        return procs;
    }
    // A width of zero or less means no limit; otherwise the text is cut to what the stored field
    // can hold.
    const int width = value->Description().FieldWidth;
    putCorrected(value, width > 0 ? text.left(width) : text);
    if (auto* block = value->FindOwner<TValute>())
        return block;
    if (auto* block = value->FindOwner<TCustom>())
        return block;
    if (auto* block = value->FindOwner<TCountry>())
        return block;
    return value;
}

TGraphParent* TDclMainInternal::correctBackTable(TBackTable* table, const QString& field, int row,
                                                 const QString& text, bool& refused) {
    // Rows count from one. A row outside the table returns nullptr without a refusal, which
    // ApplyCorrection turns into an error.
    if (row < 1 || row > table->RowCount())
        return nullptr;
    if (text.trimmed().isEmpty() && !askClearField()) {
        refused = true;
        return nullptr;
    }
    TBackDataItem* data = table->DataItem(row);
    QString stored = text;
    // Only trailing blanks go; leading ones may be part of the stored text.
    while (stored.endsWith(u' '))
        stored.chop(1);
    data->SetField(field, stored);
    SetModified(true);

    // The sheet goes into its archive table at once: the correction window may close without a save.
    const int index = table->GetArchiveIndex();
    // The index selects one of the seven archive areas, counted from one. A table outside that
    // range keeps its correction in memory, still marked as modified.
    if (index < 1 || index > 7)
        return table;
    const int16_t area = GetCurrArchiv()[size_t(index - 1)];
    if (area != 0) {
        TAreaSelection selection(area);
        // The position is read after the area is selected and restored after the save. The area is
        // selected again first, because the save may leave another one current and sx_Go acts on
        // the current area.
        const uint32_t recNo = sx_RecNo();
        table->SaveToArchive(area);
        sx_Select(area);
        sx_Go(recNo);
    } else if (TLTable* archive = ArchivModule() ? ArchivModule()->Table(index) : nullptr) {
        // A document without its archive table keeps the correction for its own save.
        QString message;
        if (archive->TryOpen(message) != orDone)
            return table;
        // Closes the table on every way out of this block, including an exception from the save;
        // it is created only after a successful opening.
        struct CloseAfter {
            TLTable* table;
            ~CloseAfter() { table->Close(); }
        } closeAfter{archive};
        table->SaveToArchive(archive->WorkArea());
    }
    return table;
}
