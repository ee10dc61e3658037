// The store of a passport whose number the archive has already: the question and its four answers, and
// the first table left as it was found.
#include "model/passport/PassportInternal.h"

#include "PassportArchive.h"
#include "model/declaration/FirmLabel.h"
#include "model/passport/PasspNumber.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts with a new archive holding passport 5, then stores a second passport with the
// same number and answers the question through a scripted dialog. The exporter's name tells the
// two apart in field P5.
class PassportStoreTest : public ::testing::Test {
  protected:
    // A passport of the older form with the number 12345678/123/<last>.
    static void number(TPassportInternal& passport, const QString& sheet, const QString& last) {
        passport.TypeValue()->SetText(sheet);
        passport.Header->Name_1->SetText(u"12345678"_s);
        passport.Header->Name_2->SetText(u"123"_s);
        passport.Header->Name_3->SetText(last);
    }
    // The archive holds passport 5 with the number 12345678/123/4567890.
    void SetUp() override {
        // This passport is gone when SetUp ends; the tests meet it only as an archive record.
        TPassportInternal first;
        number(first, u"1"_s, u"4567890"_s);
        first.Exporter->Name->SetText(u"Первый"_s);
        ASSERT_GE(first.SaveDocument(archive.Areas(), 5), 1);
        // The same passport stored again is no repeat of itself.
        ASSERT_GE(first.SaveDocument(archive.Areas(), 5), 1);
        // Two saves under number 5 leave one record, and with no dialog scripted here the second
        // one has to pass without a question.
        ASSERT_EQ(archive.Count(1), 1);
    }
    // A new passport with the same number, stored as the archive number given.
    int storeSecond(TPassportInternal& second, int archNumber = 6) {
        number(second, u"1"_s, u"4567890"_s);
        second.Exporter->Name->SetText(u"Второй"_s);
        return second.SaveDocument(archive.Areas(), archNumber);
    }

    passporttest::Archive archive;
};

TEST_F(PassportStoreTest, TheQuestionAndItsButtons) {
    // The script must exist before the store, because the question opens inside SaveDocument and
    // waits there for its answer.
    form_script::FormScript user;
    QStringList buttons;
    // The captions and hints are collected before the click, which closes the dialog.
    user.act([&](QDialog& d) {
        for (const char* name : {"Yes", "No", "Ignore", "Retry"}) {
            auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b) << name;
            buttons << b->text() + u'|' + b->toolTip();
        }
        d.findChild<QPushButton*>(u"Yes"_s)->click();
    });
    TPassportInternal second;
    EXPECT_GE(storeSecond(second), 1);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, u"Повторение номера ПС"_s);
    EXPECT_EQ(user.asked()[0].text, u"Паспорт сделки с таким номером уже есть.\rДобавить документ?"_s);
    // Each entry is the caption and the hint joined by a bar, in the order in which the buttons
    // were looked up.
    EXPECT_EQ(buttons, (QStringList{u"Добавить|В архиве будет два паспорта сделки\nс одинаковым номером"_s,
                                    u"Отменить|Документ в архив занесен не будет"_s,
                                    u"Изменить №|Изменить номер ПС"_s, u"Заменить|Заменить\nнайденный ПС"_s}));
    // "Добавить": a second passport with the number.
    EXPECT_EQ(archive.Count(1), 2);
    EXPECT_EQ(archive.Field(6, u"P5"_s), u"Второй"_s);
}

TEST_F(PassportStoreTest, ReplaceWritesOverTheFoundPassport) {
    form_script::FormScript user;
    user.press(u"Заменить"_s);
    TPassportInternal second;
    EXPECT_GE(storeSecond(second), 1);
    EXPECT_EQ(archive.Count(1), 1);
    // The text lands in record 5 although the store was asked for number 6, and the second
    // passport takes over the key 5.
    EXPECT_EQ(archive.Field(5, u"P5"_s), u"Второй"_s);
    EXPECT_EQ(second.tzFNOMP()->GetAsInteger(), 5);
}

TEST_F(PassportStoreTest, ANewNumberIsCheckedAgainAndStored) {
    // A leading "2/" sets the sheet to 2 and is left out of the stored number. Three parts without
    // it give sheet 1, and a number of five parts gives sheet 9.
    const struct {
        const char* typed;
        int sheet;
        const char* stored;
    } cases[] = {
        {"2/12345678/123/7777777", 2, "12345678/123/7777777"},
        {"12345678/124/7777777", 1, "12345678/124/7777777"},
        {"12345678/1234/5678/1/2", 9, "12345678/1234/5678/1/2"},
    };
    // The cases share one archive and each adds a passport, so each needs an archive number of its
    // own.
    int next = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form_script::FormScript user;
        // Two inputs are scripted for two presses of the button: the first repeats the number
        // already found, the second is free and ends the asking.
        rtl::ScriptedQuestioner typing;
        // The number typed first is the found one again: the question comes back.
        typing.inputAnswer(u"1/12345678/123/4567890"_s).inputAnswer(QString::fromUtf8(c.typed));
        user.press(u"Изменить №"_s).press(u"Изменить №"_s);
        TPassportInternal second;
        EXPECT_GE(storeSecond(second, next), 1);
        EXPECT_EQ(typing.inputs().size(), 2u);
        EXPECT_EQ(typing.inputs()[0].prompt, u"Введите номер ПС"_s);
        // The number is offered with its last part padded: seven digits and three blanks.
        EXPECT_EQ(typing.inputs()[0].value, u"12345678/123/4567890   "_s);
        EXPECT_EQ(second.SheetCode(), c.sheet);
        EXPECT_EQ(archive.Field(next, u"P0"_s), QString::fromUtf8(c.stored));
        ++next;
    }
}

TEST_F(PassportStoreTest, CancelledNothingIsWrittenAndTheTableIsAsItWas) {
    TLTable* table = archive.module.Table(1);
    // The sx_ calls work on the selected area, so the first table is selected before its order is
    // noted.
    sx_Select(archive.Area(1));
    const int order = sx_IndexOrd();
    table->GoTop();
    const uint32_t record = table->RecNo();
    // Closing the dialog must count as cancelling, so both ways out go through the same checks.
    for (bool closeIt : {false, true}) {
        SCOPED_TRACE(closeIt);
        form_script::FormScript user;
        if (closeIt)
            user.act([](QDialog& d) { d.reject(); });
        else
            user.press(u"Отменить"_s);
        // Another area is selected on purpose: the search for the number works in the first table
        // and has to select this one again.
        sx_Select(archive.Area(3));
        TPassportInternal second;
        // The cancelled store returns -1000, and the passport stays modified because nothing of it
        // was saved.
        EXPECT_EQ(storeSecond(second), -1000);
        EXPECT_TRUE(second.Modified());
        EXPECT_EQ(sx_WorkArea({}), archive.Area(3));
        sx_Select(archive.Area(1));
        EXPECT_EQ(sx_IndexOrd(), order);
        EXPECT_EQ(sx_RecNo(), record);
        // The search must leave no scope behind, or later moves through the table would see just
        // part of the records.
        EXPECT_EQ(sx_GetScope(xbase::kScopeTop), std::string());
        EXPECT_EQ(archive.Count(1), 1);
        table->GoTop();
    }
}

// Sheet 9 with a number of five parts is stored as passport 7 and then repeated as 8. One question
// is asked for the repeat, and none when 7 itself is stored beside passport 5.
TEST_F(PassportStoreTest, A117NumberIsLookedForAmong117Numbers) {
    TPassportInternal first;
    first.TypeValue()->SetText(u"9"_s);
    first.Header->SetFromText(u"12345678/1234/5678/1/2"_s, nullptr);
    ASSERT_GE(first.SaveDocument(archive.Areas(), 7), 1);
    form_script::FormScript user;
    user.press(u"Отменить"_s);
    TPassportInternal second;
    second.TypeValue()->SetText(u"9"_s);
    second.Header->SetFromText(u"12345678/1234/5678/1/2"_s, nullptr);
    EXPECT_EQ(second.SaveDocument(archive.Areas(), 8), -1000);
    EXPECT_EQ(user.asked().size(), 1u);
}

}  // namespace
