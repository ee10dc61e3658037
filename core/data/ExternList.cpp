/*
 * The constructor looks up each ID in turn and copies what it finds into entries the list owns;
 * afterwards the list is only read. IDs without a record leave no gap, so a position in the list
 * is not an ID.
 */
#include "core/data/ExternList.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "platform/rtl/Exceptions.h"

std::unique_ptr<TExternList> ExternList;

namespace {

// IDs the list reads; the table holds no others.
constexpr int maxExternId = 68;

}  // namespace

TExternList::TExternList() {
    TLTable table;
    table.SetNormalName(DbfDir + QStringLiteral("EXTDOCS.DBF"));
    if (table.OpenWithRetry() != orDone)
        return;
    table.SetOrder(table.TagArea(QStringLiteral("ID")));
    // One seek per ID gives the ID order whatever the records' order in the file, and adds at most
    // one entry for each ID.
    for (int id = 0; id <= maxExternId; ++id) {
        if (!table.Seek(QString::number(id)))
            continue;
        auto item = std::make_unique<TCopyFile>();
        item->File = table.GetText(QStringLiteral("FILE_848")).trimmed().left(12);
        item->View = table.GetText(QStringLiteral("VIEW_848")).trimmed().left(12);
        item->Field = table.GetText(QStringLiteral("FIELD_848")).trimmed();
        item->DocName = table.GetText(QStringLiteral("DOCNAME")).trimmed();
        item->ShortName = table.GetText(QStringLiteral("SHORTNAME")).trimmed();
        // Keeps the low byte; IDs up to 68 pass unchanged.
        item->Id = table.GetInteger(QStringLiteral("ID")) & 0xFF;
        item->Remote = table.GetLogical(QStringLiteral("REMOTE"));
        item->Level = table.GetInteger(QStringLiteral("LEV_848"));
        item->IntrnType = table.GetInteger(QStringLiteral("INTRNTYPE"));
        item->ExtrnType = table.GetInteger(QStringLiteral("EXTRNTYPE"));
        items_.push_back(std::move(item));
    }
    table.Close();
}

const TCopyFile& TExternList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        rtl::throwListIndexError(index);
    return *items_[size_t(index)];
}

int TExternList::FindNextOfLevel(int kind, int from) const {
    // Kind 2 matches IntrnType 3. Passing each result back as the next start visits the matches in
    // turn, and a start below -1 counts as -1.
    for (int i = std::max(from + 1, 0); i < Count(); ++i)
        if (items_[size_t(i)]->IntrnType == kind + 1)
            return i;
    return -1;
}
