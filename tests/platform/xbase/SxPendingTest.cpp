// A change left in the record buffer reaches the table and every open tag at whatever ends it: the
// everyday "append blank, replace, ..., close" with no commit between, in exclusive and shared mode, over
// plain, FOR and UNIQUE tags of a CDX and over an NTX.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TempDir.h"

namespace xbase {
namespace {

// Applies each pending edit to a freshly built two-record table, ends the record buffer in one of
// several ways, and compares the table's tags with tags built anew from the same records. The sx_
// calls act on the selected work area, so the helpers pass no handle and depend on a table having
// been opened first. makeTable sets the format that open and the tag comparison read later, so it
// comes first in a round. The comparison runs while the area is still open, if the ending allows
// it, and again after an exclusive reopen.
struct TagSpecText {
    const char* name;
    const char* key;
    const char* forCondition;
    bool unique;
};

// CODE alone, the codes of flagged records, one record a first letter.
const TagSpecText kCdxTags[] = {
    {"CODE", "CODE", "", false},
    {"FLAGGED", "CODE", "FLAG", false},
    {"LETTER", "LEFT(CODE, 1)", "", true},
};

// Record numbers in the sequence of the selected order, leaving the area at end of file. A new
// table gives {1, 2} through CODE and {1} through FLAGGED.
std::vector<uint32_t> walk() {
    std::vector<uint32_t> recs;
    sx_GoTop();
    while (!sx_Eof()) {
        recs.push_back(sx_RecNo());
        sx_Skip(1);
    }
    return recs;
}

// How the record buffer is ended.
enum class End { Close, CloseAll, Commit, GoTop, Skip, SetOrder, Pack, Exit };

const char* endName(End e) {
    switch (e) {
        case End::Close:
            return "close";
        case End::CloseAll:
            return "close all";
        case End::Commit:
            return "commit";
        case End::GoTop:
            return "go top";
        case End::Skip:
            return "skip";
        case End::SetOrder:
            return "set order";
        case End::Pack:
            return "pack";
        case End::Exit:
            return "exit";
    }
    return "";
}

struct Edit {
    const char* name;
    std::function<void()> apply;  // on the table "B" (flagged), "D" (not flagged), no commit
};

void replaceCode(const char* code) {
    sx_Replace("CODE", kReplaceText, std::string_view(code));
}
void replaceFlag(bool on) {
    sx_Replace("FLAG", kReplaceLogical, on);
}

// Built once and shared by all rounds. The lambdas capture nothing and address records by number,
// so each needs the state makeTable leaves: record 1 is "B" flagged, record 2 is "D" not flagged.
const std::vector<Edit>& edits() {
    static const std::vector<Edit> list = {
        {"append, one replace",
         [] {
             sx_AppendBlank();
             replaceCode("A");
         }},
        {"append, two replaces, FOR turns true",
         [] {
             sx_AppendBlank();
             replaceCode("A");
             replaceFlag(true);
         }},
        {"two appends",
         [] {
             // The second append starts while "C" is still uncommitted, so it has to save that
             // record itself. By CODE the records then run 4, 1, 3, 2.
             sx_AppendBlank();
             replaceCode("C");
             sx_AppendBlank();
             replaceCode("A");
         }},
        {"key changed",
         [] {
             sx_Go(1);
             replaceCode("Z");
         }},
        {"FOR turns false",
         [] {
             // Record 1 is the one flagged record, so FLAGGED must end up empty although the key
             // CODE did not change.
             sx_Go(1);
             replaceFlag(false);
         }},
        {"key and FOR, two replaces",
         [] {
             // The record enters FLAGGED under its new key "A", not the old "D", so that tag walks
             // as 2, 1.
             sx_Go(2);
             replaceCode("A");
             replaceFlag(true);
         }},
        {"unique key moves to another record",
         [] {
             // Record 2 gives up the letter "D" and takes "B", which record 1 already holds in the
             // unique tag.
             sx_Go(2);
             replaceCode("B2");
         }},
        {"deleted",
         [] {
             sx_Go(1);
             sx_Delete();
         }},
    };
    return list;
}

class SxPending : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = environment(); }
    void TearDown() override {
        workAreas().closeAll();
        environment() = saved_;
    }

    // A table of two records, "B" flagged and "D" not, with its tags; closed.
    void makeTable(bool ntx) {
        ntx_ = ntx;
        // All rounds share one directory, so files of the previous round go first. No area may
        // still have them open.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove(entry.path());
        table_ = dir_.file(ntx ? "codes_n.dbf" : "codes.dbf");
        const int driver = ntx ? kDriverNtx : kDriverCdx;
        ASSERT_NE(sx_CreateNew(table_, "NEW", driver, 2), 0);
        sx_CreateField("CODE", "C", 10, 0);
        sx_CreateField("FLAG", "L", 1, 0);
        ASSERT_TRUE(sx_CreateExec());
        sx_Use(table_, "CODES", kOpenExclusive, driver);
        for (const auto& [code, flag] : {std::pair{"B", true}, std::pair{"D", false}}) {
            sx_AppendBlank();
            replaceCode(code);
            replaceFlag(flag);
        }
        // CDX tags are given no file name and land in codes.cdx beside the table, while the NTX
        // key gets a file of its own.
        if (ntx)
            sx_IndexTag(dir_.file("code.ntx"), "CODE", "CODE", 0, false, "");
        else
            for (const TagSpecText& t : kCdxTags)
                sx_IndexTag("", t.name, t.key, t.unique ? kIndexUnique : 0, false, t.forCondition);
        sx_Close();
    }

    // The CDX tags come along with the table, but an NTX file has to be opened by name.
    void open(int mode) {
        sx_Use(table_, "CODES", mode, ntx_ ? kDriverNtx : kDriverCdx);
        if (ntx_)
            sx_IndexOpen(dir_.file("code.ntx"));
    }

    std::vector<TagSpecText> tags() const {
        if (ntx_)
            return {{"CODE", "CODE", "", false}};
        return {std::begin(kCdxTags), std::end(kCdxTags)};
    }

    // Every open tag walks as the same tag built afresh from the table.
    void expectTagsEqualFreshBuilds(const char* when) {
        SCOPED_TRACE(when);
        for (const TagSpecText& t : tags()) {
            SCOPED_TRACE(t.name);
            // The kept tag is walked before the fresh one is built. The second walk names no
            // order, so it relies on the build leaving FRESH selected.
            sx_SetOrder(sx_TagArea(t.name));
            const std::vector<uint32_t> kept = walk();
            const std::string fresh = dir_.file("fresh.cdx");
            sx_IndexTag(fresh, "FRESH", t.key, t.unique ? kIndexUnique : 0, false, t.forCondition);
            EXPECT_EQ(kept, walk());
            // This closes the table's own index along with the fresh one, so the index is opened
            // again below before the next tag is looked up.
            sx_CloseIndexes();
            std::filesystem::remove(fresh);
            if (ntx_)
                sx_IndexOpen(dir_.file("code.ntx"));
            else
                sx_IndexOpen(dir_.file("codes.cdx"));
        }
    }

    // Ends the buffer; answers whether the area is still open.
    bool end(End how) {
        switch (how) {
            case End::Close:
                sx_Close();
                return false;
            case End::CloseAll:
                workAreas().closeAll();
                return false;
            case End::Commit:
                sx_Commit();
                return true;
            case End::GoTop:
                sx_GoTop();
                return true;
            case End::Skip:
                sx_Skip(1);
                return true;
            case End::SetOrder:
                sx_SetOrder(0);
                return true;
            case End::Pack:
                sx_Pack();
                return true;
            // Exit is played out in a child process, so nothing is left to do here and the area
            // counts as closed.
            case End::Exit:
                break;
        }
        return false;
    }

    // The program ends without closing anything: the engine's own shutdown writes the buffer.
    void editInAProgramThatExits(int mode, const Edit& edit) {
        // Output still buffered at the fork would be copied into the child and written a second
        // time when it exits.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            open(mode);
            sx_SetOrder(1);
            edit.apply();
            // std::exit runs the destructors of static objects, which is the shutdown under test,
            // but not those of the fixture, so the directory stays for the parent to examine.
            std::exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The parent has waited for the child by now, so the table is complete on disk before it
        // is reopened.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    testsupport::TempDir dir_;
    Environment saved_;
    std::string table_;
    bool ntx_ = false;
};

// One case for each format and open mode, so that ctest runs the four side by side.
class SxPendingEnds : public SxPending, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(SxPendingEnds, ChangeLeftInTheBuffer_ReachesEveryTagWhateverEndsIt) {
    const End ends[] = {End::Close, End::CloseAll, End::Commit, End::GoTop,
                        End::Skip,  End::SetOrder, End::Pack,   End::Exit};
    const auto [ntx, mode] = GetParam();
    for (const Edit& edit : edits()) {
        for (End how : ends) {
            // Pack is tried in exclusive mode alone, which leaves 56 rounds for shared mode
            // against 64 for exclusive.
            if (how == End::Pack && mode != kOpenExclusive)
                continue;
            SCOPED_TRACE(std::string(ntx ? "NTX, " : "CDX, ") +
                         (mode == kOpenShared ? "shared, " : "exclusive, ") + edit.name + ", " +
                         endName(how));
            makeTable(ntx);
            if (how == End::Exit) {
                editInAProgramThatExits(mode, edit);
            } else {
                open(mode);
                sx_SetOrder(1);
                edit.apply();
                if (end(how))
                    expectTagsEqualFreshBuilds("before the close");
            }
            // An area that the ending left open would stand in the way of the exclusive reopen.
            workAreas().closeAll();
            open(kOpenExclusive);
            expectTagsEqualFreshBuilds("after a reopen");
            workAreas().closeAll();
            // Stops at the first failing combination, so that its trace is not buried under those
            // of later rounds.
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FormatsAndModes, SxPendingEnds,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(kOpenExclusive, kOpenShared)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Ntx" : "Cdx") +
                                    (std::get<1>(info.param) == kOpenShared ? "Shared" : "Exclusive");
                         });

// The values themselves are in the table after the close, however many replaces preceded it.
TEST_F(SxPending, AppendsAndReplacesWithoutCommit_AreInTheTableAndItsCodeTagAfterTheClose) {
    for (int mode : {kOpenExclusive, kOpenShared}) {
        SCOPED_TRACE(mode == kOpenShared ? "shared" : "exclusive");
        makeTable(false);
        open(kOpenExclusive);
        sx_Zap();
        sx_Close();
        open(mode);
        sx_AppendBlank();
        replaceCode("B");
        sx_AppendBlank();
        // Both replaces hit the same pending record, so "X" must show up neither in the table nor
        // as a leftover key in the tag.
        replaceCode("X");
        replaceCode("A");
        sx_Close();
        open(kOpenShared);
        sx_SetOrder(sx_TagArea("CODE"));
        std::vector<std::string> codes;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            codes.push_back(sx_GetTrimString("CODE"));
        // The records were appended as "B", "A", so this sequence can come from the tag but not
        // from the file order.
        EXPECT_EQ(codes, (std::vector<std::string>{"A", "B"}));
        workAreas().closeAll();
    }
}

}  // namespace
}  // namespace xbase
