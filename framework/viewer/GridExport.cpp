/*
 * Writes a grid's shown columns and its records to a file in one of four formats. Each export
 * makes an Export from the grid, takes the captions from it and gives Records a callback, which
 * reads the fields of the record the dataset stands on. The output is gathered in memory during
 * the walk and goes to disk only after it, so a failure on a record leaves no half-made file. The
 * dataset is the one the screen uses, so its controls are disabled during the walk and its
 * position is put back.
 */
#include "framework/viewer/GridExport.h"

#include "framework/gridviews/dxDBGrid.h"
#include "framework/viewer/XlsWriter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/Field.h"
#include "platform/win/FileOps.h"
#include "platform/win/TextCodec.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <functional>
#include <vector>

namespace {

// The columns to write and the records: each record is visited with the dataset standing on it.
struct Export {
    std::vector<TdxDBGridColumn*> columns;
    vcl::TableDataset* data = nullptr;

    // The columns and the dataset are borrowed from the grid, so an Export must not outlive it.
    // The dataset may be null, which Records checks.
    explicit Export(TdxDBGrid& grid) : columns(grid.ShownColumns()), data(grid.DataSet()) {}

    QStringList Captions() const {
        QStringList out;
        for (const TdxDBGridColumn* c : columns)
            out << c->Caption();
        return out;
    }
    // A column without a field gives an empty string, not a gap, so Values has one entry per
    // column and the values stay under their captions.
    static QString Text(const TdxDBGridColumn* c) {
        const vcl::Field* f = c->Field();
        return f ? f->displayText().trimmed() : QString();
    }
    QStringList Values() const {
        QStringList out;
        for (const TdxDBGridColumn* c : columns)
            out << Text(c);
        return out;
    }
    void Records(TdxDBGrid& grid, bool all, const std::function<void()>& visit) const {
        // Without an open dataset the callback is not run, and the export still writes a file with
        // the captions alone.
        if (!data || !data->active())
            return;
        const vcl::Bookmark back = data->getBookmark();
        data->disableControls();
        // A destructor does the restoring, so it also happens when a visit throws. Its own
        // failures are swallowed because an exception leaving a destructor would end the program.
        // The controls come back last, after the move to the old record.
        struct Restore {
            vcl::TableDataset* d;
            vcl::Bookmark b;
            ~Restore() {
                try {
                    if (d->bookmarkValid(b))
                        d->gotoBookmark(b);
                } catch (const std::exception&) {
                }
                d->enableControls();
            }
        } restore{data, back};
        if (all) {
            for (data->first(); !data->eof(); data->next())
                visit();
        } else {
            for (const vcl::Bookmark& b : grid.SelectedBookmarks()) {
                data->gotoBookmark(b);
                visit();
            }
        }
    }
};

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed open, a
// short write or a failed commit leaves an existing file as it was.
void writeWhole(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::FileCreateError(fileName, win::ownErrorWords(file.errorString()));
}

}  // namespace

void SaveToText(TdxDBGrid& grid, const QString& fileName, bool all, const QString& separator,
                const QString& left, const QString& right) {
    const Export e(grid);
    // The left and right texts enclose the whole line, not each value: with separator ";", left
    // "[" and right "]" the values 1 and 2 give [1;2].
    QString text = left + e.Captions().join(separator) + right + QStringLiteral("\r\n");
    e.Records(grid, all, [&] { text += left + e.Values().join(separator) + right + QStringLiteral("\r\n"); });
    const std::string bytes = win::fromQString(text, win::CodePage::Cp1251);
    writeWhole(fileName, QByteArray::fromStdString(bytes));
}

void SaveToHTML(TdxDBGrid& grid, const QString& fileName, bool all) {
    const Export e(grid);
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"></head>\n<body>\n<table border=\"1\">\n<tr>");
    for (const QString& c : e.Captions())
        html += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    e.Records(grid, all, [&] {
        html += QStringLiteral("<tr>");
        for (const QString& v : e.Values())
            html += QStringLiteral("<td>") + v.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    });
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    writeWhole(fileName, html.toUtf8());
}

void SaveToXLS(TdxDBGrid& grid, const QString& fileName, bool all) {
    const Export e(grid);
    TXlsWriter xls;
    const QStringList captions = e.Captions();
    for (int c = 0; c < captions.size(); ++c)
        xls.SetString(0, c, captions[c]);
    int row = 0;
    e.Records(grid, all, [&] {
        // Row 0 holds the captions, so the first record goes to row 1.
        ++row;
        for (size_t c = 0; c < e.columns.size(); ++c) {
            const vcl::Field* f = e.columns[c]->Field();
            // Numbers are taken from the field's value, not its display text. A null number leaves
            // its cell unwritten and so does not read as 0. A column without a field takes the
            // text branch.
            if (f && f->isNumeric()) {
                if (!f->isNull())
                    xls.SetNumber(row, int(c), f->asFloat());
            } else {
                xls.SetString(row, int(c), Export::Text(e.columns[c]));
            }
        }
    });
    xls.SaveToFile(fileName);
}

void SaveToXML(TdxDBGrid& grid, const QString& fileName, bool all) {
    const Export e(grid);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeStartElement(QStringLiteral("columns"));
    for (const TdxDBGridColumn* c : e.columns) {
        xml.writeStartElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("field"), c->FieldName());
        xml.writeCharacters(c->Caption());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    e.Records(grid, all, [&] {
        xml.writeStartElement(QStringLiteral("row"));
        for (const TdxDBGridColumn* c : e.columns) {
            xml.writeStartElement(QStringLiteral("cell"));
            // The field name ties a cell to its column element, as two captions may be equal.
            xml.writeAttribute(QStringLiteral("field"), c->FieldName());
            xml.writeCharacters(Export::Text(c));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
    // Closes the table element, the last one open; the rows and the column list have closed their
    // own.
    xml.writeEndElement();
    xml.writeEndDocument();
    writeWhole(fileName, bytes);
}
