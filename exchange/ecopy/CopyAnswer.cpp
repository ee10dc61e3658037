/*
 * Brings an answer from the packet folder into the copy folder and carries its error rows on to
 * the folder the packet was made from. TakeAnswerFiles notes which files were sent, clears the
 * copy folder, copies the answer text, unpacks the results and only then hands each error table to
 * MergeErrorTable as an open work area. Clearing has to come before copying and unpacking, as it
 * would delete the new results too. The merge switches between two work areas, so each step
 * depends on which one is selected.
 */
#include "exchange/ecopy/CopyAnswer.h"

#include "core/base/TraceLog.h"
#include "core/data/EngineText.h"
#include "core/data/ExternList.h"
#include "core/data/TableFiles.h"
#include "core/text/PathText.h"
#include "exchange/ecopy/CopyArea.h"
#include "exchange/ecopy/CopyEntries.h"
#include "exchange/ecopy/SendPacket.h"
#include "exchange/remotecheck/AnswerFiles.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/zip/UnzipFiles.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The date is set by hand after copying; a copy whose date cannot be set still counts as made.
bool copyWithDate(const QString& source, const QString& destination) {
    const QString from = RealPath(source), to = RealPath(destination);
    if (!QFile::copy(from, to))
        return false;
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// A file of the answer that is none of its own is named in the program's log, tracing or not; a log
// that cannot be written does not stop the answer.
void logLeftOut(const QString& entry) {
    try {
        WriteLogLine(AnswerEntryLeftOut(entry), true);
    } catch (const std::exception&) {
    }
}

// QFile::copy refuses to overwrite, so an existing destination is removed first.
bool replaceFile(const QString& source, const QString& destination) {
    const QString to = RealPath(destination);
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(RealPath(source), to);
}

}  // namespace

// Counts on the rows of one key standing together in the source, since old rows are cleared
// whenever the key changes. Both tables must have the fields the key expression uses.
void MergeErrorTable(int sourceArea, const QString& destination, const QString& copyFolder) {
    if (!TableFileExists(destination)) {
        QString folder, name;
        SplitNormalName(destination, folder, name);
        copyWithDate(JoinNormalName(copyFolder, name), destination);
        return;
    }
    const TCopyFile* declaration = CopyEntryById(kDeclarationEntry);
    const std::string expression = ToEngineText(declaration ? declaration->Field.trimmed() : QString());
    if (expression.empty())
        return;
    TCopyArea to(destination, xbase::kOpenExclusive);
    if (!to.IsOpen())
        return;
    sx_Select(sourceArea);
    // Starts without a value, not as an empty string, so that a blank key on the first row still
    // counts as a change.
    std::optional<std::string> previous;
    // The body leaves the destination selected, so the source is selected again before the skip;
    // otherwise the wrong table would move on.
    for (sx_GoTop(); !AreaAtEnd(); sx_Select(sourceArea), sx_Skip(1)) {
        const std::string key = sx_EvalString(expression);
        // With source keys A, A, B the destination's old A rows are marked before the first A is
        // copied, the second A is just added, and B then clears the old B rows.
        if (key != previous) {
            to.Select();
            for (sx_GoTop(); !AreaAtEnd(); sx_Skip(1))
                if (!sx_Deleted() && sx_EvalString(expression) == key)
                    sx_Delete();
            previous = key;
        }
        CopyRecordWithMemos(sourceArea, to.Area(), {});
    }
    to.Select();
    sx_Commit();
    // Removes the marked rows for good, which needs the exclusive opening above.
    sx_Pack();
}

bool TakeAnswerFiles(const QString& packetFolder, const QString& copyFolder, const QString& sentCopyFolder) {
    const QString copy = AddBackslash(copyFolder);
    const QString answer = JoinNormalName(packetFolder, u"REZULT.TXT"_s);
    if (!TableFileExists(answer))
        return false;
    QStringList sent;
    // Entries may carry a path with backslashes; only the last part is kept, so "X\A.DBF" becomes
    // "A.DBF", the form in which files are compared when clearing.
    for (const QString& entry : ListZipFiles(JoinNormalName(packetFolder, u"DECL.ZIP"_s)))
        sent << QFileInfo(QString(entry).replace(u'\\', u'/')).fileName();
    const QString results = JoinNormalName(packetFolder, u"REZULT.ZIP"_s);
    const bool withResults = TableFileExists(results);
    if (withResults && !IsSameFile(results, copy + u"REZULT.ZIP"_s))
        sent << u"REZULT.ZIP"_s;
    // Only the copy's own files give way: the copy folder may be the work folder with its settings.
    DeleteCopyOwnFiles(copy, sent);
    if (!IsSameFile(answer, copy + u"REZULT.TXT"_s) && !replaceFile(answer, copy + u"REZULT.TXT"_s))
        return true;
    if (withResults) {
        const TAnswerEntries entries = SplitAnswerEntries(results);
        for (const QString& entry : entries.Left)
            logLeftOut(entry);
        // An empty list would unpack everything.
        if (!entries.Taken.isEmpty())
            UnzipFiles(results, copy, false, entries.Taken);
    }
    for (const QString& name : {u"ERRORS.DBF"_s, u"ERRPRIM.DBF"_s}) {
        const QString here = copy + name;
        const QString there = JoinNormalName(sentCopyFolder, name);
        // When the packet was made from the copy folder itself, the table is already in place and
        // must not be merged into itself.
        if (!TableFileExists(here) || IsSameFile(here, there))
            continue;
        TCopyArea table(here, xbase::kOpenReadOnly);
        if (table.IsOpen())
            MergeErrorTable(table.Area(), there, copy);
    }
    return true;
}
