/*
 * Builds the debugger window in code and remembers its place between sessions. The constructor
 * makes the log and the status line and applies the stored place; initialize then puts the
 * debugger panel above the log. From then on moves and resizes go through savePlace to the INI
 * file. Child widgets belong to their Qt parents and go with the window.
 */
#include "framework/scripthost/fjx7.h"

#include "framework/scripthost/Fdebug.h"

#include "platform/win/IniFile.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kPlaceFile = QStringLiteral("jx7debug.ini");
const QString kPlaceSection = QStringLiteral("Form");

}  // namespace

TJx7Form::TJx7Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Jx7Form"));
    setWindowTitle(QStringLiteral("Jx7 - Corvanta Framework"));
    auto* layout = new QVBoxLayout(this);
    DebugPanel = new QWidget(this);
    DebugPanel->setObjectName(QStringLiteral("DebugPanel"));
    auto* panelLayout = new QVBoxLayout(DebugPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, DebugPanel);
    // The splitter as parent takes the log in as its first pane; initialize relies on this parent
    // to find the splitter again.
    MLog = new QPlainTextEdit(splitter);
    MLog->setObjectName(QStringLiteral("MLog"));
    MLog->setReadOnly(true);
    panelLayout->addWidget(splitter);
    layout->addWidget(DebugPanel, 1);
    auto* status = new QHBoxLayout;
    LStatus = new QLabel(this);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    status->addWidget(LStatus, 1);
    status->addWidget(Gauge);
    layout->addLayout(status);

    // The stored place first; only then do moves and resizes count.
    const win::IniFile ini(kPlaceFile);
    // A missing or non-numeric entry falls back to the designed value: no Left gives 200, while a
    // stored "0" is kept.
    const auto value = [&](const char* key, int def) {
        bool ok = false;
        const int v = ini.readString(kPlaceSection, QString::fromLatin1(key), QString()).toInt(&ok);
        return ok ? v : def;
    };
    const QRect designed(200, 100, 640, 560);
    move(value("Left", designed.left()), value("Top", designed.top()));
    resize(value("Width", designed.width()), value("Height", designed.height()));
    // Until this is set savePlace returns at once, so a move or resize during construction cannot
    // overwrite the stored values.
    placed_ = true;
}

void TJx7Form::initialize(TParser* parser) {
    // Debugger() is null before this call. Call it once per window, as another call would add a
    // second panel. Index 0 places the panel above the log and moves it from DebugPanel into the
    // splitter.
    debugger_ = new TDebugForm(DebugPanel);
    static_cast<QSplitter*>(MLog->parentWidget())->insertWidget(0, debugger_);
    debugger_->setParser(parser);
}

void TJx7Form::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open. The host's hide() sends no close event and still
    // works.
    e->ignore();
}

void TJx7Form::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    savePlace();
}

void TJx7Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    savePlace();
}

// A place that cannot be stored is not worth a message: the window opens at its designed place next time.
void TJx7Form::savePlace() {
    if (!placed_)
        return;
    try {
        win::IniFile ini(kPlaceFile);
        // In Qt x() and y() include the window frame while width() and height() leave it out, just
        // as move() and resize() expect, so the place is restored without drifting.
        ini.writeString(kPlaceSection, QStringLiteral("Left"), QString::number(x()));
        ini.writeString(kPlaceSection, QStringLiteral("Top"), QString::number(y()));
        ini.writeString(kPlaceSection, QStringLiteral("Width"), QString::number(width()));
        ini.writeString(kPlaceSection, QStringLiteral("Height"), QString::number(height()));
    } catch (const std::exception&) {
    }
}
