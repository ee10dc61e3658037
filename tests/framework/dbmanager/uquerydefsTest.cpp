/*
 * Checks how query definitions are read from and written to a profile, a text file of nested
 * sections. Most tests write a small profile into a temporary folder or take the fixture gtd.edp,
 * open it through OpenProfile and compare what the getters of its root and queries return. The
 * writer test goes the other way: it changes a copy through one profile, closes it and reads the
 * file again through a second one. The last test does without OpenProfile and attaches a section
 * to a definition by hand.
 */
#include "framework/dbmanager/uquerydefs.h"

#include "ProfileSupport.h"
#include "platform/vcl/Dataset.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using dbtest::OpenProfile;
using dbtest::readProfile;
using dbtest::writeProfile;

namespace {

// Keeps the last slash, so a file name can be appended directly: "a/b/gtd.edp" gives "a/b/".
// Without a slash lastIndexOf returns -1, left(0) follows and the result is empty.
QString folderOf(const QString& file) {
    return file.left(file.lastIndexOf(u'/') + 1);
}

// A profile with one query "Q" whose section holds the given lines, and the queryes lines.
std::unique_ptr<OpenProfile> profileWith(const testsupport::TempDir& dir, const QString& queryLines,
                                         const QString& queryesLines = {}) {
    // Section names run from the child to the root, so query Q lives in [Q.queryes.root.]. The
    // queryes lines go before "Q=.." in the parent section, and the newline in front of "Q" closes
    // their last line. The query lines come last, so they may open further sections of their own
    // without cutting off anything that follows.
    writeProfile(dir.file("p.edp"), QStringLiteral("[root.]\nqueryes=..\n[queryes.root.]\n") + queryesLines +
                                        QStringLiteral("\nQ=..\n[Q.queryes.root.]\n") + queryLines + u'\n');
    // Callers declare their TempDir before the profile, so the profile is destroyed while its
    // folder still exists.
    return std::make_unique<OpenProfile>(QString::fromStdString(dir.file("p.edp")));
}

}  // namespace

TEST(uquerydefs, TheFixtureProfileReadsIntoTheDefinitions) {
    const QString path = dbtest::fixture("gtd.edp");
    OpenProfile p(path);
    const QString folder = folderOf(path);

    // The fallback passed in is "1", so reading "0" proves that the value came from the file.
    EXPECT_EQ(p.root.Flds.readstring(QStringLiteral("showselkeybtn"), QStringLiteral("1")),
              QStringLiteral("0"));
    const TQueryDefsObj& q = p.queries;
    EXPECT_EQ(q.GetQueryesCount(), 2);
    EXPECT_EQ(q.GetQueryesNames(), (QStringList{"DECL", "GOODS"}));
    EXPECT_EQ(q.GetDBType(), tdbLocal);
    EXPECT_EQ(q.GetDatabaseName(), QString());
    EXPECT_EQ(q.GetDocName(), QStringLiteral("GTDEDIT"));
    EXPECT_EQ(q.GetCurDBPath(), QStringLiteral("C:\\DECL"));
    // A relative folder is completed with the profile's own folder, which ends in a forward slash,
    // while the rest keeps its backslash.
    EXPECT_EQ(q.GetGridSetupDir(), folder + QStringLiteral("grids\\"));
    EXPECT_FALSE(q.GetInIdxs());
    EXPECT_EQ(q.GetTableType(), 2);
    EXPECT_TRUE(q.GetInterActive());
    EXPECT_EQ(q.GetStartQuery(), QStringLiteral("DECL"));

    const TQueryDefObj* decl = q.GetQueryDefs(0);
    // Stops the test here on a null pointer, since the checks below dereference it.
    ASSERT_TRUE(decl);
    EXPECT_EQ(decl->GetQName(), QStringLiteral("DECL"));
    EXPECT_EQ(decl->GetCaption(), QStringLiteral("Декларации"));
    EXPECT_EQ(decl->GetHint(), QStringLiteral("Грузовые таможенные декларации"));
    // The picture name gets the profile's folder in front of it, while the report and style names
    // below come back bare.
    EXPECT_EQ(decl->GetPictureFileName(), folder + QStringLiteral("decl.bmp"));
    EXPECT_EQ(decl->GetViewReport(), QStringLiteral("decl.ppd"));
    EXPECT_EQ(decl->GetViewReportStyle(), QStringLiteral("decl.sty"));
    EXPECT_EQ(decl->GetDBTblName(), QStringLiteral("DECLHEAD.DBF"));
    EXPECT_EQ(decl->GetSQL(), QStringLiteral("select * from DECL"));
    EXPECT_EQ(decl->GetMasterLink(), QString());
    EXPECT_EQ(decl->GetOrderBy(), QStringLiteral("G072"));
    EXPECT_EQ(decl->GetLocalKey(), QStringLiteral("NUM"));
    EXPECT_EQ(decl->GetLocalIndex(), QStringLiteral("BYNUM"));
    // These flags and the two types after them all differ from the defaults checked in
    // MissingKeysGiveTheirDefaults, so a getter that ignored the file would fail here.
    EXPECT_FALSE(decl->GetShowBlank());
    EXPECT_TRUE(decl->GetExtern());
    EXPECT_FALSE(decl->GetPermanent());
    EXPECT_FALSE(decl->GetOEMTranslate());
    EXPECT_EQ(decl->GetLoadDocType(), tldComplex);
    EXPECT_EQ(decl->GetDoMapFldsType(), tdmfNothing);

    ASSERT_EQ(decl->Indexes->GetIndexCount(), 2);
    const TIndexDefObj* byNum = decl->Indexes->GetIndexes(0);
    EXPECT_EQ(byNum->GetName(), QStringLiteral("BYNUM"));
    EXPECT_EQ(byNum->GetsTagName(), QStringLiteral("NUM"));
    EXPECT_EQ(byNum->GetsFileName(), QString());
    EXPECT_EQ(byNum->GetsExpr(), QStringLiteral("NUM"));
    EXPECT_FALSE(byNum->GetbDescend());
    EXPECT_TRUE(byNum->GetUseInSort());
    EXPECT_EQ(byNum->GetSortCaption(), QStringLiteral("По номеру"));
    EXPECT_EQ(byNum->GetIdxType(), itIn);
    const TIndexDefObj* byDate = decl->Indexes->GetIndexes(1);
    EXPECT_EQ(byDate->GetName(), QStringLiteral("BYDATE"));
    EXPECT_EQ(byDate->GetsFileName(), QStringLiteral("DECLDATE.NTX"));
    EXPECT_EQ(byDate->GetsExpr(), QStringLiteral("dtos(G072)"));
    EXPECT_TRUE(byDate->GetbDescend());
    EXPECT_FALSE(byDate->GetUseInSort());
    // A tag name beside a file name: the file decides.
    EXPECT_EQ(byDate->GetIdxType(), itOut);

    EXPECT_EQ(decl->GetAutoLinks(QStringLiteral("GOODS")), QStringLiteral("DECL.NUM=:NUM"));
    EXPECT_EQ(decl->GetAutoLinks(QStringLiteral("OTHER")), QString());
    EXPECT_EQ(decl->GetLinkType(QStringLiteral("goods")), dbl1to1);
    EXPECT_EQ(decl->Fields->GetFieldNames(), (QStringList{"NUM", "G072"}));
    EXPECT_EQ(decl->GetFieldPrintAlias(QStringLiteral("NUM")), QStringLiteral("НОМЕР"));
    EXPECT_EQ(decl->GetFieldPrintAlias(QStringLiteral("G072")), QStringLiteral("G072"));
    EXPECT_EQ(decl->Fields->GetFields(0)->GetPrintAlias(), QStringLiteral("НОМЕР"));
    // Two fields take positions 0 and 1, so 2 is the first position past the end and gives null.
    EXPECT_EQ(decl->Fields->GetFields(2), nullptr);
    EXPECT_EQ(decl->PrintMap->GetPrintFld(QStringLiteral("NUM")), QStringLiteral("PNUM"));
    EXPECT_EQ(decl->PrintMap->GetPrintFld(QStringLiteral("G072")), QStringLiteral("G072"));
    EXPECT_EQ(decl->FieldCaptions->GetCount(), 2);
    EXPECT_EQ(decl->GetFieldCaption(QStringLiteral("NUM")), QStringLiteral("Номер декларации"));
    // G073 is not among the query's fields, and its name itself comes back as the caption.
    EXPECT_EQ(decl->GetFieldCaption(QStringLiteral("G073")), QStringLiteral("G073"));
    ASSERT_EQ(decl->DopMap->GetCount(), 2);
    // Two getters with nearly the same name read the two sides of one entry: for entry 1
    // GetFldName gives G073 and GetFieldName gives SERIAL.
    EXPECT_EQ(decl->DopMap->GetFldName(1), QStringLiteral("G073"));
    EXPECT_EQ(decl->DopMap->GetFieldName(1), QStringLiteral("SERIAL"));
    // Past the end the map gives an empty string, where the field list gives null.
    EXPECT_EQ(decl->DopMap->GetFldName(2), QString());

    // The second query lists no objects of its own: they read empty, and "linkstype" written as a key
    // of its own section is a field, not its link types.
    const TQueryDefObj* goods = q.GetAutoQueryDefs(QStringLiteral("goods"));
    ASSERT_TRUE(goods);
    // The search by name ignores letter case and returns the very object held at position 1, not a
    // copy.
    EXPECT_EQ(goods, q.GetQueryDefs(1));
    EXPECT_EQ(goods->GetCaption(), QStringLiteral("Товары"));
    EXPECT_EQ(goods->Indexes->GetIndexCount(), 0);
    EXPECT_EQ(goods->DopMap->GetCount(), 0);
    EXPECT_EQ(goods->LinksType->GetConfObj()->SectionName(), QStringLiteral("linkstype.GOODS.queryes.root."));
}

TEST(uquerydefs, MissingKeysGiveTheirDefaults) {
    testsupport::TempDir dir;
    auto p = profileWith(dir, QStringLiteral("indexes=..\n[indexes.Q.queryes.root.]\nI=..\n"));
    const TQueryDefObj* q = p->queries.GetQueryDefs(0);
    ASSERT_TRUE(q);
    // Without a table name the query's own name plus ".dbf" is used: Q gives "Q.dbf".
    EXPECT_EQ(q->GetDBTblName(), QStringLiteral("Q.dbf"));
    EXPECT_EQ(q->GetPictureFileName(), QString());
    EXPECT_TRUE(q->GetShowBlank());
    EXPECT_TRUE(q->GetPermanent());
    EXPECT_TRUE(q->GetOEMTranslate());
    EXPECT_FALSE(q->GetExtern());
    EXPECT_EQ(q->GetLoadDocType(), tldSimple);
    EXPECT_EQ(q->GetDoMapFldsType(), tdmfCurRec);
    EXPECT_EQ(q->GetLinkType(QStringLiteral("ANY")), dbl1toM);
    const TIndexDefObj* i = q->Indexes->GetIndexes(0);
    // With neither a tag nor a file name the index counts as itIn.
    EXPECT_EQ(i->GetIdxType(), itIn);
    EXPECT_FALSE(i->GetbDescend());
    EXPECT_FALSE(i->GetUseInSort());
    const TQueryDefsObj& defs = p->queries;
    EXPECT_EQ(defs.GetDBType(), tdbLocal);
    EXPECT_TRUE(defs.GetInIdxs());
    EXPECT_EQ(defs.GetTableType(), 1);
    EXPECT_FALSE(defs.GetInterActive());
    // With no grid folder stored, the profile's own folder remains, with its closing slash.
    EXPECT_EQ(defs.GetGridSetupDir(), QString::fromStdString(dir.path() + "/"));
    EXPECT_EQ(p->root.Flds.readstring(QStringLiteral("showselkeybtn"), QStringLiteral("1")),
              QStringLiteral("1"));
}

// A flag is set only by the integer 1. "2" and "-1" are integers other than 1 and clear even a
// flag whose default is true, while "yes" is no integer and leaves the default. The blank in " 1"
// does no harm.
TEST(uquerydefs, FlagsCountOnlyWhenExactlyOne) {
    struct Case {
        const char* value;
        bool set;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"yes", false}, {"-1", false}, {" 1", true}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const QString v = QString::fromUtf8(c.value);
        // One arg call fills each %1 in its string, so all flags of a section get the same value.
        auto p = profileWith(
            dir, QStringLiteral("showblank=%1\nexternal=%1\npermanent=%1\noemtranslate=%1\n").arg(v),
            QStringLiteral("InIdxs=%1\nInterActive=%1").arg(v));
        const TQueryDefObj* q = p->queries.GetQueryDefs(0);
        // A value that is no integer keeps the default.
        const bool text = v == QLatin1String("yes");
        // ShowBlank, Permanent, OEMTranslate and InIdxs default to true, so "yes" leaves them set.
        // Extern and InterActive default to false, so for them "yes" and "0" look alike and c.set
        // alone is the expectation.
        EXPECT_EQ(q->GetShowBlank(), text || c.set) << c.value;
        EXPECT_EQ(q->GetExtern(), c.set) << c.value;
        EXPECT_EQ(q->GetPermanent(), text || c.set) << c.value;
        EXPECT_EQ(q->GetOEMTranslate(), text || c.set) << c.value;
        EXPECT_EQ(p->queries.GetInIdxs(), text || c.set) << c.value;
        EXPECT_EQ(p->queries.GetInterActive(), c.set) << c.value;
    }
}

TEST(uquerydefs, LinkTypesOtherThanOneToOneAreOneToMany) {
    // Near misses such as "1:m" and "1;1", and the empty value, fall back to one-to-many without
    // an error.
    for (const char* value : {"1:1", "1:M", "", "1:m", "1;1", "one"}) {
        testsupport::TempDir dir;
        auto p = profileWith(
            dir, QStringLiteral("linkstype=..\n[linkstype.Q.queryes.root.]\nD=") + QString::fromUtf8(value));
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(p->queries.GetQueryDefs(0)->GetLinkType(QStringLiteral("D")),
                  QByteArray(value) == "1:1" ? dbl1to1 : dbl1toM)
            << value;
    }
}

// Only the exact spelling "Oracle" selects tdbOracle; "oracle" and an empty type read as local.
// The type also decides which database name counts.
TEST(uquerydefs, DatabaseTypeAndName) {
    struct Case {
        const char* dbtype;
        TDBType type;
        const char* name;
    } cases[] = {{"Oracle", tdbOracle, "ORCL"},
                 {"oracle", tdbLocal, "set"},
                 {"", tdbLocal, "set"},
                 {"Local", tdbLocal, "set"}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        auto p = profileWith(dir, {},
                             QStringLiteral("dbtype=%1\ndatabasename=ORCL").arg(QString::fromUtf8(c.dbtype)));
        // Called for each type on purpose: with Oracle the stored name "ORCL" still comes back,
        // while a local database returns the name set here and not the stored one.
        p->queries.SetDataBaseName(QStringLiteral("set"));
        EXPECT_EQ(p->queries.GetDBType(), c.type) << c.dbtype;
        EXPECT_EQ(p->queries.GetDatabaseName(), QString::fromUtf8(c.name)) << c.dbtype;
    }
}

TEST(uquerydefs, TheStoredTableTypeComesBackAsStored) {
    // The number is neither limited nor mapped. The default 1 is left out, because it would also
    // come back if the key were ignored.
    for (int value : {0, 2, 7}) {
        testsupport::TempDir dir;
        auto p = profileWith(dir, {}, QStringLiteral("TableType=%1").arg(value));
        EXPECT_EQ(p->queries.GetTableType(), value);
    }
}

TEST(uquerydefs, PositionsAtOrPastTheEndGiveNone) {
    OpenProfile p(dbtest::fixture("gtd.edp"));
    // The fixture has two queries, so 2 is the first free position; a negative position gives null
    // as well.
    EXPECT_EQ(p.queries.GetQueryDefs(2), nullptr);
    EXPECT_EQ(p.queries.GetQueryDefs(-1), nullptr);
    EXPECT_EQ(p.queries.GetQueryDefs(0)->Indexes->GetIndexes(2), nullptr);
    EXPECT_EQ(p.queries.GetAutoQueryDefs(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(p.queries.GetAutoQueryDefs(QStringLiteral("decl")), p.queries.GetQueryDefs(0));
}

TEST(uquerydefs, WritersSaveAndAFreshManagerReadsThemBack) {
    testsupport::TempDir dir;
    // The test writes to the profile, so it works on a copy and leaves the shared fixture as it
    // is.
    QFile::copy(dbtest::fixture("gtd.edp"), QString::fromStdString(dir.file("gtd.edp")));
    const std::string table = dir.file("decl.dbf");
    // The table only supplies field names, in this order, for the two LoadFromDataSet calls.
    testsupport::makeDbfTable(table, {{"NUM", 'C', 10}, {"G072", 'D', 8}, {"SUMMA", 'N', 12, 2}});
    vcl::TableDataset dataset;
    dataset.setTableName(QString::fromStdString(table));
    dataset.open();
    {
        // The inner block destroys this profile before the second one opens the same file.
        OpenProfile p(QString::fromStdString(dir.file("gtd.edp")));
        TQueryDefObj* goods = p.queries.GetQueryDefs(1);
        // No separate save call follows the writers below, yet their changes must be found in the
        // file afterwards.
        goods->AddLink(QStringLiteral("PAYS"), QStringLiteral("GOODS.ID=:ID"));
        goods->AddLinkType(QStringLiteral("PAYS"), QStringLiteral("1:1"));
        goods->Fields->LoadFromDataSet(dataset);
        goods->PrintMap->LoadFromDataSet(dataset);
        p.queries.SetCurDBPath(QStringLiteral("D:\\ARCHIV"));
        // A change that was not saved stays out of the file.
        goods->Fields->GetAutoFields(QStringLiteral("NUM"))->SetPrintAlias(QStringLiteral("lost"));
    }
    // A second profile starts from the file, so the checks see what was stored and not what the
    // first one held in memory.
    OpenProfile again(QString::fromStdString(dir.file("gtd.edp")));
    const TQueryDefObj* goods = again.queries.GetQueryDefs(1);
    EXPECT_EQ(goods->GetAutoLinks(QStringLiteral("PAYS")), QStringLiteral("GOODS.ID=:ID"));
    EXPECT_EQ(goods->GetLinkType(QStringLiteral("PAYS")), dbl1to1);
    EXPECT_EQ(goods->Fields->GetFieldNames(), (QStringList{"NUM", "G072", "SUMMA"}));
    EXPECT_EQ(goods->GetFieldPrintAlias(QStringLiteral("SUMMA")), QStringLiteral("SUMMA"));
    EXPECT_EQ(goods->Fields->GetAutoFields(QStringLiteral("NUM"))->GetConfFlds().Count(), 1);
    EXPECT_EQ(goods->PrintMap->GetConfFlds().GetNamesPrp(), (QStringList{"NUM", "G072", "SUMMA"}));
    // Loading from a dataset maps each field to itself; a different print name has to be given
    // separately.
    EXPECT_EQ(goods->PrintMap->GetPrintFld(QStringLiteral("G072")), QStringLiteral("G072"));
    EXPECT_EQ(again.queries.GetCurDBPath(), QStringLiteral("D:\\ARCHIV"));
    // What was there before is kept.
    EXPECT_EQ(goods->GetCaption(), QStringLiteral("Товары"));
    // Writing to GOODS must leave the neighbouring query DECL alone.
    EXPECT_EQ(again.queries.GetQueryDefs(0)->GetFieldCaption(QStringLiteral("NUM")),
              QStringLiteral("Номер декларации"));
    EXPECT_EQ(again.queries.GetStartQuery(), QStringLiteral("DECL"));
    // The comment at the top of the file survives, so saving must not rebuild the file from the
    // definitions alone.
    EXPECT_TRUE(readProfile(dir.file("gtd.edp")).startsWith(QStringLiteral("; Профиль базы")));
}

TEST(TInputQueryDef, ReadsItsKeysAndFields) {
    testsupport::TempDir dir;
    writeProfile(dir.file("p.edp"),
                 QStringLiteral("[input.]\nsql=select 1\ndatabasename=LOCALDB\ndbtype=Oracle\n"
                                "fields=..\n[fields.input.]\nA=..\n"));
    // Declared before def, the manager is destroyed after it; the section object handed to def was
    // associated with its address.
    TConfManager m(QString::fromStdString(dir.file("p.edp")));
    auto root = std::make_unique<TConfOBj>();
    // The section is named without the closing dot that it has in the file, and it stands at the
    // top level, not under queryes.
    root->Associate(QStringLiteral("input"), &m);
    TInputQueryDef def;
    // Ownership passes to the definition, so root is associated first and not used afterwards.
    def.SetConfObj(std::move(root));
    EXPECT_EQ(def.GetSQL(), QStringLiteral("select 1"));
    EXPECT_EQ(def.GetDatabaseName(), QStringLiteral("LOCALDB"));
    EXPECT_EQ(def.GetDBType(), tdbOracle);
    EXPECT_EQ(def.Fields->GetFieldNames(), QStringList{"A"});
}
