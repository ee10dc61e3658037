/*
 * Free functions that grids call for their look and their keys; none keeps state between calls.
 * The shading, the measures and the wrapped drawing serve painting. The character and keypad tests
 * decide whether a key starts an edit or changes marks, and the last functions read an in-place
 * editor or create one.
 */
#include "platform/widgets/GridLook.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRect>
#include <QStringList>

#include <algorithm>

QColor DarkenColor(const QColor& colour, int amount) {
    return QColor(std::max(colour.red() - amount, 0), std::max(colour.green() - amount, 0),
                  std::max(colour.blue() - amount, 0));
}

bool IsEditorOpeningChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    // А to я run without a gap from U+0410 to U+044F, while Ё (U+0401) and ё (U+0451) lie outside.
    if (u >= u'А' && u <= u'я')  // the Cyrillic alphabet without Ё and ё
        return true;
    return QStringView(u"\"'@!#$%^&*()-_№;:?[]{}").contains(c);
}

int WidestCaptionWord(const QFontMetrics& metrics, const QString& caption) {
    int widest = 0;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Measures the text alone. DrawWrappedCellText wraps at 6 pixels less than the cell's width and
// starts 2 pixels down, so a cell 100 pixels wide needs a width of 94 here and 2 added to the
// result.
int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text).height();
}

void DrawWrappedCellText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    painter.drawText(cell.adjusted(3, 2, -3, 0),
                     int(Qt::TextWordWrap | Qt::AlignTop | (horizontal ? horizontal : Qt::AlignLeft)), text);
}

TGridMarkKey GridMarkKey(int key, Qt::KeyboardModifiers shift) {
    // The main keyboard's "-" and "*" also pass IsEditorOpeningChar, so only the keypad modifier
    // separates marking from typing.
    if (!(shift & Qt::KeypadModifier))
        return TGridMarkKey::None;
    switch (key) {
        case Qt::Key_Plus:
            return TGridMarkKey::MarkAll;
        case Qt::Key_Minus:
            return TGridMarkKey::UnmarkAll;
        case Qt::Key_Asterisk:
            return TGridMarkKey::Invert;
        default:
            return TGridMarkKey::None;
    }
}

int EditorCaret(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->cursorPosition();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(editor))
        return memo->textCursor().position();
    return -1;
}

QString EditorText(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(editor))
        return memo->toPlainText();
    // A null editor fails both casts and gives an empty string.
    return editor ? editor->property("text").toString() : QString();
}

QPlainTextEdit* CreateCellMemo(QWidget* parent, const QString& text) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setPlainText(text);
    return memo;
}
