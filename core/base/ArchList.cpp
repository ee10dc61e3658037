#include "core/base/ArchList.h"

#include "platform/rtl/Exceptions.h"

void TArchList::LoadSlots(const QStringList& lines) {
    std::vector<TArchSlot> loaded;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const QStringList f = line.split(u';');
        TArchSlot slot;
        slot.ArchiveTable = f.value(0).trimmed();
        slot.WorkTable = f.value(1).trimmed();
        slot.BackupName = f.value(2).trimmed();
        bool ok = false;
        slot.ExtCode = f.value(3).trimmed().toInt(&ok);
        if (!ok)
            throw rtl::Exception(QStringLiteral("Ошибка в списке архивов: \"%1\"").arg(line));
        slot.Title = f.mid(4).join(u';').trimmed();
        loaded.push_back(std::move(slot));
    }
    slots_ = std::move(loaded);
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
    return QStringLiteral("F%1").arg(s.ExtCode, 3, 10, QLatin1Char('0'));
}
