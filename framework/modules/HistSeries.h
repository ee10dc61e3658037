// The data of a chart field: its series of values, read from a text file (one number a line), a binary
// file or a binary property of the field (consecutive little-endian doubles), and the label texts an axis
// keeps in its "Items". A series that cannot be had is empty; a value that cannot be read is 0.
#pragma once

#include "framework/document/Udocfld.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace hist {

using Series = std::vector<double>;

// A line that is no number in the program's decimal separator gives 0.
Series TextSeries(const QString& ResourceName);
// A trailing partial value is not read.
Series BinarySeries(const QByteArray& Bytes);
Series BinaryFileSeries(const QString& ResourceName);
Series PropertySeries(const qor::TDocFld& Fld, const QString& Name);

// The series of a graph field by its "DataType": Y, X and error values; an unknown type loads nothing.
struct GraphData {
    Series Y, X, Sigma;
};
GraphData LoadGraphData(const qor::TDocFld& Fld);

QByteArray SeriesBytes(const Series& Values);
// Replaces the binary property by the bytes.
void SetBinary(qor::TDocFld& Fld, const QString& Name, const QByteArray& Bytes);
const QByteArray* BinaryOf(const qor::TDocFld& Fld, const QString& Name);

// "Items": text lines kept as one binary property, CR LF between them, in Windows-1251.
QStringList ItemLines(const qor::TDocFld& Fld);
// win::CodePageError for a character the code page has not.
QByteArray ItemBytes(const QStringList& Lines);

}  // namespace hist
