/*
 * Keeps one handler pointer for the whole process; a call runs it if set, then throws
 * AbstractError itself when the handler is null or returns.
 */
#include "platform/rtl/AbstractError.h"

namespace rtl {

namespace {

AbstractErrorHandler handler = nullptr;

}  // namespace

void abstractError(const AbstractClass& cls) {
    if (handler)
        handler(cls);
    throw AbstractError(QStringLiteral("Abstract Error"));
}

AbstractErrorHandler setAbstractErrorHandler(AbstractErrorHandler next) {
    const AbstractErrorHandler before = handler;
    handler = next;
    return before;
}

}  // namespace rtl
