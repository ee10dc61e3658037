// The railway reference books of the waybill СМГС: the roads (ROADS.DBF), the stations (STATIONS.DBF,
// with the road ROAD and the customs office KODT of each station) and the roads of box 53 (NAMROAD.DBF),
// all in the program's reference folder under the code KOD and the name NAME. A station picker can be
// narrowed to the stations of one road.
#pragma once

#include <QString>

class TSpravValue;

inline const QString kRoadsTable = QStringLiteral("ROADS.DBF");
inline const QString kStationsTable = QStringLiteral("STATIONS.DBF");
inline const QString kBox53RoadsTable = QStringLiteral("NAMROAD.DBF");
inline const QString kRoadsCaption = QStringLiteral("Справочник железных дорог");
inline const QString kStationsCaption = QStringLiteral("Справочник ж/д станций");
inline const QString kRoadFilterCaption = QStringLiteral("Фильтр по\rжелезным дорогам");

// The filter of the stations of a road: ROAD compared for equality with the code as an xBase literal;
// empty for a blank code.
QString StationFilter(const QString& roadCode);

// A picker over the roads (or the roads of box 53) with its caption.
void SetupRoadPicker(TSpravValue* value, const QString& caption, const QString& table = kRoadsTable);
// A picker over the stations with its caption and the road and customs office shown beside each station.
void SetupStationPicker(TSpravValue* value, const QString& caption);
// The picker's filter for the road; the filter caption too when withCaption (blank for a blank road).
void SetStationFilter(TSpravValue* station, const QString& roadCode, bool withCaption);

// The name of the code in the book (ROADS.DBF or STATIONS.DBF); false when the code is not there.
bool LookupRailwayName(const QString& table, const QString& code, QString& name);
