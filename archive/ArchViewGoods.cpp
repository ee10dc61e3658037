// A goods item taken over from an archived document: the document chosen in a browser of its own, the
// item chosen among the document's goods, and the item loaded into the caller's goods addition, the
// assortment store told where it came from.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "core/base/DocKinds.h"
#include "core/data/MyGlobalValues.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/vcl/Cursors.h"
#include "ui/dialogs/GetGood.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// Returns false when the browser is left without a choice, a needed table is not open, no item is
// picked or addition is null; otherwise the result is that of LoadFromRecord. callerKind only
// decides whether linked sources are offered, which happens when it differs from kind.
bool LoadGoodsItemFromArchive(QWidget* owner, int kind, int callerKind, TArcAddition* addition,
                              int fillMode) {
    const vcl::BusyCursor wait;
    TfrmArchView browser(owner);
    browser.SetMode(0);
    browser.grdArchiv->setContextMenuPolicy(Qt::NoContextMenu);
    browser.FDocType = kind;
    browser.FillSourceTypes(kind != callerKind, false, false);
    browser.btnNew->setEnabled(false);
    if (browser.ShowModal() != QDialog::Accepted || !browser.FTables[0]->active())
        return false;
    // The field description table is opened only if the browser has not done so already, since its
    // work area is passed to LoadFromRecord below.
    if (!browser.szVar.active() && !OpenFieldDescTable(browser.szVar, browser.FDocType))
        return false;
    TSouz& main = *browser.FTables[0];
    // A key field set by the browser goes before the kind's usual one. Text that is not a number
    // gives 0.
    const int archiveNumber =
        main.FieldAsTrimString(browser.FKeyField.isEmpty() ? DocKeyFieldName(uint8_t(kind))
                                                           : browser.FKeyField)
            .toInt();
    const int place = main.FieldAsTrimString(u"FMESTO"_s).toInt();
    TMyGlobalValues& store = MyGlobal();
    store.ArchiveCode = QString::number(archiveNumber);
    // The goods field names must fit the kind whose tables are on show, which may differ from the
    // kind asked for; a negative FShownKind falls back to kind.
    const auto goodsKind = uint8_t(browser.FShownKind >= 0 ? browser.FShownKind : kind);
    TGoodsChoiceInfo info;
    info.ArchiveNumber = archiveNumber;
    info.Place = place;
    info.NumberField = GoodsNumberFieldName(goodsKind).left(11);
    info.CodeField = GoodsCodeFieldName(goodsKind).left(11);
    info.DescField = GoodsDescFieldName(goodsKind).left(11);
    TSouz& goods = *browser.FTables[1];
    // A closed goods table counts as choice 0, so it ends in the same way as a cancelled choice.
    browser.FChosenItem = goods.active() ? ChooseGoodsItem(&goods, info, 0) : 0;
    if (browser.FChosenItem <= 0 || !addition)
        return false;
    store.GoodNumber = QString::number(browser.FChosenItem);
    // Position i stands for FTables[i], so a closed table keeps its place as 0 instead of moving
    // the later areas up.
    TWorkAreaSet areas{};
    for (size_t i = 0; i < areas.size(); ++i)
        areas[i] = int16_t(browser.FTables[i]->active() ? browser.FTables[i]->workArea() : 0);
    return addition->LoadFromRecord(areas, int16_t(browser.szVar.workArea()), archiveNumber,
                                    browser.FChosenItem, fillMode);
}
