#include "Catalogue.h"

#include "FieldRules.h"
#include "ModelFields.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/documents/ArchiveSlotBinding.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QChar kDbfFolderMark = u'\x01';
constexpr QChar kSharedFolderMark = u'\x02';

QString yes(bool on) {
    return on ? u"T"_s : u"F"_s;
}

}  // namespace

QString BoxNumber(const QString& field) {
    static const QRegularExpression numbered(u"^(?:FV|FS|G)0*([1-9][0-9]?)"_s);
    static const QRegularExpression lettered(u"^FV([ABCD])(?:[0-9_]|$)"_s);
    if (const auto m = lettered.match(field); m.hasMatch())
        return m.captured(1);
    if (const auto m = numbered.match(field); m.hasMatch())
        return m.captured(1);
    return QString();
}

namespace {

TTableField fieldOf(const TModelField& f, const TFieldRules& rules, int kind) {
    const TFieldShape s = rules.Shape(f.Field, f.NodeName, f.ClassName, kind);
    return {f.Field, s.Type, s.Width, s.Decimals};
}

// The field list of one kind: its fields as the description table lists them, service fields left out
// (they have no description, so they load whatever the mode).
TTableSpec descriptionTable(const QString& file, const QString& folder,
                            const std::vector<TModelField>& fields, const TFieldRules& rules, int kind) {
    TTableSpec t;
    t.File = file;
    t.Folder = folder;
    t.Tags = {{u"FIELD"_s, u"FIELD"_s}, {u"VISNUM"_s, u"VISNUM"_s}, {u"VISNUMUNI"_s, u"VISNUM"_s}};
    t.Fields = {{u"FIELD"_s, u'C', 10},  {u"VISNAME"_s, u'C', 60}, {u"TYPE"_s, u'C', 1},
                {u"WIDTH"_s, u'N', 3},   {u"DEC"_s, u'N', 2},      {u"PICTURE"_s, u'C', 20},
                {u"MNUCNTX"_s, u'N', 4}, {u"VISNUM"_s, u'C', 3},   {u"NO_TRIM"_s, u'L', 1}};
    for (int mode = 1; mode <= kFillModes; ++mode) {
        const QString n = QString::number(mode);
        t.Fields.push_back({u"MOD_"_s + n, u'N', 4});
        t.Fields.push_back({u"LOG_"_s + n, u'N', 2});
        t.Fields.push_back({u"HLP_"_s + n, u'N', 5});
        t.Fields.push_back({u"COPY_"_s + n, u'N', 1});
    }
    QSet<QString> listed;
    int order = 0;
    for (const TModelField& f : fields) {
        if (rules.IsService(f.Field) || listed.contains(f.Field))
            continue;
        listed.insert(f.Field);
        const TFieldShape s = rules.Shape(f.Field, f.NodeName, f.ClassName, kind);
        const QString box = BoxNumber(f.Field);
        QString caption = s.Caption;
        if (caption.isEmpty())
            caption = box.isEmpty() ? f.Field : u"Графа "_s + box;
        QStringList row = {f.Field,
                           caption.left(60),
                           QString(s.Type),
                           QString::number(s.Width),
                           QString::number(s.Decimals),
                           QString(),
                           u"0"_s,
                           box.rightJustified(3, u' '),
                           u"F"_s};
        // Tab follows the tree's order, which is the order of the boxes on the form; every field is
        // editable. A new goods item merges the previous one's values by the copy mode: none is copied,
        // so a new item starts blank but for the boxes the editor windows carry over themselves.
        ++order;
        for (int mode = 1; mode <= kFillModes; ++mode)
            row << QString::number(order) << u"2"_s << u"0"_s << u"0"_s;
        t.Rows.push_back(row);
    }
    return t;
}

// The orders the archive list sorts its columns by and the filter dialog seeks a typed value in, over the
// main table's fields that hold them: the domestic side of the declaration (box 2 on export, box 8
// otherwise; its name as the list's column shows it, its OKPO and INN), the form number, the reference
// number, and box 53's transit declaration and TIR carnet numbers (a TIR document's own carnet number; the
// transit declaration's box 53 is a customs office).
template <class Has>
void addSearchTags(std::vector<TTableTag>& tags, int kind, const Has& has) {
    const auto domestic = [](const QString& box2, const QString& box8) {
        return u"IIF(FV1A=CHR(157).OR.FV1A='Э',%1,%2)"_s.arg(box2, box8);
    };
    if (has(u"FV1A"_s)) {
        for (const auto& [tag, box2, box8] : {std::tuple{u"IND_ORG"_s, u"FV2C"_s, u"FV8C"_s},
                                              std::tuple{u"IND_OKP"_s, u"FV2A"_s, u"FV8A"_s},
                                              std::tuple{u"IND_INN"_s, u"FV2L"_s, u"FV8L"_s}})
            if (has(box2) && has(box8))
                tags.push_back({tag, domestic(box2, box8)});
    }
    if (has(u"FVNBLANK"_s))
        tags.push_back({u"FVNBLANK"_s, u"FVNBLANK"_s});
    for (const QString& number : {u"FV7"_s, u"G07"_s, u"GTD"_s})
        if (has(number)) {
            tags.push_back({u"ND"_s, number});
            break;
        }
    if (kind != 7 && has(u"FV53A"_s))
        tags.push_back({u"IND_DKD"_s, u"FV53A"_s});
    for (const QString& carnet : {u"FV53B"_s, u"N_MDP"_s})
        if (has(carnet) && (kind != 7 || carnet == u"N_MDP"_s)) {
            tags.push_back({u"IND_TIR"_s, carnet});
            break;
        }
}

// Archive table tags over the kind's archive-number field: the document's records by archive number (the
// header's first tag, which the archive module orders by; KODARC keeps FKOD_ARC, the number of the
// declaration a document belongs to), goods by their number (the bill of lading's in NUMTOV), back-side rows
// by goods item, box and letter, the waybill's back-side sections by their part. The deal passport is also
// looked for by its passport number.
std::vector<TTableTag> archiveTags(int kind, const QString& key, int tableIndex,
                                   const std::vector<TTableField>& fields) {
    const auto has = [&](const QString& name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const TTableField& f) { return f.Name == name; });
    };
    if (tableIndex == 0) {
        std::vector<TTableTag> tags = key == u"FKOD_ARC"_s
                                          ? std::vector<TTableTag>{{u"KODARC"_s, u"FKOD_ARC"_s}, {u"NOM_P"_s, u"FKOD_ARC"_s}}
                                          : std::vector<TTableTag>{{u"NOM_P"_s, key}, {u"KODARC"_s, u"FKOD_ARC"_s}};
        if (kind == 84)
            tags.insert(tags.end(), {{u"APASNO"_s, u"P0"_s}, {u"NPASNO"_s, u"P0"_s}});
        // The archive list's date range runs through the document date's order.
        if (has(u"FV54A"_s))
            tags.push_back({u"IND_DAT"_s, u"DTOS(FV54A)"_s});
        addSearchTags(tags, kind, has);
        return tags;
    }
    if (tableIndex == 1 && has(u"FV32"_s))
        return {{u"NOM_P"_s, key + u"+STRZERO(FV32,3)"_s}};
    // The bill of lading numbers its goods by the grid's column.
    if (tableIndex == 1 && kind == 203 && has(u"NUMTOV"_s))
        return {{u"NOM_P"_s, key + u"+STRZERO(NUMTOV,3)"_s}};
    // The payment links of kinds 0, 91 and 182 share one table, each kind's documents by its own field.
    if (has(u"F000"_s) && has(u"F016"_s) && has(u"F027"_s))
        return {{u"F000"_s, u"STRZERO(F000,6,0)"_s},
                {u"F016"_s, u"STRZERO(F016,6,0)"_s},
                {u"F027"_s, u"STRZERO(F027,6,0)"_s}};
    if (has(u"FIELD_NAME"_s) && has(u"N_TOV"_s) && has(u"PR_GR"_s) && has(u"D_GR"_s))
        return {{u"NOM_P"_s, key}, {u"OBTYPE"_s, key + u"+STRZERO(N_TOV,3)+PR_GR+D_GR"_s}};
    // Box 47 rows by their goods item, whose number they keep as three digits.
    if (has(u"N_TOV"_s))
        return {{u"NOM_P"_s, key + u"+N_TOV"_s}};
    if (has(u"PART"_s))
        return {{u"NOM_P"_s, key + u"+PART"_s}};
    return {{u"NOM_P"_s, key}};
}

void addIndexRows(TCatalogue& c, const QString& table, const std::vector<TTableTag>& tags) {
    for (const TTableTag& tag : tags)
        c.Indexes.Rows.push_back({table, tag.Name, tag.Key, QString(), u"F"_s, u"T"_s});
}

void addNameRow(TCatalogue& c, const QString& file, const QString& desc, const QString& place,
                const QString& subdir, const QString& userFile, bool userOnly, const QString& backFile,
                bool createNull, const std::vector<TTableField>& fields, bool ntx) {
    const QString base = file.section(u'.', 0, 0), ext = file.section(u'.', 1);
    const int ord = int(c.Names.Rows.size()) + 1;
    c.Names.Rows.push_back({QString::number(ord), base, ext, desc.left(60), QString(), place, subdir,
                            userFile, yes(userOnly), backFile, yes(createNull), u"T"_s, StructureText(fields),
                            QString(), ntx ? u"NTX"_s : QString(), QString(), QString()});
}

}  // namespace

TCatalogue MakeCatalogue(const std::vector<TTableSpec>& listed, const TFieldRules& rules) {
    TCatalogue c;
    c.Names = ParseTableLine(
        u"DBNAMES.DBF DBF DBNAME|DBDESC|TNVED|DBEXT|DBNAMES|PLACE "
        "STRZERO(ORD,3,0)+DBNAME|DBDESC|TNVED|DBEXT|DBNAME|PLACE "
        "ORD:N:3,DBNAME:C:8,DBEXT:C:3,DBDESC:C:60,TNVED:C:10,PLACE:C:1,SUBDIR:C:40,USERFILE:C:8,USERONLY:L:1,"
        "BACKFILE:C:8,CREATENULL:L:1,TRANSLATE:L:1,STRUCT:M:10,PROG:C:1,DRIVER:C:3,DEFAULT:C:8,CMP_TAG:C:10"_s);
    c.Indexes = ParseTableLine(
        u"INDEXES.DBF DBF DBNAME DBNAME "
        "DBNAME:C:8,TAGNAME:C:10,INDEXP:C:200,INDFOR:C:100,INDUNIQUE:L:1,TRANSLATE:L:1"_s);

    // The reference tables of the demo's list, where the program looks for them.
    for (const TTableSpec& t : listed) {
        const QString base = t.File.section(u'.', 0, 0);
        if (t.Folder == QLatin1String("DBF"))
            addNameRow(c, t.File, base, u"N"_s, QString(), QString(), false, QString(), false, t.Fields,
                       t.Ntx);
        else if (t.Folder == QLatin1String("."))
            addNameRow(c, t.File, base, u"U"_s, QString(), QString(), true, QString(), false, t.Fields,
                       t.Ntx);
        else if (t.Folder == QLatin1String("ARCHIV"))
            addNameRow(c, t.File, base, u"A"_s, u"%A%"_s, QString(), false, QString(), false, t.Fields,
                       t.Ntx);
        else
            continue;
        addIndexRows(c, base, t.Tags);
    }

    // The field lists and archive tables of the modelled kinds. An archive table that several kinds
    // share holds the fields of each.
    DbfDir = QString(kDbfFolderMark);
    SharedFolderPath = QString(kSharedFolderMark);
    struct Archive {
        TArchSlot slot;
        int kind = 0;
        int index = 0;
        QString key;
        std::vector<TTableField> fields;
        QSet<QString> names;
    };
    std::vector<Archive> archives;
    for (int kind : ModelledKinds()) {
        const std::vector<TModelField> fields = ModelFields(kind);
        TSouz desc;
        BindFieldDescTable(desc, kind);
        const QString path = desc.GetNormalName();
        if (!path.isEmpty()) {
            const bool shared = path.startsWith(kSharedFolderMark);
            TTableSpec t = descriptionTable(path.mid(1), shared ? u"."_s : u"DBF"_s, fields, rules, kind);
            const QString base = t.File.section(u'.', 0, 0);
            addNameRow(c, t.File, u"Описание полей "_s + base, shared ? u"C"_s : u"N"_s, QString(),
                       shared ? base : QString(), shared, QString(), false, t.Fields, false);
            addIndexRows(c, base, t.Tags);
            c.Tables.push_back(std::move(t));
        }
        for (int index = 0; index < 7; ++index) {
            TArchSlot slot;
            if (!ArchiveSlots().GetSlot(kind + index, slot) || slot.ArchiveTable.isEmpty())
                continue;
            auto it = std::find_if(archives.begin(), archives.end(), [&](const Archive& a) {
                return a.slot.ArchiveTable == slot.ArchiveTable;
            });
            if (it == archives.end()) {
                // Every table of a kind carries the kind's archive number, which its rows are found by.
                const QString key =
                    DocKeyFieldName(uint8_t(kind)).isEmpty() ? u"FKOD_ARC"_s : DocKeyFieldName(uint8_t(kind));
                archives.push_back({slot, kind, index, key, {{u"FKOD_ARC"_s, u'C', 6}}, {u"FKOD_ARC"_s}});
                it = archives.end() - 1;
                if (!it->names.contains(key)) {
                    it->names.insert(key);
                    it->fields.push_back(fieldOf({key, index, QString(), QString()}, rules, kind));
                }
            }
            for (const TModelField& f : fields)
                if (f.TableIndex == index && !it->names.contains(f.Field)) {
                    it->names.insert(f.Field);
                    it->fields.push_back(fieldOf(f, rules, kind));
                }
        }
    }
    for (Archive& a : archives) {
        const QString base = a.slot.ArchiveTable.section(u'.', 0, 0);
        if (const std::vector<TTableField>* fixed = rules.FixedStructure(a.slot.ArchiveTable))
            a.fields = *fixed;
        const QString user = a.slot.WorkTable.section(u'.', 0, 0);
        addNameRow(c, a.slot.ArchiveTable, a.slot.Title, u"A"_s, u"%A%"_s, user, false, a.slot.BackupName,
                   true, a.fields, false);
        // A fixed structure without the kind's number keeps the tags it had.
        const bool keyed = std::any_of(a.fields.begin(), a.fields.end(),
                                       [&](const TTableField& f) { return f.Name == a.key; });
        const std::vector<TTableTag> tags =
            archiveTags(a.kind, keyed ? a.key : u"FKOD_ARC"_s, a.index, a.fields);
        for (const QString& name : {base, user, a.slot.BackupName})
            if (!name.isEmpty())
                addIndexRows(c, name, tags);
    }
    return c;
}
