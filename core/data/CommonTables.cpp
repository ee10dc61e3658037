/*
 * ReopenTable turns an open that throws into a TEOpenTable message for the user, while the unit
 * lookup and the list loader answer failure with empty text. LoadBackPrintFields fills the global
 * BackPrintFields, which then keeps its value until the next load.
 */
#include "core/data/CommonTables.h"

#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/dbf/DbfError.h"

QString BackPrintFields;

void ReopenTable(TSouz& table, bool exclusive) {
    if (table.active())
        table.close();
    table.setExclusive(exclusive);
    // A table named through the dataset alone keeps that name.
    const bool stored = !table.FileName().isEmpty();
    // Taken before the table name is replaced below, so the error messages show the name the
    // program knows and not the real path.
    const QString full = stored ? table.GetNormalName() : table.filePath();
    try {
        if (stored) {
            // The dataset opens real paths; the stored name stays ours.
            table.setDatabaseName(QString());
            table.setTableName(RealPath(full));
        }
        table.open();
    } catch (const xbase::EngineError& e) {
        const QString code = QStringLiteral("Ошибка открытия № ") + QString::number(e.code());
        if (e.code() == xbase::kErrFileBusy)
            throw TEOpenTable(QStringLiteral("Невозможно открыть файл\r") + full + u'\r' + code);
        throw TEOpenTable(code);
    } catch (const std::exception&) {
        throw TEOpenTable(QStringLiteral("Произошла ошибка открытия базы\r") + full +
                          QStringLiteral("\rУбедитесь в правильности путей!"));
    }
}

QString UnitShortName(TSouz& unitsTable, const QString& code) {
    // The seek moves the units table's current record, and nothing puts it back.
    if (code.isEmpty() || !unitsTable.seek(code))
        return QString();
    const vcl::Field* name = unitsTable.findField(QStringLiteral("SOKR_NAME"));
    return name ? name->asString() : QString();
}

void FillFieldIfEmpty(TSouz& table, const QString& fieldName, const QString& text, bool force) {
    vcl::Field* field = table.findField(fieldName);
    if (!field || text.trimmed().isEmpty())
        return;
    // Force skips only this test: blank text has already returned, so a forced call cannot erase a
    // value.
    if (force || field->asString().trimmed().isEmpty())
        field->setAsString(text);
}

void LoadBackPrintFields() {
    BackPrintFields.clear();
    TSouz table;
    table.setReadOnly(true);
    table.SetNormalName(PrinterDir + QStringLiteral("PRTBACK.DBF"));
    if (table.OpenWithRetry() != orDone)
        return;
    table.setIndexName(QStringLiteral("PR_GR"));
    table.setScope(QStringLiteral("44"), QStringLiteral("44"));
    table.setFilter(QStringLiteral("PRINT"));
    // Rows A, Name, C and B, Sum, N give |A|Name|C|B|Sum|N|. An open table without matching rows
    // gives a single "|", a failed open an empty string.
    QString text = QStringLiteral("|");
    for (table.first(); !table.eof(); table.next())
        text += table.FieldAsTrimString(QStringLiteral("FIELDNAME")) + u'|' +
                table.FieldAsTrimString(QStringLiteral("FIELDLABEL")) + u'|' +
                table.FieldAsTrimString(QStringLiteral("FIELDTYPE")) + u'|';
    BackPrintFields = text;
}
