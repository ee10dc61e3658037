/*
 * The default answer of a picker: shows nothing, chooses nothing, leaves result untouched.
 */
#include "framework/refpicker/UVisualNSI.h"

bool TVisualNSI::Select(const QString& tableName, TVarSegment* locate, TVarSegment* result,
                        TVarSegment* params) {
    (void)tableName, (void)locate, (void)result, (void)params;
    return false;
}
