// The nature-of-deal value: its flag is set from creation on and again by every load.
#include "model/boxes/Haracter.h"

#include "DealBoxesTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

using HaracterTest = ArchiveRecordTest;

TEST_F(HaracterTest, LoadValue_SetsTheFlagAgain) {
    openArchive({"FV24B"}, {{u"11"_s}});
    THaracter nature(u"tzGR24"_s, &doc, {u"FV24B"_s});
    EXPECT_TRUE(nature.HaracterFlag);
    nature.HaracterFlag = false;
    nature.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(nature.GetText(), u"11"_s);
    EXPECT_TRUE(nature.HaracterFlag);
}

}  // namespace
