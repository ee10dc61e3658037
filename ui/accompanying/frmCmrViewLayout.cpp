// The pages, menus and goods columns of the CMR window, as tables for the box page builder.
#include "ui/accompanying/frmCmrView.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The country buttons all run abtnCountryClick and are told apart by the sender. Both carrier
// buttons run abtnGR16Click, where chooseCarrier compares the object name with abtnGR16 and takes
// any other name for box 17. Renaming abtnGR16 alone would therefore send its choice into the next
// carrier.
const TBoxRow kCmrOrganisations[] = {
    {u"CMR", u"lab:LFVNUMBER'Номер CMR|dbeFVNUMBER~Номер CMR"},
    {u"1 Отправитель",
     u"lab:LFV1C'Название:|dbeFV1C~Графа 1 - Название организации|lab:LFV1E'Адрес:|dbeFV1E~Графа 1 - Адрес|"
     u"lab:LFV1F'Cтрана:|dbeFV1F~Графа 1 - Cтрана|abtnFV1F>abtnCountryClick~Графа 1 - Cтрана (выбор из справочника)"},
    {u"2 Получатель",
     u"lab:LFV2C'Название:|dbeFV2C~Графа 2 - Название организации|lab:LFV2E'Адрес:|dbeFV2E~Графа 2 - Адрес|"
     u"lab:LFV2F'Cтрана:|dbeFV2F~Графа 2 - Cтрана|abtnFV2F>abtnCountryClick~Графа 2 - Cтрана (выбор из справочника)"},
    {u"3 Место погрузки груза",
     u"lab:LFV03PL'Место:|dbeFV03PL~Графа 3 - Место|lab:LFV03CN'Cтрана:|dbeFV03CN~Графа 3 - Cтрана|"
     u"abtnFV03CN>abtnCountryClick~Графа 3 - Cтрана (выбор из справочника)"},
    {u"4 Место разгрузки груза",
     u"lab:LFV04PL'Место:|dbeFV04PL~Графа 4 - Место|lab:LFV04CN'Cтрана:|dbeFV04CN~Графа 4 - Cтрана|"
     u"abtnFV04CN>abtnCountryClick~Графа 4 - Cтрана (выбор из справочника)|lab:LFV04D'Дата:|dbeFV04D~Графа 4 - Дата"},
    {u"5 Прилагаемые документы", u"memo:dbeFV05~Графа 5"},
    {u"16 Перевозчик",
     u"lab:LFV16C'Название:|dbeFV16C~Графа 16 - Название организации|abtnGR16>abtnGR16Click~Графа 16 - выбор из "
     u"справочника перевозчиков|lab:LFV16E'Адрес:|dbeFV16E~Графа 16 - Адрес|lab:LFV16F'Cтрана:|"
     u"dbeFV16F~Графа 16 - Cтрана|abtnFV16F>abtnCountryClick~Графа 16 - Cтрана (выбор из справочника)"},
    {u"17 Последующий перевозчик",
     u"lab:LFV17C'Название:|dbeFV17C~Графа 8 - Название организации|abtnGR17>abtnGR16Click~Графа 17 - выбор из "
     u"справочника перевозчиков|lab:LFV17E'Адрес:|dbeFV17E~Графа 8 - Адрес|lab:LFV17F'Cтрана:|"
     u"dbeFV17F~Графа 8 - Страна|abtnFV17F>abtnCountryClick~Графа 17 - Cтрана (выбор из справочника)"},
    {u"18 Оговорки и замечания перевозчика", u"memo:dbeFV18~Графа 18"},
};

// pnlGoods is only a place holder in the table: buildLayout finds it by this name and hands it to
// makeGoodsGrid.
const TBoxRow kCmrGoods[] = {
    {u"Груз", u"pnl:pnlGoods"},
    {u"13 Указания отправителя",
     u"memo:dbeFV13~Графа 13|lab:LFV13S'Сумма:|dbeFV13S~Графа 13 - Сумма|lab:LFV13NV'Валюта:|"
     u"dbeFV13NV~Графа 13 - Валюта|abtnFV13NV>abtnFV13NVClick~Графа 13 - Валюта (выбор из справочника)"},
    {u"15 Условия оплаты", u"dbeFV15A~Графа 15|dbeFV15B~Графа 15"},
    {u"20 Особые согласованные условия", u"memo:dbeFV20~Графа 20"},
    {u"21 Составлена",
     u"lab:LFV21PL'в:|dbeFV21PL~Графа 21 - Место составления|lab:LFV21D'Дата:|dbeFV21D~Графа 21 - Дата "
     u"составления"},
    {u"23 Путевой лист",
     u"lab:LFV23N'№|dbeFV23N~Графа 23 - Номер путевого листа|lab:LFV23D'от|dbeFV23D~Графа 23 - Дата путевого "
     u"листа|memo:dbeFV23FIO~Графа 23 - Водители"},
    {u"25 Регистрационный номер", u"memo:dbeFV25~Графа 25"},
    {u"26 Марка", u"memo:dbeFV26~Графа 26"},
};

// std::size works only while the row tables are still arrays, so the count is taken here, where
// the pointer is stored beside it.
const TBoxPageRows kCmrPages[] = {
    {u"Организации", kCmrOrganisations, std::size(kCmrOrganisations)},
    {u"Товары", kCmrGoods, std::size(kCmrGoods)},
};

// Both menus are opened and closed with nothing between, so this table brings in no handler names.
const TBoxMenuRow kCmrMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// The pages come first because the goods grid needs pnlGoods, which exists only once buildWindow
// has made the controls.
void TfrmCmrView::buildLayout() {
    buildWindow(kCmrPages, std::size(kCmrPages), kCmrMenu, std::size(kCmrMenu));
    // Each string begins with the column's heading, up to the first semicolon. The seven stand in
    // the order of the array in columnValue, which goes by position only: a column added, dropped
    // or moved here needs the same change there, or values would show under the wrong heading.
    makeGoodsGrid(findChild<QWidget*>(u"pnlGoods"_s),
                  {u"Знаки и номера;100;50"_s, u"Кол.мест;100;15"_s, u"Род упаковки;100;150"_s,
                   u"Наименование груза;220;150"_s, u"Статист.№;100;50"_s, u"Вес брутто, кг;100;15"_s,
                   u"Объем, м3;100;15"_s},
                  {u"Добавить товар в CMR?"_s, u"dd/mm/yyyy"_s}, 2);
}
