// What the program's grids share in look and feel: the shading of pressed title cells, the characters
// that open an in-place editor when typed, and the measures of captions and wrapped cell texts.
#pragma once

#include <QColor>
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

// The colour darkened by amount on each of red, green and blue, none below 0.
QColor DarkenColor(const QColor& colour, int amount);
// A space, a digit, a Latin letter, a Cyrillic letter other than Ё, or one of " ' @ ! # $ % ^ & * ( ) - _
// № ; : ? [ ] { }.
bool IsEditorOpeningChar(QChar c);
// The widest word of a caption, in pixels.
int WidestCaptionWord(const QFontMetrics& metrics, const QString& caption);
// The height of a text word-wrapped at a width.
int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width);
// The text word-wrapped in the cell inset by 3 pixels left and right and 2 at the top.
void DrawWrappedCellText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment);
