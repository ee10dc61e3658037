/*
 * Reads a table's structure from the memo of a catalogue record into parallel lists, one entry per
 * field, and works from them. ReadStructure has to run first, since OpenAndCompare, CreateTable
 * and CopyRecordFields take names, types and sizes from the loaded lists. CopyTableRecords needs
 * no description: it carries whole records over and lets a converter adjust each one. The sx_
 * calls act on the selected work area, so the order of the selects matters throughout.
 */
#include "core/data/FieldDescription.h"
#include "platform/win/StoredPath.h"

#include "core/data/AreaAccess.h"
#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/text/FileRoutines.h"
#include "core/text/NumberText.h"
#include "core/ui/ProgressKey.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"

#include <unistd.h>

#include <exception>

namespace {

constexpr int kItemLimit = 255;

// The types a description may name. copyField handles more letters, because it goes by the type of
// a field in an open table.
const QString kTypes = QStringLiteral("CDLMN");

// The engine's property 1013 set for the span of an open and given back afterwards.
class OpenCheckProperty {
  public:
    OpenCheckProperty() : previous_(sx_SysProp(xbase::kPropOpenCheck, 1)) {}
    ~OpenCheckProperty() { sx_SysProp(xbase::kPropOpenCheck, previous_); }
    OpenCheckProperty(const OpenCheckProperty&) = delete;
    OpenCheckProperty& operator=(const OpenCheckProperty&) = delete;

  private:
    int previous_;
};

bool askCreateRetry() {
    return rtl::ask(rtl::DlgKind::Information, QString(),
                    QStringLiteral("Cannot create file для изменения структуры."),
                    rtl::mbCancel | rtl::mbRetry, rtl::mrRetry) == rtl::mrRetry;
}

void copyField(vcl::Field& target, const vcl::Field& source) {
    // The target's type picks the conversion, so a source field of another type is read in the
    // form the target needs.
    switch (target.dataType()) {
        case 'C':
            target.setAsString(source.asString());
            break;
        case 'N':
        case 'F':
        case 'I':
        case 'Y':
        case 'B':
            if (target.dataType() == 'B' && target.size() != 8)
                target.setAsString(source.text());  // a dBase binary memo
            else if (target.decimals() == 0 && target.dataType() != 'Y')
                target.setAsInteger(RoundToInt(source.asFloat()));
            else
                target.setAsFloat(source.asFloat());
            break;
        case 'L':
            target.setAsBoolean(source.asBoolean());
            break;
        case 'D':
        case 'T':
            // A null date clears the target, so no day number is written for a date that is not
            // there.
            if (source.isNull())
                target.clear();
            else
                target.setAsDate(source.asDate());
            break;
        case 'M':
        case 'G':
        case 'P':
            target.setAsString(source.text());
            break;
        default:
            break;
    }
}

// The expression's value goes only into a field that is still empty, so a value copied by name or set
// by a converter is never overwritten.
void fillFromExpression(vcl::Field& target, TSouz& source, const QString& expression) {
    // The type of the expression's result selects the branch. In each one the target counts as
    // empty by its own zero: no text, no date, 0 or false.
    switch (source.evalType(expression)) {
        case xbase::kEvalText: {
            const QString text = source.evalString(expression);
            if (target.dataType() == 'D' || target.dataType() == 'T') {
                // The date itself, never a two-digit-year text that could change its century.
                if (target.asDate() == 0 && !text.trimmed().isEmpty()) {
                    const auto day = static_cast<int64_t>(StoredDateValue(text));
                    // Day 0 stands for no date, so the field is left empty and not given a false
                    // day.
                    if (day != 0)
                        target.setAsDate(day);
                }
            } else if (target.asString().isEmpty()) {
                target.setAsString(text);
            }
            break;
        }
        case xbase::kEvalNumber:
            if (target.asFloat() == 0) {
                const double value = source.evalNumeric(expression);
                if (target.decimals() > 0)
                    target.setAsFloat(value);
                else
                    target.setAsInteger(RoundToInt(value));
            }
            break;
        case xbase::kEvalLogical:
            if (!target.asBoolean())
                target.setAsBoolean(source.evalLogical(expression));
            break;
        default:
            break;
    }
}

}  // namespace

void TFieldDescription::Clear() {
    loaded_ = false;
    current_ = 0;
    names_.clear();
    types_.clear();
    widths_.clear();
    decimals_.clear();
    expressions_.clear();
}

void TFieldDescription::fail(int line, const QString& reason) const {
    throw ECheckStrError(QStringLiteral("Ошибка в описании структуры:\rЗапись %1; строка %2\r(%3)")
                             .arg(Catalog->recNo())
                             .arg(line)
                             .arg(reason));
}

void TFieldDescription::failField(int line, const QString& field, const QString& reason) const {
    // Field and reason go in through one arg call, so a "%1" inside the field name is not taken as
    // the place for the reason.
    throw ECheckStrError(QStringLiteral("Ошибка в описании структуры:\rЗапись %1; строка %2; поле '%3'\r(%4)")
                             .arg(Catalog->recNo())
                             .arg(line)
                             .arg(field, reason));
}

bool TFieldDescription::ReadStructure() {
    Clear();
    if (!Catalog)
        return false;
    vcl::Field* memo = Catalog->findField(MemoFieldName);
    if (!memo || memo->isNull())
        return false;
    const QString text = memo->text();
    if (text.isEmpty())
        return false;
    loaded_ = true;
    bool result = false;
    qsizetype pos = 0;
    // Cuts one fixed-width item and steps over the single separator after it. In a line, the name
    // takes offsets 0 to 9, the type 11, the width 13 to 15, the decimals 17 and 18, and the
    // expression starts at 20.
    const auto item = [&](int length) {
        const QString value = text.mid(pos, length).trimmed();
        pos += length + 1;
        return value;
    };
    while (pos < text.size()) {
        const QString name = item(10).toUpper();
        const QString type = item(1);
        const QString width = item(3);
        const QString decimals = item(2);
        // In a line ending right after the decimals, the CR at offset 19 was skipped as a
        // separator and pos is on the LF at 20. Stepping back finds that CR again; otherwise the
        // search would run to the next line's CR and take that line as the expression.
        if (pos < text.size() && text[pos] == u'\n')
            --pos;  // no expression: the separator was the line's end
        const qsizetype cr = text.indexOf(u'\r', pos);
        const qsizetype end = cr < 0 ? text.size() : cr;
        const QString expression = text.mid(pos, end - pos).left(kItemLimit);
        // The search starts from the line's end and not from the cut expression, so text beyond
        // the 255 characters is skipped with its line.
        const qsizetype lf = text.indexOf(u'\n', end);
        pos = lf < 0 ? text.size() : lf + 1;

        const int line = Count() + 1;
        // Names were made upper case above, so two that differ only in case count as a repetition.
        if (names_.contains(name))
            fail(line, QStringLiteral("Повторение поля"));
        if (type.size() != 1 || !kTypes.contains(type))
            failField(line, name, QStringLiteral("Тип поля - '") + type + QStringLiteral("' - неверен"));
        bool okWidth = false, okDecimals = false;
        const int w = width.toInt(&okWidth);
        const int d = decimals.toInt(&okDecimals);
        // A blank width or decimals item fails the conversion and stops here; a field without
        // decimals has to say 0.
        if (!okWidth || !okDecimals || w < 0 || d < 0)
            failField(line, name, QStringLiteral("Тип поля неверен"));
        names_ << name;
        types_ << type;
        widths_ << width;
        decimals_ << decimals;
        expressions_ << expression.trimmed();
        result = true;
    }
    return result;
}

void TFieldDescription::SetCurrent(int index) {
    // With 5 fields, index 9 becomes 4 and -1 becomes 0. An empty description also gives 0, which
    // is why the accessors still compare current_ with Count().
    current_ = std::max(0, std::min(index, Count() - 1));
}

QString TFieldDescription::FieldName() const {
    return current_ < Count() ? names_[current_] : QString();
}

QChar TFieldDescription::FieldType() const {
    return current_ < Count() ? types_[current_].front() : QChar(u' ');
}

int TFieldDescription::number(int index, const QStringList& list) const {
    return index < list.size() ? list[index].toInt() : 0;
}

int TFieldDescription::FieldWidth() const {
    return number(current_, widths_);
}

int TFieldDescription::FieldDecimals() const {
    return number(current_, decimals_);
}

QString TFieldDescription::FieldExpression() const {
    return current_ < Count() ? expressions_[current_] : QString();
}

// Gives 1 when the fields agree, -1 when one is absent or differs, and otherwise the open's own
// result code. After 1 or -1 the table stays open. Fields the table has beyond the description,
// and the order of the fields, do not count as a difference.
int TFieldDescription::OpenAndCompare(TSouz& table, int role, QObject* progressWindow) {
    int result = orOtherError;
    try {
        table.close();
        table.SetNormalName(CatalogTablePath(*Catalog, role));
        table.setExclusive(false);
        table.setReadOnly(false);
        table.SetSkipIfNotExist(CatalogFlag(*Catalog, QStringLiteral("CREATENULL")) ||
                                CatalogFlag(*Catalog, QStringLiteral("USERONLY")) ||
                                !CatalogText(*Catalog, QStringLiteral("USERFILE")).isEmpty());
        table.NeedTranslate = CatalogFlag(*Catalog, QStringLiteral("TRANSLATE"));
        // Lives until the end of the try block, so the property is given back before the
        // comparison starts, and also when the open throws.
        OpenCheckProperty property;
        result = table.OpenWithRetry();
    } catch (const std::exception&) {
        return orOtherError;
    }
    if (result != orDone)
        return result;
    // The field queries below carry no area number and read the selected area, so the table's area
    // is selected for the comparison.
    TSelectedArea selected(table.workArea());
    for (int i = 0; i < Count(); ++i) {
        SendProgressKey(progressWindow, (i + 1) * 100 / Count(), true);
        const std::string name = ToEngineText(names_[i]);
        if (sx_FieldNum(name) == 0)
            return -1;
        const std::string type = sx_FieldType(name);
        if (type.empty() || QChar::fromLatin1(type[0]).toUpper() != types_[i].front() ||
            sx_FieldWidth(name) != number(i, widths_) || sx_FieldDecimals(name) != number(i, decimals_))
            return -1;
        ProcessPendingEvents();
    }
    return 1;
}

// Returns the name of a new temporary table with the described fields, or an empty string when it
// could not be made. On success the file is left for the caller.
QString TFieldDescription::CreateTable(QObject* progressWindow) {
    const QString fileName = NewTempFileName();
    const std::string engineName = EngineName(fileName);
    // Each way out without a table goes through here, so no half-made file stays behind. The
    // result of unlink is ignored because the file may not exist yet.
    const auto giveUp = [&] {
        ::unlink(RealPath(fileName).toStdString().c_str());
        return QString();
    };
    for (;;) {
        int area = 0;
        try {
            area = sx_CreateNew(engineName, ToEngineText(MakeAlias(fileName)), xbase::kDriverCdx, Count());
        } catch (const std::exception&) {
            area = 0;
        }
        if (area != 0)
            break;
        if (!askCreateRetry())
            return giveUp();
    }
    bool created = true;
    try {
        for (int i = 0; i < Count() && created; ++i) {
            SendProgressKey(progressWindow, (i + 1) * 100 / Count(), true);
            created = sx_CreateField(ToEngineText(names_[i]), ToEngineText(types_[i]), number(i, widths_),
                                     number(i, decimals_));
        }
        // The call stands left of the && so that it runs even after a field was refused; swapping
        // the operands would skip it in that case.
        created = sx_CreateExec() && created;
    } catch (const std::exception&) {
        created = false;
    }
    if (!created) {
        askCreateRetry();
        return giveUp();
    }
    return fileName;
}

void CopyTableRecords(TSouz& source, TSouz& target, const TRecordConverter& converter, QObject* object,
                      QObject* progressWindow) {
    TSelectedArea selected(source.workArea());
    sx_GoTop();
    // Taken once, so records added to the source during the copy are not carried over. For an
    // empty source the loop condition fails before the division by total is reached. At record 51
    // of 200 the progress is 25.
    const uint32_t total = sx_RecCount();
    bool active = static_cast<bool>(converter);
    std::unique_ptr<TRecordFieldList> fields;
    while (!sx_Eof() && sx_RecNo() <= total) {
        SendProgressKey(progressWindow, static_cast<int>((sx_RecNo() - 1) * 100 / total), true);
        ReadRecordFields(nullptr, source.workArea(), fields);
        sx_Select(target.workArea());
        sx_AppendBlank();
        WriteRecordFields(nullptr, target.workArea(), *fields);
        // Tested for each record, so a converter that clears the flag is not called for the
        // remaining ones.
        if (active)
            converter(object, target, source, active);
        // The converter may have left another area selected, so the target is selected again
        // before the commit; the skip below needs the source back in the same way.
        sx_Select(target.workArea());
        sx_Commit();
        sx_Select(source.workArea());
        sx_Skip(1);
    }
}

// Works on the current record of both tables and neither appends nor commits. A field without an
// expression is overwritten from the source field of the same name; one with an expression is
// filled only while empty.
void CopyRecordFields(const TFieldDescription& description, TSouz& source, TSouz& target) {
    for (int i = 0; i < description.Count(); ++i) {
        ProcessPendingEvents();
        const QString& name = description.Names()[i];
        const QString& expression = description.Expressions()[i];
        try {
            vcl::Field* to = target.findField(name);
            // A described field the target lacks is passed over, so the description may name more
            // fields than the table has.
            if (!to)
                continue;
            if (expression.isEmpty()) {
                if (const vcl::Field* from = source.findField(name))
                    copyField(*to, *from);
            } else {
                fillFromExpression(*to, source, expression);
            }
        } catch (const std::exception&) {
            // This field keeps what it has; the next one is taken.
        }
    }
}
