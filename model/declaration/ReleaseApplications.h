// A cargo declaration built from conditional release applications: the last application gives the
// document, the goods of every application are read, goods with one commodity code and unit are merged
// (wine and similar goods never), each goods item takes the back-side records of the goods it came
// from and one box 44 reference to each application, and the declaration is then set up as an import
// for home use (regime 40) dated by the earliest application.
#pragma once

#include <QString>

#include <cstdint>

class TDclMainInternal;
class TLTable;
struct TConvertRequest;

// The record of the back-side table equal to the given one, scanned from the start among the records
// of the box and goods number that hold data: with a date, one whose data holds both the data and the
// date; for box 44, one whose document lines G4401, G4402, G442 and G443 are those of the data; else one
// whose data is the data, case aside. 0 when there is none; the table is left on the record found.
uint32_t FindBackRecord(TLTable& table, const QString& box, int goodsNumber, const QString& date,
                        const QString& data);

// The build itself. The request's first parameter holds the record numbers of the chosen applications
// in their archive's main table; none raises EInvalidConversion. Both modules' tables are closed on
// every way out.
void BuildDeclarationFromApplications(TDclMainInternal& doc, const TConvertRequest& request);
