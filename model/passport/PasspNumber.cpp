/*
 * Holds a passport number in its three-part and five-part forms and turns it to and from one line
 * of text. SetFromText recognises the form by the slashes, fills that form's parts and blanks the
 * other's. GetNumberText picks the form by the document's sheet code, and NumberValue puts its
 * result in an extra value that SaveValues writes after the parts. ChooseContractType serves the
 * contract type pair, either checking the code it holds or asking the user, with the types from
 * ContractTypeList.
 */
#include "model/passport/PasspNumber.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "core/ui/ChoiceDialog.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcDocument.h"
#include "model/passport/ContractTypes.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"


using namespace Qt::Literals::StringLiterals;

namespace {

// The reference pair writes its halves itself: its own lookup stays out of the way meanwhile.
class PairBusy {
  public:
    explicit PairBusy(TSpravValue* pair) : pair_(pair), before_(pair->Busy) { pair_->Busy = TSpravValue::bsLookup; }
    ~PairBusy() { pair_->Busy = before_; }
    PairBusy(const PairBusy&) = delete;
    PairBusy& operator=(const PairBusy&) = delete;

  private:
    TSpravValue* pair_;
    uint8_t before_;
};

// The start counts from 1 and a count of -1 takes the rest; trailing blanks go, so a padded part
// comes back bare.
QString piece(const QString& text, int from, int count = -1) {
    return TrimRightSpaces(text.mid(from - 1, count));
}

}  // namespace

// Padding lets the fixed positions be read on short text. "12345678/1234/0000/1/0" has its slashes
// at indexes 8, 13, 18 and 20 and passes.
bool IsPassport117Text(const QString& text) {
    const QString padded = PadRight(text, 25, u' ');
    return padded[8] == u'/' && padded[13] == u'/' && padded[18] == u'/' && padded[20] == u'/';
}

TPasspNumber::TPasspNumber(const QString& name, TGraphParent* parent, const QString& prefix,
                           const QString& dateField, const QString& endField, const QString& closePrefix)
    : TPassportBlock(name, parent) {
    Name_1 = new TValue(u"Name_1"_s, this, {prefix + u"_1"_s});
    Name_2 = new TValue(u"Name_2"_s, this, {prefix + u"_2"_s});
    Name_3 = new TValue(u"Name_3"_s, this, {prefix + u"_3"_s});
    DateFrom = new TValue(u"DateFrom"_s, this, {dateField});
    DateTo = new TValue(u"DateTo"_s, this, {endField});
    Nam117_1 = new TValue(u"Nam117_1"_s, this, {prefix + u"_1A"_s});
    Nam117_2 = new TValue(u"Nam117_2"_s, this, {prefix + u"_2A"_s});
    Nam117_3 = new TValue(u"Nam117_3"_s, this, {prefix + u"_3A"_s});
    Nam117_4 = new TSpravValue(u"Nam117_4"_s, this, {prefix + u"_4A"_s, prefix + u"_4N"_s}, true, true);
    Nam117_4->OnLookup = [this](TSpravValue* value, int kind) { return ChooseContractType(value, kind == 1); };
    Nam117_5 = new TValue(u"Nam117_5"_s, this, {prefix + u"_5A"_s});
    PereNo = new TValue(u"PereNo"_s, this, {prefix + u"_6N"_s});
    PereDate = new TValue(u"PereDate"_s, this, {prefix + u"_6D"_s});
    const auto closing = [&closePrefix](const QString& suffix) {
        return closePrefix.isEmpty() ? QString() : closePrefix + suffix;
    };
    CloseDate = new TValue(u"CloseDate"_s, this, {closing(u"DT"_s)});
    CloseOsn = new TValue(u"CloseOsn"_s, this, {closing(u"OSN"_s)});
    numberText_ = new TValue(u"NumberText"_s, this, {prefix});
}

// numberText_ is left out because it is derived: SaveValues writes it separately, once its text is
// rebuilt.
std::vector<TGraphParent*> TPasspNumber::Members() const {
    return {Name_1,   Name_2,   Name_3,   DateFrom, DateTo, Nam117_1, Nam117_2, Nam117_3, Nam117_4,
            Nam117_5, PereNo,   PereDate, CloseDate, CloseOsn};
}

// The "0" goes into the record after the base class has written the blank part, and the value in
// memory stays blank. Sheet codes 1 to 3 are exempt, as their passports use the three-part number.
void TPasspNumber::SaveValues(int16_t workArea) {
    TPassportBlock::SaveValues(workArea);
    // A 117-I number always has its fifth part: a blank one is "0".
    const int sheet = SheetCode();
    if (has117Parts() && (sheet < 1 || sheet > 3) && IsBlank(Nam117_5->GetText()))
        WriteArchiveField(workArea, Nam117_5->StoredFieldName(), u"0"_s, false);
    NumberValue()->SaveToArchive(workArea);
}

int TPasspNumber::SheetCode() const {
    const auto* document = dynamic_cast<const TArcDocument*>(GetDocument());
    return document ? document->TypeValue()->GetAsInteger() : 0;
}

bool TPasspNumber::has117Parts() const {
    return !IsBlank(Nam117_1->GetText() + Nam117_2->GetText() + Nam117_3->GetText() +
                    Nam117_4->Code()->GetText());
}

QString TPasspNumber::GetNumberText() const {
    // An eight-character bank code keeps its width, a different one is padded to ten: "12345678",
    // "001" and "5" give "12345678/001/5" with the last part padded to ten. A number outside a
    // document, or with sheet code 9, takes the five-part form below.
    if (GetDocument() && SheetCode() != 9) {
        const QString first = Name_1->GetText();
        const int width = TrimRightSpaces(first).size() == 8 ? 8 : 10;
        return PadRight(first, width, u' ') + u'/' + PadRight(Name_2->GetText(), 3, u' ') + u'/' +
               PadRight(Name_3->GetText(), 10, u' ');
    }
    QString fifth = Nam117_5->GetText();
    // Only a number with another part filled gets the "0", so an empty number stays all blanks and
    // slashes.
    if (IsBlank(fifth) && has117Parts())
        fifth = u"0"_s;
    return PadRight(Nam117_1->GetText(), 8, u' ') + u'/' + PadRight(Nam117_2->GetText(), 4, u' ') + u'/' +
           PadRight(Nam117_3->GetText(), 4, u' ') + u'/' + PadRight(Nam117_4->Code()->GetText(), 1, u' ') + u'/' +
           PadRight(fifth, 1, u' ');
}

// The text is a snapshot; after changing a part, call this again to refresh it.
TValue* TPasspNumber::NumberValue() {
    numberText_->SetTextQuietly(GetNumberText());
    return numberText_;
}

void TPasspNumber::SetFromText(const QString& text, const TValue* date) {
    const QString padded = PadRight(text, 25, u' ');
    if (IsPassport117Text(padded)) {
        Name_1->SetText(QString());
        Name_2->SetText(QString());
        Name_3->SetText(QString());
        Nam117_1->SetText(piece(padded, 1, 8));
        Nam117_2->SetText(piece(padded, 10, 4));
        Nam117_3->SetText(piece(padded, 15, 4));
        Nam117_4->Code()->SetText(piece(padded, 20, 1));
        Nam117_5->SetText(piece(padded, 22, 1));
        // Code 9 is what makes GetNumberText read the five parts just filled instead of the three
        // cleared ones.
        if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
            document->TypeValue()->SetText(u"9"_s);
    } else {
        for (TValue* part : {Nam117_1, Nam117_2, Nam117_3, Nam117_5})
            part->SetText(QString());
        Nam117_4->Code()->SetText(QString());
        Nam117_4->NameValue()->SetText(QString());
        // This form is read behind one leading character and a slash: "1/12345678/001/5" gives
        // "12345678" from position 3, "001" from 12 and "5" from 16.
        Name_1->SetText(piece(padded, 3, 8));
        Name_2->SetText(piece(padded, 12, 3));
        Name_3->SetText(piece(padded, 16));
    }
    DateFrom->SetText(date ? date->GetText() : QString());
}

bool TPasspNumber::ChooseContractType(TSpravValue* value, bool checkOnly) {
    if (!value)
        return false;
    const QString current = value->Code()->GetText().trimmed();
    if (checkOnly && current.isEmpty()) {
        value->Code()->SetTextDirect(QString());
        value->NameValue()->SetTextDirect(QString());
        return true;
    }
    QStringList types;
    // A check stays quiet about a missing table, while a real choice lets the user hear of it.
    if (!ContractTypeList(types, checkOnly))
        return false;
    // Only the first '=' separates, so "1=A=B" has the code "1" and the name "A=B".
    const auto codeOf = [](const QString& line) { return line.section(u'=', 0, 0); };
    const auto nameOf = [](const QString& line) { return line.section(u'=', 1); };
    int at = -1;
    for (int i = 0; i < types.size() && at < 0; ++i)
        if (codeOf(types[i]) == current)
            at = i;
    if (checkOnly) {
        if (at < 0) {
            value->Code()->SetTextDirect(QString());
            value->NameValue()->SetTextDirect(QString());
        } else {
            value->NameValue()->SetTextDirect(nameOf(types[at]));
        }
        return true;
    }
    QStringList buttons;
    for (const QString& line : types)
        buttons << u'&' + codeOf(line) + u" - "_s + nameOf(line);
    // The dialog counts from 1, so at + 1 is 0 when the current code is not among the types, and
    // an answer below 1 means nothing was picked.
    const int chosen = ChoiceDialog(false, QString(), u"Укажите тип паспорта сделки:"_s, buttons, false, at + 1);
    if (chosen < 1 || chosen > types.size())
        return false;
    {
        const PairBusy writing(value);
        const QString code = codeOf(types[chosen - 1]);
        if (value->Code()->GetText() != code)
            value->Code()->SetText(code);
        value->NameValue()->SetTextDirect(nameOf(types[chosen - 1]));
    }
    if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()); document && document->GetBoundForm()) {
        const TDocStateScope binding(*document, dsBinding, document->GetState());
        value->BindControls(document->GetBoundForm());
    }
    return true;
}
