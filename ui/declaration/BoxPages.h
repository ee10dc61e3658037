// Editor windows' pages and menus built from tables: one row a box, each control a token
// "name[#tag][>click handler][!Event=handler...]['caption][~hint]" whose class follows from its name
// ("dbe" value label, "abtn" picker button, "sbtn"/"btn"/"sb" button, "lab"/"L" label) or from a prefix
// ("memo:", "grid:", "check:", "combo:", "radio:", "tabs:", "updn:", "pnl:" a panel the rest of the row
// goes into). Every event runs a handler by name through the window's dispatcher.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class QMenuBar;
class QObject;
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
    TDocShowForm* form_;
    TRun run_;
    QStringList names_;
    QObject* ownFilter_ = nullptr;
};
