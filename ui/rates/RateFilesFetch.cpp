/*
 * Keeps one shared set of download hooks, empty until installed; callers must test a hook, as
 * calling an empty std::function throws.
 */
#include "ui/rates/RateFilesFetch.h"

TRateFilesFetch& RateFilesFetch() {
    static TRateFilesFetch fetch;
    return fetch;
}
