// The rollback journal under a write of two tables with memos and indexes: a process killed at any of its
// writes leaves files that the next open puts back byte for byte; a commit keeps the write; a live
// writer's journal is left alone; a journal torn in its header is ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Journal.h"
#include "support/ProcessHolder.h"
#include "support/TempDir.h"
#include "support/WriteKiller.h"

namespace xbase {
namespace {

using Files = std::map<std::string, std::string>;

class JournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"ARCH.DBF", "GOODS.DBF"}) {
            ASSERT_NE(sx_CreateNew(dir_.file(name), "NEW", kDriverCdx, 3), 0);
            sx_CreateField("CODE", "C", 10, 0);
            sx_CreateField("NAME", "C", 20, 0);
            sx_CreateField("NOTE", "M", 10, 0);
            ASSERT_TRUE(sx_CreateExec());
            sx_Use(dir_.file(name), "T", kOpenExclusive, kDriverCdx);
            for (int i = 0; i < 300; ++i)
                append("R" + std::to_string(i), std::string(40 + i % 50, 'm'));
            sx_IndexTag("", "CODE", "CODE", 0, false, "");
            sx_Close();
        }
        before_ = files();
    }
    void TearDown() override { workAreas().closeAll(); }

    static void append(const std::string& code, const std::string& note) {
        sx_AppendBlank();
        sx_Replace("CODE", kReplaceText, std::string_view(code));
        sx_Replace("NAME", kReplaceText, std::string_view("name " + code));
        sx_PutMemoBytes("NOTE", note);
    }
    // Every file of the folder by name, with its bytes.
    Files files() const {
        Files out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            out[e.path().filename().string()] = bytes.str();
        }
        return out;
    }
    // "" when the folder holds these files with these bytes; otherwise where it differs first.
    std::string differences(const Files& expected) const {
        const Files now = files();
        std::string out;
        for (const auto& [name, bytes] : expected) {
            const auto it = now.find(name);
            if (it == now.end()) {
                out += name + " missing; ";
            } else if (it->second != bytes) {
                size_t at = 0;
                while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at])
                    ++at;
                out += name + " differs at " + std::to_string(at) + " (" + std::to_string(it->second.size()) +
                       " bytes, " + std::to_string(bytes.size()) + " expected); ";
            }
        }
        for (const auto& [name, bytes] : now)
            if (!expected.count(name))
                out += name + " left; ";
        return out;
    }
    void putBack(const Files& files) const {
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : files)
            std::ofstream(dir_.file(name), std::ios::binary) << bytes;
    }
    // A write of both tables: records rewritten with longer memos, one deleted, new ones appended.
    void write() const {
        for (const char* name : {"ARCH.DBF", "GOODS.DBF"}) {
            sx_Use(dir_.file(name), name, kOpenExclusive, kDriverCdx);
            sx_SetOrder(sx_TagArea("CODE"));
            for (int i = 10; i < 290; i += 240) {
                ASSERT_TRUE(sx_Seek("R" + std::to_string(i)));
                sx_Replace("CODE", kReplaceText, std::string_view("X" + std::to_string(i)));
                sx_PutMemoBytes("NOTE", std::string(700, 'n'));
            }
            ASSERT_TRUE(sx_Seek("R5"));
            sx_Delete();
            for (int i = 0; i < 4; ++i)
                append("N" + std::to_string(i), std::string(200, 'a'));
            sx_Commit();
        }
    }
    // What a reader finds: the codes of a table in its index order.
    std::string codes(const char* name) const {
        sx_Use(dir_.file(name), "READ", kOpenReadOnly, kDriverCdx);
        sx_SetOrder(sx_TagArea("CODE"));
        std::string out;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out += sx_GetTrimString("CODE") + (sx_Deleted() ? "*" : "") + ",";
        sx_Close();
        return out;
    }
    void openBoth() const {
        for (const char* name : {"ARCH.DBF", "GOODS.DBF"}) {
            sx_Use(dir_.file(name), "OPEN", kOpenShared, kDriverCdx);
            sx_Close();
        }
    }

    testsupport::TempDir dir_{testsupport::MemoryTempBase()};
    Files before_;
};

struct Ending {
    const char* name;
    bool commit;
};

TEST_F(JournalTest, KilledAtAnyWrite_TheNextOpenPutsEveryFileBackByteForByte) {
    // The rollback's first writes are the commit's: only those of the playback are new.
    int before = 0;
    for (const Ending ending : {Ending{"commit", true}, Ending{"rollback", false}}) {
        const auto work = [&] {
            Journal journal;
            write();
            workAreas().closeAll();
            if (ending.commit)
                journal.commit();
            else
                journal.rollBack();
        };
        const int writes = testsupport::RunKilledAt(0, work);
        ASSERT_GT(writes, 10) << ending.name;
        if (ending.commit) {
            EXPECT_NE(differences(before_), "");
            EXPECT_NE(codes("GOODS.DBF").find("N3,"), std::string::npos);
        } else {
            EXPECT_EQ(differences(before_), "");
        }
        for (int k = before + 1; k <= writes; ++k) {
            putBack(before_);
            ASSERT_EQ(testsupport::RunKilledAt(k, work), -1) << ending.name << " " << k;
            openBoth();
            ASSERT_EQ(differences(before_), "")
                << ending.name << ": killed at write " << k << " of " << writes;
        }
        putBack(before_);
        before = writes;
    }
}

TEST_F(JournalTest, Commit_KeepsTheWriteAndLeavesNoJournal) {
    {
        Journal journal;
        write();
        workAreas().closeAll();
        journal.commit();
    }
    EXPECT_EQ(codes("ARCH.DBF").find("R10,"), std::string::npos);
    EXPECT_NE(codes("ARCH.DBF").find("X10,"), std::string::npos);
    EXPECT_NE(codes("ARCH.DBF").find("R5*,"), std::string::npos);
    for (const auto& [name, bytes] : files())
        EXPECT_EQ(name.find("JRNL"), std::string::npos) << name;
}

// A hard commit of a shared table under a journal is flushed at the journal's commit, through handles of
// the table and its memo the journal holds until then; without a journal nothing is held after the close.
TEST_F(JournalTest, AHardCommitUnderAJournalIsFlushedAtTheJournalsCommit) {
    const auto handles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    const auto writeShared = [&](const char* name) {
        sx_Use(dir_.file("ARCH.DBF"), "T", kOpenShared, kDriverCdx);
        sx_GoTop();
        sx_Replace("NAME", kReplaceText, std::string_view(name));
        sx_PutMemoBytes("NOTE", name);
        sx_Commit();
        sx_Close();
    };
    sx_SysProp(kPropHardCommit, 1);
    const auto closed = handles();
    writeShared("alone");
    EXPECT_EQ(handles(), closed);
    {
        Journal journal;
        writeShared("journaled");
        EXPECT_EQ(handles(), closed + 2);
        journal.commit();
    }
    EXPECT_EQ(handles(), closed);

    // A table left open hands its files to each journal that runs, not only to the first.
    sx_Use(dir_.file("ARCH.DBF"), "T", kOpenShared, kDriverCdx);
    const auto open = handles();
    for (const char* name : {"first", "second"}) {
        Journal journal;
        for (int i = 0; i < 2; ++i) {
            sx_GoTop();
            sx_Replace("NAME", kReplaceText, std::string_view(name));
            sx_Commit();
        }
        EXPECT_EQ(handles(), open + 2) << name;
        journal.commit();
    }
    sx_Close();
    sx_SysProp(kPropHardCommit, 0);
    sx_Use(dir_.file("ARCH.DBF"), "T", kOpenReadOnly, kDriverCdx);
    sx_GoTop();
    EXPECT_EQ(sx_GetTrimString("NAME"), "second");
    sx_Close();
}

TEST_F(JournalTest, ALiveWritersJournalIsLeftAloneAndPlayedBackOnceItsWriterIsGone) {
    {
        testsupport::ProcessHolder writer([&] {
            new Journal;  // held until the process ends, never committed
            sx_Use(dir_.file("ARCH.DBF"), "ARCH", kOpenExclusive, kDriverCdx);
            sx_Replace("NAME", kReplaceText, std::string_view("changed"));
            sx_Commit();
        });
        sx_Use(dir_.file("GOODS.DBF"), "GOODS", kOpenShared, kDriverCdx);
        sx_Close();
        bool journal = false;
        for (const auto& [name, bytes] : files())
            journal = journal || name.find("JRNL") == 0;
        EXPECT_TRUE(journal);
        EXPECT_THROW(sx_Use(dir_.file("ARCH.DBF"), "ARCH", kOpenShared, kDriverCdx), EngineError);
    }
    openBoth();
    EXPECT_EQ(differences(before_), "");
}

// A save closes a working table it wrote and opens it again before it commits: the journal's own handle
// holds none of the table's locks, so the reopening is not refused as by another user.
TEST_F(JournalTest, ATableWrittenAndClosedUnderTheJournalOpensAgainExclusively) {
    Journal journal;
    write();
    workAreas().closeAll();
    for (const char* name : {"ARCH.DBF", "GOODS.DBF"}) {
        ASSERT_NE(sx_Use(dir_.file(name), "AGAIN", kOpenExclusive, kDriverCdx), 0) << name;
        append("Z", "again");
        sx_Close();
    }
    journal.rollBack();
    EXPECT_EQ(differences(before_), "");
}

TEST_F(JournalTest, AJournalTornInItsHeaderIsIgnored) {
    for (const std::string& torn : {std::string(), std::string("TALVJRNL"), std::string(4096, '\x7f')}) {
        std::ofstream(dir_.file("JRNL4F2A9C.JNL"), std::ios::binary) << torn;
        openBoth();
        EXPECT_EQ(differences(before_), "") << torn.size();
    }
}

// A journal left by a writer that died, laid out byte by byte as the format stands, with its checksums
// made by a plain bitwise CRC-32: the next open of a table in its folder puts the old bytes back and cuts
// the file to its old length. Journals written before must stay readable by every later build.
TEST_F(JournalTest, AJournalOfTheStoredFormatIsPlayedBack) {
    const auto crc32 = [](const std::string& bytes) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : bytes) {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto le = [](uint64_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    const uint64_t nonce = 0x0123456789ABCDEFull;
    const auto entry = [&](char type, const std::string& payload) {
        const std::string body = type + le(payload.size(), 4) + payload;
        return body + le(crc32(le(nonce, 8) + body), 4);
    };
    const std::string entries =
        entry(1, le(7, 4) + le(5, 8) + "DATA.BIN") + entry(2, le(7, 4) + le(0, 8) + "hello");
    std::string head = std::string("TALVJRNL") + le(64, 4) + le(1, 4) + le(nonce, 8) + le(64 + entries.size(), 8);
    head.resize(60, '\0');
    head += le(crc32(le(0, 8) + head), 4);  // the header's own checksum starts from number 0
    std::ofstream(dir_.file("JRNL0A1B2C.JNL"), std::ios::binary) << head << entries;
    std::ofstream(dir_.file("DATA.BIN"), std::ios::binary) << "HELLO, changed after the journal";

    openBoth();
    std::ifstream in(dir_.file("DATA.BIN"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("JRNL0A1B2C.JNL")));
}

}  // namespace
}  // namespace xbase
