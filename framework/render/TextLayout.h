// Word wrap of a multi-line text in a box, as the renderer lays out a text field: a word ends after a
// space or a delimiter character and keeps it, so spaces trail the line they end and count in its width;
// a word wider than the box is broken where the line still fits; an empty input line gives no line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TTxtLine {
    QString Text;
    int Y = 0;  // offset of the line's top from the box's top
};

// The lines of Lines laid out for a box BoxWidth wide, each LineHeight below the one before; Width
// measures a text.
std::vector<TTxtLine> LayoutTxt(const QStringList& Lines, int BoxWidth, int LineHeight,
                                const QString& Delimiters, const std::function<int(const QString&)>& Width);
