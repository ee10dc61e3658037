/*
 * Rebuilds table indexes from the records of the index catalogue. Both entry points first offer to
 * cut off a torn table end, then keep the table header, delete the old index and open the table.
 * forEachTag then walks the catalogue records of that table and hands each one to a build or a
 * compare step. When exclusive use fails, ReindexByCatalog goes on with the table shared, whereas
 * ReindexTable gives up with false. The progress counters are shared state: forEachTag sets them
 * and OverallReindexPercent combines them with the percentage of the running tag.
 */
#include "core/data/Reindex.h"
#include "platform/win/StoredPath.h"

#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/IndexFiles.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/data/TableErrors.h"
#include "core/data/TableFiles.h"
#include "core/text/TextEdit.h"
#include "core/ui/ProgressKey.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/TableRepair.h"
#include "platform/xbase/index/CdxFile.h"

#include <unistd.h>

#include <memory>

namespace {

// The callers append the file name. verifyTag raises the same text for a missing or differing tag,
// since putting that right takes a rebuild with the table held exclusively.
const QString kExclusiveOpenError = QStringLiteral("Ошибка монопольного открытия файла ");

// The engine reports the build of each tag to the window for the span of one tag.
class ProgressTarget {
  public:
    // The callback holds the bare window pointer, so the window has to outlive this object.
    // Without a window nothing is installed, yet the destructor still clears the engine's
    // callback.
    explicit ProgressTarget(QObject* window) {
        if (window)
            sx_SetIndexProgress([window](int percent) { SendProgressKey(window, percent, true); });
    }
    ~ProgressTarget() { sx_SetIndexProgress({}); }
    ProgressTarget(const ProgressTarget&) = delete;
    ProgressTarget& operator=(const ProgressTarget&) = delete;
};

// The index catalogue limited to the records of one table for the span of a scope.
class TableScope {
  public:
    TableScope(TSouz& indexes, const QString& name) : indexes_(indexes) {
        const vcl::Field* field = indexes.findField(QStringLiteral("DBNAME"));
        // The scope key is padded with blanks to the width of DBNAME, so that it matches the whole
        // stored field and not just its beginning: with a width of 10, "USERTOV" gets three
        // blanks. Should the field not be found, the name is used as it is.
        const QString key = name.leftJustified(field ? field->size() : name.size(), u' ');
        indexes.setScope(key, key);
        indexes.first();
    }
    // This also runs while a failed step unwinds forEachTag, and a second exception leaving a
    // destructor then would end the program, so all of them are caught.
    ~TableScope() {
        try {
            indexes_.clearScope();
        } catch (...) {
            // The catalogue was closed under the scope: nothing left to clear.
        }
    }
    TableScope(const TableScope&) = delete;
    TableScope& operator=(const TableScope&) = delete;

  private:
    TSouz& indexes_;
};

// A tag name becomes a file name (an NTX file per tag), so it may name no folder.
bool isPlainName(const QString& name) {
    // A colon could name a drive and two dots the parent folder, while a null character would end
    // the name early in C calls.
    return !name.isEmpty() && !name.contains(u'\\') && !name.contains(u'/') && !name.contains(u':') &&
           !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

// A name with no file behind it is passed over, so callers need not check first.
void deleteFile(const QString& storedName) {
    if (TableFileExists(storedName))
        ::unlink(RealPath(storedName).toStdString().c_str());
}

QString changeExtension(const QString& fileName, const QString& ext) {
    const qsizetype slash = fileName.lastIndexOf(u'\\');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot counts only after the last backslash: in "C:\A.B\TOV" the dot belongs to the folder,
    // so the extension is appended instead of replacing "B\TOV". With neither character both
    // positions are -1 and the extension is appended too.
    return (dot > slash ? fileName.left(dot) : fileName) + ext;
}

// A table torn at its end by a crash does not open: the user may have it cut after its last whole
// record, the bytes cut kept beside it. Errors of the repair pass on as the re-index's own.
void offerEndRepair(const QString& storedName) {
    if (!TableFileExists(storedName))
        return;
    const std::string path = EngineName(storedName);
    xbase::TableEnd end;
    try {
        end = xbase::inspectTableEnd(path);
    } catch (const std::exception&) {
        return;  // the open that follows tells what is wrong
    }
    if (!end.torn())
        return;
    QString state = QStringLiteral("в заголовке записей %1, в файле целых записей %2")
                        .arg(end.headerCount)
                        .arg(end.records);
    if (end.tornBytes > 0)
        state += QStringLiteral(", за ними %1 байт неполной записи").arg(end.tornBytes);
    const QString question =
        QStringLiteral(
            "Файл %1 повреждён: %2.\rОбрезать файл после последней целой записи и исправить "
            "заголовок?")
            .arg(storedName, state);
    // Any answer but Yes leaves the file as it is, and the caller goes on to its own attempt to
    // open it.
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), question, rtl::mbYes | rtl::mbNo, rtl::mrYes) !=
        rtl::mrYes)
        return;
    // Stays empty when the repair names no file with cut bytes; the closing message then leaves
    // out the sentence about them.
    std::string kept;
    try {
        kept = xbase::repairTableEnd(path);
    } catch (const std::exception& e) {
        throw ECheckStrError(QStringLiteral("Файл %1 не исправлен: %2").arg(storedName, EngineMessage(e)));
    }
    QString done = QStringLiteral("Файл %1 исправлен, записей в нём: %2.").arg(storedName).arg(end.records);
    if (!kept.empty())
        done += QStringLiteral("\rОтрезанные байты сохранены в файле %1.").arg(FromEngineText(kept));
    rtl::ask(rtl::DlgKind::Information, QString(), done, rtl::mbOK, rtl::mrOk);
}

struct TagRow {
    QString name;
    QString key;
    QString condition;
    bool unique;
    bool translate;
};

TagRow readTagRow(TSouz& indexes) {
    // The values are matched to the members of TagRow by position. The last two are both flags, so
    // swapping them would still compile.
    return {CatalogText(indexes, QStringLiteral("TAGNAME")), CatalogText(indexes, QStringLiteral("INDEXP")),
            CatalogText(indexes, QStringLiteral("INDFOR")), CatalogFlag(indexes, QStringLiteral("INDUNIQUE")),
            CatalogFlag(indexes, QStringLiteral("TRANSLATE"))};
}

// The tag in the table's CDX as the catalogue describes it: the same key and condition (blanks and
// letter case outside quotes aside) and the same uniqueness.
void verifyTag(xbase::CdxFile& cdx, TSouz& table, const TagRow& row, const QString& fullName) {
    xbase::CdxTag* tag = cdx.findTag(ToEngineText(row.name));
    if (!tag)
        throw ECheckStrError(kExclusiveOpenError + fullName);
    table.setActiveOrder(table.tagOrder(row.name));
    const xbase::TagDefinition& def = tag->definition();
    // The expressions lie in the CDX in the code page the keys were built with: DOS 866 for a
    // translated tag, Windows 1251 otherwise. They are brought to 1251 first, or Cyrillic literals
    // would differ from the catalogue's text although the tag is right.
    const win::CodePage page = row.translate ? win::CodePage::Cp866 : win::CodePage::Cp1251;
    const QString key = FromEngineText(win::recode(def.keyExpression, page, win::CodePage::Cp1251));
    const QString condition = FromEngineText(win::recode(def.forExpression, page, win::CodePage::Cp1251));
    if (NormalizeExpression(key) != NormalizeExpression(row.key) ||
        NormalizeExpression(condition) != NormalizeExpression(row.condition) || def.unique != row.unique)
        throw ECheckStrError(kExclusiveOpenError + fullName);
}

void buildTag(TSouz& table, const TagRow& row, bool ntx, const QString& fullName) {
    // The user sees the table, the key expression and the engine's text here; the same exception
    // then goes on and stops the remaining tags.
    try {
        CreateIndexTag(table, row.name, row.key, row.condition, row.unique, row.translate, ntx);
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 QStringLiteral("Ошибка индексации файла %1,\r\nиндексное выражение %2\r\nОшибка: %3")
                     .arg(fullName, row.key, EngineMessage(e)),
                 rtl::mbCancel, rtl::mrCancel);
        throw;
    }
}

// Each record of the index catalogue listing the table, with the progress counters and the window as the
// engine's progress target while the step runs.
template <class Step>
void forEachTag(TSouz& indexes, const QString& listedAs, QObject* progressWindow, Step step) {
    // Declared before the loop, so the scope is lifted on a normal end as well as when a step
    // throws.
    TableScope scope(indexes, listedAs);
    TReindexProgress& progress = ReindexProgress();
    // Counted after the scope is set, so this is the number of tags of this table and not of the
    // whole catalogue.
    progress.TagCount = static_cast<int>(indexes.visibleCount());
    progress.TagIndex = 0;
    for (; !indexes.eof(); indexes.next(), ++progress.TagIndex) {
        const TagRow row = readTagRow(indexes);
        ProgressTarget target(progressWindow);
        step(row);
    }
}

}  // namespace

TReindexProgress& ReindexProgress() {
    static TReindexProgress progress;
    return progress;
}

int OverallReindexPercent(int tagPercent) {
    const TReindexProgress& p = ReindexProgress();
    if (p.TagCount <= 0)
        return tagPercent;
    // Whole-number division gives each tag an equal share. With 3 tags, the last one (index 2) at
    // 50 percent gives 50 / 3 + 33 * 2 = 16 + 66 = 82; at 100 percent it gives 33 + 66 = 99, so
    // the sum need not reach 100.
    return tagPercent / p.TagCount + (100 / p.TagCount) * p.TagIndex;
}

void CreateIndexTag(TSouz& table, const QString& tag, const QString& key, const QString& condition,
                    bool unique, bool translate, bool ntx) {
    if (!isPlainName(tag))
        throw ECheckStrError(QStringLiteral("Недопустимое имя индексного тега \"%1\"").arg(tag));
    // The setting stays changed only while the keys are built. Both ways out of the build below
    // set it back to true, since the table object is used again for the next tag.
    table.setTranslate(translate);
    table.first();
    // Filled only for NTX, where each tag has a file of its own; for CDX it stays empty.
    std::string file;
    if (ntx) {
        const QString ntxName = JoinNormalName(table.Folder(), tag + QStringLiteral(".NTX"));
        deleteFile(ntxName);
        file = EngineName(ntxName);
    }
    try {
        // sx_IndexTag is given no work area and works on the selected one, so the table's area is
        // selected for just this block.
        TSelectedArea selected(table.workArea());
        sx_IndexTag(file, ToEngineText(tag), ToEngineText(key), unique ? xbase::kIndexUnique : 0, false,
                    ToEngineText(condition));
    } catch (...) {
        table.setTranslate(true);
        throw;
    }
    table.setTranslate(true);
    table.first();
}

bool ReindexByCatalog(TSouz& catalogue, TSouz& indexes, int role, QObject* progressWindow) {
    const bool userOnly = CatalogFlag(catalogue, QStringLiteral("USERONLY"));
    const QString userFile = CatalogText(catalogue, QStringLiteral("USERFILE"));
    const QString backFile = CatalogText(catalogue, QStringLiteral("BACKFILE"));
    // User and common tables are indexed when the record names a user file or is marked user-only.
    // A backup needs a backup file name and no such mark, and any other role only the missing
    // mark. A role that fails its test counts as done.
    const bool indexed = role == trUser || role == trCommon ? !userFile.isEmpty() || userOnly
                         : role == trBackup                 ? !backFile.isEmpty() && !userOnly
                                                            : !userOnly;
    if (!indexed)
        return true;

    const bool ntx = CatalogText(catalogue, QStringLiteral("DRIVER")) == QStringLiteral("NTX");
    TSouz table;
    table.setTableType(ntx ? vcl::TableType::Ntx : vcl::TableType::Cdx);
    table.SetNormalName(CatalogTablePath(catalogue, role));
    const QString fullName = table.GetNormalName();
    // The index catalogue lists a user or backup copy under its own file name. A user-only table
    // has no separate name there and is looked up by DBNAME, like the remaining roles.
    const QString listedAs = (role == trUser || role == trCommon) && !userOnly ? userFile
                             : role == trBackup                                ? backFile
                                                : CatalogText(catalogue, QStringLiteral("DBNAME"));

    offerEndRepair(fullName);
    // The index is deleted only once the header could be kept, which needs the file to itself.
    bool exclusive = true;
    try {
        table.SaveHeader();
        table.setReadOnly(false);
        table.setExclusive(true);
        exclusive = DeleteIndexFile(table, ntx);
    } catch (const std::exception&) {
        exclusive = false;
    }
    bool verify = false;
    if (!exclusive) {
        // Someone else may hold the table, so it is opened shared and read-only. An existing CDX
        // can then still be compared with the catalogue.
        table.setExclusive(false);
        table.setReadOnly(true);
        verify = TableFileExists(CdxFileName(fullName));
    }
    QString message;
    if (table.TryOpen(message) != orDone)
        throw ECheckStrError((verify ? QStringLiteral("Ошибка открытия файла ") : kExclusiveOpenError) +
                             fullName);

    // Opened by the first tag to be compared and kept for the rest, so the file is opened once,
    // and not at all when tags are built or none is listed.
    std::unique_ptr<xbase::CdxFile> cdx;
    forEachTag(indexes, listedAs, progressWindow, [&](const TagRow& row) {
        if (!verify) {
            buildTag(table, row, ntx, fullName);
            return;
        }
        if (!cdx)
            cdx = xbase::CdxFile::open(RealPath(CdxFileName(fullName)).toStdString(),
                                       xbase::IndexOpenMode::ReadOnly);
        verifyTag(*cdx, table, row, fullName);
    });
    cdx.reset();
    table.close();
    // The header was kept only on the exclusive path, so only there is one to put back, after the
    // table has been closed.
    if (exclusive)
        table.RestoreHeader();
    if (role == trData && CatalogText(catalogue, QStringLiteral("PLACE")).left(1).toUpper() == u'A')
        deleteFile(changeExtension(fullName, QStringLiteral(".IA")));
    return true;
}

bool ReindexTable(const QString& fileName, QObject* progressWindow) {
    TSouz indexes;
    indexes.SetNormalName(CatalogueFileName(QStringLiteral("INDEXES.DBF")));
    indexes.setReadOnly(true);
    QString message;
    if (indexes.TryOpen(message) != orDone)
        throw ETableError(message.isEmpty() ? FileNotFoundText(indexes.GetNormalName()) : message);
    // The scope set by forEachTag is a range of keys in the active order, so the DBNAME order has
    // to be chosen before it.
    indexes.setActiveOrder(indexes.tagOrder(QStringLiteral("DBNAME")));

    offerEndRepair(fileName);
    TSouz table;
    table.SetNormalName(fileName);
    table.setExclusive(true);
    // The header is kept first: that needs the file to itself, so another user's index is never deleted.
    try {
        table.SaveHeader();
    } catch (const ETableError&) {
        return false;
    }
    DeleteIndexFile(table, false);
    if (table.OpenWithRetry() != orDone)
        return false;
    // The index catalogue lists tables without extension, so "TOVAR.DBF" is looked up as "TOVAR".
    QString name = table.FileName();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name.truncate(dot);
    // The index is always a CDX here. Unlike in ReindexByCatalog, a failing tag shows no message
    // and its exception goes straight to the caller.
    forEachTag(indexes, name, progressWindow, [&](const TagRow& row) {
        CreateIndexTag(table, row.name, row.key, row.condition, row.unique, row.translate, false);
    });
    return true;
}
