// What the program's grids share in look and feel: the shading of pressed title cells, the characters
// that open an in-place editor when typed, and the measures of captions and wrapped cell texts.
#pragma once

#include <QColor>
#include <QString>
#include <Qt>

class QFontMetrics;
class QPainter;
class QPlainTextEdit;
class QRect;
class QWidget;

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

// What the numeric-keypad "+", "-" and "*" do to a grid's marks.
enum class TGridMarkKey { None, MarkAll, UnmarkAll, Invert };
TGridMarkKey GridMarkKey(int key, Qt::KeyboardModifiers shift);
// Applies a keypad mark key to a grid's MarkAll, UnmarkAll or InvertMarks and consumes it; false for
// any other key or while marking is off.
template <class Grid>
bool ApplyGridMarkKey(Grid& grid, bool enabled, int& key, Qt::KeyboardModifiers shift) {
    const TGridMarkKey markKey = GridMarkKey(key, shift);
    if (!enabled || markKey == TGridMarkKey::None)
        return false;
    if (markKey == TGridMarkKey::MarkAll)
        grid.MarkAll();
    else if (markKey == TGridMarkKey::UnmarkAll)
        grid.UnmarkAll();
    else
        grid.InvertMarks();
    key = 0;
    return true;
}
// The caret of a one-line or memo editor; -1 for other controls.
int EditorCaret(const QWidget* editor);
// The text of a one-line or memo editor; the "text" property of other controls.
QString EditorText(const QWidget* editor);
// A memo editor for a cell: word-wrapped, without scroll bars or border.
QPlainTextEdit* CreateCellMemo(QWidget* parent, const QString& text);
