/*
 * Answers whether a measure is required for a goods item and builds the Russian texts shown for
 * it. The base class supplies neutral answers (not required, empty texts) and turns the flag into
 * text and back; the tab classes override what differs for them. Items do no table access: they
 * combine the fields filled in beforehand with the context passed to each call, so one item can be
 * asked again for another country or direction. NewPermissionItem picks the class from the tab
 * number.
 */
#include "refdata/tariff/PermissionItems.h"

#include "core/text/TextEdit.h"
#include "core/text/TextTokens.h"
#include "platform/rtl/FloatText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the status and a full permit text: " Требуется " takes 11 characters and PermitText up to
// 70, together 81.
constexpr int kPermitDisplayWidth = 81;

const QString kRequiredStatus = u" Требуется "_s;
const QString kNotRequiredStatus = u" Не требуется"_s;

QString trimmedRight(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Numbers of the threshold texts in the shortest general format, with "." as decimal separator.
QString thresholdNumber(double v) {
    // A local copy, so that the changed separator does not reach the settings other code uses.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return rtl::floatToStr(v, fs);
}

bool countriesMeanAll(const QString& countries) {
    return countries.contains(u"ALL"_s, Qt::CaseInsensitive);
}

}  // namespace

void TNameBur::SetName(const QString& text) {
    Name1 = text;
    Name2.clear();
}

// With "Мини-" and "стерство" the result is "Министерство"; an empty Name1 puts no blank ahead of
// Name2.
QString TNameBur::Text() const {
    QString text = trimmedRight(Name1);
    if (!text.isEmpty()) {
        if (text.endsWith(u'-'))
            text.chop(1);
        else
            text += u' ';
    }
    return text + trimmedRight(Name2);
}

void TPermissionItem::AppendText(QString& text) const {
    text += Required ? u'T' : u'F';
    text += u'|';
}

// A class that does not override this answers false even with Required set; its status shows in
// DisplayText instead.
bool TPermissionItem::IsRequired(const TRateItemContext&) const {
    return false;
}

QString TPermissionItem::IssuerText() const {
    return QString();
}

QString TPermissionItem::SecondText() const {
    return QString();
}

QString TPermissionItem::NoteText(const TRateItemContext&) const {
    return QString();
}

bool TPermissionItem::FromText(QString& text) {
    // Shortens the caller's text, so items that read one after another must do so in the order in
    // which AppendText wrote their flags.
    const QString field = CutToken(text, u'|', false);
    if (IsBlank(field))
        return false;
    const QChar first = field.trimmed().at(0);
    Required = first == u'T' || first == u'Y' || first == u't' || first == u'y';
    return true;
}

QString TPermissionItem::requiredOnImportText(const TRateItemContext& context) const {
    return Required && context.Import ? kRequiredStatus : kNotRequiredStatus;
}

QString TBPoshItemInfo::DisplayText(const TRateItemContext& context, double) const {
    // Reversed against the other measures: Required set means that the preference does not apply,
    // and for export it never does.
    return !Required && context.Import ? u"Применимы"_s : u"НЕПРИМЕНИМЫ"_s;
}

bool TLcnItemInfo::Applies(const TRateItemContext& context) const {
    // An empty list means no limit by country. Otherwise the trimmed code must equal an entry in
    // full, so the entries have to be stored trimmed.
    return Countries.isEmpty() || Countries.contains(context.CountryCode.trimmed());
}

QString TLcnItemInfo::DisplayText(const TRateItemContext& context, double) const {
    return IsRequired(context) ? (kRequiredStatus + PermitText).left(kPermitDisplayWidth) : kNotRequiredStatus;
}

bool TLcnItemInfo::IsRequired(const TRateItemContext& context) const {
    return Required && Applies(context);
}

QString TLcnItemInfo::IssuerText() const {
    return Issuer.Text();
}

QString TLcnItemInfo::NoteText(const TRateItemContext&) const {
    return DualUse ? u"(Внимание - ТОВАР ДВОЙНОГО ПРИМЕНЕНИЯ)"_s : QString();
}

QString TSafetyItemInfo::DisplayText(const TRateItemContext& context, double) const {
    return requiredOnImportText(context);
}

QString TSertifItem::NoteText(const TRateItemContext&) const {
    switch (Authority.unicode()) {
        case u'1':
            return u"Классифицирует: ГТК России (Пр.484 от 7.08.95)"_s;
        case u'2':
            return u"Классифицирует: Регион.тамож.упр-е (Пр.484 от 7.08.95)"_s;
        case u'3':
            return u"Классифицирует: Таможня оформления (Пр.484 от 7.08.95)"_s;
        default:
            return QString();
    }
}

QString TCodesItemInfo::DisplayText(const TRateItemContext& context, double) const {
    return requiredOnImportText(context);
}

bool TCodesItemInfo::IsRequired(const TRateItemContext&) const {
    // Takes no account of the direction, whereas DisplayText shows the measure as required on
    // import alone.
    return Required;
}

QString TNativeItemInfo::DisplayText(const TRateItemContext& context, double) const {
    // Without letters there is nothing to match, and IsRequired would turn the flag round for any
    // country, so the flag is used directly.
    if (IsBlank(CountryLetters))
        return requiredOnImportText(context);
    return IsRequired(context) && context.Import ? kRequiredStatus : kNotRequiredStatus;
}

bool TNativeItemInfo::IsRequired(const TRateItemContext& context) const {
    // Either a blank or a null Develop falls back to Prefer. With CountryLetters "AB" and Required
    // set, letter A gives true and letter C false; with Required clear the two answers swap.
    const QChar letter = context.Develop == u' ' || context.Develop.isNull() ? context.Prefer : context.Develop;
    const bool listed = !letter.isNull() && CountryLetters.contains(letter);
    return listed ? Required : !Required;
}

QString TTamLabItemInfo::DisplayText(const TRateItemContext& context, double) const {
    return requiredOnImportText(context);
}

QString TValKontrItemInfo::DisplayText(const TRateItemContext& context, double) const {
    return Required && context.Import ? u"Осуществляется"_s : u"Не осуществляется"_s;
}

QString TValKontrItemInfo::NoteText(const TRateItemContext&) const {
    const TValueThresholds& t = Thresholds;
    const QString cur = t.Currency.trimmed() == u"U"_s ? u"USD"_s : u"ЕВРО"_s;
    const auto amount = [&cur](double v) { return thresholdNumber(v) + u' ' + cur; };
    switch (Mode) {
        case 1:
            // The "\r" characters break the note into three display lines.
            return u"При цене менее "_s + amount(t.Porog) + u" за "_s + t.UnitName + u'\r' +
                   u" декларант должен предоставить дополнительные документы, "_s + u'\r' +
                   u"подтверждающие цену товара."_s;
        case 2:
            return u"ЦЕНА ДЛЯ ВРЕМЕННОЙ (УСЛОВНОЙ) ОЦЕНКИ "_s + amount(t.UslOc) + u" за "_s + t.UnitName;
        case 3:
            // The powers run from the highest price down: above Lev1High, Lev1Low to Lev1High,
            // Lev2Low to Lev2High, then below LevGtk. The bounds are printed as stored, with no
            // check that the bands meet.
            return u"РАСПРЕДЕЛЕНИЕ ПОЛНОМОЧИЙ по контролю таможеной стоимости товаров  : Более "_s +
                   amount(t.Lev1High) + u" - ОТО и ТК таможни, акцизный пост ; от "_s + amount(t.Lev1Low) +
                   u" до "_s + amount(t.Lev1High) + u" - ОТСиВК таможни ; от "_s + amount(t.Lev2Low) +
                   u" до "_s + amount(t.Lev2High) + u" - ОТСиВК РТУ ; Менее "_s + amount(t.LevGtk) +
                   u" - ГТК России"_s;
        default:
            return QString();
    }
}

QString TZapretItemInfo::DisplayText(const TRateItemContext& context, double) const {
    const bool banned = IsRequired(context);
    return (banned ? QString() : u"На "_s) + (context.Import ? u"Импорт"_s : u"Экспорт"_s) + u" товара "_s +
           (banned ? u"запрещен"_s : u"нет запрещений"_s);
}

// The flag comes first: a row that bans nothing stays without effect whatever its countries. After
// that "~DE|FR" bans US but not FR, while "DE|FR" bans FR but not US. The "~" is cut off before
// the search, as it would otherwise stick to the first code.
bool TZapretItemInfo::IsRequired(const TRateItemContext& context) const {
    if (!Required)
        return false;
    if (Countries.isEmpty() || countriesMeanAll(Countries))
        return true;
    const QString code = context.CountryCode.trimmed();
    if (Countries.startsWith(u'~'))
        return !InDelimitedList(code, Countries.mid(1), u'|', false);
    return InDelimitedList(code, Countries, u'|', false);
}

QString TZapretItemInfo::NoteText(const TRateItemContext& context) const {
    if (Countries.isEmpty())
        return QString();
    // The country in question is that of origin for an import and that of destination for an
    // export.
    return (countriesMeanAll(Countries) ? u"Не зависит от страны "_s : u"Зависит от страны "_s) +
           (context.Import ? u"происхождения"_s : u"назначения"_s);
}

// The item comes with default fields, which the caller has to fill; the caller owns it and must
// allow for null.
std::unique_ptr<TPermissionItem> NewPermissionItem(int tab) {
    switch (tab) {
        case 0:
            return std::make_unique<TBPoshItemInfo>();
        case 1:
        case 7:
            return std::make_unique<TLcnItemInfo>();
        case 2:
            return std::make_unique<TSafetyItemInfo>();
        case 3:
            return std::make_unique<TCodesItemInfo>();
        case 4:
            return std::make_unique<TNativeItemInfo>();
        case 5:
            return std::make_unique<TTamLabItemInfo>();
        case 6:
            return std::make_unique<TValKontrItemInfo>();
        case 8:
            return std::make_unique<TZapretItemInfo>();
        default:
            return nullptr;
    }
}
