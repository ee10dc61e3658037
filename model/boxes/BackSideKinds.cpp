/*
 * Turns a back-side kind number into what the rest of the program needs to handle its rows: the
 * field layout, the box and letter, and the six-character key. The layouts are text lines that
 * ParseFieldLines splits into fields, so a line's position and token order are part of the format.
 * The kinds table and the code string are built on first use and shared afterwards. The readers at
 * the end combine both sides: they make sure the index tags exist, limit the table to one key by a
 * scope, and walk the rows under it.
 */
#include "model/boxes/BackSideKinds.h"

#include "core/data/LTable.h"
#include "model/boxes/BackTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Field lists, one per layout; kinds name them in kindListOf.
enum FieldListId { flNone, flTransport, flBorder, flCars, flContainers, flGoodsDesc, flPrevious, flBox44,
                   flTransitNumbers, flSpecification, flKtsBox44, flSheetData, flCarrier, flAddInfo,
                   flTransitDocs, flRegime };

// The position in this array is the kind number, so entries may only be replaced, not moved. Kinds
// 0, 1 and 8 share one layout, kinds 7 and 13 another; kinds 17 and 18 have no stored fields.
const std::array<FieldListId, BackSideKindCount> kKindLists = {
    flTransport, flTransport, flBorder, flCars, flContainers, flGoodsDesc, flPrevious, flBox44,
    flTransport, flTransitNumbers, flSpecification, flKtsBox44, flSheetData, flBox44, flCarrier,
    flAddInfo, flTransitDocs, flNone, flNone, flRegime};

// Tokens of a line are name, type, width, decimals, mask, picker, caption and linked fields. A
// leading "-" asks for a companion column named after the line's position: "-G212" stands at
// position 2 and gets FV__002. Inserting a line above it would rename that column.
const QStringList& transportLines() {
    static const QStringList lines = {
        u"-VIDTRANS;C;2;0;;3;Вид транспортного средства"_s,
        u"NTRANS;C;30;0;;;№ транспортного средства|(без порядкового номера)"_s,
        u"-G212;C;3;0;;2;Код страны принадл. транспорта"_s,
        u"G531;C;23;0;;;№ ДКД/ № книжки МДП"_s,
        u"G532D;D;8;0;;0;Дата ДКД/ дата книжки МДП"_s,
        u"G19;C;1;0;;4;Признак контейнерных перевозок"_s,
        u"-G533;C;8;0;;1;Код таможни назначения "_s,
        u"G534;N;3;0;;;Порядковый № ДКД/МДП"_s,
    };
    return lines;
}

// Used as it stands by two kinds and, through ktsBox44Lines, as the source of a third, so a change
// here reaches all three layouts.
const QStringList& box44Lines() {
    static const QStringList lines = {
        u"G4401;N;2;0;;9;Номер строки;G4402"_s,
        u"G4402;N;2;0;;10;Номер подстроки;G4401"_s,
        u"-G441;C;4;0;;6;Категория документа, подтвержд. |контроль других органов;G444"_s,
        u"G444;C;128;0;;;Наименование документа"_s,
        u"-G442;C;50;0;;20;Номер документа"_s,
        u"G443;D;8;0;;0;Дата выдачи документа"_s,
        u"G440;C;2;0;;;Код вида таможенного платежа"_s,
        u"G441A;C;2;0;;17;Код вида документа, |подтверждающего льготы;G444"_s,
        u"G445;C;128;0;;;Организация, выдавшая документ"_s,
        u"G446;D;8;0;;0;Дата начала действия документа"_s,
        u"G447;D;8;0;;0;Дата окончания |действия документа"_s,
        u"G4480ET;C;10;0;;;№ акта о пересечении границы"_s,
        u"G4481ET;D;8;0;;0;Дата акта о пересеч. |границы/фактич.вывоза"_s,
        u"G442R;C;21;0;;;Регистрационный номер |договора"_s,
        u"G44S;N;16;2;;;Сумма договора"_s,
        u"G44KV;C;3;0;;7;Код валюты договора;G44NV"_s,
        u"G44NV;C;17;0;;;Наименование валюты договора"_s,
        u"G44CODE;C;10;0;;;Код документа"_s,
    };
    return lines;
}

// The correction form's box 44 list: every field name and linked field with K in place of G.
QStringList ktsBox44Lines() {
    // Names that do not begin with G pass unchanged; G4401 becomes K4401.
    const auto toK = [](const QString& name) { return name.startsWith(u'G') ? u'K' + name.mid(1) : name; };
    QStringList lines;
    for (const QString& line : box44Lines()) {
        QStringList tokens = line.split(u';');
        QString& name = tokens[0];
        // The "-" mark is not part of the name, so it is stepped over and put back: "-G441"
        // becomes "-K441".
        name = name.startsWith(u'-') ? u'-' + toK(name.mid(1)) : toK(name);
        // Only lines with an eighth token link to other fields. The links must be renamed along
        // with the names, or K44KV would still point at G44NV, which this list does not have.
        if (tokens.size() > 7) {
            QStringList linked = tokens[7].split(u',');
            for (QString& l : linked)
                l = toK(l.trimmed());
            tokens[7] = linked.join(u',');
        }
        lines << tokens.join(u';');
    }
    return lines;
}

// The correction form flag matters to the additional-information layout alone.
QStringList listLines(FieldListId id, bool correctionForm) {
    switch (id) {
        case flTransport:
            return transportLines();
        case flBorder:
            return {u"-G29;C;8;0;;1;Код таможни на границе"_s};
        case flCars:
            return {
                u"KODMRK;C;3;0;\\<;5;Код марки ТС;NAMEMRKCAR"_s,
                u"NAMEMRKCAR;C;20;0;;;Наименование марки ТС в оригинале"_s,
                u"MODEL;C;36;0;;;Модель"_s,
                u"NUD;C;36;0;;;№ удостоверения (тех. паспорт)"_s,
                u"YEAR;N;4;0;;;Год выпуска"_s,
                u"PRICE;N;15;2;;;Стоимость"_s,
                u"OBEM;N;8;2;;;Объем двигателя (см куб.)"_s,
                u"ID;C;25;0;;;Идентификационный номер (VIN)"_s,
                u"NKUZ;C;25;0;;;№ кузова"_s,
                u"NSH;C;25;0;;;№ шасси / рамы"_s,
                u"NDV;C;25;0;;;№ двигателя"_s,
                u"PRIM;N;7;3;;;Грузоподъёмность (т)"_s,
                u"PROBEG;N;8;0;;;Пробег (км)"_s,
                u"CVET;C;20;0;;;Цвет"_s,
                u"TKUZ;C;20;0;;;Тип кузова"_s,
                u"KOLD;N;2;0;;;Количество дверей"_s,
                u"KOLME;N;2;0;;;Количество мест"_s,
                u"POVR;C;100;0;;;Повреждения"_s,
            };
        case flContainers:
            return {u"CONTNUMB;M;10;0;;;Номера контейнеров (указывайте через запятую)"_s};
        case flGoodsDesc:
            return {u"GOODDESC;M;10;0;;;Описание товара"_s};
        case flPrevious:
            // Here the companion is named outright: the text before the dash is the companion
            // FV_003, the text after it the field G40_0. The next line, with a bare dash, gets
            // FV__001 from its position instead.
            return {
                u"FV_003-G40_0;C;2;0;;6;Код вида док-та"_s,
                u"-G40_1;C;8;0;;1;Предш. документ - код таможни"_s,
                u"G40_2;D;8;0;;0;Дата предшествующего документа"_s,
                u"G40_3;C;17;0;;;Порядковый номер"_s,
                u"G40_4;N;3;0;;;Номер товара"_s,
                u"FV_002;C;50;0;;;Номер документа|(для печати)"_s,
            };
        case flBox44:
            return box44Lines();
        case flTransitNumbers:
            return {
                u"NGR;C;2;0;99;8;№ графы;NTRANS,G3321,G531"_s,
                u"NTRANS;C;30;0;;;№ трансп. ср-ва"_s,
                u"G3321;N;3;0;;;Порядковый номер ДКД/МДП"_s,
                u"G3322;N;2;0;;;Номер листа МДП"_s,
                u"G3323;N;3;0;;;Номер товара в ДКД/МДП"_s,
                u"G531;C;23;0;;;Номер ДКД/МДП"_s,
            };
        case flSpecification:
            return {u"N_SPC;N;4;0;;;Номер в спецификации"_s, u"KOL;N;15;2;;;Количество товара"_s};
        case flKtsBox44:
            return ktsBox44Lines();
        case flSheetData:
            return {u"BACKDATA;M;10;0;;;Данные оборота"_s};
        case flCarrier:
            return {u"G50N2;C;25;0;;;Ф.И.О. перевозчика"_s, u"G50N3;C;25;0;;;Номер представл. док-та"_s};
        case flAddInfo: {
            QStringList lines = {
                u"K32;N;3;0;;;№ товара в ГТД"_s,
                u"NGR;C;2;0;99;;Номер графы;"_s,
                u"-TYP_NGR;C;2;0;99;13;Тип информации в графе;"_s,
                u"TEXT1;C;50;0;;;Текст 1;"_s,
                u"-IND_TEXT;C;3;0;;14;Идентификатор текста|(201/202/203 );"_s,
                u"TEXT2;C;50;0;;;Текст 2;"_s,
                u"-TYP_IZM;C;1;0;9;15;Тип измерения;"_s,
                u"KOLVO;N;17;4;;;Количество;"_s,
                u"CODE_EDI;C;3;0;999;16;Код единицы измерения;NAME_EDI"_s,
                u"NAME_EDI;C;17;0;;;Кр.наименование единицы измерения;"_s,
            };
            // Blanked rather than removed: the companion numbers count the line positions of the list.
            if (!correctionForm)
                lines.first().clear();
            return lines;
        }
        case flTransitDocs:
            return {
                u"NGR;C;2;0;;;Номер графы;"_s,
                u"NTRANS;C;30;0;;;Номер транспортного средства;"_s,
                u"G3321;N;3;0;;;Порядковый номер ДКД (МДП);"_s,
                u"G3322;N;2;0;;;Номер листа книжки МДП/\"0\"-для ДКД;"_s,
                u"G3323;N;3;0;;;Номер товара в ДКД (МДП);"_s,
                u"G4401;N;2;0;;9;Номер строки;G4402"_s,
                u"G4402;N;2;0;;10;Номер подстроки;G4401"_s,
                u"G442;C;50;0;;18;Номер документа;G442R,G443"_s,
                u"G442R;C;26;0;;;Регистрационный номер транспортного документа;"_s,
                u"G443;D;8;0;;0;Дата выдачи документа;"_s,
            };
        case flRegime:
            return {
                u"GU01;N;2;0;;;Номер строки"_s,
                u"GU02;N;2;0;;;Номер подстроки"_s,
                u"-GU10;C;1;0;;19;Тип документа:|1-Лицензия 2-Свидетельство"_s,
                u"GU2;C;250;0;;;Описание основных условий|заявляемого таможенного режима"_s,
                u"GU2D;D;8;0;;0;Дата"_s,
                u"GU3;D;8;0;;0;Срок (действия;|переработки; годности)"_s,
                u"GU31;D;8;0;;0;Срок (реализации)"_s,
                u"-GU4;C;8;0;;1;Код таможенного органа"_s,
            };
        case flNone:
            break;
    }
    return {};
}

// The order of the entries is the kind number and must match kKindLists.
std::array<TBackSideKind, BackSideKindCount> makeKinds() {
    const auto k = [](int box, char16_t letter, bool perGoods, const QString& caption) {
        TBackSideKind kind;
        kind.box = box;
        kind.letter = QChar(letter);
        kind.perGoods = perGoods;
        kind.windowCaption = caption;
        return kind;
    };
    std::array<TBackSideKind, BackSideKindCount> kinds = {
        k(18, u'*', false, u"Оборот гр. 18 - номера транспортных средств"_s),
        k(21, u'*', false, u"Оборот гр. 21 - номера транспортных средств"_s),
        k(29, u'*', false, u"Оборот гр. 29"_s),
        k(31, u'*', true, u"Оборот гр. 31 - автомобили (Товар № %.2d)"_s),
        k(31, u'1', true, u"Оборот гр. 31 - номера контейнеров (Товар № %.2d)"_s),
        k(31, u'2', true, u"Оборот гр. 31 - товары (Товар № %.2d)"_s),
        k(40, u'*', true, u"Оборот гр. 40 (Товар № %.2d)"_s),
        k(44, u'*', true, u"Оборот гр. 44 (Товар № %.2d)"_s),
        k(53, u'*', false, u"Оборот гр. 53 - ДКД и таможни назначения"_s),
        k(33, u'1', true, u"Соответствие номеров товаров по ГТД и ДКД (Товар № %.2d)"_s),
        k(33, u'2', true, u"Соответствие товаров спецификациям (Товар № %.2d)"_s),
        k(44, u'*', true, u"Документы 44-й графы КТС (Товар № %.2d КТС / № %.2d ГТД)"_s),
        k(0, u'*', true, u"Данные, печатающиеся на обороте (Лист № %.2d)"_s),
        k(44, u'*', true, u"Документы 44-й графы ЗУВ"_s),
        k(50, u'*', false, u"Гр.50 - Обязательство перевозчика"_s),
        k(31, u'3', true, u"DBRDINFO – дополнительная информация (Товар № %.2d)"_s),
        k(0, u'1', true, u"DCLDDTEC - соответствие представляемых документов ДКД (МДП) (Товар № %.2d)"_s),
        k(25, u'*', false, u"Гр. 25"_s),
        k(26, u'*', false, u"Гр. 26"_s),
        k(50, u'1', false, u"DBRUSL - сведения об условиях таможенного режима"_s),
    };
    // Kinds 0 and 1 offer each other as copy targets, while kind 9 offers kind 16 with no way
    // back. The copy caption belongs to the kind copied into, which is why it is set on kind 16
    // and not on kind 9.
    kinds[0].copyTargets = {1};
    kinds[0].copyCaption = u"... в оборот 18-й графы"_s;
    kinds[1].copyTargets = {0};
    kinds[1].copyCaption = u"... в оборот 21-й графы"_s;
    kinds[9].copyTargets = {16};
    kinds[16].copyCaption = u"... в файл DCLDDTEC"_s;
    return kinds;
}

}  // namespace

// The table lives until the program ends, so callers may keep the reference. The index is used
// unchecked; BackFieldLines is the function that tolerates a wrong kind.
const TBackSideKind& BackSideKind(int kind) {
    static const std::array<TBackSideKind, BackSideKindCount> kinds = makeKinds();
    return kinds[size_t(kind)];
}

// The goods number is both input and output: it comes back as 0 when the kind's rows belong to the
// whole document.
void BackBoxInfo(int kind, int& box, QChar& letter, int& goods) {
    const TBackSideKind& k = BackSideKind(kind);
    box = k.box;
    letter = k.letter;
    goods = k.perGoods ? goods : 0;
}

// Goods 12 of kind 9 gives "012331": 012, box 33, letter 1. The padding only fills up and does not
// cut, so the goods number has to stay within three digits for the key to keep its six characters.
// The layout must agree with the GRAFA expression in EnsureBackSideTags.
QString BackRowKey(int goods, int kind) {
    int box = 0;
    QChar letter;
    BackBoxInfo(kind, box, letter, goods);
    return u"%1%2"_s.arg(goods, 3, 10, QChar(u'0')).arg(box, 2, 10, QChar(u'0')) + letter;
}

const QString& BackSideKindCodes() {
    static const QString codes = [] {
        QString text = u"|"_s;
        for (int kind = 0; kind < BackSideKindCount; ++kind) {
            // These three kinds share the code 44*, so the string has no entry for it at all. The
            // bars on both sides of each code let a search for "|18*|" hit whole codes only.
            if (kind == 7 || kind == 11 || kind == 13)
                continue;
            const TBackSideKind& k = BackSideKind(kind);
            text += u"%1"_s.arg(k.box, 2, 10, QChar(u'0')) + k.letter + u'|';
        }
        return text;
    }();
    return codes;
}

// The pieces are not trimmed, so a blank after a comma would stay part of the field name.
void TAvailField::SetLinkedFields(const QString& text) {
    LinkedText = text;
    Linked.clear();
    if (!text.trimmed().isEmpty())
        Linked = text.split(u',');
}

// A kind outside the table gives an empty list instead of an error.
QStringList BackFieldLines(int kind, bool correctionForm) {
    if (kind < 0 || kind >= BackSideKindCount)
        return {};
    return listLines(kKindLists[size_t(kind)], correctionForm);
}

std::vector<TAvailField> ParseFieldLines(const QStringList& lines) {
    std::vector<TAvailField> fields;
    // The position counts blank lines too. With the K32 line blanked, TYP_NGR is still at position
    // 2 and keeps the companion FV__002.
    for (qsizetype position = 0; position < lines.size(); ++position) {
        const QString& line = lines[position];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList tokens = line.split(u';');
        // A line may end early; tokens it lacks read as empty and take the defaults below.
        const auto token = [&tokens](int i) { return i < tokens.size() ? tokens[i] : QString(); };
        TAvailField f;
        QString name = token(0).trimmed();
        // A dash in front means a companion named by position, a dash further in separates a given
        // companion from the name. The leading case must be tested first, as the second one
        // requires text before the dash.
        if (name.startsWith(u'-')) {
            name = name.mid(1);
            f.Companion = u"FV__%1"_s.arg(position, 3, 10, QChar(u'0'));
        } else if (const qsizetype dash = name.indexOf(u'-'); dash > 0) {
            f.Companion = name.left(dash);
            name = name.mid(dash + 1);
        }
        // Column names in the xBase tables are limited to ten characters.
        f.Name = name.left(10);
        const QString type = token(1).trimmed().toUpper();
        // Only the first letter of the type counts, and a missing type means character data.
        f.Type = type.isEmpty() ? QChar(u'C') : type[0];
        f.Width = token(2).trimmed().toInt();
        f.Decimals = token(3).trimmed().toInt();
        f.Mask = token(4);
        bool ok = false;
        // Picker 0 is a real picker, used by the date fields, so a blank token is told from it by
        // the conversion's success and not by its value.
        const int picker = token(5).trimmed().toInt(&ok);
        // Numbers above 9 run on past the digits in the character table: picker 17 is 48 + 17 =
        // 65, the letter A. PickerNumber subtracts the same base and gets 17 back.
        f.Picker = ok ? QChar(char16_t(u'0' + picker)) : QChar(u' ');
        f.Caption = token(6);
        f.SetLinkedFields(token(7));
        fields.push_back(std::move(f));
    }
    return fields;
}

bool IsCarnetNumber(const QString& text) {
    // True for text made of digits with at least one of them not zero; empty text therefore fails.
    const auto nonZeroDigits = [](const QString& digits) {
        bool nonZero = false;
        for (const QChar c : digits) {
            // QChar::isDigit also accepts the digits of other scripts, so the test is narrowed to
            // ASCII.
            if (!c.isDigit() || c.unicode() > 0x7f)
                return false;
            nonZero = nonZero || c != u'0';
        }
        return nonZero;
    };
    if (text.size() == 8)
        return nonZeroDigits(text);
    // The first two characters are not looked at: "AB00000012" passes, "AB00000000" does not.
    if (text.size() == 10)
        return nonZeroDigits(text.mid(2));
    return false;
}

bool EnsureBackSideTags(TLTable& table) {
    if (!table.GetActive())
        return false;
    // Remembered so that the caller's order can be set again after tags have been made.
    const int order = table.IndexOrd();
    bool made = false;
    try {
        // The first expression builds the same text as BackRowKey: three digits of goods number,
        // box, letter. If the two ever differed, a scope on the key would find no rows.
        for (const auto& [tag, key] : {std::pair{u"GRAFA"_s, u"STRZERO(N_TOV,3)+PR_GR+D_GR"_s},
                                       std::pair{u"N_TOV"_s, u"STRZERO(N_TOV,3)"_s}}) {
            // A tag that is already there is left alone, so repeated calls cost only the lookup.
            if (table.TagArea(tag) > 0)
                continue;
            if (table.IndexTag(QString(), tag, key, 0, false, QString()) <= 0)
                return false;
            made = true;
        }
    } catch (const std::exception&) {
        // An engine exception counts as tags that cannot be made; callers see the same false
        // either way.
        return false;
    }
    if (made)
        table.SetOrder(order);
    // Both tags are looked up again, so success rests on what the table now has and not on the
    // calls having returned.
    return table.TagArea(u"GRAFA"_s) > 0 && table.TagArea(u"N_TOV"_s) > 0;
}

// Each call sets the order and scope anew. A caller that keeps the position can therefore walk
// from match to match by calling again with continueFromCurrent until the result is false.
bool ReadBackSideLines(TLTable& table, int goods, int kind, bool continueFromCurrent,
                       const QStringList* wanted, bool keepPosition) {
    const QString key = BackRowKey(goods, kind);
    uint32_t current = 0;
    bool openedHere = false;
    if (table.GetActive()) {
        if (continueFromCurrent)
            current = table.RecNo();
    } else {
        if (table.OpenWithRetry() != orDone)
            return false;
        openedHere = true;
        // A table just opened has no position of the caller's to continue from, so the search
        // starts at the first row.
        continueFromCurrent = false;
    }
    if (!EnsureBackSideTags(table)) {
        if (openedHere)
            table.Close();
        return false;
    }
    uint32_t remembered = 0;
    bool result = false;
    try {
        // The order goes first because the scope limits are keys of the active tag. With equal
        // lower and upper limits only the rows of this one key are visible.
        table.SetOrder(table.TagArea(u"GRAFA"_s));
        table.SetScope(key, key);
        // Rows marked deleted by a save stay in the table until it is packed; they are no rows.
        const auto skipDeleted = [&table] {
            while (!table.Eof() && table.IsDeleted())
                table.Skip(1);
        };
        table.GoTop();
        skipDeleted();
        if (!table.Eof()) {
            if (continueFromCurrent) {
                table.Go(current);
                // The start record itself was the previous answer and is stepped over.
                table.Skip(1);
                skipDeleted();
            }
            result = !table.Eof();
        }
        // Without wanted pairs one undeleted row is enough. With them the result is taken back and
        // has to be earned by a matching record.
        if (result && wanted && !wanted->isEmpty()) {
            result = false;
            for (; !table.Eof(); table.Skip(1)) {
                if (table.IsDeleted())
                    continue;
                QString data = table.GetText(u"FIELD_DATA"_s);
                // A record without data is passed over even when all the wanted values are empty.
                if (data.isEmpty())
                    continue;
                const bool rowRecord = table.GetTrimText(u"FIELD_NAME"_s) == u"---"_s;
                if (rowRecord)
                    data.replace(u';', u'=');
                // The two-character break comes first in the pattern, otherwise it would count as
                // two breaks with an empty line between.
                const QStringList lines = data.split(QRegularExpression(u"\r\n|\r|\n"_s));
                const auto valueOf = [&lines](const QString& name) {
                    // The "=" is part of the comparison, so G44 does not match a line of G4401.
                    // Case matters, and the first line with the name wins.
                    for (const QString& line : lines)
                        if (line.startsWith(name + u'='))
                            return line.mid(name.size() + 1);
                    return QString();
                };
                bool matches = true;
                for (const QString& pair : *wanted) {
                    const qsizetype at = pair.indexOf(u'=');
                    const QString name = at >= 0 ? pair.left(at) : pair;
                    // A pair without "=" asks for an empty value. An absent name also reads as
                    // empty, so "G440" matches records with no G440 line.
                    const QString value = at >= 0 ? pair.mid(at + 1) : QString();
                    if (valueOf(name) != value) {
                        matches = false;
                        break;
                    }
                }
                if (matches) {
                    remembered = table.RecNo();
                    result = true;
                    break;
                }
            }
        } else if (result && keepPosition) {
            remembered = table.RecNo();
        }
    } catch (...) {
        // Only a table opened here is closed before the exception goes on; a table the caller
        // opened stays open.
        if (openedHere)
            table.Close();
        throw;
    }
    // With keepPosition the table stays open even if it was opened here and nothing was found, so
    // the caller has to close it.
    if (openedHere && !keepPosition) {
        table.Close();
    } else {
        table.SetScope(QString(), QString());
        // The scope is gone by now, so the record is reached by its number; 0 means there was no
        // match and no move is made.
        if (keepPosition && remembered != 0)
            table.Go(remembered);
    }
    return result;
}

bool AnyBackSideLines(TLTable& table, int goods, const QList<int>& kinds) {
    // The caller's list stays as it is; the sorted copy sets the order of the searches. A closed
    // table is opened and closed again for each kind tried.
    QList<int> sorted = kinds;
    std::sort(sorted.begin(), sorted.end());
    for (const int kind : sorted)
        if (ReadBackSideLines(table, goods, kind, false, nullptr, false))
            return true;
    return false;
}
