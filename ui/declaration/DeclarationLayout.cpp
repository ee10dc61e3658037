/*
 * Holds the declaration editor's controls and menus as constant tables and hands them out as one
 * layout; nothing is parsed or built here. A token such as "abtnTransp26#26>abtnTransp25Click"
 * comes out of ParseBoxToken as an "arrow" named abtnTransp26 with tag 26, whose click runs the
 * handler that abtnTransp25 runs too. Control and handler names are plain text, so the compiler
 * does not notice a misspelled one; it shows up only when the name is looked up in the window's
 * handler table. Renaming a handler therefore means changing each token and menu row that names
 * it, here and where it is registered.
 */
#include "ui/declaration/DeclarationLayout.h"

#include <iterator>

namespace {

using TDclBoxRow = TBoxRow;

// The pages as the printed declaration lays its boxes out: the consignor top left, the declaration type
// top right, and so on down the sheet, on a grid of 24 columns (left half 0-11, right half 12-23).
const TDclBoxRow kDclPage1[] = {
    {u"2 Отправитель/Экспортер",
     u"roll:pnlG02@5|dbeFV2A__*10!Have=dbeFV2A__HaveChanged!Valid=dbeOKPOValidate|dbeFV2C+|"
     u"dbeFV2L*12!Have=dbeFV8LHaveChanged!Valid=dbeINNValidate|abtnGR02>abtnGR02Click|"
     u"sbtnFV2HD_1>sbtnFV2HD_1Click'ПРОДАВЕЦ|/|dbeFV2C1+|/|dbeFV2E+|dbeFV2F*3|abtnFV2F>abtnFV2FClick|/|"
     u"dbeFV2G*15|dbeFV2I*15|dbeFV2KA*3|abtnFV2KA>abtnFV2KAClick|dbeFV2UK_D*10|/|dbeG024T*8|dbeG024U*20|"
     u"dbeG029A*20|dbeG029B*10|/|dbeG028A*3|dbeG028ABR*6|dbeG028C*16+|dbeG028CS*8|dbeG028CN*12|dbeG028D*10|/|"
     u"dbeG028E+|dbeG02CTRY*3|dbeG02CTRYN*16|over:pnlFV2HD_1|dbeFV2HD_1+|/|dbeFV2HD_3*3|"
     u"abtnFV2HD_3>abtnFV2FClick|dbeFV2HD_4+|/|dbeFV2HD_5+|dbeFV2HD_6+|dbeFV2HD_7*12",
     u"0,0,4,12"},
    {u"1 ТИП ДЕКЛАРАЦИИ (ЗРН)",
     u"dbeFV1A*3!Change=dbeFV1AChange!Have=dbeFV1AHaveChanged|dbeFV1B*3!Change=dbeFV1BChange|"
     u"abtnFV1A>abtnFV1AClick|dbeFV1C*4|abtnFV1C",
     u"0,12,1,6"},
    {u"A",
     u"dbeFVA1A*20+|abtnGRARub#1>abtnGRAClick|abtnGRA_RubB#1>abtnGRA_RubBClick|/|dbeFVA1B+|dbeFVA1C*9|/|"
     u"dbeFVA2A*20+|abtnGRAVal#2>abtnGRAClick|abtnGRA_ValB#2>abtnGRA_RubBClick|/|dbeFVA2B+|dbeFVA2C*9",
     u"0,18,4,6"},
    {u"3 Формы", u"dbeFV3A*3|dbeFV3B*3", u"1,12,1,3"},
    {u"4 Отгр. спец.", u"dbeFV4*4", u"1,15,1,3"},
    {u"5 Всего т-ов", u"dbeFV5*4", u"2,12,1,3"},
    {u"6 Всего мест", u"dbeFV6*6", u"2,15,1,3"},
    {u"7 Справочный номер", u"dbeFV7+", u"3,12,1,6"},
    {u"8 Получатель",
     u"roll:pnlG08@3|dbeFV8A__*10!Have=dbeFV8A__HaveChanged!Valid=dbeOKPOValidate|dbeFV8C+|"
     u"dbeFV8L*12!Have=dbeFV8LHaveChanged!Valid=dbeINNValidate|abtnGR08>abtnGR08Click|"
     u"sbtnFV8HD_1#8>sbtnFV2HD_1Click'ПОКУПАТЕЛЬ|/|dbeFV8C1+|/|dbeFV8E+|dbeFV8F*3|abtnFV8F>abtnFV2FClick|/|"
     u"dbeFV8G*15|dbeFV8I*15|dbeFV8KA*3|abtnFV8KA>abtnFV2KAClick|dbeFV8UK_D*10|/|dbeG084T*8|dbeG084U*20|"
     u"dbeG089A*20|dbeG089B*10|/|dbeG088A*3|dbeG088ABR*6|dbeG088C*16+|dbeG088CS*8|dbeG088CN*12|dbeG088D*10|/|"
     u"dbeG088E+|dbeG08CTRY*3|dbeG08CTRYN*16|over:pnlFV8HD_1|dbeFV8HD_1+|/|dbeFV8HD_3*3|"
     u"abtnFV8HD_3>abtnFV2FClick|dbeFV8HD_4+|/|dbeFV8HD_5+|dbeFV8HD_6+|dbeFV8HD_7*12|dbeFV8HD_8*10",
     u"4,0,2,12"},
    {u"9 Лицо, ответственное за финансовое урегулирование",
     u"roll:pnlG09@2|dbeFV9A__*10!Valid=dbeOKPOValidate|dbeFV9B+|dbeFV9L*12!Valid=dbeINNValidate|"
     u"abtnGR9>abtnGR9Click|sbtnFV9HD_1#9>sbtnFV2HD_1Click'Головная организация|/|dbeFV9B1+|dbeFV9EA*3|"
     u"abtnFV9EA>abtnFV2KAClick|dbeFV9UK_D*10|abtnFV9UK_D>abtnFV54AClick|/|dbeFV9C+|dbeG09CTRY*3|abtnG09CTRY|"
     u"dbeG09CTRYN*16|/|dbeG094T*8|abtnG094T|dbeG094U*20|dbeG099A*20|dbeG099B*10|abtnG099B|/|dbeG098A*3|"
     u"abtnG098A|dbeG098ABR*6|dbeG098C*16+|dbeG098CS*8|dbeG098CN*12|dbeG098D*10|abtnG098D|/|dbeG098E+|"
     u"over:PnlFV9HD_1|dbeFV9HD_1+|/|dbeFV9HD_3*3|dbeFV9HD_4+|/|dbeFV9HD_5+|dbeFV9HD_6+|dbeFV9HD_7*12",
     u"4,12,1,12"},
    {u"10 Стр. перв. назн./посл. отпр.", u"dbeFV10*3|abtnFV10", u"5,12,1,3"},
    {u"11 Торг. страна", u"dbeFV11*3|abtnFV11>abtnFV2FClick", u"5,15,1,3"},
    {u"12 Общая таможенная стоимость", u"dbeFV12+|dbeFV12KNV*3", u"5,18,1,4"},
    {u"13", u"dbeFV13*3", u"5,22,1,2"},
    {u"",
     u"lab:labG142'14.Декларант/представитель|roll:pnlG14@3|dbeFV14A__*10!Valid=dbeOKPOValidate|dbeFV14C+|"
     u"dbeFV14M*12!Have=dbeFV14MHaveChanged!Valid=dbeINNValidate|abtnGR14>abtnGR14Click|"
     u"sbtnFV14HD_1__#8>sbtnFV2HD_1Click'Головная организация|/|dbeFV14C1+|/|dbeFV14E+|dbeFV14G*15|"
     u"dbeFV14I*15|/|dbeFV14KA*3|abtnFV14KA>abtnFV2KAClick|lab:labFV14UK_D|dbeFV14UK_D*10|abtnFV14UK_D|"
     u"dbeFV14CNTC*3|abtnFV14CNTC>abtnFV2FClick|dbeFV14CNTN*16+|/|dbeFV14K__*8|dbeFV14KN__*12|"
     u"dbeFV14KCN__*8|dbeFV14L__*10|/|dbeG144T*8|dbeG144U*20|dbeG149A*20|dbeG149B*10|/|dbeG148A*3|"
     u"dbeG148ABR*6|dbeG148C*16+|dbeG148CS*8|dbeG148CN*12|dbeG148D*10|/|dbeG148E+|dbeG14CTRY*3|"
     u"dbeG14CTRYN*16|over:pnlFV14HD_1|dbeFV14HD_1+|/|dbeFV14HD_3*3|dbeFV14HD_4+|/|dbeFV14HD_5+|"
     u"dbeFV14HD_6+|dbeFV14HD_7*12",
     u"6,0,2,12"},
    {u"15 Страна отправления/экспорта", u"dbeFV15+!Change=dbeFV15AChange|abtnFV15>abtnFV2FClick", u"6,12,1,8"},
    {u"15а Код", u"dbeFV15A*3!Change=dbeFV15AChange|abtnFV15A>abtnFV2FClick", u"6,20,1,2"},
    {u"17а Код", u"dbeFV17A*3!Have=dbeFV17HaveChanged|abtnFV17A>abtnFV2FClick", u"6,22,1,2"},
    {u"16 Страна происхождения", u"dbeFV16+!Have=dbeFV16HaveChanged|abtnFV16>abtnFV16Click", u"7,12,1,6"},
    {u"17 Страна назначения", u"dbeFV17+!Have=dbeFV17HaveChanged|abtnFV17>abtnFV2FClick", u"7,18,1,6"},
    {u"18 Транспортное средство при отправлении/прибытии",
     u"dbeFV18*2!Enter=dbeFV18Enter|dbeFV18A+!Enter=dbeFV18Enter|dbeFV18B*3!Enter=dbeFV18Enter|"
     u"abtnFV18B>abtnFV18BClick|abtnGR18>abtnGR18Click",
     u"8,0,1,12"},
    {u"19 Конт.", u"dbeFV19*1!Have=dbeFV19HaveChanged|abtnFV19>abtnFV19Click", u"8,12,1,2"},
    {u"20 Условия поставки",
     u"dbeFV20A*2|dbeFV20B*3|abtnGR20a>abtnGR20aClick|dbeFRez+|dbeFV20C*2|abtnGR20b>abtnGR20bClick|"
     u"dbeFV20D*2|abtnUslov20>abtnUslov20Click",
     u"8,14,1,10"},
    {u"21 Транспортное средство на границе",
     u"dbeFV21*2!Enter=dbeFV18Enter|dbeFV21A+!Enter=dbeFV18Enter|dbeFV21B*3!Enter=dbeFV18Enter|"
     u"abtnFV21B>abtnFV2FClick|abtnGR21>abtnGR21Click",
     u"9,0,1,12"},
    {u"22 Валюта и общая сумма по счету",
     u"dbeFV22A*3!Have=dbeFV22HaveChanged|abtnCountry22>abtnCountry22Click|dbeFV22B+", u"9,12,1,6"},
    {u"23 Курс валюты", u"dbeFV23+!Change=dbeFV23Change!Have=dbeFV22HaveChanged", u"9,18,1,3"},
    {u"24 Характер сделки", u"dbeFV24B*3!Have=dbeFV24BHaveChanged|abtnDeal24>abtnDeal24Click", u"9,21,1,3"},
    {u"25 Вид трансп. на границе", u"dbeFV25*2!Have=dbeFV25HaveChanged|abtnTransp25#25>abtnTransp25Click",
     u"10,0,1,3"},
    {u"26 Вид трансп. внутри страны", u"dbeFV26*2!Have=dbeFV25HaveChanged|abtnTransp26#26>abtnTransp25Click",
     u"10,3,1,3"},
    {u"27 Место погрузки/разгрузки",
     u"dbe0NTRANS*4|dbe0G21D+|abtn0G21D|/|dbeG27_I*12!Valid=dbeG27_IValidate|updn:updnG27_I>updnG27_IClick|"
     u"btnG27_IDelItem>btnG27_IDelItemClick'Удалить акт",
     u"10,6,1,6"},
    {u"28 Финансовые и банковские сведения",
     u"roll:pnlG28_@3|dbeFV28A*12|dbeFV28B+|abtnBank28>abtnBank28Click|abtnGR28ClrMask>abtnGR28ClrMaskClick|/|"
     u"dbeFV28C+|dbeFV28D*20!Valid=dbeFV28DValidate|/|dbeFV28AD*20|dbeFV28KUB*10|/|dbeG285*14|"
     u"dbeG285A*3!Have=dbeG285AHaveChanged|dbeG285B*14|dbeG285C*3",
     u"10,12,2,12"},
    {u"29 Таможня на границе",
     u"dbeFV29A+|dbeFV29B*8!Have=dbeFV29BHaveChanged!Enter=dbeFV29BEnter|abtnCustom29>abtnCustom29Click",
     u"11,0,1,6"},
    {u"30 Местонахождение товаров", u"dbeFV30+|dbeFV30A*8|abtnFV30>abtnFV30Click|abtnFV30A>abtnFV30AClick",
     u"11,6,1,6"},
};

// The goods item: box 31 down the left, boxes 32 to 43 in their small boxes to its right, then 44 with 45
// and 46 beside it, and 47 with 48 and 49.
const TDclBoxRow kDclPage2[] = {
    {u"31 Грузовые места и описание товаров",
     u"memo:dbeFV31DESC*40x5+!Have=dbeFV31DESCHaveChanged!Enter=dbeFV31DESCEnter|/|"
     u"lab:LnumAssortiment'0 наим.|abtnAssortiment>abtnAssortimentClick|abtnShowDescr>abtnShowDescrClick|"
     u"abtnFV31C>abtnFV31CClick|sbAvtoBack>sbAvtoBackClick'Описание АВТО|/|dbeFV31G*6!Change=dbeFV31AGChange|"
     u"dbeFV31F*16+|dbeFV31_5*12|dbeFV31I+|/|dbeFV31A*3!Change=dbeFV31AGChange|dbeFV31B+|abtnFV31B#4>OnBackClick|/|"
     u"dbeFV31K*12!Change=dbeFV38Change|dbeFV31L*8|abtnFV31L#1>abtnGR41Click|dbeFV31M*12!Change=dbeFV38Change|"
     u"dbeFV31N*8|dbeFV31NK*3|abtnFV31N#1>abtnGR41Click|/|dbeFV31O+|dbeFV31_PWR*10!Have=GR47HaveChanged|"
     u"dbeFV31_PWRN*6|abtnFV31_PWRN>abtnFV31_PWRNClick|dbeFV31_10*2!Change=dbeFV31AGChange|"
     u"abtnFV31_10>abtnFV31_10Click|/|pnl:pnlCARBACKM|memo:dbeCARBACKM*40x3+|)|pnl:pnlG31C1|dbeG31C1*10|"
     u"dbe_G31C1+|dbeG31_I*4|updn:updnG31_I>updnG31_IClick|btnG31_IDelItem>btnG31_IDelItemClick'Удалить источник|/|"
     u"dbeG31A1*10|abtnG31A1>abtnG31A1Click|dbeG31A2*10|dbeG31A31*8|dbeG31A32*8|dbeG31A33*8|/|dbeG31B1*10|"
     u"abtnG31B1>abtnG31B1Click|dbeG31B2*10|dbeG31B3*10|)",
     u"0,0,6,14"},
    {u"32 Товар №", u"combo:dbeFV32*8!Change=dbeFV32Change", u"0,14,1,4"},
    {u"33 Код товара",
     u"dbeFV33*10+!Change=dbeFV33Change!Have=dbeFV33HaveChanged|abtnTNVED>abtnTNVEDClick|"
     u"dbeFV330*1!Change=dbeFV330Change|dbeFV331*1|dbeFV332*1",
     u"0,18,1,6"},
    {u"34 Код страны происх.", u"dbeFV34*3!Have=dbeFV34HaveChanged|abtnFV34>abtnFV2FClick", u"1,14,1,3"},
    {u"35 Вес брутто (кг)", u"dbeFV35+!Change=dbeFV35Change", u"1,17,1,3"},
    {u"36 Преференция",
     u"dbeFV36A*2!Have=dbeFV36AHaveChanged|abtnFV36A#1>abtnPrefClick|dbeFV36B*2!Change=dbeFV36BChange|"
     u"abtnFV36B#2>abtnPrefClick|dbeFV36C*2|abtnFV36C#3>abtnPrefClick|dbeFV36D*2|abtnFV36D#4>abtnPrefClick|"
     u"dbeFV36E*3|abtnFV36E#5>abtnPrefClick",
     u"1,20,1,4"},
    {u"37 ПРОЦЕДУРА",
     u"dbeFV37A*2|abtnFV37A>abtnFV1AClick|dbeFV37B*2|abtnFV37B>abtnFV37BClick|dbeFV37C*3|abtnFV37C>abtnFV37CClick",
     u"2,14,1,4"},
    {u"38 Вес нетто (кг)", u"dbeFV38+!Change=dbeFV38Change", u"2,18,1,3"},
    {u"39 Квота", u"dbeFV39+|dbeFV39VC*3|abtnFV39VC>abtnFV39VCClick|dbeFV39C*3|abtnFV39C#2>abtnGR41Click",
     u"2,21,1,3"},
    {u"40 Общая декларация/Предшествующий документ", u"dbeFV40+!Enter=dbeFV40Enter|abtnFV40>dbeFV40Enter",
     u"3,14,1,10"},
    {u"41 Дополнит. единицы", u"dbeFV41A*3!Have=dbeFV41AHaveChanged|abtnGR41>abtnGR41Click", u"4,14,1,3"},
    {u"42 Цена товара",
     u"dbeFV42+!Change=dbeFV42Change|dbeFV42NV*3!Change=dbeFV42NVChange|abtnFV42NV>abtnFV42NVClick",
     u"4,17,1,4"},
    {u"43 Код МОС", u"dbeFV43*1|abtnGR43>abtnGR43Click|dbeFV43A*1|abtnGR43A>abtnGR43AClick", u"4,21,1,3"},
    {u"Бланк", u"dbeFVNBLANK_T+!Change=dbeFVNBLANK_TChange", u"5,14,1,4"},
    {u"31/4 Стоимость", u"dbeRST+!Have=GR47HaveChanged|dbeRST_VN*3", u"5,18,1,6"},
    {u"44 Дополнит. информация/Представл. документы/Сертификаты и разрешения",
     u"tabs:pcG44*40x4+|memo:dbeFV44DESC|memo:dbeFV44DESC_!Have=dbeFV44DESC_HaveChanged|/|"
     u"radio:rbtnFace44>rbtnFaceBack44Click'Лицевая|radio:rbtnBack44>rbtnFaceBack44Click'Оборот|"
     u"abtnGR44>abtnGR44Click",
     u"6,0,2,14"},
    {u"", u"lab:labG45'45.Таможенная стоимость|dbeFV45+!Change=dbeFV45Change!Have=GR47HaveChanged|"
          u"dbeFV45NV*3!Change=dbeFV42Change",
     u"6,14,1,10"},
    {u"46 Статистическая стоимость", u"dbeFV46+|dbeFV46NV*3", u"7,14,1,10"},
    {u"47 Исчисление платежей",
     u"pnl:pnlG47|grid:dbeFV47*60x5+|/|lab:labStavki>abtnRANGClick'Ставки|abtnRANG>abtnRANGClick|"
     u"btnGR47>btnGR47Click'Расчет гр.47|abtnCalc47Total>abtnCalc47TotalClick|"
     u"check:dbeFV47DOUBLE'&Двойные сборы за ТО|/|dbeFV47T_RUB*14|dbeFV47_RUB*14|dbeFVBT_RUB*14|)",
     u"8,0,2,14"},
    {u"48 Отсрочка платежей", u"dbeFV48+", u"8,14,1,5"},
    {u"49 Реквизиты склада", u"dbeFV49+|dbeFV49A*10", u"8,19,1,5"},
};

// Boxes 50 to 54 with B, C and D, as the foot of the sheet holds them.
const TDclBoxRow kDclPage3[] = {
    {u"50 Принципал",
     u"roll:pnlG50@3|dbeFV50A+|abtnFV50A#5>abtnGR14Click|/|dbeFV50B+|dbeFV50B_2*12|/|dbeFV50B1+|/|dbeFV50C+|"
     u"dbeFV50C_1*16|dbeFV50C_2*10|abtnFV50C_2#3>abtnGRA_RubBClick|/|dbeFV50D+|dbeFV50D_1*16|dbeFV50D_2*10|"
     u"abtnFV50D_2#4>abtnGRA_RubBClick|/|memo:dbeFV50MHC*40x3+!Enter=dbeFV50MHCEnter|/|dbeG508A*3|abtnG508A|"
     u"dbeG508ABR*6|dbeG508C*16+|dbeG508CS*8|dbeG508CN*12|dbeG508D*10|abtnG508D|/|dbeG508E+|dbeG50CTRY*3|"
     u"abtnG50CTRY|dbeG50CTRYN*16|/|memo:dbeG506A*40x2+|/|dbeG506B*8|abtnG506B|dbeG506BN+|dbeG506D*10|abtnG506D",
     u"0,0,2,14"},
    {u"B ПОДРОБНОСТИ ПОДСЧЕТА", u"grid:dbeFVB*50x4+|/|dbeFVBTTL*14|dbeFV_DOLLAR*12|btnGraphB>btnGraphBClick'&B.",
     u"0,14,1,10"},
    {u"C", u"dbeFVCA+|dbeFVCB*8|dbeFVCC*10|/|dbeFVCD*12|dbeFVCE+|/|dbeFVCF+|dbeFVCG+", u"1,14,1,10"},
    {u"51 Предполагаемые таможни (и страны) транзита", u"dbeFV51A+|dbeFV51B+|dbeFV51C+|/|dbeG511A*8|dbeG512A*8|abtnG512A",
     u"2,0,1,10"},
    {u"52 Гарантия недействительна для",
     u"dbeFV52+|dbeFV52A*8|abtnFV52A>abtnFV30Click|/|dbeFV52B+|dbeFV52C*10|abtnFV52C>abtnFV54AClick", u"2,10,1,6"},
    {u"53 Таможня и страна назначения",
     u"dbeFV53A+|dbeFV53B*8|abtnFV53#8>dbeFV18Enter|/|dbeFV53SMOB*3|dbeFV53C*10|dbeFV534+|/|dbeFV53D+", u"2,16,1,8"},
    {u"Д КОНТРОЛЬ ТАМОЖНИ ОТПРАВЛЕНИЯ", u"dbeFVDA+|dbeFVDB+|/|dbeFVDC*10|dbeFVDD+|/|memo:dbeFVDFREETXT*40x3+",
     u"3,0,1,12"},
    {u"54 Место и дата",
     u"dbeFV54A*10!Change=dbeFV54AChange|abtnFV54A>abtnFV54AClick|dbeFV54B*20|dbeFV54C+|abtnDecl>abtnDeclClick|/|"
     u"dbeFV54D+|dbeFV54F+|dbeFV54E*15|dbeFV54FKN*12|/|dbeFV54AD+|dbeFV54ADN*12|dbeFV54ADF*10|abtnFV54ADF|"
     u"dbeFV54ADT*10|abtnFV54ADT|/|dbeFV54GC*3|abtnFV54GC|dbeFV54G_ABR*6|dbeFV54G+|dbeFV54GS*8|dbeFV54GN*12|"
     u"dbeFV54GF*10|abtnFV54GF|/|dbeFV54G8E+|/|dbeFV54S_B*10|dbeFV54N_B*12|dbeFV54D_B*10|abtnFV54D_B>abtnFV54AClick",
     u"3,12,1,12"},
};

using TDclMenuRow = TBoxMenuRow;

// Nesting comes from the order of the rows alone, so each name ending in "{" needs its own "}"
// row. Inside mnuGraph, N471 opens a second level; the first "}" after it closes N471, the five
// rows from mnuGraph47RANG to mnuTamCost belong to mnuGraph again, and the next "}" closes that.
// With one "}" lost, the menus after it would land inside the one left open. A sub-menu may have a
// handler of its own, as mnuSys and mnuBack do, and mnuBack is closed at once with no items in its
// table. The two mnuStalvekClick items differ in their tags, 1 and 2.
const TDclMenuRow kDclMainMenu[] = {
    {u"mnuSys{", u"=", 0, u"mnuSysClick"},
    {u"mnuDocMan", u"Создать на базе ГТД...", 0, u"mnuDocManClick"},
    {u"N13", u"Внести в книгу операций", 0, u"N13Click"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"N471{", u"Расчет 47 графы", 0, nullptr},
    {u"mnuGraph47Calc", u"Текущий товар", 0, u"abtnGR47Click"},
    {u"mnuGraph47CalcAll", u"Все товары", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph47RANG", u"47 - Варианты ставок", 0, u"abtnRANGClick"},
    {u"mnuGraphRangAll", u"Перечитать ставки для ВСЕХ товаров", 0, u"mnuGraphRangAllClick"},
    {u"mnuGraphBCalc", u"B - рассчитать", 0, u"abtnGRBClick"},
    {u"mnuPlat", u"Платежные документы", 0, u"mnuPlatClick"},
    {u"mnuTamCost", u"Расчет таможенной стоимости", 0, u"mnuTamCostClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGood{", u"Товар", 0, nullptr},
    {u"mnuGoodGoto", u"Перейти к ...", 0, u"mnuGoodGotoClick"},
    {u"mnuGoodDel{", u"Удалить", 0, nullptr},
    {u"mnuGoodDelCurrent", u"Текущий", 0, u"mnuGoodDelCurrentClick"},
    {u"mnuGoodDelNumber", u"По номеру ...", 0, u"mnuGoodDelNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodIns{", u"Вставить", 0, nullptr},
    {u"mnuGoodInsNew", u"После всех", 0, u"mnuGoodInsNewClick"},
    {u"mnuGoodInsBefore", u"Перед текущим", 0, u"mnuGoodInsBeforeClick"},
    {u"mnuGoodInsNumber", u"По номеру", 0, u"mnuGoodInsNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodDouble", u"Дублировать", 0, u"mnuGoodDoubleClick"},
    {u"mnuGoodInsOther", u"Из другой декларации", 0, u"mnuGoodInsOtherClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBack{", u"Оборот", 0, u"mnuBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuStalvek0{", u"Сталвек", 0, nullptr},
    {u"mnuStalvek1", u"Импорт из SP...", 1, u"mnuStalvekClick"},
    {u"mnuStalvek2", u"Импорт из PROM", 2, u"mnuStalvekClick"},
    {u"}", nullptr, 0, nullptr},
};

// Several rows here share one handler and differ by tag, so a tag is a value the handler may
// depend on and not a running number. OnBackClick has 0 to 9 and then 14 to 16, which means that
// inserting a row must not renumber the others. Its tag 4, on mnuG31Cont, is also the tag of the
// button abtnFV31B in box 31, so the two have to change together. abtnGRBClick gets 1 to 4 from
// this table and 0 from mnuGraphBCalc in the main menu. The event struct has no tag field; a
// handler can reach the tag only through the event's sender. mnuSaveAs opens and closes with no
// rows between.
const TDclMenuRow kDclPopups[] = {
    {u"mnuGraph47{", u"", 0, nullptr},
    {u"mnu47Current", u"Текущий товар", 0, u"abtnGR47Click"},
    {u"mnu47All", u"Все товары ГТД", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraphB{", u"", 0, nullptr},
    {u"mnuPopupGraphB", u"Рассчитать графу", 0, u"mnuPopupGraphBClick"},
    {u"N7", u"Привязка П/П", 0, u"mnuPlatClick"},
    {u"N8", u"-", 0, nullptr},
    {u"mnuGrBVal", u"Все сборы в валюту", 1, u"abtnGRBClick"},
    {u"mnuGrBRub", u"Все сборы в рубли", 2, u"abtnGRBClick"},
    {u"mnuGrBRubVal", u"Сборы в рублях и валюте", 3, u"abtnGRBClick"},
    {u"mnuGrBAllRub", u"Все в рублях, кр. 11 вида", 4, u"abtnGRBClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBackList{", u"", 0, nullptr},
    {u"mnuG18", u"Графа 18", 0, u"OnBackClick"},
    {u"mnuG21", u"Графа 21", 1, u"OnBackClick"},
    {u"mnuG29", u"Графа 29", 2, u"OnBackClick"},
    {u"mnuG31Car", u"Графа 31 (автомобили)", 3, u"OnBackClick"},
    {u"mnuG31Cont", u"Графа 31 (№№ контейнеров)", 4, u"OnBackClick"},
    {u"mnuG31Good", u"Графа 31 (названия товаров)", 5, u"OnBackClick"},
    {u"mnuG40", u"Графа 40", 6, u"OnBackClick"},
    {u"mnuG44", u"Графа 44", 7, u"OnBackClick"},
    {u"mnuG53", u"Графа 53", 8, u"OnBackClick"},
    {u"mnuG33_549", u"Графа 33 соотв. товаров по ГТД и ДКД", 9, u"OnBackClick"},
    {u"mnuG50MHC", u"Графа 50 (Обязательство перевозчика)", 14, u"OnBackClick"},
    {u"mnuDInfo", u"Дополнительная информация (файл DCLDINFO)", 15, u"OnBackClick"},
    {u"mnuDDTEC", u"Соотв. представл. док-тов ДКД/МДП (файл DCLDDTEC)", 16, u"OnBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"PopupErr{", u"", 0, nullptr},
    {u"mnuVerno", u"Исправить ошибку", 0, u"btnVernoClick"},
    {u"mnuGoTo", u"Перейти к графе", 0, u"btnGoToClick"},
    {u"}", nullptr, 0, nullptr},
    {u"popFV31DESC{", u"", 0, nullptr},
    {u"mnuDescFromTnved", u"Описание из ТН ВЭД", 0, u"mnuDescFromTnvedClick"},
    {u"mnuPK888", u"Учет ПК888", 0, u"mnuPK888Click"},
    {u"mnuDescFromAvto", u"Описание из оборота АВТО", 0, u"mnuDescFromAvtoClick"},
    {u"mnuEditBack", u"Редактирование оборота", 0, u"mnuEditBackClick"},
    {u"mnuChangeFont", u"Изменить шрифт", 0, u"mnuChangeFontClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuSaveAs{", u"", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Gives each caller the same object, made on the first call; since C++11 the language makes
// threads that arrive during that first call wait until it is complete. The result is const and
// shared, so whatever belongs to a single window, such as its current page or a changed caption,
// has to be kept in that window's own widgets. The pages with their count have the form that
// TBoxPageBuilder::BuildPages takes, and each menu table with its count the form that BuildMenus
// takes. Calling this again is cheap, as no table is copied and no token is read.
const TDclLayout& DeclarationLayout() {
    // Static because the layout below is static too and is given this array: a plain local would
    // be gone after the first call. The order here is the order of the pages in the array, and
    // each page counts its grid from row 0 again, so box 31 and box 50 both start at "0,0". Places
    // on a page should fill the 24 columns without overlap: in row 1 of the second page box 31
    // covers columns 0-13, box 34 14-16, box 35 17-19 and box 36 20-23. std::size follows the
    // tables, so a new row needs no count changed; the third page now gives 8.
    static const TBoxPageRows pages[] = {{u"Общ. св. (гр 1-30, A)", kDclPage1, std::size(kDclPage1)},
                                         {u"Товар (гр 31-49)", kDclPage2, std::size(kDclPage2)},
                                         {u"Гр 50-54, B, C, Д", kDclPage3, std::size(kDclPage3)}};
    // The values are matched to the fields by position, each table followed directly by its own
    // count. The main menu and the popups have the same row type, so swapping the two pairs would
    // still compile and would put the popup rows where the menu bar's rows belong. The counts are
    // of table rows and not of visible items: the main menu's 35 take in 8 opening and 8 closing
    // rows, which leaves 19 items, and the popups' 41 take in 6 of each and one separator.
    // std::size needs the real arrays; it does not compile on a pointer to their first row.
    static const TDclLayout layout{u"Редактирование декларации", pages,        std::size(pages),
                                   kDclMainMenu,                  std::size(kDclMainMenu), kDclPopups,
                                   std::size(kDclPopups)};
    // The reference and the pointers inside it lead to static tables and string literals, so a
    // window may keep them for as long as it lives without copying rows or owning anything, and
    // must not free them.
    return layout;
}
