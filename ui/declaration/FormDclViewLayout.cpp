// The declaration window's pages, menus and string lists, built from tables by the box page builder.
#include "ui/declaration/FormDclView.h"

#include "ui/declaration/BoxPages.h"

#include "core/data/Souz.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/Status.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/StrHolder.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/widgets/DrawGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry packs one column's values between bars. Nothing here splits them: buildLayout puts
// the lines whole into strErrorsFields, so the bar format, including the closing bar, has to stay
// as whatever reads that holder expects.
const char16_t* const kErrorsFieldLines[] = {
    u"ERR_LEVEL|Уровень|7|", u"TOVAR|№ товара|8|", u"GRAFA|Графа|5|",
    u"FIELD|Поле|8|",        u"NAME|Описание ошибки|56|", u"VERNO|Верное значение|80|",
};

// The position in the array equals the number in the text (index 3 is "- 3 -"), so inserting or
// reordering entries breaks that match.
const char16_t* const kBox43Choices[] = {u"- 0 -", u"- 1 -", u"- 2 -", u"- 3 -", u"- 4 -", u"- 5 -", u"- 6 -"};

}  // namespace

// Stacks menu bar, speed bar, tabs, notebook, errors splitter, errors panel and status bar from
// top to bottom. Later steps find earlier widgets by object name or through members set on the
// way, so the order of the calls matters. FStatusBar is not made here and must already exist.
void TFormDclView::buildLayout(const TDclLayout& dcl) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    // buildMenus finds the bar by this name; renaming it on one side only would hand the builder a
    // null bar.
    menu->setObjectName(u"MainMenu"_s);
    layout->setMenuBar(menu);
    auto* speedBar = new QToolBar(this);
    speedBar->setObjectName(u"SpeedBar"_s);
    layout->addWidget(speedBar);
    // The test button and its edits take part in nothing.
    for (const auto& [name, text] : {std::pair{u"E1"_s, u"1"_s}, std::pair{u"E2"_s, u"50"_s}}) {
        auto* edit = new QLabel(text, speedBar);
        edit->setObjectName(name);
        edit->hide();
    }
    auto* testButton = new QPushButton(u"Button1"_s, speedBar);
    testButton->setObjectName(u"Button1"_s);
    testButton->hide();

    // The notebook's tabs name its pages: a click turns the page as Ctrl+Tab does, the page events
    // deciding, and the tabs follow every turn of the page.
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(u"tabPages"_s);
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    layout->addWidget(tabs);
    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(u"OvcNotebook"_s);
    // The only stretch factor in the column, so the notebook takes the spare height and the bars
    // around it keep their own.
    layout->addWidget(notebook, 1);

    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    // Set before BuildPages so that the filter is already in place while the pages are being made.
    builder.ClickFilter = this;
    builder.BuildPages(notebook, dcl.Pages, dcl.PageCount);
    // Appended, not assigned, because buildMenus adds the names of its own builder to the same
    // list; the builder itself is gone when this method returns.
    handlerNames_.append(builder.HandlerNames());
    LinkPageTabs(this, tabs, notebook);

    // Has to run before the two addWidget calls below, as it creates spltErrors and pnlErrors.
    // Both start hidden, so the window opens without the errors area.
    buildErrorsPanel();
    layout->addWidget(spltErrors);
    layout->addWidget(pnlErrors);
    layout->addWidget(FStatusBar);
    buildMenus(dcl);

    // The window owns each holder through its parent. Only StrHolder and strErrorsFields are also
    // kept in members; the other three can be reached only by object name.
    const auto holder = [this](const QString& name, const QStringList& lines) {
        auto* h = new TStrHolder(this);
        h->setObjectName(name);
        h->SetStrings(lines);
        return h;
    };
    StrHolder = holder(u"StrHolder"_s, {});
    QStringList kts;
    for (const char16_t* c : kBox43Choices)
        kts << QString::fromUtf16(c);
    holder(u"StrHolderKTS"_s, kts);
    QStringList fields;
    for (const char16_t* c : kErrorsFieldLines)
        fields << QString::fromUtf16(c);
    strErrorsFields = holder(u"strErrorsFields"_s, fields);
    holder(u"slPnlHeights"_s, {});
    holder(u"StrHolder_old"_s, {});
    // Bare objects that carry nothing but a name, so a lookup by that name finds something.
    for (const char* name : {"FormPlacement1", "BigController", "ActionList1"}) {
        auto* o = new QObject(this);
        o->setObjectName(QString::fromLatin1(name));
    }
}

void TFormDclView::BuildToolbar() {
    TDocShowForm::BuildToolbar();
    // The declaration's speed bar is one row under its menu, the pages taking the rest of the window.
    if (FSpeedBar) {
        // The base call above may leave FSpeedBar null, hence the check. The Fixed vertical policy
        // holds the bar to its hinted height.
        FSpeedBar->setOrientation(Qt::Horizontal);
        FSpeedBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

// Runs after the pages are built, since btnGR47 is looked up among the window's children and would
// otherwise go without its menu.
void TFormDclView::buildMenus(const TDclLayout& layout) {
    auto* bar = findChild<QMenuBar*>(u"MainMenu"_s);
    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    builder.BuildMenus(layout.Menu, layout.MenuCount, bar);
    // Popups belong to no bar, so null is passed; they are found later by name, as mnuGraph47 is
    // below and PopupErr is in the errors grid.
    builder.BuildMenus(layout.Popups, layout.PopupCount, nullptr);
    handlerNames_.append(builder.HandlerNames());
    if (auto* g47 = findChild<QPushButton*>(u"btnGR47"_s))
        g47->setMenu(findChild<QMenu*>(u"mnuGraph47"_s));
    // Looked up only after the menus exist; the member stays null if the layout has no such entry.
    mnuVerno = action(u"mnuVerno"_s);
    mnuGoTo = action(u"mnuGoTo"_s);
}

void TFormDclView::buildErrorsPanel() {
    spltErrors = new QFrame(this);
    spltErrors->setObjectName(u"spltErrors"_s);
    spltErrors->setFrameShape(QFrame::HLine);
    spltErrors->hide();
    pnlErrors = new QFrame(this);
    pnlErrors->setObjectName(u"pnlErrors"_s);
    pnlErrors->hide();
    auto* row = new QHBoxLayout(pnlErrors);
    grdErrors = makeErrorsGrid(pnlErrors);
    grdErrors->setObjectName(u"grdErrors"_s);
    grdErrors->setContextMenuPolicy(Qt::CustomContextMenu);
    grdErrors->hide();
    meRezultTxt = new QPlainTextEdit(pnlErrors);
    meRezultTxt->setObjectName(u"meRezultTxt"_s);
    meRezultTxt->setReadOnly(true);
    meRezultTxt->hide();
    // The grid and the text get equal stretch, so they share the width evenly when both are shown;
    // when one is hidden the other takes it all.
    row->addWidget(grdErrors, 1);
    row->addWidget(meRezultTxt, 1);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    // Each call appends to the column, so the order of the calls is the order from top to bottom,
    // with the check box placed between btErrClose and btnVerno.
    const auto button = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlErrors);
        b->setObjectName(name);
        b->setToolTip(hint);
        buttons->addWidget(b);
        return b;
    };
    btnErr_Msg = button(u"btnErr_Msg"_s, u"Пояснение"_s, {});
    // Being checkable makes clicked carry the new state, which btnErr_MsgClick receives as down.
    btnErr_Msg->setCheckable(true);
    btnErr_Msg->hide();
    btErrClose = button(u"btErrClose"_s, u"&Закрыть"_s, {});
    cbSynchronize = new QCheckBox(u"Синхронизация"_s, pnlErrors);
    cbSynchronize->setObjectName(u"cbSynchronize"_s);
    cbSynchronize->setToolTip(u"Синхронизация записей\r\nпротокола ошибок с полями\r\nдокумента."_s);
    buttons->addWidget(cbSynchronize);
    btnVerno = button(u"btnVerno"_s, u"&Исправить"_s, {});
    btnGoTo = button(u"btnGoTo"_s, u"Пере&ход"_s, u"Перейти в графу документа"_s);
    buttons->addStretch(1);
    QObject::connect(btnErr_Msg, &QAbstractButton::clicked, this, [this](bool down) { btnErr_MsgClick(down); });
    QObject::connect(btErrClose, &QAbstractButton::clicked, this, [this] { btErrCloseClick(); });
    QObject::connect(btnVerno, &QAbstractButton::clicked, this, [this] { btnVernoClick(); });
    QObject::connect(btnGoTo, &QAbstractButton::clicked, this, [this] { btnGoToClick(); });
    // The clicked signal comes from a user's click and not from setChecked, so ticking the box
    // from code does not run Synchronize.
    QObject::connect(cbSynchronize, &QAbstractButton::clicked, this, [this] { Synchronize(); });
    szErrors = new TSouz(this);
    szErrors->setObjectName(u"szErrors"_s);
    szErr_Msg = new TSouz(this);
    szErr_Msg->setObjectName(u"szErr_Msg"_s);
    szErr_Msg->setReadOnly(true);
    // A data change in the source and a move of the grid's current record both end in
    // srcErrorsDataChange. The arguments are dropped, so the handler is not told which of the two
    // called it.
    szErrors->SetOnDataChange([this](vcl::DataSource&, vcl::Field*) { srcErrorsDataChange(); });
    grdErrors->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { srcErrorsDataChange(); };
    // The menu is looked up at each request because buildMenus runs after this panel is built; a
    // lookup here would find nothing. The signal is sent only under the CustomContextMenu policy
    // set above.
    QObject::connect(grdErrors, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (auto* popup = findChild<QMenu*>(u"PopupErr"_s))
            popup->popup(grdErrors->mapToGlobal(at));
    });
}

// Lets callers treat an entry and a submenu alike: for a submenu's name it returns the action that
// stands for it in its parent menu. A plain action wins if both bear the name, and an unknown name
// gives null.
QAction* TFormDclView::action(const QString& name) const {
    if (auto* a = findChild<QAction*>(name))
        return a;
    if (auto* menu = findChild<QMenu*>(name))
        return menu->menuAction();
    return nullptr;
}

// A name that matches nothing is passed over silently, so a misspelt one shows no sign of failure.
void TFormDclView::setActionShown(const QString& name, bool on) {
    if (QAction* a = action(name))
        a->setVisible(on);
}

QStringList TFormDclView::HandlerNames() const {
    // Works on a copy, leaving the collected list as it was. A handler used by both a page and a
    // menu is collected twice and returned once, at its first place.
    QStringList names = handlerNames_;
    names.removeDuplicates();
    return names;
}
