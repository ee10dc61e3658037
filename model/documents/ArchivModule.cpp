#include "model/documents/ArchivModule.h"

#include "core/base/ArchList.h"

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

void TArchivModule::SetArchive(const QString& folder, int kind, int nameKind) {
    CloseAll();
    kind_ = kind;
    for (int t = 0; t < 7; ++t) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind + t, slot);
        const QString name = nameKind == anWorking ? slot.WorkTable : slot.ArchiveTable;
        if (name.trimmed().isEmpty()) {
            tables_[size_t(t)].reset();
            continue;
        }
        auto table = std::make_unique<TLTable>();
        table->OpenMode = exclusive_ ? 2 : 0;
        table->SetNormalName(folder + name.trimmed());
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
