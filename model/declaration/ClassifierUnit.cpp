#include "model/declaration/ClassifierUnit.h"

#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"

namespace {
constexpr int kClassifierTable = 21;
}

std::optional<QString> ClassifierUnit(const QString& code, const QString& addCode) {
    TSouz* table = OpenNsiTable(kClassifierTable, false);
    if (!table || !table->active())
        return std::nullopt;
    const QString index = table->indexName();
    table->setIndexName(QStringLiteral("KOD"));
    // A miss stops on the next greater key; only a key found gives the code's unit.
    const bool found = table->seek(addCode.trimmed().isEmpty() ? code : code + addCode);
    std::optional<QString> unit;
    if (found)
        unit = table->FieldAsString(QStringLiteral("ED")).left(3);
    table->setIndexName(index);
    return unit;
}
