#include "model/documents/ArchivModule.h"

#include "core/base/ArchList.h"
#include "platform/rtl/Exceptions.h"

using namespace Qt::Literals::StringLiterals;

TArchivModule::TArchivModule(QObject* owner) : QObject(owner) {}

TArchivModule::~TArchivModule() {
    CloseAll();
}

void TArchivModule::SetExclusive(bool on) {
    exclusive_ = on;
    for (auto& table : tables_)
        if (table)
            table->OpenMode = on ? 2 : 0;
}

QString ArchiveSlotFileName(const TArchSlot& slot, int nameKind) {
    switch (nameKind) {
        case anArchive:
            return slot.ArchiveTable.trimmed();
        case anBackup:
            return slot.BackupName.trimmed().isEmpty() ? QString() : slot.BackupName.trimmed() + u".DBF"_s;
        case anWorking:
            return slot.WorkTable.trimmed();
    }
    throw rtl::Exception(u"Неизвестный вид имён таблиц архива: %1"_s.arg(nameKind));
}

void TArchivModule::SetArchive(const QString& folder, int kind, int nameKind) {
    ArchiveSlotFileName({}, nameKind);  // a kind that is none of the three changes nothing
    CloseAll();
    kind_ = kind;
    for (int t = 0; t < 7; ++t) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind + t, slot);
        const QString name = ArchiveSlotFileName(slot, nameKind);
        if (name.isEmpty()) {
            tables_[size_t(t)].reset();
            continue;
        }
        auto table = std::make_unique<TLTable>();
        table->OpenMode = exclusive_ ? 2 : 0;
        table->SetNormalName(folder + name);
        tables_[size_t(t)] = std::move(table);
    }
}

bool TArchivModule::OpenAll() {
    for (auto& table : tables_) {
        if (!table || table->GetActive())
            continue;
        if (table->OpenWithRetry() != orDone)
            return false;
        if (!table->TagName(1).isEmpty())
            table->SetOrder(1);
    }
    return true;
}

void TArchivModule::CloseAll() {
    for (auto& table : tables_)
        if (table && table->GetActive())
            table->Close();
}

bool TArchivModule::ZapAll() {
    for (auto& table : tables_) {
        if (!table)
            continue;
        const bool wasOpen = table->GetActive();
        if (!wasOpen && table->OpenWithRetry() != orDone)
            return false;
        table->Zap();
        if (!wasOpen)
            table->Close();
    }
    return true;
}

TWorkAreaSet TArchivModule::GetWorkAreas() const {
    TWorkAreaSet areas{};
    for (size_t t = 0; t < tables_.size(); ++t)
        if (tables_[t])
            areas[t] = tables_[t]->WorkArea();
    return areas;
}

TLTable* TArchivModule::Table(int number) const {
    return number >= 1 && number <= 7 ? tables_[size_t(number - 1)].get() : nullptr;
}
