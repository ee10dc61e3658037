// The pages and menus of the inventory of documents window, as tables for the box page builder.
#include "ui/accompanying/frmOpis.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A date box with its calendar button.
#define OPIS_DATE(field) u"|dbe" field u"|abtn" field u">GetDate"

// In these strings '|' parts the items, an apostrophe opens a label's caption, '>' names the
// handler of a button and '~' starts its hint. OPIS_DATE begins with its own '|', so the text
// before it must not end in one and the text after it must start with one: OPIS_DATE(u"FV54ADF")
// gives "|dbeFV54ADF|abtnFV54ADF>GetDate". The FV54A pair is written out because its box also
// carries a Change handler, for which the macro has no place.
const TBoxRow kOpisGeneral[] = {
    {u"Опись",
     u"lab:LNLIST'Опись № |dbeNLIST|lab:LFV7'к ГТД № |dbeFV7|abtnFV7>abtnFV7Click~Привязка к ГТД|"
     u"lab:LFKOD_ARC'Архивный номер ГТД|dbeFKOD_ARC|lab:LFV54A'Дата представления описи|"
     u"dbeFV54A!Change=dbeFV54AChange|abtnFV54A>GetDate"},
    {u"Сведения о декларанте:",
     u"dbeFV54D|abtnDecl>abtnDeclClick|dbeFV54E|dbeFV54F|dbeFV54AD|dbeFV54ADN" OPIS_DATE(u"FV54ADF")
         OPIS_DATE(u"FV54ADT") u"|dbeFV54G|dbeFV54GC|abtnFV54GC>abtnFV54GCClick|dbeFV54GN" OPIS_DATE(
             u"FV54GF") u"|dbeFV54G_ABR|dbeFV54GS|dbeFV54G8E"},
    {u"14.Декларант/представитель",
     u"dbeFV14C|dbeFV14E|dbeFV14M|dbeFV14A|dbeFV14G|dbeFV14I|dbeFV14KA|abtnFV14KA>abtnFV14KAClick|"
     u"dbeFV14KB|abtnFV14KB__>abtnFV14KB__Click|dbeFV14K|dbeFV14KN|dbeFV14L|dbeFV14KCN|"
     u"dbeFV14UK_N" OPIS_DATE(u"FV14UK_D") u"|dbeFV14KPP|lab:LFV14HD_1'Название головной\r\nорганизации|"
     u"dbeFV14HD_1|abtnGR14>abtnGR14Click"},
};

const TBoxRow kOpisSection1[] = {
    {u"I. Документы, необходимые для принятия ГТД", u"grid:dbeDOCTABLE_0*80x16+"}};
const TBoxRow kOpisSection2[] = {
    {u"II. Документы, необходимые для начала проверки ГТД", u"grid:dbeDOCTABLE_1*80x16+"}};
const TBoxRow kOpisSection3[] = {
    {u"III. Дополнительные документы, представляемые по запросу\r\nтаможенного органа",
     u"grid:dbeDOCTABLE_2*80x16+"}};

// Adjacent literals join before the string is read, so the last caption is "Дата (маска) :"
// although it is cut in two here.
const TBoxRow kOpisPrint[] = {
    {u"Данные для печати : ",
     u"lab:LFH1'Рег. номер|dbeFH1|lab:LFH2'Субъект ВЭД|dbeFH2|lab:LFH3'Наименование |dbeFH3|dbeFH4"},
    {u"Документы сдал (ФИО) :",
     u"dbeFF1|dbeFF2|dbeFF3|dbeFF4|dbeFF5|dbeFF6|dbeFF7|dbeFF8|dbeFF9|lab:LFF10'Дата (маска) "
     u":|dbeFF10"},
};

// The size travels beside the pointer because an array loses its length when stored as one;
// std::size lets a new row count without another edit.
const TBoxPageRows kOpisPages[] = {
    {u"Общие сведения по описи", kOpisGeneral, std::size(kOpisGeneral)},
    {u"Раздел I.", kOpisSection1, std::size(kOpisSection1)},
    {u"Раздел II.", kOpisSection2, std::size(kOpisSection2)},
    {u"Раздел III.", kOpisSection3, std::size(kOpisSection3)},
    {u"Оформление для печати", kOpisPrint, std::size(kOpisPrint)},
};

// A name ending in '{' opens a menu and a lone '}' closes the innermost one, so the two closing
// rows after mnuFindNote end mnuFindDoc and then mnuDoc. The number tells apart items that share a
// handler: 1 to 3 are the sections, one more than the grid's index, and -1 and -2 are up and down.
// The popup repeats the numbers and handlers of the main menu, so a change to one belongs in the
// other too.
const TBoxMenuRow kOpisMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuDoc{", u"Документ", 0, nullptr},
    {u"mnuDocToRazd1", u"Пернести в раздел I", 1, u"MoveToRazd"},
    {u"mnuDocToRazd2", u"Пернести в раздел II", 2, u"MoveToRazd"},
    {u"mnuDocToRazd3", u"Пернести в раздел III", 3, u"MoveToRazd"},
    {u"mnuDocUp", u"Переместить вверх", -1, u"DocUpDown"},
    {u"mnuDocDown", u"Переместить вниз", -2, u"DocUpDown"},
    {u"mnuDocSep", u"-", 0, nullptr},
    {u"mnuFindDoc{", u"Найти документ...", 0, nullptr},
    {u"mnuFindName", u"...по &названию", 4, u"mnuFindDocClick"},
    {u"mnuFindNumber", u"...по н&омеру", 5, u"mnuFindDocClick"},
    {u"mnuFindDate", u"...по &дате", 6, u"mnuFindDocClick"},
    {u"mnuFindNote", u"...по &примечанию", 11, u"mnuFindDocClick"},
    {u"}", nullptr, 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"popGrid{", nullptr, 0, u"popGridPopup"},
    {u"popToRazd1", u"Перенести в I раздел", 1, u"MoveToRazd"},
    {u"popToRazd2", u"Перенести в II раздел", 2, u"MoveToRazd"},
    {u"popToRazd3", u"Перенести в III раздел", 3, u"MoveToRazd"},
    {u"popUp", u"Переместить вверх", -1, u"DocUpDown"},
    {u"popDown", u"Переместить вниз", -2, u"DocUpDown"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

void TfrmOpis::buildLayout() {
    // The tables have static storage, so pointers to them stay valid for as long as the window
    // lives.
    buildWindow(kOpisPages, std::size(kOpisPages), kOpisMenu, std::size(kOpisMenu));
}
