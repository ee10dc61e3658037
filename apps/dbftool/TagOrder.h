// dbftool's dump in the order of a tag: puts the selected work area into the order a name gives.
#pragma once

#include <string>

namespace dbftool {

// `spec` is a tag of the table's structural CDX ("NAME"), of a Clipper table the NTX file of that name
// beside it, an NTX file ("VALUTA.NTX"), or a tag of another CDX file ("OTHER.CDX:NAME"). Navigation then walks that order. Throws xbase::EngineError when the file
// or tag is not there. Tables of CP866 text must be open with translation on, so that key expressions
// such as Upper() see the table's code page.
void useTagOrder(const std::string& spec);

}  // namespace dbftool
