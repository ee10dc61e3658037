/*
 * Turns tables of compact text tokens into notebook pages and menus, and ties the handler names in
 * them to one callback. BuildPages picks a layout for each page, the row builders split a row's
 * controls at "|", and makeControl creates a token's widget and binds its events so that run_ gets
 * the handler's name and an event with the sender. names_ collects the handler names on the way.
 * Token order matters: an arrow looks for its label, and a memo for its tab widget, among what has
 * been made already. LinkPageTabs comes after BuildPages, since it reads the page titles stored
 * there.
 */
#include "ui/declaration/BoxPages.h"

#include "ui/declaration/BoxFrame.h"

#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the click handler of a plain label.
class TBoxLabelClicks : public QObject {
  public:
    TBoxLabelClicks(QObject* parent, TBoxPageBuilder::TRun run) : QObject(parent), run_(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Value labels are passed over here. The handler name is read at the click, so a change to
        // the property takes effect at once.
        if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) &&
            !qobject_cast<TExtLabelVar*>(watched)) {
            const QString handler = watched->property("DclClick").toString();
            if (!handler.isEmpty()) {
                TDclEvent e;
                e.Sender = watched;
                run_(handler, e);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    TBoxPageBuilder::TRun run_;
};

}  // namespace

TBoxPageBuilder::TBoxPageBuilder(TDocShowForm* form, TRun run) : form_(form), run_(std::move(run)) {}

QObject* TBoxPageBuilder::clickFilter() {
    // A filter supplied from outside wins; otherwise one object, owned by the form, is made on
    // first need and shared by this builder's plain labels.
    if (ClickFilter)
        return ClickFilter;
    if (!ownFilter_)
        ownFilter_ = new TBoxLabelClicks(form_, run_);
    return ownFilter_;
}

// Creates the widget for the token's kind, then applies the common settings: name, tag, hint and
// click handler. An unknown kind returns null, and the row builders place nothing for it. The
// bindings capture copies of run and of the handler name, so they do not need the builder to stay
// alive.
QWidget* TBoxPageBuilder::makeControl(const TBoxToken& t, QWidget* container) {
    TDocShowForm* const form = form_;
    const TRun run = run_;
    const auto runSender = [run](const QString& h, QObject* s) {
        TDclEvent e;
        e.Sender = s;
        run(h, e);
    };
    QWidget* w = nullptr;
    if (t.Kind == u"label") {
        auto* label = new TExtLabelVar(container);
        label->SetBorder(true);
        label->setMinimumSize(60, 20);
        for (const auto& [event, handler] : t.Events) {
            const QString h = handler;
            names_.append(h);
            if (event == u"Change")
                label->OnChange = [run, h](TExtLabelVar* s, const QString& old, QString& now, bool& act) {
                    // The event points at the callback's own arguments, so what a handler writes
                    // to the new text or the flag goes straight back to the label.
                    TDclEvent e{s, &old, &now, &act, nullptr};
                    run(h, e);
                };
            else if (event == u"Have")
                label->OnHaveChanged = [runSender, h](TExtLabelVar* s) { runSender(h, s); };
            else if (event == u"Valid")
                label->OnValidate = [run, h](TExtLabelVar* s, bool& valid) {
                    TDclEvent e{s, nullptr, nullptr, nullptr, &valid};
                    run(h, e);
                };
            else if (event == u"Enter")
                form->SetOnEnter(label, [runSender, h](QObject* s) { runSender(h, s); });
        }
        // A caption of the token ("Да" over a yes/no mark) stands over the label in its box.
        if (!t.Caption.isEmpty())
            label->setProperty("BoxCaption", t.Caption);
        w = label;
    } else if (t.Kind == u"memo") {
        auto* memo = new TExtMemo(container);
        memo->setMinimumSize(200, 48);
        for (const auto& [event, handler] : t.Events) {
            const QString h = handler;
            names_.append(h);
            if (event == u"Have")
                memo->OnHaveChanged = [runSender, h](TExtMemo* s) { runSender(h, s); };
            else if (event == u"Enter")
                form->SetOnEnter(memo, [runSender, h](QObject* s) { runSender(h, s); });
        }
        w = memo;
    } else if (t.Kind == u"grid") {
        auto* g = new TDrawGrid(container);
        g->setMinimumSize(300, 90);
        w = g;
    } else if (t.Kind == u"check") {
        w = new QCheckBox(t.Caption, container);
    } else if (t.Kind == u"combo") {
        auto* combo = new QComboBox(container);
        // Tag 0 makes it the window's goods combo.
        vcl::setTag(combo, 0);
        for (const auto& [event, handler] : t.Events) {
            names_.append(handler);
            // The form has one such hook, so a later combo with a Change event replaces an earlier
            // one's handler.
            if (event == u"Change")
                form->FGoodsComboOnChange = [runSender, h = handler](QObject* s) { runSender(h, s); };
        }
        w = combo;
    } else if (t.Kind == u"radio") {
        w = new QRadioButton(t.Caption, container);
    } else if (t.Kind == u"tabs") {
        auto* made = new QTabWidget(container);
        made->setMinimumHeight(80);
        w = made;
    } else if (t.Kind == u"updn") {
        auto* spin = new QSpinBox(container);
        if (!t.Click.isEmpty()) {
            names_.append(t.Click);
            // The handler gets the spin box as sender, not the new value. Because the click is
            // bound here, updn is left out of the common wiring below.
            QObject::connect(spin, &QSpinBox::valueChanged, form, [runSender, spin, h = t.Click] { runSender(h, spin); });
        }
        w = spin;
    } else if (t.Kind == u"arrow" || t.Kind == u"button") {
        // An arrow is tied to a value label further down: the first four characters of its name
        // give way to "dbe", so abcdFV2 looks for dbeFV2. The label must already exist inside the
        // form, or the arrow stays unattached.
        auto* b = t.Kind == u"arrow" ? static_cast<QAbstractButton*>(new QToolButton(container))
                                     : new QPushButton(t.Caption, container);
        if (auto* tool = qobject_cast<QToolButton*>(b)) {
            tool->setArrowType(Qt::DownArrow);
            tool->setFixedSize(18, 18);
        }
        w = b;
    } else if (t.Kind == u"lab") {
        auto* label = new QLabel(t.Caption, container);
        if (!t.Click.isEmpty())
            label->installEventFilter(clickFilter());
        w = label;
    } else {
        return nullptr;
    }
    w->setObjectName(t.Name);
    vcl::setTag(w, t.Tag);
    if (!t.Hint.isEmpty())
        w->setToolTip(t.Hint);
    if (!t.Click.isEmpty() && t.Kind != u"updn") {
        names_.append(t.Click);
        w->setProperty("DclClick", t.Click);
        // clicked comes from the user or from click(), so setting a check box from code does not
        // run the handler. Plain labels fail this cast and rely on the event filter.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            QObject::connect(b, &QAbstractButton::clicked, form, [runSender, b, h = t.Click] { runSender(h, b); });
    }
    // A picker button named after a value label is that label's add-button.
    if (t.Kind == u"arrow")
        if (auto* owner = form->findChild<TExtValueControl*>(u"dbe"_s + t.Name.mid(4)))
            owner->SetAddButton(w);
    return w;
}

namespace {

bool isBackSideMemo(const QString& name) {
    // Matches both memos that become tab pages: the plain name is the front, the one with the
    // underscore the reverse.
    return name == u"dbeFV44DESC" || name == u"dbeFV44DESC_";
}

// The size a token asks for, in the window's characters and lines.
void sizeControl(QWidget* w, const TBoxToken& t) {
    const QFontMetrics metrics(w->font());
    const int line = metrics.lineSpacing();
    if (t.Width > 0) {
        // Room for that many zeros plus 8 pixels: with zeros 7 pixels wide, a Width of 10 gives
        // 78. With Stretch this is a lower limit, otherwise a fixed width.
        const int width = metrics.horizontalAdvance(QString(t.Width, u'0')) + 8;
        if (t.Stretch)
            w->setMinimumWidth(width);
        else
            w->setFixedWidth(width);
    }
    if (t.Lines > 0) {
        const int header = qobject_cast<QTabWidget*>(w) ? metrics.height() + 12 : 0;
        // Equal minimum and maximum fix the height: 3 lines of 15 pixels give 53. A tab widget
        // gets extra height for its tab bar.
        w->setMinimumHeight(line * t.Lines + 8 + header);
        w->setMaximumHeight(line * t.Lines + 8 + header);
    } else if (qobject_cast<TExtLabelVar*>(w)) {
        w->setFixedHeight(std::max(20, metrics.height() + 6));
    }
}

// The number of a box title: what stands before its first blank. A box named by one word ("Бланк") shows
// that word as its number; a title of words ("Упрощение процедуры ...") has no number unless it starts
// with one ("7(а) Являются ли ...") or with a letter box's letter ("B ПОДРОБНОСТИ ПОДСЧЕТА").
QString boxNumberOf(const QString& title) {
    const QString first = title.section(u' ', 0, 0);
    // An empty title equals its own first word and so gives an empty number.
    const bool numbered = first == title.trimmed() || first.size() <= 2 ||
                          std::any_of(first.begin(), first.end(), [](QChar c) { return c.isDigit(); });
    return numbered ? first : QString();
}

}  // namespace

// Places a row that has no position on the form: a group box with a grid six cells wide. The
// tokens' Width, Lines and Stretch are not applied here, and line and end marks do nothing because
// makeControl returns null for them.
void TBoxPageBuilder::buildStackedRow(QWidget* body, QVBoxLayout* column, const TBoxRow& row) {
    auto* group = new QGroupBox(QString::fromUtf16(row.Box), body);
    auto* grid = new QGridLayout(group);
    QWidget* container = group;
    QGridLayout* target = grid;
    int cell = 0;
    QTabWidget* tabs = nullptr;
    for (const QString& text : QString::fromUtf16(row.Controls).split(u'|')) {
        const TBoxToken t = ParseBoxToken(text);
        if (t.Kind == u"pnl") {
            // A panel takes in the rest of the row, as nothing closes it in this layout; a further
            // panel nests inside it. Grid row 100 keeps it below the controls, which fill the rows
            // from 0.
            auto* frame = new QFrame(container == group ? static_cast<QWidget*>(group) : container);
            frame->setObjectName(t.Name);
            frame->setFrameShape(QFrame::StyledPanel);
            auto* inner = new QGridLayout(frame);
            if (container == group)
                grid->addWidget(frame, 100, 0, 1, 6);
            else
                target->addWidget(frame, 100 + cell, 0, 1, 6);
            container = frame;
            target = inner;
            cell = 0;
            continue;
        }
        QWidget* w = makeControl(t, container);
        if (!w)
            continue;
        if (tabs && isBackSideMemo(t.Name)) {
            tabs->addTab(w, t.Name == u"dbeFV44DESC" ? u"ЛИЦЕВАЯ"_s : u"ОБОРОТ"_s);
            continue;
        }
        if (auto* made = qobject_cast<QTabWidget*>(w))
            tabs = made;
        // Cells run six to a row: the seventh control has cell 6 and lands in row 1, column 0.
        target->addWidget(w, cell / 6, cell % 6);
        ++cell;
    }
    column->addWidget(group);
}

// Builds one box of the printed form. frames is a stack of open frames with the box at the bottom:
// pnl, roll and over tokens push a panel, an end token pops one, and controls go to the frame on
// top. The box itself is not popped, so a surplus end does nothing.
void TBoxPageBuilder::buildFramedRow(QWidget* body, QGridLayout* grid, const TBoxRow& row) {
    const QString title = QString::fromUtf16(row.Box);
    const QString number = boxNumberOf(title);
    auto* box = new TBoxFrame(body, TBoxFrame::Mode::Box, number, title.mid(number.size()).trimmed());
    // Place reads as row, column, row span, column span, with spans of 1 when left out: "3,12,2,6"
    // starts at row 3, column 12 and covers 2 rows and 6 columns.
    const QStringList place = QString::fromUtf16(row.Place).split(u',');
    grid->addWidget(box, place.value(0).toInt(), place.value(1).toInt(), place.value(2, u"1"_s).toInt(),
                    place.value(3, u"1"_s).toInt());
    QList<TBoxFrame*> frames{box};
    QTabWidget* tabs = nullptr;
    const auto closePanel = [&frames] {
        TBoxFrame* closed = frames.takeLast();
        // The rolled-in height is set on closing, because measuring it needs the panel's lines in
        // place.
        if (closed->FrameMode() == TBoxFrame::Mode::Rolling)
            closed->SetRolledInLines(closed->property("RolledInLines").toInt());
    };
    for (const QString& text : QString::fromUtf16(row.Controls).split(u'|')) {
        const TBoxToken t = ParseBoxToken(text);
        TBoxFrame* frame = frames.last();
        if (t.Kind == u"line") {
            frame->NewLine();
            continue;
        }
        if (t.Kind == u"end") {
            if (frames.size() > 1)
                closePanel();
            continue;
        }
        if (t.Kind == u"pnl" || t.Kind == u"roll" || t.Kind == u"over") {
            const auto mode = t.Kind == u"roll"   ? TBoxFrame::Mode::Rolling
                              : t.Kind == u"over" ? TBoxFrame::Mode::Overlay
                                                  : TBoxFrame::Mode::Panel;
            auto* panel = new TBoxFrame(frame, mode);
            panel->setObjectName(t.Name);
            panel->setProperty("RolledInLines", t.RolledInLines);
            frame->AddPanel(panel);
            frames.append(panel);
            continue;
        }
        // A box without a title of its own takes a label of the window for it.
        if (t.Kind == u"lab" && frame == box && title.isEmpty() && !box->property("TitleTaken").toBool()) {
            // The label goes to the title strip, not into a line, so it skips sizeControl and
            // AddItem. TitleTaken limits this to the first lab token directly in the box; later
            // ones become ordinary controls.
            auto* label = qobject_cast<QLabel*>(makeControl(t, box));
            box->SetTitleLabel(label);
            box->setProperty("TitleTaken", true);
            continue;
        }
        QWidget* w = makeControl(t, frame);
        if (!w)
            continue;
        sizeControl(w, t);
        if (tabs && isBackSideMemo(t.Name)) {
            tabs->addTab(w, t.Name == u"dbeFV44DESC" ? u"ЛИЦЕВАЯ"_s : u"ОБОРОТ"_s);
            continue;
        }
        if (auto* made = qobject_cast<QTabWidget*>(w))
            tabs = made;
        // A value label without a width fills the spare room of its line; one with a width grows
        // only if the token asks for it.
        const bool stretches = t.Stretch || (t.Width == 0 && t.Kind == u"label");
        frame->AddItem(w, stretches ? 1 : 0);
    }
    // Panels still open at the end of the row are closed here, so rolling ones get their height.
    while (frames.size() > 1)
        closePanel();
}

void TBoxPageBuilder::BuildPages(QStackedWidget* notebook, const TBoxPageRows* pages, size_t count) {
    // Numbering goes on from the pages already there: with two in the notebook, the first new one
    // is ScrollBox3 with pgPage3 inside.
    int pageNo = notebook->count();
    for (size_t p = 0; p < count; ++p) {
        const TBoxPageRows& page = pages[p];
        auto* scroll = new QScrollArea(notebook);
        scroll->setObjectName(u"ScrollBox"_s + QString::number(++pageNo));
        scroll->setWidgetResizable(true);
        scroll->setProperty("PageTitle", QString::fromUtf16(page.Title));
        auto* body = new QWidget(scroll);
        body->setObjectName(u"pgPage"_s + QString::number(pageNo));
        // The first row decides for the whole page, so rows with and without Place should not be
        // mixed on one page.
        const bool framed = page.Count > 0 && page.Rows[0].Place;
        if (framed) {
            // The printed form's grid: 24 columns of one width, the boxes in their places.
            auto* grid = new QGridLayout(body);
            grid->setSpacing(2);
            grid->setContentsMargins(2, 2, 2, 2);
            int rows = 0;
            for (size_t r = 0; r < page.Count; ++r) {
                buildFramedRow(body, grid, page.Rows[r]);
                const QStringList place = QString::fromUtf16(page.Rows[r].Place).split(u',');
                // Ends as the first grid row below the boxes: a place of "4,0,2,12" gives 6. That
                // row takes the spare height and keeps the boxes packed at the top.
                rows = std::max(rows, place.value(0).toInt() + place.value(2, u"1"_s).toInt());
            }
            for (int c = 0; c < 24; ++c)
                grid->setColumnStretch(c, 1);
            grid->setRowStretch(rows, 1);
        } else {
            auto* column = new QVBoxLayout(body);
            for (size_t r = 0; r < page.Count; ++r)
                buildStackedRow(body, column, page.Rows[r]);
            column->addStretch(1);
        }
        scroll->setWidget(body);
        notebook->addWidget(scroll);
    }
}

// Reads a flat table as a tree: a name ending in "{" opens a menu, "}" closes the latest one, and
// other rows add an item to the menu on top of the stack. The braces must balance and items must
// lie inside a menu, since adding and closing both use the top of the stack.
void TBoxPageBuilder::BuildMenus(const TBoxMenuRow* rows, size_t count, QMenuBar* menuBar) {
    TDocShowForm* const form = form_;
    const TRun run = run_;
    const auto runSender = [run](const QString& h, QObject* s) {
        TDclEvent e;
        e.Sender = s;
        run(h, e);
    };
    QList<QMenu*> stack;
    for (size_t i = 0; i < count; ++i) {
        const TBoxMenuRow& row = rows[i];
        QString name = QString::fromUtf16(row.Name);
        if (name == u"}") {
            stack.removeLast();
            continue;
        }
        const QString caption = row.Caption ? QString::fromUtf16(row.Caption) : QString();
        const QString handler = row.Handler ? QString::fromUtf16(row.Handler) : QString();
        if (name.endsWith(u'{')) {
            name.chop(1);
            QMenu* menu = nullptr;
            // An inner menu hangs on its parent and a captioned outer one on the bar; otherwise
            // the menu stands alone, owned by the form.
            if (!stack.isEmpty())
                menu = stack.last()->addMenu(caption);
            else if (menuBar && !caption.isEmpty())
                menu = menuBar->addMenu(caption);
            else
                menu = new QMenu(form);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name + u"_action"_s);
            if (!handler.isEmpty()) {
                names_.append(handler);
                // aboutToShow comes before the menu appears, so a handler can still adjust its
                // items.
                QObject::connect(menu, &QMenu::aboutToShow, form, [runSender, menu, handler] { runSender(handler, menu); });
            }
            stack.append(menu);
            continue;
        }
        QAction* a = caption == u"-" ? stack.last()->addSeparator() : stack.last()->addAction(caption);
        a->setObjectName(name);
        vcl::setTag(a, row.Tag);
        if (!handler.isEmpty()) {
            names_.append(handler);
            QObject::connect(a, &QAction::triggered, form, [runSender, a, handler] { runSender(handler, a); });
        }
    }
}

// Keeps the tab bar and the notebook on the same page, whichever moves first. The notebook must be
// filled and the bar empty beforehand, as tab and page are matched by index.
void LinkPageTabs(TDocShowForm* form, QTabBar* tabs, QStackedWidget* notebook) {
    // Tabs are added before the signals are connected, because adding the first one already
    // changes the bar's current index.
    for (int i = 0; i < notebook->count(); ++i)
        tabs->addTab(notebook->widget(i)->property("PageTitle").toString());
    QObject::connect(tabs, &QTabBar::currentChanged, form, [form, tabs, notebook](int index) {
        // The form may refuse the turn; the tab then goes back to the page still shown, with
        // signals blocked so that the correction does not ask for another turn.
        if (index != notebook->currentIndex() && !form->TurnNotebookPage(index)) {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(notebook->currentIndex());
        }
    });
    QObject::connect(notebook, &QStackedWidget::currentChanged, tabs, [tabs](int index) {
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(index);
    });
}
