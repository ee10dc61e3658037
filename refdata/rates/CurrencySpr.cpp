#include "refdata/rates/CurrencySpr.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "refdata/rates/Global.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

TCurrencySpr::TCurrencySpr(const QString& folder) : folder_(NormalizeLoaderFolder(folder)) {
    if (!TableFileExists(FileName()))
        create();
    TSouz table;
    table.SetNormalName(FileName());
    table.setExclusive(false);
    table.setReadOnly(true);
    table.NeedTranslate = true;
    QString message;
    if (const int result = table.TryOpen(message); result != orDone)
        throw rtl::Exception(
            message.isEmpty() ? u"Файл \""_s + FileName() + u"\" занят другим пользователем."_s : message);
    for (table.first(); !table.eof(); table.next()) {
        auto rec = std::make_unique<TCurrencyRec>();
        rec->Code = table.FieldAsTrimString(u"code3"_s);
        rec->AlphaCode = table.FieldAsTrimString(u"name3"_s);
        rec->Name = table.FieldAsTrimString(u"nameRus"_s);
        items_.Add(std::move(rec));
    }
    table.close();
}

void TCurrencySpr::create() const {
    QDir().mkpath(RealPath(folder_));
    TLTable table;
    const bool made = table.CreateNew(FileName(), xbase::kDriverCdx, 3) &&
                      table.CreateField(u"code3"_s, u"C"_s, 3, 0) &&
                      table.CreateField(u"name3"_s, u"C"_s, 3, 0) &&
                      table.CreateField(u"nameRus"_s, u"C"_s, 50, 0) && table.CreateExec();
    if (!made)
        throw rtl::Exception(u"Не удалось создать справочник валют "_s + FileName());
}
