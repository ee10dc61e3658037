/*
 * Turns the slot lines into TArchSlot records and answers questions about them by position or
 * external code. LoadSlots appends in line order, and that order is the slot number the other
 * functions use. The free functions share the one list behind ArchiveSlots, which is filled on its
 * first use.
 */
#include "core/base/ArchList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

using namespace Qt::Literals::StringLiterals;

QString ArchiveSlotFileName(const TArchSlot& slot, int nameKind) {
    switch (nameKind) {
        case anArchive:
            return slot.ArchiveTable.trimmed();
        case anBackup:
            // A slot without a backup name gives an empty text, not a bare ".DBF".
            return slot.BackupName.trimmed().isEmpty() ? QString() : slot.BackupName.trimmed() + u".DBF"_s;
        case anWorking:
            return slot.WorkTable.trimmed();
    }
    throw rtl::Exception(u"Неизвестный вид имён таблиц архива: %1"_s.arg(nameKind));
}

void TArchList::LoadSlots(const QStringList& lines) {
    constexpr int nameWidth = 12;
    constexpr int titleWidth = 40;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(u"//"_s))
            continue;
        // The title is the rest of the line, ";" and leading blanks included.
        const QStringList f = line.split(u';');
        TArchSlot slot;
        // value() gives an empty text for a missing field, so a short line yields empty names.
        slot.ArchiveTable = f.value(0).trimmed().left(nameWidth);
        slot.WorkTable = f.value(1).trimmed().left(nameWidth);
        slot.BackupName = f.value(2).trimmed().left(nameWidth);
        slot.ExtCode = rtl::strToInt(f.value(3).trimmed());
        // Splitting cut the title at its own ";", so the pieces from the fifth on are joined
        // again.
        slot.Title = f.mid(4).join(u';').left(titleWidth);
        slots_.push_back(std::move(slot));
    }
}

bool TArchList::GetSlot(int index, TArchSlot& slot) const {
    if (index < 0 || index >= Count()) {
        slot = TArchSlot();
        return false;
    }
    slot = slots_[size_t(index)];
    return true;
}

TArchList& ArchiveSlots() {
    static TArchList list = [] {
        TArchList l;
        l.LoadSlots(StandardArchiveSlotLines());
        return l;
    }();
    return list;
}

QString ArchiveSlotName(int slot) {
    TArchSlot s;
    // The result can be ignored: GetSlot empties the record for a wrong index.
    ArchiveSlots().GetSlot(slot, s);
    return s.ArchiveTable;
}

int ArchiveSlotByExtCode(int code) {
    const TArchList& list = ArchiveSlots();
    TArchSlot s;
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetSlot(i, s) && s.ExtCode == code)
            return i;
    throw rtl::Exception(QStringLiteral("Ошибка внутренней адресации : IntIndex from ExtIndex"));
}

QString DocCodeFieldName(int kind) {
    TArchSlot s;
    ArchiveSlots().GetSlot(kind, s);
    // Slot 7 carries code 10 and gives "F010"; an index outside the list leaves code 0 and gives
    // "F000".
    return QStringLiteral("F%1").arg(s.ExtCode, 3, 10, QLatin1Char('0'));
}
