// The tables one document's conversion opens besides its sources: description tables under the format
// version filter (PRNOPEN), result tables made from them in the work folder (CREATEOUT) and link tables
// (LNKOPEN); and the opener they share, which answers an open's failure to its caller.
#pragma once

#include <string>

#include "converter/lib/Library.h"
#include "converter/run/ConversionFlags.h"
#include "converter/run/Printany.h"

namespace converter {

// NETUSE under the run's retries, with a table that cannot be opened answered as false and its OS code
// instead of ending the run.
bool openReporting(Library& lib, const std::string& file, const std::string& mode, const std::string& alias,
                   int& osCode);

// PRNOPEN: the description table opened read-shared as `alias`, showing only the records of the first
// version (or the second, when no record of the first holds a field), on its first record.
bool prnOpen(Library& lib, const std::string& file, const std::string& alias, const VersionPair& versions,
             int& osCode);

// CREATEOUT: description table n opened as Prn<n>; with a result file, result table n created when it
// is not there yet (one field per described field, or the structure of source table k for "k.*") and
// opened exclusively as Dst<n>.
void createOut(Library& lib, const std::string& description, const std::string& result, int n,
               const VersionPair& versions);

// LNKOPEN: link table n opened read-shared as Lnk<n> on its tag.
void lnkOpen(Library& lib, const LinkTable& link, int n);

}  // namespace converter
