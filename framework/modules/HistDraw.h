// The drawing of a chart field on the page being rendered: an axis (a scale from Min to Max along the
// bottom or the left edge, with grid lines, labels, ticks and the axis line) or a graph (one series as
// bars, a polyline, error bars, dots and labels, scaled into the rectangle). Real coordinates become
// pixels by rounding halves to even.
#pragma once

#include "framework/document/Udocfld.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"

#include <QString>

#include <initializer_list>

namespace hist {

// The field rectangle as left, top, right and bottom.
struct Box {
    int Left, Top, Right, Bottom;
};

// The "SubType" of the field decides: 0 an axis, 1 a graph, anything else nothing.
void DrawChartFld(vcl::Canvas& Canvas, const qor::TDocFld& Fld);
void DrawAxis(vcl::Canvas& Canvas, const qor::TDocFld& Fld, const Box& R);
void DrawGraph(vcl::Canvas& Canvas, const qor::TDocFld& Fld, const Box& R);

// The format when it formats the sample arguments, else the fallback: a document's format may ask for
// other arguments ("%s", "%d") or none at all.
QString CheckedFormat(const QString& Format, const QString& Fallback,
                      std::initializer_list<rtl::FormatArg> Sample);

}  // namespace hist
