// The pages, menus and string lists of the transit declaration window, as tables for the box page
// builder.
#include "ui/transit/DkdView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Describes the window as data: rows of controls for each box, grouped into pages, then the menu
// and the string lists. Within a row, | separates the controls, > is followed by the name of the
// click handler, and !Change= or !Have= by that of the change handler. These names are the keys
// under which the commands are stored in Handlers, so a name has to be changed in both places.
// buildLayout passes the tables to buildWindow and then adds the string lists, which the box
// commands read later by line number.
const TBoxRow kDkdGeneral[] = {
    {u"Графа 1", u"dbeFV1A*3|dbeFV1B*4|dbeFV1C*4|abtnGR01>abtnGR01Click~Графа 1 - Вид декларации"},
    {u"Графа 3", u"dbeFV3A*3|dbeFV3B*3"},
    {u"Графа 4", u"dbeFV4*4|dbeSPECIF_GDS*10"},
    {u"Графа 5", u"dbeFV5*4"},
    {u"Графа 6", u"dbeFV6*6|dbeDTC_VOLUME*10"},
    {u"Графа 7 - Номер ДКД", u"dbeFV7*24~Графа 7 - Номер ДКД"},
    {u"Графа 12", u"dbeFV12*16"},
    {u"Графа 15",
     u"dbeFV15+|dbeFV15A*3!Have=dbeFV15AHaveChanged|abtnCountry15>abtnCountry15Click|"
     u"abtnCountry15a>abtnCountry15Click"},
    {u"Графа 17",
     u"dbeFV17+|dbeFV17A*3!Have=dbeFV17AHaveChanged|abtnCountry17>abtnCountry17aClick|"
     u"abtnCountry17a>abtnCountry17aClick"},
    {u"Графа 22", u"dbeFV22A*3|dbeFV22B*16|abtnCountry22>abtnCountry22Click~Графа 22 - Валюта"},
    {u"Графа 23", u"dbeFV23*12"},
    {u"Графа 25", u"dbeFV25*2"},
    {u"Номер бланка", u"dbeFVNBLANK*12"},
    {u"Графа A - Место доставки",
     u"dbeFVA1A+|abtnGRA>abtnGRAClick~Склады СВХ|dbeFVA1B+|dbeFVA1C*15|dbeFVA1D*10|dbeFVA1E*15|dbeFVA1F*8|"
     u"abtnFVA1F>abtnFVA1FClick~Таможня назначения"},
    {u"ДКД", u"lab:LDkd'ДКД"},
    {u"Графа 2",
     u"dbeFV2A*10!Have=dbeFV2AHaveChanged|dbeFV2C+|dbeFV2E+|dbeFV2F*20|abtnCountry2>abtnCountry2Click|"
     u"dbeFV2G*15|dbeFV2I*15|dbeFV2L*12|dbeFV2KA*2|abtnKategor2>abtnKategor2Click|dbeFV2KB*11|"
     u"abtnSOATO2>abtnSOATO2Click|dbeFV2KPP*9|dbeG02OGRN*15|dbeG02ITN*12|"
     u"abtnGR02>abtnGR02Click~Графа 2 - Отправитель"},
    {u"Графа 8",
     u"dbeFV8A*10!Have=dbeFV8AHaveChanged|dbeFV8C+|dbeFV8E+|dbeFV8F*20|abtnCountry8>abtnCountry8Click|"
     u"dbeFV8G*15|dbeFV8I*15|dbeFV8L*12|dbeFV8KA*2|abtnKategor8>abtnKategor8Click|dbeFV8KB*11|"
     u"abtnSOATO8>abtnSOATO8Click|dbeFV8KPP*9|dbeFV8UK_N*15|dbeFV8UK_D*10|abtnFV8UK_D>abtnDateClick|"
     u"dbeFV8_KST*5|dbeFV8_NST+|abtnFV8_KST>abtnFV8_KSTClick~Графа 8 - Станция|dbeG08OGRN*15|dbeG08ITN*12|"
     u"abtnGR08>abtnGR08Click~Графа 8 - Получатель"},
    {u"Графа 14",
     u"dbeFV14A*10|dbeFV14C+|dbeFV14E+|dbeFV14F*20|abtnFV14F>abtnFV14FClick~Графа 14 - Страна|dbeFV14G*15|"
     u"dbeFV14I*15|dbeFV14M*12|dbeFV14N*3|dbeFV14KA*2|dbeFV14KB*11|dbeFV14KPP*9|dbeG14OGRN*15|dbeG14ITN*12|"
     u"dbeG14TYPE*2|abtnGR14>abtnGR14Click~Графа 14 - Перевозчик"},
    {u"Графа 18", u"dbeFV18*3|dbeFV18A+|dbeFV18B*3|dbeFV18C*20|abtnCountry18>abtnCountry18Click"},
    {u"Графа 21",
     u"dbeFV21*3|dbeFV21A+|dbeFV21B*3|dbeFV21C*20|abtnCountry21>abtnCountry21Click|"
     u"abtnTransp25>abtnTransp25Click~Графа 25 - Вид транспорта на границе"},
    {u"Графа 19", u"dbeFV19*1|abtnFV19>abtnFV19Click"},
};

// This page shows one goods item at a time, and the combo dbeFV32 switches it through
// GoodsChanged. The paired fields of boxes 33, 35 and 42 share a change handler. For box 33 the
// handlers work out the field from the control's name by cutting off "dbe" or "abtn", so dbeFV33A
// and abtnFV33A both lead to FV33A; a control renamed without regard to this loses its field.
const TBoxRow kDkdGoods[] = {
    {u"Графа 32", u"combo:dbeFV32*8!Change=dbeFV32Change~Графа 32 - Номер товара"},
    {u"Графа 31",
     u"dbeFV31A*6!Change=dbeFV31AGChange|dbeFV31B+|dbeFV31F+|dbeFV31G*8!Change=dbeFV31AGChange|dbeFV31O+|"
     u"dbeFV31K*12|dbeFV31L*12|memo:dbeFV31DESC*60x4"},
    {u"33.Код товара / доставленного",
     u"dbeFV33*10!Change=dbeFV33Change|abtnFV33>abtnFV33Click|dbeFV33A*10!Change=dbeFV33Change|"
     u"abtnFV33A>abtnFV33Click"},
    {u"Графа 34", u"dbeFV34*3|abtnFV34>abtnFV34Click~Графа 34 - Страна происхождения"},
    {u"Графа 35", u"dbeFV35*14!Change=dbeFV35Change|dbeFV35A*14!Change=dbeFV35Change"},
    {u"Графа 38", u"dbeFV38*14"},
    {u"Графа 40", u"dbeFV40+|dbeFV40A*2|abtnFV40A>abtnFV40AClick|dbeFV405*12"},
    {u"Графа 41", u"dbeFV41A*12|abtnGR41>abtnGR41Click~Графа 41 - Дополнительная единица"},
    {u"Графа 42", u"dbeFV42*16!Change=dbeFV42Change|dbeFV42A*16!Change=dbeFV42Change"},
    {u"Графа 45", u"dbeFV45*16!Have=dbeFV45HaveChanged"},
    {u"Графа 46", u"dbeFV46*16"},
    {u"USD", u"dbeVALTOV*3|abtnVALTOV>abtnVALTOVClick"},
    {u"Графа 44",
     u"dbeFV441A+|dbeFV441B*10|dbeFV442A+|dbeFV442REGNU*20|dbeFV443A+|dbeFV443B*10|dbeFV444A+|dbeFV444B*10|"
     u"dbeFV445A+|dbeFV446A+|dbeFV447A+"},
    {u"Доставка", u"dbeD_TOVAR*10|abtnD_TOVAR>abtnDateClick|dbeDELIV_PPP*8"},
    {u"Список водителей", u"grid:dbeDRIVS44*60x4"},
    {u"47. Общее", u"grid:dbeFV47*60x4"},
};

// The button abtnFV50A borrows the command abtnGR14Click. That command checks for the object name
// abtnGR14 and takes any other sender for box 50, so the button names of boxes 14 and 50 are part
// of the logic. The name dbeFV54A matters as well: the date command of box 54 looks that control
// up by name to go with its picker.
const TBoxRow kDkdBoxes50[] = {
    {u"Графа 55 - Место проведения операции",
     u"dbeFV55A+|dbeFV55B*8'Код таможни|dbeFV55C+|abtnGR55>abtnGR55Click"},
    {u"Графа 52", u"dbeFV52A*2|abtn52>abtn52Click~Графа 52 - Гарантия|dbeFV52B+|dbeFV52C+"},
    {u"Графа 53", u"dbeFV53A*8|dbeFV53B+|abtnGR53>abtnGR53Click"},
    {u"Графа 54",
     u"dbeFV54A*10|abtnGR54Dat>abtnGR54DatClick|dbeFV54B+|dbeFV54C+|dbeFV54D+|dbeFV54E+|dbeFV54F+|dbeFV543+|"
     u"dbeFV54PHONE*15|dbeDESIGN_PPP*8|dbeDRV_VIN*17"},
    {u"Графа D", u"dbeFVDA+|dbeFVDB+|dbeFVDC+|dbeFVDD+"},
    {u"Графа 50",
     u"dbeFV50A+|dbeFV50B+|dbeFV50C+|dbeFV50D+|dbeFV50E+|dbeFV50_INN*12|dbeG50ITN*12|dbeG50OGRN*15|"
     u"abtnFV50A>abtnGR14Click~Графа 50 - Выбор фирмы-доверителя"},
    {u"Графа C", u"dbeFVCA+"},
};

// The number after # is the tag by which the shared command abtnSTATIONOFFClick tells its two
// buttons apart: 2 chooses the station of destination, any other the station of departure. The
// date button abtnSMELLEDATE shares abtnDateClick with those of the other pages, which finds its
// date through the sender.
const TBoxRow kDkdMore[] = {
    {u"ТАМОЖНЯ ОФОРМЛЕНИЯ",
     u"dbeNUM_LNP_O*10|dbeCODELNP_O*8|dbeDATA_IN*10|dbeDATA_OUT*10|dbeNBDELIVERY*20|dbeNCDELIVERY*20|"
     u"dbeDCDELIVERY*10|dbeDAT_PD*10|dbeCASENUMBER*20|dbeCASEDATE*10|dbePAY_DATE*10|dbeN_DOK_OUT*20|"
     u"dbeN_DOK_IN*20|dbeD_IN_OKDT*10"},
    {u"ТАМОЖНЯ   НАЗНАЧЕНИЯ",
     u"dbeGTK_FNAME*12|dbePIGEONFILE*12|dbeD_STAT*10|dbeGOFILENAME*12|dbePRIM+|dbeMODIFIED_D*10|"
     u"dbeDAT_PODTV*10|dbeN_GTD*24|dbeSTRANSSIB*10|dbeMPS_DATE*10|dbeMPS_FILE*12|dbeSMELLED*10|"
     u"dbeSMELLEDATE*10|abtnSMELLEDATE>abtnDateClick|dbeSTATIONOFF*6|dbeN_STATIONO+|"
     u"abtnSTATIONOFF#1>abtnSTATIONOFFClick~Станция отправления|dbeRAILWAYST*6|dbeN_RAILWAYS+|"
     u"abtnRAILWAYST#2>abtnSTATIONOFFClick~Станция назначения|check:dbeFOREIGN_PL' Пломбы иностранные"},
};

// std::size takes the row counts from the arrays themselves, so a row added to a table needs no
// change here. The & marks the letter that selects the page from the keyboard.
const TBoxPageRows kDkdPages[] = {
    {u"&Общ. св. (гр 1-30)", kDkdGeneral, std::size(kDkdGeneral)},
    {u"&Товар (гр 31-49)", kDkdGoods, std::size(kDkdGoods)},
    {u"&Гр 50-54", kDkdBoxes50, std::size(kDkdBoxes50)},
    {u"&Дополнительно", kDkdMore, std::size(kDkdMore)},
};

// A name ending in { opens a submenu and the next unmatched } closes it, so the two have to
// balance: mnuGood{ encloses both mnuGoodDel{ and mnuGoodIns{. The last column is the handler key,
// nullptr where the row has no command. The name mnu47Calc is also used in code: its command looks
// the item up and refuses to run while it is hidden.
const TBoxMenuRow kDkdMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"mnu47Calc", u"47 - Расчитать", 0, u"mnu47CalcClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGood{", u"Товар", 0, nullptr},
    {u"mnuGoodGoto", u"Перейти к ...", 0, u"mnuGoodGotoClick"},
    {u"mnuGoodDel{", u"Удалить", 0, nullptr},
    {u"mnuGoodDelCurrent", u"Текущий", 0, u"mnuGoodDelCurrentClick"},
    {u"mnuGoodDelNumber", u"По номеру ...", 0, u"mnuGoodDelNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodIns{", u"Вставить", 0, nullptr},
    {u"mnuGoodInsNew", u"После всех", 0, u"mnuGoodInsNewClick"},
    {u"mnuGoodInsBefore", u"Перед текущем", 0, u"mnuGoodInsBeforeClick"},
    {u"mnuGoodInsNumber", u"По номеру", 0, u"mnuGoodInsNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodInsOther", u"Из другой ДКД", 0, u"mnuGoodInsOtherClick"},
    {u"}", nullptr, 0, nullptr},
    // The base window finds the back-side menu by its name; this window has no command of its own there.
    {u"mnuBack{", u"Оборот", 0, nullptr},
    {u"mnuBackChoice", u"Выбрать заполнение оборота    Alt+O", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Each line begins with the two-letter kind of declaration, then a dash and its meaning. The order
// counts for code that reads the list by position. Being a static object built at program start,
// it should not be used while other files' static objects are still being constructed.
const QStringList TfrmDkdView::kKindLines = {
    u"ЭК - Вывоз товаров из РФ по ВТТ"_s, u"ИМ - Ввоз товаров в РФ по ВТТ"_s,
    u"ТР - Транзит товаров по МТТ"_s, u"ПР - Прочие виды доставки по ВТТ"_s};

// The order matters: the menu has to exist before its back-side entry can be found and hidden. The
// string lists are not needed for the building itself; a command such as guardedCountry fetches
// them when the user clicks.
void TfrmDkdView::buildLayout() {
    buildWindow(kDkdPages, std::size(kDkdPages), kDkdMenu, std::size(kDkdMenu));
    // Hiding the entry keeps the menu object and its name in place for the base window's search,
    // which leaving out the row would not. If the menu is not found, nothing is hidden.
    if (auto* back = findChild<QMenu*>(u"mnuBack"_s))
        back->menuAction()->setVisible(false);
    // Lines are addressed by their position from 0, so a new one belongs at the end.
    // guardedCountry uses 3 (choice of the country of destination), 4 (country of departure), 5
    // (the field is not editable in this mode) and 6 (whether to edit it all the same). A line put
    // in before these would shift them, and box 15 would ask under the title of box 17.
    addHolder(
        u"StrHolder"_s,
        {u"У Вас не выбран код ТН ВЭД."_s,
         u"Все операции по расчету граф, выбору вариантов ставок возможны только после указания Вами кода "
         u"товара по ТН ВЭД,"_s,
         u"Вы можете указать код товара, набрав его в графе 33, или воспользоваться классификатором, "
         u"вызывающимся быстрой клавишей в гр. 33."_s,
         u"Выбор страны назначения:"_s, u"Выбор страны отправления:"_s,
         u"Выбранное поле в данном режиме не редактируется."_s,
         u"Вы действительно хотите его редактировать?"_s,
         u"Указаный Вами код товара не найден в справочнике."_s, u"Выбрать товар по справочнику?"_s});
    addHolder(u"StrHldType"_s, kKindLines);
}
