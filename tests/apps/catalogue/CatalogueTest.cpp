/*
 * Checks the demo's table catalogue and the field rules it is made from. The fixture loads the
 * rules and the table list once and makes one catalogue, whose rows the tests read: Names holds
 * the structure text of a table, Indexes the table, tag and key expression of an order. Fixture
 * tests compare these rows with the document models and with expected lists, while the rule tests
 * write small rule files of their own. The engine test goes furthest: it builds ARCHIV from its
 * described structure, makes the catalogue's tags on it, then sorts and seeks through them.
 */
#include "Catalogue.h"
#include "FieldRules.h"
#include "ModelFields.h"

#include "core/base/ArchList.h"
#include "core/data/EngineText.h"
#include "core/data/Restructure.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRules = QStringLiteral(TALV_SOURCE_DIR "/data/demo/catalogue/FIELDS.txt");
const QString kTables = QStringLiteral(TALV_SOURCE_DIR "/data/demo/tables/TABLES.txt");

std::vector<TTableSpec> demoTables() {
    QFile f(kTables);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A file that does not open is recorded as a failure and gives an empty list.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<TTableSpec> tables;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(u'#'))
            tables.push_back(ParseTableLine(line));
    return tables;
}

// The demo's catalogue, made once for the tests that read it.
class DemoCatalogue : public ::testing::Test {
  protected:
    // The rules must be loaded before MakeCatalogue takes them. Both objects are shared by the
    // whole suite and the tests just read them, so the tests can run in any order; a test that
    // changed them would affect those after it.
    static void SetUpTestSuite() {
        RegisterDocumentModels();
        rules_ = new TFieldRules;
        rules_->Load(kRules);
        catalogue_ = new TCatalogue(MakeCatalogue(demoTables(), *rules_));
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete rules_;
    }
    // The catalogue's STRUCT of a table, read line by line as the restructuring reads it.
    static std::vector<TDescribedField> structureOf(const QString& file) {
        // Column numbers in a Names row, counted from 0.
        const int nameColumn = 1, structColumn = 12;
        std::vector<TDescribedField> fields;
        for (const QStringList& row : catalogue_->Names.Rows) {
            // The extension is cut off before comparing, so "ARCHIV.DBF" and "ARCHIV" find the
            // same row and callers pass either form. A table the catalogue does not have gives an
            // empty list, not an error.
            if (row[nameColumn] != file.section(u'.', 0, 0))
                continue;
            for (const QString& line : row[structColumn].split(u"\r\n"_s, Qt::SkipEmptyParts))
                fields.push_back(DescribedField(line));
        }
        return fields;
    }
    static TFieldRules* rules_;
    static TCatalogue* catalogue_;
};
TFieldRules* DemoCatalogue::rules_ = nullptr;
TCatalogue* DemoCatalogue::catalogue_ = nullptr;

}  // namespace

TEST_F(DemoCatalogue, EveryFieldOfEveryModelledKindIsInItsFieldListAndItsArchiveTable) {
    const std::vector<int> kinds = ModelledKinds();
    // Guards the loop below against passing on a list that lost its kinds. The numbers are
    // multiples of 7, as a kind owns the slots kind + 0 to kind + 6: kind 14 covers 14 to 20, and
    // 21 begins the next.
    for (int kind : {0, 14, 21, 28, 112, 189})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    for (int kind : kinds) {
        const std::vector<TModelField> fields = ModelFields(kind);
        ASSERT_FALSE(fields.empty()) << kind;
        for (int index = 0; index < 7; ++index) {
            TArchSlot slot;
            // Skips a slot that does not exist or has no archive table, and a table whose
            // structure the rules fix, since its fields are not compared with the model's.
            if (!ArchiveSlots().GetSlot(kind + index, slot) || slot.ArchiveTable.isEmpty() ||
                rules_->FixedStructure(slot.ArchiveTable))
                continue;
            QSet<QString> stored;
            for (const TDescribedField& f : structureOf(slot.ArchiveTable))
                stored.insert(f.Name);
            // Also catches a table absent from the catalogue: its structure is empty, so the test
            // stops here and names the table instead of reporting each field in turn.
            ASSERT_TRUE(stored.contains(u"FKOD_ARC"_s)) << qPrintable(slot.ArchiveTable);
            for (const TModelField& f : fields) {
                // A model's fields are spread over the kind's tables, and each is looked for in
                // the table its TableIndex points to.
                if (f.TableIndex != index)
                    continue;
                EXPECT_TRUE(stored.contains(f.Field))
                    << kind << " " << qPrintable(f.Field) << " " << qPrintable(slot.ArchiveTable);
            }
        }
    }
    // The cargo declaration's field list names each of its fields once, the service fields not at all.
    const auto var = std::find_if(catalogue_->Tables.begin(), catalogue_->Tables.end(),
                                  [](const TTableSpec& t) { return t.File == u"VAR.DBF"_s; });
    // Fatal, because var is dereferenced next.
    ASSERT_NE(var, catalogue_->Tables.end());
    QSet<QString> listed;
    for (const QStringList& row : var->Rows) {
        EXPECT_FALSE(listed.contains(row[0])) << qPrintable(row[0]);
        listed.insert(row[0]);
    }
    // Compares two truth values, so it fails both ways: when an ordinary field is left out of the
    // list and when a service field gets into it.
    for (const TModelField& f : ModelFields(0))
        EXPECT_EQ(listed.contains(f.Field), !rules_->IsService(f.Field)) << qPrintable(f.Field);
    for (const char* box : {"FV12", "FV22B", "FV33", "FV35", "FV38", "FV42", "FV45", "FV2C", "FV8C", "FV14C"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(box))) << box;
}

TEST_F(DemoCatalogue, TheTransportDocumentsFieldsTakeTheShapeOfTheirNodesNotOfTheDeclarationsBoxes) {
    // Gives type and width as one text, such as "C 150", so that a failure prints both. Decimals
    // are not part of it. A field the table lacks gives "none", which matches no expected shape.
    const auto shape = [](const QString& table, const QString& field) {
        for (const TDescribedField& f : structureOf(table))
            if (f.Name == field)
                return QString(f.Type) + u' ' + QString::number(f.Width);
        return u"none"_s;
    };
    // The same field name is expected in different shapes: FV1A is "C 10" in ARCH_CMR and "C 2" in
    // ARCHIV, and FV18 is a memo in ARCH_CMR but "C 60" in ARCH_TSD. A rule looked up by field
    // name alone would give one shape to them all.
    const struct {
        const char* table;
        const char* field;
        const char* shape;
    } cases[] = {{"ARCH_CMR.DBF", "FV1C", "C 150"},   // the sender's name, not the declaration's feature
                 {"ARCH_CMR.DBF", "FV1A", "C 10"},    // the sender's OKPO
                 {"ARCH_CMR.DBF", "FV16C", "C 150"},  // the carrier's name
                 {"ARCH_CMR.DBF", "FV18", "M 10"},    // the carrier's remarks
                 {"ARCH_CMR.DBF", "FMESTO", "N 4"},   // the record's own field keeps its rule
                 {"ARCH_CMT.DBF", "FV11", "N 15"},    // the weight
                 {"ARCH_TSD.DBF", "FV18", "C 60"},    // the cost as typed
                 {"ARCH_TST.DBF", "FV18", "C 60"},    // the goods text
                 {"ARCH_SF.DBF", "FV01C", "C 150"},
                 {"ARCHIV.DBF", "FV1A", "C 2"}};  // the declaration's own box
    for (const auto& c : cases)
        EXPECT_EQ(shape(QString::fromLatin1(c.table), QString::fromLatin1(c.field)), QString::fromLatin1(c.shape))
            << c.table << " " << c.field;
}

TEST_F(DemoCatalogue, EveryStructureIsOneTheEngineCanMake) {
    // A DBF field name has at most ten characters: one letter, then up to nine letters, digits or
    // underscores.
    static const QRegularExpression name(u"^[A-Z][A-Z0-9_]{0,9}$"_s);
    ASSERT_FALSE(catalogue_->Names.Rows.empty());
    for (const QStringList& row : catalogue_->Names.Rows) {
        const std::vector<TDescribedField> fields = structureOf(row[1] + u'.' + row[2]);
        ASSERT_FALSE(fields.empty()) << qPrintable(row[1]);
        QSet<QString> names;
        // Starts at 1 for the deletion mark that stands before the fields of a DBF record. Fields
        // of widths 10 and 17 make a record of 28 bytes.
        int recordLength = 1;
        for (const TDescribedField& f : fields) {
            EXPECT_TRUE(name.match(f.Name).hasMatch()) << qPrintable(row[1]) << " " << qPrintable(f.Name);
            EXPECT_FALSE(names.contains(f.Name)) << qPrintable(row[1]) << " " << qPrintable(f.Name);
            // Character, date, logical, memo and numeric.
            EXPECT_TRUE(QStringLiteral("CDLMN").contains(f.Type))
                << qPrintable(row[1]) << " " << qPrintable(f.Name);
            EXPECT_GT(f.Width, 0) << qPrintable(row[1]) << " " << qPrintable(f.Name);
            names.insert(f.Name);
            recordLength += f.Width;
        }
        // The DBF header keeps the record length in two bytes, so 65535 is the largest it can
        // hold.
        EXPECT_LT(recordLength, 65536) << qPrintable(row[1]);
    }
}

TEST_F(DemoCatalogue, ArchiveTablesAreMadeEmptyAndIndexedUnderEveryNameTheyGoBy) {
    // ORD, DBNAME, DBEXT, DBDESC, TNVED, PLACE, SUBDIR, USERFILE, USERONLY, BACKFILE, CREATENULL ...
    const auto row = std::find_if(catalogue_->Names.Rows.begin(), catalogue_->Names.Rows.end(),
                                  [](const QStringList& r) { return r[1] == u"ARCH_TOV"_s; });
    ASSERT_NE(row, catalogue_->Names.Rows.end());
    // With ORD as column 0, these are PLACE, USERFILE, BACKFILE and CREATENULL. USERFILE and
    // BACKFILE are the two other names whose index rows are looked for below.
    EXPECT_EQ((*row)[5], u"A"_s);
    EXPECT_EQ((*row)[7], u"USERTOV"_s);
    EXPECT_EQ((*row)[9], u"BACKTOV"_s);
    EXPECT_EQ((*row)[10], u"T"_s);
    // An index row is table, tag, key expression. Table and key are joined here so that one lookup
    // proves that the name has this very key under NOM_P.
    QSet<QString> indexed;
    for (const QStringList& tag : catalogue_->Indexes.Rows)
        if (tag[1] == u"NOM_P"_s)
            indexed.insert(tag[0] + u'=' + tag[2]);
    // STRZERO pads the goods number to three digits, because the key is text: 9 and 10 become
    // "009" and "010" and sort as numbers, where "10" would come before "9".
    for (const char* name : {"ARCH_TOV", "USERTOV", "BACKTOV"})
        EXPECT_TRUE(indexed.contains(QString::fromLatin1(name) + u"=FKOD_ARC+STRZERO(FV32,3)"_s)) << name;
    // The payment links are ordered by the linked document of each kind that keeps them.
    QSet<QString> links;
    for (const QStringList& tag : catalogue_->Indexes.Rows)
        if (tag[0] == u"ARCH_GPL"_s || tag[0] == u"USERGPL"_s)
            links.insert(tag[0] + u'.' + tag[1] + u'=' + tag[2]);
    for (const char* name : {"ARCH_GPL", "USERGPL"})
        for (const char* code : {"F000", "F016", "F027"})
            EXPECT_TRUE(links.contains(
                u"%1.%2=STRZERO(%2,6,0)"_s.arg(QString::fromLatin1(name), QString::fromLatin1(code))))
                << name << " " << code;
}

TEST_F(DemoCatalogue, TheTablesOfAKindNumberedByFNOM_PAreIndexedByIt) {
    // The header's first tag is the one the archive module orders by, the one a save seeks the number in.
    struct Case {
        const char* table;
        QStringList tags;  // TAGNAME=INDEXP in catalogue order
        const char* field;  // a field the table must hold
    } cases[] = {
        {"ARCH_SMG", {u"NOM_P=FNOM_P"_s, u"KODARC=FKOD_ARC"_s}, "DOC_N"},
        {"ARCH_SVA", {u"NOM_P=FNOM_P"_s}, "WAGONWEGHT"},
        {"ARCH_SPL", {u"NOM_P=FNOM_P"_s}, "NOMER"},
        {"ARCH_SBD", {u"NOM_P=FNOM_P+PART"_s}, "PART"},
        {"ARCH_CMR", {u"NOM_P=FNOM_P"_s, u"KODARC=FKOD_ARC"_s}, "FNOM_P"},
        {"ARCHIV", {u"KODARC=FKOD_ARC"_s, u"NOM_P=FKOD_ARC"_s, u"IND_DAT=DTOS(FV54A)"_s,
                    u"IND_ORG=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2C,FV8C)"_s,
                    u"IND_OKP=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2A,FV8A)"_s,
                    u"IND_INN=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2L,FV8L)"_s, u"FVNBLANK=FVNBLANK"_s, u"ND=FV7"_s,
                    u"IND_DKD=FV53A"_s, u"IND_TIR=FV53B"_s}, "FKOD_ARC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        QStringList tags;
        for (const QStringList& tag : catalogue_->Indexes.Rows)
            if (tag[0] == QString::fromLatin1(c.table))
                tags << tag[1] + u'=' + tag[2];
        // Lists and not sets, so a tag out of place fails as well as a missing one. ARCH_CMR with
        // KODARC ahead of NOM_P would no longer open in the order of its number.
        EXPECT_EQ(tags, c.tags);
        QSet<QString> stored;
        for (const TDescribedField& f : structureOf(QString::fromLatin1(c.table)))
            stored.insert(f.Name);
        EXPECT_TRUE(stored.contains(QString::fromLatin1(c.field)));
        // ARCHIV is the exception because its NOM_P is keyed on FKOD_ARC, so it needs no FNOM_P
        // field.
        EXPECT_TRUE(stored.contains(u"FNOM_P"_s) || QString::fromLatin1(c.table) == u"ARCHIV"_s);
    }
}

TEST(FieldRules, AFieldRuleBeatsTheClassWhichBeatsTheNodeWhichBeatsTheDefault) {
    testsupport::TempDir dir;
    const std::string path = dir.file("RULES.TXT");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream(path) << "# rules\n"
                           "default C 30 0\n"
                           "class TBooleanValue L 1 0\n"
                           "node DateFrom D 8 0 Дата документа\n"
                           "field FV12 N 17 2 Общая таможенная стоимость\n"
                           "service FKOD_ARC\n";
    TFieldRules rules;
    rules.Load(QString::fromStdString(path));
    struct Case {
        const char* field;
        const char* node;
        const char* cls;
        QChar type;
        int width;
        const char16_t* caption;
    } cases[] = {
        {"FV12", "DateFrom", "TBooleanValue", u'N', 17, u"Общая таможенная стоимость"},
        {"FV2HD_0", "DateFrom", "TBooleanValue", u'L', 1, u""},
        {"G028D", "DateFrom", "TValue", u'D', 8, u"Дата документа"},
        {"FV7", "tzGR07", "TNdValue", u'C', 30, u""},
    };
    // Each case drops the rule that won the one before. FV12 has field, class and node rules and
    // takes the field's N 17; FV2HD_0 has no field rule and takes L 1 from its class; the class
    // TValue has no rule, so G028D takes D 8 from DateFrom; FV7 matches none and gets the default
    // C 30. A rule written without a caption leaves it empty.
    for (const Case& c : cases) {
        const TFieldShape s = rules.Shape(QString::fromLatin1(c.field), QString::fromLatin1(c.node),
                                          QString::fromLatin1(c.cls));
        EXPECT_EQ(s.Type, c.type) << c.field;
        EXPECT_EQ(s.Width, c.width) << c.field;
        EXPECT_EQ(s.Caption, QString::fromUtf16(c.caption)) << c.field;
    }
    EXPECT_TRUE(rules.IsService(u"FKOD_ARC"_s));
    EXPECT_FALSE(rules.IsService(u"FV12"_s));
}

TEST(FieldRules, ALineThatIsNoRuleIsNamedByItsNumber) {
    // In turn: an unknown type letter, a width of zero, a node rule that ends after its type, an
    // unknown first word, and a fixed rule that ends after the field name.
    const char* lines[] = {"field FV12 X 17 2", "field FV12 N 0 0", "node Date D", "colour FV1 C 2 0",
                           "fixed ARCH_OB.DBF FKOD_ARC"};
    for (const char* line : lines) {
        testsupport::TempDir dir;
        const std::string path = dir.file("RULES.TXT");
        std::ofstream(path) << "default C 30 0\n" << line << "\n";
        TFieldRules rules;
        try {
            rules.Load(QString::fromStdString(path));
            // Reached when Load accepts the line, which would otherwise pass unnoticed.
            ADD_FAILURE() << line;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(CatalogueBoxes, BoxNumbersOfTheFieldNames) {
    // The prefix is dropped and the number is read up to the next letter, without a leading zero:
    // G02OGRN gives "2" and FV12KV gives "12". A box may also be a letter, as B in FVB1. Names
    // that belong to no box give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"FV2A", "2"},  {"G02OGRN", "2"},  {"FV12KV", "12"}, {"FV47A1", "47"}, {"FVB1", "B"},
        {"FVA1A", "A"}, {"FS17SUM", "17"}, {"FKOD_ARC", ""}, {"RST", ""},      {"FV44DESC", "44"}};
    for (const auto& [field, box] : cases)
        EXPECT_EQ(BoxNumber(QString::fromLatin1(field)), QString::fromLatin1(box)) << field;
}

TEST(CatalogueStructure, LinesHoldTheFixedColumnsTheProgramReads) {
    const QString text = StructureText({{u"NAME"_s, u'C', 10, 0}, {u"FV12"_s, u'N', 17, 2}});
    // The name is padded to 11 characters, so the type stands at offset 11, the three-digit width
    // at 13 and the two-digit decimals at 17. A shift of one column would make the reader take the
    // wrong characters.
    EXPECT_EQ(text, u"NAME       C 010 00\r\nFV12       N 017 02\r\n"_s);
    // Reads the second line back, so writer and reader are held to the same columns.
    const TDescribedField f = DescribedField(text.split(u"\r\n"_s)[1]);
    EXPECT_EQ(f.Name, u"FV12"_s);
    EXPECT_EQ(f.Type, u"N"_s);
    EXPECT_EQ(f.Width, 17);
    EXPECT_EQ(f.Decimals, 2);
}

TEST_F(DemoCatalogue, TablesOfAKindNumberedInAFieldOfItsOwnAreKeyedOnIt) {
    // Each table's tags in their order, as "TAG=KEY".
    const auto tagsOf = [](const QString& table) {
        // The rows are taken in catalogue order and not sorted, since a table's first tag is the
        // order it opens in.
        QStringList tags;
        for (const QStringList& tag : catalogue_->Indexes.Rows)
            if (tag[0] == table)
                tags << tag[1] + u'=' + tag[2];
        return tags;
    };
    // The IIF keys pick a side of the declaration by FV1A: box 2 when it begins with Э, box 8
    // otherwise. CHR(157) is the same letter in the Russian OEM code page 866, so the key works
    // whichever of the two encodings the field is compared in.
    const struct {
        const char* table;
        QStringList tags;
    } cases[] = {
        {"ARCHIV", {u"KODARC=FKOD_ARC"_s, u"NOM_P=FKOD_ARC"_s, u"IND_DAT=DTOS(FV54A)"_s,
                    u"IND_ORG=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2C,FV8C)"_s,
                    u"IND_OKP=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2A,FV8A)"_s,
                    u"IND_INN=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2L,FV8L)"_s, u"FVNBLANK=FVNBLANK"_s, u"ND=FV7"_s,
                    u"IND_DKD=FV53A"_s, u"IND_TIR=FV53B"_s}},
        {"ARCH_TOV", {u"NOM_P=FKOD_ARC+STRZERO(FV32,3)"_s}},
        // The archive opens a table in its first order: the inspection act is sought by its own number.
        {"TDARHACT", {u"NOM_P=FNOM_P"_s, u"KODARC=FKOD_ARC"_s}},
        {"TDARHDC", {u"NOM_P=FNOM_P"_s}},
        {"TDARHTS", {u"NOM_P=FNOM_P"_s}},
        {"ARCH_K_T", {u"NOM_P=NUM_KTS+STRZERO(FV32,3)"_s}},
        {"A_CON", {u"KODARC=FKOD_ARC"_s, u"NOM_P=FKOD_ARC"_s}},
        {"A_CONT", {u"NOM_P=FKOD_ARC+STRZERO(NUMTOV,3)"_s}},
        // A back side of the fixed structure has no field of the kind's own.
        {"ARCH_DO1", {u"NOM_P=FKOD_ARC"_s, u"OBTYPE=FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagsOf(QString::fromLatin1(c.table)), c.tags) << c.table;
    for (const char* table : {"TDARHACT", "TDARHDC", "TDARHTS", "ARCH_K_T"}) {
        QStringList names;
        for (const TDescribedField& f : structureOf(QString::fromLatin1(table) + u".DBF"_s))
            names << f.Name;
        // A key can be computed only from a field the table has, so the number field named in the
        // tags above must be in the structure too: NUM_KTS for ARCH_K_T, FNOM_P for the other
        // three.
        EXPECT_TRUE(names.contains(u"FNOM_P"_s) || names.contains(u"NUM_KTS"_s)) << table;
    }
}
TEST_F(DemoCatalogue, MainTablesHaveTheOrdersTheListSortsByAndTheSearchSeeksIn) {
    const auto tagsOf = [](const QString& table) {
        QStringList tags;
        // Leaves out the number, code and date orders, so that the lists below hold just the
        // orders for sorting and searching. ARCH_TOV has NOM_P alone, hence its empty list.
        for (const QStringList& tag : catalogue_->Indexes.Rows)
            if (tag[0] == table && tag[1] != u"NOM_P"_s && tag[1] != u"KODARC"_s && tag[1] != u"IND_DAT"_s)
                tags << tag[1] + u'=' + tag[2];
        return tags;
    };
    const struct {
        const char* table;
        QStringList tags;
    } cases[] = {
        // The transit declaration's box 53 is a customs office, not a document number: its carnet has a
        // field of its own.
        {"ARCH_DKD", {u"IND_ORG=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2C,FV8C)"_s,
                      u"IND_OKP=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2A,FV8A)"_s,
                      u"IND_INN=IIF(FV1A=CHR(157).OR.FV1A='Э',FV2L,FV8L)"_s, u"FVNBLANK=FVNBLANK"_s, u"ND=FV7"_s,
                      u"IND_TIR=N_MDP"_s}},
        {"ARCH_TIR", {u"FVNBLANK=FVNBLANK"_s, u"IND_TIR=N_MDP"_s}},
        {"ARCH_P6", {u"FVNBLANK=FVNBLANK"_s, u"ND=G07"_s}},
        {"ARCH_KAR", {u"ND=GTD"_s}},
        // Goods sheets keep their own orders only.
        {"ARCH_TOV", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagsOf(QString::fromLatin1(c.table)), c.tags) << c.table;
}

// The archive's main table as the catalogue describes it, with its tags made as the program makes them
// (OEM text, the expression in the program's code page): the domestic side's order holds the exporter on
// export and the recipient otherwise, and a typed name is found by a seek.
TEST_F(DemoCatalogue, TheDomesticSidesOrderOfTheArchiveIsBuiltAndSoughtByTheEngine) {
    testsupport::TempDir dir;
    const std::string path = dir.file("ARCHIV.DBF");
    std::vector<testsupport::DbfField> fields;
    // Memo fields are left out: their text lives in a file beside the table, and this table is
    // made as a single DBF file.
    for (const TDescribedField& f : structureOf(u"ARCHIV.DBF"_s))
        if (f.Type != u"M"_s)
            fields.push_back({f.Name.toStdString(), f.Type.toLatin1().at(0), f.Width, f.Decimals});
    std::vector<std::vector<std::string>> rows;
    // The foreign side is filled in as well, so an order that took the wrong box would show:
    // document 2 would sort under ZETA LTD instead of ООО АЛЬФА.
    const struct {
        const char* number;
        const char* direction;
        const char* box2;
        const char* box8;
    } documents[] = {{"000001", "ЭК", "ООО ВОСТОК", "ACME GMBH"},
                     {"000002", "ИМ", "ZETA LTD", "ООО АЛЬФА"},
                     {"000003", "ЭК", "ООО БЕРЕГ", "OMEGA SA"}};
    for (const auto& d : documents) {
        // One value for each field, in field order. Four columns get a value and the rest stay
        // blank.
        std::vector<std::string> row(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string& name = fields[i].name;
            row[i] = name == "FKOD_ARC" ? d.number : name == "FV1A" ? d.direction
                   : name == "FV2C"     ? d.box2   : name == "FV8C" ? d.box8 : "";
            // A text value must not land in a numeric, date or logical column, so these are
            // blanked whatever the chain above chose.
            if (fields[i].type == 'N' || fields[i].type == 'D' || fields[i].type == 'L')
                row[i].clear();
        }
        rows.push_back(row);
    }
    testsupport::makeDbfTable(path, fields, rows);
    // Makes the table the current one; the sx_ calls that follow name no table and work on it.
    sx_Use(path, "ARCHIV", xbase::kOpenExclusive, xbase::kDriverCdx);
    // Set before the tags are built, so that keys and later seeks are made under the same setting.
    sx_SetTranslate(true);
    for (const QStringList& tag : catalogue_->Indexes.Rows)
        if (tag[0] == u"ARCHIV"_s)
            sx_IndexTag({}, ToEngineText(tag[1]), ToEngineText(tag[2]), 0, false, {});
    // The tag is looked up by name, so the test does not depend on IND_ORG being the fourth tag of
    // ARCHIV.
    sx_SetOrder(sx_TagArea("IND_ORG"));
    QStringList order;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        order << FromEngineText(sx_GetTrimString("FKOD_ARC"));
    // The keys are ООО ВОСТОК for 1 (export, box 2), ООО АЛЬФА for 2 (import, box 8) and ООО БЕРЕГ
    // for 3 (export, box 2). Sorted А, Б, В they give 2, 3, 1.
    EXPECT_EQ(order, (QStringList{u"000002"_s, u"000003"_s, u"000001"_s}));
    // The beginning of a name is enough: "ООО БЕР" stops at ООО БЕРЕГ, document 3.
    EXPECT_TRUE(sx_Seek(ToEngineText(u"ООО БЕР"_s)));
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FKOD_ARC")), u"000003"_s);
    EXPECT_FALSE(sx_Seek(ToEngineText(u"ZETA"_s)));  // the foreign side is not in the order
    // Closed before the outside reader opens the index, as the table was held exclusively.
    sx_Close();

    // Another xBase tool reads the order's records in the same sequence (when Debian's Perl reader is
    // installed).
    if (std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        return;
    // The single quotes keep the shell from expanding the script's $ names; the index path follows
    // as its argument. The script prints the record number of each key it fetches, and errors are
    // joined to the output so that a failure shows them.
    const std::string command = "/usr/bin/perl -MXBase::Index -e '"
                                "my $i = new XBase::Index $ARGV[0], tag => \"IND_ORG\", type => \"C\" or die;"
                                "$i->prepare_select; while (my ($k, $r) = $i->fetch) { print \"$r \"; }' '" +
                                dir.file("ARCHIV.CDX") + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    // Read to the end before pclose, so that the script can write out its whole text and its exit
    // status is its own.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << out;
    // Record numbers, not document numbers; they agree because the rows were written in the order
    // 1, 2, 3.
    EXPECT_EQ(out, "2 3 1 ");
}
