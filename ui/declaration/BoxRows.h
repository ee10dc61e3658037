// The tables editor windows and printed forms are built from: one row a box, each control a token
// "name[*size][#tag][>click handler][!Event=handler...]['caption][~hint]" whose class follows from its
// name ("dbe" value label, "abtn" picker button, "sbtn"/"btn"/"sb" button, "lab"/"L" label) or from a
// prefix ("memo:", "grid:", "check:", "combo:", "radio:", "tabs:", "updn:", "pnl:" a panel the rest of the
// row goes into). A row may give its place ("row,column,rows,columns" on a grid of 24 columns), as the
// box stands on the printed form; "/" starts a new line of the box, ")" closes the innermost panel. A
// size is a width in characters, with "x" and a height in lines for memos and grids, and "+" lets the
// control take the line's spare width. Besides "pnl:", "roll:name@n" is a panel that shows n lines until
// it rolls out, "over:" one that slides in over its parent panel's lower lines.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>

struct TBoxRow {
    const char16_t* Box;
    const char16_t* Controls;
    // "row,column,rows,columns" on the page's grid; none stacks the boxes in one column.
    const char16_t* Place = nullptr;
};
struct TBoxPageRows {
    const char16_t* Title;
    const TBoxRow* Rows;
    size_t Count;
};
// Menu items: name, caption, tag, handler; a caption "-" is a separator; a name ending in "{" opens a
// sub-menu (a top-level one without a caption is a popup), "}" closes it.
struct TBoxMenuRow {
    const char16_t* Name;
    const char16_t* Caption;
    int Tag;
    const char16_t* Handler;
};

struct TBoxToken {
    QString Kind;
    QString Name;
    int Tag = 0;
    QString Click;
    QList<QPair<QString, QString>> Events;
    QString Caption;
    QString Hint;
    // The size asked for: characters wide (0: the control's own), lines high, whether it stretches; and
    // the lines a rolling panel shows.
    int Width = 0;
    int Lines = 0;
    bool Stretch = false;
    int RolledInLines = 0;
};
TBoxToken ParseBoxToken(QString text);
