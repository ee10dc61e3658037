/*
 * Checks how date texts are judged and converted under one fixed format, day.month.year with
 * points. Each test first builds a ProgramLocale, because the checks read process-wide format
 * settings, and most tests end by counting the questions that reached the scripted user. Silent
 * and asking modes are thus told apart by the questions as well as by the answer.
 */
#include "core/text/DateText.h"

#include "QStringPrint.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

namespace {

class ProgramLocale {
  public:
    ProgramLocale() {
        // The member guard_ is constructed before this body runs, so it is in place before the
        // first shared setting changes, and it goes away with the locale object.
        rtl::FormatSettings& fs = rtl::formatSettings();
        fs.decimalSeparator = u'.';
        fs.dateSeparator = u'.';
        fs.shortDateFormat = "dd.mm.yy";
        fs.longDateFormat = "dd.mm.yyyy";
    }

  private:
    rtl::FormatSettingsGuard guard_;
};

}  // namespace

TEST(DateText, CheckDateText_Cases) {
    ProgramLocale locale;
    rtl::ScriptedQuestioner noQuestions;
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"        ", true},
        {"  .  .  ", true},
        {"  .  .    ", true},
        {"05.03.04", true},
        {"29.02.04", true},
        {"31.02.05", false},
        {"29.02.05", false},
        {"05.13.04", false},
        {"12.  .  ", false},
        {"05.03.2004", true},
        // The whole four-digit year counts: 2005 has no 29 February although "20" would.
        {"29.02.2005", false},
        {"29.02.2000", true},
        {"29.02.1900", false},
    };
    // A mask with nothing but blanks and points counts as an empty date and passes, while a partly
    // filled one such as "12.  .  " fails.
    for (const auto& c : cases)
        EXPECT_EQ(CheckDateText(c.text, false), c.valid) << c.text;
    EXPECT_TRUE(noQuestions.questions().empty());
}

TEST(DateText, CheckDateText_TellsTheUserOnlyWhenAsked) {
    ProgramLocale locale;
    rtl::ScriptedQuestioner s;
    s.answer(rtl::mrOk);
    EXPECT_FALSE(CheckDateText("31.02.05", true));
    ASSERT_EQ(s.questions().size(), 1u);
    EXPECT_EQ(s.questions()[0].text, "Введенная дата некорректна!");
    EXPECT_EQ(s.questions()[0].buttons, rtl::mbOK);
    EXPECT_TRUE(CheckDateText("  .  .  ", true));
    EXPECT_TRUE(CheckDateText("05.03.04", true));
    EXPECT_EQ(s.questions().size(), 1u);
}

TEST(DateText, IsDateTextAndDbfDateToText) {
    ProgramLocale locale;
    EXPECT_TRUE(IsDateText(" 05.03.04 "));
    EXPECT_TRUE(IsDateText("05.03.2004 12:30:00"));
    EXPECT_FALSE(IsDateText("31.02.2004"));
    EXPECT_FALSE(IsDateText(""));
    EXPECT_FALSE(IsDateText("today"));
    EXPECT_EQ(DbfDateToText("20040305"), "05.03.04");
}
