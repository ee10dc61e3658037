// What the documents a cargo declaration can be built from hand it: a customs value declaration (kinds
// 21 and 28) and a register document (the arrivals register and the TIR carnets, kinds 63, 56 and 49).
// Their models live above the declaration and implement these beside their document base; the
// declaration's conversions read nothing else of them but the document base's own header values.
#pragma once

#include <QString>

class TConvertSourceItem;
class TFirmLabel;
class TGtdRegistr;
class TLineSumma;
class TUslov;
class TValute;

class TValueDeclSource {
  public:
    virtual ~TValueDeclSource() = default;

    // The fill-rules code as the value declaration reads it: 1 for an export.
    virtual int ValueDeclFillRules() const = 0;
    // The blocks of the consignor, the consignee and the declarant, the delivery terms and the
    // registration block.
    virtual TFirmLabel* ValueDeclSender() const = 0;
    virtual TFirmLabel* ValueDeclReceiver() const = 0;
    virtual TFirmLabel* ValueDeclDeclarant() const = 0;
    virtual TUslov* ValueDeclDeliveryTerms() const = 0;
    virtual TGtdRegistr* ValueDeclRegistration() const = 0;
    virtual QString ValueDeclGoodsCount() const = 0;
    // The currency of the current goods sheet.
    virtual const TValute* ValueDeclSheetCurrency() const = 0;
    // The amounts of the costs 17A, 17B, 17C and 20 (index 0 to 3).
    virtual TLineSumma* ValueDeclCostAmount(int index) const = 0;
};

class TRegisterSource {
  public:
    virtual ~TRegisterSource() = default;

    // The document book: the regime letters, the number and date of the document.
    virtual QString RegisterRegimeType() const = 0;
    virtual QString RegisterDocNumber() const = 0;
    virtual QString RegisterDocDate() const = 0;
    // The consignor and the consignee.
    virtual TFirmLabel* RegisterSender() const = 0;
    virtual TFirmLabel* RegisterReceiver() const = 0;
    // The date of the customs offices and dates part that box 53 ends with.
    virtual QString RegisterOfficeDate() const = 0;
    // The cargo part: goods count, packages, currency, total cost, transport kind, transport numbers and
    // the numbers of the accompanying documents.
    virtual QString RegisterGoodsCount() const = 0;
    virtual QString RegisterPackages() const = 0;
    virtual const TValute* RegisterCargoCurrency() const = 0;
    virtual QString RegisterTotalCost() const = 0;
    virtual QString RegisterTransportKind() const = 0;
    virtual QString RegisterTransportNumbers() const = 0;
    virtual QString RegisterDocumentNumbers() const = 0;
    // The registration value that box 54's date takes.
    virtual QString RegisterRegistrationDate() const = 0;
    // The current goods item: its currency, its first date line and what a conversion reads of it;
    // nullptr when there is none.
    virtual const TValute* RegisterItemCurrency() const = 0;
    virtual QString RegisterFirstDateLine() const = 0;
    virtual const TConvertSourceItem* RegisterCurrentGoods() const = 0;
};
