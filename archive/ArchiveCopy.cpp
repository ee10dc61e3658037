/*
 * Carries records from one set of archive tables to another and rebuilds the target indexes
 * afterwards. A field description read from the catalogue drives each record copy, the caller's
 * finishing step then overwrites keys and links, and the number helpers treat numeric and text key
 * fields alike.
 */
#include "archive/ArchiveCopy.h"

#include "archive/ArchiveMerge.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Format.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/expr/Literal.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

std::optional<tables::TFieldDescription> DescribeArchiveTable(TSouz& catalogue, TSouz& table) {
    // The name is upper-cased and, for an indexed search, padded to the width of DBNAME, so that a
    // short name cannot match as the beginning of a longer one.
    const QString name = QFileInfo(table.FileName()).completeBaseName().toUpper();
    vcl::Field* key = catalogue.findField(u"DBNAME"_s);
    if (!catalogue.active() || !key)
        return std::nullopt;
    // A catalogue whose index has not been built yet is searched record by record.
    const bool found =
        catalogue.activeOrder() != 0
            ? catalogue.seek(name.leftJustified(key->size(), u' '))
            : catalogue.locate(u"UPPER(ALLTRIM(DBNAME))=="_s +
                               QString::fromStdString(xbase::xbaseLiteral(name.toStdString())));
    if (!found)
        return std::nullopt;
    tables::TFieldDescription description;
    description.Catalog = &catalogue;
    if (!description.ReadStructure())
        return std::nullopt;
    return description;
}

// Fractions are cut toward zero: "000042" gives 42 and "12.7" gives 12.
int KeyNumber(const std::string& text) {
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    return ok ? static_cast<int>(value) : 0;
}

int FieldNumber(TSouz& table, const QString& name) {
    vcl::Field* field = table.findField(name);
    return field ? KeyNumber(field->text().toStdString()) : 0;
}

void SetNumberField(TSouz& table, const QString& name, int number) {
    vcl::Field* field = table.findField(name);
    if (!field)
        return;
    // In a text field 42 becomes "000042", or "0042" where the field holds four characters.
    if (field->isNumeric())
        field->setAsInteger(number);
    else
        field->setAsString(u"%1"_s.arg(number, std::min(6, field->size()), 10, QChar(u'0')));
}

void CopyArchiveRecord(const tables::TFieldDescription& description, TSouz& from, TSouz& to,
                       const std::function<void(TSouz&)>& finish) {
    // The finishing step runs after the fields are copied, so the numbers it sets replace the
    // copied ones.
    to.append();
    try {
        CopyRecordFields(description, from, to);
        finish(to);
        to.post();
    } catch (...) {
        to.cancel();
        throw;
    }
}

void ResetUnknownFillMode(TSouz& record, TSouz& fieldDescriptions) {
    // A fill mode of 3 needs a column MOD_3 to survive.
    if (record.findField(u"FSLKT"_s) &&
        !fieldDescriptions.findField(u"MOD_"_s + QString::number(FieldNumber(record, u"FSLKT"_s))))
        SetNumberField(record, u"FSLKT"_s, 0);
}

void RebuildTargetIndexes(const TSlotTables& target, const QString& title) {
    for (TSouz* table : target) {
        if (!table->active())
            continue;
        table->close();
        table->setExclusive(true);
        QString message;
        if (table->TryOpen(message) == orDone) {
            // sx_Reindex works on the selected area, so the previous selection is put back
            // afterwards.
            const int before = sx_Select(table->workArea());
            sx_Reindex();
            sx_Select(before);
            table->close();
        } else {
            ShowMessageForm(rtl::format(ArcMergeMessage(17), {title}), mtWarning,
                            {ArcMergeMessage(18), ArcMergeMessage(19)}, ButtonMask(bkOk));
        }
        // Shared mode returns for the next opening, whether or not the rebuild ran.
        table->setExclusive(false);
    }
}
