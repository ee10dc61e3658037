// The template records' exchange with the editors' tables: a table is filled from a list (its earlier
// records dropped) and a list is read back from every record of a table.
#include "framework/folders/UQorDocTemplate.h"

#include "platform/vcl/CustomDataset.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace qor {
namespace {

// Drops every record, then appends and posts one per item, and goes back to the first. The number of
// deletions is bounded by the records counted first, so a table that keeps showing a deleted record
// cannot hold the exchange in a loop.
template <class Items, class Put>
void fill(vcl::CustomDataset& ds, const Items& items, Put put) {
    ds.open();
    int records = 0;
    for (ds.first(); !ds.eof(); ds.next())
        ++records;
    ds.first();
    while (records-- > 0 && !ds.eof())
        ds.deleteRecord();
    for (const auto& item : items) {
        ds.append();
        put(item);
        ds.post();
    }
    ds.first();
}

void readAll(vcl::CustomDataset& ds, const std::function<void()>& take) {
    for (ds.first(); !ds.eof(); ds.next())
        take();
}

QString text(const vcl::CustomDataset& ds, const QString& name) {
    return ds.fieldValue(name).toString();
}

int number(const vcl::CustomDataset& ds, const QString& name) {
    return ds.fieldValue(name).toInt();
}

}  // namespace

void TTemplSubsInfo::SaveToDataSet(vcl::CustomDataset& ds) const {
    fill(ds, Items, [&](const TTemplSubInfo& sub) {
        ds.setFieldValue(u"SubName"_s, sub.SubName);
        ds.setFieldValue(u"SubCaption"_s, sub.SubCaption);
        ds.setFieldValue(u"SubTempl"_s, sub.SubTempl);
        ds.setFieldValue(u"ViewType"_s, int(sub.ViewType));
        ds.setFieldValue(u"EmColFld"_s, sub.EmColFld);
        ds.setFieldValue(u"Popup"_s, sub.Popup);
        ds.setFieldValue(u"PopupField"_s, sub.PopupField);
        ds.setFieldValue(u"PopupWidth"_s, sub.PopupWidth);
        ds.setFieldValue(u"PopupHeight"_s, sub.PopupHeight);
    });
}

void TTemplSubsInfo::LoadFromDataSet(vcl::CustomDataset& ds) {
    Items.clear();
    const bool popup = ds.hasField(u"Popup"_s), field = ds.hasField(u"PopupField"_s);
    const bool width = ds.hasField(u"PopupWidth"_s), height = ds.hasField(u"PopupHeight"_s);
    readAll(ds, [&] {
        TTemplSubInfo sub;
        sub.SubName = text(ds, u"SubName"_s);
        sub.SubCaption = text(ds, u"SubCaption"_s);
        sub.SubTempl = text(ds, u"SubTempl"_s);
        sub.ViewType = TQorColViewType(number(ds, u"ViewType"_s));
        sub.EmColFld = text(ds, u"EmColFld"_s);
        sub.Popup = popup && ds.fieldValue(u"Popup"_s).toBool();
        sub.PopupField = field ? text(ds, u"PopupField"_s) : QString();
        sub.PopupWidth = width ? number(ds, u"PopupWidth"_s) : 0;
        sub.PopupHeight = height ? number(ds, u"PopupHeight"_s) : 0;
        Items.push_back(sub);
    });
}

void TTemplPropsInfo::SaveToDataSet(vcl::CustomDataset& ds) const {
    fill(ds, Items, [&](const TTemplPropInfo& prop) {
        ds.setFieldValue(u"PrpName"_s, prop.Name);
        ds.setFieldValue(u"PrpType"_s, int(prop.VarType));
    });
}

void TTemplPropsInfo::LoadFromDataSet(vcl::CustomDataset& ds) {
    Items.clear();
    readAll(ds, [&] {
        TTemplPropInfo prop;
        prop.Name = text(ds, u"PrpName"_s);
        prop.VarType = TVarType(number(ds, u"PrpType"_s));
        Items.push_back(prop);
    });
}

void TTemplGridPropsInfo::SaveToDataSet(vcl::CustomDataset& ds) const {
    fill(ds, Items, [&](const TTemplGridPropInfo& prop) {
        ds.setFieldValue(u"PrpName"_s, prop.Name);
        ds.setFieldValue(u"PrpCaption"_s, prop.Caption);
        ds.setFieldValue(u"PrpSize"_s, prop.Size);
    });
}

void TTemplGridPropsInfo::LoadFromDataSet(vcl::CustomDataset& ds) {
    Items.clear();
    readAll(ds, [&] {
        TTemplGridPropInfo prop;
        prop.Name = text(ds, u"PrpName"_s);
        prop.Caption = text(ds, u"PrpCaption"_s);
        prop.Size = number(ds, u"PrpSize"_s);
        Items.push_back(prop);
    });
}

}  // namespace qor
