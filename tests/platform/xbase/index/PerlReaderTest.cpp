// Index files written here read the same in Debian's Perl XBase::Index (when it is installed): the same
// keys in the same order. That reader needs each tag's key type, and walks descending CDX tags ascending.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "IndexTestSupport.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/KeySorter.h"
#include "platform/xbase/index/NtxIndex.h"

namespace xbase {
namespace {

bool perlReaderInstalled() {
    // Loads the module and runs an empty program. A missing perl also gives a nonzero status, so
    // in both cases the tests are skipped and do not fail.
    return std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0;
}

// Both sides are turned into this form, so that keys compare as plain strings whatever their type.
struct PerlEntry {
    std::string key;  // character keys as the bytes, numeric ones as the printed number
    uint32_t rec = 0;
};

// Runs the reader over one tag; each line of its output is the key (hex for character keys) and the record.
std::vector<PerlEntry> readWithPerl(const test::TempDir& dir, const std::string& file, const std::string& tag,
                                    char type) {
    const std::string script = dir.file("dump.pl");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before perl runs it. An empty tag name leaves the tag option out, as the NTX test
    // needs.
    std::ofstream(script)
        << "use XBase::Index;\n"
           "my ($file, $tag, $type) = @ARGV;\n"
           "my @opt = ($tag ne '' ? (tag => $tag) : ());\n"
           "my $i = new XBase::Index $file, @opt, type => $type or die XBase::Index->errstr;\n"
           "$i->prepare_select;\n"
           "while (my ($k, $r) = $i->fetch) {\n"
           "  print(($type eq 'C' ? unpack('H*', $k) : sprintf('%.4f', $k)), \"\\t$r\\n\");\n"
           "}\n";
    // The quotes keep an empty tag name as an argument of its own, so the type stays the third
    // one. Error output joins the normal output, so that a failing run shows its message in the
    // check of the exit status.
    const std::string command =
        "/usr/bin/perl " + script + " '" + file + "' '" + tag + "' " + std::string(1, type) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << out;
    std::vector<PerlEntry> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // A line such as "4142", a tab and "7" becomes the key "AB" with record 7 for a character
        // tag; for other types the text before the tab is kept as it is.
        const auto tab = line.find('\t');
        PerlEntry e;
        e.rec = static_cast<uint32_t>(std::stoul(line.substr(tab + 1)));
        const std::string key = line.substr(0, tab);
        if (type == 'C') {
            for (size_t i = 0; i + 1 < key.size(); i += 2)
                e.key += static_cast<char>(std::stoi(key.substr(i, 2), nullptr, 16));
        } else {
            e.key = key;
        }
        entries.push_back(e);
    }
    return entries;
}

// The reader gives CDX character keys without their trailing blanks, so ours lose them before the
// comparison.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string printed(double v) {
    char buf[64];
    // Must keep the same format as the sprintf in the script, because numbers are compared as
    // text.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Our entries in ascending key order, as the reader should list them.
std::vector<PerlEntry> ourEntries(IndexTag& tag, bool ntx) {
    std::vector<PerlEntry> out;
    for (auto e = tag.first(); e; e = tag.next(*e)) {
        PerlEntry p;
        p.rec = e->rec;
        // The key type decides how the bytes are decoded, so it has to be right on the tag before
        // this is called; for a reopened CDX file the test sets it with setKeyType.
        switch (tag.keyFormat().type) {
            case KeyType::Character:
                // NTX keys keep their padding, since the reader returns them at full length.
                p.key = ntx ? e->key : trimmed(e->key);
                break;
            case KeyType::Numeric:
                p.key = printed(ntx ? ntxNumericValue(e->key) : cdxNumericValue(e->key));
                break;
            case KeyType::Date:
                // A date is printed as its day number, such as 2451545.0000, because the script
                // prints anything but type C as a number.
                p.key = printed(static_cast<double>(cdxDateValue(e->key)));
                break;
            case KeyType::Logical:
                p.key = e->key;
                break;
        }
        out.push_back(p);
    }
    if (!ntx && tag.definition().descending)
        std::reverse(out.begin(), out.end());
    return out;
}

void expectSame(const std::vector<PerlEntry>& perl, const std::vector<PerlEntry>& ours) {
    // The sizes are checked first so that the loop cannot index past the end of the shorter list.
    // The assertions inside the loop stop at the first difference and so avoid thousands of
    // follow-up failures.
    ASSERT_EQ(perl.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(perl[i].rec, ours[i].rec) << i;
        ASSERT_EQ(perl[i].key, ours[i].key) << i;
    }
}

TEST(PerlReader, ReadsOurCdxTagsWithTheSameKeysInTheSameOrder) {
    if (!perlReaderInstalled())
        GTEST_SKIP() << "Perl XBase::Index is not installed";
    test::TempDir dir;
    const std::string path = dir.file("our.cdx");
    {
        // The file object lives only in this block, so it is closed before it is opened again
        // below and read by perl.
        auto file = CdxFile::create(path, IndexOpenMode::Exclusive);
        // This reference is used after more tags have been added, so addTag must not invalidate
        // the references it returned earlier.
        CdxTag& name = file->addTag({"NAME", "NAME", "", false, false}, {KeyType::Character, 20, 0});
        CdxTag& summa = file->addTag({"SUMMA", "SUMMA", "", false, false}, {KeyType::Numeric, 8, 0});
        CdxTag& sumdesc = file->addTag({"SUMDESC", "SUMMA", "", false, true}, {KeyType::Numeric, 8, 0});
        CdxTag& data = file->addTag({"DATA", "DATA", "", false, false}, {KeyType::Date, 8, 0});
        CdxTag& uname = file->addTag({"UNAME", "NAME", "", true, false}, {KeyType::Character, 20, 0});
        std::mt19937 rng(4);
        // Cyrillic in CP866 bytes, updated one by one; the unique tag built in one go.
        KeySorter sorter(20, true);
        for (uint32_t r = 1; r <= 6000; ++r) {
            std::string text;
            // The bound is drawn again before each letter. The text has at least one and at most
            // 12 bytes, so it always fits the 20-byte key, with blanks after it.
            for (int i = 0; i < 1 + static_cast<int>(rng() % 12); ++i)
                text += static_cast<char>(0x80 + rng() % 48);
            const std::string key = characterKey(text, 20);
            name.insert(key, r);
            sorter.add(key, r);
            // The cast to int comes before the subtraction, as unsigned arithmetic would wrap for
            // values under 100000. The sums run from -1000.00 to 999.99.
            summa.insert(cdxNumericKey((static_cast<int>(rng() % 200000) - 100000) / 100.0), r);
            // Only 50 different values, -25.5 to 23.5, are spread over 6000 records, so long
            // groups of equal keys test the order by record.
            sumdesc.insert(cdxNumericKey(static_cast<double>(rng() % 50) - 25.5), r);
            // Every seventh record has an empty date; the rest fall within 9000 days from 1
            // January 2000.
            data.insert(cdxDateKey(r % 7 == 0 ? 0 : 2451545 + static_cast<int64_t>(rng() % 9000)), r);
        }
        // The sorter was created as unique, so repeated names are dropped while sorting and the
        // build receives one entry for each key.
        uname.build(sorter);
    }
    auto file = CdxFile::open(path, IndexOpenMode::ReadOnly);
    const std::pair<const char*, char> tags[] = {
        {"NAME", 'C'}, {"SUMMA", 'N'}, {"SUMDESC", 'N'}, {"DATA", 'N'}, {"UNAME", 'C'}};
    for (auto [name, type] : tags) {
        SCOPED_TRACE(name);
        CdxTag& tag = *file->findTag(name);
        // Tells the reopened tag how ourEntries must decode its keys. DATA differs on the two
        // sides: perl reads it as a number, while here it needs the date decoder.
        tag.setKeyType(std::string(name) == "DATA" ? KeyType::Date
                       : type == 'N'               ? KeyType::Numeric
                                                   : KeyType::Character);
        expectSame(readWithPerl(dir, path, name, type), ourEntries(tag, false));
    }
}

TEST(PerlReader, ReadsOurNtxFilesWithTheSameKeysInTheSameOrder) {
    if (!perlReaderInstalled())
        GTEST_SKIP() << "Perl XBase::Index is not installed";
    test::TempDir dir;
    std::mt19937 rng(8);
    auto text = NtxIndex::create(dir.file("name.ntx"), IndexOpenMode::Exclusive,
                                 {"NAME", "NAME", "", false, false}, {KeyType::Character, 14, 0});
    // Twelve characters with four decimals leave room for the largest magnitude used here,
    // 1000.0000, which takes nine.
    auto number = NtxIndex::create(dir.file("kurs.ntx"), IndexOpenMode::Exclusive,
                                   {"KURS", "KURS", "", false, false}, {KeyType::Numeric, 12, 4});
    for (uint32_t r = 1; r <= 4000; ++r) {
        std::string t;
        for (int i = 0; i < 14; ++i)
            t += static_cast<char>(r % 5 == 0 ? 'A' + rng() % 26 : 0xA0 + rng() % 16);
        text->insert(t, r);
        // The values run from -1000.000 to 999.999, so both the mapped negative digits and the
        // plain positive ones are read by perl.
        number->insert(ntxNumericKey((static_cast<int>(rng() % 2000000) - 1000000) / 1000.0, 12, 4), r);
    }
    // Both indexes are still open while perl reads their files, so this relies on the inserts
    // having already reached the disk.
    expectSame(readWithPerl(dir, dir.file("name.ntx"), "", 'C'), ourEntries(*text, true));
    expectSame(readWithPerl(dir, dir.file("kurs.ntx"), "", 'N'), ourEntries(*number, true));
}

}  // namespace
}  // namespace xbase
