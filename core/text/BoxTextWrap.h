// Splitting a long box text between the printed box of the front sheet and the back sheet ("оборот").
// The box takes at most seven lines, its first two narrower than the rest; what does not fit goes to the
// back sheet paragraph by paragraph, and the front then ends with the remark "см. на обороте".
#pragma once

#include <QString>
#include <QStringList>

// Line widths of the printed box, in characters.
constexpr int kBoxNarrowWidth = 65;
constexpr int kBoxWideWidth = 83;

// The front-sheet lines of the paragraphs: whole paragraphs wrapped while they fit in six lines (seven
// for the last paragraph when extraBackLines is empty), then "см. на обороте" when the back sheet gets
// anything.
QStringList WrapFrontLines(const QStringList& paragraphs, const QStringList& extraBackLines);
// The back-sheet lines: the paragraphs that did not fit, unwrapped, one line each, then extraBackLines,
// which go to the back sheet in any case.
QStringList WrapBackLines(const QStringList& paragraphs, const QStringList& extraBackLines);
