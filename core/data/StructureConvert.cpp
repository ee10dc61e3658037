/*
 * Fills fields of a new table layout from an old record where fields were merged, split or changed
 * in type. ChooseConverter picks at most one converter from the table's file name and from the
 * fields and widths found, and the caller runs it with both tables standing on the record being
 * carried over. Most of the work goes through JoinFieldsInto, which reads the old table and writes
 * the new one, inside a wrapper that keeps one failing field from stopping the rest. Several
 * converters clear the active flag when the old widths show that there is nothing to join.
 */
#include "core/data/StructureConvert.h"

#include "core/base/CommonRoutines.h"
#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/text/DocNumber.h"
#include "core/text/TextTokens.h"
#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"

#include <QRegularExpression>

#include <exception>
#include <initializer_list>

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kBar = QStringLiteral(" | ");

// The engine's field functions act on the current work area, and the converters alternate between
// two tables, so each helper here selects its own table first. Field number 0 means that the table
// lacks the field.
bool hasField(TSouz& table, const QString& name) {
    TSelectedArea selected(table.workArea());
    return sx_FieldNum(ToEngineText(name)) != 0;
}

// The width in the table; 0 for a field it lacks.
int fieldWidth(TSouz& table, const QString& name) {
    TSelectedArea selected(table.workArea());
    const std::string field = ToEngineText(name);
    return sx_FieldNum(field) == 0 ? 0 : sx_FieldWidth(field);
}

bool isMemoField(TSouz& table, const QString& name) {
    TSelectedArea selected(table.workArea());
    const std::string field = ToEngineText(name);
    return sx_FieldNum(field) != 0 && sx_FieldType(field) == "M";
}

QString fieldText(TSouz& table, const QString& name) {
    TSelectedArea selected(table.workArea());
    return FromEngineText(sx_GetTrimString(ToEngineText(name)));
}

void putText(TSouz& table, const QString& name, const QString& text) {
    TSelectedArea selected(table.workArea());
    const std::string bytes = ToEngineText(text);
    sx_Replace(ToEngineText(name), xbase::kReplaceText, std::string_view(bytes));
}

// A failing join leaves that field as it is and the next one is taken.
void joinQuietly(TSouz& target, TSouz& old, std::initializer_list<QStringList> joins,
                 const QString& separator, bool clear = true) {
    // The first name of each list is the field to fill and the rest are its sources in joining
    // order. The filled field may appear again among the sources, where it stands for its old
    // value.
    for (const QStringList& join : joins) {
        try {
            JoinFieldsInto(target, join.front(), old, join.mid(1), clear, separator);
        } catch (const std::exception&) {
        }
    }
}

QStringList fields(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names)
        list << QString::fromLatin1(n);
    return list;
}

// Clears the flag once the old table's field is as wide as the new layout makes it: the table's records
// then need no joining.
bool stillNarrow(TSouz& source, const char* field, int wide, bool& active) {
    // A field the old table lacks has width 0 and so counts as narrow too.
    if (fieldWidth(source, QString::fromLatin1(field)) < wide)
        return true;
    active = false;
    return false;
}

struct NdEntry {
    const char* table;
    const char* field;
};
// Maps a table file to the field that holds its document number, which SplitDocNumber spreads over
// three fields of the same name with the suffixes _1, _2 and _3.
const NdEntry kNdExpand[] = {
    {"ARCHIV.DBF", "FV7"},  {"BACKOSN.DBF", "FV7"},  {"USEROSN.DBF", "FV7"},  {"ARCH_K.DBF", "FV7"},
    {"BACKKTS.DBF", "FV7"}, {"USERKTS.DBF", "FV7"},  {"ARCH_KAR.DBF", "GTD"}, {"BACKKAR.DBF", "GTD"},
    {"USERKAR.DBF", "GTD"}, {"ARCH_DKD.DBF", "FV7"}, {"BACKDKD.DBF", "FV7"},  {"USERDKD.DBF", "FV7"},
    {"ARCH_P6.DBF", "G07"}, {"BACKPR6.DBF", "G07"},  {"USERPR6.DBF", "G07"},  {"ARCH_P8.DBF", "G07"},
    {"BACKPR8.DBF", "G07"}, {"USERPR8.DBF", "G07"},  {"ARCH_OP.DBF", "FV7"},  {"BACKOP.DBF", "FV7"},
    {"USEROP.DBF", "FV7"},
};

bool inList(const char* list, const QString& tableFile) {
    // The bars on both sides make only whole names match: K.DBF is not found inside |ARCH_K.DBF|.
    // The comparison minds case, so the name has to come in upper case, as in the lists.
    return QString::fromLatin1(list).contains(u'|' + tableFile + u'|');
}

}  // namespace

void JoinFieldsInto(TSouz& target, const QString& field, TSouz& old, const QStringList& sources, bool clear,
                    const QString& separator) {
    if (!hasField(target, field))
        return;  // the sources are not emptied for a value that has nowhere to go
    // The value is collected in full from the old table before the target is touched. A source the
    // old table lacks is passed over.
    QString joined;
    for (const QString& source : sources)
        if (hasField(old, source))
            joined = AppendPart(joined, fieldText(old, source), separator);
    // Has to come before the final write, because the filled field is often one of its own
    // sources. When FV2E is joined from FV2B, FV2D and FV2E, all three are emptied in the target
    // and FV2E then receives the result; in the other order it would be erased again.
    if (clear)
        for (const QString& source : sources)
            if (hasField(target, source))
                putText(target, source, QString());
    putText(target, field, joined);
}

QString NumberFieldOf(const QString& tableFile) {
    for (const NdEntry& e : kNdExpand)
        if (tableFile.compare(QString::fromLatin1(e.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.field);
    return {};
}

// Reads the number from the target's own field, so that field must have been carried over before
// this runs. A text that CheckDocNumber rejects leaves all three parts empty, and blanks are
// written for them.
void SplitDocNumber(const QString& numberField, TSouz& target, TSouz& /*source*/) {
    QString number, date, serial;
    try {
        const QString text = fieldText(target, numberField);
        if (CheckDocNumber(text, true, false)) {
            // Of a text A/B/C, A goes to the field _1 and C to _3. The middle part is not copied:
            // _2 gets the date found by DateFromDocNumber, written like 20240315.
            const QStringList parts = text.split(u'/');
            number = parts.value(0);
            serial = parts.value(2);
            // If this step throws, the number and serial already taken are still written and only
            // the date stays blank.
            const rtl::DateTime day = DateFromDocNumber(text, 0);
            if (day != 0)
                date = rtl::formatDateTime(QStringLiteral("yyyymmdd"), day);
        }
    } catch (const std::exception&) {
    }
    // Each part has its own guard, so a failure on one field does not keep the others from being
    // written. An empty value is written as blanks, which replaces whatever the field held.
    const auto put = [&](const char* suffix, const QString& value, int blanks) {
        try {
            putText(target, numberField + QString::fromLatin1(suffix),
                    value.isEmpty() ? QString(blanks, u' ') : value);
        } catch (const std::exception&) {
        }
    };
    put("_1", number, 8);
    put("_2", date, 8);
    put("_3", serial, 7);
}

void ConvertRegIn(QObject*, TSouz& target, TSouz& source, bool&) {
    // Nothing is cleared here: INN_SUBJ receives a copy, and INN keeps its value in the target.
    joinQuietly(target, source, {fields({"INN_SUBJ", "INN"})}, kSpace, false);
}

// Tests no width and leaves the active flag alone, because ChooseConverter returns it only when
// FV2E is narrow in the old table. Pairs such as FV2C and FV2C1 are joined with a blank here,
// while ConvertDkd and ConvertKts put a bar between them.
void ConvertDeclaration(QObject*, TSouz& target, TSouz& source, bool&) {
    joinQuietly(
        target, source,
        {fields({"FV2E", "FV2B", "FV2D", "FV2E"}), fields({"FV2HD_6", "FV2HD_4", "FV2HD_5", "FV2HD_6"}),
         fields({"FV2C", "FV2C", "FV2C1"}), fields({"FV8E", "FV8B", "FV8D", "FV8E"}),
         fields({"FV8HD_6", "FV8HD_4", "FV8HD_5", "FV8HD_6"}), fields({"FV8C", "FV8C", "FV8C1"}),
         fields({"FV9C", "FV9BIND", "FV9D", "FV9C"}), fields({"FV9HD_6", "FV9HD_4", "FV9HD_5", "FV9HD_6"}),
         fields({"FV9B", "FV9B", "FV9B1"}), fields({"FV14E", "FV14B", "FV14D", "FV14E"}),
         fields({"FV14HD_6", "FV14HD_4", "FV14HD_5", "FV14HD_6"}), fields({"FV14C", "FV14C", "FV14C1"}),
         fields({"FV50B_2", "FV50B_1", "FV50B_2"}), fields({"FV50HD_6", "FV50HD_4", "FV50HD_5", "FV50HD_6"}),
         fields({"FV50B", "FV50B", "FV50B1"})},
        kSpace);
}

// Flattens the memo FV31DESC into the one-line field FF31DESC. If the source field is no memo, or
// a step throws, the target stays as it is.
void ConvertGoodsDesc(QObject*, TSouz& target, TSouz& source, bool&) {
    try {
        if (!isMemoField(source, QStringLiteral("FV31DESC")))
            return;
        QString text;
        {
            TSelectedArea selected(source.workArea());
            // The engine allocates this text, so it has to be released with sx_MemDealloc once
            // converted. A null result leaves the description empty.
            char* memo = sx_GetMemo("FV31DESC", 0);
            if (memo) {
                text = FromEngineText(memo);
                sx_MemDealloc(memo);
            }
        }
        // A line break of two characters becomes two blanks, and the next step shrinks runs of
        // blanks to one: "Steel", a break and "pipes" end up as "STEEL PIPES".
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        text = text.trimmed().replace(QRegularExpression(QStringLiteral(" {2,}")), kSpace).toUpper();
        putText(target, QStringLiteral("FF31DESC"), text);
    } catch (const std::exception&) {
    }
}

// Two independent signs of an old layout are tested, each with its own group of joins: FS1D
// narrower than 100 and FS1B no wider than 149. A table may need one group or both, and the active
// flag is cleared only when it needs neither.
void ConvertValueDecl(QObject*, TSouz& target, TSouz& source, bool& active) {
    const bool narrow = fieldWidth(source, QStringLiteral("FS1D")) < 100;
    const bool single = fieldWidth(source, QStringLiteral("FS1B")) <= 149;
    if (!narrow && !single) {
        active = false;
        return;
    }
    if (narrow)
        joinQuietly(target, source,
                    {fields({"FS1D", "FS1C", "FS1D"}), fields({"FS2AD", "FS2AC", "FS2AD"}),
                     fields({"FS2BD", "FS2BC", "FS2BD"})},
                    kSpace);
    if (single)
        joinQuietly(target, source,
                    {fields({"FS1B", "FS1B", "FS1B1"}), fields({"FS2AB", "FS2AB", "FS2AB1"}),
                     fields({"FS2BB", "FS2BB", "FS2BB1"})},
                    kBar);
}

void ConvertDkd(QObject*, TSouz& target, TSouz& source, bool&) {
    joinQuietly(target, source,
                {fields({"FV2E", "FV2B", "FV2D", "FV2E"}), fields({"FV8E", "FV8B", "FV8D", "FV8E"}),
                 fields({"FV14E", "FV14B", "FV14D", "FV14E"})},
                kSpace);
    // Only this second group depends on a width; the joins above run on every call, and so the
    // active flag is never cleared here.
    if (fieldWidth(source, QStringLiteral("FV2C")) <= 149)
        joinQuietly(target, source,
                    {fields({"FV2C", "FV2C", "FV2C1"}), fields({"FV8C", "FV8C", "FV8C1"}),
                     fields({"FV14C", "FV14C", "FV14C1"}), fields({"FV50A", "FV50A", "FV50A1"})},
                    kBar);
}

void ConvertKts(QObject*, TSouz& target, TSouz& source, bool& active) {
    if (!stillNarrow(source, "FV2E", 100, active))
        return;
    // The field names are built from the box: FV2 gives FV2C from FV2C and FV2C1, then FV2E from
    // FV2B, FV2D and FV2E.
    for (const char* box : {"FV2", "FV8", "FV14"}) {
        const QString b = QString::fromLatin1(box);
        joinQuietly(target, source, {{b + u'C', b + u'C', b + QStringLiteral("C1")}}, kBar);
        joinQuietly(target, source, {{b + u'E', b + u'B', b + u'D', b + u'E'}}, kSpace);
    }
}

void ConvertPas(QObject*, TSouz& target, TSouz& source, bool& active) {
    // The old layout is recognised by an exact width, not by a limit. Any other width of P5D, or
    // its absence, clears the flag.
    if (fieldWidth(source, QStringLiteral("P5D")) != 25) {
        active = false;
        return;
    }
    joinQuietly(target, source, {fields({"P6", "P5D", "P6"}), fields({"P10", "P8D", "P10"})}, kSpace);
}

void ConvertSmg(QObject*, TSouz& target, TSouz& source, bool& active) {
    if (!stillNarrow(source, "G1_2C", 100, active))
        return;
    joinQuietly(target, source, {fields({"G1_2C", "G1_2B", "G1_2C"}), fields({"G5_2C", "G5_2B", "G5_2C"})},
                kSpace);
}

void ConvertSf(QObject*, TSouz& target, TSouz& source, bool& active) {
    if (!stillNarrow(source, "FV01E", 100, active))
        return;
    joinQuietly(target, source,
                {fields({"FV01E", "FV01D", "FV01E"}), fields({"FV02E", "FV02D", "FV02E"}),
                 fields({"FV03E", "FV03D", "FV03E"}), fields({"FV04E", "FV04D", "FV04E"})},
                kSpace);
}

void ConvertCmr(QObject*, TSouz& target, TSouz& source, bool& active) {
    // The width of FV1C alone decides for all four boxes.
    if (!stillNarrow(source, "FV1C", 150, active))
        return;
    for (const char* box : {"FV1", "FV2", "FV16", "FV17"}) {
        const QString b = QString::fromLatin1(box);
        joinQuietly(target, source, {{b + u'C', b + u'C', b + QStringLiteral("C1")}}, kBar);
        // Unlike the other tables, the E field here has a continuation of its own, so FV1E is
        // joined from FV1D, FV1E and FV1E1.
        joinQuietly(target, source, {{b + u'E', b + u'D', b + u'E', b + QStringLiteral("E1")}}, kSpace);
    }
}

void ConvertTsd(QObject*, TSouz& target, TSouz& source, bool& active) {
    if (!stillNarrow(source, "FV1E", 100, active))
        return;
    joinQuietly(target, source, {fields({"FV1E", "FV1D", "FV1E"}), fields({"FV2E", "FV2D", "FV2E"})}, kSpace);
}

void ConvertOp(QObject*, TSouz& target, TSouz& source, bool& active) {
    // The same pair of tests as in ConvertValueDecl, for one box: FV14E below 100 calls for the
    // blank-joined group, FV14C up to 149 for the bar-joined pair.
    const bool narrow = fieldWidth(source, QStringLiteral("FV14E")) < 100;
    const bool single = fieldWidth(source, QStringLiteral("FV14C")) <= 149;
    if (!narrow && !single) {
        active = false;
        return;
    }
    if (narrow)
        joinQuietly(target, source, {fields({"FV14E", "FV14B", "FV14D", "FV14E"})}, kSpace);
    if (single)
        joinQuietly(target, source, {fields({"FV14C", "FV14C", "FV14C1"})}, kBar);
}

// Returns the first converter whose conditions hold, so the order of the tests matters: an old
// ARCHIV.DBF without the three number parts gets the number split, even if its FV2E is narrow as
// well. An empty result means that no converter applies.
TRecordConverter ChooseConverter(const QString& tableFile, TSouz& oldTable, TSouz& newTable) {
    const auto is = [&](const char* name) {
        return tableFile.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("USERCUST.DBF") && !hasField(oldTable, QStringLiteral("CODE")))
        return {};
    // The split applies only when the old table has the number field and none of the three parts.
    // If even one part exists there, the tests below go on.
    if (const QString f = NumberFieldOf(tableFile);
        !f.isEmpty() && hasField(oldTable, f) && !hasField(oldTable, f + QStringLiteral("_1")) &&
        !hasField(oldTable, f + QStringLiteral("_2")) && !hasField(oldTable, f + QStringLiteral("_3")))
        return [f](QObject*, TSouz& target, TSouz& source, bool&) { SplitDocNumber(f, target, source); };
    if (is("REG_IN.DBF") && !hasField(oldTable, QStringLiteral("INN_SUBJ")))
        return ConvertRegIn;
    if (inList("|ARCHIV.DBF|BACKOSN.DBF|USEROSN.DBF|", tableFile) &&
        fieldWidth(oldTable, QStringLiteral("FV2E")) < 100)
        return ConvertDeclaration;
    // The new table must have the text field and the old one must lack it and hold a memo, so a
    // table already carried over is not converted again.
    if (inList("|ARCH_TOV.DBF|BACKTOV.DBF|ARCH_K_T.DBF|BACKKTT.DBF|ARCH_DKT.DBF|BACKDKT.DBF|ARCH_SKT.DBF|"
               "BACKSKT.DBF|ARCH_ZPT.DBF|BACKZPT.DBF|",
               tableFile) &&
        !hasField(oldTable, QStringLiteral("FF31DESC")) && hasField(newTable, QStringLiteral("FF31DESC")) &&
        isMemoField(oldTable, QStringLiteral("FV31DESC")))
        return ConvertGoodsDesc;
    struct ByList {
        const char* list;
        void (*converter)(QObject*, TSouz&, TSouz&, bool&);
    };
    // For these tables the file name alone selects the converter. All of them except ConvertDkd
    // test the old widths themselves and clear the active flag when no join is needed. No file
    // stands in two lists, so the order of the entries does not matter.
    static const ByList lists[] = {
        {"|ARCH_D1.DBF|BACKDTS1.DBF|USERDTS1.DBF|ARCH_D2.DBF|BACKDTS2.DBF|USERDTS2.DBF|", ConvertValueDecl},
        {"|ARCH_DKD.DBF|BACKDKD.DBF|USERDKD.DBF|", ConvertDkd},
        {"|ARCH_K.DBF|BACKKTS.DBF|USERKTS.DBF|", ConvertKts},
        {"|ARCH_PAS.DBF|BACKPAS.DBF|USERPAS.DBF|", ConvertPas},
        {"|ARCH_SMG.DBF|BACKSMG.DBF|USERSMG.DBF|", ConvertSmg},
        {"|ARCH_SF.DBF|BACKSF.DBF|USERSF.DBF|", ConvertSf},
        {"|ARCH_CMR.DBF|BACKCMR.DBF|USERCMR.DBF|", ConvertCmr},
        {"|ARCH_TSD.DBF|BACKTSD.DBF|USERTSD.DBF|", ConvertTsd},
        {"|ARCH_OP.DBF|BACKOP.DBF|USEROP.DBF|", ConvertOp},
    };
    for (const ByList& l : lists)
        if (inList(l.list, tableFile))
            return l.converter;
    return {};
}
