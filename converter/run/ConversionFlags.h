// NASTR_CONV: the flags the customs functions read during the conversion of one document, taken from
// the settings mirror, and the format versions that filter the description records.
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

// The versions a description record may name ("|908|"): the first, and the second tried when no record
// of the first holds a field; both empty: every record holds.
struct VersionPair {
    std::string first;
    std::string second;
    bool any() const { return !first.empty() || !second.empty(); }
};

// Makes the flags private variables of the running routine (the document's conversion); `job` is the
// task's [DOC<n>] section (IZ_8_9).
void setConversionFlags(Library& lib, const xbase::Value& job);

// The pair for the scheme section's VERS ("Dizov", "Deliv", "Vyvoz"); none for another or no name.
VersionPair formatVersions(Library& lib, const std::string& vers);

}  // namespace converter
