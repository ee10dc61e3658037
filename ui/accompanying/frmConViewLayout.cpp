// The pages and menus of the bill of lading window, as tables for the box page builder: the Russian page
// "Внутренний" and the foreign page "Внешний", each with its goods grid's panel.
#include "ui/accompanying/frmConView.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Russian box translates itself into its foreign one; a foreign box is remembered for its Russian one.
#define CON_RUS(name) u"dbe" name u"!Have=RusStr_HaveChanged"
// Adjacent literals are joined at compile time, so the argument has to be a u"" literal itself:
// CON_FOREIGN(u"SEN_NAME") becomes "dbeSEN_NAME!Have=NotRusStrHaveChanged". Both macros are
// undefined again after the tables.
#define CON_FOREIGN(name) u"dbe" name u"!Have=NotRusStrHaveChanged"

// Each row is a caption and a string of controls parted by '|'; the handler of a button stands
// after '>', its tag or a radio button's number after '#'. Box names here mostly end in an
// underscore, which sets them apart from their counterparts on the foreign page. The four country
// buttons share abtnCountry_Click and carry no tag. The panel has to keep the name pnlTovars_,
// because buildGrids finds it by that name to put the Russian grid in it.
const TBoxRow kConRussian[] = {
    {u"Рейс", u"lab:LPASS_NUM'Номер рейса|dbePASS_NUM"},
    {u"Отправитель",
     u"lab:LSEN_PORT_'Порт отправления|" CON_RUS(u"SEN_PORT_") u"|lab:LSEN_NAME_'Грузоотправитель|" CON_RUS(
         u"SEN_NAME_") u"|abtnSEN_NAME_>abtnSEN_NAME_Click~Грузоотправитель (выбор из справочника)|" CON_RUS(u"SEN_ADR_")
         u"|lab:LSEN_CCNTR_'Страна|dbeSEN_CCNTR_|abtnSEN_CCNTR_>abtnCountry_Click~Страна грузоотправителя (выбор из "
         u"справочника)|" CON_RUS(u"SEN_NCNTR_") u"|lab:LSEN_PCNTR_'Страна порта|" CON_RUS(u"SEN_PCNTR_")
             u"|abtnSEN_PCNTR_>abtnCountry_Click~Страна порта отправления (выбор из справочника)"},
    {u"Получатель",
     u"lab:LREC_PORT_'Порт назначения|" CON_RUS(u"REC_PORT_") u"|lab:LREC_NAME_'Грузополучатель|" CON_RUS(
         u"REC_NAME_") u"|abtnREC_NAME_>abtnREC_NAME_Click~Грузополучатель (выбор из справочника)|" CON_RUS(u"REC_ADR_")
         u"|lab:LREC_PCNTR_'Страна порта|" CON_RUS(u"REC_PCNTR_") u"|abtnREC_PCNTR_>abtnCountry_Click~Страна порта "
         u"назначения (выбор из справочника)|lab:LREC_CCNTR_'Страна|dbeREC_CCNTR_|abtnREC_CCNTR_>abtnCountry_Click~"
         u"Страна грузополучателя (выбор из справочника)|" CON_RUS(u"REC_NCNTR_")},
    {u"Коносамент",
     u"lab:LFND'Номер|dbeFND|lab:LFDATEDOC'от|dbeFDATEDOC!Have=dbeFDATEDOCHaveChanged|abtnFDATEDOC~Дата "
     u"коносамента|radio:dbeImport#2>dbeExportClick'Импорт|radio:dbeExport#1>dbeExportClick'Экспорт"},
    {u"Судно",
     u"lab:LSHIP_NAME_'Судно|" CON_RUS(u"SHIP_NAME_") u"|lab:LSHIPOWN_N_'Судовладелец|" CON_RUS(u"SHIPOWN_N_") u"|" CON_RUS(
         u"SHIPOWN_A_")},
    {u"По заявлению отправителя", u"pnl:pnlTovars_"},
    {u"Груз принят счетом мест. Вес, сорт, качество, ассортимент, внутритарное содержимое по заявлению "
     u"грузоотправителя",
     u"memo:dbeNOTE_"},
    {u"Итоги",
     u"lab:LT_PIECES'Кол-во мест|dbeT_PIECES!Have=dbeT_PIECESHaveChanged|lab:LS_PIECES'Итого|dbeS_PIECES|"
     u"lab:LT_NETTO'Вес нетто|dbeT_NETTO!Have=dbeT_NETTOHaveChanged|lab:LS_NETTO'Итого|dbeS_NETTO|"
     u"lab:LT_GROSS'Вес брутто|dbeT_GROSS!Have=dbeT_GROSSHaveChanged|lab:LS_GROSS'Итого|dbeS_GROSS|"
     u"lab:LT_AMOUNT'Кол-во|dbeT_AMOUNT!Have=dbeT_AMOUNTHaveChanged|lab:LS_AMOUNT'Итого|dbeS_AMOUNT|"
     u"dbeEDIZM_C|abtnEDIZM_C>abtnEDIZM_CClick~Единицы измерения количества товара|"
     u"dbeEDIZM_N!Have=dbeEDIZM_NHaveChanged"},
    {u"Условия",
     u"lab:LCOND1'1. Груз перевозится на условиях Кодекса торгового мореплавания и правил перевозки грузов|"
     u"lab:LCOND2'2. Согласие отправителя на перевозку на палубе - |lab:LCOND3'3. Погрузка средствами отправителя -|"
     u"lab:LCOND4'4. Выгрузка средствами пролучателя - |lab:LCOND5'5. Приложены документы - "},
    {u"Подписи",
     u"lab:LSEN_FIO'Капитан судна(перевозчик)|dbeSEN_FIO|lab:LREC_FIO'Капитан судна(грузоотправитель)|dbeREC_FIO|"
     u"lab:LINSP_FIO'Гос.инспектор|dbeINSP_FIO"},
};

// The names lack the trailing underscore of the Russian page: SEN_NAME here answers SEN_NAME_
// there, so dropping or adding one underscore ties a box to the other language. Boxes written
// without CON_FOREIGN, such as FLAG or PLACE, name no change handler. The panel pnlTovars is where
// buildGrids places the foreign grid.
const TBoxRow kConForeign[] = {
    {u"Shipper", CON_FOREIGN(u"SEN_NAME") u"|" CON_FOREIGN(u"SEN_ADR") u"|" CON_FOREIGN(u"SEN_NCNTR")},
    {u"Consignee", CON_FOREIGN(u"REC_NAME") u"|" CON_FOREIGN(u"REC_ADR") u"|" CON_FOREIGN(u"REC_NCNTR")},
    {u"Notify address", CON_FOREIGN(u"NOT_ADR")},
    {u"Vessel",
     u"lab:LSHIP_NAME'Vessel|" CON_FOREIGN(u"SHIP_NAME") u"|lab:LFLAG'Flag|dbeFLAG|lab:LSHIPOWN_N'Shipowner|" CON_FOREIGN(
         u"SHIPOWN_N")},
    {u"Ports",
     u"lab:LSEN_PORT'Port of loading|" CON_FOREIGN(u"SEN_PORT") u"|" CON_FOREIGN(u"SEN_PCNTR") u"|"
     u"lab:LREC_PORT'Port of discharge|" CON_FOREIGN(u"REC_PORT") u"|" CON_FOREIGN(u"REC_PCNTR")},
    {u"Bill of lading",
     u"lab:LREFERENCE'Reference №|dbeREFERENCE|lab:LINVOICE'BILL OF LADING №|dbeINVOICE"},
    {u"Goods", u"pnl:pnlTovars"},
    {u"Place and date of issue", u"dbePLACE|dbeDATE_OUT|abtnDATE_OUT~Date of issue"},
};

#undef CON_RUS
#undef CON_FOREIGN

// The row counts are taken from the arrays, so a row added to either page needs no change here.
const TBoxPageRows kConPages[] = {
    {u"Внутренний", kConRussian, std::size(kConRussian)},
    {u"Внешний", kConForeign, std::size(kConForeign)},
};

// A name ending in '{' opens a submenu and the row "}" closes it, so the two have to stay paired.
// The last field names the click handler and is null for rows that only group. The item names are
// used again in buildLayout to attach the status texts.
const TBoxMenuRow kConMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"mnuStandartForm", u"Стандартный вид окна", 0, u"mnuStandartFormClick"},
    {u"mnuCommonFont", u"Шрифт заполнения в окне", 0, u"mnuCommonFontClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuFill{", u"Заполнение", 0, nullptr},
    {u"mnuTranslate", u"Соответствия", 0, u"mnuTranslateClick"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// Builds the window from the tables, then completes the menu with what a menu row has no field
// for. The goods panels have to exist before buildGrids looks for them, so this has to run first.
void TfrmConView::buildLayout() {
    // The actions are looked up by name below, so the menu has to be built before the loop.
    buildWindow(kConPages, std::size(kConPages), kConMenu, std::size(kConMenu));
    // An item that action() does not find is skipped, so a row removed from kConMenu merely leaves
    // its hint unused.
    for (const auto& [item, hint] :
         {std::pair{u"mnuStandartForm"_s, u"Восстановление стандартного внешнего  вида окна документа"_s},
          std::pair{u"mnuCommonFont"_s, u"Смена шрифта в полях редактирования во всем окне"_s},
          std::pair{u"mnuTranslate"_s, u"Справочник соответствий выражений на русском языке с выражениями, "
                                       u"указываемым во внешнем коносаменте"_s}})
        if (QAction* a = action(item))
            a->setStatusTip(hint);
}
