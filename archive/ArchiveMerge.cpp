/*
 * Appends the documents of archives in another folder to the current archives under new archive
 * numbers. For each kind the merge opens both table sets, checks disk space, copies main records
 * in key order with their dependent records, and rebuilds the target indexes. A map from old to
 * new numbers lives through the whole run, so links follow the documents they refer to only if the
 * referred kind comes earlier in the list. Running out of numbers or cancelling ends the run,
 * while a kind that cannot be opened or is postponed is skipped.
 */
#include "archive/ArchiveMerge.h"

#include "archive/ArchiveCopy.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/FieldDescription.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/data/frmCheckStructure.h"
#include "core/startup/ArchiveCounter.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/expr/Literal.h"

#include <QFileInfo>

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCodeField = u"FKOD_ARC"_s;

// The merge stops: no archive number could be had.
struct TMergeStopped {};

// The source's records reached without touching its files: the main table's live records in the order
// of their keys, and each other table's live records by key, in file order.
struct TSourceOrder {
    QString KeyField;
    // Pairs of old key and record number; in Others the index matches the table set, so entry 0
    // stays empty.
    std::vector<std::pair<int, uint32_t>> Main;
    std::array<QHash<int, std::vector<uint32_t>>, 7> Others;
};

bool fieldBlank(TSouz& table, const QString& name) {
    vcl::Field* field = table.findField(name);
    return !field || FieldNumber(table, name) == 0;
}

void clearField(TSouz& table, const QString& name) {
    if (vcl::Field* field = table.findField(name))
        field->clear();
}

// Live records of one table by key: the engine walked in file order with the table's area selected.
template <typename Take>
void walkLive(TSouz& table, const QString& field, Take take) {
    // The sx_ calls act on the selected area, so the guard has to live through the whole walk.
    // Record numbers start at 1.
    TSelectedArea selected(table.workArea());
    const std::string name = field.toStdString();
    const uint32_t count = sx_RecCount();
    for (uint32_t r = 1; r <= count; ++r) {
        sx_Go(r);
        if (!sx_Deleted())
            take(KeyNumber(sx_GetString(name)), r);
    }
}

TSourceOrder orderSource(const TSlotTables& source, int kind) {
    TSourceOrder order;
    TSouz& main = *source[0];
    order.KeyField = DocKeyFieldName(uint8_t(kind));
    // The source may lack this kind's key field; FNOM_P is tried next, then FKOD_ARC. If none
    // exists the order stays empty and nothing is copied.
    if (!main.findField(order.KeyField))
        order.KeyField = main.findField(u"FNOM_P"_s) ? u"FNOM_P"_s : kCodeField;
    if (!main.findField(order.KeyField))
        return order;
    walkLive(main, order.KeyField, [&](int key, uint32_t r) { order.Main.emplace_back(key, r); });
    std::stable_sort(order.Main.begin(), order.Main.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < 7; ++i) {
        TSouz& table = *source[i];
        if (table.active() && table.findField(order.KeyField))
            walkLive(table, order.KeyField, [&](int key, uint32_t r) { order.Others[i][key].push_back(r); });
    }
    return order;
}

// A kind's tables take consecutive slots and index starts at 1: for kind 42, table 3 is slot 44. A
// name with nothing before its first dot means no table.
bool slotHasTable(int kind, int index) {
    return !ArchiveSlotName(kind + index - 1).section(u'.', 0, 0).trimmed().isEmpty();
}

// The source tables read-only and shared, in file order; tables 1 and 2 must open.
bool openSource(const TSlotTables& tables, int kind, const QString& folder) {
    for (int i = 1; i <= 7; ++i) {
        TSouz& table = *tables[size_t(i - 1)];
        BindArchiveSlotIn(table, kind, i, folder);
        table.setReadOnly(true);
        table.setExclusive(false);
        if (!slotHasTable(kind, i))
            continue;
        QString message;
        // The first two tables are required and get the retrying open; the others may fail and
        // simply stay closed.
        const int result = i <= 2 ? table.OpenWithRetry() : table.TryOpen(message);
        if (result != orDone && i <= 2)
            return false;
        // Order 0 is file order, so reaching records by number depends on no index of the source.
        if (table.active())
            table.setActiveOrder(0);
    }
    return true;
}

void closeAll(const TSlotTables& tables) {
    for (TSouz* table : tables)
        table->close();
}

// How a document's link to its declaration arrives.
struct TLink {
    // Keep leaves the copied link as it is, Set writes the new number, Clear empties a link whose
    // old number is not in the map.
    enum { Keep, Set, Clear } How = Keep;
    int Value = 0;
};

class TKindCopy {
  public:
    TKindCopy(TfrmCheckStructure& progress, int kind, TSouz& catalogue, const TSlotTables& target,
              const TSlotTables& source, TMergeCodeMap& codes)
        : progress_(progress),
          kind_(kind),
          catalogue_(catalogue),
          target_(target),
          source_(source),
          codes_(codes) {}

    // Copies one kind: each main record gets the next archive number, and the records of the other
    // tables with the same old key follow it under that number. Without a description of the main
    // table nothing is copied.
    void Run() {
        TSouz fieldList;
        if (!OpenFieldDescTable(fieldList, kind_))
            return;
        std::array<std::optional<tables::TFieldDescription>, 7> descriptions;
        for (size_t i = 0; i < 7; ++i)
            if (source_[i]->active() && target_[i]->active())
                descriptions[i] = DescribeArchiveTable(catalogue_, *source_[i]);
        if (!descriptions[0])
            return;
        const TSourceOrder order = orderSource(source_, kind_);
        const QString targetKey = DocKeyFieldName(uint8_t(kind_));
        // A source keyed by FKOD_ARC holds the documents others link to, so its old numbers go
        // into codes_ with the new ones.
        const bool ownKey = order.KeyField == kCodeField;
        const size_t total = order.Main.size();
        for (size_t n = 0; n < total; ++n) {
            SendProgressKey(&progress_, int(n * 100 / total), true);
            const auto [oldKey, recNo] = order.Main[n];
            TSouz& from = *source_[0];
            from.go(recNo);
            // Numbers are taken one per document just before its copy; -1 ends the merge before
            // this document is begun, and those already copied stay.
            const int number = NextArchiveNumber(1);
            if (number == -1)
                throw TMergeStopped{};
            const TLink link = ownKey ? TLink{TLink::Set, number} : linkOf(from);
            if (ownKey)
                codes_.insert(oldKey, number);
            CopyArchiveRecord(*descriptions[0], from, *target_[0], [&](TSouz& to) {
                SetNumberField(to, targetKey, number);
                applyLink(to, link);
                ResetUnknownFillMode(to, fieldList);
            });
            for (size_t i = 1; i < 7; ++i) {
                const auto records = order.Others[i].constFind(oldKey);
                if (!descriptions[i] || records == order.Others[i].constEnd())
                    continue;
                for (uint32_t r : *records) {
                    source_[i]->go(r);
                    CopyArchiveRecord(*descriptions[i], *source_[i], *target_[i], [&](TSouz& to) {
                        // The main record's link serves its dependent records too; the new number
                        // goes in last, so it stands even where both are the same field.
                        applyLink(to, link);
                        SetNumberField(to, targetKey, number);
                    });
                }
            }
        }
    }

  private:
    // With old number 15 mapped to 2040, a link of 15 becomes 2040, a link of 16 absent from the
    // map is cleared, and a blank link is left as copied.
    TLink linkOf(TSouz& from) const {
        if (fieldBlank(from, kCodeField))
            return {};
        const auto mapped = codes_.constFind(FieldNumber(from, kCodeField));
        return mapped == codes_.constEnd() ? TLink{TLink::Clear, 0} : TLink{TLink::Set, *mapped};
    }

    static void applyLink(TSouz& to, const TLink& link) {
        if (link.How == TLink::Set)
            SetNumberField(to, kCodeField, link.Value);
        else if (link.How == TLink::Clear)
            clearField(to, kCodeField);
    }

    TfrmCheckStructure& progress_;
    int kind_;
    TSouz& catalogue_;
    const TSlotTables& target_;
    const TSlotTables& source_;
    TMergeCodeMap& codes_;
};

// Owns the tables; source and target are plain pointers to them for the functions that take a set.
// The same objects serve each kind in turn, so they are closed between kinds.
struct TMergeTables {
    TMergeTables() {
        for (size_t i = 0; i < 7; ++i) {
            sourceOwned[i] = std::make_unique<TSouz>();
            targetOwned[i] = std::make_unique<TSouz>();
            // Records go over byte for byte.
            sourceOwned[i]->NeedTranslate = false;
            targetOwned[i]->NeedTranslate = false;
            source[i] = sourceOwned[i].get();
            target[i] = targetOwned[i].get();
        }
    }
    ~TMergeTables() {
        closeAll(source);
        closeAll(target);
    }
    std::array<std::unique_ptr<TSouz>, 7> sourceOwned, targetOwned;
    TSlotTables source{}, target{};
};

QString slotTitle(int slot) {
    TArchSlot record;
    ArchiveSlots().GetSlot(slot, record);
    return record.Title;
}

}  // namespace

// The list position is the message number, so the four empty entries have to stay and new texts
// belong at the end.
const QStringList& ArcMergeMessages() {
    static const QStringList messages = {
        QString(),
        QString(),
        QString(),
        QString(),
        u"Перенос данных окончен."_s,
        u"Не найдены файлы архивов."_s,
        u"Обработка архивных файлов..."_s,
        u"Добавление архива"_s,
        u"Всего добавлено..."_s,
        u"Архивы невозможно добавить."_s,
        u"Указанный путь к старым архивам соответствует пути к текущим файлам архивов. Невозможно добавить "
        u"архивы сами в себя."_s,
        u"Укажите другой путь к старым архивам."_s,
        u"Индексация файлов..."_s,
        u"Переиндексация файлов..."_s,
        u"Мало места на диске."_s,
        u"На диске %s, где находятся архивы документов слишком мало места (%d bytes), чтобы перенести "
        u"информацию из каталога (необходимо %d)."_s,
        u"Вы можете нажать кнопку \"Отложить\", чтобы продолжить перенос следующего файла или отменить "
        u"перенос документов."_s,
        u"Ошибка индексации %s"_s,
        u"В данный момент файл архива не может быть открыт монопольно для построения индекса. "_s,
        u"Вам необходимо самостоятельно переиндексировать указанный архив, используя пункт меню Настройка -> "
        u"Индексация. В противном случае добавленные документы будут Вам недоступны."_s,
    };
    return messages;
}

QString ArcMergeMessage(int number) {
    return ArcMergeMessages().value(number);
}

TMergeSpace CheckMergeSpace(int64_t need, int64_t freeBytes, int64_t size, const QString& folder) {
    // A size of 0 means the space could not be determined; the merge then goes on without asking.
    if (size <= 0 || freeBytes >= need)
        return TMergeSpace::Enough;
    const int answer =
        ShowMessageForm(ArcMergeMessage(14), mtConfirmation,
                        {rtl::format(ArcMergeMessage(15), {folder, freeBytes, need}), ArcMergeMessage(16)},
                        ButtonMask(bkDefer) | ButtonMask(bkCancel));
    // Only the defer button postpones; every other answer cancels the whole merge.
    return answer == mrmDefer ? TMergeSpace::Postpone : TMergeSpace::Cancel;
}

void FolderSpace(const QString& folder, int64_t& freeBytes, int64_t& size) {
    freeBytes = size = 0;
    struct statvfs info {};
    if (statvfs(RealPath(folder).toLocal8Bit().constData(), &info) != 0)
        return;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // are 4096000 bytes. The casts make the product 64 bits wide.
    freeBytes = int64_t(info.f_bavail) * int64_t(info.f_frsize);
    size = int64_t(info.f_blocks) * int64_t(info.f_frsize);
}

bool SameFolder(const QString& a, const QString& b) {
    if (AddBackslash(a).toUpper() == AddBackslash(b).toUpper())
        return true;
    // Resolves links, so one folder reached by two paths is recognised. A missing folder resolves
    // to an empty text and is not taken as equal here.
    const QString realA = QFileInfo(RealPath(AddBackslash(a))).canonicalFilePath();
    return !realA.isEmpty() && realA == QFileInfo(RealPath(AddBackslash(b))).canonicalFilePath();
}

// Returns true when the run reached its end, even if kinds were skipped on the way; false for the
// archive's own folder, a cancelled space question or a lack of numbers.
bool MergeArchives(const QString& sourceFolder, const QList<int>& kinds) {
    const QString source = AddBackslash(sourceFolder);
    if (SameFolder(source, ArchiveFolderPath)) {
        ShowMessageForm(ArcMergeMessage(9), mtConfirmation, {ArcMergeMessage(10), ArcMergeMessage(11)},
                        ButtonMask(bkOk));
        return false;
    }
    auto catalogueOwned = std::make_unique<TSouz>();
    TSouz* catalogue = catalogueOwned.get();
    OpenDbNamesTable(catalogue, false, nullptr);
    TMergeTables tables;
    TMergeCodeMap codes;
    TfrmCheckStructure progress;
    progress.SetTotalMax(int(kinds.size()));
    progress.SetCurrentMax(100);
    progress.setWindowTitle(ArcMergeMessage(6));
    progress.SetCurrentFile(ArcMergeMessage(8));
    progress.SetTotalCaption(ArcMergeMessage(8));
    progress.show();
    // Deleted records are seen as such, so that none is taken for a live one.
    const DeletedVisible deletedSeen;
    int merged = 0;
    bool stopped = false;
    for (int kind : kinds) {
        progress.SetTotalProgress(merged);
        progress.SetCurrentProgress(0);
        // The target is opened only after the source; either may fail halfway, which is why both
        // sets are closed below.
        const bool opened = openSource(tables.source, kind, source) &&
                            OpenArchiveSlots(tables.target, kind, ArchiveFolderPath, true, false);
        if (!opened) {
            closeAll(tables.source);
            closeAll(tables.target);
            continue;
        }
        // The size of the open source tables plus a tenth as reserve: 1000000 bytes ask for
        // 1100000.
        int64_t need = 0;
        for (TSouz* table : tables.source)
            if (table->active())
                need += FileSizeOf(table->GetNormalName());
        need += need / 10;
        int64_t freeBytes = 0, size = 0;
        FolderSpace(ArchiveFolderPath, freeBytes, size);
        const TMergeSpace space = CheckMergeSpace(need, freeBytes, size, ArchiveFolderPath);
        if (space != TMergeSpace::Enough) {
            closeAll(tables.source);
            closeAll(tables.target);
            if (space == TMergeSpace::Cancel) {
                stopped = true;
                break;
            }
            continue;
        }
        const QString title = slotTitle(kind);
        progress.SetCurrentFile(ArcMergeMessage(7) + u' ' + title);
        progress.SetCurrentProgress(0);
        try {
            TKindCopy(progress, kind, *catalogue, tables.target, tables.source, codes).Run();
        } catch (const TMergeStopped&) {
            // The documents copied so far stay, so the target indexes are still rebuilt before the
            // loop is left.
            stopped = true;
        }
        progress.SetCurrentFile(ArcMergeMessage(13));
        // Has to come before the closing, as it passes over tables that are not open.
        RebuildTargetIndexes(tables.target, title);
        closeAll(tables.source);
        closeAll(tables.target);
        if (stopped)
            break;
        // Skipped kinds do not count, so the total bar shows finished ones only.
        ++merged;
    }
    progress.close();
    if (!stopped)
        rtl::ask(rtl::DlgKind::Information, QString(), ArcMergeMessage(4), rtl::mbOK);
    return !stopped;
}
