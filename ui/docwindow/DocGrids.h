// What the document window's grids share with their tests: the constants book that F8 opens in a text
// cell, the picture of a number cell and the clipboard text of grid rows.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The constants book for a cell editor; the program's book unless a test puts its own.
std::function<bool(QWidget* editor)>& GridConstantsBook();

// "#" for each of the width's places, the decimals after the decimal point ("#######.##" for 10 and 2).
QString GridNumberMask(int width, int dec);

// The clipboard text of grid rows: the grid's class name and CR LF, then per row its cells as column
// name, character 3 and text, separated by two characters 1, each row ended by two characters 2 and CR
// LF; the marked rows' text lacks the last row's ending.
QString GridRowsText(const QString& className, const QList<QStringList>& rows, const QStringList& names, bool marked);
