/*
 * Builds the UTF-8 message of an expression error from the expression's text, the position and the
 * detail.
 */
#include "platform/xbase/expr/ExprError.h"

#include "platform/win/CodePage.h"

namespace xbase {
namespace {

std::string messageOf(const std::string& expression, int position, const std::string& detail, TextPage page) {
    const std::string text =
        win::toUtf8(expression, page == TextPage::Cp866 ? win::CodePage::Cp866 : win::CodePage::Cp1251);
    std::string m = "Ошибка в выражении \"" + text + "\"";
    // Position 0 means that no place is known, and the message then leaves it out.
    if (position > 0)
        m += " в позиции " + std::to_string(position);
    m += ": " + detail;
    return m;
}

}  // namespace

// The base class is initialized first, so messageOf() reads both strings before they are moved
// into the members.
ExprError::ExprError(ExprErrorKind kind, std::string expression, int position, std::string detail,
                     TextPage page, ExprCause cause)
    : std::runtime_error(messageOf(expression, position, detail, page)),
      kind_(kind),
      cause_(cause),
      expression_(std::move(expression)),
      position_(position),
      detail_(std::move(detail)) {}

}  // namespace xbase
