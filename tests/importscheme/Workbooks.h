// The workbooks make_workbooks.py writes when the tests are built.
#pragma once

#include <QString>

inline QString workbook(const char* name) {
    return QStringLiteral(TALV_WORKBOOKS "/") + QString::fromUtf8(name);
}
