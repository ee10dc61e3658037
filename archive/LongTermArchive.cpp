/*
 * Copies the rows of documents from up to seven open source tables into tables of the same names
 * in other folders, replacing what those hold under the same key. CopyToLongTermArchive sorts its
 * entries by folder and drives LongTermCopy: prepare opens a folder's tables, creating,
 * restructuring or reindexing them where needed, and only then can copy move rows into them. The
 * engine works on one selected area with its own order and scope, so the code keeps switching
 * these, and LongTermCopy's destructor puts the source tables back as they were.
 */
#include "archive/LongTermArchive.h"

#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/data/FieldDescription.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/RecordFields.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "model/tree/RecordLock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUpgradeFailed =
    u"Невозможно модифицировать структуру архива;\rПовторите попытку сохранения позже."_s;
const QString kWriteFailed = u"Ошибка записи в архив длительного хранения"_s;

std::string std8(const QString& s) {
    return s.toStdString();
}

// The key expression of a tag of the selected area; empty when it has none. The order comes back.
QString tagKey(const QString& tag) {
    const int order = sx_TagArea(std8(tag));
    if (order == 0)
        return QString();
    const int before = sx_SetOrder(order);
    const QString key = QString::fromStdString(sx_IndexKey());
    sx_SetOrder(before);
    return key;
}

QStringList tagNames() {
    QStringList names;
    for (int order = 1;; ++order) {
        const std::string name = sx_TagName(order);
        if (name.empty())
            break;
        names << QString::fromStdString(name);
    }
    return names;
}

// KODARC is tried before NOM_P, and either counts only if its key expression contains the key
// field. Failing both, the tag named after the kind is taken, F007 for kind 7, if the table has a
// field and a tag of that name. An empty result makes copy leave the table out, or give up if it
// is the first table.
QString keyTagOfArea(int area, int kind, const QString& keyField) {
    const TSelectedArea select(area);
    const QString field = keyField.toUpper();
    if (!field.isEmpty() && sx_FieldNum(std8(field)) > 0)
        for (const QString& tag : {u"KODARC"_s, u"NOM_P"_s})
            if (tagKey(tag).toUpper().contains(field))
                return tag;
    const QString own = QString::asprintf("F%3.3d", kind);
    if (sx_FieldNum(std8(own)) > 0 && sx_TagArea(std8(own)) > 0)
        return own;
    return QString();
}

struct FieldShape {
    QString name;
    std::string type;
    int width = 0;
    int decimals = 0;
};

std::vector<FieldShape> fieldsOf(int area) {
    const TSelectedArea select(area);
    std::vector<FieldShape> fields;
    for (int f = 1; f <= sx_FieldCount(); ++f) {
        const std::string name = sx_FieldName(f);
        fields.push_back({QString::fromStdString(name).toUpper(), sx_FieldType(name), sx_FieldWidth(name),
                          sx_FieldDecimals(name)});
    }
    return fields;
}

// Every field of the source is in the target with its type, width and decimals; extra ones may be there.
bool fieldsCovered(int sourceArea, int targetArea) {
    const std::vector<FieldShape> target = fieldsOf(targetArea);
    for (const FieldShape& f : fieldsOf(sourceArea)) {
        // The order of the fields does not matter, but sizes must match exactly: a field 12 wide
        // in the archive and 10 in the source is not covered and leads to an upgrade.
        const auto found = std::find_if(target.begin(), target.end(), [&f](const FieldShape& t) {
            return t.name == f.name && t.type == f.type && t.width == f.width && t.decimals == f.decimals;
        });
        if (found == target.end())
            return false;
    }
    return true;
}

// The files of a folder whose name without extension is base (any case).
QFileInfoList filesNamed(const QString& realFolder, const QString& base) {
    QFileInfoList out;
    for (const QFileInfo& info : QDir(realFolder).entryInfoList(QDir::Files | QDir::Hidden))
        if (info.completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            out << info;
    return out;
}

// A base name no file of the folder has yet.
QString freeBaseName(const QString& realFolder, const QString& wanted, bool randomTail) {
    // A random tail is drawn anew on each pass; otherwise the wanted name is tried first, then
    // numbered ones: BACKUP_X, BACKUP_X_1, BACKUP_X_2. A file of any extension makes a name taken,
    // because renameAll moves all extensions together.
    for (int n = 0;; ++n) {
        const QString name = randomTail
                                 ? wanted + QString::number(QRandomGenerator::global()->bounded(1000000))
                             : n == 0 ? wanted
                                      : wanted + u'_' + QString::number(n);
        if (filesNamed(realFolder, name).isEmpty())
            return name;
    }
}

bool renameAll(const QString& realFolder, const QString& from, const QString& to) {
    bool ok = true;
    for (const QFileInfo& info : filesNamed(realFolder, from)) {
        const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        // The rename stands before "&& ok" so that one failure does not stop the remaining files.
        // QFile::rename does not overwrite, so an existing target also gives false.
        ok = QFile::rename(info.filePath(), realFolder + u'/' + to + suffix) && ok;
    }
    return ok;
}

// The engine's state of a source table, given back when the copy ends.
struct SourceState {
    TSouz* table = nullptr;
    uint32_t record = 0;
    int order = 0;
    QString top;
    QString bottom;
};

// One copying run over a set of source tables. An element of longTerm_ exists only where the
// source was given and active, so a non-null one means the source at the same index can be used.
// prepare must come before copy and may be called again for another folder.
class LongTermCopy {
  public:
    LongTermCopy(const std::array<TSouz*, 7>& sources, int kind)
        : sources_(sources), kind_(kind), keyField_(DocKeyFieldName(uint8_t(kind))) {
        for (int i = 0; i < 7; ++i) {
            TSouz* s = sources_[i];
            if (!s || !s->active())
                continue;
            saved_[i] = {s, s->recNo(), s->activeOrder(), s->scopeTop(), s->scopeBottom()};
            auto t = std::make_unique<TLTable>();
            t->SetTranslate(s->translate());
            longTerm_[i] = std::move(t);
        }
    }

    ~LongTermCopy() {
        for (auto& t : longTerm_)
            if (t && t->GetActive()) {
                // copy does not unlock the rows it locks, so the locks are dropped here while the
                // tables are still open.
                const TSelectedArea select(t->WorkArea());
                sx_Unlock(0);
            }
        longTerm_ = {};
        for (SourceState& s : saved_) {
            if (!s.table || !s.table->active())
                continue;
            try {
                // A scope belongs to the active order, so the order comes back first; the record
                // goes last, since the other two steps may move the position.
                s.table->setActiveOrder(s.order);
                s.table->setScope(s.top, s.bottom);
                s.table->go(s.record);
            } catch (const std::exception&) {
                // The others are given back all the same.
            }
        }
    }

    void prepare(const QString& folder);
    bool copy(uint32_t record);

  private:
    void upgrade(TSouz& source, TLTable& table, const QString& folder);
    QString keyTag(int area) const;

    std::array<TSouz*, 7> sources_;
    int kind_;
    QString keyField_;
    std::array<SourceState, 7> saved_{};
    std::array<std::unique_ptr<TLTable>, 7> longTerm_;
};

void LongTermCopy::prepare(const QString& folder) {
    const QString real = RealPath(folder);
    std::array<bool, 7> upgraded{};
    QStringList reindex;
    for (int i = 0; i < 7; ++i) {
        if (!longTerm_[i])
            continue;
        TSouz& source = *sources_[i];
        TLTable& table = *longTerm_[i];
        // On a second call the object still holds the previous folder's table, so it is closed
        // before it gets a new name.
        table.Close();
        table.OpenMode = 0;
        table.SetNormalName(folder + u'\\' + source.FileName());
        if (!QDir().mkpath(real))
            throw rtl::Exception(u"Невозможно создать каталог "_s + folder +
                                 u"\rПроверьте права пользователя"_s);
        const QString createFailed = u"Ошибка создания или открытия архивной базы\r"_s + table.FileName();
        if (!TableFileExists(table.GetNormalName())) {
            const TSelectedArea select(source.workArea());
            if (!sx_CopyStructure(EngineName(table.GetNormalName())) || table.OpenWithRetry() != orDone)
                throw rtl::Exception(createFailed);
        } else {
            if (table.OpenWithRetry() != orDone)
                throw rtl::Exception(createFailed);
            if (!fieldsCovered(source.workArea(), table.WorkArea())) {
                upgrade(source, table, folder);
                upgraded[i] = true;
            }
        }
        if (!table.GetActive() && table.OpenWithRetry() != orDone)
            throw rtl::Exception(u"Ошибка открытия базы \r"_s + table.FileName());
        bool same = true;
        {
            // tagKey reads the selected area, so the loop switches to the archive table and back
            // for each tag. A tag the archive table lacks gives an empty key, which
            // SameKeyExpression never accepts, so the table goes to the reindex list. Tags found
            // only in the archive table are not compared.
            const TSelectedArea select(source.workArea());
            for (const QString& tag : tagNames()) {
                const QString key = tagKey(tag);
                sx_Select(table.WorkArea());
                same = SameKeyExpression(tagKey(tag), key);
                sx_Select(source.workArea());
                if (!same)
                    break;
            }
        }
        if (!same) {
            reindex << table.GetNormalName();
            table.Close();
        }
    }
    if (!reindex.isEmpty()) {
        LongProcess().Start(u"Индексация архива"_s, QString(), 0);
        try {
            for (const QString& file : reindex) {
                LongProcess().SetHint(u"Файл "_s + file.section(u'\\', -1));
                ReindexTable(file, nullptr);
            }
        } catch (...) {
            LongProcess().Finish();
            throw;
        }
        LongProcess().Finish();
    }
    for (int i = 0; i < 7; ++i) {
        if (!longTerm_[i])
            continue;
        TLTable& table = *longTerm_[i];
        // upgrade leaves its table open with OpenMode 2, so it is closed here for mode 0 to apply
        // at the opening below.
        if (upgraded[i]) {
            table.Close();
            table.OpenMode = 0;
        }
        if (!table.GetActive() && table.OpenWithRetry() != orDone)
            throw rtl::Exception(u"Ошибка открытия базы "_s + table.FileName());
    }
}

// Gives an archive table the source's structure by building a new file beside it. An empty copy
// under a temporary name takes the old records, the old files are renamed to a backup, the new
// ones get their name, and the backup is deleted only once the table has opened again. The new
// structure is the source's alone, so a field that only the old table had is not carried over.
void LongTermCopy::upgrade(TSouz& source, TLTable& table, const QString& folder) {
    const QString real = RealPath(folder);
    QString base = table.FileName();
    base.truncate(base.lastIndexOf(u'.') < 0 ? base.size() : base.lastIndexOf(u'.'));
    const QString temporary = freeBaseName(real, u"~~"_s, true);
    {
        const TSelectedArea select(source.workArea());
        if (!sx_CopyStructure(EngineName(folder + u'\\' + temporary + u".DBF"_s)))
            throw rtl::Exception(kUpgradeFailed);
    }
    {
        TSouz fresh;
        fresh.SetNormalName(folder + u'\\' + temporary + u".DBF"_s);
        fresh.setExclusive(true);
        fresh.setTranslate(source.translate());
        TSouz old;
        old.SetNormalName(table.GetNormalName());
        old.setExclusive(true);
        old.setTranslate(source.translate());
        // The table's own handle has to go before the same file can be opened exclusively.
        table.Close();
        QString message;
        if (fresh.TryOpen(message) != orDone || old.TryOpen(message) != orDone) {
            fresh.close();
            renameAll(real, temporary, QString());
            for (const QFileInfo& info : filesNamed(real, temporary))
                QFile::remove(info.filePath());
            throw rtl::Exception(kUpgradeFailed);
        }
        LongProcess().Start(QString(), u"Модификация структуры архива "_s + table.FileName(), 0);
        try {
            CopyTableRecords(old, fresh, {}, nullptr, nullptr);
        } catch (...) {
            LongProcess().Finish();
            fresh.close();
            for (const QFileInfo& info : filesNamed(real, temporary))
                QFile::remove(info.filePath());
            throw;
        }
        LongProcess().Finish();
    }
    // The old files move to a name of this table's own, so no other file of the folder is touched.
    const QString backup = freeBaseName(real, u"BACKUP_"_s + base, false);
    const QString kept = u"Невозможно модифицировать структуру архива;\rФайл "_s + table.FileName() +
                         u" сохранен в "_s + backup + u".DBF"_s + u"\rПовторите попытку сохранения позже."_s;
    // The new files take the name only if the old ones have all left it. As every extension moves,
    // an old index cannot remain beside the new table. A failure here or at the opening below
    // deletes nothing.
    if (!renameAll(real, base, backup) || !renameAll(real, temporary, base))
        throw rtl::Exception(kept);
    table.OpenMode = 2;
    if (table.OpenWithRetry() != orDone)
        throw rtl::Exception(kept);
    for (const QFileInfo& info : filesNamed(real, backup))
        QFile::remove(info.filePath());
}

QString LongTermCopy::keyTag(int area) const {
    return keyTagOfArea(area, kind_, keyField_);
}

// Makes the archive rows under one document's key match the source's. The key is read from the
// first table's index at the given record and then scopes every table, so their tags must yield
// keys of the same form. Rows are paired by position: with 2 live source rows and 3 archive rows,
// two are overwritten and the third deleted; with 3 and 1, one is overwritten and two are
// appended. The result is true only if a live row of the first table was written.
bool LongTermCopy::copy(uint32_t record) {
    for (const SourceState& s : saved_)
        if (s.table)
            s.table->setActiveOrder(s.order);
    TSouz* first = sources_[0];
    const QString firstTag = keyTag(first->workArea());
    if (firstTag.isEmpty())
        return false;
    std::string key;
    {
        const TSelectedArea select(first->workArea());
        sx_SetOrder(sx_TagArea(std8(firstTag)));
        sx_Go(record);
        key = sx_KeyData();
    }
    bool wrote = false;
    // The first table comes last, so an exception in any other one stops the copy before the first
    // table is touched.
    for (int i = 6; i >= 0; --i) {
        TLTable* table = longTerm_[i].get();
        if (!table || !table->GetActive())
            continue;
        const int from = sources_[i]->workArea();
        const int to = table->WorkArea();
        const QString tag = keyTag(from);
        if (tag.isEmpty())
            continue;
        // Deleted rows must be visible so that they can be reused, and so that a row deleted below
        // stays in the scope for sx_Skip to move on from.
        const DeletedVisible visible;
        sx_Select(to);
        const int toOrder = sx_TagArea(std8(tag));
        if (toOrder == 0)
            continue;
        sx_SetOrder(toOrder);
        sx_SetScope(key, key);
        sx_GoTop();
        const TSelectedArea back(from);
        sx_Select(from);
        sx_SetOrder(sx_TagArea(std8(tag)));
        sx_SetScope(key, key);
        // The body ends with the archive table selected, so the step selects the source again
        // before skipping; the end test then reads the source as well.
        for (sx_GoTop(); !sx_Eof(); sx_Select(from), sx_Skip(1)) {
            vcl::processAllMessages();
            sx_Select(from);
            if (sx_Deleted())
                continue;
            std::unique_ptr<TRecordFieldList> fields;
            ReadRecordFields(nullptr, from, fields);
            sx_Select(to);
            bool locked = false;
            // Past the last archive row under the key there is nothing to reuse, so a row is
            // appended. A deleted row is recalled and blanked first, so that no old value survives
            // in a field the source does not have.
            if (sx_Eof()) {
                sx_AppendBlank();
                sx_Commit();
                locked = LockRecordWithRetry(sx_RecNo());
            } else if (sx_Deleted()) {
                locked = LockRecordWithRetry(sx_RecNo());
                if (locked) {
                    sx_Recall();
                    BlankRecordFields(to);
                }
            } else {
                locked = LockRecordWithRetry(sx_RecNo());
            }
            if (!locked)
                throw rtl::Exception(kWriteFailed);
            sx_Select(to);
            WriteRecordFields(nullptr, to, *fields);
            sx_Select(to);
            sx_Commit();
            if (i == 0)
                wrote = true;
            sx_Skip(1);
        }
        // What the long-term table holds beyond the source's rows is no longer the document.
        sx_Select(to);
        while (!sx_Eof()) {
            // Unlike a failed lock while writing, one here does not end the copy: the row is
            // passed over and stays.
            if (LockRecordWithRetry(sx_RecNo())) {
                sx_Delete();
                sx_Commit();
            }
            sx_Select(to);
            sx_Skip(1);
        }
        sx_SetScope({}, {});
        sx_Select(from);
        sx_SetScope({}, {});
    }
    return wrote;
}

}  // namespace

// DTOS gives YYYYMMDD, so the first six characters are the year and month: 20240315 under C:\ARC
// gives C:\ARC\202403. The given field is tried before FDATEOP, and a field that is absent or
// holds an empty date passes the turn to the next.
QString MonthlyArchiveFolder(const QString& archiveFolder, TSouz& mainTable, const QString& dateField) {
    QString stamp;
    for (const QString& field : {dateField, u"FDATEOP"_s}) {
        if (field.isEmpty() || !mainTable.findField(field))
            continue;
        stamp = mainTable.evalString(u"DTOS("_s + field + u')').trimmed();
        if (!stamp.isEmpty())
            break;
    }
    // The zero date's month, so a document without any date is still copied.
    const QString month = stamp.size() >= 6 ? stamp.left(6) : u"189912"_s;
    QString folder = archiveFolder;
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + month;
}

QString LongTermKeyTag(TSouz& table, int kind, const QString& keyField) {
    return keyTagOfArea(table.workArea(), kind, keyField);
}

// Outside quotes, spaces and the case of ASCII letters are ignored: str(NOM, 5) equals STR(NOM,5),
// while 'a b' and 'AB' differ. An empty first expression equals nothing, not even another empty
// one.
bool SameKeyExpression(const QString& a, const QString& b) {
    const auto plain = [](const QString& key) {
        QString out;
        QChar quote;
        for (QChar c : key) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                out += c;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
                out += c;
            } else if (c != u' ') {
                out += c.unicode() < 128 ? c.toUpper() : c;
            }
        }
        return out;
    };
    return !a.isEmpty() && plain(a) == plain(b);
}

bool CopyToLongTermArchive(const std::array<TSouz*, 7>& sources, int kind,
                           std::vector<TLongTermEntry> entries) {
    if (!sources[0] || !sources[0]->active())
        return false;
    // Sorting brings the entries of one folder together, so prepare runs once for each folder: A,
    // B, a becomes A, a, B with two calls. The stable sort keeps the given order within a folder.
    std::stable_sort(entries.begin(), entries.end(), [](const TLongTermEntry& a, const TLongTermEntry& b) {
        return a.Folder.compare(b.Folder, Qt::CaseInsensitive) < 0;
    });
    LongTermCopy copy(sources, kind);
    bool wrote = false;
    QString prepared;
    bool first = true;
    for (const TLongTermEntry& entry : entries) {
        // Without the flag, an empty folder name would equal the initial value of prepared and
        // skip the preparation.
        if (first || entry.Folder.compare(prepared, Qt::CaseInsensitive) != 0) {
            copy.prepare(entry.Folder);
            prepared = entry.Folder;
            first = false;
        }
        // The call stands before "||" so that it runs for every entry, even once wrote is true.
        wrote = copy.copy(entry.Record) || wrote;
    }
    return wrote;
}
