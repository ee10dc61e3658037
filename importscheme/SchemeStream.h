// A scheme as a binary component stream and back: the scheme object with its stored properties in
// declaration order, defaults left out, and reading that applies each property through the model's
// setters in stream order, so anchors are recorded against the bounds read before them.
#pragma once

#include <string>
#include <string_view>

class TImportSchema;

std::string SchemeToBinary(const TImportSchema& schema);
// Unknown properties, values of the wrong kind and broken streams raise EComponentStream; what was read
// before stays applied.
void ReadSchemeBinary(std::string_view binary, TImportSchema& schema);
// The text form of a scheme's binary stream ("." as decimal separator whatever the locale).
std::string SchemeToText(std::string_view binary);
