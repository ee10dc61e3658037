// The full-text index on files of a temporary folder: entries numbered as the records they stand for,
// hits in record order, keys taken literally (never as query syntax or wildcards), short keys found by
// the scan, an index of the earlier layout still searched, a file of another kind refused, and a build that is dropped or fails leaving the old index in place.
#include "refdata/tariff/FtsIndex.h"

#include "support/EarlierFtsIndex.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class FtsIndexTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return QString::fromStdString(dir_.file(name)); }

    void build(const QString& file, const QStringList& texts) {
        TFts fts;
        fts.Create(file);
        for (qsizetype i = 0; i < texts.size(); ++i)
            ASSERT_EQ(fts.Add(texts[i]), int(i) + 1);
        fts.Close();
    }

    std::vector<int> hits(TFts& fts, const QString& key) {
        std::vector<int> found;
        if (fts.SetSearchKey(key) <= 0)
            return found;
        for (int rec = fts.NextHit(); rec > 0; rec = fts.NextHit())
            found.push_back(rec);
        return found;
    }

    testsupport::TempDir dir_;
};

TEST_F(FtsIndexTest, KeysAreLiteralAndHitsComeInRecordOrder) {
    const QString file = path("NEW.IA");
    build(file, {u"труба \"а\" or б"_s, u"ТРУБА СТАЛЬНАЯ"_s, u"ЛИСТ"_s, u"трубы"_s, u"лист [а4]*оцинк?"_s});
    TFts fts;
    ASSERT_EQ(fts.Open(file), 0);
    const struct {
        QString key;
        std::vector<int> records;
    } cases[] = {
        {u"ТРУБ"_s, {1, 2, 4}},
        {u"труба"_s, {1, 2}},
        {u"\"А\" OR"_s, {1}},
        {u"ТРУБА OR ЛИСТ"_s, {}},
        {u"NEAR(ТРУБА"_s, {}},
        {u"*"_s, {5}},
        {u"Л"_s, {2, 3, 5}},
        {u"\""_s, {1}},
        {u"ЖИРАФ"_s, {}},
        // Wildcards of a pattern are the key's own characters.
        {u"[А4]"_s, {5}},
        {u"]*ОЦ"_s, {5}},
        {u"НК?"_s, {5}},
        {u"Л*Т"_s, {}},
        {u"ЛИ?Т"_s, {}},
        {u"[Л]ИСТ"_s, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hits(fts, c.key), c.records) << c.key.toStdString();
    }
    EXPECT_EQ(fts.SetSearchKey(u"ЖИРАФ"_s), TFts::kKeyNotFound);
    EXPECT_EQ(fts.SetSearchKey(u"ТРУБ"_s), 3);
    EXPECT_EQ(TFts::Verify(u"Лист"_s, u"ИС"_s), 1);
    EXPECT_EQ(TFts::Verify(u"Лист"_s, u"ЛС"_s), 0);
}

// Indexes built before the entries dropped their token positions are searched as they are.
TEST_F(FtsIndexTest, AnIndexThatKeepsTokenPositionsIsSearchedToo) {
    ASSERT_TRUE(testsupport::writeEarlierFtsIndex(dir_.file("OLD.IA"), "(1, 'ТРУБА СТАЛЬНАЯ'), (2, 'ЛИСТ')"));
    TFts fts;
    ASSERT_EQ(fts.Open(path("OLD.IA")), 0);
    EXPECT_EQ(hits(fts, u"сталь"_s), std::vector<int>{1});
    EXPECT_EQ(hits(fts, u"ЛИ?Т"_s), std::vector<int>{});
    EXPECT_EQ(hits(fts, u"Л"_s), (std::vector<int>{1, 2}));
    ASSERT_EQ(TFts::Put(path("OLD.IA"), {{3, u"лист оцинкованный"_s}}), 0);
    ASSERT_EQ(fts.Open(path("OLD.IA")), 0);
    EXPECT_EQ(hits(fts, u"ЛИСТ"_s), (std::vector<int>{2, 3}));
}

TEST_F(FtsIndexTest, OpenRefusesMissingAndForeignFiles) {
    TFts fts;
    EXPECT_LT(fts.Open(path("NONE.IA")), 0);
    QFile foreign(path("OLD.IA"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("FTS32 index of another program");
    foreign.close();
    EXPECT_LT(fts.Open(path("OLD.IA")), 0);
    EXPECT_FALSE(fts.IsOpen());
}

TEST_F(FtsIndexTest, DroppedOrFailedBuildKeepsTheOldIndex) {
    const QString file = path("NEW.IA");
    build(file, {u"СТАРЫЙ"_s});
    {
        TFts fts;
        fts.Create(file);
        fts.Add(u"НОВЫЙ"_s);
        fts.Abandon();
    }
    {
        TFts fts;
        fts.Create(file);
        fts.Add(u"НОВЫЙ"_s);
    }  // destroyed unfinished
    TFts fts;
    ASSERT_EQ(fts.Open(file), 0);
    EXPECT_EQ(hits(fts, u"СТАРЫЙ"_s), std::vector<int>{1});
    EXPECT_EQ(hits(fts, u"НОВЫЙ"_s), std::vector<int>{});
    fts.Close();
    EXPECT_FALSE(QFile::exists(file + u"-new"_s));

    // The aside file cannot be made: the build fails at once.
    ASSERT_TRUE(QDir().mkpath(file + u"-new"_s));
    TFts failing;
    EXPECT_THROW(failing.Create(file), EFtsError);
    EXPECT_LT(failing.Add(u"X"_s), 0);
}

}  // namespace
