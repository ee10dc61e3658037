// The pages, menus and string list of the inspection act window, as tables for the box page builder.
#include "ui/inspection/Aktdsmvw.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A party: its INN with the picker button, OKPO code, name, town and address.
#define AKT_PARTY(inn, button, hint, okpo, name, city, address) \
    u"lab:L" inn u"'ИНН|dbe" inn u"|abtn" button u">abtnG1Click~" hint u"|lab:L" okpo u"'Код ОКПО|dbe" okpo \
    u"|lab:L" name u"'Название|memo:dbe" name u"|lab:L" city u"'Город|dbe" city u"|lab:L" address        \
    u"'Адрес|dbe" address

// A row is a group title and its controls, divided by "|". A control is an optional kind ("lab:",
// "memo:", "check:"), a name, then ">" with a handler, "'" with a caption and "~" with a hint. So
// "abtnSKL>abtnSKLClick~Справочник складов" is a button whose click runs WarehouseClick, which
// takes the hint as the book's caption. Adjacent literals join without a separator, so a piece
// that ends a control must carry its own "|". The constructor and the handlers find controls by
// these names.
const TBoxRow kAktPage1[] = {
    {u"Акт",
     u"lab:LNACT'Номер |dbeNACT|lab:LNPORUCH'Номер поручения|dbeNPORUCH|lab:LDATE'введен|dbeDATE|"
     u"lab:LDMODIFY'изменен|dbeDMODIFY"},
    {u"Процедура",
     u"dbeFV37A~Графа 37 - Процедура - подраздел 1|dbeFV37B~Графа 37 - Процедура - подраздел 2|"
     u"dbeFV37C~Графа 37 - Процедура - подраздел 3|abtnGR37a>abtnGR37aClick~Графа 37 - (выбор из "
     u"справочника)|"
     u"abtnGR37b>abtnGR37bClick~Графа 37 - (выбор из справочника)|"
     u"abtnGR37c>abtnGR37cClick~Графа 37 - (выбор из "
     u"справочника)|lab:LImport'Направление|lab:dbeImport'Экспорт"},
    {u"Документы", u"grid:dbeDOCS"},
    {u"Отправитель",
     AKT_PARTY(u"G021", u"GR02", u"Отправитель", u"G024C", u"G022", u"CitySend", u"AddrSend")},
    {u"Получатель", AKT_PARTY(u"G081", u"GR01", u"Получатель", u"G084C", u"G082", u"CityRecv", u"AddrRecv")},
    {u"Страна назначения", u"lab:LG17B'Страна назначения|dbeG17B|abtnG17B>abtnG17BClick~Классификатор стран"},
    {u"Место досмотра",
     u"check:dbeSKL_TYPE>dbeSKL_TYPEClick'Использовался склад|lab:labSKL_NAME'Название|dbeSKL_NAME|"
     u"lab:labSKL_ADDR'Адрес|dbeSKL_ADDR|lab:labSKL_NLIC'Номер лицензии|dbeSKL_NLIC|"
     u"abtnSKL>abtnSKLClick~Справочник складов|lab:LSKL_PLACE'Место досмотра|dbeSKL_PLACE"},
    {u"Дата / время досмотра",
     u"lab:LDBEGIN'начала |dbeDBEGIN|dbeTBEGIN|lab:LDEND'окончания|dbeDEND|dbeTEND"},
    {u"Досмотр", u"check:dbeTD_REPEAT'Повторный досмотр|check:dbeCHG_MODE'Было изменение таможенного режима"},
    {u"Предмет досмотра",
     u"radio:dbeTD_SUBJ>dbeTD_SUBJClick'Товары|radio:dbe_TD_SUBJ>dbeTD_SUBJClick'Транспортные средства"},
    {u"Исполнители", u"dbeMAKER1|dbeMAKER2|dbeMAKER3"},
    {u"Присутствовали", u"dbePRESENTS1|dbePRESENTS2|dbePRESENTS3"},
    {u"Вес",
     u"lab:LG05'Количесво мест|dbeG05|lab:LG35'Вес брутто|dbeG35|lab:LG38'нетто|dbeG38|"
     u"lab:LFACT'Фактический вес:|lab:LG35FACT'брутто|dbeG35FACT|lab:LG38FACT'нетто|dbeG38FACT"},
    // The buttons' handler runs when a button becomes checked, by the user or by the binding.
    {u"Фактический вес определен способом",
     u"radio:RadioButton11'Фактическим взвешиванием|radio:RadioButton12'Определением среднего веса  "
     u"взвешиванием, мест|"
     u"dbeMEST_MW|radio:RadioButton13'Расчетным|radio:RadioButton14'Прочее|memo:dbeSPOSOB_DOP"},
};

// No control here names a handler: the page lives from the binding and from what the constructor
// does by name or type. Its memos get the common line limits, its grid gets the cell editor hook
// through attachGrid, and boxes such as dbeOBESP_NN are listed in kRunningBoxes.
const TBoxRow kAktPage2[] = {
    {u"Описание товаров", u"memo:dbeTOV_DESCR"},
    {u"Состояние товаров", u"memo:dbeTOV_STATE"},
    {u"Маркировка", u"memo:dbeTOV_MARK"},
    {u"Срок годности", u"memo:dbeTOV_DATE"},
    {u"Повреждения", u"memo:dbeTOV_DAMAGE"},
    {u"Наличие номера упаковки", u"memo:dbeTOV_HASNN"},
    {u"Способ упаковки", u"memo:dbeTOV_PACK"},
    {u"Таможенное обеспечение",
     u"lab:LOBESP_TYPE'Наложено таможенное обеспечение|dbeOBESP_TYPE|lab:LOBESP_NN'с номерами|dbeOBESP_NN|"
     u"lab:LOBESP_NUM'в количестве|dbeOBESP_NUM|lab:LOBESP_PCS'штук."},
    {u"Изъятия",
     u"check:dbeGETSMP_IS'Были изъятия|lab:LGETSMP_AN'Номер акта|dbeGETSMP_AN|lab:LGETSMP_AD'Дата "
     u"акта|dbeGETSMP_AD"},
    {u"НТП",
     u"lab:LNTP_ARTICL'Статья ТП|dbeNTP_ARTICL|lab:LNTP_PROT'Номер протокола|dbeNTP_PROT|"
     u"lab:LNTP_PROTD'Дата протокола|dbeNTP_PROTD"},
    {u"Обеспечения", u"grid:dbeOBESPS"},
};

// The length travels with each table, since the pointer alone does not carry it; std::size follows
// the table, so a new row needs no change here.
const TBoxPageRows kAktPages[] = {
    {u"Основные данные", kAktPage1, std::size(kAktPage1)},
    {u"Результаты досмотра", kAktPage2, std::size(kAktPage2)},
};

// A name ending in "{" opens a menu and a lone "}" closes it, so the two must stay paired. Only
// mnuDebug names a handler, and that must be a key in installHandlers.
const TBoxMenuRow kAktMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuDebug0{", u"Отладка", 0, nullptr},
    {u"mnuDebug", u"Отладка", 0, u"mnuDebugClick"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

// ConfirmClose joins the lines with a carriage return into one message, so their order matters and
// the last must be the question that Yes and No answer. The list is filled during static
// initialisation, so a window must not be built from another source file's static initialiser,
// which might run earlier.
const QStringList TfrmAktDosm::kStrHolder{u"Для сохранения документа необходимо заполнить"_s,
                                          u"номер акта таможенного досмотра !"_s, u"Заполнить номер?"_s};

// Called by the constructor before it looks up any control.
void TfrmAktDosm::buildLayout() {
    buildWindow(kAktPages, std::size(kAktPages), kAktMenu, std::size(kAktMenu));
    // The name must stay the one ConfirmClose passes to holderLines, else the close question would
    // not find this text.
    addHolder(u"StrHolder"_s, kStrHolder);
}
