#include "ui/kit/frmGetVal.h"

#include "core/data/NsiTables.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kCurrencyBook = 1;  // USERVAL.DBF among the shared reference tables
}

TfrmGetVal::TfrmGetVal(QWidget* parent)
    : TRecordPicker(u"Выбор валюты"_s,
                    {{u"KOD"_s, u"Код"_s}, {u"BUK"_s, u"Букв."_s}, {u"KRNAIM"_s, u"Наименование"_s}}, parent) {
    setObjectName(u"frmGetVal"_s);
}

QString TfrmGetVal::Execute(int mode, const QString& code) {
    if (mode != gvChoose)
        return QString();
    TSouz* table = OpenNsiTable(kCurrencyBook, false);
    if (!table || !table->active())
        return QString();
    // The book is shared with the currency boxes, which expect it where they left it.
    const uint32_t recNo = table->recNo();
    TfrmGetVal form;
    form.Fill(*table);
    if (recNo > 0)
        table->go(recNo);
    form.Locate(code);
    const QStringList chosen = form.Run();
    return chosen.isEmpty() ? QString() : chosen[0];
}
