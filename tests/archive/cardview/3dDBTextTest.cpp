/*
 * Checks a text box bound to a database field, both its painted frame and the text it shows. The
 * frame test grabs the widget into an image and samples single pixels. The data test binds the box
 * to a table that is still closed, then follows its text through opening, a move to the next
 * record and an unknown field name.
 */
#include "archive/cardview/3dDBText.h"

#include "core/data/Souz.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(T3dDBText, TheTextLiesTwoPixelsInsideASunkenFrame) {
    T3dDBText box;
    box.resize(120, 24);
    // Two pixels go on each side: 120 - 4 = 116 wide and 24 - 4 = 20 high.
    EXPECT_EQ(box.GetClientRect(), QRect(2, 2, 116, 20));
    const QImage shot = box.grab().toImage();
    const QColor shadow = box.palette().color(QPalette::Dark);
    const QColor highlight = box.palette().color(QPalette::Light);
    // (0,0) and (1,1) cover both lines of the frame.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(60, 0), QPoint(0, 12)})
        EXPECT_EQ(shot.pixelColor(p).rgb(), shadow.rgb()) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(119, 23), QPoint(118, 22), QPoint(60, 23), QPoint(119, 12)})
        EXPECT_EQ(shot.pixelColor(p).rgb(), highlight.rgb()) << p.x() << "," << p.y();
    EXPECT_NE(shot.pixelColor(60, 12).rgb(), shadow.rgb());
}

TEST(T3dDBText, ShowsTheFieldOfTheCurrentRecord) {
    testsupport::TempDir dir;
    testsupport::makeDbfTable(dir.file("CARD.DBF"), {{"NAME", 'C', 10}}, {{"Первая"}, {"Вторая"}});
    TSouz table;
    table.SetNormalName(StoredPath(QString::fromStdString(dir.file("CARD.DBF"))));
    T3dDBText box;
    box.SetDataField(u"NAME"_s);
    box.SetDataSource(table.OwnDataSource());
    EXPECT_TRUE(box.text().isEmpty());  // closed
    ASSERT_EQ(table.OpenWithRetry(), 1);
    EXPECT_EQ(box.text().trimmed(), u"Первая"_s);
    table.next();
    EXPECT_EQ(box.text().trimmed(), u"Вторая"_s);
    box.SetDataField(u"NONE"_s);
    EXPECT_TRUE(box.text().isEmpty());
    table.close();
    xbase::workAreas().closeAll();
}

}  // namespace
