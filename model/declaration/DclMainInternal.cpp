/*
 * Holds the main declaration's own header boxes on top of TDclTypeDocument and answers questions
 * about the declaration from them. Loading, saving, clearing and searching treat these boxes
 * together and leave the rest to the base. The regime type, code and feature in tzGR01, with the
 * procedure parts of box 37 and the deal code of box 24, decide the movement tests, the deal class
 * and the fill-rules code. DetermineFillRules gathers those inputs from an archive record or from
 * the live boxes, FillRulesFor maps them to a code, and the user confirms a change to a code
 * already set.
 */
#include "model/declaration/DclMainInternal.h"

#include "core/base/CommonRoutines.h"
#include "model/boxes/Country.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Carrier.h"
#include "model/documents/AmountValue.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/MemoValue.h"
#include "core/data/EngineText.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kStatisticalFeature = u"С"_s;

// A text read as a whole integer, or nothing.
std::optional<int> asInteger(const QString& text) {
    // Blank text and text with anything but a number both give nothing, so callers can tell them
    // from a real 0.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Each letter may be Latin or Cyrillic, in either case, because the two look alike when typed; a
// mixed pair passes too.
bool isKO(const QString& text) {
    const QString t = text.trimmed().toUpper();
    return t.size() == 2 && (t[0] == u'K' || t[0] == u'К') && (t[1] == u'O' || t[1] == u'О');
}

// The field's text of the selected record; empty when the table lacks the field.
QString fieldText(const QString& field) {
    const std::string name = field.toStdString();
    return !name.empty() && sx_FieldNum(name) > 0 ? FromEngineText(sx_GetString(name)) : QString();
}

// The maker of the kinds the main declaration serves, for the document factory.
const bool kMakerRegistered = [] {
    // Registration happens during static initialisation. The maker answers for kind 0 alone and
    // gives nullptr for any other kind.
    SetDocumentModelMaker([](int kind) -> TArcDocument* {
        return kind == 0 ? new TDclMainInternal(0) : nullptr;
    });
    return true;
}();

}  // namespace

// "40" gives 40 and "КО" gives 9000, a number outside the two-digit regime codes, so that the
// switches in FillRulesFor can treat it as one more regime. Other text gives 0, which falls to
// their default.
int ParseRegimeCode(const QString& text) {
    if (const auto n = asInteger(text))
        return *n;
    return isKO(text) ? 9000 : 0;
}

TDclMainInternal::TDclMainInternal(uint8_t kind, const QString& className)
    : TDclTypeDocument(kind, className) {
    (void)kMakerRegistered;
    const TDocStateScope creating(*this, dsCreating, dsIdle);
    // The base constructor has run by now, so its goods items can be asked for; the test covers a
    // first item that is absent or of another type.
    if (auto* first = dynamic_cast<TAdditionList*>(Item(1)))
        first->Prefer()->SetCodes(u"ООООО"_s);
    tzGR01 = new TRejim(u"tzGR01"_s, this, {u"FV1A"_s, u"FV1B"_s, u"FV1C"_s});
    tzGR12 = new TValue(u"tzGR12"_s, this, {u"FV12"_s});
    tzGR12VAL = new TValute(u"tzGR12VAL"_s, this, {QString(), u"FV12KV"_s, u"FV12KNV"_s, QString(), QString()}, 6);
    // The order is that of TCarrier's C0 to C10, so the empty entries must stay: the address, the
    // licence and the fees have no field here. With the address empty, TCarrier derives its
    // address names from "FV50B".
    tzGR50 = new TCarrier(u"tzGR50"_s, this,
                          {u"FV50A"_s, u"FV50B"_s, QString(), u"FV50C"_s, u"FV50D"_s, u"FV50E"_s, QString(),
                           QString(), u"FV50UK"_s, u"FV50KPP"_s, u"G50"_s});
    tzGR50MHC = new TMemValue(u"tzGR50MHC"_s, this, {u"FV50MHC"_s});
    markStatisticalFeature();
}

// Kind 154 must not be left with a blank feature, so this follows construction, clearing and
// loading. A feature already present is kept.
void TDclMainInternal::markStatisticalFeature() {
    if (kind_ == 154 && tzGR01->RPriz()->Code()->GetText().trimmed().isEmpty())
        tzGR01->RPriz()->Code()->SetText(kStatisticalFeature);
}

void TDclMainInternal::ClearDocument() {
    tzGR01->ClearValues();
    // Must come after tzGR01 is cleared, or the feature just set would be wiped.
    markStatisticalFeature();
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{tzGR12, tzGR12VAL, tzGR50, tzGR50MHC})
        clearBox(node);
    ClearBoxes();
}

void TDclMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // The regime box is loaded ahead of the base, so a regime test made while the base loads
    // already sees this document's regime.
    loadBox(tzGR01, areas, descArea, mode);
    TDclTypeDocument::LoadHeader(areas, descArea, mode);
    loadBox(tzGR12, areas, descArea, mode);
    // Set before the box is loaded, so that the load has the last word over the national currency.
    tzGR12VAL->Code()->SetText(NationalCurrencyCode());
    loadBox(tzGR12VAL, areas, descArea, mode);
    loadBox(tzGR50, areas, descArea, mode);
    loadBox(tzGR50MHC, areas, descArea, mode);
    markStatisticalFeature();
}

void TDclMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    // Without an open main table nothing is saved, the base's header included.
    if (areas[0] == 0)
        return;
    {
        // The inner braces end this state before the base saves its own part of the header.
        const TDocStateScope saving(*this, dsSaving, dsIdle);
        for (TGraphParent* node :
             std::initializer_list<TGraphParent*>{tzGR01, tzGR12, tzGR12VAL, tzGR50, tzGR50MHC})
            saveBox(node, areas);
    }
    TDclTypeDocument::SaveHeader(areas);
}

TGraphMain* TDclMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    // The boxes of this class are searched first, so a key they share with the base is answered
    // here.
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{tzGR01, tzGR12, tzGR12VAL, tzGR50, tzGR50MHC})
        if (TGraphMain* found = findInBox(node, key, keyKind))
            return found;
    return TDclTypeDocument::FindHeaderValue(key, keyKind);
}

int TDclMainInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    const int code = TDclTypeDocument::LoadDocument(module, descArea, prepareCopy);
    // Raised when a kind 0 document with more than one goods item was loaded from an open main
    // table, whatever code the base returned.
    if (kind_ == 0 && module && GetCurrArchiv()[0] != 0 && ItemCount() > 1)
        CodesChanged = true;
    return code;
}

void TDclMainInternal::AfterConvert(const TConvertRequest& request) {
    TDclTypeDocument::AfterConvert(request);
    if (kind_ == 0) {
        // Done after the base's step, so neither number that step may have set stays in the
        // converted declaration.
        ArchNumber()->SetText(u"0"_s);
        KeyValue()->SetText(u"0"_s);
    }
}

// --- movement tests ---------------------------------------------------------------------------------

QString TDclMainInternal::regimeType() const {
    return tzGR01->RType()->GetText().trimmed();
}

// Tests only the first letter, which is Cyrillic, so every type beginning with it counts as an
// import.
bool TDclMainInternal::IsImport() {
    return regimeType().startsWith(u'И');
}

bool TDclMainInternal::IsExport() {
    return regimeType().startsWith(u'Э');
}

bool TDclMainInternal::IsTransitRegime() const {
    const QString type = regimeType();
    // The same two letters are accepted in Cyrillic and in Latin, as they look alike.
    return type == u"ТР"_s || type == u"TP"_s;
}

bool TDclMainInternal::IsCExport() const {
    const int code = tzGR01->RCode()->GetAsInteger();
    if (regimeType() != u"ЭК"_s || (code != 10 && code != 71))
        return false;
    // The one exception is a procedure that repeats the regime code and has 52 second: code 10
    // with parts 10 and 52 gives false, while 10 and 00, or 71 and 52, give true.
    return code != tzGR37->SubSection(1)->GetAsInteger() || tzGR37->SubSection(2)->GetAsInteger() != 52;
}

bool TDclMainInternal::IsReOrImport() const {
    const int code = tzGR01->RCode()->GetAsInteger();
    return regimeType().startsWith(u'И') && (code == 40 || code == 41 || code == 71);
}

// The same deal code gives different classes by direction: 1 is class 8 for an export and 9 for an
// import, while 80 is class 1 for both. A declaration that is neither is class 1 whatever box 24
// holds.
int TDclMainInternal::DealClass() {
    const int n = tzGR24->GetAsInteger();
    if (IsExport()) {
        switch (n) {
            case 1: return 8;
            case 51: case 52: return 2;
            case 80: return 1;
            default: return 3;
        }
    }
    if (!IsImport())
        return 1;
    switch (n) {
        case 1: return 9;
        case 21: case 31: case 41: case 71: case 78:
            // For these import codes, country code 980 in box 11 or box 16 moves the deal from
            // class 6 to class 5.
            return tzGR11->IsCode980() || tzGR16->IsCode980() ? 5 : 6;
        case 51: case 52: return 2;
        case 80: return 1;
        default: return 5;
    }
}

double TDclMainInternal::CustomsValueTotal() const {
    return tzGR12->GetAsFloat();
}

double TDclMainInternal::CustomsValueTotalIn(const TValute* box) const {
    // Without a target currency the total is returned as it stands, in the currency of tzGR12VAL.
    return box ? ConvertCurrencyAmount(tzGR12VAL, box, CustomsValueTotal()) : CustomsValueTotal();
}

// Kinds other than 0 may always calculate. Kind 0 needs an editable Price42 in the first goods
// item and both the currency code and box 23 filled in. The silent flag suppresses only the
// message, not the answer.
bool TDclMainInternal::CanCalcCustomsValue(bool silent) {
    if (kind_ != 0)
        return true;
    auto* first = dynamic_cast<TAdditionList*>(Item(1));
    if (first && first->Price42()->Description().FieldState == fsEditable &&
        !tzGR22a->Code()->GetText().trimmed().isEmpty() && !tzGR23->GetText().trimmed().isEmpty())
        return true;
    if (!silent)
        rtl::ask(rtl::DlgKind::Warning, QString(), u"Расчет таможенной стоимости для этого режима не предусмотрен"_s,
                 rtl::mbOK, rtl::mrOk);
    return false;
}

// "УН" is deferred in every case; "УР" only under the listed type codes or when conditional
// payment is allowed. Other methods are not deferred.
bool TDclMainInternal::IsDeferredWay(const QString& way) const {
    const QString w = way.trimmed();
    if (w == u"УН"_s)
        return true;
    if (w != u"УР"_s)
        return false;
    const int code = TypeValue()->GetAsInteger();
    return code == 5 || code == 13 || code == 14 || code == 17 || code == 18 || AllowsConditionalPayment();
}

QString TDclMainInternal::RegimePaymentFeature() const {
    return tzGR01->RPriz()->Code()->GetText().trimmed();
}

bool TDclMainInternal::HasPreferenceLetter(QChar letter, const QList<int>& positions) const {
    // Positions count from one: 1 is Procs, 2 is Tax, 3 is Akciz. An empty list means all three,
    // and numbers outside that range are passed over. One match in one goods item is enough.
    const QList<int> wanted = positions.isEmpty() ? QList<int>{1, 2, 3} : positions;
    for (int i = 1; i <= ItemCount(); ++i) {
        auto* item = dynamic_cast<TAdditionList*>(Item(i));
        if (!item)
            continue;
        const std::array<TSpravPart*, 3> letters{item->Prefer()->Procs, item->Prefer()->Tax, item->Prefer()->Akciz};
        for (int p : wanted)
            if (p >= 1 && p <= 3 && letters[size_t(p - 1)]->GetText().startsWith(letter))
                return true;
    }
    return false;
}

// --- fill-rules code --------------------------------------------------------------------------------

int TDclMainInternal::FillRulesFor(const QString& type, const QString& code, const QString& feature,
                                   const QString& p2, const QString& p3, int n24) {
    // The type and the parts are compared as exact text, so the caller must trim them. 12 is the
    // answer for combinations with no rule of their own.
    const int regime = ParseRegimeCode(code);
    const bool ko = isKO(feature);
    const int p2n = asInteger(p2).value_or(0);
    const bool deal80 = n24 == 80 || n24 == 81;
    if (type == u"ЭК"_s) {
        switch (regime) {
            case 10:
                // The ordinary export: no KO feature, p3 not "16" and p2 not "52". Deal codes 80
                // and 81 turn 1 into 45.
                if (!ko && p3 != u"16"_s && p2 != u"52"_s)
                    return deal80 ? 45 : 1;
                if (p2 == u"52"_s)
                    return 39;
                // What remains has the KO feature or p3 "16". So code "10" without "16" means KO
                // and gives 39, while "10" with "16" goes on to 34.
                if (code == u"10"_s && p3 != u"16"_s)
                    return 39;
                return p3 == u"15"_s || p3 == u"16"_s ? 34 : 12;
            case 11: return 2;
            case 12: return 28;
            case 31: case 32: return p2n == 31 || p2n == 32 ? 6 : 4;
            case 51: return 11;
            case 61: return 33;
            case 71: return 15;
            case 72: return 17;
            case 73: return 19;
            case 74: return 21;
            case 75: return 23;
            case 80: return 26;
            case 9000: return 31;
            default: return 12;
        }
    }
    if (type == u"ИМ"_s) {
        switch (regime) {
            case 11: return 3;
            case 31: case 32: return p2n == 31 || p2n == 32 ? 7 : 5;
            case 40:
                // These previous procedures decide before the deal code and the KO feature are
                // looked at: p2 "51" gives 10 even for deal code 80. An unreadable p2 becomes -1
                // and matches no case.
                switch (asInteger(p2).value_or(-1)) {
                    case 51: return 10;
                    case 61: return 13;
                    case 74: return 50;
                    default: break;
                }
                if (!ko && p3 != u"16"_s)
                    return deal80 ? 44 : 8;
                // Reached with the KO feature or with p3 "16". KO alone gives 35 only when p3 is
                // "15" or "16", otherwise 12.
                return p3 == u"15"_s || p3 == u"16"_s ? 35 : 12;
            case 41: return 9;
            case 51: return 10;
            case 52: return 14;
            case 61: return 13;
            case 71: return 16;
            case 72: return 18;
            case 73: return 20;
            case 74: return 22;
            case 75: return 24;
            case 76: return 25;
            case 80: return 27;
            case 9000: return 32;
            default: return 12;
        }
    }
    return 12;
}

int TDclMainInternal::DetermineFillRules(int16_t area, bool force) {
    const int current = ReadTypeCode(area);
    // A code already stored stands unless the caller forces a new derivation.
    if (current != 0 && !force)
        return current;
    QString type, code, feature;
    std::array<QString, 3> parts;
    if (area != 0) {
        // The record's area is current only within this branch. The live boxes serve here just for
        // their field names; the texts come from the record.
        const TAreaSelection selection(area);
        type = fieldText(tzGR01->RType()->StoredFieldName());
        code = fieldText(tzGR01->RCode()->StoredFieldName());
        feature = fieldText(tzGR01->RPriz()->Code()->StoredFieldName());
        for (int i = 0; i < 3; ++i)
            parts[size_t(i)] = fieldText(tzGR37->SubSection(i + 1)->StoredFieldName());
    } else {
        type = tzGR01->RType()->GetText().leftJustified(2, u' ');
        code = tzGR01->RCode()->GetText();
        feature = tzGR01->RPriz()->Code()->GetText();
        // The procedure parts come from the current goods item; without one they stay blank.
        if (auto* item = dynamic_cast<TAdditionList*>(CurrentItem()))
            for (int i = 0; i < 3; ++i)
                parts[size_t(i)] = item->Procs37()->SubSection(i + 1)->GetText();
    }
    // FillRulesFor compares the parts with two-character texts, so padding or further characters
    // would make "52" miss.
    for (QString& p : parts)
        p = p.trimmed().left(2);
    const int derived = FillRulesFor(type.trimmed(), code.trimmed(), feature, parts[1], parts[2],
                                     tzGR24->GetAsInteger());
    // With no code so far the derived one is taken without a question, even the fallback 12.
    if (current == 0)
        return derived;
    // The fallback never replaces a code already set, and an equal code needs no question. With 1
    // stored and an ordinary import under code 40 deriving 8, the user is asked: Yes gives 8, No
    // keeps 1.
    if (derived == 12 || derived == current)
        return current;
    return rtl::ask(rtl::DlgKind::Confirmation, QString(),
                    u"Установить правила заполнения ГТД\rв соответствии с данным таможенным режимом?"_s,
                    rtl::mbYes | rtl::mbNo, rtl::mrYes) == rtl::mrYes
               ? derived
               : current;
}
