/*
 * Ties an engine work area to a scope, with area_ at 0 meaning closed; a failed opening, Close and
 * destruction all select the earlier area again.
 */
#include "exchange/ecopy/CopyArea.h"

#include "core/data/AreaAccess.h"
#include "platform/xbase/Sx.h"

TCopyArea::TCopyArea(const QString& file, int openMode, bool quiet) : previous_(sx_WorkArea({})) {
    try {
        if (OpenTableArea(file, openMode, xbase::kDriverCdx, area_) != 1)
            area_ = 0;
    } catch (...) {
        // A constructor that throws gets no destructor call, so the earlier area is selected here.
        area_ = 0;
        sx_Select(previous_);
        if (!quiet)
            throw;
    }
    if (area_ == 0)
        sx_Select(previous_);
}

TCopyArea::~TCopyArea() {
    Close();
}

void TCopyArea::Select() const {
    if (area_ != 0)
        sx_Select(area_);
}

void TCopyArea::Close() {
    if (area_ != 0) {
        sx_Select(area_);
        try {
            sx_Close();
        } catch (...) {
            // A table that cannot be closed cleanly is gone from the area all the same.
        }
        area_ = 0;
    }
    // Runs with nothing open too, so the destructor repeats it after an explicit Close.
    sx_Select(previous_);
}

bool AreaAtEnd() {
    return sx_Eof() || sx_RecNo() > sx_RecCount();
}
