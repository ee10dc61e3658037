// dbftool: the project's own tool for its DBF data.
//   dbftool create TABLE.DBF STRUCTURE.TXT [--ntx]   a new empty table from a structure text
//   dbftool load TABLE.DBF ROWS.CSV [INDEX.NTX ...] [--cp 866|1251] [--ntx]
//                                                    append the rows of a CSV file through the table's
//                                                    structural CDX, or the NTX files named
//   dbftool dump TABLE.DBF [--cp 866|1251] [--all] [--tag TAG]   the rows as CSV on standard output,
//                                                    in the order of a tag when one is named
//   dbftool index TABLE.DBF TAG KEY [--cp 866|1251] [--ntx]
//                                                    build (or rebuild) a tag of the structural CDX,
//                                                    or with --ntx the index TAG.NTX beside the table
//   dbftool make TABLE.DBF STRUCTURE.TXT [ROWS.CSV] [--key TAG KEY] [--cp 866|1251] [--ntx]
//                                                    create, load and index in one run
//   dbftool encrypt TABLE.DBF                        encipher a table with the password given as the
//                                                    first line of standard input (never an argument,
//                                                    which others can see); an enciphered one is left
// A structure text has one field a line: name, type letter, width and decimals, separated by blanks or
// commas ("KOD C 10 0"); empty lines and lines starting with "#" are skipped. CSV files are UTF-8 with a
// first line of field names; dates are YYYYMMDD, logicals T or F. Tables hold CP866 text unless
// --cp 1251 is given. A load either adds every row or leaves the table as it was.
#include "TagOrder.h"

#include "platform/win/CodePage.h"
#include "platform/win/ReplaceFiles.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/EngineFile.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/dbf/Table.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace xbase;

namespace {

struct Options {
    std::string command;
    std::vector<std::string> files;
    win::CodePage page = win::CodePage::Cp866;
    int driver = kDriverCdx;
    bool all = false;
    std::string tag;
    std::string keyTag, keyExpression;  // make --key
};

[[noreturn]] void usage() {
    std::cerr << "usage: dbftool create TABLE.DBF STRUCTURE.TXT [--ntx]\n"
                 "       dbftool load TABLE.DBF ROWS.CSV [INDEX.NTX ...] [--cp 866|1251] [--ntx]\n"
                 "       dbftool dump TABLE.DBF [--cp 866|1251] [--all] [--tag TAG] [--ntx]\n"
                 "       dbftool index TABLE.DBF TAG KEY [--cp 866|1251] [--ntx]\n"
                 "       dbftool make TABLE.DBF STRUCTURE.TXT [ROWS.CSV] [--key TAG KEY] [--cp 866|1251] "
                 "[--ntx]\n"
                 "       dbftool encrypt TABLE.DBF   (the password on standard input)\n";
    std::exit(2);
}

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ntx") {
            o.driver = kDriverNtx;
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--key" && i + 2 < argc) {
            o.keyTag = argv[++i];
            o.keyExpression = argv[++i];
        } else if (a == "--tag" && i + 1 < argc) {
            o.tag = argv[++i];
        } else if (a == "--cp" && i + 1 < argc) {
            const std::string cp = argv[++i];
            if (cp == "866")
                o.page = win::CodePage::Cp866;
            else if (cp == "1251")
                o.page = win::CodePage::Cp1251;
            else
                usage();
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.files.push_back(a);
        }
    }
    return o;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- CSV -----------------------------------------------------------------------------------------

// Splits CSV text into rows of cells: quotes around a cell, doubled quotes inside, line breaks inside
// quotes kept.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !cell.empty()) {
                row.push_back(std::move(cell));
                rows.push_back(std::move(row));
            }
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (quoted)
        throw std::runtime_error("CSV: a quote is not closed");
    if (any || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string csvCell(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// --- commands ------------------------------------------------------------------------------------

int create(const Options& o) {
    if (o.files.size() != 2)
        usage();
    std::vector<FieldSpec> fields;
    std::istringstream lines(readText(o.files[1]));
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        for (char& c : line)
            if (c == ',' || c == '\t' || c == '\r')
                c = ' ';
        std::istringstream words(line);
        FieldSpec f;
        std::string type;
        if (!(words >> f.name) || f.name[0] == '#')
            continue;
        if (!(words >> type >> f.width) || type.size() != 1)
            throw std::runtime_error(o.files[1] + ":" + std::to_string(lineNo) +
                                     ": expected NAME TYPE WIDTH [DECIMALS]");
        words >> f.decimals;
        f.type = type[0];
        fields.push_back(f);
    }
    Table::create(o.files[0], fields, o.driver == kDriverCdx ? TableKind::Fox : TableKind::Clipper);
    return 0;
}

// Rows go into copies of the table, its memo file and its indexes (the structural CDX, or the NTX files
// named after the rows), appended through those indexes; only a complete load puts the copies in place,
// all together, so a failed one leaves every file as it was.
int load(const Options& o) {
    if (o.files.size() < 2)
        usage();
    const auto rows = parseCsv(readText(o.files[1]));
    if (rows.empty())
        return 0;
    const std::string table = resolveFilePath(o.files[0]);
    const TableKind kind = o.driver == kDriverCdx ? TableKind::Fox : TableKind::Clipper;
    const std::filesystem::path dir = std::filesystem::path(table).parent_path();
    const auto besideAs = [&](const std::string& prefix, const std::string& path) {
        return (dir / (prefix + std::filesystem::path(path).filename().string())).string();
    };
    // The table first: it is the file readers open, so it is the first to go aside and the last to come.
    std::vector<win::FileReplacement> files;
    const auto addFile = [&](const std::string& path) {
        files.push_back({path, besideAs("~load_", path), besideAs("~old_", path)});
    };
    addFile(table);
    std::vector<std::string> ntx;
    {
        auto t = Table::open(table, OpenMode::Exclusive, kind);
        if (t->memoFile())
            addFile(t->memoFile()->path());
        if (kind == TableKind::Fox) {
            if (const std::string cdx = resolveFilePath(withExtension(table, ".CDX")); fileExists(cdx))
                addFile(cdx);
        }
        for (size_t i = 2; i < o.files.size(); ++i) {
            const std::string path = resolveFilePath(o.files[i]);
            if (!fileExists(path))
                throw std::runtime_error("no index file " + o.files[i]);
            addFile(path);
            ntx.push_back(files.back().fresh);
        }
        // Copied while the table is held, so that no other program changes it half-way.
        for (const win::FileReplacement& f : files)
            std::filesystem::copy_file(f.target, f.fresh, std::filesystem::copy_options::overwrite_existing);
    }
    const std::string& staging = files.front().fresh;
    const auto dropCopies = [&] {
        for (const win::FileReplacement& f : files) {
            std::error_code ec;
            std::filesystem::remove(f.fresh, ec);
        }
    };
    // Messages name the table, not its working copy.
    const auto named = [&](std::string what) {
        for (const win::FileReplacement& f : files)
            if (const size_t at = what.find(f.fresh); at != std::string::npos)
                what.replace(at, f.fresh.size(), f.target);
        return what;
    };
    try {
        sx_Use(staging, "LOAD", kOpenExclusive, o.driver);
        // CP866 tables are written translated, so that their keys are computed as the program and the
        // index command compute them; the text then goes in as CP1251.
        const bool translate = o.page == win::CodePage::Cp866;
        sx_SetTranslate(translate);
        for (const std::string& index : ntx)
            sx_IndexOpen(index);
        const std::vector<std::string>& names = rows[0];
        for (const std::string& n : names)
            if (sx_FieldNum(n) == 0)
                throw std::runtime_error(o.files[1] + ": no field " + n + " in " + o.files[0]);
        for (size_t r = 1; r < rows.size(); ++r) {
            sx_AppendBlank();
            for (size_t c = 0; c < rows[r].size() && c < names.size(); ++c) {
                const std::string bytes =
                    win::fromUtf8(rows[r][c], translate ? win::CodePage::Cp1251 : o.page);
                const int type = sx_FieldType(names[c]) == "M" ? kReplaceMemo : kReplaceText;
                try {
                    sx_Replace(names[c], type, std::string_view(bytes));
                } catch (const std::exception& e) {
                    throw std::runtime_error(o.files[1] + ", row " + std::to_string(r + 1) + ", field " +
                                             names[c] + ": " + named(e.what()));
                }
            }
        }
        sx_Commit();
        sx_Close();
    } catch (const std::runtime_error&) {
        workAreas().closeAll();
        dropCopies();
        throw;
    } catch (const std::exception& e) {
        workAreas().closeAll();
        dropCopies();
        throw std::runtime_error(o.files[1] + ": " + named(e.what()));
    }
    if (const auto failure = win::replaceFiles(files)) {
        dropCopies();
        const win::FileReplacement& f = files[failure->index];
        throw std::runtime_error("cannot put the loaded " + f.target + " in place: " +
                                 std::strerror(failure->errorNumber) +
                                 (failure->restored ? "; the files are as they were"
                                                    : "; the old file waits as " + f.backup));
    }
    return 0;
}

int dump(const Options& o) {
    if (o.files.size() != 1)
        usage();
    sx_Use(o.files[0], "DUMP", kOpenReadOnly, o.driver);
    // CP866 tables are read translated, so that key expressions see the table's code page; the text
    // then comes as CP1251.
    sx_SetTranslate(o.page == win::CodePage::Cp866);
    if (!o.tag.empty())
        dbftool::useTagOrder(o.tag);
    const int n = sx_FieldCount();
    std::string header;
    for (int i = 1; i <= n; ++i)
        header += (i > 1 ? "," : "") + csvCell(sx_FieldName(i));
    std::cout << header << "\n";
    Table& t = workAreas().current().table();
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        if (!o.all && sx_Deleted())
            continue;
        std::string line;
        for (int i = 1; i <= n; ++i) {
            const std::string name = sx_FieldName(i);
            const FieldDef& f = t.field(i - 1);
            std::string value = f.type == 'L' ? (sx_GetLogical(name) ? "T" : "F") : sx_GetTrimString(name);
            if (f.type == 'N' || f.type == 'F')
                value.erase(0, value.find_first_not_of(' '));
            if (f.type == 'D' && value.find_first_not_of(' ') == std::string::npos)
                value.clear();
            line += (i > 1 ? "," : "") + csvCell(win::toUtf8(value, win::CodePage::Cp1251));
        }
        std::cout << line << "\n";
    }
    sx_Close();
    return 0;
}

// Keys of CP866 tables are built with translation on, as the program opens them.
int index(const Options& o) {
    if (o.files.size() != 3)
        usage();
    const bool ntx = o.driver == kDriverNtx;
    const std::string file =
        ntx ? (std::filesystem::path(o.files[0]).parent_path() / (o.files[1] + ".NTX")).string() : "";
    sx_Use(o.files[0], "INDEX", kOpenExclusive, o.driver);
    try {
        sx_SetTranslate(o.page == win::CodePage::Cp866);
        sx_IndexTag(file, o.files[1], o.files[2], 0, false, "");
    } catch (...) {
        sx_Close();
        throw;
    }
    sx_Close();
    return 0;
}

// The tag comes last: built once over every row, rather than kept up a row at a time.
int make(const Options& o) {
    if (o.files.size() < 2 || o.files.size() > 3)
        usage();
    Options step = o;
    step.files = {o.files[0], o.files[1]};
    create(step);
    if (o.files.size() == 3) {
        step.files = {o.files[0], o.files[2]};
        load(step);
    }
    if (!o.keyTag.empty()) {
        step.files = {o.files[0], o.keyTag, o.keyExpression};
        index(step);
    }
    return 0;
}

int encrypt(const Options& o) {
    if (o.files.size() != 1)
        usage();
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        throw std::runtime_error("no password on standard input");
    sx_Use(o.files[0], "ENCRYPT", kOpenExclusive, o.driver);
    try {
        if (!sx_IsEncrypted(0)) {
            sx_SetPassword(password);
            sx_DbfEncrypt();
        }
    } catch (...) {
        sx_Close();
        throw;
    }
    sx_Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parseArgs(argc, argv);
    try {
        if (o.command == "create")
            return create(o);
        if (o.command == "load")
            return load(o);
        if (o.command == "dump")
            return dump(o);
        if (o.command == "index")
            return index(o);
        if (o.command == "make")
            return make(o);
        if (o.command == "encrypt")
            return encrypt(o);
    } catch (const std::exception& e) {
        std::cerr << "dbftool: " << e.what() << "\n";
        return 1;
    }
    usage();
}
