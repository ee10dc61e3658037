// The pages and menus of the vehicle card window, as tables for the box page builder.
#include "ui/accompanying/frmKaTRView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The reference-bound pairs of the card share one handler, which tells them apart by the button's tag.
#define KATR_BOOK(button, tag) u"|abtn" button u"#" tag u">abtnColorCodeClick"

// The constructor looks up lblSLKT, lblDocNum and spedDocNum by these names, and spedDocNum has to
// come out as a spin box. KATR_BOOK begins with its own '|', so it follows a box with no
// separator: KATR_BOOK(u"KODMRK", u"6") adds "|abtnKODMRK#6>abtnColorCodeClick". The tag selects
// the case in chooseReferenceValue, so tags 1 to 6 have to agree with that switch, whatever order
// the rows stand in.
const TBoxRow kCardPart1[] = {
    {u"Карточка",
     u"lab:lblSLKT|abtnGR01>abtnGR01Click~Вид карточки|lab:lblDocNum'Документ №|updn:spedDocNum>spedDocNumChange|"
     u"lab:LNUMCARD'Учетный номер карточки:|dbeNUMCARD|lab:LFKOD_ARC'Архивный номер связанной ГТД|dbeFKOD_ARC|"
     u"lab:LGTD'Номер ГТД|dbeGTD|lab:LNOM_TOV'Номер товара в ГТД|dbeNOM_TOV|lab:LKOD_TOV'Код ТН ВЭД|dbeKOD_TOV|"
     u"abtnKOD_TOV>abtnKOD_TOVClick"},
    {u"Транспортное средство",
     u"lab:LVIN'Идентификационный номер ТС:|dbeVIN|lab:LMODEL'Марка,модель ТС:|dbeMODEL|"
     u"lab:LKODMRK'Код модели ТС:|dbeKODMRK|dbeNAMEMRKCAR" KATR_BOOK(u"KODMRK", u"6")
     u"|lab:LTIPTS'Тип ТС:|dbeTIPTS|dbeTIPTSF" KATR_BOOK(u"KodTSType", u"2")
     u"|lab:LKATEGTS'Категория ТС:|dbeKATEGTS|dbeKATEGTSF" KATR_BOOK(u"TSKateg", u"3")
     u"|lab:LZVET'Цвет:|dbeZVET|dbeZVETF" KATR_BOOK(u"ColorCode", u"1")},
    {u"Технические данные",
     u"lab:LMEST'Количество мест:|dbeMEST|lab:LGOD'Год изготовления:|dbeGOD|lab:LWORK'Отработано/пройдено|dbeWORK|"
     u"lab:LMODDVIG'Двигатель: модель|dbeMODDVIG|lab:LNUMDVIG'№|dbeNUMDVIG|lab:LNUMKPER'№ коробки передач|"
     u"dbeNUMKPER|lab:LNUMMOST'№№ моста(ов)|dbeNUMMOST|lab:LSHASSI'№ шасси(рамы):|dbeSHASSI|"
     u"lab:LKUZOV'№ кузова(прицепа):|dbeKUZOV|lab:LPOWERLS'Мощность двигателя в л.с.:|dbePOWERLS|"
     u"lab:LPOWERKW'Мощность двигателя в кВт:|dbePOWERKW|lab:LOBDVIG'Рабочий объем двигателя в куб.см:|dbeOBDVIG|"
     u"lab:LTIPDV'Тип двигателя:|dbeTIPDV|dbeTIPDVF" KATR_BOOK(u"DvigType", u"4")
     u"|lab:LVIDDVIG'Вид движителя|dbeVIDDVIG|dbeVIDDVIGS" KATR_BOOK(u"VIDDVIG", u"5")},
    {u"Массы и размеры",
     u"lab:LMAXMASS'Разрешенная max масса в кг:|dbeMAXMASS|lab:LMINMASS'Масса без нагрузки,кг:|dbeMINMASS|"
     u"lab:LMAXSPEED'Максимальная конструктивная скорость|dbeMAXSPEED|lab:LWIDTH'Ширина (мм)|dbeWIDTH|"
     u"lab:LHEIGHT'Высота (мм)|dbeHEIGHT|lab:LLENGTH'Длина (мм)|dbeLENGTH"},
};

// The buttons on this page have a handler each and need no tag; every name after '>' has to be a
// key set in installHandlers. Some boxes are filled from those handlers: LIC takes the single
// letter from chooseOwnerType, and the identity document's boxes are refreshed together after its
// kind is chosen.
const TBoxRow kCardPart2[] = {
    {u"Изготовитель",
     u"lab:LKODIZGOT'Код организации изготовителя:|dbeKODIZGOT|abtnKODIZGOT>abtnKODIZGOTClick|"
     u"lab:LIZGOTOV'Организация-изготовитель:|dbeIZGOTOV|lab:LADRIZG'Адрес изготовителя:|dbeADRIZG|"
     u"lab:LSTRIZG'Код страны изготовителя|dbeSTRIZG|lab:LSTRIZGF'Страна-изготовитель|dbeSTRIZGF|"
     u"abtnMadeCountry>abtnMadeCountryClick"},
    {u"Страна вывоза",
     u"lab:LSTRVYVOZ'Код страны вывоза:|dbeSTRVYVOZ|lab:LSTRVYVF'Страна-вывоза|dbeSTRVYVF|"
     u"abtnInCountry>abtnInCountryClick"},
    {u"Заявление и одобрение типа",
     u"lab:LNUMZ'Номер заявления|dbeNUMZ|lab:LDATZ'Дата заявления|dbeDATZ|lab:LNUMODOB'Одобрение типа: номер|"
     u"dbeNUMODOB|lab:LDATODOB'дата|dbeDATODOB|lab:LORGODOB'выдано|dbeORGODOB"},
    {u"Собственник",
     u"lab:LLIC'Код типа собственника:|dbeLIC|abtnFaceType>abtnFaceTypeClick|lab:LFAM'Фамилия|dbeFAM|"
     u"lab:LIMA'Имя|dbeIMA|lab:LOTC'Отчество|dbeOTC|lab:LOKPO'ОКПО|dbeOKPO|lab:LINN'ИНН|dbeINN|lab:LKPP'КПП|dbeKPP|"
     u"lab:LNAMESOB'Организация|dbeNAMESOB|lab:LADRESSOB'Адрес|dbeADRESSOB"},
    {u"Документ собственника",
     u"dbeABBREV_DUL|dbeKOD_DUL|abtnDUL>abtnDULClick|lab:LDUL'Документ|dbeDUL|lab:LDULS'Серия|dbeDULS|"
     u"lab:LDULN'Номер|dbeDULN|lab:LDAT_DUL'Дата|dbeDAT_DUL|lab:LORG_DUL'Кем выдан|dbeORG_DUL"},
    {u"Регистрация",
     u"lab:LUDVVOZ'Удостоверение ввоза транспортного средства:|dbeUDVVOZ|lab:LTAMOGR'Таможенные ограничения:|"
     u"dbeTAMOGR|lab:LNUMPTS'Паспорт ТС: номер|dbeNUMPTS|lab:LDATPTS'дата|dbeDATPTS|"
     u"lab:LLNP'Личная номерная печать:|dbeLNP"},
};

// Both pages belong to the same card and are built at once; the card type is a separate matter,
// handled through FFillMode. The counts come from the arrays, so rows can be added without
// touching this table.
const TBoxPageRows kCardPages[] = {
    {u"Часть 1", kCardPart1, std::size(kCardPart1)},
    {u"Часть 2", kCardPart2, std::size(kCardPart2)},
};

// Both submenus are opened and closed with no items between, and no row names a handler. An item
// added here goes between its "{" and "}" rows, with its handler name in the last field.
const TBoxMenuRow kCardMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Called once from the constructor, before any findChild.
void TfrmKaTRView::buildLayout() {
    // The tables are constants with static lifetime, so they stay valid however long the builder
    // refers to them.
    buildWindow(kCardPages, std::size(kCardPages), kCardMenu, std::size(kCardMenu));
}
