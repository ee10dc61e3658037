// Editor windows' pages and menus built from their tables (ui/declaration/BoxRows.h): every event of a
// control runs a handler by name through the window's dispatcher, and a page whose rows give their place
// is laid out as the printed form, each row a box frame with its number and title and its controls in
// lines.
#pragma once

#include "ui/declaration/BoxRows.h"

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
