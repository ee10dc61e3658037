/*
 * Supplies the default dialer, which has no credentials and dials nothing, and swaps in another
 * one through SetDialer, whose object stays its caller's property.
 */
#include "exchange/comm/Dialer.h"

namespace {

TDialer* current = nullptr;

}  // namespace

bool TDialer::StoredCredentials(const QString&, QString&, QString&) {
    return false;
}

void TDialer::Dial(const QString&, const QString&, const QString&, const TDialEvents&) {}

TDialer& Dialer() {
    static TDialer none;
    return current ? *current : none;
}

void SetDialer(TDialer* dialer) {
    current = dialer;
}
