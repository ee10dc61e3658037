// The pages, menus and goods columns of the TSD window, as tables for the box page builder.
#include "ui/accompanying/frmTsdView.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The country buttons of boxes 1, 2 and 3 share abtnCountryClick, which tells them apart by the
// sender. Long rows are cut into several literals that join into one string, so the '|' at a cut
// must stay: without it "16. Лицензия №" would run into dbeFV16 and the box would become part of
// the caption.
const TBoxRow kTsdOrganisations[] = {
    {u"1 Экспортер (наименование, адрес, страна)",
     u"lab:LFV1A'ОКПО|dbeFV1A|abtnFV1A>abtnFV1AClick~Графа 1 - выбор из справочника|lab:LFV1C'Название:|dbeFV1C|"
     u"lab:LFV1F'Cтрана:|dbeFV1F|abtnFV1F>abtnCountryClick~Графа 1 - Cтрана (выбор из справочника)|"
     u"lab:LFV1E'Адрес:|dbeFV1E"},
    {u"2 Получатель (наименование, адрес, страна)",
     u"lab:LFV2C'Название:|dbeFV2C|abtnFV2C>abtnFV2CClick~Графа 1 - выбор из справочника|lab:LFV2F'Cтрана:|dbeFV2F|"
     u"abtnFV2F>abtnCountryClick~Графа 2 - Cтрана (выбор из справочника)|lab:LFV2E'Адрес:|dbeFV2E"},
    {u"3. Cтрана:", u"dbeFV03|abtnFV03>abtnCountryClick~Графа 3 - Cтрана (выбор из справочника)"},
    {u"4 Экспедитор", u"dbeFV04|dbeFV05"},
    {u"Отгрузка",
     u"lab:LFV06D'5. Транспортный документ №|dbeFV06D|lab:LFV07'6. Дата отгрузки|dbeFV07|"
     u"lab:LFV08'7. Вагон №, 8. Контейнер|dbeFV08"},
    {u"Документы",
     u"lab:LFV09'9. Товаросопроводительный документ №|dbeFV09|lab:LFV10'10. Сертификат качества|dbeFV10|"
     u"lab:LFV11'11. Отгрузочная спецификация|dbeFV11|lab:LFV12'12. Отгрузочный лист №|dbeFV12|"
     u"lab:LFV13'13. Контракт №|dbeFV13|lab:LFV13D'Дата|dbeFV13D|lab:LFV14'14. Дополнения к контракту №|dbeFV14|"
     u"lab:LFV14D'Дата|dbeFV14D|lab:LFV15'15. Договор №|dbeFV15|lab:LFV15D'Дата|dbeFV15D|lab:LFV16'16. Лицензия №|"
     u"dbeFV16|lab:LFV16D'Дата|dbeFV16D|lab:LFV17'17. Лист №|dbeFV17|lab:LFV17SUM'Листов|dbeFV17SUM|"
     u"lab:LFV18'18. Стоимость|dbeFV18"},
};

// pnlGoods is only an empty place here; buildLayout finds it by this name to put the grid in, so a
// new name has to be changed in both spots.
const TBoxRow kTsdGoods[] = {
    {u"Товары", u"pnl:pnlGoods"},
    {u"Подписи",
     u"lab:LFVDIRECT'Директор|dbeFVDIRECT|lab:LFVGLBUH'Бухгалтер|dbeFVGLBUH|lab:LFVDATEDOC'Дата|dbeFVDATEDOC"},
    {u"25. Указанный товар соответствует по качеству условиям контракта", u"memo:dbeFV25"},
    {u"26. Примечание", u"memo:dbeFV26"},
    {u"27. Дополнительная маркировка", u"memo:dbeFV27"},
};

const TBoxPageRows kTsdPages[] = {
    {u"Организации", kTsdOrganisations, std::size(kTsdOrganisations)},
    {u"Товары", kTsdGoods, std::size(kTsdGoods)},
};

// Both menus are opened and closed with no items of their own in this table.
const TBoxMenuRow kTsdMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

void TfrmTsdView::buildLayout() {
    // Must come before makeGoodsGrid, since the panel looked up there is created from the
    // kTsdGoods table.
    buildWindow(kTsdPages, std::size(kTsdPages), kTsdMenu, std::size(kTsdMenu));
    // The nine headings stand in the order of the values in columnValue, starting with the row
    // number at 0. A column added or moved here needs the same change there, or cells would show
    // and edit the value of another heading.
    makeGoodsGrid(findChild<QWidget*>(u"pnlGoods"_s),
                  {u"№;50;15"_s, u"Товар;100;50"_s, u"Описание мест;100;15"_s, u"№ места;100;150"_s,
                   u"Количество;220;150"_s, u"Ед.изм;100;50"_s, u"Вес брутто, кг;100;15"_s,
                   u"Вес нетто, кг;100;15"_s, u"Габариты;100;15"_s},
                  {u"Добавить товар в ТСД?"_s}, 5);
}
