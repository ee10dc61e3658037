/*
 * Builds the grid form and turns clicks into calls to its owner. The buttons first report that the
 * collection was entered and then ask for the add or delete; a press on the caption or the grid
 * view reports the entry alone. Errors thrown by the owner's handlers are swallowed, so a failed
 * add or delete leaves no sign here. Colours are kept in fields and applied through the widgets'
 * palettes.
 */
#include "framework/modules/FEmbedColRed.h"

#include "framework/designer/DesignerControls.h"
#include "framework/gridviews/dxDBGrid.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/DataSource.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using designer::Named;

namespace {

// A notification's error stays with the owner that raised it: the form goes on.
void Raise(const TEmbedColFormRed::TNotifyEvent& event, QObject* sender) {
    // Calling an empty std::function would throw, so a notification that was never set is skipped.
    if (!event)
        return;
    try {
        event(sender);
    } catch (...) {
    }
}

// The line is a frame one pixel thick that fills itself with its Window colour, which is the role
// SetBorderColor changes.
QFrame* BorderLine(QWidget* owner, bool horizontal) {
    auto* line = new QFrame(owner);
    line->setAutoFillBackground(true);
    horizontal ? line->setFixedHeight(1) : line->setFixedWidth(1);
    return line;
}

}  // namespace

// Members are initialised in the order the class declares them, and ControlPanel must stay ahead
// of the label and buttons that take it as their parent.
TEmbedColFormRed::TEmbedColFormRed(QWidget* Owner)
    : QDialog(Owner),
      ControlPanel(Named(new QFrame(this), "ControlPanel")),
      ColInfo(Named(new QLabel(ControlPanel), "ColInfo")),
      BNew(Named(new QToolButton(ControlPanel), "BNew")),
      BDelete(Named(new QToolButton(ControlPanel), "BDelete")),
      DbGrid(Named(new TdxDBGrid(this), "DbGrid")),
      Timer(new QTimer(this)),
      dataSource_(new vcl::DataSource(this)) {
    setObjectName(QStringLiteral("EmbedColFormRed"));
    BNew->setText(QStringLiteral("+"));
    BNew->setToolTip(QStringLiteral("Новый"));
    BDelete->setText(QStringLiteral("−"));
    BDelete->setToolTip(QStringLiteral("Удалить"));
    ColInfo->setAlignment(Qt::AlignCenter);
    ControlPanel->setAutoFillBackground(true);
    auto* panel = new QHBoxLayout(ControlPanel);
    panel->setContentsMargins(2, 2, 2, 2);
    panel->addWidget(ColInfo, 1);
    panel->addWidget(BNew);
    panel->addWidget(BDelete);
    // Indexes 1 and 3 are the bottom and top lines and therefore horizontal; the names and the
    // layout below rely on the same numbering.
    for (int i = 0; i < 6; ++i)
        Borders[i] = BorderLine(this, i == 1 || i == 3);
    Borders[0]->setObjectName(QStringLiteral("GridLeft"));
    Borders[1]->setObjectName(QStringLiteral("GridBottom"));
    Borders[2]->setObjectName(QStringLiteral("GridRight"));
    Borders[3]->setObjectName(QStringLiteral("PanelTop"));
    Borders[4]->setObjectName(QStringLiteral("PanelLeft"));
    Borders[5]->setObjectName(QStringLiteral("PanelRight"));
    DbGrid->SetDataSource(dataSource_);
    // The records are edited in the grid, Tab going on through the cells.
    if (TdxGridView* view = DbGrid->View())
        view->SetOptions(view->Options() | goEditing | goTabs);

    auto* panelRow = new QHBoxLayout;
    panelRow->setSpacing(0);
    panelRow->addWidget(Borders[4]);
    panelRow->addWidget(ControlPanel, 1);
    panelRow->addWidget(Borders[5]);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(Borders[0]);
    gridRow->addWidget(DbGrid, 1);
    gridRow->addWidget(Borders[2]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Borders[3]);
    layout->addLayout(panelRow);
    layout->addLayout(gridRow, 1);
    layout->addWidget(Borders[1]);

    connect(BNew, &QToolButton::clicked, this, &TEmbedColFormRed::NewClick);
    connect(BDelete, &QToolButton::clicked, this, &TEmbedColFormRed::DeleteClick);
    ColInfo->installEventFilter(this);
    if (DbGrid->View())
        DbGrid->View()->installEventFilter(this);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TEmbedColFormRed::WatchTick);
    // The setters run last because they work on the lines, the panel and the grid made above. They
    // bring the fields' default values into the palettes.
    SetShowBorder(false);
    SetBorderColor(borderColor_);
    SetControlPanelColor(panelColor_);
    SetCellColor(cellColor_);
}

TEmbedColFormRed::~TEmbedColFormRed() = default;

// clNone leaves the palette as it is, so it does not bring back an earlier colour. Only the given
// role changes; the rest of the widget's palette is kept.
void TEmbedColFormRed::Paint(QWidget* Widget, QPalette::ColorRole Role, vcl::Color Color) {
    if (!Widget || Color == vcl::clNone)
        return;
    QPalette palette = Widget->palette();
    palette.setColor(Role, vcl::toQColor(Color));
    Widget->setPalette(palette);
}

// Replaces both handlers at once; an empty one turns its notification off, though the button still
// reports the entry.
void TEmbedColFormRed::SetUp(TNotifyEvent Add, TNotifyEvent Delete) {
    onAdd_ = std::move(Add);
    onDelete_ = std::move(Delete);
}

void TEmbedColFormRed::SetShowBorder(bool Value) {
    showBorder_ = Value;
    for (QFrame* line : Borders)
        line->setVisible(Value);
}

void TEmbedColFormRed::SetBorderColor(vcl::Color Value) {
    borderColor_ = Value;
    for (QFrame* line : Borders)
        Paint(line, QPalette::Window, Value);
}

void TEmbedColFormRed::SetControlPanelColor(vcl::Color Value) {
    panelColor_ = Value;
    Paint(ControlPanel, QPalette::Window, Value);
}

// The field takes the value even when there is no view to paint, as Paint ignores a null widget.
void TEmbedColFormRed::SetCellColor(vcl::Color Value) {
    cellColor_ = Value;
    Paint(DbGrid->View(), QPalette::Base, Value);
}

void TEmbedColFormRed::SetHeaderColor(vcl::Color Value) {
    headerColor_ = Value;
    Paint(DbGrid->BandHeader(), QPalette::Button, Value);
}

void TEmbedColFormRed::SetHeaderFontColor(vcl::Color Value) {
    headerFontColor_ = Value;
    Paint(DbGrid->BandHeader(), QPalette::ButtonText, Value);
}

void TEmbedColFormRed::SetCaptionFontColor(vcl::Color Value) {
    captionFontColor_ = Value;
    Paint(ColInfo, QPalette::WindowText, Value);
}

void TEmbedColFormRed::Enter() {
    Raise(OnEmbedColEnter, this);
}

// The entry is reported first, so the owner knows which collection is active before it is asked to
// add.
void TEmbedColFormRed::NewClick() {
    Enter();
    Raise(onAdd_, this);
}

void TEmbedColFormRed::DeleteClick() {
    Enter();
    try {
        // Anything but Yes ends here, and an error while asking counts as a refusal, so onDelete_
        // is never raised without a confirmed answer.
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), QStringLiteral("Удалить запись ?"),
                     rtl::mbYes | rtl::mbNo) != rtl::mrYes)
            return;
    } catch (...) {
        return;
    }
    Raise(onDelete_, this);
}

void TEmbedColFormRed::WatchTick() {
    if (frameGeometry().contains(QCursor::pos()))
        return;
    // The watch ends with the first beat that finds the pointer outside; it has to be started
    // again for another round.
    Timer->stop();
    const QList<QScrollBar*> bars = DbGrid->findChildren<QScrollBar*>();
    bool horizontal = false, vertical = false;
    // Each bar adds to the flag of its own direction, so one visible bar is enough to set it. With
    // a horizontal bar alone nothing is hidden; with both directions showing, all bars are.
    for (const QScrollBar* bar : bars)
        (bar->orientation() == Qt::Horizontal ? horizontal : vertical) |= bar->isVisible();
    if (horizontal && vertical)
        for (QScrollBar* bar : bars)
            bar->hide();
}

bool TEmbedColFormRed::eventFilter(QObject* Watched, QEvent* Event) {
    // The entry is reported before the pressed widget handles the event, which is then passed on
    // and not consumed, so the grid still reacts to the press. The view is checked for null
    // because the grid may have none.
    if (Event->type() == QEvent::MouseButtonPress &&
        (Watched == ColInfo || (DbGrid->View() && Watched == DbGrid->View())))
        Enter();
    return QDialog::eventFilter(Watched, Event);
}
