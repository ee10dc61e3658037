/*
 * Builds the archive DECL.ZIP from the tables named in a list file. PackForSending reads the list,
 * has CopyTableByKeys copy the wanted records of each table into a temporary folder, and zips what
 * exists there. For the first name on the list a job table is made as well, with one row per
 * copied record. The record copying works on the engine's currently selected area, so the order of
 * the Select calls matters throughout. The list file and the temporary folder are consumed: both
 * are removed at the end, whatever the outcome.
 */
#include "exchange/ecopy/SendPacket.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/ExternList.h"
#include "core/data/LTable.h"
#include "core/data/TableFiles.h"
#include "core/text/Checksum.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "exchange/ecopy/CopyArea.h"
#include "exchange/ecopy/CopyEntries.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/zip/ZipFiles.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kJobFile = u"JOB.DBF"_s;

QString cannotOpen(const QString& path) {
    return u"Невозможно открыть файл "_s + path;
}

// The field's text on the selected area's record; empty when the table has no such field.
QString fieldText(const char* name) {
    return sx_FieldNum(name) != 0 ? FromEngineText(sx_GetString(name)) : QString();
}

// The seed is the day number, so it stays the same for a whole day.
uint32_t todaySeed() {
    return uint32_t(QDate::currentDate().toJulianDay());
}

// The declaration's party: box 2 for an export declaration (box 1 beginning with "Э"), else box 8.
QString partyText() {
    if (fieldText("G011").startsWith(u'Э'))
        return fieldText("G021") + fieldText("G024A") + fieldText("G024B") + fieldText("G024C");
    return fieldText("G081") + fieldText("G084A") + fieldText("G084B") + fieldText("G084C");
}

// The generator comes by reference and moves on by one draw per digit, so a second call continues
// the series instead of repeating it.
QString digits(TProgramRandom& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.Next(10));
    return text;
}

void appendJobRow(TLTable& job, TProgramRandom& ids, int sendMode, const QString& party) {
    const std::string partyBytes = win::fromQString(party, win::CodePage::Cp1251);
    // The sender's digits get a generator of their own, seeded from the day and the party's text,
    // so rows with the same party on the same day start from the same seed. TRANSACTID instead
    // draws on ids, which runs on through all rows.
    uint32_t seed = todaySeed();
    // An empty party leaves the plain day number as seed; a long one counts only up to
    // Crc32MaxLength bytes.
    if (!partyBytes.empty())
        Crc32Update(partyBytes.data(), seed, int(std::min<size_t>(partyBytes.size(), Crc32MaxLength)));
    TProgramRandom sender(seed);
    job.AppendBlank();
    job.Replace(u"TRANSACTID"_s, xbase::kReplaceText, digits(ids, 15));
    // RED becomes true for modes 1 and 11 and false for 0 and 10. In other modes it is not written
    // and keeps the blank value of the new row.
    if (sendMode == 0 || sendMode == 1 || sendMode == 10 || sendMode == 11)
        job.Replace(u"RED"_s, xbase::kReplaceLogical, sendMode == 1 || sendMode == 11);
    job.Replace(u"TRANSACTIS"_s, xbase::kReplaceText, digits(sender, 15));
    job.Replace(u"TRANSACTIN"_s, xbase::kReplaceText, QString(8, u' '));
    job.Commit();
}

// Closes the job table and, with the trace on, tells where it lies.
void finishJob(std::unique_ptr<TLTable>& job, const QString& path) {
    if (!job)
        return;
    // The table is closed before the message appears, because the message invites the user to look
    // at the file while the box is still open.
    job->Close();
    job.reset();
    if (TracingOn())
        rtl::ask(rtl::DlgKind::Information, QString(), u"Файл "_s + path + u"; Можно смотреть"_s, rtl::mbOK);
}

QStringList readList(const QString& listFile) {
    QFile file(RealPath(listFile));
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QString text = win::toQString(file.readAll().toStdString(), win::CodePage::Cp1251);
    // Trimming also removes the carriage return that Windows line ends leave after a split at the
    // line feed.
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

}  // namespace

std::unique_ptr<TLTable> CreateJobTable(const QString& folder) {
    const QString path = JoinNormalName(folder, kJobFile);
    auto job = std::make_unique<TLTable>();
    bool made = false;
    try {
        // The 5 must agree with the number of CreateField calls that follow. The chain stops at
        // the first refusal, and an exception counts as a refusal too, so the caller sees one
        // message for either.
        made = job->CreateNew(path, xbase::kDriverCdx, 5) &&
               job->CreateField(u"TRANSACTID"_s, u"C"_s, 15, 0) && job->CreateField(u"RED"_s, u"L"_s, 1, 0) &&
               job->CreateField(u"TOMORROW"_s, u"L"_s, 1, 0) &&
               job->CreateField(u"TRANSACTIS"_s, u"C"_s, 15, 0) &&
               job->CreateField(u"TRANSACTIN"_s, u"C"_s, 8, 0) && job->CreateExec();
    } catch (const std::exception&) {
        made = false;
    }
    if (!made)
        throw rtl::Exception(u"Ошибка создания файла JOB.DBF\rвозможно отсутствует свободное место"_s);
    job->SetNormalName(path);
    job->OpenMode = 2;
    if (job->OpenWithRetry() != orDone)
        throw rtl::Exception(u"Ошибка открытия файла JOB.DBF\rвозможно отсутствует свободное место"_s);
    return job;
}

// Appends the source's current record to the destination. Both areas must be open with the same
// structure, since the record is moved as one raw buffer. On return the destination is the
// selected area, so a caller walking the source must select it again.
void CopyRecordWithMemos(int sourceArea, int destinationArea, const QStringList& memoFields) {
    sx_Select(sourceArea);
    const std::string record = sx_GetRecord();
    sx_Select(destinationArea);
    sx_AppendBlank();
    sx_PutRecord(record);
    for (const QString& name : memoFields) {
        const std::string field = ToEngineText(name);
        sx_Select(sourceArea);
        const std::string memo = sx_GetMemoBytes(field);
        sx_Select(destinationArea);
        // The buffer still points at the source's memo blocks; cleared first, the memo goes to a block
        // of the destination's own rather than over one of its other records.
        sx_PutMemoBytes(field, {});
        sx_PutMemoBytes(field, memo);
        // Reading the memo back catches a write that failed without raising, before the record is
        // committed.
        if (sx_GetMemoBytes(field) != memo)
            throw rtl::Exception(u"Ошибка копирования МЕМО-поля!"_s);
    }
    sx_Commit();
}

void CopyTableByKeys(const QString& destination, const QString& source, const TCopyFile* entry, bool withJob,
                     bool copyAll, const QStringList& keys, int sendMode) {
    QString folder, name;
    SplitNormalName(destination, folder, name);
    const QString jobPath = JoinNormalName(folder, kJobFile);
    std::unique_ptr<TLTable> job;
    try {
        // The job table is created first, so a folder that cannot take it stops the work before
        // any record is copied.
        if (withJob)
            job = CreateJobTable(folder);
        TCopyArea from(source, xbase::kOpenReadOnly);
        if (!from.IsOpen())
            throw rtl::Exception(cannotOpen(source));
        QStringList memos;
        // Field numbers start at 1. Types M and B keep their content outside the record, so the
        // raw buffer alone does not carry it over.
        for (int i = 1; i <= sx_FieldCount(); ++i)
            if (const std::string type = sx_FieldType(sx_FieldName(i)); type == "M" || type == "B")
                memos << FromEngineText(sx_FieldName(i));
        // The structure is taken from the selected area, which must still be the source; hence
        // this comes before the destination is opened. A destination that already exists is kept
        // and appended to.
        if (!TableFileExists(destination) && !sx_CopyStructure(EngineName(destination)))
            throw rtl::Exception(cannotOpen(destination));
        std::optional<TCopyArea> to;
        try {
            // An exception here is reduced to the same "cannot open" message as a plain refusal.
            to.emplace(destination, xbase::kOpenExclusive, false);
        } catch (const std::exception&) {
            to.reset();
        }
        if (!to || !to->IsOpen())
            throw rtl::Exception(cannotOpen(destination));
        const QString expression = entry ? entry->Field.trimmed() : QString();
        // One generator serves the whole table; creating it inside the loop would restart it from
        // the same seed for each row.
        TProgramRandom ids(todaySeed());
        from.Select();
        // The source is selected again in the loop's step because the copying leaves another area
        // selected, and sx_Skip would move that one. The step also runs after continue.
        for (sx_GoTop(); !AreaAtEnd(); from.Select(), sx_Skip(1)) {
            // A table without a key expression is copied whole, as is any table when copyAll is
            // set. Otherwise the evaluated key must equal an entry of keys exactly, including case
            // and blanks.
            if (!expression.isEmpty() && !copyAll &&
                !keys.contains(FromEngineText(sx_EvalString(ToEngineText(expression)))))
                continue;
            // The party is read while the source area is still selected, since fieldText has no
            // area argument.
            const QString party = job ? partyText() : QString();
            CopyRecordWithMemos(from.Area(), to->Area(), memos);
            if (job)
                appendJobRow(*job, ids, sendMode, party);
        }
    } catch (...) {
        // The job variable lives outside the try block so that this handler can still close the
        // table before passing the error on.
        finishJob(job, jobPath);
        throw;
    }
    finishJob(job, jobPath);
}

void PackForSending(const QString& packetFolder, const QString& tempFolder, const QString& copyFolder,
                    const QString& listFile, int sendMode, const QStringList& keys,
                    const std::function<void(int percent)>& progress) {
    // Runs on every exit, including the early return for a missing list. The inner catch is needed
    // because an exception leaving a destructor would end the program.
    struct Cleanup {
        const QString& list;
        const QString& temp;
        ~Cleanup() {
            if (!list.isEmpty())
                QFile::remove(RealPath(list));
            try {
                DeleteDirectory(temp, true);
            } catch (...) {
                // What is left of the temporary folder harms nobody.
            }
        }
    } cleanup{listFile, tempFolder};
    if (listFile.isEmpty() || !QFileInfo(RealPath(listFile)).isFile())
        return;
    const QStringList names = readList(listFile);
    // No keys means no selection: all records of each listed table are copied.
    const bool copyAll = keys.isEmpty();
    QStringList files;
    // Progress is divided by the count plus one, so the loop stays below 100: three names report
    // 0, 25 and 50. The value 100 is reported only after the archive has been made.
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        // The names come from the request's list: only plain file names stay inside the folders.
        if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name == u"."_s ||
            name == u".."_s)
            continue;
        const QString upper = name.toUpper();
        const QString inTemp = JoinNormalName(tempFolder, name);
        // Job and memo files are not tables to be filtered by key; they are expected in the
        // temporary folder, where copying a table also produces them.
        if (upper == u"JOB.TXT"_s || upper == kJobFile || upper.endsWith(u".FPT"_s) ||
            upper.endsWith(u".DBT"_s)) {
            files << inTemp;
        } else if (const QString inCopy = JoinNormalName(copyFolder, name); TableFileExists(inCopy)) {
            // The job table goes with index 0 only, so the list's order matters: its first name
            // must be the table whose records the job rows describe.
            CopyTableByKeys(inTemp, inCopy, CopyEntryForFile(name), i == 0, copyAll, keys, sendMode);
            files << inTemp;
        }
        // A name the copy folder lacks is left out: a table of that name elsewhere is no part of this copy.
        if (progress)
            progress(int(std::lround(double(i) / (names.size() + 1) * 100)));
    }
    // Some names were noted without checking that the file came into being, such as a memo file
    // for a table without memos, so missing ones are dropped before zipping.
    QStringList packed;
    for (const QString& file : files)
        if (TableFileExists(file))
            packed << file;
    const QString zip = JoinNormalName(packetFolder, u"DECL.ZIP"_s);
    if (!ZipFiles(packed, zip))
        throw rtl::Exception(u"Ошибка создания файла "_s + zip);
    if (progress)
        progress(100);
}
