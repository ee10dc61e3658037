/*
 * Reads a record as a named block of recoded text and looks up keyed values in it. blockLines cuts
 * the data into pairs and blockValue searches them, parsing the data again on each call.
 */
#include "converter/customs/TextBlocks.h"

#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "platform/win/CodePage.h"

namespace converter {

TextBlock textBlock(const xbase::Value& area) {
    return {trimmed(fieldValue(area, "FIELD_NAME").text),
            win::recode(fieldValue(area, "FIELD_DATA").text, win::CodePage::Cp1251, win::CodePage::Cp866)};
}

std::vector<std::pair<std::string, std::string>> blockLines(const std::string& data, char separator) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t at = 0;
    while (at < data.size()) {
        size_t end = data.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = data.size();
        const size_t cut = data.find(separator, at);
        // A separator past the line's end belongs to a later line, so this line is dropped, as is
        // the empty one between "\r" and "\n". Only the first separator cuts: "A;1;2" gives "A"
        // and "1;2".
        if (cut != std::string::npos && cut < end)
            lines.emplace_back(data.substr(at, cut - at), data.substr(cut + 1, end - cut - 1));
        at = end + 1;
    }
    return lines;
}

xbase::Value blockValue(const std::string& data, const std::string& key, char separator, const std::string& type,
                        const xbase::ExprSettings& settings) {
    for (const auto& [k, value] : blockLines(data, separator)) {
        // Keys are compared exactly, blanks and case included; the first match wins.
        if (k == key)
            return textAs(value, type, settings);
    }
    return xbase::Value();
}

}  // namespace converter
