// The main cargo declaration built from a document of another kind: the header boxes that a customs
// value declaration, a register document or a set of conditional release applications give it. The
// goods items convert themselves afterwards.
#include "model/declaration/DclMainInternal.h"

#include "core/base/CommonErrors.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/ConversionSources.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/ReleaseApplications.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A null source fails the cast just as a document of the wrong class does, so callers may use the
// returned reference without a test.
template <class Source>
Source& conversionSourceAs(const TConvertRequest& request) {
    auto* source = dynamic_cast<Source*>(request.Source);
    if (!source)
        throw EInvalidConversion();
    return *source;
}

// A block the source does not have leaves the target's present contents alone instead of clearing
// them.
void assignBlock(TGraphParent* target, TGraphParent* source) {
    if (source)
        target->Assign(source);
}

}  // namespace

void TDclMainInternal::copyOperationStamp(const TConvertRequest& request) {
    DateValue()->SetText(request.Source->DateValue()->GetText());
    TimeValue()->SetText(request.Source->TimeValue()->GetText());
}

// The value declaration's filling rules decide the direction: 1 gives ЭК, procedure 10 and type 1,
// while any other value gives ИМ, procedure 40 and type 8. The archive number and the key are set
// to 0, so the new document does not carry the source's numbers.
void TDclMainInternal::ConvertFromKind21(const TConvertRequest& request) {
    const TValueDeclSource& source = conversionSourceAs<TValueDeclSource>(request);
    TypeValue()->SetText(u"0"_s);
    const bool exportDecl = source.ValueDeclFillRules() == 1;
    tzGR01->RType()->SetText(exportDecl ? u"ЭК"_s : u"ИМ"_s);
    tzGR01->RCode()->SetText(exportDecl ? u"10"_s : u"40"_s);
    TypeValue()->SetText(exportDecl ? u"1"_s : u"8"_s);
    ArchNumber()->SetText(u"0"_s);
    KeyValue()->SetText(u"0"_s);
    assignBlock(tzGR02, source.ValueDeclSender());
    assignBlock(tzGR08, source.ValueDeclReceiver());
    tzGR05->SetText(source.ValueDeclGoodsCount());
    // Just the currency's code is taken over here, and box 22 keeps what it has when the source
    // sheet names no currency.
    if (const TValute* currency = source.ValueDeclSheetCurrency())
        CopyCurrencyCode(tzGR22a, currency);
    assignBlock(tzGR14, source.ValueDeclDeclarant());
    assignBlock(tzGR20, source.ValueDeclDeliveryTerms());
    assignBlock(tzGR54, source.ValueDeclRegistration());
    // The source's 17A, 17B, 17C and 20 into tzGRS17A, tzGRS17B, tzGRS17C and tzGRS20.
    const std::array<TLineSumma*, 4> targets{AmountBoxes[0], AmountBoxes[3], AmountBoxes[1], AmountBoxes[2]};
    // The targets are reordered because AmountBoxes does not follow the source's order: source
    // amount 1 goes to AmountBoxes[3] and source amount 2 to AmountBoxes[1]. An amount the source
    // lacks is skipped, so its box keeps its value.
    for (int i = 0; i < 4; ++i)
        if (TLineSumma* amount = source.ValueDeclCostAmount(i))
            targets[size_t(i)]->Assign(amount);
    // The fifth amount box and the duplicate of box 47 get nothing from the source, so they are
    // emptied.
    AmountBoxes[4]->Clear();
    tzGR47Double->Clear();
    copyOperationStamp(request);
    PlaceValue()->SetText(request.Source->PlaceValue()->GetText());
}

// The part shared by the register kinds. The caller has already cast the source and passes it
// along with the request, which is still needed for the date and time.
void TDclMainInternal::convertFromTransitSheet(const TConvertRequest& request,
                                               const TRegisterSource& source) {
    copyOperationStamp(request);
    ArchNumber()->Clear();
    KeyValue()->Clear();
    tzGR01->RType()->SetText(source.RegisterRegimeType());
    tzGR53->DocNumber->SetText(source.RegisterDocNumber());
    tzGR53->DocDate->SetText(source.RegisterDocDate());
    assignBlock(tzGR02, source.RegisterSender());
    tzGR05->SetText(source.RegisterGoodsCount());
    tzGR06->SetText(source.RegisterPackages());
    if (const TValute* currency = source.RegisterCargoCurrency())
        CopyCurrencyCode(tzGR22a, currency);
    tzGR22b->SetText(source.RegisterTotalCost());
    tzGR26->Code()->SetText(source.RegisterTransportKind());
    tzGR18->Descript->SetText(source.RegisterTransportNumbers());
    // Only the current goods item is filled. The document numbers go in as one string on the first
    // line of its box 44, and the container numbers are set only when the source has a current
    // goods item.
    if (auto* item = dynamic_cast<TAdditionList*>(CurrentItem())) {
        item->Docs44()->Line1->FullStr->SetText(source.RegisterDocumentNumbers());
        if (const TConvertSourceItem* goods = source.RegisterCurrentGoods())
            item->Description()->ContNumbers()->SetText(goods->ContainerNumbers());
    }
    tzGR53->DocDate->SetText(source.RegisterOfficeDate());
}

// Runs the shared part first and then adds the receiver, the registration date and the delivery
// date.
void TDclMainInternal::convertFromAnnex(const TConvertRequest& request) {
    const TRegisterSource& source = conversionSourceAs<TRegisterSource>(request);
    convertFromTransitSheet(request, source);
    assignBlock(tzGR08, source.RegisterReceiver());
    tzGR54->Date->SetText(source.RegisterRegistrationDate());
    // Must come after the shared part: the goods item's currency replaces the cargo currency
    // written there, and when the item has none the cargo currency stands.
    if (const TValute* currency = source.RegisterItemCurrency())
        CopyCurrencyCode(tzGR22a, currency);
    tzGR50->DateDost->SetText(source.RegisterFirstDateLine());
}

// Kinds 63, 56 and 49 are converted alike, so a change to convertFromAnnex affects all three.
void TDclMainInternal::ConvertFromKind63(const TConvertRequest& request) {
    convertFromAnnex(request);
}

void TDclMainInternal::ConvertFromKind56(const TConvertRequest& request) {
    convertFromAnnex(request);
}

void TDclMainInternal::ConvertFromKind49(const TConvertRequest& request) {
    convertFromAnnex(request);
}

void TDclMainInternal::ConvertFromKind182(const TConvertRequest& request) {
    BuildFromApplications(request);
}

// Passes this document as the target to the free function that does the whole conversion.
void TDclMainInternal::BuildFromApplications(const TConvertRequest& request) {
    BuildDeclarationFromApplications(*this, request);
}
