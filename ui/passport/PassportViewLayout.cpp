// The pages, menus and texts of the older deal passport window, as tables for the box page builder.
#include "ui/passport/PassportView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The number after "#" is the tag by which a shared handler tells its buttons apart. abtnP0_1 and
// abtnP2 have tag 0 and both fill the passport's own bank, while abtnP_OKPO has tag 1 and fills
// the signing bank. The group captions are starting texts: RefreshView finds the groups through
// dbeP0_1, dbeP2, dbeP02, dbeP5 and dbeP8 and renames them by sheet, so these boxes must stay in
// their groups.
const TBoxRow kPassportRequisites[] = {
    {u"Тип паспорта", u"dbeFSLKT~Тип паспорта сделки|abtnGR01#0>abtnGR01Click~Тип паспорта сделки"},
    {u"БАНК",
     u"lab:lblP0'Номер ПС|dbeP0_1~Код банка по ОКПО|lab:lblSepP0_2'/|dbeP0_2|lab:lblSepP0_3'/|dbeP0_3|"
     u"lab:lblP01' от |dbeP01|abtnP0_1#0>abtnP0_1Click~Реквизиты банка|lab:lblP_REGN'Рег. номер банка|dbeP_REGN"},
    {u"Сведения о банке, код по ОКПО которого указан в № ПС",
     u"dbeP2*40+~Банк - Наименование|abtnP2#0>abtnP0_1Click~Реквизиты банка|dbeP3*40+~Банк - Почтовый адрес"},
    {u"БАНК, подписавший ПС",
     u"dbeP02*40+~Банк, подписавший ПС - Наименование|dbeP_OKPO~Банк, подписавший ПС - Код|"
     u"abtnP_OKPO#1>abtnP0_1Click~Реквизиты банка|dbeP_ADRF*40+~Банк, подписавший ПС - Адрес|lab:lblP_KPP'КПП|"
     u"dbeP_KPP"},
    {u"Экспортер",
     u"dbeP5*40+!Have=dbeP5HaveChanged~Экспортер - Название организации|abtnEXP>abtnEXPClick~Экспортер|"
     u"dbeP4~Экспортер - Код ОКПО|dbeP6*40+~Экспортер - Адрес|lab:lblP7'Счет:|dbeP7|lab:lblP4INN'ИНН|dbeP4INN|"
     u"lab:lblCountryExp'Страна|dbeP5F~Экспортер - Страна|abtnCountryExp>abtnCountryExpClick~Экспортер - Страна|"
     u"dbeP5KA~Экспортер - Категория|abtnKategorExp>abtnKategorExpClick|dbeP5KB~Экспортер - Код СОАТО|"
     u"abtnSOATOExp>abtnSOATOExpClick|lab:lblP4_OGRN'ОГРН|dbeP4_OGRN|lab:lblP4DREG'Дата регистрации|dbeP4DREG"},
    {u"Импортер",
     u"dbeP8*40+!Have=dbeP5HaveChanged~Импортер - Название организации|abtnIMP>abtnIMPClick~Импортер|"
     u"dbeP8A~Импортер - Код ОКПО|dbeP10*40+~Импортер - Адрес|lab:lblP7A'Счет:|dbeP7A|lab:lblP8INN'ИНН|dbeP8INN|"
     u"lab:lblP9'Страна|dbeP9~Импортер - Страна|abtnCountryImp>abtnCountryImpClick~Импортер - Страна|"
     u"dbeP8KA~Импортер - Категория|abtnKategorImp>abtnKategorImpClick|dbeP8KB~Импортер - Код СОАТО|"
     u"abtnSOATOImp>abtnSOATOImpClick|lab:lblP8_OGRN'ОГРН|dbeP8_OGRN|lab:lblP8DREG'Дата регистрации|dbeP8DREG|"
     u"lab:lblP_32'Код страны грузополучателя|dbeP_32"},
};

// Here tag 2 on abtnPB_P0_1 asks bankDialog for the referenced passport's bank code, and tag 1 on
// abtnPB_IMEX asks for the direction of the referenced passport instead of the type of this one.
// The permit group is renamed by sheet through dbeNUMPRED. The label lblP_33 toggles the check box
// dbeP_33 because their names agree after the first three letters, so the two must be renamed
// together.
const TBoxRow kPassportContract[] = {
    {u"Контракт",
     u"dbeP11~Контракт - Номер|dbeP12~Контракт - Дата|dbeP13~Контракт - Сумма|dbeP16~Контракт - Последний платеж|"
     u"dbeP_VO~Контракт - Валютная оговорка|dbeP14~Контракт - Код валюты|"
     u"dbeP15~Контракт - Наименование валюты|abtnVAL>abtnVALClick~Валюта контракта|"
     u"dbeP17~Контракт - Код валюты платежа|dbeP18~Контракт - Наименование валюты платежа|"
     u"abtnPlatVal>abtnPlatValClick~Валюта платежа|dbeP19~Контракт - Форма рассчета|"
     u"abtnKontrUP>abtnKontrUPClick~Форма расчета|dbeP20~Контракт - Поступление выручки|"
     u"abtnKontrFR>abtnKontrFRClick~Срок платежа"},
    {u"Разрешение",
     u"dbeNUMPRED~Разрешение - Номер|dbeD1PRED~Разрешение - Дата|dbeSUMPRED~Разрешение - Сумма|"
     u"dbeD2PRED~Разрешение - Срок действия|dbeORGPRED~Разрешение - Кем выдано|dbeP_OT~Разрешение - Отсрочка|"
     u"dbePB_KOT~Разрешение - Код отсрочки"},
    {u"От Банка", u"dbeP21|dbeP22|dbeP23"},
    {u"От российской стороны", u"dbeP24|dbeP25|dbeP26"},
    {u"Особые отметки Банка:", u"dbeP27*60+"},
    {u"КОПИЯ ВЕРНА:", u"dbeP28|dbeP29|dbeP30"},
    {u"Паспорт валютной сделки",
     u"lab:lblValPasName>lblP_33Click'Номер паспорта\r\nвалютной сделки|dbePB_P0_1|lab:lblSepPB_P0_2'/|dbePB_P0_2|"
     u"lab:lblSepPB_P0_3'/|dbePB_P0_3|lab:lblPB_P01' от |dbePB_P01|abtnPB_P0_1#2>abtnP0_1Click~Реквизиты банка|"
     u"dbePB_IMEX|abtnPB_IMEX#1>abtnGR01Click~Тип паспорта сделки"},
    {u"Штрафные санкции",
     u"check:dbeP_33>dbeP_33Click|lab:lblP_33>lblP_33Click'Наличие в Контракте обязательства об уплате\r\n"
     u"иностранным контрагентом штрафных санкций  "},
};

// The three labels reuse lblP_33Click, which finds the box from the label's own name: lblPBZAK
// toggles dbePBZAK and lblPDEL toggles dbePDEL. A further label and check box need no new handler
// if they follow the same naming.
const TBoxRow kPassportBarter[] = {
    {u"Исполнение",
     u"lab:lblPB_EXP'Исполненная часть экспорта, тыс. ед.|dbePB_EXP|lab:lblPB_IMP'Исполненная часть импорта, тыс. ед.|"
     u"dbePB_IMP|lab:lblPBDZAK'Дата закрытия |dbePBDZAK"},
    {u"Даты",
     u"dbePB_B_GTK~Передан в ГТК|dbePB_IZ_GTK~Получен из ГТК|dbePB_B_GTKP~Последний раз передан в ГТК|"
     u"dbePB_B_IM~Передан резиденту|dbePB_IZ_IM~Получен от резидента|dbePBKOR~Последняя корректировка"},
    {u"Признаки",
     u"check:dbePBZAK|lab:lblPBZAK>lblP_33Click'Признак закрытия|check:dbePDEL|"
     u"lab:lblPDEL>lblP_33Click'Признак удаления|check:dbePBZAM|"
     u"lab:lblPBZAM>lblP_33Click'Признак изменения ключевых полей "},
};

// The order counts. The barter page must stay at index 2, the value of kBarterPage, or RefreshView
// would disable another page; index 0 is the page shown when the barter page has to be left. A new
// page is best added at the end.
const TBoxPageRows kPassportPages[] = {
    {u"Реквизиты", kPassportRequisites, std::size(kPassportRequisites)},
    {u"Контракт", kPassportContract, std::size(kPassportContract)},
    {u"Бартер", kPassportBarter, std::size(kPassportBarter)},
};

// Each "{" row is closed by its own "}" row; an entry for a menu goes between the two, as in the
// window of the other passport form.
const TBoxMenuRow kPassportMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Called from the constructor, before the handlers are installed; the tables hold handler names as
// text, not functions.
void TfrmPassport::buildLayout() {
    buildWindow(kPassportPages, std::size(kPassportPages), kPassportMenu, std::size(kPassportMenu));
    // These are the same lines that ChooseFillMode and chooseReferencedDirection offer, where the
    // position of a line decides the number stored.
    addHolder(u"StrHolder"_s, kMessages);
}
