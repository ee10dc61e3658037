// Two work areas of one process on one table file (an archive table and its browser, a lookup inside a
// save): each sees what the other wrote at its next read or seek, as it sees another program's (which is
// tried too), and the record locks of one hold against the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/index/IndexTestSupport.h"
#include "support/TempDir.h"

namespace xbase {
namespace {

class SxTwoAreas : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        saved_ = environment();
        table_ = dir_.file("arch.dbf");
        ASSERT_NE(sx_CreateNew(table_, "NEW", kDriverCdx, 2), 0);
        sx_CreateField("CODE", "C", 10, 0);
        sx_CreateField("NAME", "C", 20, 0);
        ASSERT_TRUE(sx_CreateExec());
        sx_Use(table_, "ARCH", kOpenExclusive, kDriverCdx);
        for (const char* code : {"B", "D"}) {
            sx_AppendBlank();
            sx_Replace("CODE", kReplaceText, std::string_view(code));
            sx_Replace("NAME", kReplaceText, std::string_view("name " + std::string(code)));
        }
        sx_IndexTag("", "CODE", "CODE", 0, false, "");
        sx_Close();
        writer_ = sx_Use(table_, "WRITER", kOpenShared, kDriverCdx);
        reader_ = sx_Use(table_, "READER", GetParam(), kDriverCdx);
        sx_SetOrder(sx_TagArea("CODE"));
        // The reader has read every record and index page once, in both orders, so what it holds is old
        // after a change.
        codesInOrder();
        sx_SetOrder(0);
        codesInOrder();
        sx_SetOrder(sx_TagArea("CODE"));
    }
    void TearDown() override {
        workAreas().closeAll();
        environment() = saved_;
    }

    std::vector<std::string> codesInOrder() {
        std::vector<std::string> codes;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            codes.push_back(sx_GetTrimString("CODE") + (sx_Deleted() ? "*" : ""));
        return codes;
    }
    void inWriter(const std::function<void()>& f) {
        sx_Select(writer_);
        f();
        sx_Select(reader_);
    }

    testsupport::TempDir dir_;
    Environment saved_;
    std::string table_;
    int writer_ = 0;
    int reader_ = 0;
};

TEST_P(SxTwoAreas, AppendsChangesAndDeletesOfOneArea_AreSeenByTheOtherAtItsNextReadOrSeek) {
    inWriter([] {
        sx_AppendBlank();
        sx_Replace("CODE", kReplaceText, std::string_view("A"));
        sx_Replace("NAME", kReplaceText, std::string_view("new"));
        sx_Commit();
    });
    EXPECT_EQ(sx_RecCount(), 3u);
    EXPECT_TRUE(sx_Seek("A"));
    EXPECT_EQ(sx_RecNo(), 3u);
    EXPECT_EQ(sx_GetTrimString("NAME"), "new");
    EXPECT_EQ(codesInOrder(), (std::vector<std::string>{"A", "B", "D"}));

    inWriter([] {
        sx_Go(1);
        sx_Replace("CODE", kReplaceText, std::string_view("C"));
        sx_Replace("NAME", kReplaceText, std::string_view("changed"));
        sx_Go(2);
        sx_Delete();
        sx_Commit();
    });
    EXPECT_FALSE(sx_Seek("B"));
    EXPECT_TRUE(sx_Seek("C"));
    EXPECT_EQ(sx_RecNo(), 1u);
    EXPECT_EQ(sx_GetTrimString("NAME"), "changed");
    sx_Go(2);
    EXPECT_TRUE(sx_Deleted());
    EXPECT_EQ(codesInOrder(), (std::vector<std::string>{"A", "C", "D*"}));
    sx_SetOrder(0);
    EXPECT_EQ(codesInOrder(), (std::vector<std::string>{"C", "D*", "A"}));
    sx_SetOrder(sx_TagArea("CODE"));

    // A change left in the writer's buffer is not in the file yet; moving the writer puts it there.
    inWriter([] {
        sx_Go(3);
        sx_Replace("NAME", kReplaceText, std::string_view("pending"));
    });
    sx_Go(3);
    EXPECT_EQ(sx_GetTrimString("NAME"), "new");
    inWriter([] { sx_GoTop(); });
    sx_Go(3);
    EXPECT_EQ(sx_GetTrimString("NAME"), "pending");
}

TEST_P(SxTwoAreas, WhatAnotherProcessCommitsBetweenTwoSeeks_IsSeenAtTheSecond) {
    // The other program opens the table itself and changes it through its own area.
    const auto inOtherProcess = [&](const std::function<void()>& change) {
        return test::inChildren(1, [&](int) {
            sx_Use(table_, "OTHER", kOpenShared, kDriverCdx);
            sx_SetOrder(sx_TagArea("CODE"));
            change();
            sx_Commit();
            sx_Close();
            return 0;
        });
    };
    EXPECT_TRUE(sx_Seek("B"));
    EXPECT_EQ(sx_GetTrimString("NAME"), "name B");

    // No key changes, so the index is as it was: the record is read anew all the same.
    ASSERT_TRUE(inOtherProcess([] {
        sx_Seek("B");
        sx_Replace("NAME", kReplaceText, std::string_view("renamed"));
    }));
    EXPECT_TRUE(sx_Seek("B"));
    EXPECT_EQ(sx_GetTrimString("NAME"), "renamed");

    ASSERT_TRUE(inOtherProcess([] {
        sx_Seek("D");
        sx_Replace("CODE", kReplaceText, std::string_view("E"));
        sx_AppendBlank();
        sx_Replace("CODE", kReplaceText, std::string_view("C"));
        sx_Replace("NAME", kReplaceText, std::string_view("appended"));
    }));
    EXPECT_FALSE(sx_Seek("D"));
    EXPECT_TRUE(sx_Seek("E"));
    EXPECT_EQ(sx_RecNo(), 2u);
    EXPECT_TRUE(sx_Seek("C"));
    EXPECT_EQ(sx_RecNo(), 3u);
    EXPECT_EQ(sx_GetTrimString("NAME"), "appended");
    EXPECT_EQ(codesInOrder(), (std::vector<std::string>{"B", "C", "E"}));
}

TEST_P(SxTwoAreas, ARecordChangedAfterASeek_IsReadAsItIsWhenAFieldIsAskedFor) {
    EXPECT_TRUE(sx_Seek("B"));
    inWriter([] {
        sx_Go(1);
        sx_Replace("CODE", kReplaceText, std::string_view("Z"));
        sx_Replace("NAME", kReplaceText, std::string_view("moved"));
        sx_Commit();
    });
    EXPECT_EQ(sx_RecNo(), 1u);
    EXPECT_EQ(sx_GetTrimString("CODE"), "Z");
    EXPECT_EQ(sx_GetTrimString("NAME"), "moved");
    EXPECT_FALSE(sx_Seek("B"));
}

TEST_P(SxTwoAreas, RecordAndFileLocksOfOneArea_HoldAgainstTheOther) {
    if (GetParam() == kOpenReadOnly)
        GTEST_SKIP() << "a read-only area takes no locks";
    inWriter([] { EXPECT_TRUE(sx_Rlock(1)); });
    EXPECT_FALSE(sx_Rlock(1));
    EXPECT_TRUE(sx_Rlock(2));
    sx_Go(1);
    try {
        sx_Replace("NAME", kReplaceText, std::string_view("mine"));
        sx_Commit();
        FAIL() << "a locked record was changed";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), kErrRecordLocked);
    }
    EXPECT_FALSE(sx_Flock());
    inWriter([] { sx_Unlock(0); });
    EXPECT_TRUE(sx_Rlock(1));
    inWriter([] { EXPECT_FALSE(sx_Flock()); });
    sx_Unlock(0);
    EXPECT_TRUE(sx_Flock());
    inWriter([] { EXPECT_FALSE(sx_Rlock(2)); });
}

INSTANTIATE_TEST_SUITE_P(ReaderMode, SxTwoAreas, ::testing::Values(kOpenShared, kOpenReadOnly),
                         [](const auto& info) { return info.param == kOpenShared ? "Shared" : "ReadOnly"; });

}  // namespace
}  // namespace xbase
