/*
 * Turns a workbook into in-memory text datasets. Activating the reader opens a Workbook, which
 * walks the sheets, converts each cell to text and trims the grid to its used range; the datasets
 * are then added to the list and opened together. They hold their own copies of the texts, so the
 * FreeXL handle is closed as soon as loading ends. FreeXL errors surface as one exception type
 * with the file name and reason.
 */
#include "importscheme/RawData.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <QFile>

#include <freexl.h>

#include <charconv>
#include <climits>

namespace {

// Codes without a text of their own are reported as a damaged workbook; the appended number still
// tells them apart.
QString reasonOf(int rc) {
    QString reason;
    switch (rc) {
        case FREEXL_FILE_NOT_FOUND:
            reason = QStringLiteral("файл не найден");
            break;
        case FREEXL_INVALID_CFBF_HEADER:
            reason = QStringLiteral("файл не является книгой Excel 97-2003");
            break;
        case FREEXL_INSUFFICIENT_MEMORY:
            reason = QStringLiteral("недостаточно памяти");
            break;
        default:
            reason = QStringLiteral("книга повреждена");
    }
    return rtl::format(QStringLiteral("%s (FreeXL %d)"), {reason, rc});
}

[[noreturn]] void unreadable(const QString& file, int rc) {
    throw rtl::Exception(
        rtl::format(QStringLiteral("Не удалось прочитать книгу \"%s\": %s"), {file, reasonOf(rc)}));
}

// The shortest text that reads back as the same number, with the locale's decimal separator.
QString numberText(double v) {
    char buf[64];
    // to_chars ignores the locale and writes a point, which is replaced below. The shortest form
    // of a double fits well within the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // Going through an integer drops the plus sign and leading zeros: 1e+20 becomes 1E20 and
        // 1e-07 becomes 1E-7.
        const int exponent = s.mid(e + 1).toInt();
        s = s.left(e) + u'E' + QString::number(exponent);
    }
    s.replace(u'.', rtl::formatSettings().decimalSeparator);
    return s;
}

// "YYYY-MM-DD" as "DD.MM.YYYY"; the time after it kept.
QString dateText(const QString& iso) {
    // Too short for a full date, so it is passed on unchanged. Otherwise "2024-03-05 10:20"
    // becomes "05.03.2024 10:20", with points whatever the locale's separator.
    if (iso.size() < 10)
        return iso;
    return iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4) + iso.mid(10);
}

// Null and unlisted cell types give an empty text, which sheet() treats as an unused cell.
QString cellText(const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return numberText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            return dateText(QString::fromUtf8(v.value.text_value));
        default:
            return QString();
    }
}

struct Cell {
    unsigned row;
    unsigned col;
    QString text;
};

// Owns the FreeXL handle for the time of one load; a copy would close the same handle twice.
class Workbook {
  public:
    explicit Workbook(const QString& file) : file_(file) {
        if (const int rc = freexl_open(QFile::encodeName(file).constData(), &handle_); rc != FREEXL_OK) {
            handle_ = nullptr;
            unreadable(file, rc);
        }
    }
    ~Workbook() {
        if (handle_)
            freexl_close(handle_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    std::vector<std::unique_ptr<TSheetDataSet>> sheets() {
        unsigned count = 0;
        check(freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count));
        std::vector<std::unique_ptr<TSheetDataSet>> result;
        for (unsigned s = 0; s < count; ++s)
            result.push_back(sheet(s));
        return result;
    }

  private:
    void check(int rc) const {
        if (rc != FREEXL_OK)
            unreadable(file_, rc);
    }

    // Collects the non-empty cells with their bounds, then builds the grid relative to the top
    // left one. With cells at row 2, column 1 and row 4, column 3, counted from 0, the grid has 3
    // rows and 3 columns: one text, an empty row, and two empty texts before the last.
    std::unique_ptr<TSheetDataSet> sheet(unsigned index) {
        const char* name = nullptr;
        check(freexl_get_worksheet_name(handle_, static_cast<unsigned short>(index), &name));
        const QString listed = QString::fromUtf8(name ? name : "") + u'$';
        // Dimensions and cell values are read from the active worksheet, so it must be selected
        // before either call.
        check(freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)));
        unsigned rows = 0;
        unsigned short cols = 0;
        check(freexl_worksheet_dimensions(handle_, &rows, &cols));
        std::vector<Cell> cells;
        unsigned top = UINT_MAX, left = UINT_MAX, bottom = 0, right = 0;
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                check(freexl_get_cell_value(handle_, r, static_cast<unsigned short>(c), &v));
                QString text = cellText(v);
                if (text.isEmpty())
                    continue;
                top = std::min(top, r);
                left = std::min(left, c);
                bottom = std::max(bottom, r);
                right = std::max(right, c);
                cells.push_back({r, c, std::move(text)});
            }
        }
        // Without cells the bounds keep their start values, and bottom - top + 1 would wrap to 2
        // rows.
        if (cells.empty())
            return std::make_unique<TSheetDataSet>(listed, 0, std::vector<QStringList>{});
        std::vector<QStringList> grid(bottom - top + 1);
        for (Cell& cell : cells) {
            QStringList& line = grid[cell.row - top];
            // Cells arrive row by row from left to right, so a line only grows and the append
            // lands at the right index.
            while (line.size() < qsizetype(cell.col - left))
                line << QString();
            line << std::move(cell.text);
        }
        return std::make_unique<TSheetDataSet>(listed, int(right - left + 1), std::move(grid));
    }

    QString file_;
    const void* handle_ = nullptr;
};

}  // namespace

TSheetDataSet::TSheetDataSet(const QString& name, int colCount, std::vector<QStringList> rows)
    : name_(name), colCount_(colCount), rows_(std::move(rows)) {}

QString TSheetDataSet::CellText(int col, int row) const {
    if (row < 1 || row > RowCount() || col < 1 || col > colCount_)
        return QString();
    // Lines end at their last non-empty cell; value() gives an empty text past that end.
    return rows_[size_t(row - 1)].value(col - 1);
}

bool TSheetDataSet::Prepare(QStringList& names, QStringList& labels) {
    for (int c = 1; c <= colCount_; ++c)
        names << QStringLiteral("F%1").arg(c);
    labels = names;
    return true;
}

void TRawData::SetFileName(const QString& name) {
    Close();
    fileName_ = name;
}

void TRawData::OpenFile(const QString& name) {
    // Without closing first, Open() on an active reader would return at once and keep the old
    // sheets.
    Close();
    fileName_ = name;
    Open();
}

void TRawData::SetActive(bool on) {
    if (on == active_)
        return;
    if (!on) {
        active_ = false;
        sheets_.CloseAll();
        return;
    }
    // Set before reading, so after a failed load the reader still counts as open and needs Close()
    // before another attempt.
    active_ = true;
    sheets_.CloseAll();
    sheets_.Clear();
    if (fileName_.isEmpty())
        return;
    // All sheets are read before any joins the list: a workbook that fails halfway leaves none.
    Workbook book(fileName_);
    for (auto& sheet : book.sheets())
        sheets_.AddDataSet(std::move(sheet));
    sheets_.OpenAll();
}
