// The main cargo declaration read from a broker's archive: the header record the archive browser stands
// on and the goods records of its archive number, with the progress window and the hourglass showing.
#include "model/declaration/DclMainInternal.h"

#include "core/base/LongProcess.h"
#include "core/data/EngineText.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ValKurs.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Cursors.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The goods table limited to the records of one archive number while the read lasts; the scope it had
// before is put back afterwards.
class BrokerGoodsScope {
  public:
    // The scope calls act on the selected work area, so the goods area must already be selected
    // when this is built: the old bounds are read from it before the new ones replace them. The
    // key serves as both top and bottom, which leaves just the records whose index key matches it.
    BrokerGoodsScope(int16_t area, const QString& key)
        : area_(area), low_(sx_GetScope(xbase::kScopeTop)), high_(sx_GetScope(xbase::kScopeBottom)) {
        // A throw here leaves the object unconstructed, so its destructor does not run and no
        // scope is put back.
        if (!sx_SetScope(ToEngineText(key), ToEngineText(key)))
            throw rtl::Exception(u"Нет индекса для отбора товаров документа брокера"_s);
        sx_GoTop();
    }
    ~BrokerGoodsScope() {
        // Other areas are selected during the read, so the goods area is chosen again before its
        // bounds are restored.
        sx_Select(area_);
        sx_SetScope(low_, high_);
    }
    BrokerGoodsScope(const BrokerGoodsScope&) = delete;
    BrokerGoodsScope& operator=(const BrokerGoodsScope&) = delete;

  private:
    int16_t area_;
    std::string low_;
    std::string high_;
};

// The progress window and the hourglass for the length of the read.
class BrokerReadProgress {
  public:
    BrokerReadProgress() { LongProcess().Start(u"Ждите..."_s, u"Чтение данных брокера в память"_s, 1); }
    ~BrokerReadProgress() { LongProcess().Finish(); }
    BrokerReadProgress(const BrokerReadProgress&) = delete;
    BrokerReadProgress& operator=(const BrokerReadProgress&) = delete;

  private:
    vcl::BusyCursor cursor_;
};

}  // namespace

// areas[0] is the header table and areas[1] the goods table. The header record is found by number,
// its archive number becomes the scope of the goods table, and each goods record fills the item
// with the same position. The document stays in dsLoading throughout, so the values written do not
// run the rules meant for an idle document.
std::unique_ptr<TDclMainInternal> TDclMainInternal::CreateFromBrokerRecord(const TWorkAreaSet& areas,
                                                                           int16_t descArea, uint32_t recNo) {
    // Declared before the state scope, so that on an exception the scope still finds a living
    // document to reset.
    auto doc = std::make_unique<TDclMainInternal>(0);
    const TDocStateScope loading(*doc, dsLoading, dsIdle);
    const TAreaSelection selection;
    if (areas[0] == 0 || areas[1] == 0)
        throw rtl::Exception(u"Таблицы архива брокера не открыты"_s);

    sx_Select(areas[0]);
    sx_Go(recNo);
    const QString keyField = doc->KeyValue()->StoredFieldName();
    // The key is padded with zeros on the left to six characters, so 123 becomes 000123; a longer
    // one is left whole.
    const QString key = FromEngineText(sx_GetString(ToEngineText(keyField))).trimmed().rightJustified(6, u'0');
    const int mode = doc->TypeCodeOf(areas[0]);
    sx_Select(areas[1]);
    // Destroyed before the area selection declared above it, so the goods scope is put back first
    // and the caller's area last.
    const BrokerGoodsScope scope(areas[1], key);
    const int count = int(sx_Count());
    const BrokerReadProgress progress;

    sx_Select(areas[0]);
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{
             doc->KeyValue(), doc->tzGR01, doc->tzGR07, doc->tzGR02, doc->tzGR08, doc->PaymentLines(0),
             doc->PaymentLines(1), doc->PlaceValue(), doc->tzGR54->Doc->Number, doc->FV_OTSR, doc->FV_PROSR,
             doc->FV_SHTRAF, doc->FV46_All, doc->FV_Dollar, doc->tzGR54->Date, doc->StatusValue()})
        doc->loadBox(node, areas, descArea, mode);

    sx_Select(areas[1]);
    sx_GoTop();
    for (int i = 1; i <= count; ++i) {
        doc->SetCurrentItem(i);
        // When there is no item of the expected class the record is still skipped, which keeps
        // records and item numbers in step.
        if (TArcAddition* item = doc->CurrentItem())
            item->LoadItem(areas, descArea, mode);
        sx_Select(areas[1]);
        sx_Skip(1);
    }

    doc->SetCurrentItem(1);
    // The dollar rate stored in the record wins; only a zero is replaced, by the rate for box 54's
    // date, and it stays zero when no rate is found.
    if (doc->FV_Dollar->GetAsFloat() == 0)
        if (const auto dollar = ValKurs().GetKurs(u"840"_s, doc->tzGR54->Date->GetAsDate()))
            doc->FV_Dollar->SetAsFloat(dollar->Rate);
    return doc;
}
