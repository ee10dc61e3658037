/*
 * Shows the shared RequestQueue() in a grid and runs commands on it. The constructor builds one
 * set of actions and hangs them in the menu bar, the toolbar and the popup menu, so a single
 * enabled state or caption serves all three. The window keeps no copy of the requests: Selected
 * turns the grid row into a queue index each time, and refresh must follow a change to the queue
 * so that row count, commands and picture agree with it. Changes stay in memory until done saves
 * the queue.
 */
#include "exchange/comm/frmRequestQueue.h"

#include "core/ui/frmErrorMessage.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/RequestResults.h"
#include "exchange/comm/frmCommStatus.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/DrawGrid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kQueueHelp = 140;

// A zero time stands for "none" and gives an empty cell, so a request without a last call shows a
// blank there and not a date.
QString shownDateTime(rtl::DateTime dt) {
    return dt == 0 ? QString() : rtl::formatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), dt);
}

// The state pictures at the left edge of a request's first cell.
void drawDoneMark(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    // The inset keeps the thick pen inside the box. For a 20-pixel box at the origin the tick runs
    // from (3, 10) through about (7.7, 17) to (17, 3).
    const QRectF r = QRectF(box).adjusted(3, 3, -3, -3);
    painter.drawPolyline(
        QPolygonF{{r.left(), r.center().y()}, {r.left() + r.width() / 3, r.bottom()}, {r.right(), r.top()}});
    painter.restore();
}

void drawLockMark(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(box).adjusted(4, 3, -4, -3);
    // The body takes the lower half of the inset box: in a 20-pixel box it covers x 4 to 16 and y
    // 10 to 17, which leaves the upper half for the shackle.
    const QRectF body(r.left(), r.center().y(), r.width(), r.height() / 2);
    painter.setPen(QPen(QColor(128, 0, 0), 1.5));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so a start
    // of 0 and a span of 180 * 16 draw the upper half of the ellipse.
    painter.drawArc(QRectF(r.left() + r.width() / 5, r.top(), r.width() * 3 / 5, r.height() * 0.8), 0,
                    180 * 16);
    painter.fillRect(body, QColor(128, 0, 0));
    painter.restore();
}

}  // namespace

TfrmRequestQueue::TfrmRequestQueue(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("frmRequestQueue"));
    setWindowTitle(QStringLiteral("Очередь отложенных запросов в Центр Обработки"));
    SetHelpContext(kQueueHelp);
    resize(640, 320);

    actDial = addAction("actDial", QStringLiteral("Позвонить за ответом"));
    actViewRes = addAction("actViewRes", QStringLiteral("Просмотр результатов"));
    actLock = addAction("actLock", QStringLiteral("Заблокировать"), QStringLiteral("Заблокировать"));
    actDelete = addAction("actDelete", QStringLiteral("Удалить запрос"));
    actPack = addAction("actPack", QStringLiteral("Упаковать"), QStringLiteral("Удалить\nудовлетв. запросы"));
    actClear = addAction("actClear", QStringLiteral("Очистить очередь запросов"));
    actExit = addAction("actExit", QStringLiteral("Закрыть"));
    actExit->setShortcut(Qt::Key_Escape);
    actHelp = addAction("actHelp", QStringLiteral("Помощь"));
    actHelp->setShortcut(Qt::Key_F1);
    connect(actDial, &QAction::triggered, this, &TfrmRequestQueue::dial);
    connect(actViewRes, &QAction::triggered, this, &TfrmRequestQueue::viewResults);
    connect(actLock, &QAction::triggered, this, &TfrmRequestQueue::toggleLock);
    connect(actDelete, &QAction::triggered, this, &TfrmRequestQueue::deleteRequest);
    connect(actPack, &QAction::triggered, this, &TfrmRequestQueue::pack);
    connect(actClear, &QAction::triggered, this, &TfrmRequestQueue::clearQueue);
    connect(actExit, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(actHelp, &QAction::triggered, this, [] { RecordHelpRequest(kQueueHelp); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The same action objects go into every menu and bar below. A command added later needs adding
    // to each place where it should appear, but its state is set only once, in UpdateActions.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* requestMenu = MainMenu->addMenu(QStringLiteral("Запрос"));
    requestMenu->addActions({actDial, actViewRes, actLock, actDelete});
    QMenu* queueMenu = MainMenu->addMenu(QStringLiteral("Очередь"));
    queueMenu->addActions({actPack, actClear});
    queueMenu->addSeparator();
    queueMenu->addAction(actExit);
    layout->setMenuBar(MainMenu);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addActions({actDial, actViewRes, actLock, actDelete, actPack, actClear});
    // The stretching separator keeps "Закрыть" and "Помощь" at the right end.
    auto* stretch = new QWidget(ToolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(stretch);
    ToolBar->addActions({actExit, actHelp});
    layout->addWidget(ToolBar);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({actDial, actViewRes, actLock, actDelete});
    PopupMenu->addSeparator();
    PopupMenu->addActions({actPack, actClear});

    dgQueue = new TDrawGrid(this);
    dgQueue->setObjectName(QStringLiteral("dgQueue"));
    dgQueue->SetOptions(dgQueue->Options() | goRowSelect);
    dgQueue->SetColCount(4);
    dgQueue->SetFixedCols(0);
    dgQueue->SetFixedRows(1);
    dgQueue->SetColWidth(0, 260);
    dgQueue->SetColWidth(1, 130);
    dgQueue->SetColWidth(2, 130);
    dgQueue->SetColWidth(3, 90);
    // The grid holds no cell texts. It calls back for each cell it paints, and drawCell reads the
    // queue at that moment, so a repaint is enough to show changed data.
    dgQueue->OnDrawCell = [this](TDrawGrid*, int col, int row, const QRect& rect, QPainter& painter) {
        drawCell(col, row, rect, painter);
    };
    dgQueue->OnMouseUp = [this](TDrawGrid*, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
        gridMouseUp(button, shift, at);
    };
    dgQueue->OnDblClick = [this](TDrawGrid*) { gridDblClick(); };
    layout->addWidget(dgQueue, 1);
    // Sets the row count and the command states from the queue as it is now; it needs both the
    // grid and the actions, so it comes last.
    refresh();
}

// Hides QWidget::addAction, hence the qualified call below. That call attaches the action to the
// window itself, so its shortcut works wherever the focus is inside the window. An empty hint
// makes the caption serve as tooltip.
QAction* TfrmRequestQueue::addAction(const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget::addAction(action);
    return action;
}

void TfrmRequestQueue::Execute() {
    vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

// The close command and clearQueue both end here, which makes it the one place where the queue is
// written. The window is already closed when saving starts, so a failure is shown in a dialog and
// changes neither the result nor the closing.
void TfrmRequestQueue::done(int result) {
    THelpBtnForm::done(result);
    try {
        RequestQueue().Save();
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

TRequest* TfrmRequestQueue::Selected() const {
    // Row 0 is the heading, so grid row 1 is request 0. With an empty queue the row is still 1 and
    // the index 0, but Count() is 0 and the result is null; callers have to test for that.
    const int index = dgQueue->Row() - 1;
    return index >= 0 && index < RequestQueue().Count() ? RequestQueue().GetRequest(index) : nullptr;
}

void TfrmRequestQueue::refresh() {
    // The grid keeps one data row also for an empty queue.
    dgQueue->SetRowCount(std::max(1, RequestQueue().Count()) + 1);
    // The heading must not stay selected, because Selected would then find no request even in a
    // filled queue.
    if (dgQueue->Row() < 1)
        dgQueue->SetRow(1);
    UpdateActions();
    dgQueue->update();
}

// Dialling and viewing exclude each other: a request that is done can be viewed, one that is not
// can be dialled, and without a selection both are off. The lock caption names what the next press
// will do, not the present state. Pack, clear, close and help are left alone and stay enabled.
void TfrmRequestQueue::UpdateActions() {
    const TRequest* r = Selected();
    actDial->setEnabled(r && !r->Done);
    actViewRes->setEnabled(r && r->Done);
    actLock->setEnabled(r != nullptr);
    actLock->setText(r && r->Locked ? QStringLiteral("Разблокировать") : QStringLiteral("Заблокировать"));
    actLock->setToolTip(actLock->text());
    actDelete->setEnabled(r != nullptr);
}

void TfrmRequestQueue::drawCell(int col, int row, const QRect& rect, QPainter& painter) {
    static const QString titles[] = {QStringLiteral("Запрос"), QStringLiteral("Создан"),
                                     QStringLiteral("Последний вызов"), QStringLiteral("ID пакета")};
    if (row == 0) {
        painter.drawText(rect, Qt::AlignCenter, titles[col]);
        return;
    }
    // Painting the selected row also brings the commands up to date. The window sets no handler
    // for a change of selection, so this is how a move made inside the grid reaches the actions.
    if (row == dgQueue->Row())
        UpdateActions();
    const int index = row - 1;
    // The blank data row of an empty queue ends here: row 1 gives index 0, which is not below a
    // count of 0.
    if (index >= RequestQueue().Count())
        return;
    const TRequest* r = RequestQueue().GetRequest(index);
    QRect text = rect.adjusted(2, 0, -2, 0);
    switch (col) {
        case 0: {
            // A square as high as the row. The text begins to its right even when neither mark is
            // drawn, so the request names line up.
            const QRect mark(rect.left(), rect.top(), rect.height(), rect.height());
            // The two states are independent and share one square; for a request that is both
            // locked and done, the tick is painted over the lock.
            if (r->Locked)
                drawLockMark(painter, mark);
            if (r->Done)
                drawDoneMark(painter, mark);
            text.setLeft(rect.left() + rect.height());
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, RequestKindName(r->Kind));
            break;
        }
        case 1:
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shownDateTime(r->Created));
            break;
        case 2:
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shownDateTime(r->LastCall));
            break;
        default:
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, r->Id);
            break;
    }
}

void TfrmRequestQueue::gridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
    // Only a plain right click opens the menu; with Shift, Ctrl or Alt held nothing happens.
    if (button != Qt::RightButton || shift != Qt::NoModifier)
        return;
    int col = 0, row = 0;
    // The row under the mouse is selected first, so the menu's commands act on the request that
    // was clicked. A click on the heading, on the blank row or outside the cells leaves the
    // selection as it was.
    if (dgQueue->MouseToCell(at, col, row) && row >= 1 && row - 1 < RequestQueue().Count())
        dgQueue->FocusCell(col, row);
    UpdateActions();
    PopupMenu->popup(dgQueue->mapToGlobal(at));
}

void TfrmRequestQueue::gridDblClick() {
    const TRequest* r = Selected();
    if (!r)
        return;
    // QAction::trigger does nothing on a disabled action, so the states must match the selected
    // request before one of the two is triggered.
    UpdateActions();
    if (r->Done)
        actViewRes->trigger();
    else
        actDial->trigger();
}

void TfrmRequestQueue::dial() {
    // A status window that is already open is used instead of a second one: its button is pressed
    // if it is enabled, and the selected request is not looked at in either case.
    if (TfrmCommStatus* open = FindCommStatusForm()) {
        if (open->btnPing->isEnabled())
            open->btnPing->click();
        return;
    }
    TRequest* r = Selected();
    if (!r || r->Done)
        return;
    bool received = false;
    {
        // The block ends the life of the status window before the results are shown. An exception
        // leaves received false, so the error is displayed and the results are skipped.
        TfrmCommStatus status(this);
        try {
            status.InitRequest();
            received = status.RequestAnswer(r);
        } catch (const std::exception& e) {
            vcl::showExceptionDialog(&e);
        }
    }
    if (received)
        ViewRequestResults(*r);
    // Runs after a failed call too, since RequestAnswer gets the request itself and may have
    // changed it.
    refresh();
}

void TfrmRequestQueue::viewResults() {
    if (const TRequest* r = Selected(); r && r->Done)
        ViewRequestResults(*r);
}

void TfrmRequestQueue::toggleLock() {
    // The flag changes only in memory here; it reaches the disk when done saves the queue. refresh
    // then repaints the mark and swaps the caption.
    if (TRequest* r = Selected())
        r->Locked = !r->Locked;
    refresh();
}

void TfrmRequestQueue::deleteRequest() {
    TRequest* r = Selected();
    if (!r)
        return;
    // Done, so that its folder goes with it unless it is locked.
    r->Done = true;
    // The index is worked out as in Selected, so it names the request just marked as done. The row
    // must not move between the two steps.
    RequestQueue().Delete(dgQueue->Row() - 1);
    refresh();
}

void TfrmRequestQueue::pack() {
    RequestQueue().RemoveDone();
    refresh();
}

void TfrmRequestQueue::clearQueue() {
    // Any answer other than Yes, closing the question included, leaves the queue untouched.
    if (rtl::ask(rtl::DlgKind::Warning, QString(),
                 QStringLiteral("Вы уверены, что хотите удалить ВСЕ запросы из очереди?\r(При этом будут "
                                "потеряны результаты предыдущих проверок)"),
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    RequestQueue().ClearAll();
    // Closing goes through done, which saves the emptied queue; the grid needs no refresh because
    // the window goes away.
    done(QDialog::Rejected);
}
