/*
 * Brings the user's tables up to date from the samples folder and refreshes folders of files that
 * carry ".CRC" digests. UpdateUserTables gathers the books from descriptor lines and the
 * catalogue, then sends each by name or extension to the rates merge, a plain copy, the archive
 * counter or updateBookTable. The last compares digests, may ask the user, picks a merge mode and
 * records the new digest at the end. One answer is shared by all books of a run, so a "for all"
 * reply carries over to later ones.
 */
#include "core/startup/UserTablesUpdate.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/data/UserBooks.h"
#include "core/startup/ArchiveCounter.h"
#include "core/startup/SuppliedRates.h"
#include "core/startup/UpdateProgress.h"
#include "core/text/PathText.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Sx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>
#include <vector>

namespace {

// Upper-cases only the Latin letters a to z, so digests that differ just in letter case compare
// equal. A file shorter than 257 bytes gives what it has.
bool readHead(const QString& name, QByteArray& head) {
    QFile file(RealPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    head = file.read(257);
    for (char& c : head)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return true;
}

bool fileExists(const QString& storedName) {
    return QFileInfo(RealPath(storedName)).isFile();
}

// The name with another extension in place of its own.
QString withExtension(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'\\');
    // The dot counts only after the last backslash: "BOOK.DBF" gives "BOOK.CRC", and "A.B\BOOK"
    // gives "A.B\BOOK.CRC" and not "A.CRC".
    return (dot > slash ? name.left(dot) : name) + u'.' + extension;
}

// Puts a copy of source (a path of this machine) in place of dest at once: a copy that fails leaves
// dest as it was.
bool copyOver(const QString& destPath, const QString& sourcePath) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so a partial write
    // never shows under the destination's name.
    QSaveFile dest(destPath);
    if (!dest.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll reports no failure by itself, so the source's error state is checked before the
    // bytes are accepted.
    if (source.error() != QFileDevice::NoError || dest.write(bytes) != bytes.size()) {
        dest.cancelWriting();
        return false;
    }
    return dest.commit();
}

bool copyStoredOver(const QString& dest, const QString& source) {
    return copyOver(RealPath(dest), RealPath(source));
}

bool isFile(const QString& upperName, const char* name) {
    return upperName == QLatin1String(name);
}

const QString kPrintBack = QStringLiteral("PRTBACK.DBF");
// This flag on the current record decides whether the user's print table is kept, and
// renumberPrintFields deletes the records where it is false.
const QString kPrintedField = QStringLiteral("F848");

// Walks the table in its order and deletes every record whose key repeats the one before it, so the
// first of each key stays. A table without an order has no keys to repeat.
void removeRepeatedKeys(TLTable& table) {
    const QString key = table.IndexKey();
    if (table.IndexOrd() == 0 || key.isEmpty())
        return;
    bool first = true;
    QString previous;
    for (table.GoTop(); !table.Eof(); table.Skip()) {
        const QString current = table.EvalString(key);
        if (!first && current == previous)
            table.Delete();
        // Moves on even after a deletion, so of three equal keys the second and third both go.
        // Only neighbours are compared, which is enough because the order brings equal keys
        // together.
        previous = current;
        first = false;
    }
    table.Pack();
}

// The user's print fields after a merge: the fields no longer printed go, and where two fields of a
// group share a key, that field and the rest of its group move one number on, so every key is unique.
void renumberPrintFields(TLTable& table) {
    const int savedOrder = table.IndexOrd();
    const uint32_t savedRecord = table.RecNo();
    // The clean-up walks all records in their physical order, without depending on a tag.
    table.SetOrder(0);
    for (table.GoTop(); !table.Eof(); table.Skip())
        if (!table.GetLogical(kPrintedField))
            table.Delete();
    table.Pack();
    const QString groupField = QStringLiteral("PR_GR");
    const QString numberField = QStringLiteral("NUMBER");
    table.SetOrder(table.TagArea(groupField));
    if (table.IndexOrd() != 0) {
        bool first = true;
        QString previous;
        for (table.GoTop(); !table.Eof(); table.Skip()) {
            QString key = table.KeyData();
            if (!first && key == previous) {
                const uint32_t start = table.RecNo();
                const QString group = table.GetText(groupField);
                // Replacing a field of the key can move a record within the order, so the record
                // numbers of the rest of the group are collected before anything is changed.
                std::vector<uint32_t> records;
                for (; !table.Eof() && table.GetText(groupField) == group; table.Skip())
                    records.push_back(table.RecNo());
                // From the group's end back, so no number is ever taken twice on the way.
                for (auto it = records.rbegin(); it != records.rend(); ++it) {
                    table.Go(*it);
                    const int number = table.GetTrimText(numberField).trimmed().toInt();
                    // Written as two digits with a leading zero. If the repeated record has 02 and
                    // the next 03, the 03 becomes 04 first and then the 02 becomes 03.
                    table.Replace(numberField, xbase::kReplaceText,
                                  rtl::format(QStringLiteral("%2.2d"), {number + 1}));
                    table.Commit();
                }
                // Goes back to the record that repeated and reads its key again, since the number
                // in it has changed; the walk then goes on from there and compares the next record
                // with the new key.
                table.Go(start);
                key = table.KeyData();
            }
            previous = key;
            first = false;
        }
    }
    table.SetOrder(savedOrder);
    // Pack may have shortened the table, so the saved number is used only while such a record
    // exists; it may by now belong to a different record.
    if (savedRecord >= 1 && savedRecord <= table.RecCount())
        table.Go(savedRecord);
}

QString changedBookText(const QString& description) {
    return QStringLiteral("Поставляемый Разработчиком ") + description +
           QStringLiteral(
               " изменился по сравнению с предыдущей версией\r\n"
               "\"Да\" - Ваш файл будет заменен поставляемым Разработчиком\r\n"
               "\"Нет\" - Ваш файл останется без изменения");
}

constexpr uint32_t kChangedBookButtons = 960;  // "&Да", "&Нет", "Да для всех", "Нет для всех"

// What stays the same for all books of one run. The answer is a reference to the variable in
// UpdateUserTables, so a reply given for one book is seen by the next.
struct BookRun {
    bool compareCrc;
    bool forceReplace;
    int& answer;
    TUpdateProgress* window;
};

// One user table brought up to date from its supplied copy.
void updateBookTable(const TUserBase& book, BookRun& run) {
    const QString upper = book.FileName.toUpper();
    bool replace = false;
    bool refill = run.forceReplace;
    QString suppliedCrc;
    QString userCrc;
    if (!run.forceReplace && run.compareCrc) {
        const QString supplied = SamplesDir + withExtension(book.DefaultFile, QStringLiteral("CRC"));
        if (fileExists(supplied)) {
            // Set only when digests are compared and the supplied one exists; being non-empty
            // later tells the end of the function to copy it over the user's.
            suppliedCrc = supplied;
            userCrc = JoinNormalName(book.Folder, withExtension(book.FileName, QStringLiteral("CRC")));
            // With no digest of the user's there is nothing to compare, so the table is refilled
            // without a question. Equal digests ask nothing either; only differing ones lead to
            // the question.
            if (!fileExists(userCrc))
                refill = true;
            else if (CrcFilesEqual(supplied, userCrc))
                run.answer = rtl::mrNo;
            else
                replace = true;
        }
    }
    // UpdateUserTables sets the answer to mrYes before each book unless a "for all" reply is
    // standing, so this test lets the question through once and keeps it away after such a reply.
    // UDOCLST.DBF is replaced without asking.
    if (replace && (run.answer == rtl::mrYes || run.answer == rtl::mrNo)) {
        run.answer =
            isFile(upper, "UDOCLST.DBF")
                ? int(rtl::mrYes)
                : MessageDlgText(QStringLiteral("Обновить Ваш пользовательский файл?"),
                                 changedBookText(book.Description), mtConfirmation, kChangedBookButtons);
    }
    // True means the table is treated as empty when the mode is chosen; no record is deleted at
    // this point.
    const bool empty = refill || (replace && (run.answer == rtl::mrYes || run.answer == mrmYesToAll));

    TLTable user;
    user.OpenMode = 2;
    user.SetNormalName(JoinNormalName(book.Folder, book.FileName));
    QString message;
    if (user.TryOpen(message) != orDone)
        return;
    // Order 0, the physical one, serves a book without a compare tag. The same order is handed to
    // the merge below.
    const int order = book.CompareTag.isEmpty() ? 0 : user.TagArea(book.CompareTag);
    user.SetOrder(order);
    const QString inList = QStringLiteral("IN_LIST");
    // Only for a table that is not to be refilled, as a refill would put the supplied records in
    // place of this change. Tables without the field are left alone.
    if (!empty && user.FieldNum(inList) && user.Seek(QStringLiteral("643")) && !user.GetLogical(inList)) {
        user.Replace(inList, xbase::kReplaceLogical, true);
        user.Commit();
    }
    int mode = UserBookMergeMode(upper, empty || user.GetIsEmpty(), run.compareCrc, CdMode);
    if (mode != mmReplace && !isFile(upper, "USERVAL.DBF")) {
        if (upper == kPrintBack) {
            // A print table without the flag field, or with the flag off on the current record, is
            // switched to a full replacement whatever mode was chosen above.
            if (user.FieldNum(kPrintedField) && user.GetLogical(kPrintedField))
                removeRepeatedKeys(user);
            else
                mode = mmReplace;
        } else if (isFile(upper, "USERVGTD.DBF") || isFile(upper, "USERSTF.DBF")) {
            // These two tables lose their repeated keys even when the mode is none and no merge
            // follows.
            removeRepeatedKeys(user);
        }
    }
    // The user's records go only with the merge that puts the supplied ones in their place: a supplied
    // table that does not open, or a book that is not refilled, leaves them all.
    if (mode != mmNone) {
        TLTable supplied;
        supplied.OpenMode = 1;
        supplied.SetNormalName(SamplesDir + book.DefaultFile);
        // Returning here leaves the user's digest as it was, so the next comparison still sees the
        // difference.
        if (supplied.TryOpen(message) != orDone)
            return;
        MergeTableRecords(user, supplied, mode, run.window, order);
        if (upper == kPrintBack)
            renumberPrintFields(user);
        supplied.Close();
    }
    user.Close();
    // Reached after a "No" as well, so the same supplied copy is not asked about again until its
    // digest changes.
    if (!suppliedCrc.isEmpty())
        copyStoredOver(userCrc, suppliedCrc);
}

// The descriptor lines come first and the catalogue's books after them. A book named by both
// appears twice, as nothing here removes duplicates.
std::vector<TUserBase> userBooks(const QStringList& descriptors) {
    std::vector<TUserBase> books;
    for (const QString& line : descriptors) {
        if (line.trimmed().isEmpty())
            continue;
        books.emplace_back().FromLine(line);
    }
    TSouz catalogue;
    catalogue.SetNormalName(CatalogueFileName(QStringLiteral("DBNAMES.DBF")));
    // A catalogue that is missing or does not open is no error: the books of the descriptor lines
    // are still updated.
    if (!TableFileExists(catalogue.GetNormalName()) || OpenCatalogue(catalogue) != orDone)
        return books;
    for (; !catalogue.eof(); catalogue.next())
        if (!CatalogText(catalogue, QStringLiteral("DEFAULT")).isEmpty())
            books.emplace_back().FromRecord(catalogue);
    catalogue.close();
    return books;
}

}  // namespace

bool CrcFilesEqual(const QString& first, const QString& second) {
    QByteArray a;
    QByteArray b;
    return readHead(first, a) && readHead(second, b) && a == b;
}

// The order of the tests matters. USERVAL.DBF is settled first, then empty tables, which are
// filled even when digests are not compared, except USERBANK.DBF in the read-only medium mode. A
// filled table without digest comparison gets 0, as do the books named below; any other filled one
// gets 2. A forced refill arrives here as an empty table.
int UserBookMergeMode(const QString& fileName, bool userTableEmpty, bool compareCrc, bool cdMode) {
    const QString f = fileName.toUpper();
    if (f == QLatin1String("USERVAL.DBF"))
        return userTableEmpty ? 1 : 0;
    if (userTableEmpty)
        return cdMode && f == QLatin1String("USERBANK.DBF") ? 0 : 1;
    if (!compareCrc || f == QLatin1String("USERBANK.DBF") || f == QLatin1String("USERIZG.DBF"))
        return 0;
    if (f == QLatin1String("USEROKAT.DBF") || f == QLatin1String("REG_NI.DBF") ||
        f == QLatin1String("UDOCLST.DBF"))
        return 0;
    return 2;
}

void UpdateUserTables(const QStringList& descriptors, bool compareCrc, const QString& onlyFile,
                      bool forceReplace) {
    const std::vector<TUserBase> books = userBooks(descriptors);
    const std::unique_ptr<TUpdateProgress> window = NewUpdateProgress();
    window->Start(QStringLiteral("Обновление пользовательских баз"), QStringLiteral("Обновление :"),
                  QStringLiteral("Всего обновлено"), static_cast<int>(books.size()));
    // Any value but the two "for all" codes will do, since the loop resets it before the first
    // book.
    int answer = 0;
    bool ratesMerged = false;  // the program's list and the catalogue may both name the rates
    BookRun run{compareCrc, forceReplace, answer, window.get()};
    for (size_t i = 0; i < books.size(); ++i) {
        const TUserBase& book = books[i];
        // A "for all" answer holds for the books that follow; any other is asked again.
        if (answer != mrmYesToAll && answer != mrmNoToAll)
            answer = rtl::mrYes;
        // Counts the books already finished: the first of five shows 0, the last 4, and the line
        // after the loop brings it to 5.
        window->SetTotalProgress(static_cast<int>(i));
        window->SetCurrent(book.Description);
        const QString upper = book.FileName.toUpper();
        // Stands before the onlyFile test, so a run limited to one table still merges the rates
        // when the list names them. The exchange returns the old flag, so a second entry does
        // nothing.
        if (upper == QLatin1String("VALUTA.DBF")) {
            if (!std::exchange(ratesMerged, true))
                MergeSuppliedRates(window.get());
        } else if (onlyFile.isEmpty() || onlyFile.compare(book.FileName, Qt::CaseInsensitive) == 0) {
            const QString kind = QFileInfo(upper).suffix();
            // A ".PIF" goes to the work folder, not to the book's own folder. An extension other
            // than these three is passed over.
            if (kind == QLatin1String("PIF"))
                copyStoredOver(WorkDir + book.FileName, SamplesDir + book.DefaultFile);
            else if (kind == QLatin1String("LCK"))
                CheckArchiveCounter(window.get(), book.FileName, book.DefaultFile);
            else if (kind == QLatin1String("DBF"))
                updateBookTable(book, run);
        }
        // Fills the gauge for skipped books too, and for those whose routine never moved it.
        window->SetCurrentProgress(TUpdateProgress::CurrentMax);
    }
    window->SetTotalProgress(static_cast<int>(books.size()));
    window->SetVisible(false);
}

void SyncByCrcFiles(const QString& sourceFolder, const QString& targetFolder) {
    const QString target = AddBackslash(targetFolder);
    const QString targetPath = RealPath(target);
    if (!QFileInfo(targetPath).isDir() && !QDir().mkpath(targetPath))
        throw rtl::Exception(QStringLiteral("Не могу создать каталог ") + targetFolder);
    // The listing is taken once and serves both loops. A source folder that does not exist gives
    // an empty list, so nothing is copied.
    const QFileInfoList files =
        QDir(RealPath(AddBackslash(sourceFolder))).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& crc : files) {
        if (crc.suffix().compare(QLatin1String("CRC"), Qt::CaseInsensitive) != 0)
            continue;
        QFile known(RealPath(target + crc.fileName()));
        QFile supplied(crc.absoluteFilePath());
        // The whole files are compared here byte for byte, with letter case counting, unlike
        // CrcFilesEqual. A missing copy in the target fails to open and so leads to copying.
        if (known.open(QIODevice::ReadOnly) && supplied.open(QIODevice::ReadOnly) &&
            known.readAll() == supplied.readAll())
            continue;
        // The ".CRC" file goes last: while any file of its set failed, the set is copied again next time.
        bool copied = true;
        // The set is every file with the same name before its last dot: "BLANK.CRC" takes along
        // "BLANK.DBF" and "blank.txt".
        for (const QFileInfo& file : files) {
            if (file == crc ||
                file.completeBaseName().compare(crc.completeBaseName(), Qt::CaseInsensitive) != 0)
                continue;
            // The copy stands before the "&&", so the remaining files are still tried after one
            // has failed.
            copied = copyOver(RealPath(target + file.fileName()), file.absoluteFilePath()) && copied;
        }
        if (copied)
            copyOver(RealPath(target + crc.fileName()), crc.absoluteFilePath());
    }
}

QStringList UserBookDescriptorLines() {
    QFile file(RealPath(ProgramDir + QStringLiteral("USERBOOK.LST")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // "\r\n" comes first in the pattern, so a Windows line end splits once and not twice. The
    // empty string after a final line end is skipped later by userBooks.
    return win::toQString(std::string_view(bytes.constData(), bytes.size()), win::CodePage::Cp1251)
        .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

void UpdateUserTablesAfterVersionChange() {
    // An exception raised here leaves the print forms for another run, as the line below is then
    // not reached.
    UpdateUserTables(UserBookDescriptorLines(), true, QString(), false);
    SyncByCrcFiles(SamplesDir + QStringLiteral("FORMS\\"), WorkDir + QStringLiteral("PRINTER\\FORMS"));
}
