// The resource files a component stream is kept in: a 32-bit .res (an empty marker resource, then the
// stream as a raw-data resource named after its class) and the 16-bit header the class library's
// component resource routines put in front of a stream. Reading checks every size against the bytes left.
#pragma once

#include <string>
#include <string_view>

// The data of the first raw-data resource; EComponentStream when the bytes are no such file.
std::string_view ComponentResourceData(std::string_view file);
// A 32-bit resource file holding the stream as a raw-data resource named after the class, upper-cased.
std::string ComponentResourceFile(std::string_view className, std::string_view stream);
