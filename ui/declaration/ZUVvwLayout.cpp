// The release application window's pages and menus, built from tables by the box page builder.
#include "ui/declaration/ZUVvw.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// "Основной лист": the parties, transport, currency and the application's documents.
const TBoxRow kZuvPage1[] = {
    {u"Отправитель",
     u"lab:lbG1_INN'ИНН|dbeFV2L*12!Valid=dbeInnValidate|abtnGR02>abtnGR08Click|/|dbeFV2C+|/|"
     u"dbeFV2C1+~Графа 2 - Название организации|/|dbeFV2F*3~Страна|"
     u"abtnFV2F>abtnFV2FClick~Классификатор стран|dbeFV2D*20~Город|/|dbeFV2E+~Адрес"},
    {u"Получатель",
     u"dbeFV8C+|dbeFV8L*12!Valid=dbeInnValidate|abtnGR08>abtnGR08Click|/|"
     u"dbeFV8C1+~Графа 8 - Название организации|/|dbeFV8D*20|dbeFV8E+|/|lab:labFV8No'№|"
     u"dbeFV8KA*3~Графа 8 - Категория|abtnFV8KA>abtnFV9EAClick|dbeFV8KB*11~Графа 8 - Код СОАТО|"
     u"abtnFV8KB>abtnFV9EBClick|dbeFV8A*10!Valid=dbeOkpoValidate~Графа 8 - Код ОКПО"},
    {u"Транспортное средство",
     u"dbeFV18*2~Кол-во транспортных средств|dbeFV18A+~Описание транспортного средства|"
     u"dbeFV18B*3~Код страны принадлежности транспорта|"
     u"abtnFV18B>abtnFV18BClick~Графа 18 - Страна (выбор из справочника)|arrow:abtGR18#0>abtGR40Click|/|"
     u"dbeFV25*2~Вид транспортного средства|"
     u"abtnTransp25#25>abtnTransp25Click~Графа 25 - Транспорт на границе (выбор из справочника)"},
    {u"Регистрационный номер заявления", u"dbeFV7+~Графа 7 - Номер декларации"},
    {u"Лицо, заключившее договор",
     u"dbeFV9L*12!Valid=dbeInnValidate~Графа 9 - Код ИНН|dbeFV9B+~Графа 9 - Название организации|"
     u"abtnGR09>abtnGR08Click~Графа 9 - Режим (выбор из справочника)|/|dbeFV9B1+~Графа 9 - Название "
     u"организации|/|"
     u"dbeFV9D*20~Графа 9 - Город|dbeFV9C+~Графа 9 - Адрес|/|dbeFV9EA*3~Графа 9 - Категория|"
     u"abtnFV9EA>abtnFV9EAClick|dbeFV9EB*11~Код СОАТО|abtnFV9EB>abtnFV9EBClick|"
     u"dbeFV9A*10!Valid=dbeOkpoValidate~Графа 9 - Код ОКПО"},
    {u"Валюта и общ.фактур.ст-ть товаров",
     u"dbeFV22A*3!Have=dbeFV22AHaveChanged~Графа 22 - Код валюты контракта/платежа|"
     u"abtnCountry22>abtnCountry22Click~Графа 22 (выбор из справочника)|"
     u"dbeFV22B+~Графа 22 - Общая фактурная стоимость груза|dbeFV23*12~Графа 23 - Курс валюты"},
    {u"Номер договора",
     u"dbeFV444A+!Enter=dbeFV445AEnter~Контракт - Номер|dbeFV444B*10~Договор - дата от|"
     u"arrow:abtGR444#13>abtGR40Click"},
    {u"Счет-фактура",
     u"dbeFV446A+!Enter=dbeFV445AEnter~Графа 44 -6- Номер счета-фактуры|"
     u"dbeFV446B*10~Графа 44 -4- Дата выдачи счета-фактуры|arrow:abtGR446#13>abtGR40Click"},
    {u"Транспортный документ",
     u"dbeFV442A+!Enter=dbeFV445AEnter~Графа 44 -2- Номер транспортного "
     u"документа|arrow:abtGR442#13>abtGR40Click"},
    {u"Всего товаров", u"dbeFV5*4~Графа 5 - Всего наименований товаров"},
    {u"Всего мест", u"dbeFV6*6~Графа 6 - Количество мест"},
    {u"Номер разрешения на применение особого порядка",
     u"dbeFV449A*16|lab:labFV449B'действует до|dbeFV449B*10|arrow:abtGR449#13>abtGR40Click"},
    {u"Номер безвозмездного договора",
     u"dbeFV445A+!Enter=dbeFV445AEnter~Безвозмездный договор - номер|"
     u"dbeFV445B*10~Безвозмездный договор - дата от|arrow:abtGR445#13>abtGR40Click"},
};

// "Описание товаров": the current goods item.
const TBoxRow kZuvPage2[] = {
    {u"Номер товара", u"combo:dbeFV32*8!Change=dbeFV32Change"},
    {u"33",
     u"dbeFV33*10!Change=dbeFV33Change~Графа 33 - Код товара по ТН ВЭД|"
     u"abtnTNVED>abtnTNVEDClick~Графа 33 - (выбор из справочника)"},
    {u"Наименование условно выпускаемого товара",
     u"memo:dbeFV31DESC*100x3+|abtnFV31C>abtnFV31CClick~Графа 31 - (выбор описания товара)"},
    {u"Вес",
     u"dbeFV35*14!Change=dbeFV35Change~Графа 35 - Вес брутто (кг)|"
     u"dbeFV38*14!Change=dbeFV38Change~Графа 38 - Вес нетто (кг)"},
    {u"Места", u"dbeFV31F*6|dbeFV31G*8!Change=dbeFV31GChange~Графа 31 - Количество мест товара|dbeFV39*8"},
    {u"40",
     u"dbeFV40+!Enter=dbeFV40Enter~Графа 40 - Предшествующий документ|"
     u"arrow:abtGR40#6>abtGR40Click~Графа 40 - предшествующие документы (оборотная сторона)"},
    {u"42",
     u"dbeFV42*14!Change=dbeFV42Change!Have=dbeFV42HaveChanged~Графа 42 - Фактурная стоимость товара|"
     u"dbeFV42NV*3!Change=dbeFV42Change|abtnFV42NV>abtnFV42NVClick~Графа 42 - Выбор валюты"},
    {u"41",
     u"dbeFV31L*8|dbeFV31K*6|dbeFV41A*3!Have=dbeFV41AHaveChanged~Графа 41 - Код дополнительной единицы "
     u"измерения|"
     u"abtnGR41>abtnGR41Click~Графа 41 (выбор из справочника)|dbeFV31M*8|dbeFV31N*6"},
    {u"45", u"dbeFV45*16!Have=GR47HaveChanged~Графа 45 - Таможенная стоимость товара"},
    {u"Прочее",
     u"dbeFV31I*16~Графа 31 - Внутренний складской номер товара|dbeFV31O*10|dbeFV31P*10|dbeFV31PK*6"},
    {u"47",
     u"grid:dbeFV47*60x4+|/|btnRANG>btnRANGClick'Ставки~Графа 47 - рассчитать|"
     u"btnGR47'Расчет гр. 47"},
};

// "Служебные отметки": the declarant, box A, the warehouse, box 54 and box B.
const TBoxRow kZuvPage3[] = {
    {u"Обязуюсь подать ГТД (периодическую ГТД) \r\nв срок до",
     u"dbeFV14M*12~Графа 14 - Код ИНН|dbeFV14C+~Графа 14 - Название организации|"
     u"abtnGR14>abtnGR08Click~Графа 14 - (выбор из справочника)|/|dbeFV14C1+~Графа 14 - Название "
     u"организации|/|"
     u"dbeFV14E+~Графа 14 - Адрес|/|dbeFV14KA*3~Графа 14 - Категория|abtnFV14KA>abtnFV9EAClick|"
     u"dbeFV14KB*11~Графа 14 - Код СОАТО|abtnFV14KB>abtnFV9EBClick|dbeFV14A*10~Графа 14 - Код ОКПО|/|"
     u"dbeFV14K*8~Графа 14 - Номер лицензии таможенного брокера|"
     u"dbeFV14KN*6~Графа 14 - Номер лицензии таможенного брокера|"
     u"dbeFV14L*10~Графа 14 - Дата выдачи лицензии|dbeFV54ADT*10~Дата предоставления ГТД"},
    {u"Расчетный счет декларанта",
     u"dbeFVA1A*20+|abtnGRARub#1>abtnGRARubClick|dbeFVA1B+|dbeFVA1C*9|/|"
     u"dbeFVA2A*20+|abtnGRAVal#2>abtnGRARubClick|dbeFVA2B+|dbeFVA2C*9"},
    {u"Владелец склада",
     u"dbeFV54A*10!Change=dbeFV54AChange~Место оформления ЗУВ|"
     u"abtnFV54A>abtnFV54AClick~Графа 54 - Выбор даты заполнения|dbeFV54C*10~Дата оформления ЗУВ|/|"
     u"dbeFV54D+~Графа 54 - Фамилия, и инициалы работника склада|abtnDecl>abtnDeclClick~Графа 54 - Выбор из "
     u"справочника|/|"
     u"dbeFV49*16~Графа 49 - Номер лицензии таможенного склада|dbeFV49A*10|abtnGR30>abtnGR30Click~Графа 30 "
     u"- "},
    {u"Обеспечение уплаты / платежные документы", u"grid:dbeFVB*50x4+|/|btnGraphB>btnGraphBClick'Графа &B"},
};

// A row holds a name, a caption, a number and the key of its entry in Handlers. A name ending in
// "{" opens a submenu and a "}" row closes the innermost one, so the two must stay paired: "N471{"
// sits inside "mnuGraph{" and is closed before the rows that follow it at the outer level. Code
// finds the menus by name without the brace, as the form's constructor does when it hides
// "mnuDebug". The keys must match Handlers exactly; "btnRANGClick" and "mnuGBPltLinkClick" exist
// there because installHandlers adds them as aliases.
const TBoxMenuRow kZuvMainMenu[] = {
    {u"mnuSys{", u"=", 0, u"mnuSysClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"N471{", u"Расчет 47 графы", 0, nullptr},
    {u"mnuGraph47Calc", u"Текущий товар", 0, u"mnu47CurrentClick"},
    {u"mnuGraph47CalcAll", u"Все товары", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph47RANG", u"47 - Варианты ставок", 0, u"btnRANGClick"},
    {u"mnuGraphBCalc", u"B - рассчитать", 0, u"abtnGRBClick"},
    {u"mnuPlat", u"Платежные документы", 0, u"mnuGBPltLinkClick"},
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
    {u"mnuGoodInsOther", u"Из другой декларации", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBack{", u"Оборот", 0, u"mnuBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuDebug{", u"Отладка", 0, nullptr},
    {u"mnuCheckVisible", u"Проверить видимость", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

// Each outermost group here is a menu of its own, with no caption. The names and numbers of the
// three box B mode rows are part of the logic: mnuGBInValutaClick reads the number, so choosing
// "mnuGrBVal" with 840 writes "V", and ShowBoxBMode finds the rows by name to tick one. The rows
// of "mnuBackList" have handlers that look up a button on the pages and act as if it were pressed:
// "mnuG40Click" leads to "abtGR40", whose tag is 6. The keys are spelled partly with "G" and
// partly with "GR", and installBackHandlers repeats that spelling, so change both together.
const TBoxMenuRow kZuvPopups[] = {
    {u"mnuGraph47{", u"", 0, nullptr},
    {u"mnu47Current", u"Текущий товар", 0, u"mnu47CurrentClick"},
    {u"mnu47All", u"Все товары ГТД", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraphB{", u"", 0, nullptr},
    {u"mnuPopupGraphB", u"Рассчитать графу", 0, u"abtnGRBClick"},
    {u"mnuGBPltLink", u"Привязка П/П", 0, u"mnuGBPltLinkClick"},
    {u"N8", u"-", 0, nullptr},
    {u"mnuGrBVal", u"Все сборы в валюту", 840, u"mnuGBInValutaClick"},
    {u"mnuGrBRub", u"Все сборы в рубли", 810, u"mnuGBInValutaClick"},
    {u"mnuGrBRubVal", u"Сборы в рублях и валюте", 0, u"mnuGBInValutaClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBackList{", u"", 0, nullptr},
    {u"mnuG18", u"Графа 18 - Транспортное средство", 0, u"mnuG18Click"},
    {u"mnuG40", u"Графа 40 - Номер КД/номер ГТД", 0, u"mnuG40Click"},
    {u"mnuG442", u"Графа 44 - Транспортный документ", 0, u"mnuG442Click"},
    {u"mnuGR444", u"Графа 44 - Договор", 0, u"mnuGR444Click"},
    {u"mnuGR446", u"Графа 44 - Счет-фактура", 0, u"mnuGR446Click"},
    {u"}", nullptr, 0, nullptr},
    {u"PopupErr{", u"", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Builds the tables' descriptor on the first call and returns the same object on later ones, so
// windows of this kind share one layout. The form's constructor passes it to the base class while
// the form itself is still being built, so nothing here may depend on a form or a document.
// Initialisation of the local statics happens once, even if several threads make the first call
// together. As the result is a const reference, changes for a single window, such as hiding the
// debugging menu, are made on its widgets afterwards.
const TDclLayout& ZUVLayout() {
    // The order here is the order in which the pages are handed over. In the rows' control texts,
    // "#" precedes a tag and ">" a Handlers key: "arrow:abtGR444#13>abtGR40Click" is a button with
    // tag 13 that runs abtGR40Click, and editBackSide picks the box from that 13. "!Enter=" and
    // similar parts tie a key to an event of a field. std::size takes the count from the array
    // itself, so a row added to a table is included without another edit.
    static const TBoxPageRows pages[] = {{u"Основной лист", kZuvPage1, std::size(kZuvPage1)},
                                         {u"Описание товаров", kZuvPage2, std::size(kZuvPage2)},
                                         {u"Служебные отметки", kZuvPage3, std::size(kZuvPage3)}};
    // The values are matched by position, each table followed by its own count. Both menu tables
    // have the same row type, so swapping the two pairs would still compile and would exchange the
    // main menu with the popups. The descriptor receives the pages array by address, which is why
    // that array is static too: an ordinary local one would be gone after the return. It also has
    // to be declared first, since its address and size are used here.
    static const TDclLayout layout{u"ЗУВ - Заявление на условный выпуск",
                                   pages,
                                   std::size(pages),
                                   kZuvMainMenu,
                                   std::size(kZuvMainMenu),
                                   kZuvPopups,
                                   std::size(kZuvPopups)};
    // The reference stays valid until the program ends, so a caller may keep it without copying
    // the layout.
    return layout;
}
