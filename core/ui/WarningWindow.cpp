/*
 * Keeps one small warning window alive between calls and lets the user drag it by any point.
 * ShowWarning and CloseWarning hold no pointer to it: both look it up among the components of the
 * application object, where the constructor registers it. The constructor picks a default place
 * and then tries the stored one, and the destructor writes the place back, so it survives however
 * the window is freed. Mouse events of the window, its panel and its label run through one event
 * filter into DragMessage, which carries the drag from press to release in startPoint_, startPos_
 * and dragging_.
 */
#include "core/ui/WarningWindow.h"

#include "core/base/ProgramPaths.h"
#include "core/text/PathText.h"
#include "core/ui/FormFont.h"
#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace {

// Reading and writing share this name; a changed name would leave positions stored earlier unread.
const QString kSection = QStringLiteral("Советник");

}  // namespace

TfrmWarning::TfrmWarning(const QString& settingsFile)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      settingsFile_(settingsFile) {
    setObjectName(QStringLiteral("frmWarning"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the keyboard focus in the window the user is typing in when the warning appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(250, 80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(2);
    layout->addWidget(Panel);
    auto* inner = new QVBoxLayout(Panel);
    inner->setContentsMargins(2, 2, 2, 2);
    WarnLabel = new QLabel(Panel);
    WarnLabel->setObjectName(QStringLiteral("WarnLabel"));
    WarnLabel->setAlignment(Qt::AlignCenter);
    WarnLabel->setWordWrap(true);
    WarnLabel->setAutoFillBackground(true);
    QPalette p = WarnLabel->palette();
    p.setColor(QPalette::Window, Qt::white);
    WarnLabel->setPalette(p);
    inner->addWidget(WarnLabel);
    // The label and the panel cover the window and get the mouse events first, so all three need
    // the filter for a drag to begin anywhere.
    for (QWidget* w :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel), static_cast<QWidget*>(WarnLabel)})
        w->installEventFilter(this);

    // Needs the fixed size set above: on a screen 1080 high the top is 1080 - 80 = 1000.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    move(5, screenHeight - height());
    // Comes after the default move, so a stored place wins and the default stays when there is
    // none.
    restorePosition();
    vcl::own(qApp, this);
}

TfrmWarning::~TfrmWarning() {
    savePosition();
}

void TfrmWarning::restorePosition() {
    if (settingsFile_.isEmpty())
        return;
    const win::IniFile ini(settingsFile_);
    // A missing key reads as an empty string, which toInt refuses. Unless both numbers parse, the
    // window is not moved, so half a position is never used.
    bool okLeft = false, okTop = false;
    const int left = ini.readString(kSection, QStringLiteral("Left"), QString()).toInt(&okLeft);
    const int top = ini.readString(kSection, QStringLiteral("Top"), QString()).toInt(&okTop);
    if (okLeft && okTop)
        move(left, top);
}

void TfrmWarning::savePosition() {
    if (settingsFile_.isEmpty())
        return;
    // This runs inside the destructor, where an escaping exception would end the program.
    try {
        win::IniFile ini(settingsFile_);
        ini.writeString(kSection, QStringLiteral("Left"), QString::number(x()));
        ini.writeString(kSection, QStringLiteral("Top"), QString::number(y()));
    } catch (const win::IniError&) {
        // A settings file that refuses the write keeps the old place; the window goes either way.
    }
}

void TfrmWarning::showEvent(QShowEvent* e) {
    ApplyAppFont(this);
    QWidget::showEvent(e);
}

bool TfrmWarning::eventFilter(QObject* watched, QEvent* e) {
    Q_UNUSED(watched);
    // True swallows the event, false lets the widget have it. The watched widget does not matter,
    // as the drag works in screen coordinates.
    return DragMessage(e);
}

// Drags the window by any point of it. The window follows the mouse at once: the platform draws no
// inverting outline, and a live move shows the same. The mouse is held, so a drag may end anywhere.
bool TfrmWarning::DragMessage(QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton)
                return false;
            // From here the mouse events come to this window even if the press landed on the
            // label; its own event filter picks them up.
            grabMouse(Qt::ClosedHandCursor);
            startPoint_ = m->globalPosition().toPoint();
            startPos_ = pos();
            dragging_ = true;
            return true;
        }
        case QEvent::MouseMove: {
            if (!dragging_)
                return false;
            // Counted from the start of the drag, not from the last move, so errors cannot add up.
            // Pressed at (50, 1020) with the window at (5, 1000), a mouse at (80, 990) puts the
            // window at (35, 970).
            move(startPos_ + static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - startPoint_);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Releasing another button in mid-drag does not end it.
            if (!dragging_ || m->button() != Qt::LeftButton)
                return false;
            releaseMouse();
            move(startPos_ + m->globalPosition().toPoint() - startPoint_);
            dragging_ = false;
            return true;
        }
        default:
            return false;
    }
}

TfrmWarning* FindWarningForm() {
    for (QObject* c : vcl::components(qApp))
        if (auto* w = qobject_cast<TfrmWarning*>(c))
            return w;
    return nullptr;
}

bool ShowWarning(QWidget* documentWindow, const QString& caption, const QString& text) {
    try {
        TfrmWarning* w = FindWarningForm();
        if (!w) {
            if (!documentWindow)
                return false;
            // With no work folder the path is empty, which restorePosition and savePosition take
            // as nothing to read or write.
            w = new TfrmWarning(WorkDir.isEmpty() ? QString()
                                                  : AddBackslash(WorkDir) + QStringLiteral("TALVIR.INI"));
        }
        w->setWindowTitle(caption);
        w->WarnLabel->setText(text);
        if (w->isHidden())
            w->show();
        else
            w->update();
    } catch (const std::exception&) {
        // A warning that cannot be shown must not stop the work it advises on.
    }
    return false;
}

bool CloseWarning() {
    if (TfrmWarning* w = FindWarningForm()) {
        // With WA_DeleteOnClose this merely queues the deletion. The delete that follows drops the
        // queued event along with the object, so it is not freed twice.
        w->close();
        delete w;  // closing frees it; deleting now means no event loop is needed for that
    }
    return false;
}
