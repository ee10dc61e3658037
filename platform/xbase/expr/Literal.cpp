/*
 * Writes a text value as an xBase string expression, choosing the quoting by which delimiters the
 * value lacks and splitting it at the double quotes when it lacks none.
 */
#include "platform/xbase/expr/Literal.h"

namespace xbase {

std::string xbaseLiteral(std::string_view value) {
    if (value.find('"') == std::string_view::npos)
        return "\"" + std::string(value) + "\"";
    if (value.find('\'') == std::string_view::npos)
        return "'" + std::string(value) + "'";
    if (value.find(']') == std::string_view::npos)
        return "[" + std::string(value) + "]";
    // Every delimiter occurs: the pieces between double quotes need none of them but the double quote.
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t quote = value.find('"', start);
        const std::string_view piece =
            value.substr(start, quote == std::string_view::npos ? quote : quote - start);
        // The value '"] comes out as "'"+CHR(34)+"]". An empty piece, as between two adjacent
        // double quotes, is left out and adds no "+".
        if (!piece.empty()) {
            if (!out.empty())
                out += '+';
            out += '"';
            out += piece;
            out += '"';
        }
        if (quote == std::string_view::npos)
            break;
        if (!out.empty())
            out += '+';
        out += "CHR(34)";
        start = quote + 1;
    }
    return out;
}

}  // namespace xbase
