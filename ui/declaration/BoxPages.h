// Editor windows' pages and menus built from tables: one row a box, each control a token
// "name[*size][#tag][>click handler][!Event=handler...]['caption][~hint]" whose class follows from its
// name ("dbe" value label, "abtn" picker button, "sbtn"/"btn"/"sb" button, "lab"/"L" label) or from a
// prefix ("memo:", "grid:", "check:", "combo:", "radio:", "tabs:", "updn:", "pnl:" a panel the rest of the
// row goes into). Every event runs a handler by name through the window's dispatcher.
// A page whose rows give their place ("row,column,rows,columns" on a grid of 24 columns) is laid out as the
// printed form: each row a box frame with its number and title and its controls in lines ("/" starts a
// new line, ")" closes the innermost panel). A size is a width in characters, with "x" and a height in
// lines for memos and grids, and "+" lets the control take the line's spare width. Besides "pnl:",
// "roll:name@n" is a panel that shows n lines until it rolls out, "over:" one that slides in over its
// parent panel's lower lines.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class QGridLayout;
class QMenuBar;
class QTabBar;
class QObject;
class QVBoxLayout;
class QWidget;
class QStackedWidget;
class TDocShowForm;

// What an event hands its handler: the control, and for a value label's change event the old and the
// offered text and the accept flag, for a validation the valid flag.
struct TDclEvent {
    QObject* Sender = nullptr;
    const QString* OldValue = nullptr;
    QString* NewValue = nullptr;
    bool* Action = nullptr;
    bool* Valid = nullptr;
};
using TDclHandler = std::function<void(const TDclEvent& event)>;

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

class TBoxPageBuilder {
  public:
    using TRun = std::function<void(const QString& handler, const TDclEvent& event)>;
    TBoxPageBuilder(TDocShowForm* form, TRun run);

    // Plain labels with a click handler get this filter, which runs the handler named by their
    // "DclClick" property; unset, the builder's own filter does.
    QObject* ClickFilter = nullptr;

    // Each page a scroll box "ScrollBox<n>" (property "PageTitle") over a body "pgPage<n>", added to the
    // notebook.
    void BuildPages(QStackedWidget* notebook, const TBoxPageRows* pages, size_t count);
    void BuildMenus(const TBoxMenuRow* rows, size_t count, QMenuBar* bar);
    // Every handler name a control or menu item runs, in the order met.
    const QStringList& HandlerNames() const { return names_; }

  private:
    QObject* clickFilter();
    // A control of the token in the container, its events connected; nullptr for a token that is no
    // control (a panel, a line break).
    QWidget* makeControl(const TBoxToken& t, QWidget* container);
    void buildStackedRow(QWidget* body, QVBoxLayout* column, const TBoxRow& row);
    void buildFramedRow(QWidget* body, QGridLayout* grid, const TBoxRow& row);
    TDocShowForm* form_;
    TRun run_;
    QStringList names_;
    QObject* ownFilter_ = nullptr;
};

// Tabs naming a notebook's pages (the "PageTitle" of each): a click on a tab turns the page as Ctrl+Tab
// does, the window's page events deciding, and the tabs follow every turn of the page.
void LinkPageTabs(TDocShowForm* form, QTabBar* tabs, QStackedWidget* notebook);
