/*
 * Connects a scheme's table descriptions with DBF files handled by the sx_ engine. A table's
 * extended properties choose the driver and translation, and TableFileName() decides where its
 * file lies. CreateTable() turns the scheme's fields into a new file, while LoadStructure() goes
 * the other way and rebuilds the fields from an existing one. The engine works on one selected
 * area at a time, so both put the caller's selection back when they end, also after an exception.
 */
#include "importscheme/DbUtils.h"

#include "importscheme/AnsiText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace {

// The position in this array is the TTableType value, so the order must follow the enum: "ttsxfox"
// matches index 1 and gives ttSXFOX.
constexpr std::array<const char*, 3> kTableTypes = {"ttSXNTX", "ttSXFOX", "ttSXNSX"};

std::string localName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

[[noreturn]] void unsupported(const QString& typeName) {
    throw rtl::Exception(
        rtl::format(QStringLiteral("Field type \"%s\" not supported by Apollo."), {typeName}));
}

// Keeps the engine's selected area as it was.
class SelectedArea {
  public:
    SelectedArea() : before_(sx_WorkArea({})) {}
    ~SelectedArea() {
        // Zero means that no area was selected before, so there is nothing to go back to.
        if (before_ > 0)
            sx_Select(before_);
    }
    SelectedArea(const SelectedArea&) = delete;
    SelectedArea& operator=(const SelectedArea&) = delete;

  private:
    int before_;
};

}  // namespace

TTableType TableTypeFromName(const QString& text, TTableType byDefault) {
    for (size_t i = 0; i < kTableTypes.size(); ++i)
        if (text.compare(QLatin1String(kTableTypes[i]), Qt::CaseInsensitive) == 0)
            return TTableType(i);
    return byDefault;
}

int DriverOfTableType(TTableType type) {
    return type == ttSXNTX ? xbase::kDriverNtx : xbase::kDriverCdx;
}

// A missing property reads as empty text, matches no identifier and gives the default, ttSXFOX.
TTableType TableTypeOf(const TDataSetArea& table) {
    return TableTypeFromName(table.ExtendedPropsList().value(QStringLiteral("TableType")));
}

bool TableTranslated(const TDataSetArea& table) {
    const QString text = table.ExtendedPropsList().value(QStringLiteral("Translated")).trimmed();
    if (text.isEmpty())
        return true;
    // Only "FALSE" in either case and "0" switch translation off; a text such as "no" leaves it
    // on.
    return text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0 && text != u"0";
}

// Three numeric types share the letter N, so the way back through FieldTypeOfDbf() loses detail:
// ftSmallint returns as ftInteger, and so does ftFloat with no decimals.
QString DbfTypeOf(vcl::TFieldType type) {
    switch (type) {
        case vcl::ftString:
            return QStringLiteral("C");
        case vcl::ftSmallint:
        case vcl::ftInteger:
        case vcl::ftFloat:
            return QStringLiteral("N");
        case vcl::ftBoolean:
            return QStringLiteral("L");
        case vcl::ftDate:
            return QStringLiteral("D");
        case vcl::ftMemo:
            return QStringLiteral("M");
        default:
            unsupported(vcl::fieldTypeName(type));
    }
}

vcl::TFieldType FieldTypeOfDbf(const QString& type, int decimals) {
    // Only the first letter counts; an empty type becomes "?" and is refused below.
    const QChar letter = type.isEmpty() ? QChar(u'?') : type.at(0).toUpper();
    switch (letter.unicode()) {
        case u'C':
            return vcl::ftString;
        case u'D':
            return vcl::ftDate;
        case u'L':
            return vcl::ftBoolean;
        case u'M':
            return vcl::ftMemo;
        case u'N':
            return decimals != 0 ? vcl::ftFloat : vcl::ftInteger;
        case u'F':
            return vcl::ftFloat;
        default:
            unsupported(type);
    }
}

QString TableFileName(const TDataSetArea& table, const QString& folder) {
    const QString stored = table.DataSetName();
    if (folder.isEmpty())
        return RealPath(stored);
    // Both separators count: "C:\Data\ord.dbf" leaves "ord.dbf". Without a separator both searches
    // give -1 and the whole name is kept.
    const qsizetype cut = std::max(stored.lastIndexOf(u'\\'), stored.lastIndexOf(u'/'));
    const QString name = stored.mid(cut + 1);
    // a hostile scheme must not reach outside the target folder
    if (!IsInsideFolderPath(name) || stored.endsWith(u':') || name.contains(u':'))
        throw rtl::Exception(
            rtl::format(QStringLiteral("Недопустимое имя таблицы \"%s\" в схеме."), {stored}));
    return RealPath(StoredFolder(folder) + name);
}

void CreateTable(const TDataSetArea& table, const QString& folder) {
    const QString file = TableFileName(table, folder);
    // An existing file is left as it is; its structure is not compared with the scheme.
    if (QFileInfo::exists(file))
        return;
    SelectedArea keep;
    const TFieldAreaList& fields = table.Areas();
    // The field count is announced first, the fields follow one by one, and sx_CreateExec() then
    // completes the table.
    if (sx_CreateNew(localName(file), "", DriverOfTableType(TableTypeOf(table)), fields.Count()) == 0)
        throw rtl::Exception(QStringLiteral("Create table failed."));
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldArea& f = *fields.Items(i);
        sx_CreateField(AnsiBytes(f.FieldName()), DbfTypeOf(f.FieldType()).toStdString(), f.FieldSize(),
                       f.FieldPrecision());
    }
    if (!sx_CreateExec())
        throw rtl::Exception(QStringLiteral("Create table failed."));
}

void LoadStructure(TDataSetArea& table, const QString& file) {
    TImportSchema* schema = table.Schema();
    TFieldAreaList& fields = table.Areas();
    for (int f = 0; f < fields.Count(); ++f) {
        TRangeList& ranges = fields.Items(f)->Areas();
        // Either branch takes the range out of this list, so the next one is again at index 0.
        // This must precede fields.Clear(), which destroys the fields together with the ranges
        // they still own.
        while (!ranges.isEmpty()) {
            TRange* r = ranges.Items(0);
            if (schema && schema->UnassignedRanges())
                schema->MoveToUnassigned(r);
            else
                ranges.Delete(0);
        }
    }
    fields.Clear();
    SelectedArea keep;
    sx_Use(localName(file), "", xbase::kOpenReadOnly, DriverOfTableType(TableTypeOf(table)));
    // Declared after sx_Use(), so a failed open closes nothing, and after keep, so the table is
    // closed before the earlier area is selected again.
    struct Closer {
        ~Closer() { sx_Close(); }
    } closer;
    sx_SetTranslate(TableTranslated(table));
    for (int i = 1; i <= sx_FieldCount(); ++i) {
        const std::string name = sx_FieldName(i);
        const QString type = QString::fromStdString(sx_FieldType(name));
        // The type is resolved before fields.Add(), so an unsupported letter raises without
        // leaving a half-filled field behind.
        const vcl::TFieldType ft = FieldTypeOfDbf(type, sx_FieldDecimals(name));
        TFieldArea* f = fields.Add();
        f->SetFieldName(AnsiText(name));
        f->SetFieldSize(sx_FieldWidth(name));
        f->SetFieldPrecision(sx_FieldDecimals(name));
        f->SetFieldType(ft);
    }
}

void LoadCaptions(TDataSetArea& table, const QString& file) {
    const std::optional<std::string> bytes = win::readFileIfExists(localName(file));
    if (!bytes)
        throw rtl::Exception(rtl::format(QStringLiteral("Файл \"%s\" не найден."), {file}));
    const QString text = AnsiText(*bytes);
    QStringList names;
    QStringList captions;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // The first "=" separates, so "PRICE=a=b" gives the caption "a=b". Lines without one are
        // skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        names << line.left(eq).trimmed();
        captions << line.mid(eq + 1).trimmed();
    }
    for (int i = 0; i < names.size(); ++i) {
        // This lookup respects case, the search below does not: with "Name=A" before "NAME=B", the
        // field NAME gets "A".
        TFieldArea* f = FieldAreaByName(&table, names[i]);
        if (!f)
            continue;
        // the first line of that name, names compared without regard to case
        for (int j = 0; j < names.size(); ++j) {
            if (names[j].compare(names[i], Qt::CaseInsensitive) == 0) {
                f->SetCaption(captions[j]);
                break;
            }
        }
    }
}
