// The pages, menus and goods columns of the invoice window, as tables for the box page builder, and the
// boxes whose picker runs when they are left empty.
#include "ui/accompanying/frmSfView.h"

#include "core/ui/ExtLabelVar.h"

#include <QAction>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// An organisation block: INN with the organisation button, name, country with its button, address, and the
// account or station box with its button.
#define SF_BLOCK(n, who, last, lastHint)                                                                      \
    u"lab:LFV0" n u"L'ИНН|dbeFV0" n u"L|abtnFV0" n u"A>abtnFV01AClick~" who u" - выбор организации|"          \
    u"lab:LFV0" n u"C'Название:|dbeFV0" n u"C|lab:LFV0" n u"F'Cтрана:|dbeFV0" n u"F|abtnFV0" n                \
    u"F>abtnCountryClick~" who u" - Cтрана (выбор из справочника)|lab:LFV0" n u"E'Адрес:|dbeFV0" n u"E|"      \
    u"lab:LFV0" n u"S'" last u"|dbeFV0" n u"S|abtnFV0" n u"S>" lastHint

const TBoxRow kSfOrganisations[] = {
    {u"Поставщик", SF_BLOCK(u"1", u"Поставщик", u"№ счета", u"abtnFV01SClick~Поставщик - № счета (выбор из справочника)")},
    {u"Грузоотправитель",
     SF_BLOCK(u"2", u"Грузоотправитель", u"Ст. отправления", u"abtnFV02SClick~Грузоотправитель - станция отправления")},
    {u"Счет-фактура",
     u"lab:LFV08'Счет-фактура №|dbeFV08~Номер Счета-фактуры|lab:LFV08B'Дата счета-фактуры|dbeFV08B|"
     u"lab:LFV08C'к платежному требованию №|dbeFV08C|lab:LFV05A'Договор-заказ №|dbeFV05A|lab:LFV05D'от|dbeFV05D|"
     u"lab:LFV06'Дата отгрузки|dbeFV06|lab:LFV07A'Способ отправления|dbeFV07A|lab:LFV07D'№ квитанции/накл|dbeFV07D"},
    {u"Плательщик", SF_BLOCK(u"3", u"Плательщик", u"№ счета", u"abtnFV01SClick~Плательщик - № счета (выбор из справочника)")},
    {u"Грузополучатель",
     SF_BLOCK(u"4", u"Грузополучатель", u"Ст. назначения", u"abtnFV02SClick~Грузополучатель - станция назначения")},
    {u"Дополнения", u"memo:dbeFV09"},
};
#undef SF_BLOCK

const TBoxRow kSfGoods[] = {
    {u"Товары", u"pnl:pnlGoods"},
    {u"Подписи",
     u"lab:LFVDIRECT'Директор|dbeFVDIRECT|lab:LFVGLBUH'Бухгалтер|dbeFVGLBUH|lab:LFVDATEDOC'Дата|dbeFVDATEDOC"},
    {u"Итоги", u"lab:LFV11'Итого:|dbeFV11|lab:LFV04V'Вес:|dbeFV04V|lab:LFV04M'Мест:|dbeFV04M"},
};

const TBoxPageRows kSfPages[] = {
    {u"Организации", kSfOrganisations, std::size(kSfOrganisations)},
    {u"Товары", kSfGoods, std::size(kSfGoods)},
};

const TBoxMenuRow kSfMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuImport{", u"Загрузка", 0, nullptr},
    {u"mnuImportFromExcel", u"Загрузка из Excel", 0, u"mnuImportFromExcelClick"},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

void TfrmSfView::buildLayout() {
    buildWindow(kSfPages, std::size(kSfPages), kSfMenu, std::size(kSfMenu));
    if (QAction* item = action(u"mnuImportFromExcel"_s))
        item->setStatusTip(u"Загрузка из документа Excel в соответствии с заданной схемой"_s);
    makeGoodsGrid(findChild<QWidget*>(u"pnlGoods"_s),
                  {u"№;50;3"_s, u"Код ТН ВЭД;100;9"_s, u"Количество;100;13"_s, u"Ед.изм.;50;12"_s, u"Цена;100;13"_s,
                   u"Наименование;220;55"_s, u"Стоимость;100;13"_s},
                  {u"Добавить товар в Счет-Фактуру?"_s}, 2);
    // The taxpayer number's picker is the block's organisation button; a box with a picker runs it when
    // it is left empty, and so do the boxes named below, which have none.
    QStringList running{u"dbeFV08"_s, u"dbeFVDATEDOC"_s, u"dbeFVDIRECT"_s, u"dbeFVGLBUH"_s};
    for (const QChar n : QStringView(u"1234")) {
        const QString block = u"dbeFV0"_s + n;
        if (auto* inn = findChild<TExtLabelVar*>(block + u'L'))
            inn->SetAddButton(findChild<QWidget*>(u"abtnFV0"_s + n + u'A'));
        running << block + u'L' << block + u'C' << block + u'F' << block + u'S';
    }
    for (const QString& name : running)
        if (QWidget* box = findChild<QWidget*>(name))
            box->setProperty("RunClass", true);
}
