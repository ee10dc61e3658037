/*
 * Takes one document from its scheme section to finished result files. The section is read first
 * and decides the folder and the lists of tables; these lists are matched by position, entry n
 * belonging to Src<n>, Lnk<n> or Dst<n>. Sources are opened before the results are created and the
 * links opened, and the interpreter then works on all of them through their aliases. Names and
 * numbers are collected while the tables are still open, then the areas are closed, and the last
 * document sets off the delivery. `results` gathers over the documents of a run.
 */
#include "converter/run/Prepnt.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/lib/IniDict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/lib/Tables.h"
#include "converter/run/ConversionFlags.h"
#include "converter/run/Delivery.h"
#include "converter/run/DocumentTables.h"
#include "converter/run/Failure.h"
#include "converter/run/Printany.h"
#include "converter/run/SchemeSection.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::Value;

std::string quoted(const std::string& oem) {
    return "\"" + oem + "\"";
}

// Lists of the scheme may be shorter than the list of tables; a missing entry reads as empty.
std::string item(const std::vector<std::string>& items, size_t i) {
    return i < items.size() ? items[i] : std::string();
}

// Answers -1 for a file that is not there, against 0 for an empty one; the index code treats both
// as no index.
long long sizeOf(const std::string& real) {
    struct stat st{};
    return ::stat(real.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string upperName(const std::string& utf8) {
    return upperAscii(withDbf(utf8));
}

// One source table of the document.
struct Source {
    std::string file;   // stored, UTF-8; empty: left out
    std::string index;  // as the scheme gives it: "", "*" or a file name relative to the folder
    std::string key;    // CP866
};

// Source table n opened with its index, as step 7 of the conversion has it.
void openSource(Library& lib, const RunFolders& folders, const std::string& base, const Source& s, int n,
                bool documentKey) {
    // A table that is left out or not on disk is passed over without an error, and its alias stays
    // without an area.
    if (s.file.empty() || !fileExists(win::resolvePath(s.file)))
        return;
    // An index made here needs a table open for writing; the conversion never writes to it.
    const bool indexing = (s.index == "*" && !s.key.empty()) ||
                          (!s.index.empty() && s.index != "*" && !s.key.empty() &&
                           sizeOf(win::resolvePath(base + nameFromText(s.index))) <= 0);
    int osCode = 0;
    if (!openReporting(lib, s.file, indexing ? "WS" : "RS", "SRC" + std::to_string(n), osCode))
        endRun(lib, oemText("Неудача при открытии файла "), 2, s.file, osCode);
    // "*" asks for a temporary index in the work folder. Without a key there is nothing to build,
    // and the table is left with no order set here.
    if (s.index == "*") {
        if (!s.key.empty())
            lib.runtime().indexTemp(win::resolvePath(folders.work()), s.key, "");
        return;
    }
    if (!s.index.empty()) {
        const std::string index = base + nameFromText(s.index);
        const std::string real = win::resolvePath(index);
        // An index file with content is used as it stands. A missing or empty one also comes this
        // way when there is no key to build it from, and then fails the test below.
        if (sizeOf(real) > 0 || s.key.empty()) {
            bool keyed = false;
            try {
                sx_SetOrder(sx_IndexOpen(real));
                // An index that opens but yields no key expression counts as failed, just like one
                // that throws.
                keyed = !sx_IndexKey().empty();
            } catch (const xbase::EngineError&) {
            }
            if (!keyed)
                endRun(lib, oemText("Неудача при открытии индексного файла "), 2, index,
                     fileExists(real) ? kOsAccessDenied : kOsFileNotFound);
            return;
        }
        ::unlink(real.c_str());
        // Reached only with a key and a file that is missing or empty; the empty one has just been
        // removed, so the index is built anew.
        sx_SetOrder(sx_IndexTag(real, "nom_p", s.key, 0, false, ""));
        return;
    }
    // With no index in the scheme the table's own tags serve, "ObType" before "nom_p".
    int order = sx_TagArea("ObType");
    if (order == 0)
        order = sx_TagArea("nom_p");
    if (order != 0) {
        sx_SetOrder(order);
        return;
    }
    // Related tables are sought by key and cannot do without an order, nor can Src1 once a
    // document key is given. Src1 alone, without a key, may go on with none.
    if (n > 1 || documentKey) {
        // The message names the index file that was expected: "DOC.DBF" gives "DOC.CDX".
        std::string cdx = s.file;
        const size_t dot = cdx.rfind('.');
        endRun(lib, oemText("Для пользовательского файла доблистов нет индекса!"), 2,
             (dot == std::string::npos ? cdx : cdx.substr(0, dot)) + ".CDX");
    }
}

// The document's number from the first result table: its field, or the text as an expression there.
std::string numberFromResult(Library& lib, const std::string& field) {
    const int area = xbase::workAreas().areaOf("DST1");
    if (field.empty() || area == 0)
        return {};
    SelectedArea selected(area);
    // Without a record neither a field nor an expression has anything to read.
    if (sx_RecCount() == 0)
        return {};
    sx_GoTop();
    if (sx_FieldNum(field))
        return trimmed(sx_GetString(field));
    Runtime& rt = lib.runtime();
    // The text need not be a valid expression: a failure to compile or run it only means that no
    // number was found.
    Runtime::Quiet quiet(rt);
    try {
        xbase::Expression e = rt.compile(field);
        const Value& v = rt.run(e);
        return v.type == xbase::ValueType::Character ? trimmed(v.text) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

// Dates, Nil and other types give the empty text, which sends the caller on to the result table
// for the number.
std::string printedNumber(const Value& v) {
    if (v.type == xbase::ValueType::Character)
        return trimmed(v.text);
    if (v.type == xbase::ValueType::Numeric)
        return lstrim0(v.number);
    return {};
}

}  // namespace

void prepnt(Library& lib, const RunFolders& folders, const DocumentTask& doc, RunResults& results) {
    Runtime& rt = lib.runtime();
    RoutineScope routine(rt.memvars());
    lib.calls.push_back({"PREPNT", 0});
    // Takes the call level off again on each way out, exceptions included, so the routine names in
    // later error reports stay right.
    struct PopCall {
        Library& lib;
        ~PopCall() { lib.calls.pop_back(); }
    } popCall{lib};

    setConversionFlags(lib, doc.job);
    // The interpreter finds the rules by this variable's name, so it has to be set before printAny
    // runs. A task without rules gives an empty list.
    rt.memvars().declarePrivate("AEVALS") = doc.evals.type == xbase::ValueType::Array ? doc.evals : newList();

    // The PRODUCT variable names the scheme file in the program folder; if it is missing or no
    // text, "convert.ini" is read.
    const Value* product = rt.memvars().find("PRODUCT");
    const std::string schemeFile = folders.program + "\\" +
                                   nameFromText(product && product->type == xbase::ValueType::Character
                                                    ? product->text
                                                    : std::string("convert")) +
                                   ".ini";
    const Value scheme = iniToDict(lib, win::resolvePath(schemeFile));
    // The type arrives in CP1251 while the sections are looked up in CP866; without the recoding a
    // Cyrillic type would not be found.
    const std::string id = win::recode(trimmed(doc.id), win::CodePage::Cp1251, win::CodePage::Cp866);
    // An unknown type gives the Nil default, which the next test turns into the end of the run.
    const Value sectionValue = getDict(scheme, Value::character(id), Value());
    if (sectionValue.type != xbase::ValueType::Array)
        endRun(lib, oemText("Неизвестен тип документа ") + quoted(id) + oemText(". Обратитесь к разработчикам"), 1);
    const SchemeSection section(lib, sectionValue, id, doc.work);
    const std::string title = section.text("TITLE", id);

    std::vector<std::string> descriptions;
    // Empty names fall out, so the numbers of the description tables count only the names kept
    // here.
    for (const std::string& d : section.workList("CNVFILES")) {
        if (!d.empty())
            descriptions.push_back(folders.program + "\\" + nameFromText(d));
    }
    if (descriptions.empty())
        endRun(lib, oemText("Извините, но ") + oemText(doc.work == 'p' ? "печать" : "конвертация") +
                      oemText(" для документа ") + quoted(title) + oemText(" не поддерживается"),
             1);

    // Source tables: the user's or the archive's.
    const bool users = folders.archive.empty() || doc.source == 'U';
    // The prefix picks USRFILES, USRIFILES and USRINDEVAL or their ARC counterparts. Without an
    // archive folder the user's tables are taken whatever the document's source says.
    const std::string prefix = users ? "USR" : "ARC";
    if (!section.has(prefix + "FILES")) {
        if (users)
            endRun(lib, oemText("Для документа ") + quoted(title) +
                          oemText(folders.archive.empty() ? " не указан путь к архивным файлам,"
                                                          : " не указан номер записи,") +
                          oemText(" а работа с буфером не предусмотрена"),
                 1);
        endRun(lib, oemText("Для документа \"") + title + oemText(" работа из архива не предусмотрена"), 1);
    }
    // This folder is put straight before the file names, so it has to bring its own closing
    // separator, unlike the program folder above.
    const std::string base = users ? folders.from : folders.archive;
    const std::vector<std::string> files = section.list(prefix + "FILES");
    const std::vector<std::string> indexes = section.list(prefix + "IFILES");
    const std::vector<std::string> keys = section.list(prefix + "INDEVAL");
    std::vector<Source> sources;
    // An empty file name still takes its place, or the tables after it would get the wrong SRC
    // number, index and key.
    for (size_t i = 0; i < files.size(); ++i) {
        Source s;
        if (!files[i].empty())
            s.file = base + nameFromText(withDbf(files[i]));
        s.index = item(indexes, i);
        s.key = item(keys, i);
        sources.push_back(s);
    }
    // The key of the first table is at the same time the document key the interpreter walks by.
    const std::string documentKey = item(keys, 0);

    std::vector<std::string> outputs;
    // Here too an empty name keeps its place, so that the n-th output stays with number n.
    for (const std::string& name : section.workList("DSTFILES"))
        outputs.push_back(name.empty() ? std::string() : folders.work() + nameFromText(withDbf(section.plainName("DstFiles", name))));

    std::vector<LinkTable> links;
    {
        const std::vector<std::string> linkFiles = section.list(users ? "LINKUFILES" : "LINKAFILES");
        const std::vector<std::string> linkFields = section.list("LINKFIELD");
        const std::vector<std::string> tags = section.list(users ? "LINKUINDEX" : "LINKAINDEX");
        for (size_t i = 0; i < linkFiles.size(); ++i) {
            LinkTable link;
            if (!linkFiles[i].empty())
                link.file = base + nameFromText(withDbf(linkFiles[i]));
            link.linkField = item(linkFields, i);
            // A link without a tag of its own is ordered by "nom_p".
            link.tag = item(tags, i).empty() ? std::string("nom_p") : item(tags, i);
            links.push_back(link);
        }
    }

    for (size_t i = 0; i < sources.size(); ++i)
        openSource(lib, folders, base, sources[i], static_cast<int>(i) + 1, !documentKey.empty());

    // Copies of source tables that the target folder keeps beside the results.
    const std::vector<std::string> copies = section.workList("COPY");
    // The list comes in pairs of a source number and a target name: "1", "DOC" copies the first
    // source table to DOC.dbf. An odd last entry is ignored.
    for (size_t i = 0; i + 1 < copies.size(); i += 2) {
        const size_t k = static_cast<size_t>(std::atoi(copies[i].c_str()));
        const std::string name = section.plainName("Copy", copies[i + 1]);
        // An entry that is no number reads as 0 and is skipped like one beyond the source tables.
        if (k == 0 || k > sources.size() || sources[k - 1].file.empty())
            continue;
        const std::string target = win::resolvePath(folders.to + nameFromText(name) + ".dbf");
        const std::string from = win::resolvePath(sources[k - 1].file);
        // A copy already in the target folder is kept, so later documents of the run do not
        // overwrite it.
        if (!fileExists(target) && fileExists(from)) {
            try {
                win::copyFile(from, target);
            } catch (const std::exception&) {
                endRun(lib, oemText("Неудача при копировании файла "), 2, sources[k - 1].file);
            }
        }
    }

    const VersionPair versions = formatVersions(lib, section.text("VERS"));
    // Areas are numbered from 1 while the lists count from 0; a description without an output
    // passes an empty name.
    for (size_t n = 0; n < descriptions.size(); ++n)
        createOut(lib, descriptions[n], item(outputs, n), static_cast<int>(n) + 1, versions);
    for (size_t n = 0; n < links.size(); ++n) {
        if (!links[n].file.empty())
            lnkOpen(lib, links[n], static_cast<int>(n) + 1);
    }

    Value number;
    // With a negative record the interpreter is not run and `number` stays Nil, yet the result
    // tables made above are still collected below.
    if (doc.record >= 0) {
        PrintAnyJob job;
        job.work = doc.work;
        job.userFolder = folders.userDir;
        job.sourceCount = static_cast<int>(sources.size());
        job.descriptionCount = static_cast<int>(descriptions.size());
        job.recordNumber = doc.record;
        job.source = doc.source;
        job.keyExpression = documentKey;
        job.links = links;
        printAny(lib, job, number);
    }

    // The names of what the work folder now holds for the run.
    const auto addName = [&results](const std::string& name) {
        // `results` lives on over several documents that may write the same files, so each name
        // goes in once.
        if (std::find(results.names.begin(), results.names.end(), name) == results.names.end())
            results.names.push_back(name);
    };
    // With CLREMPTY a result without records is left out of the names. Record -1 switches this
    // off, as nothing has been converted then.
    const bool clearEmpty = section.hasWork("CLREMPTY") && doc.record != -1;
    for (size_t n = 0; n < outputs.size(); ++n) {
        if (outputs[n].empty() || !fileExists(win::resolvePath(outputs[n])))
            continue;
        const int area = xbase::workAreas().areaOf("DST" + std::to_string(n + 1));
        // Print work keeps its empty results, and a result whose area is no longer open cannot be
        // counted and is kept too.
        if (clearEmpty && doc.work != 'p' && area != 0) {
            SelectedArea selected(area);
            if (sx_RecCount() == 0)
                continue;
        }
        const std::string name = upperName(namePart(outputs[n]));
        addName(name);
        // The memo file goes by the table's name with its own extension: "DOC.DBF" brings
        // "DOC.FPT" or "DOC.DBT". Its kind is read from the open area, so this has to come before
        // the tables are closed.
        if (!clearEmpty && folders.clearOut && area != 0) {
            SelectedArea selected(area);
            const xbase::MemoKind memo = xbase::workAreas().current().table().memoKind();
            if (memo != xbase::MemoKind::None)
                addName(name.substr(0, name.rfind('.')) + (memo == xbase::MemoKind::Fpt ? ".FPT" : ".DBT"));
        }
    }

    if (doc.record != -1) {
        // The number the interpreter noted goes first; only when it is empty is the scheme's
        // DOCNUMFIELD tried on the first result.
        std::string found = printedNumber(number);
        if (found.empty())
            found = numberFromResult(lib, section.workText("DOCNUMFIELD"));
        if (!found.empty() && std::find(results.numbers.begin(), results.numbers.end(), found) == results.numbers.end())
            results.numbers.push_back(found);
    }

    // From here on no result can be read through its area. Delivery works on the files themselves,
    // so they must not be held open by this run; the second call closes what may have been opened
    // since.
    closeAllBut(lib, {});
    if (doc.last)
        deliver(lib, folders, results);
    closeAllBut(lib, {});
}

}  // namespace converter
