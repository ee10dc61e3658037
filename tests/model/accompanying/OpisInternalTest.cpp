// The inventory of documents: its parts and default print lines, and the macros of its print lines.
#include "model/accompanying/OpisInternal.h"

#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisEntries.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(OpisInternal, PartsAndDefaultLines) {
    TOpisInternal opis;
    EXPECT_EQ(opis.GetDocKind(), 112);
    EXPECT_EQ(opis.GetState(), 0);
    EXPECT_EQ(opis.Header->LineCount(), 4);
    EXPECT_EQ(opis.Footer->LineCount(), 10);
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"документов, прилагаемых к ГТД № <№_ГТД>"_s))
        << opis.Header->GetLineText(3).toStdString();
    EXPECT_EQ(opis.tzDocTables[2]->Name(), u"tzDocTables[3]"_s);
    EXPECT_EQ(opis.tzDocTables[1]->Section(), 1);
}

TEST(OpisInternal, MacrosWithoutASource) {
    TOpisInternal opis;
    const QString today = OpisMacroDate(rtl::currentDate());
    const struct {
        const char* number;
        const char* text;
        const char* expanded;
        bool changed;
    } cases[] = {
        {"", "ГТД № <№_ГТД>", "ГТД № <№_ГТД>", false},  // unavailable: stays
        {"10130010/050304/0001234", "ГТД № <№_ГТД>", "ГТД № 10130010/050304/0001234", true},
        {"", "опись <Арх_№>", "опись <Арх_№>", false},
        {"", "<Дата>", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        opis.tzGR07->SetText(QString::fromUtf8(c.number));
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(opis.ExpandMacros(text, nullptr), c.changed);
        EXPECT_EQ(text, c.expanded ? QString::fromUtf8(c.expanded) : today);
    }
    opis.tzGR07->SetText(u"10130010/050304/0001234"_s);
    EXPECT_TRUE(opis.ExpandLineMacros(opis.Header, nullptr));
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
    EXPECT_FALSE(opis.ExpandLineMacros(opis.Header, nullptr));
}

}  // namespace
