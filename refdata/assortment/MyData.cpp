#include "refdata/assortment/MyData.h"

#include "core/data/LTable.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString joinedFolderFile(QString folder, const QString& file) {
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder + file;
}

void readReferenceRows(const QString& path, const std::function<void(TLTable&)>& take) {
    TLTable table;
    table.SetNormalName(path);
    table.NeedTranslate = true;
    table.OpenMode = 0;
    try {
        table.Open();
        const uint32_t count = table.RecCount();
        for (uint32_t n = 1; n <= count; ++n) {
            table.Go(n);
            take(table);
        }
        table.Close();
    } catch (const std::exception&) {
        try {
            table.Close();
        } catch (...) {
        }
    }
}

int findTrimmed(const QStringList& list, const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

TMyData::TMyData(const QString& refDir, const QString& userDir) {
    readReferenceRows(joinedFolderFile(refDir, u"ED_IZM2.DBF"_s), [this](TLTable& t) {
        UnitList << t.GetText(u"SOKR_NAME"_s);
        UnitCodes << t.GetText(u"KOD"_s);
    });
    readReferenceRows(joinedFolderFile(refDir, u"PLACE_SPR.DBF"_s), [this](TLTable& t) {
        PlaceList << t.GetText(u"NAME"_s);
        PlaceCodes << t.GetText(u"KOD"_s);
        PlaceShortNames << t.GetText(u"NAME_SHOT"_s);
    });
    readReferenceRows(joinedFolderFile(userDir, u"USERVAL.DBF"_s), [this](TLTable& t) {
        if (!t.GetLogical(u"IN_LIST"_s))
            return;
        CurrencyList << t.GetText(u"BUK"_s) + u" ("_s + t.GetTrimText(u"KRNAIM"_s).trimmed() + u')';
        CurrencyCodes << t.GetText(u"KOD"_s);
    });
}

int TMyData::FindUnit(const QString& text) const {
    return findTrimmed(UnitList, text);
}

int TMyData::FindPlaceShort(const QString& text) const {
    return findTrimmed(PlaceShortNames, text);
}

int TMyData::FindCurrency(const QString& text) const {
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < CurrencyList.size(); ++i)
        if (CurrencyList[i].trimmed().left(3).toLower() == wanted)
            return i;
    return -1;
}
