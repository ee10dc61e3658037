/*
 * Sets up pickers over the road and station books, builds the filter that ties stations to a road,
 * and finds a name by its code through a temporary reference value.
 */
#include "model/accompanying/RailwayBooks.h"

#include "model/tree/SpravValue.h"

using namespace Qt::Literals::StringLiterals;

QString StationFilter(const QString& roadCode) {
    const QString code = roadCode.trimmed();
    // Code 20 gives ROAD== followed by the literal of 20; a blank code gives an empty filter.
    return code.isEmpty() ? QString() : u"ROAD=="_s + XbaseLiteralText(code);
}

void SetupRoadPicker(TSpravValue* value, const QString& caption, const QString& table) {
    value->TableFile = table;
    value->WindowTitle = caption;
}

void SetupStationPicker(TSpravValue* value, const QString& caption) {
    value->TableFile = kStationsTable;
    value->WindowTitle = caption;
    value->ExtraColumns = {{u"ROAD"_s, u"Код ж/д"_s, 2}, {u"KODT"_s, u"Код таможни"_s, 5}};
}

void SetStationFilter(TSpravValue* station, const QString& roadCode, bool withCaption) {
    station->ExtraFilter = StationFilter(roadCode);
    if (withCaption)
        station->FilterCaption = station->ExtraFilter.isEmpty() ? QString() : kRoadFilterCaption;
}

bool LookupRailwayName(const QString& table, const QString& code, QString& name) {
    if (code.trimmed().isEmpty())
        return false;
    TSpravValue book(u"Railway"_s, nullptr, {u"KOD"_s, u"NAME"_s}, true, false);
    book.TableFile = table;
    book.Code()->SetTextDirect(code.trimmed());
    if (!book.Lookup(0))
        return false;
    // The caller's name is written only on success, so it keeps its old text when the code is
    // blank or not found.
    name = book.NameValue()->GetText().trimmed();
    return true;
}
