// The pages and menus of the control document window, as tables for the box page builder.
#include "ui/payment/frmDKView.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text starts with its own bar, so it follows a field's entry directly. The argument has to be
// a u"" literal, because neighbouring literals are joined at compile time: u"K911" yields the
// entry abtnK911 with the handler abtnVidClick, which all these buttons share, and the hint after
// the tilde.
#define DK_KIND_BUTTON(field) u"|abtn" field u">abtnVidClick~Классификатор видов платежа"

// A box 47 row of the goods item: kind, bases, rates, sum, currency (not in row 1) and payment method.
#define DK_BOX47(n, currency)                                                                                   \
    u"lab:L47_" n u"'" n u"|dbeFV47A" n DK_KIND_BUTTON(u"FV47A" n) u"|dbeFV47B" n u"|dbeFV47B" n u"A|dbeFV47C" n \
    u"|dbeFV47C" n u"A|dbeFV47D" n currency u"|dbeFV47E" n u"|abtnFV47E" n u">abtnSPClick~Способ платежа"
// The currency argument brings its own leading bar, so an empty one leaves no blank entry in the
// row. For n of 2 the sum dbeFV47D2 is followed by dbeFV47D02 and then dbeFV47E2; row 1 calls
// DK_BOX47 directly and goes from dbeFV47D1 straight to dbeFV47E1.
#define DK_BOX47_ROW(n) DK_BOX47(n, u"|dbeFV47D0" n)

// A row of sums to pay: kind, currency, rate and sum.
#define DK_TO_PAY(stem)                                                                                     \
    u"lab:L" stem u"'" stem u"|dbe" stem u"1" DK_KIND_BUTTON(stem u"1") u"|dbe" stem u"2|abtn" stem \
    u"2>abtnValClick|dbe" stem u"3|dbe" stem u"4"

// A penalty row: kind, currency and penalty sum.
#define DK_PENALTY(stem)                                                                            \
    u"dbe" stem u"1" DK_KIND_BUTTON(stem u"1") u"|dbe" stem u"2|abtn" stem u"2>abtnValClick|dbe" stem \
    u"3"

// A guarantee row: the kind of security, its payment kind, sum, the granting document, credit rate,
// interest and due date.
#define DK_GUARANTEE(stem)                                                                                    \
    u"dbe" stem u"1|abtn" stem u"1>abtnMKClick~Вид обеспечения уплаты платежей|dbe" stem u"2" DK_KIND_BUTTON( \
        stem u"2") u"|dbe" stem u"3|dbe" stem u"4|dbe" stem u"5|dbe" stem u"6|dbe" stem u"7"

// Bars separate the entries; a handler name follows the angle bracket and a hint follows the
// tilde. Handler names are plain text here, so renaming a handler means changing these tables as
// well.
const TBoxRow kDkCommon[] = {
    {u"Общие данные",
     u"lab:LK3'Курс ЕВРО|dbeK3~Курс ЕВРО|lab:LK5'Курс валюты договора|dbeK5~Курс валюты договора|"
     u"lab:LK4'Валюта договора|dbeK4~Код валюты договора|abtnK4>abtnK4Click|lab:LK6'ИНН налогоплательщика|"
     u"dbeK6~Код ИНН налогоплательщика|abtnK6>abtnK6Click|lab:LK21'Листов ГТД|dbeK21~Общее количество листов ГТД|"
     u"lab:LK22'Товаров в ГТД|dbeK22~Количество товаров в ГТД|lab:LFND'Справочный номер ГТД|"
     u"dbeFND~Справочный номер ГТД|lab:LFV54A'Дата заполнения|dbeFV54A~Дата заполнения|"
     u"abtnGR54A>abtnGR54AClick|abtnType>abtnTypeClick"},
};

// A box 47 row neither begins nor ends with a bar, hence the separate bars between the macros. The
// numbers run from 1 to 5, then 7 and 8, and are part of the control names, so renumbering a row
// renames its fields.
const TBoxRow kDkGoods[] = {
    {u"Товар", u"lab:LK8'Товар|combo:dbeK8!Change=dbeK8Change~Общие суммы к уплате"},
    {u"47. Исчисление платежей",
     DK_BOX47(u"1", u"") u"|" DK_BOX47_ROW(u"2") u"|" DK_BOX47_ROW(u"3") u"|" DK_BOX47_ROW(u"4") u"|"
     DK_BOX47_ROW(u"5") u"|" DK_BOX47_ROW(u"7") u"|" DK_BOX47_ROW(u"8")},
    {u"Акцизные марки",
     u"lab:LK7M2'Количество|dbeK7M2~Количество акцизных марок|lab:LK7M3'Цена (ЕВРО)|"
     u"dbeK7M3~Цена одной акцизной марки (ЕВРО)|lab:LK7M4'Уплачено|dbeK7M4~Сумма, уплаченная за акцизные марки."},
    {u"Для отметок таможни",
     u"dbePRIM1~Для отметок таможни|dbePRIM2~Для отметок таможни|dbePRIM3~Для отметок таможни|"
     u"dbePRIM4~Для отметок таможни|dbePRIM5~Для отметок таможни|dbePRIM6~Для отметок таможни"},
};

// The digit a macro appends is the column: stem K101 gives dbeK1011 to dbeK1017, and stem K91
// gives dbeK911 to dbeK913. Rows to pay bring a label with the stem as its caption; penalty and
// guarantee rows have none.
const TBoxRow kDkSums[] = {
    {u"Суммы к уплате",
     DK_TO_PAY(u"K8R") u"|" DK_TO_PAY(u"K8V") u"|" DK_TO_PAY(u"K8P") u"|" DK_TO_PAY(u"K8A") u"|" DK_TO_PAY(u"K8N")
     u"|" DK_TO_PAY(u"K8PD") u"|" DK_TO_PAY(u"K8PS") u"|lab:LK8M4'Акцизные марки|dbeK8M4"},
    {u"Пени",
     u"check:dbeK9'просрочка|lab:LK9A'Дней просрочки|dbeK9A|" DK_PENALTY(u"K91") u"|" DK_PENALTY(u"K92") u"|"
     DK_PENALTY(u"K93") u"|" DK_PENALTY(u"K94") u"|" DK_PENALTY(u"K95") u"|" DK_PENALTY(u"K97") u"|"
     DK_PENALTY(u"K98")},
    {u"Отсрочка, рассрочка",
     u"check:dbeK10'отсрочка|check:dbeK10A'&Дополнительно|lab:LK10B'Дней отсрочки|"
     u"dbeK10B~Количество дней отсрочки, рассрочки платежей|" DK_GUARANTEE(u"K101") u"|" DK_GUARANTEE(u"K102") u"|"
     DK_GUARANTEE(u"K103") u"|" DK_GUARANTEE(u"K107") u"|" DK_GUARANTEE(u"K108")},
};

const TBoxRow kDkMore[] = {
    {u"Результаты контроля",
     u"check:dbeK110'Данные, заявленные в ГТД, совпадают с расчетами таможенного органа|"
     u"check:dbeK111'Норм-е завершение контроля|check:dbeK112'Подлежит доплате|lab:LK112A'Срок доплаты|"
     u"dbeK112A~Срок доплаты|check:dbeK113'Выпуск запрещен|check:dbeK114'Отметка о наличии протокола|"
     u"lab:LK114A'Протокол|dbeK114A|dbeK114B"},
    {u"Должностное лицо таможни", u"dbeK115|dbeKPECH1|dbeK115A"},
    {u"Протокол расхождений", u"check:dbeK121'Наличие замечаний|dbeK122|dbeK122A"},
    {u"Должностное лицо проверки", u"dbeK123|dbeKPECH2|dbeK123A"},
    {u"Ошибки", u"check:dbeK124'Признак ошибки ДК|check:dbeK125'Признак ошибки для ОТП"},
};

// Each page takes its length from the same array it points to, so a box added to a table above is
// counted without a change here.
const TBoxPageRows kDkPages[] = {
    {u"&Общее", kDkCommon, std::size(kDkCommon)},
    {u"&Товары", kDkGoods, std::size(kDkGoods)},
    {u"&Суммы платежей", kDkSums, std::size(kDkSums)},
    {u"&Дополнительно", kDkMore, std::size(kDkMore)},
};

// A name ending in an opening brace starts a menu and a lone closing brace ends it, so the braces
// must stay balanced.
const TBoxMenuRow kDkMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuPlat{", u"Платежки", 0, nullptr},
    {u"N3", u"Привязки", 0, u"N3Click"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

void TfrmDKView::buildLayout() {
    buildWindow(kDkPages, std::size(kDkPages), kDkMenu, std::size(kDkMenu));
    // The action is looked up by the name given in kDkMenu, so this has to come after buildWindow.
    // If no such item exists, the shortcut is simply not set.
    if (QAction* links = action(u"N3"_s))
        links->setShortcut(QKeySequence(Qt::Key_F3));
}
