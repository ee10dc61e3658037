/*
 * Each case queues the user's presses, asks about the existing copy and compares both the answer
 * and the texts of the boxes that appeared; only "Да" leads to the second box, while the other two
 * buttons settle the matter in the first.
 */
#include "exchange/ecopy/OldCopyQuestion.h"

#include "support/FormScript.h"

#include <gtest/gtest.h>

namespace {

// The user's presses in the first box and, after "Да", in the confirmation, with the way chosen.
TEST(OldCopyQuestionTest, TheAnswersOfBothBoxesChooseTheWayOfWriting) {
    struct Case {
        QStringList presses;
        TOldCopyAnswer answer;
    };
    const Case cases[] = {
        {{"Да", "Заменить"}, TOldCopyAnswer::Replace}, {{"Да", "Добавить"}, TOldCopyAnswer::Add},
        {{"Да", "Отменить"}, TOldCopyAnswer::Cancel},  {{"Добавить"}, TOldCopyAnswer::Add},
        {{"Отмена"}, TOldCopyAnswer::Cancel},
    };
    for (const Case& c : cases) {
        form_script::FormScript user;
        for (const QString& press : c.presses)
            user.press(press);
        EXPECT_EQ(AskOldCopy(QStringLiteral("C:\\COPY\\")), c.answer) << c.presses.join(u',').toStdString();
        // The number of boxes must equal the number of presses: "Добавить" in the first box may
        // not bring up the confirmation. It also guards the indexing below.
        ASSERT_EQ(user.asked().size(), static_cast<size_t>(c.presses.size()));
        EXPECT_TRUE(user.asked()[0].text.contains(QStringLiteral("Перезаписать электронную копию?")));
        EXPECT_TRUE(user.asked()[0].text.contains(QStringLiteral("В каталоге C:\\COPY\\")));
        EXPECT_EQ(user.asked()[0].buttons, (QStringList{"Да", "Добавить", "Отмена"}));
        // Two presses mean the confirmation was shown, where "Добавить" still turns a replacement
        // into an addition.
        if (c.presses.size() > 1) {
            EXPECT_EQ(user.asked()[1].title, QStringLiteral("Подтвердите замену файлов"));
            EXPECT_TRUE(user.asked()[1].text.contains(QStringLiteral("ВСЕ ранее сконвертированные данные")));
            EXPECT_EQ(user.asked()[1].buttons, (QStringList{"Заменить", "Добавить", "Отменить"}));
        }
    }
}

}  // namespace
