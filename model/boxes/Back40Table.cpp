/*
 * Builds a previous-document row's printed text from its trimmed fields: with an office code
 * FormatDocNumber lays out the whole text, otherwise the number stands alone or is followed by the
 * date, where a DateOfText result of 0 counts as no date.
 */
#include "model/boxes/Back40Table.h"

#include "core/text/DocNumber.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/Binding.h"
#include "platform/rtl/DateTime.h"

using namespace Qt::Literals::StringLiterals;

QString TBack40Table::RowText(int n) {
    if (n < 1 || n > RowCount())
        return {};
    const TBackDataItem* row = DataItem(n);
    const QString office = row->GetField(u"G40_1"_s).trimmed();
    const QString dateText = row->GetField(u"G40_2"_s).trimmed();
    const QString number = row->GetField(u"G40_3"_s).trimmed();
    const rtl::DateTime date = DateOfText(dateText);
    if (!office.isEmpty())
        return FormatDocNumber(office, number, date);
    if (date == 0)
        return number;
    return number + (DocumentsUpperCase() ? u" ОТ "_s : u" от "_s) +
           rtl::formatDateTime(u"dd.mm.yyyy"_s, date);
}
