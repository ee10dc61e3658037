// The viewer's grid commands through its menus: the four exports of the master grid (dialog, file read
// back, the file handed to the desktop, a cancelled dialog), the grid set-up dialog on the master and the
// detail with the views saved after it, restoring the default views, and the focused cell's colours.
#include "WindowSupport.h"
#include "XlsSupport.h"

#include "framework/gridviews/FGridSetupFormExt.h"
#include "framework/gridviews/GridSetupTree.h"
#include "framework/gridviews/Ugridviewstorage.h"
#include "framework/gridviews/dxDBGrid.h"

#include "platform/vcl/Dataset.h"
#include "platform/win/TextCodec.h"

#include "support/FormScript.h"
#include "support/UrlRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// ROWS' five records under their captions.
const QList<QStringList> kRows{{"KIND", "NAME", "QTY"}, {"", "x", "1"},  {"a", "y", "2"},
                               {"a", "z", "3"},         {"b", "w", "4"}, {"a", "v", "5"}};

// The result of open is not checked here. A missing or locked file reads as empty bytes, so the
// readers below return something that cannot equal kRows and the comparison reports it.
QByteArray readAll(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QList<QStringList> textRows(const QString& file) {
    QList<QStringList> rows;
    const QString text = win::toQString(readAll(file).toStdString(), win::CodePage::Cp1251);
    for (const QString& line : text.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.startsWith(u'|') && line.endsWith(u'|')) << line.toStdString();
        rows << line.mid(1, line.size() - 2).split(u'\t');
    }
    return rows;
}

// Lets Qt parse the page and reads the first table lying directly in the root frame, header row
// included, so the result lines up with kRows. The bytes are taken as UTF-8.
QList<QStringList> htmlRows(const QString& file) {
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(readAll(file)));
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QList<QStringList> rows;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    // A table cell has no text accessor, so its contents are selected from the
                    // first to the last position inside it. An empty cell has both at the same
                    // place and gives an empty string.
                    QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                    cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                                       QTextCursor::KeepAnchor);
                    cells << cursor.selectedText();
                }
                rows << cells;
            }
            return rows;
        }
    // A page without a table yields a readable marker, which shows up in the failure message in
    // place of an empty list.
    return {{"<no table>"}};
}

// The list starts with one empty row that collects the captions from the "column" elements; each
// "row" element then opens the next one for its cells. This relies on the columns standing before
// the first row. readElementText also consumes the end tag, so the loop goes on behind the cell.
QList<QStringList> xmlRows(const QString& file) {
    QXmlStreamReader xml(readAll(file));
    QList<QStringList> rows{{}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row")
            rows << QStringList();
        else if (xml.isStartElement() && (xml.name() == u"column" || xml.name() == u"cell"))
            rows.last() << xml.readElementText();
    }
    if (xml.hasError())
        return {{u"<error> "_s + xml.errorString()}};
    return rows;
}

// Strips the leading "=" from the third cell of each record, so "=1" becomes "1" and matches
// kRows. The caption row is skipped, and a quantity that came back without the sign stays as it
// is.
QList<QStringList> xlsRows(const QString& file) {
    QList<QStringList> rows = viewertest::ReadXls(file);
    // Numbers come back as numbers.
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (rows[r].size() == 3 && rows[r][2].startsWith(u'='))
            rows[r][2] = rows[r][2].mid(1);
    return rows;
}

using ViewerGrids = viewertest::ViewerWindow;

TEST_F(ViewerGrids, TheFourExportsOfTheMasterGrid) {
    UrlRecorder opened;
    TDocViewForm& v = OpenRows();
    vcl::TableDataset& rows = *v.Queryes()->MasterQuery->GetDataSet();
    // The grid is moved off the first record before exporting. If it stood on record 1, an export
    // that walked the rows and went back to the start would pass the position checks below.
    v.MasterGrid->View()->FocusCell(1, 3);
    const uint32_t standing = v.MasterGrid->View()->GetCurrentRecNo();
    ASSERT_NE(standing, 1u);
    const struct {
        QAction* item;
        const char* ext;
        QString filter;
        // Tells whether the export empties the dialog's file name before showing it. The XML
        // export is the exception and offers the previous name, "last".
        bool clearsName;
        std::function<QList<QStringList>(const QString&)> read;
    } cases[] = {
        {v.ExportToTxtBtn, "txt", u"Текcтовые файлы (*.txt)|*.txt"_s, true, textRows},
        {v.ExportToHTMLBtn, "htm", u"HTML файлы (*.htm)|*.htm"_s, true, htmlRows},
        {v.ExportToXLSBtn, "xls", u"Электронные таблицы Excel (*.xls)|*.xls"_s, true, xlsRows},
        {v.ExportToXML, "xml", u"XML файлы (*.xml)|*.xml"_s, false, xmlRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString file = Folder() + u"export."_s + QLatin1String(c.ext);
        v.SaveDialog1.FileName = u"last"_s;
        QString offered, suffix;
        {
            // The handler has to be queued before the trigger, because the dialog runs modally
            // inside it. The inner scope ends this script before the second one, for the cancelled
            // dialog, is set up.
            form_script::FormScript script;
            script.act([&](QDialog& d) {
                offered = v.SaveDialog1.FileName;
                auto& files = static_cast<QFileDialog&>(d);
                suffix = files.defaultSuffix();
                files.selectFile(file);
                d.accept();
            });
            c.item->trigger();
        }
        EXPECT_EQ(offered, c.clearsName ? QString() : u"last"_s);
        EXPECT_EQ(v.SaveDialog1.Filter, c.filter);
        EXPECT_EQ(v.SaveDialog1.DefaultExt, QLatin1String(c.ext));
        EXPECT_EQ(suffix, QLatin1String(c.ext));
        EXPECT_EQ(c.read(file), kRows);
        // With nothing opened the index is -1, for which value() returns an empty default, so the
        // check fails without reading outside the list.
        EXPECT_EQ(opened.opened.value(opened.opened.size() - 1), QUrl::fromLocalFile(file).toString());
        // Back on the record the grid shows.
        EXPECT_EQ(v.MasterGrid->View()->GetCurrentRecNo(), standing);
        EXPECT_EQ(rows.getBookmark().recNo, standing);

        // A cancelled dialog writes nothing and opens nothing.
        QFile::remove(file);
        const qsizetype before = opened.opened.size();
        form_script::FormScript script;
        script.act([](QDialog& d) { d.reject(); });
        c.item->trigger();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(opened.opened.size(), before);
    }
    // The XML export is hidden from the user, yet trigger() works on a hidden action, which is how
    // the loop above could run it.
    EXPECT_FALSE(v.ExportToXML->isVisible());
}

TEST_F(ViewerGrids, SettingUpTheGridsAndRestoringTheirViews) {
    TDocViewForm& v = OpenRows();
    QDir().mkpath(Folder() + u"def"_s);
    // The default view is saved while NAME is still visible. RestoreDefBtn is expected to bring
    // back this state, so the save has to come before the set-up dialog hides the column.
    GridViewSave(*v.MasterGrid, Folder() + u"def\\MasterROWS.def"_s);

    form_script::FormScript script;
    script.act([](QDialog& d) {
        auto* form = qobject_cast<TGridSetupFormExt*>(&d);
        ASSERT_NE(form, nullptr);
        const QList<QTreeWidgetItem*> name =
            form->TreeList->findItems(u"NAME"_s, Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_EQ(name.size(), 1);
        name.first()->setCheckState(1, Qt::Unchecked);
        d.accept();
    });
    v.MainGridCustomizeBtn->trigger();
    EXPECT_FALSE(v.MasterGrid->ColumnByFieldName(u"NAME"_s)->Visible());
    EXPECT_TRUE(dbpaths::fileExists(Folder() + u"\\MasterROWS.ini"_s));

    // The detail's dialog on the detail grid.
    v.tsAliases->setCurrentIndex(0);
    ASSERT_NE(v.Queryes()->DetailQuery, nullptr);
    script.act([&](QDialog& d) {
        EXPECT_NE(qobject_cast<TGridSetupFormExt*>(&d), nullptr);
        d.accept();
    });
    v.DetailGridSetupBtn->trigger();
    EXPECT_TRUE(dbpaths::fileExists(Folder() + u"\\DetailDECL.ini"_s));

    // Restoring asks first.
    questions.answer(rtl::mrNo).answer(rtl::mrYes);
    v.RestoreDefBtn->trigger();
    EXPECT_FALSE(v.MasterGrid->ColumnByFieldName(u"NAME"_s)->Visible());
    v.RestoreDefBtn->trigger();
    EXPECT_TRUE(v.MasterGrid->ColumnByFieldName(u"NAME"_s)->Visible());
    EXPECT_EQ(Asked(), QStringList(2,
                                   u"Все настройки главной и подчиненной таблиц будут сброшены в исходное "
                                   "состояние. Продолжить?"_s));
}

TEST_F(ViewerGrids, TheFocusedCellIsRedOnLightGrey) {
    TDocViewForm& v = OpenRows();
    TDrawGrid& grid = *v.MasterGrid->View();
    grid.FocusCell(1, 2);
    const QImage image = grid.grab().toImage();
    // Collects the distinct colours inside a cell, leaving out one pixel on each side so that the
    // lines between cells do not count.
    const auto colours = [&](int col, int row) {
        const QRect cell = grid.CellRect(col, row).adjusted(1, 1, -1, -1);
        QSet<QRgb> seen;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                seen << image.pixel(x, y);
        return seen;
    };
    const QRect focused = grid.CellRect(1, 2);
    // The pixel just inside the corner lies clear of the text and shows the background. Red is
    // searched for in the whole cell, and the neighbours to the right and below must lack the
    // grey, so the highlight covers one cell and not its row or column.
    EXPECT_EQ(image.pixel(focused.left() + 1, focused.top() + 1), qRgb(0xE0, 0xE0, 0xE0));
    EXPECT_TRUE(colours(1, 2).contains(qRgb(0xFF, 0, 0)));
    EXPECT_FALSE(colours(2, 2).contains(qRgb(0xE0, 0xE0, 0xE0)));
    EXPECT_FALSE(colours(1, 3).contains(qRgb(0xE0, 0xE0, 0xE0)));
}

}  // namespace
