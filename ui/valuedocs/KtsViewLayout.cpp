// The pages, menus and string lists of the correction form window, as tables for the box page builder.
#include "ui/valuedocs/KtsView.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

// A party block of boxes 2, 8 and 14.
#define KTS_PARTY(p, inn)                                                                                      \
    u"dbe" p inn u"|dbe" p u"C|dbe" p u"C1|dbe" p u"F|dbe" p u"E|dbe" p u"B|dbe" p u"D|dbe" p u"G|dbe" p u"I|" \
    u"dbe" p u"KA'Вид соб.|dbe" p u"KB|dbe" p u"A|dbe" p u"UK_N|dbe" p u"UK_D|dbe" p u"KPP|check:dbe" p        \
    u"HD_0'Филиал"

// A row pairs a box title with a list of controls separated by |. After a control's name, ! or >
// brings in a handler name, ' or ~ a text and # a number. Handler names are the keys that the
// window fills in its Handlers map, so a name changed here must be changed there too, and the
// compiler will not notice a mismatch. KTS_PARTY pastes its second argument straight after dbe and
// the prefix: FV2 with L!Have=... begins with dbeFV2L!Have=.... Its text ends without a separator,
// so whatever is appended has to start with |.
const TBoxRow kKtsPage1[] = {
    {u"Корректировка таможенной стоимости", u"lab:LHead'Корректировка таможенной стоимости"},
    {u"1",
     u"dbeFV1A|dbeFV1C|dbeFV1D|dbeFV1E|dbeFV1F|lab:LFV1G'Тип корректировки|dbeFV1G!Have=dbeFV1GHaveChanged|"
     u"lab:LFV1B'Режим|dbeFV1B!Have=dbeFV1BHaveChanged|lab:LFV1B2'ГТД|abtnFV1A>ObCorrectTypeClick~Тип корректировки|"
     u"abtnFV1C>ObCorrectTypeClick~Тип корректировки|abtnFV1D>ObCorrectTypeClick~Тип корректировки|"
     u"abtnFV1E>ObCorrectTypeClick~Тип корректировки|abtnFV1F>ObCorrectTypeClick~Тип корректировки|"
     u"abtnFV1B>abtnGR37Click|abtnGR01>abtnGR01Click~Графа 1 - Режим (выбор из справочника)"},
    {u"2 Отправитель",
     KTS_PARTY(u"FV2", u"L!Have=dbeFV2LHaveChanged") u"|abtnGR02>abtnGR02Click|abtnFV2F>abtnCountryClick|"
     u"abtnGR2Predpr__>abtnGR2Predpr__Click|abtnGR2COATO__>abtnGR2COATO__Click"},
    {u"8 Получатель",
     KTS_PARTY(u"FV8", u"L!Have=dbeFV8LHaveChanged") u"|abtnGR08>abtnGR08Click|abtnFV8F>abtnCountryClick|"
     u"abtnGR8Predpr__>abtnGR8Predpr__Click|abtnGR8COATO__>abtnGR8COATO__Click"},
    {u"14 Декларант",
     KTS_PARTY(u"FV14", u"M") u"|dbeFV14K|dbeFV14KN|dbeFV14L|dbeFV14KCN|abtnGR14>abtnGR14Click|"
     u"abtnGR14Predpr__>abtnGR14Predpr__Click|abtnGR14COATO__>abtnGR14COATO__Click"},
    {u"3, 5, 7",
     u"dbeFV3A|lab:LFV3B'Доб. лист|dbeFV3B|lab:LFV5'Всего наименований|dbeFV5|lab:LFV7'Справочный номер|"
     u"dbeFV7!Have=dbeFV7HaveChanged"},
    {u"Связанная ГТД",
     u"lab:LKodArc'Связанная ГТД :|dbeFKOD_ARC|lab:LBlankP'№ бланка КТС-1 предшеств. КТС|dbeFVNBLANKP|"
     u"btnConToGTD>btnConToGTDClick'Связать с ГТД..."},
    {u"11, 15, 15а, 16",
     u"dbeFV11|dbeFV15|dbeFV15A!Change=dbeFV15AChange|dbeFV16!Have=dbeFV16HaveChanged|abtnFV11>abtnCountryClick|"
     u"abtnFV15>abtnCountryClick|abtnFV15A>abtnCountryClick|abtnFV16>abtnCountryClick"},
    {u"12",
     u"lab:LFV12'Таможенная стоимость из ГТД|dbeFV12!Change=dbeFV45_OLDChange|lab:LFV12A'Общая таможенная "
     u"стоимость|dbeFV12A!Have=dbeFV12AHaveChanged!Enter=dbeFV12AEnter|dbeFV12VRN|"
     u"abtnFV12>abtnFV12Click~Пересчитать суммарную таможенную стоимость"},
    {u"20",
     u"dbeFV20A|dbeFV20B|dbeFV20C|dbeFV20D|dbeFV20E|abtnGR20>abtnGR20Click|abtnGR20Srok>abtnGR20SrokClick|"
     u"abtnGR20forma>abtnGR20formaClick"},
    {u"22, 23, 24",
     u"dbeFV22A|dbeFV22B|abtnValuta22>abtnValuta22Click|dbeFV23|dbeFV23_Date|abtnDate>abtnDateClick|dbeFV24B|"
     u"abtnGR24>abtnGR24Click"},
};

// The payment code looks the grid up as dbeFV47. Under another name the grid's popup, its column
// layout and the copy of payment order numbers would all stop without an error, because they
// return quietly when no grid is found. In box 33 the code's Have event leads to ReviewRates,
// while the Change event of dbeFV330 marks box 47 as stale. The four preference buttons share one
// handler and differ only by their numbers 1 to 4. The number 11 of abtnGR44 is the one mnuBack44
// passes to the same OnBackClick, so the two must stay equal.
const TBoxRow kKtsPage2[] = {
    {u"Товар",
     u"combo:dbeFV32!Change=dbeFV32Change|lab:LNUMTOV'№ товара в ГТД|"
     u"dbeNUMTOV!Change=dbeNUMTOVChange!Valid=dbeNUMTOVValidate|lab:LBlank'№ бланка|"
     u"dbeFVNBLANK_T!Change=dbeFVNBLANK_TChange"},
    {u"31",
     u"dbeFV31A!Change=dbeFV31AGChange|dbeFV31B|dbeFV31G!Change=dbeFV31AGChange|dbeFV31F|dbeFV31O|dbeFV31K|dbeFV31L|"
     u"dbeFV31M|dbeFV31N|dbeFV31_PWR|lab:LPWRN'Мощн.|dbeFV31_PWRN|abtnFV31_PWRN>abtnFV31_PWRNClick|memo:dbeFV31DESC"},
    {u"33, 34, 35, 38",
     u"dbeFV33!Change=dbeFV33Change!Have=dbeFV33HaveChanged|dbeFV330!Change=dbeFV330Change|dbeFV331|dbeFV332|"
     u"dbeFV33I|abtnTNVED>abtnTNVEDClick|lab:LFV34'34.Код страны|dbeFV34|"
     u"abtnCountry34>abtnCountry34Click~Графа 34 (выбор из справочника)|lab:LFV35'35.Вес брутто(кг)|"
     u"dbeFV35!Change=dbeFV35Change|lab:LFV38'38.Вес нетто(кг)|dbeFV38"},
    {u"36.Преференции, 37, 40, 41",
     u"dbeFV36A|dbeFV36B|dbeFV36C|dbeFV36D|abtnPref1#1>abtnPrefClick|abtnPref2#2>abtnPrefClick|"
     u"abtnPref3#3>abtnPrefClick|abtnPref4#4>abtnPrefClick|dbeFV37A!Enter=abtnGR37Click|dbeFV37B|dbeFV37C|"
     u"abtnGR37a>abtnGR37Click|abtnGR37b>abtnGR37bClick|abtnGR37c>abtnGR37cClick|dbeFV40|dbeFV41A|"
     u"abtnGR41>abtnGR41Click"},
    {u"42, 43, 45, 46, 47",
     u"lab:LFV42'42.Фактур.стоимость товара|dbeFV42!Change=dbeFV45_OLDChange!Have=dbeFV42HaveChanged|dbeFV43|"
     u"lab:LFV45'45.Скоррект. там. ст-ть|dbeFV45!Have=dbeFV45HaveChanged|dbeFV45R|lab:LFV45R'руб.|"
     u"dbe_FV45KV!Have=dbeFV45HaveChanged|lab:LFV45OLD'Пред. значение ТС|"
     u"dbeFV45_OLD!Change=dbeFV45_OLDChange!Have=dbeFV45_OLDHaveChanged|dbeFV45_OLDR|lab:LFV45OLDR'руб.|"
     u"dbe_FV45_OLDKV!Have=dbeFV45HaveChanged|lab:LFV46'46.Стат. стоимость|dbeFV46|"
     u"lab:LFV47SUM'Изменения по сборам|dbeFV47SUM|pnl:Panel2|grid:dbeFV47|"
     u"lab:LFV47PAKNDS'Сумма изменений по Пошлине, Акцизу, НДС (руб.)|dbeFV47PAKNDS|"
     u"lab:LFV47PROC'Доля сборов, к товару|dbeFV47PROC|abtnGR47#3>mnuGR47Click~Расчитать 47-ю графу для ВСЕХ товаров|"
     u"lab:LGR47All#3>mnuGR47Click'Пересчитать платежи для ВСЕХ товаров =>|lab:LStavki>mnuGR47RangesClick'Ставки|"
     u"abtnRanges>mnuGR47RangesClick~Графа 47 (Выбор вариантов ставок)"},
    {u"44", u"pnl:Panel7|memo:dbeFV44DESC!Enter=dbeFV44DESCEnter|abtnGR44#11>OnBackClick"},
};

// Both radio buttons name the same handler and carry no number, so only the control itself tells a
// licence from a certificate. Their names differ in nothing but the digit 1 or 2 before FV54B_T__.
const TBoxRow kKtsPage3[] = {
    {u"52", u"dbeFV52"},
    {u"54",
     u"dbeFV54A!Change=dbeFV54AChange|dbeFV54B|dbeFV54C|dbeFV54D|dbeFV54E|dbeFV54F|dbeFV54AD|dbeFV54ADN|dbeFV54ADF|"
     u"dbeFV54ADT|dbeFV54G|dbeFV54GC|dbeFV54G_ABR|dbeFV54GN|dbeFV54GF|dbeFV54GS|dbeFV54G8E|abtnDecl>abtnDeclClick|"
     u"radio:dbe_1FV54B_T__>LicSvidClick'Лицензия|radio:dbe_2FV54B_T__>LicSvidClick'Свидетельство"},
};

// The row counts are taken from the arrays, so a row added to a page table needs no second edit
// here, while a new page table needs its own entry.
const TBoxPageRows kKtsPages[] = {
    {u"Общие данные (1-24)", kKtsPage1, std::size(kKtsPage1)},
    {u"Данные по товарам", kKtsPage2, std::size(kKtsPage2)},
    {u"Общие данные (50-54)", kKtsPage3, std::size(kKtsPage3)},
};

// A name ending in { opens a group and a lone } closes the innermost open one. mnuTamCost sits
// inside mnuGraph, which is why two } follow mnuTamCostOld; with one missing, the later groups
// would land inside the one left open. The number tells apart entries with a common handler:
// mnuGR47Click gets 1 from mnuGR47, 2 from mnuGR47Old, 0 from mnuPopGR47 and 3 from the page's
// controls for all goods. popG47 is the one group with a handler of its own: PaymentGridPopup
// decides there whether popPropagate is offered.
const TBoxMenuRow kKtsMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"mnuNewTamCost", u"Скорректированная тамож. стоимость", 0, u"mnuNewTamCostClick"},
    {u"mnuGR47", u"47 - рассчитать платежи", 1, u"mnuGR47Click"},
    {u"mnuGR47All", u"47 - платежи для ВСЕХ товаров", 0, u"mnuGR47AllClick"},
    {u"mnuGR47Old", u"47 - предыдущие платежи", 2, u"mnuGR47Click"},
    {u"mnuGR47OldAll", u"47 - предыдущие платежи для ВСЕХ товаров", 0, u"mnuGR47AllClick"},
    {u"mnuGR47Ranges", u"47 - варианты ставок", 0, u"mnuGR47RangesClick"},
    {u"mnuTamCost{", u"Расчет таможенной стоимости", 0, nullptr},
    {u"mnuTamCostNew", u"Исправленной", 0, u"mnuTamCostClick"},
    {u"mnuTamCostOld", u"Предыдущей", 1, u"mnuTamCostClick"},
    {u"}", nullptr, 0, nullptr},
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
    {u"mnuGoodInsOther", u"Из другой КТС", 0, u"mnuGoodInsOtherClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuDocs{", u"Документы", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    // The popups: the back side and the payment grid.
    {u"popBack{", u"", 0, nullptr},
    {u"mnuBack44", u"Документы 44-й графы", 11, u"OnBackClick"},
    {u"mnuBackInfo", u"Дополнительная информация (файл KTCDINFO)", 15, u"OnBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"popG47{", u"", 0, u"popG47Popup"},
    {u"mnuPopGR47", u"Пересчитать платежи", 0, u"mnuGR47Click"},
    {u"mnuPopRanges", u"Выбрать ставки", 0, u"mnuGR47RangesClick"},
    {u"N1", u"-", 0, nullptr},
    {u"popPropagate", u"Скопировать №№ плат. док-тов", 0, u"popPropagateClick"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// The window is built before the shortcuts are set, because action() can find an entry by name
// only after the menu table has been turned into actions. installPaymentHandlers depends on this
// method in the same way, since it searches for the grid and its popup.
void TfrmKTSView::buildLayout() {
    buildWindow(kKtsPages, std::size(kKtsPages), kKtsMenu, std::size(kKtsMenu));
    addHolder(u"StrHolder"_s, {u"Указаный Вами код товара не найден в справочнике."_s,
                               u"Выбрать товар по справочнику?"_s, u"Укажите, в каких единицах указана мощность"_s});
    // The F9 keys belong together: plain F9 calculates the payments, Ctrl+F9 the previous payments
    // and Shift+F9 opens the rate variants. Each lookup is guarded, so a menu row renamed in the
    // table loses its key without any message.
    if (QAction* a = action(u"mnuGR47"_s))
        a->setShortcut(QKeySequence(Qt::Key_F9));
    if (QAction* a = action(u"mnuGR47Old"_s))
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    if (QAction* a = action(u"mnuGR47Ranges"_s))
        a->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // Of the two customs value entries only the corrected one gets a key; mnuTamCostOld is reached
    // through the menu.
    if (QAction* a = action(u"mnuTamCostNew"_s))
        a->setShortcut(QKeySequence(Qt::Key_F5));
}
