// The archive filter dialog over a kind-0 archive with goods: the full-text index beside each table
// (built, kept or built again), the filter and the search by words, the goods sheets counted when asked,
// the overlay, and the search by a field's value; the dialog driven through its own controls.
#include "archive/Arfilter.h"

#include "ArchiveTestTables.h"
#include "archive/ArchView.h"
#include "archive/ArchiveChoice.h"
#include "core/base/ProgramPaths.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"
#include "ui/shell/FtsRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// Declarations 000010, 000012, 000020 (OEM); the words ЛОШАДИ only in the first's main record, КОРОВЫ
// only on its goods sheet, ПЕРВАЯ in the first two, ЯГНЯТА only in a goods description memo of the third.
class ArfilterTest : public ::testing::Test {
  protected:
    ArfilterTest() {
        InstallArchiveChoice();
        testsupport::makeDbfTable(
            archive("ARCHIV.DBF"),
            {{"FKOD_ARC", 'C', 6}, {"FV54A", 'D', 8}, {"FV2C", 'C', 40}, {"FV28A", 'C', 27}},
            {{"000010", "20240110", "ООО ПЕРВАЯ ЛОШАДИ", ""},
             {"000012", "20240112", "ООО ПЕРВАЯ", "12345678/9  /0001/1/0"},
             {"000020", "20240120", "ООО ВТОРАЯ", ""}});
        archivetest::tag(archive("ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"},
                                                 {"KODARC", "FKOD_ARC"},
                                                 {"IND_DAT", "DTOS(FV54A)"},
                                                 {"APASNO", "FV28A"},
                                                 {"IND_ORG", "FV2C"}});
        testsupport::makeDbfTable(archive("ARCH_TOV.DBF"),
                                  {{"FKOD_ARC", 'C', 6}, {"FV31", 'C', 30}, {"FV31DESC", 'M', 10}},
                                  {{"000010", "КОРОВЫ", ""}, {"000020", "ОВЦЫ", "ТЕЛЯТА\r\nЯГНЯТА"}});
        for (const char* name : {"ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FKOD_ARC", 'C', 6}});
        testsupport::addModuleTags(folders_.archiveFolder(), 0);
        form_ = std::make_unique<TfrmArchView>();
        form_->SetMode(1);
        form_->FDocType = 0;
        form_->OpenKindTables(0);
    }
    ~ArfilterTest() override { form_.reset(); }

    std::string archive(const std::string& name) const { return folders_.archive(name); }
    TSouz& main() const { return *form_->FTables[0]; }
    TfrmAFilter& dialog(int t) {
        QPushButton* button = t == 0 ? form_->bnSeek : form_->BitBtn1;
        button->click();
        return *form_->FFilterForms[size_t(t)];
    }
    QString current() const { return main().FieldAsTrimString(u"FKOD_ARC"_s); }
    QStringList shown() const {
        QStringList out;
        for (main().first(); !main().eof(); main().next())
            out << current();
        return out;
    }
    void filterBy(TfrmAFilter& d, const QString& text, bool extended, bool overlay = false) {
        d.AddCheck->setChecked(extended);
        d.chAgain->setChecked(overlay);
        d.edFilterValue->setEditText(text);
        d.btnUpdateFilter->click();
    }

    testsupport::OwnConfigFolder config_;
    archivetest::ArchiveFolders folders_;
    std::unique_ptr<TfrmArchView> form_;
};

TEST_F(ArfilterTest, AMissingIndexIsBuiltAStaleOneBuiltAgainAndOneInStepKept) {
    const QString path = TfrmAFilter::IndexPath(main());
    ASSERT_FALSE(QFileInfo::exists(path));
    TfrmAFilter& d = dialog(1);
    ASSERT_TRUE(QFileInfo::exists(path));
    TFts fts;
    ASSERT_EQ(fts.Open(path), 0);
    EXPECT_EQ(fts.NumRecs(), 3);
    fts.Close();
    d.btnClose->click();
    EXPECT_EQ(d.Table(), nullptr);
    // An entry holds the record's words, not the padding of its fields.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM ia WHERE rowid = 1", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                  u"00001020240110ООО ПЕРВАЯ ЛОШАДИ"_s);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // An index of as many entries as records is used as it is; one entry short, it is built again.
    for (int entries : {3, 2}) {
        fts.Create(path);
        for (int i = 0; i < entries; ++i)
            fts.Add(u"ЗАГЛУШКА"_s);
        fts.Close();
        dialog(1).btnClose->click();
        ASSERT_EQ(fts.Open(path), 0);
        EXPECT_EQ(fts.SetSearchKey(u"ЗАГЛУШКА"_s) > 0, entries == 3) << entries;
        EXPECT_EQ(fts.NumRecs(), 3);
        fts.Close();
    }
}

TEST_F(ArfilterTest, AFilterKeepsTheDocumentsWithEveryWordTheGoodsCountingWhenExtended) {
    rtl::ScriptedQuestioner user;
    TfrmAFilter& d = dialog(1);
    EXPECT_EQ(d.windowTitle(), u"Фильтр"_s);
    EXPECT_TRUE(d.AddCheck->isChecked());
    filterBy(d, u"первая"_s, false);
    EXPECT_EQ(shown(), (QStringList{u"000010"_s, u"000012"_s}));
    EXPECT_EQ(d.StatusText(), u" фильтр включен 2/3"_s);
    EXPECT_FALSE(d.isVisible());

    // The overlay keeps only the documents of the filter before.
    filterBy(d, u"лошади"_s, false, true);
    EXPECT_EQ(shown(), QStringList{u"000010"_s});

    d.btnFReset->click();
    filterBy(d, u"лошади коровы"_s, true);
    EXPECT_EQ(shown(), QStringList{u"000010"_s});
    // A word found only on the goods sheets: its document is in through them.
    d.btnFReset->click();
    filterBy(d, u"коровы"_s, true);
    EXPECT_EQ(shown(), QStringList{u"000010"_s});
    EXPECT_EQ(d.StatusText(), u" фильтр включен 1/3"_s);
    // Words of a goods description memo are found as the sheet's own.
    d.btnFReset->click();
    filterBy(d, u"ягнята"_s, true);
    EXPECT_EQ(shown(), QStringList{u"000020"_s});
    user.answer(rtl::mrOk).answer(rtl::mrOk);
    d.btnFReset->click();
    filterBy(d, u"лошади коровы"_s, false);
    EXPECT_EQ(user.questions().back().text, u"Записей не найдено!"_s);
    EXPECT_EQ(shown().size(), 3);
    filterBy(d, u"ООО ООО ООО ООО ООО ООО ООО ООО ООО"_s, false);
    EXPECT_EQ(shown().size(), 3);
    EXPECT_FALSE(d.FilterActive());
}

TEST_F(ArfilterTest, ASearchByWordsMovesToEachHitInTurnAndStartsOverAfterTheLast) {
    rtl::ScriptedQuestioner user;
    TfrmAFilter& d = dialog(0);
    EXPECT_EQ(d.windowTitle(), u"Поиск"_s);
    EXPECT_EQ(d.btnFReset->text(), u"Искать &дальше"_s);
    d.edFilterValue->setEditText(u"первая"_s);
    d.btnUpdateFilter->click();
    EXPECT_EQ(current(), u"000010"_s);
    d.btnFReset->click();
    EXPECT_EQ(current(), u"000012"_s);
    user.answer(rtl::mrOk);
    d.btnFReset->click();
    EXPECT_EQ(user.questions().back().text, u"Записей не найдено!"_s);
    d.btnFReset->click();
    EXPECT_EQ(current(), u"000010"_s);
    // The browser's list is untouched by a search.
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(ArfilterTest, AFieldSearchSeeksTheKeyBuiltFromTheValueAndWalksItsRecords) {
    rtl::ScriptedQuestioner user;
    TfrmAFilter& d = dialog(0);
    d.chAgain->click();
    ASSERT_TRUE(d.chAgain->isChecked());
    const auto seek = [&](const QString& tag, const QString& value) {
        d.cbFieldName->setCurrentIndex(d.cbFieldName->findData(tag));
        d.meValue->setText(value);
        d.btnUpdateFilter->click();
        return current();
    };
    main().go(3);
    EXPECT_EQ(seek(u"NOM_P"_s, u"12"_s), u"000012"_s);
    EXPECT_EQ(seek(u"KODARC"_s, u"10"_s), u"000010"_s);
    EXPECT_EQ(seek(u"APASNO"_s, u"12345678/9/0001/1/0"_s), u"000012"_s);
    d.cbFieldName->setCurrentIndex(d.cbFieldName->findData(u"IND_DAT"_s));
    EXPECT_EQ(d.meValue->property("EditMask").toString(), u"!90/90/0099;1;_"_s);
    d.meValue->setText(u"20012024"_s);  // typed into the mask
    d.btnUpdateFilter->click();
    EXPECT_EQ(current(), u"000020"_s);

    // A value that cannot be a key of the field, or is not there: back to where the search started.
    user.answer(rtl::mrOk).answer(rtl::mrOk);
    main().go(1);
    EXPECT_EQ(seek(u"NOM_P"_s, u"1+1"_s), u"000010"_s);
    EXPECT_EQ(seek(u"NOM_P"_s, u"99"_s), u"000010"_s);
    EXPECT_EQ(user.questions().back().text, u"Значение не найдено!"_s);

    // "Искать дальше" walks the records whose key begins with the one sought, then goes back.
    user.answer(rtl::mrOk);
    main().go(3);
    EXPECT_EQ(seek(u"IND_ORG"_s, u"ООО ПЕРВАЯ"_s), u"000012"_s);
    d.btnFReset->click();
    EXPECT_EQ(current(), u"000010"_s);
    d.btnFReset->click();
    EXPECT_EQ(user.questions().back().text, u"Значение не найдено!"_s);
    EXPECT_EQ(current(), u"000010"_s);
}

// The user stops a walk from its gauge: the stop button beside it, or Esc.
TEST_F(ArfilterTest, AStoppedIndexBuildLeavesNoIndexAndAStoppedFilterLeavesTheBrowsersView) {
    rtl::ScriptedQuestioner user;
    TfrmAFilter& d = dialog(1);
    d.btnClose->click();
    ASSERT_FALSE(d.btnStop->isVisible());
    const QString path = TfrmAFilter::IndexPath(main());
    ASSERT_TRUE(QFile::remove(path));
    bool stopSeen = false;
    d.gauCreate->OnChange = [&](TWin95Gauge*) {
        if (!d.Busy())
            return;
        stopSeen = stopSeen || (d.isVisible() && d.btnStop->isVisible());
        d.btnStop->click();
    };
    dialog(1);
    EXPECT_TRUE(stopSeen);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(d.Busy());
    EXPECT_FALSE(d.btnStop->isVisible());
    EXPECT_TRUE(user.questions().empty());

    // The next run builds the index whole and filters.
    d.gauCreate->OnChange = nullptr;
    filterBy(d, u"первая"_s, true);
    EXPECT_EQ(shown(), (QStringList{u"000010"_s, u"000012"_s}));
    TFts fts;
    ASSERT_EQ(fts.Open(path), 0);
    EXPECT_EQ(fts.NumRecs(), 3);
    fts.Close();

    // A run stopped on the goods sheets, on the main sheets, or by Esc over an overlay: no filter is
    // left, the dialog stays for another try, and nothing is asked.
    const auto stopBy = [&](auto stop) {
        d.gauCreate->OnChange = [&, stop](TWin95Gauge*) {
            if (d.Busy())
                stop();
        };
    };
    const auto click = [&] { d.btnStop->click(); };
    const auto esc = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &key);
    };
    struct Case {
        const char* name;
        bool extended, overlay, escape;
    };
    for (const Case& c : {Case{"goods sheets", true, false, false}, Case{"main sheets", false, false, false},
                          Case{"Esc over an overlay", false, true, true}}) {
        d.gauCreate->OnChange = nullptr;
        d.btnFReset->click();
        filterBy(d, u"первая"_s, false);
        ASSERT_EQ(shown().size(), 2) << c.name;
        d.show();
        if (c.escape)
            stopBy(esc);
        else
            stopBy(click);
        filterBy(d, u"лошади"_s, c.extended, c.overlay);
        EXPECT_EQ(shown().size(), 3) << c.name;
        EXPECT_FALSE(d.FilterActive()) << c.name;
        EXPECT_EQ(d.StatusText(), u" Прервано!"_s) << c.name;
        EXPECT_TRUE(d.isVisible()) << c.name;
        EXPECT_FALSE(d.btnStop->isVisible()) << c.name;
    }
    EXPECT_TRUE(user.questions().empty());
}

TEST(FtsRecordText, DecodesTheRecordAndItsMemosFromTheTablesCodePageUpperCased) {
    testsupport::TempDir dir;
    for (bool oem : {true, false}) {
        const std::string path = dir.file(oem ? "OEM.DBF" : "ANSI.DBF");
        testsupport::makeDbfTable(path, {{"NAME", 'C', 10}, {"NOTE", 'M', 10}}, {{"корова", "белая\r\nбык"}},
                                  oem);
        TSouz table;
        table.SetNormalName(QString::fromStdString(path));
        table.NeedTranslate = oem;
        QString message;
        ASSERT_EQ(table.TryOpen(message), 1) << message.toStdString();
        const QString words = FtsRecordWords(FtsRecordText(table.workArea(), oem));
        EXPECT_TRUE(words.startsWith(u"КОРОВА "_s)) << words.toStdString();
        EXPECT_TRUE(words.endsWith(u" БЕЛАЯ БЫК"_s)) << words.toStdString();
        table.close();
    }
}

}  // namespace
