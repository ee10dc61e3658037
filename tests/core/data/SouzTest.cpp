/*
 * Exercises TSouz as its callers use it, on real DBF files in a temporary folder: opening and
 * editing with retry questions, field access, expressions, field descriptions, encryption, pack
 * and zap, and an NTX order. A typical test builds the file, gives the table its name, sets
 * whatever must be known before opening, and then calls OpenWithRetry, which returns 1 on success.
 * Where a file needs preparing with raw sx_ calls, it is closed again before TSouz opens it.
 * StepQuestioner supplies the answers to questions and Holder plays the other user.
 */
#include "core/data/Souz.h"

#include "TableTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/DataSource.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class SouzTest : public ::testing::Test {
  protected:
    // The work areas are shared by the whole process, so an area left open by one test would
    // otherwise still be there in the next.
    void TearDown() override { xbase::workAreas().closeAll(); }
    // The same files as dir.file gives, but written with a backslash, the form in which the tables
    // are given their names.
    QString stored(const char* file) const { return dir.folder() + u'\\' + QString::fromLatin1(file); }

    // Names A to E with amounts 1 to 5; B and D deleted when asked.
    void makeNames(const char* file, bool deleteSome = false) {
        // Rows may be shorter than the field list: only A has a value for OK, and no row has one
        // for SUM.
        makeTable(dir.file(file), {{"NAME", 'C', 10}, {"QTY", 'N', 5}, {"SUM", 'N', 10, 2}, {"OK", 'L', 1}},
                  {{"A", "1", "", "T"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}});
        if (deleteSome) {
            sx_Use(dir.file(file), "", xbase::kOpenExclusive, xbase::kDriverCdx);
            for (uint32_t rec : {2u, 4u}) {
                // Deleting only marks the current record, hence the move before it. The file still
                // holds five records until it is packed.
                sx_Go(rec);
                sx_Delete();
            }
            sx_Commit();
            sx_Close();
        }
    }

    TempDir dir;
};

TEST_F(SouzTest, Defaults) {
    TSouz t;
    EXPECT_TRUE(t.NeedTranslate);
    EXPECT_FALSE(t.Crypted);
    EXPECT_TRUE(t.Password().isEmpty());
    EXPECT_TRUE(t.readAhead());
    EXPECT_EQ(t.tableType(), vcl::TableType::Cdx);
    EXPECT_EQ(t.OwnDataSource()->dataset(), &t);
}

TEST_F(SouzTest, TryOpen_MissingFileMessageHasTheFullName) {
    TSouz t;
    t.SetNormalName(stored("NEW.DBF"));
    QString message;
    EXPECT_EQ(t.TryOpen(message), 2);
    EXPECT_EQ(message, QStringLiteral("Файл \"%1\" в указанном каталоге не найден.").arg(stored("NEW.DBF")));
}

TEST_F(SouzTest, OpenWithRetry_OtherErrorAsksWithItsKindAndMessage) {
    makeNames("A.DBF");
    StepQuestioner user;
    user.answer(rtl::mrOk);
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    int opens = 0;
    // Fails the first open only, with an error that is neither a missing nor a busy file. The
    // question must then carry the exception's kind and message, and the retry succeeds because
    // opens is already 1.
    t.events().afterOpen = [&](vcl::TableDataset&) {
        if (opens++ == 0)
            throw rtl::ConvertError(QStringLiteral("'x' is not a valid integer value"));
    };
    EXPECT_EQ(t.OpenWithRetry(), 1);
    EXPECT_EQ(
        user.texts(),
        QStringList{QStringLiteral("Ошибка EConvertError 'x' is not a valid integer value Повторить ?")});
}

TEST_F(SouzTest, EditWithRetry_LockedRecordAsksAndRetries) {
    makeNames("A.DBF");
    Holder holder([&] {
        // Locks record 1, the one the table stands on after it is opened.
        sx_Use(dir.file("A.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx);
        if (!sx_Rlock(1))
            throw std::runtime_error("no lock");
    });
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    const QString question = QStringLiteral("Запись занята другим пользователем. Повторить ?");
    {
        StepQuestioner user;
        user.answer(rtl::mrCancel);
        // Cancel ends the retries with 3 and leaves the record unedited.
        EXPECT_EQ(t.EditWithRetry(), 3);
        EXPECT_EQ(user.texts(), QStringList{question});
        EXPECT_FALSE(t.StartEdit());
    }
    StepQuestioner user;
    // The first OK leaves the lock in place, so the second attempt fails and asks again. The
    // second OK releases it, and the third attempt gets the record: two questions in all.
    user.answer(rtl::mrOk).answer(rtl::mrOk, [&] { holder.release(); });
    EXPECT_EQ(t.EditWithRetry(), 1);
    EXPECT_EQ(user.texts(), QStringList({question, question}));
    EXPECT_EQ(t.state(), vcl::DatasetState::Edit);
    EXPECT_TRUE(t.StartEdit());
}

TEST_F(SouzTest, FieldAccess_ToleratesMissingFields) {
    makeNames("A.DBF");
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    EXPECT_EQ(t.FieldAsFloat(QStringLiteral("QTY")), 1);
    // A name that is no field is tried as a number, so "12.5" gives 12.5 and "NOFIELD" gives 0.
    EXPECT_EQ(t.FieldAsFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(t.FieldAsFloat(QStringLiteral("NOFIELD")), 0);
    EXPECT_TRUE(t.FieldAsBool(QStringLiteral("OK")));
    EXPECT_FALSE(t.FieldAsBool(QStringLiteral("NOFIELD")));
    // Missing names are passed over: NO1 does not exist, so OK decides with its true value and
    // NAME is not needed. With no existing field the answer is false.
    EXPECT_TRUE(t.FirstFieldAsBool({QStringLiteral("NO1"), QStringLiteral("OK"), QStringLiteral("NAME")}));
    EXPECT_FALSE(t.FirstFieldAsBool({QStringLiteral("NO1"), QStringLiteral("NO2")}));
    // The plain text keeps the full field width, A and nine blanks. For a missing field it returns
    // the name itself, while the trimming variant returns an empty string.
    EXPECT_EQ(t.FieldAsString(QStringLiteral("NAME")), QStringLiteral("A         "));
    EXPECT_EQ(t.FieldAsString(QStringLiteral("NOFIELD")), QStringLiteral("NOFIELD"));
    EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NAME")), QStringLiteral("A"));
    EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NOFIELD")), QString());
    EXPECT_FALSE(t.NoRecords());
}

TEST_F(SouzTest, ReplaceField_RoundsDoublesOnTheirDecimalText) {
    makeNames("A.DBF");
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    const struct {
        double value;
        const char* stored;
    } cases[] = {{2.675, "      2.68"},
                 {-1.005, "     -1.01"},
                 {7.341, "      7.34"},
                 {0.125, "      0.13"},
                 {-0.004, "      0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        t.ReplaceField(QStringLiteral("SUM"), xbase::kReplaceDouble, c.value);
        EXPECT_EQ(t.FieldAsString(QStringLiteral("SUM")), QString::fromLatin1(c.stored));
    }
    // Cyrillic text has to survive the way into the table's code page and back.
    t.ReplaceField(QStringLiteral("NAME"), xbase::kReplaceText, QStringLiteral("Дом"));
    EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NAME")), QStringLiteral("Дом"));
}

TEST_F(SouzTest, Expressions_EmptyGivesDefaultsAndVariantsByType) {
    makeTable(dir.file("A.DBF"), {{"NAME", 'C', 10}, {"DAY", 'D', 8}, {"QTY", 'N', 5}}, {{"A", "", "7"}});
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    // An empty expression is no error: it gives false, 0 or an empty string, depending on the
    // call.
    EXPECT_FALSE(t.EvalLogical(QString()));
    EXPECT_EQ(t.EvalNumeric(QString()), 0);
    EXPECT_EQ(t.EvalString(QString()), QString());
    EXPECT_TRUE(t.EvalLogical(QStringLiteral("QTY > 5")));
    EXPECT_EQ(t.EvalNumeric(QStringLiteral("QTY * 2")), 14);

    // Starts as a number, so the next check shows that an empty expression replaces the type as
    // well as the value.
    TEvalVariant v = 1.0;
    t.EvalVariant(QString(), v);
    EXPECT_EQ(v, TEvalVariant(QString()));
    t.EvalVariant(QStringLiteral("TRIM(NAME) + 'b'"), v);
    EXPECT_EQ(v, TEvalVariant(QStringLiteral("Ab")));
    t.EvalVariant(QStringLiteral("QTY + 1"), v);
    EXPECT_EQ(v, TEvalVariant(8.0));
    t.EvalVariant(QStringLiteral("QTY = 7"), v);
    EXPECT_EQ(v, TEvalVariant(true));
    t.EvalVariant(QStringLiteral("DAY"), v);
    // A blank date is still a date, with day number 0.
    EXPECT_EQ(v, TEvalVariant(TDateValue{0}));
    t.EvalVariant(QStringLiteral("STOD('19980101')"), v);
    // Days are counted with 1 January of year 1 as day 1: 1 January 1970 is day 719163, and 10227
    // days later comes 729390.
    EXPECT_EQ(v, TEvalVariant(TDateValue{729390}));
}

TEST_F(SouzTest, LocateExpr_NothingFoundLeavesTheRecordWhereItWas) {
    makeNames("A.DBF");
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    t.go(3);
    EXPECT_FALSE(t.LocateExpr(QStringLiteral("QTY > 10"), false, false));
    EXPECT_EQ(t.recNo(), 3u);
    // With true as the second argument the search runs backwards: of records 1 and 2, which both
    // match, it stops at 2. With the third argument also true it goes on past the current record
    // and reaches 1.
    EXPECT_TRUE(t.LocateExpr(QStringLiteral("QTY < 3"), true, false));
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_TRUE(t.LocateExpr(QStringLiteral("QTY < 3"), true, true));
    EXPECT_EQ(t.recNo(), 1u);
}

TEST_F(SouzTest, Descriptions_ShowTheNamedFieldsInTheirOrder) {
    makeNames("A.DBF");
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    // The parts are field, label, width, edit mask and tag. The missing field and the blank name
    // are skipped without using up a position, so SUM gets index 0 and NAME index 1. In the last
    // entry the blank label falls back to the field name and the unreadable width x to the field's
    // own 10.
    t.SetFieldDescriptions({QStringLiteral("SUM|Сумма|40||0"), QStringLiteral("NOFIELD|Нет|5"),
                            QStringLiteral("  |Пусто"), QStringLiteral("NAME| |x|!!!|3")});
    int texts = 0;
    t.OnGetFieldText = [&](vcl::Field&, QString&, bool) { ++texts; };
    ASSERT_EQ(t.OpenWithRetry(), 1);
    vcl::Field* sum = t.findField(QStringLiteral("SUM"));
    vcl::Field* name = t.findField(QStringLiteral("NAME"));
    EXPECT_EQ(sum->index(), 0);
    EXPECT_EQ(name->index(), 1);
    EXPECT_TRUE(sum->visible());
    EXPECT_EQ(sum->displayLabel(), QStringLiteral("Сумма"));
    EXPECT_EQ(sum->displayWidth(), 40);
    EXPECT_EQ(sum->editMask(), QString());
    EXPECT_EQ(sum->tag(), 0);
    EXPECT_FALSE(sum->onGetText());
    EXPECT_EQ(name->displayLabel(), QStringLiteral("NAME"));
    EXPECT_EQ(name->displayWidth(), 10);
    EXPECT_EQ(name->editMask(), QStringLiteral("!!!"));
    EXPECT_EQ(name->tag(), 3);
    // Of the two listed fields, NAME with tag 3 is connected to OnGetFieldText and SUM with tag 0
    // is not.
    ASSERT_TRUE(name->onGetText());
    name->displayText();
    EXPECT_EQ(texts, 1);
    // Fields without a description stay in the table but are hidden.
    EXPECT_FALSE(t.findField(QStringLiteral("QTY"))->visible());
    EXPECT_FALSE(t.findField(QStringLiteral("OK"))->visible());
}

TEST_F(SouzTest, AfterOpen_GivesThePasswordOfAnEncryptedTableAndTranslates) {
    makeTable(dir.file("A.DBF"), {{"NAME", 'C', 10}}, {{"Тайна"}});
    sx_Use(dir.file("A.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx);
    // The password is set before the encryption that uses it.
    sx_SetPassword("secret");
    ASSERT_TRUE(sx_DbfEncrypt());
    sx_Close();

    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    // The flag and the password have to be in place before the open, because the first record is
    // already read through them.
    t.Crypted = true;
    t.SetPassword(QStringLiteral("secret"));
    int changes = 0;
    t.SetOnDataChange([&](vcl::DataSource&, vcl::Field*) { ++changes; });
    ASSERT_EQ(t.OpenWithRetry(), 1);
    EXPECT_TRUE(t.IsEncrypted());
    EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NAME")), QStringLiteral("Тайна"));
    // Opening must reach the handler at least once; the exact number of notifications is left
    // free.
    EXPECT_GT(changes, 0);
}

// The table's order, scope, filter and events, as a caller sees them.
struct Settings {
    int order;
    QString top, bottom, filter;
    // Lets a single EXPECT_EQ compare all four settings.
    bool operator==(const Settings&) const = default;
};
Settings settingsOf(TSouz& t) {
    return {t.activeOrder(), t.scopeTop(), t.scopeBottom(), t.filter()};
}

TEST_F(SouzTest, PackOrZap_ReopensSharedWithOrderScopeFilterAndEventsAndFiresNone) {
    for (bool zap : {false, true}) {
        SCOPED_TRACE(zap ? "zap" : "pack");
        makeNames("A.DBF", true);
        {
            TSouz t;
            t.SetNormalName(stored("A.DBF"));
            ASSERT_EQ(t.OpenWithRetry(), 1);
            t.go(1);
            sx_Select(t.workArea());
            sx_IndexTag("", "NAME", "NAME", 0, false, "");
            t.setActiveOrder(t.tagOrder(QStringLiteral("NAME")));
            // The scope runs from A to D and the filter drops C. Packing leaves A, C and E, of
            // which E is outside the scope, so the walk below meets A alone, while recordCount
            // ignores both limits and gives 3.
            ASSERT_TRUE(t.SetScopeRange(QStringLiteral("A"), QStringLiteral("D")));
            t.setFilter(QStringLiteral("QTY <> 3"));
            const Settings before = settingsOf(t);
            int fired = 0;
            auto& ev = t.events();
            // One counter serves all four events, so any close or reopen that shows through during
            // the pack or zap is caught.
            ev.beforeOpen = ev.afterOpen = ev.beforeClose =
                ev.afterClose = [&](vcl::TableDataset&) { ++fired; };

            EXPECT_TRUE(zap ? t.Zap() : t.Pack());
            EXPECT_EQ(fired, 0);
            EXPECT_TRUE(t.active());
            EXPECT_FALSE(t.exclusive());
            EXPECT_EQ(settingsOf(t), before);
            EXPECT_EQ(t.recordCount(), zap ? 0u : 3u);
            QStringList names;
            for (t.first(); !t.eof(); t.next())
                names << t.FieldAsTrimString(QStringLiteral("NAME"));
            EXPECT_EQ(names.join(u','), zap ? QString() : QStringLiteral("A"));
            t.close();
            EXPECT_EQ(fired, 2);  // the events are back
        }
        // Frees A.DBF before the next round builds it again.
        xbase::workAreas().closeAll();
    }
}

TEST_F(SouzTest, Pack_OfAClosedTableOpensItExclusivelyWithoutQuestionsAndLeavesItClosed) {
    makeNames("A.DBF", true);
    StepQuestioner user;  // no answers: any question fails the test
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    // The table was never opened here, so Pack has to open it exclusively by itself and then put
    // both the closed state and the shared mode back.
    EXPECT_TRUE(t.Pack());
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(t.exclusive());
    ASSERT_EQ(t.OpenWithRetry(), 1);
    EXPECT_EQ(t.recordCount(), 3u);
}

TEST_F(SouzTest, Pack_FailsWithoutRaisingWhileAnotherUserHasTheTable) {
    makeNames("A.DBF", true);
    Holder holder([&] { sx_Use(dir.file("A.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    EXPECT_FALSE(t.Pack());
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(t.exclusive());
    // The controls must be enabled again on the failing path too, or a bound view would stay
    // frozen.
    EXPECT_FALSE(t.controlsDisabled());
}

}  // namespace

namespace {

TEST_F(SouzTest, OpenWithRetry_NtxBuiltInTheTablesCodePageOpensCleanAndSeeks) {
    for (const bool oem : {true, false}) {
        SCOPED_TRACE(oem ? "CP866 table, translated" : "CP1251 table");
        // The rows are deliberately out of order, so the expected list can only come from the
        // index.
        makeTable(dir.file("K.DBF"), {{"NAME", 'C', 12}}, {{"яблоко"}, {"Арбуз"}, {"груша"}, {"Вишня"}}, oem);
        sx_Use(dir.file("K.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx);
        // Set before the index is built, so that the keys are made with the same translation the
        // table is later opened with.
        sx_SetTranslate(oem);
        sx_IndexTag(dir.file("KNAME.NTX"), "KNAME", "UPPER(NAME)", 0, false, "");
        sx_Close();

        TSouz t;
        t.NeedTranslate = oem;
        t.SetNormalName(stored("K.DBF"));
        // The index file and the order name are both given before the open, which has to attach
        // the one and select the other.
        t.GetExtraIndexes() << dir.folder() + QStringLiteral("/KNAME.NTX");
        t.setIndexName(QStringLiteral("KNAME"));
        ASSERT_EQ(t.OpenWithRetry(), 1);
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order << t.FieldAsTrimString(QStringLiteral("NAME"));
        EXPECT_EQ(order.join(u','), QStringLiteral("Арбуз,Вишня,груша,яблоко"));
        // The keys were built with UPPER, so the value sought is in capitals although the record
        // holds small letters.
        EXPECT_TRUE(t.seek(QStringLiteral("ГРУША")));
        EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NAME")), QStringLiteral("груша"));
        t.close();
    }
}

}  // namespace
