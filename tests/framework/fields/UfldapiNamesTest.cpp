/*
 * Checks the two ways a free field name is found: numbering a prefix chosen by the field's kind,
 * and numbering a clone of an existing name.
 */
#include "framework/fields/Ufldapi.h"

#include "FieldSupport.h"

#include "framework/render/page/Uflddraw.h"

#include <gtest/gtest.h>

using namespace fieldsupport;
using namespace qor;

TEST(FieldNames, GeneratedNamesCountFromTheFieldCountPastTakenOnes) {
    auto three = makeDoc({{"A", {}}, {"Строка3", {}}, {"B", {}}});
    // Three fields make the count start at 3, but that name is taken, so 4 follows.
    EXPECT_EQ(cmdGetNewFldName(*three, ftCaption), "Строка4");
    auto empty = makeDoc({});
    const char* prefixes[] = {"Строка", "Текст", "Фигура", "Картинка", "Потомок", "Объект"};
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(cmdGetNewFldName(*empty, kind), QString::fromUtf8(prefixes[kind]) + "0");
}

TEST(FieldNames, AKindOutsideTheSixIsAnErrorNamingIt) {
    auto doc = makeDoc({});
    for (int kind : {-1, 6}) {
        try {
            cmdGetNewFldName(*doc, kind);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << kind;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Неизвестный тип поля %1").arg(kind));
        }
    }
}

TEST(FieldNames, ClonesRaiseTheNumberAfterTheFirstSeparator) {
    auto doc = makeDoc({{"A~x", {}}, {"N", {}}, {"N~1", {}}, {"B~2~3", {}}, {"K~9", {}}});
    // A free name returns unchanged. N skips the taken N~1 and gives N~2, and K~9 goes on to K~10.
    // What follows the first separator in A~x and B~2~3 is no plain number, so both start at 1.
    const struct {
        const char* name;
        const char* clone;
    } cases[] = {
        {"free", "free"}, {"A~x", "A~1"}, {"N", "N~2"}, {"n", "n~2"}, {"B~2~3", "B~1"}, {"K~9", "K~10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cmdCloneFldName(*doc, c.name, u'~'), c.clone) << c.name;
}
