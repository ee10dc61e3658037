/*
 * Finds the first goods record of a declaration and tests its G330. The open document's goods are
 * read straight from record 1; an archive record takes two steps, from its position in ARCHIV.DBF
 * to the key in FKOD_ARC, and from that key to the goods.
 */
#include "exchange/print/CommonGoods.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/text/PathText.h"
#include "model/documents/ArcDocument.h"

namespace {

bool openTable(TLTable& table, const QString& path) {
    table.OpenMode = 1;
    table.SetNormalName(path);
    return table.OpenWithRetry() == orDone;
}

bool goTo(TLTable& table, int recNo) {
    // The bounds are checked first, so an empty table or a stale number ends in false rather than
    // a move.
    if (recNo < 1 || uint32_t(recNo) > table.RecCount())
        return false;
    table.Go(uint32_t(recNo));
    return true;
}

bool commonGoodsOn(TLTable& goods) {
    // A table without the field counts as having no common goods.
    return goods.FieldNum(QStringLiteral("G330")) > 0 && !goods.GetTrimText(QStringLiteral("G330")).isEmpty();
}

}  // namespace

bool HasCommonGoods(int recNo) {
    if (recNo < 0)
        return false;
    TLTable goods;
    if (recNo == 0) {
        if (!openTable(goods, AddBackslash(WorkDir) + QStringLiteral("USERTOV.DBF")) || !goTo(goods, 1))
            return false;
        return commonGoodsOn(goods);
    }
    int key = 0;
    {
        TLTable archive;
        if (!openTable(archive, AddBackslash(ArchiveFolderPath) + QStringLiteral("ARCHIV.DBF")) ||
            !goTo(archive, recNo))
            return false;
        key = archive.GetInteger(QStringLiteral("FKOD_ARC"));
        archive.Close();
    }
    if (!openTable(goods, AddBackslash(ArchiveFolderPath) + QStringLiteral("ARCH_TOV.DBF")))
        return false;
    goods.SetOrder(1);
    // The seek stops at the first record under the key, the only one tested.
    if (!goods.Seek(ArchKey(key)))
        return false;
    return commonGoodsOn(goods);
}
