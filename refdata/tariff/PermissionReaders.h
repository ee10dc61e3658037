// Readers of the non-tariff measures of a goods item, one per measure tab: each empties its list and
// fills it with the items the measure table gives for the commodity code. Measure rows are ordered by
// DO; a reader soft-seeks the code and reads the rows that share the DO of the row it lands on. Items
// carry the order of their row (column CODE). A table that is none or closed reads as one without rows.
#pragma once

#include "refdata/tariff/PermissionItems.h"
#include "refdata/tariff/RateListOwner.h"

#include <QString>

class TSouz;

// Tab 0, BAZ_POSH.DBF: whether the base duty applies without preference. The rate-sign table is not read.
void ReadBaseDutyMeasures(TPermissionItems& list, TSouz* table, const QString& code, TSouz* signTable);
// Tabs 1 and 7, LCN.DBF: the required licences, else the base item alone. The permit names (key: the
// row's KSIVA as two right-aligned characters) and the issuers (key: KOD_BUR) may be none.
void ReadLicenceMeasures(TPermissionItems& list, TSouz* table, const QString& code, bool import,
                         TSouz* permitNames, TSouz* issuers);
// Tab 2, BEZOPAS.DBF: the rows valid on the rate date of the first open cargo declaration or goods
// declaration (today when it has none); the date filter stays on the table. Footnotes from BEZ_NAME.DBF.
void ReadSafetyMeasures(TPermissionItems& list, TSouz* table, const QString& code);
// Tab 3, SERTIF.DBF: the rows valid today, unless the table's filter already deals with the dates.
void ReadCodeConfirmations(TPermissionItems& list, TSouz* table, const QString& code);
// Tab 4, SERTIF_1.DBF.
void ReadOriginCertificates(TPermissionItems& list, TSouz* table, const QString& code);
// Tab 5, TAM_LAB.DBF: the rows whose OT does not lie above the code, up to the first not required.
void ReadLaboratoryMeasures(TPermissionItems& list, TSouz* table, const QString& code, bool import);
// Tab 6, VALKONTR.DBF: on import the value-control items of the range, the conditional valuation price
// and the distribution of powers for the development and preference letters of the goods item's country
// of origin (the owner's box 34 country in OKSMT.DBF; none: no such letters). Otherwise one item not
// required.
void ReadValueControl(TPermissionItems& list, TSouz* table, const QString& code, bool import,
                      const TRateListOwner* owner);
// Tab 8, ZAPRET.DBF: the bans in force today for the direction and the procedure code. The dispatch
// country is not read.
void ReadBans(TPermissionItems& list, TSouz* table, const QString& code, bool import,
              const QString& procedureCode, const QString& dispatchCountry);
