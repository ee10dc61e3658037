// The page, menus and texts of the 117-I deal passport window, as tables for the box page builder.
#include "ui/passport/Pass117View.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The name after ">" is the key under which a click is looked up in Handlers: abtnP9Click,
// abtnVALClick and dbeP5HaveChanged are the keys that installCommonHandlers fills, so renaming one
// here without the other cuts the button off. The resident's name and the counterparty's name both
// report to dbeP5HaveChanged, which works out for itself which party is the resident. The hint of
// abtnP9 is more than a tooltip, since the country handler passes it on to ChooseCountry.
const TBoxRow kPass117Page[] = {
    {u"Уполномоченный банк",
     u"dbeP02*50+~Наименование уполномоченного банка|"
     u"lab:lblP_ADRF'(Адрес уполномоченного банка - необязательная информация)|dbeP_ADRF*50+"},
    {u"Паспорт сделки №",
     u"dbeP0_1A|lab:lblSepP0_2A'/|dbeP0_2A|lab:lblSepP0_3A'/|dbeP0_3A|abtnP0_3A>abtnP0_3AClick~Реквизиты банка|"
     u"lab:lblSepP0_4A'/|dbeP0_4A|abtnP0_4A~Тип контракта|dbeP0_4N*30+|lab:lblSepP0_5A'/|dbeP0_5A|lab:lblP01' от |"
     u"dbeP01|abtnP01"},
    {u"1. Сведения о резиденте",
     u"dbeP5*50+!Have=dbeP5HaveChanged~Наименование резидента|abtnP5>abtnP5Click~Резидент|dbeP6*50+~Адрес резидента|"
     u"lab:lblP6_SUBJRF'Субъект РФ|dbeP6_SUBJRF|lab:lblP6_REGION'Район|dbeP6_REGION|lab:lblP6_CITY'Город|dbeP6_CITY|"
     u"lab:lblP6_NASP'Населенный пункт|dbeP6_NASP|lab:lblP6_STREET'Улица|dbeP6_STREET|lab:lblP6_HAUS'Дом|dbeP6_HAUS|"
     u"lab:lblP6_BUILD'Корпус|dbeP6_BUILD|lab:lblP6_FLAT'Офис|dbeP6_FLAT|"
     u"sbtnFullAddr>FullAddrFromDet'Сформировать полный адрес\r\nпо детализированному|lab:lblP4_OGRN'ОГРН|dbeP4_OGRN|"
     u"lab:lblP4DREG'Дата регистрации|dbeP4DREG|abtnP4DREG|lab:lblP4INN'ИНН|dbeP4INN|lab:lblP4KPP'КПП|dbeP4KPP"},
    {u"2. Реквизиты иностранного контрагента",
     u"dbeP8*50+!Have=dbeP5HaveChanged~Наименование иностранного контрагента|"
     u"abtnP8>abtnP8Click~Иностранный контрагент|dbeP9~Страна|abtnP9>abtnP9Click~Страна иностранного контрагента|"
     u"dbeKSP~Код страны"},
    {u"3. Общие сведения о контракте",
     u"dbeP11~Номер контракта|dbeP12~Дата контракта|abtnP12|dbeP14~Код валюты контракта|"
     u"dbeP15~Наименование валюты контракта|abtnVAL>abtnVALClick~Валюта контракта|dbeP13~Сумма контракта|"
     u"dbeP0DT~Дата завершения исполнения обязательств по контракту|abtnP0DT|"
     u"check:dbeP_VO_1'Валютная оговорка|check:dbeP117_3_9'Товары разделов ТН ВЭД|"
     u"check:dbeP117_3_10'Строительство за рубежом|dbeP13Z~Сумма, зачисленная на счета за рубежом"},
    {u"4. Информация о разрешениях", u"grid:dbePermits*60x5+"},
    {u"5. Справочная информация",
     u"lab:lblPO_P0'Номер паспорта сделки, оформленного до 18 июня 2004 года|dbePO_P0_1|"
     u"abtnPO_P0_1>abtnP0_1Click~Реквизиты банка|dbePO_P0_2|dbePO_P0_3|lab:lblPO_P01' от |dbePO_P01|abtnPO_P01|"
     u"dbePO_IMEX|abtnPO_IMEX>abtnGR01Click~Тип паспорта сделки|/|"
     u"lab:lblPB_P0'Номер паспорта сделки, оформленного в другом\r\nуполномоченном банке|dbePB_P0_1A|dbePB_P0_2A|"
     u"dbePB_P0_3A|abtnPB_P0_3A>abtnPB_P0_3AClick~Реквизиты банка|dbePB_P0_4A|abtnPB_P0_4A~Тип контракта|"
     u"dbePB_P0_4N*30+|dbePB_P0_5A|/|lab:lblP0_6'Номер и дата переоформления паспорта сделки|dbeP0_6N|dbeP0_6D|"
     u"abtnP0_6D"},
    {u"Информация о закрытии паспорта сделки",
     u"lab:lblP0CLDT'Дата закрытия|dbeP0CLDT|lab:lblP0CLOSN'Основание закрытия|dbeP0CLOSN*50+"},
};

// The number of groups comes from std::size, so a group added to the page table needs no count
// changed here.
const TBoxPageRows kPass117Pages[] = {
    {u"Паспорт сделки по 117-И", kPass117Page, std::size(kPass117Page)},
};

// A row ending in "{" opens a menu and the next "}" row closes it, so the two must stay paired.
// The full address entry names FullAddrFromDet, the same handler as the button sbtnFullAddr on the
// page, and both ways of asking for the address therefore run the same code.
const TBoxMenuRow kPass117Menu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"mnuFullAddr", u"Полный адрес", 0, u"FullAddrFromDet"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// The window is built first because the action looked up below comes from the menu table passed to
// buildWindow.
void TfrmPass117::buildLayout() {
    buildWindow(kPass117Pages, std::size(kPass117Pages), kPass117Menu, std::size(kPass117Menu));
    // The texts are the static list of the base class, shared with the older passport's window, so
    // a change to a line there shows in both.
    addHolder(u"StrHolder"_s, kMessages);
    // The lookup may find nothing, for instance after the entry is renamed in the menu table; the
    // tooltip is then left out and the window still opens.
    if (QAction* full = action(u"mnuFullAddr"_s))
        full->setToolTip(u"Сформировать полный адрес по детализированному"_s);
}
