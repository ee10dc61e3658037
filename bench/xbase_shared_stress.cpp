// Stress run of several programs changing one shared table at once: child processes make random changes
// to a copy of the klient table (appends, key fields, deletes) through the sx_ entry points, some under a
// record lock they take, some under the lock a change takes by itself, some from two areas of one process.
// Between their changes they seek the keys of random records in random orders and step on from there, as
// pickers and browses do while others write: a record a seek finds must have the key sought. After each
// round the parent checks every tag of the structural index: its tree is whole, and its entries are
// exactly the keys of the table's records, in order. Not a timing: it counts the rounds that left a
// damaged or a wrong tag or had a process fail, and fails when there was one.
//
//   bench_xbase_shared_stress [rounds=100] [processes=4] [changes=3000] [fixtures folder]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/xbase/IndexBinding.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Table.h"

namespace fs = std::filesystem;
using namespace xbase;

namespace {

std::string ansi(const std::string& utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp1251);
}

// One random change of the selected area's table; a record another user holds is tried again later.
void randomChange(std::mt19937& rng, bool lockFirst) {
    static const char* const names[] = {"Иванов", "Петров", "Сидоров", "Ёлкин", "Щукин", "ivanov"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int op = pick(12);
    if (op == 0) {
        sx_AppendBlank();
        // Half the new records keep their blank keys until a later change: others change the table
        // meanwhile.
        if (pick(2)) {
            sx_Commit();
            sx_Unlock(0);
            return;
        }
    } else {
        const uint32_t rec = 1 + static_cast<uint32_t>(pick(static_cast<int>(sx_RecCount())));
        sx_Go(rec);
        if (lockFirst && !sx_Rlock(rec))
            return;
    }
    try {
        switch (op % 4) {
            case 0:
                sx_Replace("KOD", kReplaceText,
                           std::string_view(ansi(std::to_string(pick(3000)) + (pick(2) ? "Я" : ""))));
                break;
            case 1:
                sx_Replace(
                    "NAME", kReplaceText,
                    std::string_view(ansi(std::string(names[pick(6)]) + " " + std::to_string(pick(40)))));
                break;
            case 2: {
                const std::string date = pick(3)
                                             ? std::to_string(2000 + pick(25)) + "0" +
                                                   std::to_string(1 + pick(9)) + "1" + std::to_string(pick(9))
                                             : "";
                sx_Replace("DATA", kReplaceText, std::string_view(date));
                sx_Replace("SUMMA", kReplaceDouble, (pick(2000000) - 1000000) / 100.0);
                break;
            }
            case 3:
                sx_Replace("FLAG", kReplaceLogical, pick(2) == 1);
                if (pick(2))
                    sx_Delete();
                else
                    sx_Recall();
                break;
        }
        sx_Commit();
    } catch (const EngineError& e) {
        if (e.code() != kErrRecordLocked)
            throw;
    }
    sx_Unlock(0);
}

// A seek of a random record's key in a random order of the selected area, and a few steps on.
void randomLookup(std::mt19937& rng) {
    int orders = 0;
    while (!sx_TagName(orders + 1).empty())
        ++orders;
    if (orders == 0)
        return;
    sx_SetOrder(1 + static_cast<int>(rng() % static_cast<unsigned>(orders)));
    sx_Go(1 + static_cast<uint32_t>(rng() % sx_RecCount()));
    const std::string key = sx_KeyData();
    if (key.empty())
        return;
    // Another user may change the record first; what a seek finds has the key all the same.
    if (sx_Seek(key) && sx_KeyData() != key)
        throw std::runtime_error("seek of \"" + key + "\" in order " + sx_TagName(sx_IndexOrd()) +
                                 " found record " + std::to_string(sx_RecNo()) + " of key \"" + sx_KeyData() +
                                 "\"");
    for (int step = static_cast<int>(rng() % 4); step > 0 && !sx_Eof(); --step)
        sx_Skip(1);
}

int child(const std::string& table, unsigned seed, int changes) {
    std::mt19937 rng(seed);
    const bool twoAreas = seed % 3 == 0;
    const int first = sx_Use(table, "K1", kOpenShared, kDriverCdx);
    sx_SetTranslate(true);
    const int second = twoAreas ? sx_Use(table, "K2", kOpenShared, kDriverCdx) : first;
    sx_SetTranslate(true);
    for (int i = 0; i < changes; ++i) {
        sx_Select(rng() % 2 ? first : second);
        if (rng() % 2)
            randomLookup(rng);
        randomChange(rng, rng() % 4 != 0);
    }
    workAreas().closeAll();
    return 0;
}

// What is wrong with the tags of the table's structural index; empty when every tag is right.
std::string checkTags(const std::string& path) {
    auto table = Table::open(path, OpenMode::Exclusive, TableKind::Fox);
    TableIndexes indexes(*table, TextPage::Cp866);
    indexes.openStructural();
    std::string faults;
    const uint32_t count = table->recCount();
    for (int n = 1; n <= indexes.orderCount(); ++n) {
        TagBinding& order = indexes.order(n);
        IndexTag& tag = order.tag();
        try {
            tag.verify();
            std::set<std::pair<std::string, uint32_t>> expected;
            std::map<std::string, uint32_t> firstOfKey;
            std::string record;
            for (uint32_t rec = 1; rec <= count && table->readRecord(rec, record); ++rec) {
                auto key = order.keys().keyOf(record, rec);
                if (!key)
                    continue;
                if (!tag.definition().unique)
                    expected.emplace(*key, rec);
                else if (firstOfKey.emplace(*key, rec).second)
                    expected.emplace(*key, rec);
            }
            std::vector<KeyEntry> want;
            for (const auto& [key, rec] : expected)
                want.push_back(KeyEntry{key, rec});
            if (tag.definition().descending)
                std::reverse(want.begin(), want.end());
            std::vector<KeyEntry> have;
            for (auto e = tag.first(); e; e = tag.next(*e))
                have.push_back(*e);
            if (have != want)
                faults += "tag " + order.name() + ": " + std::to_string(have.size()) + " entries, " +
                          std::to_string(want.size()) + " expected, not the same\n";
        } catch (const IndexError& e) {
            faults += std::string(e.what()) + "\n";
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    const int processes = argc > 2 ? std::atoi(argv[2]) : 4;
    const int changes = argc > 3 ? std::atoi(argv[3]) : 3000;
    const fs::path fixtures = argc > 4
                                  ? fs::path(argv[4])
                                  : fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/xbase";
    const fs::path dir = fs::temp_directory_path() / ("xbase-shared-stress-" + std::to_string(::getpid()));
    int bad = 0;
    for (int round = 0; round < rounds; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"klient.dbf", "klient.fpt", "klient.cdx"}) {
            fs::copy_file(fixtures / f, dir / f);
            fs::permissions(dir / f, fs::perms::owner_write, fs::perm_options::add);
        }
        const std::string table = (dir / "klient.dbf").string();
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                int status = 1;
                try {
                    status = child(table, static_cast<unsigned>(round * processes + p), changes);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "round %d, process %d: %s\n", round, p, e.what());
                }
                ::_exit(status);
            }
            children.push_back(pid);
        }
        bool childFailed = false;
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            childFailed = childFailed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        std::string faults;
        try {
            faults = checkTags(table);
        } catch (const std::exception& e) {
            faults = e.what();
        }
        if (childFailed || !faults.empty()) {
            ++bad;
            std::printf("round %d: %s%s", round, childFailed ? "a process failed\n" : "", faults.c_str());
        }
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    std::printf("%d of %d rounds left a damaged or wrong tag\n", bad, rounds);
    return bad == 0 ? 0 : 1;
}
