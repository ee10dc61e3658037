#include "converter/runtime/WildMask.h"

namespace converter {

bool matchesWildMask(std::string_view mask, std::string_view text) {
    // One pass with a single point to come back to: the last "*" and the text position it stood for.
    // A later "*" makes the earlier one's choice final, so no position is tried twice per star.
    size_t m = 0, t = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && mask[m] == text[t]))) {
            ++m;
            ++t;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = t;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

}  // namespace converter
