// The pages, menus and string lists of the two value declaration windows, as tables for the box page
// builder.
#include "ui/valuedocs/DtsView.h"

#include <QAction>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Form 1 as its sheet lays the boxes out, on the form grid of 24 columns: the parties down the left half,
// terms, invoice and contract down the right, the goods' price and additions across the sheet. The yes/no
// boxes 7 to 9 each carry their question, the "Да" and "Нет" over their two marks.
const TBoxRow kDts1Page1[] = {
    {u"",
     u"lab:L1'Декларация таможенной стоимости|lab:L2'Форма ДТС-1|/|lab:L3'Государственный таможенный комитет ЗРН|"
     u"lab:L4'Для отметок таможни|/|lab:LRegNom'Регистрационный номер ДТС-1:|dbeFSREG_NOM*25|"
     u"lab:LKodArc'Архивный номер связанной ГТД:|dbeFKOD_ARC*8|/|radio:dbeImport#2>dbeExportClick'Импорт|"
     u"radio:dbeExport#1>dbeExportClick'Экспорт|lab:LRates'Дата применения курсов валюты:|"
     u"dbeFV23_DATE*10!Have=dbeFV23_DateChange|abtnFV23_Date>abtnFV23_DateClick",
     u"0,0,1,24"},
    {u"1. Продавец",
     u"dbeFS1B+|abtnGR02>abtnGR02Click|/|dbeFS1B1+|/|dbeFS1D+|/|dbeFS1C+|/|dbeFS1A*10!Have=dbeFS1A____HaveChanged|"
     u"dbeFS1L*12!Have=dbeFS1A____HaveChanged|dbeFS1KPP*9!Have=dbeFS1A____HaveChanged|"
     u"dbeFS1OGRN*15!Have=dbeFS1A____HaveChanged",
     u"1,0,1,12"},
    {u"2(а) Покупатель",
     u"dbeFS2AB+|abtnGR08>abtnGR08Click|/|dbeFS2AB1+|/|dbeFS2AD+|/|dbeFS2AC+|/|"
     u"dbeFS2AA*10!Have=dbeFS2AA____HaveChanged|dbeFS2AL*12!Have=dbeFS2AA____HaveChanged|"
     u"dbeFS2AKPP*9!Have=dbeFS1A____HaveChanged|dbeFS2AOGRN*15!Have=dbeFS1A____HaveChanged",
     u"2,0,1,12"},
    {u"2(б) Декларант",
     u"dbeFS2BB+|abtnGR14>abtnGR14Click|/|dbeFS2BB1+|/|dbeFS2BD+|/|dbeFS2BC+|/|dbeFS2BA*10|dbeFS2BL*12|"
     u"dbeFS2BKPP*9!Have=dbeFS1A____HaveChanged|dbeFS2BOGRN*15|/|dbeFS2BG+!Have=dbeFS1A____HaveChanged",
     u"3,0,1,12"},
    {u"3. Условия поставки", u"dbeFS3A*3|dbeFS3B+|abtnGR03>abtnGR03Click", u"1,12,1,12"},
    {u"4. Номер и дата счета",
     u"dbeFS4+|dbeFS4D*10|dbeFS4_44*5|abtnFS4_44#4>abtnFS4___Click~Выбор кода документа|/|lab:LFS4A1'Другие|"
     u"lab:LFS4A2'счета:|memo:dbeFS4A*30x3+",
     u"2,12,1,12"},
    {u"5. Номер и дата контракта",
     u"dbeFS5+|dbeFS5D*10|dbeFS5_44*5|abtnFS5_44#4>abtnFS4___Click~Выбор кода документа|/|lab:LFS5A1'Другие|"
     u"lab:LFS5A2'доп-я:|memo:dbeFS5A*30x3+",
     u"3,12,1,12"},
};

// The last text of a row is its place on the grid. On the first page 1,0,1,12 and 1,12,1,12 stand
// side by side, so the first figure is the grid row, the second the starting column and the last
// the width. Here the boxes are stacked at full width and the first figure runs from 0 to 10, so a
// box put in between means renumbering the rows after it.
const TBoxRow kDts1Page2[] = {
    {u"6 Предшествующие решения таможни",
     u"dbeD06_1_44*5|abtnD06_1_44>abtnFS4___Click~Выбор кода документа|dbeFS6A+|dbeD06_1D*10|/|dbeD06_2_44*5|"
     u"abtnD06_2_44>abtnFS4___Click~Выбор кода документа|dbeFS6B+|dbeD06_2D*10",
     u"0,0,1,24"},
    {u"7(а) Являются ли продавец и покупатель взаимосвязанными лицами?", u"dbeFS7AA*2'Да|dbeFS7AB*2'Нет",
     u"1,0,1,24"},
    {u"7(б) Повлияла ли взаимосвязь на цену сделки?",
     u"dbeFS7BA*2'Да|dbeFS7BB*2'Нет|/|dbeFS7BC+|/|dbeFS7BD+|/|dbeFS7BE+", u"2,0,1,24"},
    {u"7(в) Близка ли стоимость сделки к проверочной величине?",
     u"dbeFS7CA*2'Да|dbeFS7CB*2'Нет|/|dbeFS7CC+|/|dbeFS7CD+|/|dbeFS7CE+", u"3,0,1,24"},
    {u"8(а) Есть ли ограничения прав покупателя на товары?", u"dbeFS8AA*2'Да|dbeFS8AB*2'Нет", u"4,0,1,24"},
    {u"8(б) Зависит ли продажа или цена от условий, влияние которых не учтено?",
     u"dbeFS8BA*2'Да|dbeFS8BB*2'Нет|/|dbeFS8BC+|/|dbeFS8BD+|/|dbeFS8BE+", u"5,0,1,24"},
    {u"9(а) Предусмотрены ли лицензионные и подобные платежи?",
     u"dbeFS9AA*2'Да|dbeFS9AB*2'Нет|/|dbeFS9AC+|/|dbeFS9AD+", u"6,0,1,24"},
    {u"9(б) Причитается ли продавцу часть дохода от перепродажи?", u"dbeFS9BA*2'Да|dbeFS9BB*2'Нет", u"7,0,1,24"},
    {u"Упрощение процедуры заявления таможенной стоимости товара:",
     u"check:dbeFS10b_mode>dbeFS10b_modeClick'Таможенная стоимость товаров равна цене, фактически уплаченной или "
     u"подлежащей уплате|pnl:pnlFS9AE|dbeFS9AE",
     u"8,0,1,24"},
    {u"10(а)", u"lab:LFS10A'Число дополнительных листов, приложенных к форме ДТС-1|dbeFS10A*3", u"9,0,1,24"},
    {u"10(б)",
     u"dbeFS10BC*10!Change=dbeFS10BCChange|abtnGR10b>abtnGR10bClick|dbeFS10BA+|dbeFS10BB+|/|dbeFS10BD+|"
     u"abtnDecl>abtnDeclClick~Графа 10б - Выбор из справочника|dbeFS10BE*15|dbeFS10BF+|/|dbeFS10BCD+|dbeFS10BCDN+|"
     u"dbeFS10BCDF*10|dbeFS10BCDT*10|/|dbeFS10BGC*5|abtnFS10BGC>abtnFS10BGCClick|dbeFS10BG+|dbeFS10BG_ABR*8|"
     u"dbeFS10BGN*15|dbeFS10BGF*10|dbeFS10BGS*8|/|dbeFS10BG8E+",
     u"10,0,1,24"},
};

// A goods amount with its foreign-currency line: the amount, and its amount, code and rate in a currency.
#define DTS_AMOUNT(box, have)                                                                                   \
    u"dbe" box u"+!Have=" have u"|dbe" box u"S*15!Have=" have u"|dbe" box u"KV*3|dbe" box u"K*10|abtn" box \
    u">abtnValutaClick"

// DTS_AMOUNT joins adjacent literals, so both arguments have to be u string literals, not
// variables. With FS13A and dbeFS13AHaveChanged it yields dbeFS13A+ and dbeFS13AS*15, both with
// that Have handler, then dbeFS13AKV*3, dbeFS13AK*10 and abtnFS13A with abtnValutaClick. It adds
// no separator at its ends, which is why the rows put one between two uses. Box 11 is written out
// because its first line carries two amounts and names outside this pattern.
const TBoxRow kDts1Page3[] = {
    {u"Товар",
     u"combo:dbeFS32!Change=dbeFS32Change|dbeFS33*10!Change=dbeFS33Change|abtnTNVED>abtnTNVEDClick|"
     u"lab:LNUMTOV'№ товара по ГТД|dbeNUMTOV*3|lab:LFS35'Вес брутто, кг|dbeFS35*15",
     u"0,0,1,24"},
    {u"11 Цена сделки",
     u"dbeFS11AA+!Have=dbeFS11ABHaveChanged|dbeFS11AB+!Have=dbeFS11ABHaveChanged|dbeFS11AC_*3|dbeFS11AC*10|"
     u"abtnFS11A>abtnValutaClick|/|dbeFS11B+!Have=dbeFS11ABHaveChanged|dbeFS11BS*15!Have=dbeFS11ABHaveChanged|"
     u"dbeFS11BKV*3|dbeFS11BK*10|abtnFS11B>abtnValutaClick",
     u"1,0,1,24"},
    {u"12 Итого по разделу А", u"dbeFS12+", u"2,0,1,24"},
    {u"13-14 Дополнительные начисления",
     DTS_AMOUNT(u"FS13A", u"dbeFS13AHaveChanged") u"|/|" DTS_AMOUNT(u"FS13B", u"dbeFS13AHaveChanged") u"|/|"
     DTS_AMOUNT(u"FS14A", u"dbeFS13AHaveChanged") u"|/|" DTS_AMOUNT(u"FS14B", u"dbeFS13AHaveChanged") u"|/|"
     DTS_AMOUNT(u"FS14C", u"dbeFS13AHaveChanged"),
     u"3,0,1,24"},
};

// The Have handler follows the section of the sheet, not the box: the additions up to 17(в) name
// dbeFS13AHaveChanged, as on the page before, and the deductions 19 to 21 name dbeFS19HaveChanged.
// The section totals dbeFS18 and dbeFS22 name no handler. The four amounts of box 23 share
// dbeFS23BChange, so that handler has to tell them apart by their sender.
const TBoxRow kDts1Page4[] = {
    {u"14(г)-16 Дополнительные начисления",
     DTS_AMOUNT(u"FS14D", u"dbeFS13AHaveChanged") u"|/|" DTS_AMOUNT(u"FS15", u"dbeFS13AHaveChanged") u"|/|"
     DTS_AMOUNT(u"FS16", u"dbeFS13AHaveChanged"),
     u"0,0,1,24"},
    {u"17 Расходы по перевозке",
     u"dbeFS17+|dbeFS17Sum*15!Have=dbeFS13AHaveChanged|/|" DTS_AMOUNT(u"FS17A", u"dbeFS13AHaveChanged") u"|/|"
     DTS_AMOUNT(u"FS17B", u"dbeFS13AHaveChanged") u"|/|" DTS_AMOUNT(u"FS17C", u"dbeFS13AHaveChanged")
     u"|/|dbeFS17D+",
     u"1,0,1,24"},
    {u"18 Итого по разделу Б", u"dbeFS18+", u"2,0,1,24"},
    {u"19-21 Вычеты",
     DTS_AMOUNT(u"FS19", u"dbeFS19HaveChanged") u"|/|" DTS_AMOUNT(u"FS20", u"dbeFS19HaveChanged")
     u"|/|dbeFS20A+|/|" DTS_AMOUNT(u"FS21", u"dbeFS19HaveChanged"),
     u"3,0,1,24"},
    {u"22 Итого по разделу В", u"dbeFS22+", u"4,0,1,24"},
    {u"23 Заявленная таможенная стоимость",
     u"lab:LFS23A'23.Заявленная таможенная стоимость: а)в рублях|dbeFS23A+!Change=dbeFS23BChange|"
     u"lab:LFS23B'б)в валюте контракта|dbeFS23B+!Change=dbeFS23BChange|/|"
     u"lab:LFS23AX'Заявленная таможенная стоимость из ГТД: а)в рублях|dbeFS23A_X+!Change=dbeFS23BChange|"
     u"dbeFS23B_X+!Change=dbeFS23BChange|/|button:bnCountTS>bnCountTSClick'Разбиение~Разбиение заявленной таможенной "
     u"стоимости по товарам|abtnSendToGtd>abtnSendToGtdClick",
     u"5,0,1,24"},
};

// The order here is the order of the pages. std::size takes the row count from the array itself,
// so a row added to a page table needs no second edit, but both mentions in an entry must name the
// same array or the count would not fit the rows.
const TBoxPageRows kDts1Pages[] = {
    {u"Общие (Гр.1-Гр.5)", kDts1Page1, std::size(kDts1Page1)},
    {u"Общие (Гр.6-Гр.10)", kDts1Page2, std::size(kDts1Page2)},
    {u"Товар (Гр.11-Гр.14)", kDts1Page3, std::size(kDts1Page3)},
    {u"Товар (Гр.14-Гр.23)", kDts1Page4, std::size(kDts1Page4)},
};

// Form 2's party blocks: the registration card, category and branch besides the identifiers.
#define DTS2_PARTY(p, aHave, have)                                                                           \
    u"dbe" p u"B'Название организации|dbe" p u"B1|dbe" p u"D'Адрес|dbe" p u"C'Почтовый индекс+город|dbe" p      \
    u"A" aHave u"'Код ОКПО|dbe" p u"L" have u"'ФКН|lab:LUK" p u"'Учетная карта:|dbe" p u"UK_N" have u"|dbe" p     \
    u"UK_D" have u"|dbe" p u"KA" have u"|dbe" p u"KB" have u"|dbe" p u"KPP" have u"|check:dbe" p u"HEAD_0'Филиал"

// DTS2_PARTY gives its first handler to the A box alone and its second to the L, UK_N, UK_D, KA,
// KB and KPP boxes. For FS2A the box dbeFS2AA therefore reports to dbeFS2AA__HaveChanged, while
// dbeFS2AL reports to dbeFS1A__HaveChanged. These handler names have two underscores where form 1
// has four, so the two forms do not share them. Form 2's rows also leave out the grid place that
// form 1's rows give, and that member keeps its default.
const TBoxRow kDts2Page1[] = {
    {u"Декларация таможенной стоимости",
     u"lab:L1'Государственный таможенный комитет ЗРН|lab:L2'Декларация таможенной стоимости|lab:L3'Форма ДТС-2|"
     u"lab:L4'Для отметок таможни|lab:LRegNom'Регистрационный номер ДТС-2:|dbeFSREG_NOM|"
     u"lab:LKodArc'Арх. номер связанной ГТД:|dbeFKOD_ARC|abtnF_ARC>abtnF_ARCClick|"
     u"radio:dbeImport#2>dbeImportClick'Импорт|radio:dbeExport#1>dbeImportClick'Экспорт"},
    {u"1. Продавец",
     DTS2_PARTY(u"FS1", u"!Have=dbeFS1A__HaveChanged", u"!Have=dbeFS1A__HaveChanged") u"|abtnGR02>abtnGR02Click"},
    {u"2(а) Покупатель",
     DTS2_PARTY(u"FS2A", u"!Have=dbeFS2AA__HaveChanged", u"!Have=dbeFS1A__HaveChanged") u"|abtnGR08>abtnGR08Click"},
    {u"2(б) Декларант",
     DTS2_PARTY(u"FS2B", u"", u"!Have=dbeFS1A__HaveChanged") u"|dbeFS2BG'Тел.|abtnFKOD_ARC>abtnFKOD_ARC"},
    {u"3. Условия поставки",
     u"lab:LFS3A'Краткий буквенный код поставки|dbeFS3A|lab:LFS3B'Пункт поставки товара|dbeFS3B|"
     u"abtnGR03>abtnGR03Click"},
    {u"4. Номер и дата счета", u"dbeFS4|dbeFS4D|lab:LFS4A'Другие счета:|memo:dbeFS4A"},
};

// In box 6 the letters run one behind the method numbers: dbeFS6A marks method 2 and dbeFS6E marks
// method 6. The names mix dbeFS and dbeFs, as in dbeFS9 and dbeFs8a. A Qt lookup by object name is
// case-sensitive, so code that searches for one of these boxes has to copy the spelling from this
// table.
const TBoxRow kDts2Page2[] = {
    {u"5. Номер и дата решения тамож.органа", u"dbeFS5A|dbeFS5B"},
    {u"6. Таможенная стоимость оцениваемых товаров определяется:",
     u"dbeFS6A|lab:LFS6A'(а) по цене сделки с идентичными товарами (метод 2)|dbeFS6B|"
     u"lab:LFS6B'(б) по цене сделки с однородными товарами (метод 3)|dbeFS6C|lab:LFS6C'(в) вычитанием стоимости "
     u"(метод 4)|dbeFS6D|lab:LFS6D'(г) сложением стоимости (метод 5)|dbeFS6E|lab:LFS6E'(д) резервным методом "
     u"(метод 6)"},
    {u"7. Обоснуйте выбор метода оценки, указав почему предшествующие методы неприменимы:", u"dbeFs7a|dbeFs7b|dbeFs7c"},
    {u"8. Укажите источники информации, использованные для обоснования таможенной стоимости:",
     u"dbeFs8a|dbeFs8b|dbeFs8c"},
    {u"9", u"lab:LFS9'9. Число дополнительных листов, приложенных к форме ДТС-2|dbeFS9"},
    {u"10(а), 10(б). Лицо, подписавшее декларацию:",
     u"lab:LFS10AA'Дата оформления ДТС|dbeFS10AA!Change=dbeFS10AAChange|lab:LFS10AB'Город|dbeFS10AB|"
     u"lab:LFS10AC'Адрес|dbeFS10AC|lab:LFS10BA'Ф.И.О.|dbeFS10BA|lab:LFS10BB'Должность|dbeFS10BB|"
     u"lab:LFS10BC'Телефон|dbeFS10BC|dbeFS10AAD|dbeFS10AADN|dbeFS10AADF|dbeFS10AADT|dbeFS10BGC|dbeFS10BG|"
     u"dbeFS10BG_ABR|dbeFS10BGN|dbeFS10BGF|dbeFS10BGS|dbeFS10BG8E|abtnGR10a>abtnGR10aClick|abtnDecl>abtnDeclClick|"
     u"abtnFS10BGC>abtnFS10BGCClick"},
};

// The contract currency and its rate stand on this page as dbe1FS11AC_ and dbe1FS11AC, and on the
// next page as dbeFS11AC_ and dbeFS11AC. The extra 1, also found in the labels and the button,
// keeps the names of the two sets different within one window.
const TBoxRow kDts2Page3[] = {
    {u"Товар",
     u"combo:dbeFS32!Change=dbeFS32Change|dbeFS33!Change=dbeFS33Change|lab:LNUMTOV'№ товара по ГТД|dbeNUMTOV|"
     u"lab:LResh'Решение тамож.органа|dbeFSNRESH|dbeFSDRESH|abtnTNVED>abtnTNVEDClick"},
    {u"11 - 15",
     u"lab:LFS11A'11а. Цена сделки по идентичным/однородным товарам|lab:LFS11AA'а) в валюте контракта|dbeFS11AA|"
     u"lab:LFS11AB'б) в рублях  (для методов 2,3,6)|dbeFS11AB|lab:L1FS11AC_'Валюта|dbe1FS11AC_|"
     u"lab:L1FS11AC'Курс валюты|dbe1FS11AC|abtn1FS11AC_>abtnValutaClick|dbeFS11B|dbeFS11C|dbeFs12|dbeFS13|dbeFs14|"
     u"dbeFs15"},
};

// Both currency buttons, abtnFS11AC_ here and abtn1FS11AC_ on the page before, name
// abtnValutaClick, so the handler has to learn from its sender which currency is meant.
const TBoxRow kDts2Page4[] = {
    {u"16 - 25",
     u"lab:LFs16'16. Стоимость транспортировки (+)|dbeFs16|dbeFs17|dbeFS18|dbeFS19|dbeFS20|dbeFS21|dbeFS22|dbeFS23|"
     u"dbeFS24|lab:LFS25'25.Заявленная таможенная стоимость (гр.15+гр.24):|dbeFS25a|dbeFS25b|"
     u"lab:LFS11AC_'Валюта контракта|dbeFS11AC_|dbeFS11AC|abtnFS11AC_>abtnValutaClick|"
     u"abtnSendToGtd>abtnSendToGtdClick"},
};

// Same shape as kDts1Pages. buildLayout picks one of the two tables for a window, so a box meant
// for both forms has to be entered in a page of each.
const TBoxPageRows kDts2Pages[] = {
    {u"Общие (Гр.1-Гр.4)", kDts2Page1, std::size(kDts2Page1)},
    {u"Общие (Гр.6-Гр.10)", kDts2Page2, std::size(kDts2Page2)},
    {u"Товар (Гр.11-Гр.15)", kDts2Page3, std::size(kDts2Page3)},
    {u"Товар (Гр.16-Гр.25)", kDts2Page4, std::size(kDts2Page4)},
};

// A name ending in { opens a submenu and a row named } closes the innermost open one. The macro
// opens mnuGood, mnuGoodDel and mnuGoodIns and closes three times, so it can stand in a menu table
// as one complete menu. mnuGoodInsOther comes after mnuGoodIns is closed and so lies directly
// under mnuGood. The last row has no comma, which the table using the macro supplies.
#define DTS_GOODS_MENU(other)                                                                                 \
    {u"mnuGood{", u"Товар", 0, nullptr}, {u"mnuGoodGoto", u"Перейти к ...", 0, u"mnuGoodGotoClick"},            \
        {u"mnuGoodDel{", u"Удалить", 0, nullptr}, {u"mnuGoodDelCurrent", u"Текущий", 0, u"mnuGoodDelCurrentClick"}, \
        {u"mnuGoodDelNumber", u"По номеру ...", 0, u"mnuGoodDelNumberClick"}, {u"}", nullptr, 0, nullptr},         \
        {u"mnuGoodIns{", u"Вставить", 0, nullptr}, {u"mnuGoodInsNew", u"После всех", 0, u"mnuGoodInsNewClick"},    \
        {u"mnuGoodInsBefore", u"Перед текущим", 0, u"mnuGoodInsBeforeClick"},                                       \
        {u"mnuGoodInsNumber", u"По номеру", 0, u"mnuGoodInsNumberClick"}, {u"}", nullptr, 0, nullptr},             \
        {u"mnuGoodInsOther", other, 0, u"mnuGoodInsOtherClick"}, {u"}", nullptr, 0, nullptr}

// The menu rows reuse the handlers of buttons on the last page: mnuSendToGtd runs
// abtnSendToGtdClick and mnuCountTS runs bnCountTSClick, so menu and button cannot drift apart.
const TBoxMenuRow kDts1Menu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"mnuSendToGtd", u"Перенести таможенную стоимость в ГТД", 0, u"abtnSendToGtdClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"mnuCountTS", u"Разбиение там. стоимости", 0, u"bnCountTSClick"},
    {u"}", nullptr, 0, nullptr},
    DTS_GOODS_MENU(u"Из другой ДТС"),
};

// Differs from kDts1Menu in one place: mnuCountTS names a handler of its own, mnuCountTSClick,
// since the pages of form 2 have no bnCountTS button whose handler it could share.
const TBoxMenuRow kDts2Menu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"mnuSendToGtd", u"Перенести таможенную стоимость в ГТД", 0, u"abtnSendToGtdClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"mnuCountTS", u"Разбиение там. стоимости", 0, u"mnuCountTSClick"},
    {u"}", nullptr, 0, nullptr},
    DTS_GOODS_MENU(u"Из другой ДТС"),
};

}  // namespace

// Builds the pages and menu of the form at hand first and then adds what the tables do not
// describe: the refresh action, the string lists and, for form 2, a placement object. The order
// matters for the action, because the speed bar is looked up among the window's children.
void TDtsView::buildLayout() {
    // The form is read once, here, and decides both tables together, so pages and menu cannot come
    // from different forms.
    if (IsForm1())
        buildWindow(kDts1Pages, std::size(kDts1Pages), kDts1Menu, std::size(kDts1Menu));
    else
        buildWindow(kDts2Pages, std::size(kDts2Pages), kDts2Menu, std::size(kDts2Menu));
    // The currencies refresh from an invisible speed-bar button.
    auto* refresh = new QAction(u"BBBB"_s, this);
    refresh->setObjectName(u"BBBB"_s);
    refresh->setVisible(false);
    // Without a speed bar the action is left out of it, yet it stays a child of the window and
    // keeps its connection.
    if (auto* bar = findChild<QToolBar*>(u"SpeedBar"_s))
        bar->addAction(refresh);
    // The handler name is listed by hand because the action comes from code and not from a layout
    // row. It has to be the same text as in the call below.
    handlerNames_.append(u"BBBBClick"_s);
    // The action passes itself as the sender, so the handler sees the same kind of caller as from
    // a menu row. With the window as context object, Qt drops the connection when the window goes.
    QObject::connect(refresh, &QAction::triggered, this, [this, refresh] { RunHandler(u"BBBBClick"_s, refresh); });
    // The lines of a string list are found by their position, so their order is part of the
    // contract: here the message comes first and the question second.
    addHolder(u"StrHolder"_s, {u"Указаный Вами код товара не найден в справочнике."_s,
                               u"Выбрать товар по справочнику?"_s});
    // Each entry starts with a Latin key word before the semicolon, followed by the caption and
    // the explanation, parted by vertical bars. The key words are not display text and must stay
    // as they are when the wording is changed.
    addHolder(u"shMoveToGtdAsk"_s, {u"YES;Связать|Связать документы"_s,
                                    u"NO;Не связывать|перенести таможенную стоимость,|но документы не связывать"_s,
                                    u"CANCEL;Прервать|Не переносить таможенную стоимость"_s});
    // Form 2 alone gets this object. It is a bare QObject that carries nothing but its name and is
    // owned by the window, so a search for FormPlacement1 finds it in form 2 and gets null from
    // this code in form 1.
    if (!IsForm1()) {
        auto* placement = new QObject(this);
        placement->setObjectName(u"FormPlacement1"_s);
    }
}
