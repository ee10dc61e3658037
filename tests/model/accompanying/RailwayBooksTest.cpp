// The station filter of a road: the road's code as an xBase literal, so that no code changes what the
// filter does.
#include "WaybillTestSupport.h"

#include "core/data/Souz.h"

namespace {

using namespace waybilltest;

class RailwayBooksTest : public WaybillTest {
  protected:
    // The stations the filter lets through.
    QStringList stations(const QString& filter) {
        TSouz table;
        table.SetNormalName(WorkDir + kStationsTable);
        table.NeedTranslate = true;
        table.setReadOnly(true);
        EXPECT_EQ(table.OpenWithRetry(), orDone);
        table.setFilter(filter);
        QStringList names;
        for (table.first(); !table.eof(); table.next())
            names << table.FieldAsTrimString(u"NAME"_s);
        table.close();
        return names;
    }
};

TEST_F(RailwayBooksTest, TheFilterOfARoadLetsThroughItsStationsOnly) {
    struct Case {
        QString road;
        QString filter;
        QStringList stations;
    } cases[] = {
        {u"12"_s, u"ROAD==\"12\""_s, {u"Брест"_s, u"Минск"_s}},
        {u" 20 "_s, u"ROAD==\"20\""_s, {u"Бусловская"_s}},
        {u"  "_s, QString(), {u"Брест"_s, u"Бусловская"_s, u"Минск"_s}},
        // A quote in the code ends no literal: the filter stays one comparison.
        {u"1\" .OR. \"1"_s, u"ROAD=='1\" .OR. \"1'"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road.toStdString());
        EXPECT_EQ(StationFilter(c.road), c.filter);
        EXPECT_EQ(stations(StationFilter(c.road)), c.stations);
    }
}

}  // namespace
