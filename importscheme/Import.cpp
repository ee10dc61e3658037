/*
 * Writes the records computed from a workbook into the DBF tables of a scheme. ImportData()
 * prepares one dataset per table and passes each pair to writeTable(), which opens the target
 * through TargetTable and moves through both record by record. ValueWriter converts one text to
 * the type of the field in the engine's current record. The helpers act on the area the engine has
 * selected, so the target must stay selected while records are written. Errors leave as
 * exceptions, and the destructors then close the table and restore the selection.
 */
#include "importscheme/Import.h"

#include "importscheme/AnsiText.h"
#include "importscheme/DbUtils.h"
#include "importscheme/ModuleWindow.h"
#include "importscheme/Progress.h"
#include "importscheme/SchemedData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"

#include <QFile>

#include <cmath>

namespace {

// One target table open in its own work area for the length of the run on it.
class TargetTable {
  public:
    // The earlier area is noted in the initializer, before sx_Use() below opens the table and
    // changes the selection.
    TargetTable(const QString& file, const TDataSetArea& table) : before_(sx_WorkArea({})) {
        area_ = sx_Use(QFile::encodeName(file).toStdString(), "", xbase::kOpenExclusive,
                       DriverOfTableType(TableTypeOf(table)));
        sx_SetTranslate(TableTranslated(table));
    }
    ~TargetTable() {
        // Selects its own area first, because sx_Close() acts on whichever area is current.
        sx_Select(area_);
        sx_Close();
        if (before_ > 0)
            sx_Select(before_);
    }
    TargetTable(const TargetTable&) = delete;
    TargetTable& operator=(const TargetTable&) = delete;

  private:
    int before_;
    int area_ = 0;
};

// Serves a single field of the current record. It keeps a reference to the table, which must
// outlive it; the record number is used only in error messages.
class ValueWriter {
  public:
    ValueWriter(const TDataSetArea& table, const QString& fieldName, int record, const QString& text)
        : table_(table), field_(fieldName), record_(record), text_(text), name_(AnsiBytes(fieldName)) {}

    void write() {
        if (sx_FieldNum(name_) == 0)
            throw rtl::Exception(rtl::format(QStringLiteral("Поле '%s' не найдено"), {field_}));
        const QString typeText = QString::fromStdString(sx_FieldType(name_)).toUpper();
        const QChar type = typeText.isEmpty() ? QChar(u'C') : typeText.front();
        const int width = sx_FieldWidth(name_);
        // Empty text is stored as a blank value whatever the type, before any parsing that could
        // refuse it. Text made only of spaces is not empty and goes on to the conversion for its
        // type.
        if (text_.isEmpty()) {
            sx_Replace(name_, type == u'M' ? xbase::kReplaceMemo : xbase::kReplaceText, std::string_view());
            return;
        }
        switch (type.unicode()) {
            case u'N':
            case u'F':
                number(width, sx_FieldDecimals(name_));
                break;
            case u'D':
                date();
                break;
            case u'L':
                logical();
                break;
            case u'M': {
                const std::string bytes = AnsiBytes(text_);
                sx_Replace(name_, xbase::kReplaceMemo, std::string_view(bytes));
                break;
            }
            default: {
                // The cut is made in characters and the width counts bytes; in Windows-1251 a
                // character takes one byte, so the two agree.
                const std::string bytes = AnsiBytes(text_.left(width));
                sx_Replace(name_, xbase::kReplaceText, std::string_view(bytes));
            }
        }
    }

  private:
    [[noreturn]] void notFitting(const QString& why) const {
        throw rtl::Exception(
            rtl::format(QStringLiteral("Таблица \"%s\", поле %s, запись %d: значение \"%s\" %s"),
                        {table_.GetDisplayName(), field_, record_, text_, why}));
    }

    void number(int width, int decimals) {
        double v = 0;
        // Infinity must be refused here, since its short text "inf" could pass the width test
        // below.
        if (!rtl::tryStrToFloat(text_.trimmed(), v) || !std::isfinite(v))
            notFitting(QStringLiteral("не является числом"));
        // Formatted only to measure the room, with sign and point counted: at width 5 with 2
        // decimals, 12.3 becomes "12.30" and fits, while 123.4 becomes "123.40" and is refused.
        // The value stored is v itself.
        const QString shown = QString::number(v, 'f', decimals);
        if (shown.size() > width)
            notFitting(rtl::format(QStringLiteral("не помещается в поле шириной %d"), {width}));
        sx_Replace(name_, xbase::kReplaceDouble, v);
    }

    void date() {
        rtl::DateTime d = 0;
        if (!rtl::tryStrToDate(text_.trimmed(), d))
            notFitting(QStringLiteral("не является датой"));
        int y = 0, m = 0, day = 0;
        rtl::decodeDate(d, y, m, day);
        // DBF dates are eight digits, year first, so 5 March 2024 becomes "20240305"; zero padding
        // keeps the length fixed.
        const std::string ymd = QStringLiteral("%1%2%3")
                                    .arg(y, 4, 10, QChar(u'0'))
                                    .arg(m, 2, 10, QChar(u'0'))
                                    .arg(day, 2, 10, QChar(u'0'))
                                    .toStdString();
        sx_Replace(name_, xbase::kReplaceText, std::string_view(ymd));
    }

    void logical() {
        const QString t = text_.trimmed().toUpper();
        // Only the first character decides, so "true", "Да" and "10" all count as true.
        const QChar c = t.isEmpty() ? QChar() : t.front();
        bool v = false;
        if (c == u'T' || c == u'Y' || c == u'Д' || c == u'1')
            v = true;
        else if (!(c == u'F' || c == u'N' || c == u'Н' || c == u'0'))
            notFitting(QStringLiteral("не является логическим значением"));
        sx_Replace(name_, xbase::kReplaceLogical, v);
    }

    const TDataSetArea& table_;
    QString field_;
    int record_;
    QString text_;
    std::string name_;
};

// Writes the dataset's records over the table's; false when the user stopped.
bool writeTable(TSchemedDataSet& data, const TDataSetArea& table, const QString& folder,
                TfrmProgress& progress) {
    progress.SetText(table.GetDisplayName());
    progress.SetRange(data.RecordCount());
    const TargetTable target(TableFileName(table, folder), table);
    data.Open();
    sx_GoTop();
    int record = 0;
    for (data.first(); !data.eof(); data.next()) {
        ++record;
        // Past the last visible record a blank one is appended and filled. With 5 records in the
        // table and 7 in the dataset, 5 are overwritten and 2 appended.
        if (sx_Eof())
            sx_AppendBlank();
        for (int f = 0; f < data.FieldCount(); ++f)
            ValueWriter(table, data.FieldName(f), record, data.FullFieldValue(f, data.GetBookmark())).write();
        sx_Commit();
        sx_Skip(1);
        progress.StepIt();
        // Checked after the commit, so a stop never leaves a half-written record; returning here
        // also skips the deletion of surplus records below.
        if (progress.Aborted())
            return false;
    }
    // The position is now just after the last record written, so what remains is surplus. An empty
    // dataset leaves it at the top and deletes every visible record.
    while (!sx_Eof()) {
        sx_Delete();
        sx_Skip(1);
    }
    sx_Commit();
    return true;
}

}  // namespace

bool ImportData(TRawData& reader, TImportSchema& schema, const QString& folder, bool create) {
    // Must last for the whole run: the moves and end tests in writeTable() rely on deleted records
    // being passed over.
    const DeletedHidden hidden(true);
    TSchemedDataBase base;
    // the caller's window, while a library call runs, owns the progress window
    TfrmProgress progress(ModuleAppWindow());
    progress.setWindowTitle(QStringLiteral("Импорт данных..."));
    progress.show();
    if (create)
        for (int i = 0; i < schema.Areas().Count(); ++i)
            CreateTable(*schema.Areas().Items(i), folder);
    base.SetRawData(&reader);
    base.SetSchema(&schema);
    progress.SetText(QStringLiteral("Открытие базы данных..."));
    // Needs both the reader and the schema, so it follows the two setters.
    base.Prepare();
    // Datasets and schema tables are paired by index, so both lists must keep the same order.
    for (int i = 0; i < base.DataSets().Count(); ++i)
        if (!writeTable(*base.DataSet(i), *schema.Areas().Items(i), folder, progress))
            return false;
    return true;
}
