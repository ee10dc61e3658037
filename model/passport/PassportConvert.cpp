// A deal passport built from a cargo declaration: the sheet code from the direction and the nature of the
// deal, the number and bank from box 28, the parties, the contract from box 44 of the goods and the
// currency, terms and operation stamp of the declaration.
#include "model/passport/PassportInternal.h"

#include "core/base/CommonErrors.h"
#include "core/base/CommonRoutines.h"
#include "core/ui/DrawGridEvents.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/passport/PassportParts.h"
#include "model/passport/PasspNumber.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The contract document of box 44 (code 4 without a further number) of the declaration's first goods item.
const TBackDataItem* contractRow(TDclTypeDocument& declaration) {
    auto* item = dynamic_cast<TAdditionList*>(declaration.Item(1));
    TBack44Table* table = item ? item->Back44() : nullptr;
    if (!table)
        return nullptr;
    const int row = FindGr44Row(*table, 4, 0, 1);
    return row > 0 ? table->DataItem(row) : nullptr;
}

}  // namespace

// Runs in a fixed order: the sheet code comes first, the number may change it to 9, and the
// parties are then chosen by the result. A source of the wrong kind throws before anything is
// cleared, so the passport keeps its values.
void TPassportInternal::ConvertFromKind0(const TConvertRequest& request) {
    auto* declaration = dynamic_cast<TDclTypeDocument*>(request.Source);
    if (!declaration)
        throw EInvalidConversion();
    // Read before ClearValues and the new type replace it; the contract type test below needs the
    // old code.
    const int before = SheetCode();
    ClearValues();
    tzFNOMP()->SetText(u"0"_s);

    const int nature = rtl::strToIntDef(declaration->tzGR24->GetText().trimmed(), 0);
    const bool barter = nature == 51 || nature == 52;
    const bool exportDeclaration = declaration->IsExport();
    // Barter outweighs the direction: nature 51 gives 3 for export and import alike, while nature
    // 10 gives 1 for export and 2 for import.
    TypeValue()->SetText(QString::number(barter ? 3 : exportDeclaration ? 1 : 2));

    TBank* bank = declaration->tzGR28;
    Header->SetFromText(bank->OkpoText->Number->GetText(), bank->OkpoText->DateFrom);
    if (before == 9 || SheetCode() == 9 || bank->Kind != before) {
        // The code follows from the deal and replaces the one read from the number; the quiet
        // check then gives it its name, or clears it when the type is not in force.
        Header->Nam117_4->Code()->SetText(barter ? u"9"_s : exportDeclaration ? u"1"_s : u"2"_s);
        Header->ChooseContractType(Header->Nam117_4, true);
    }
    ImpBank->Assign(bank);

    // SetFromText has set the code to 9 if box 28 held a five-part number, so this test has to
    // follow it.
    if (SheetCode() == 9) {
        Exporter->Assign(declaration->OwnFirm());
        Importer->Assign(declaration->PartnerFirm());
    } else {
        Exporter->Assign(declaration->tzGR02);
        Importer->Assign(declaration->tzGR08);
    }
    (exportDeclaration ? Exporter : Importer)->LicN->SetText(bank->Schet->GetText());

    // The contract comes first from Line4 of the current item; the box 44 row of the first item
    // then overrides the parts it fills.
    if (auto* current = dynamic_cast<TAdditionList*>(declaration->CurrentItem()))
        Contract->Data->Assign(current->Docs44()->Line4);
    // A default, replaced below when the box 44 row has a sum above 0.
    Contract->Summa->SummaVal()->SetText(declaration->tzGR22b->GetText());
    if (const TBackDataItem* row = contractRow(*declaration)) {
        const QString number = row->GetField(BackFieldName(row->BackTable(), u"G442"_s));
        const QString date = row->GetField(BackFieldName(row->BackTable(), u"G443"_s));
        // Unreadable text counts as 0; the number serves only the test, and the row's own text is
        // what gets stored.
        const double sum = TextToFloatDef(row->GetField(BackFieldName(row->BackTable(), u"G44S"_s)), 0);
        if (!number.trimmed().isEmpty())
            Contract->Data->Number->SetText(number.trimmed());
        // A date that reads as 0 leaves the one taken from Line4.
        if (DateEditValue(date) != 0)
            Contract->Data->DateFrom->SetText(date.trimmed());
        if (sum > 0)
            Contract->Summa->SummaVal()->SetText(row->GetField(BackFieldName(row->BackTable(), u"G44S"_s)).trimmed());
    }

    Contract->Summa->Valuta()->Assign(declaration->tzGR22a);
    Contract->PayValuta->Assign(declaration->tzGR22a);
    Contract->Uslov->Assign(declaration->tzGR20);
    DateValue()->SetText(declaration->DateValue()->GetText());
    TimeValue()->SetText(declaration->TimeValue()->GetText());
    ArchNumber()->SetText(declaration->ArchNumber()->GetText());
}
