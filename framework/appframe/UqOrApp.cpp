/*
 * Runs the splash screen, wait cursor and about window around a framework application's start.
 * SplashShow creates the splash and pushes the wait cursor, SplashProgress moves its gauge, and
 * SplashHide undoes both; busyCursor_ records whether a cursor is still to be popped. The bodies
 * of these steps run inside logged, which turns an exception into a log entry.
 */
#include "framework/appframe/UqOrApp.h"

#include "framework/appframe/FqOrAbout.h"

#include "framework/common/UqOrLogManager.h"

#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>

TqOrApplication* qOrApplication = nullptr;

namespace {

// processEvents returns as soon as the queue is empty, so the loop repeats it, with short sleeps,
// until the time is up. Events are handled at least once, even for 0 ms.
void processEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        if (clock.elapsed() < ms)
            QThread::msleep(5);
    } while (clock.elapsed() < ms);
}

template <class F>
void logged(const char* where, F step) {
    try {
        step();
    } catch (const std::exception& e) {
        qOrLogUnknownError(
            QStringLiteral("TqOrApplication.%1> %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
    } catch (...) {
        qOrLogUnknownError(QStringLiteral("TqOrApplication.%1").arg(QLatin1String(where)));
    }
}

}  // namespace

TqOrApplication::TqOrApplication(std::unique_ptr<TqOrVarList> settings, TqOrMasterStub* owner)
    : TqOrMasterStub(owner), Pause(processEventsFor), settings_(std::move(settings)) {}

TqOrApplication::~TqOrApplication() {
    // A newer application object may have taken the global, so it is cleared only when it still
    // points here.
    if (qOrApplication == this)
        qOrApplication = nullptr;
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

QString TqOrApplication::Setting(const QString& name, const QString& def) const {
    return settings_ ? settings_->GetString(name, def) : def;
}

int TqOrApplication::SettingInt(const QString& name, int def) const {
    return settings_ ? settings_->GetInteger(name, def) : def;
}

void TqOrApplication::StartUp() {
    // SplashShow logs its own errors, but it is virtual; the outer guard also covers an override
    // that throws.
    logged("StartUp", [this] { SplashShow(); });
}

void TqOrApplication::AboutShow() {
    logged("AboutShow", [this] {
        TfrqOrAboutForm about(nullptr, true);
        about.SetApp(this);
        vcl::execDialog(about,
                        {QStringLiteral("TfrqOrAboutForm"), about.windowTitle(), QString(), {}, {}, {}});
    });
}

void TqOrApplication::SplashShow() {
    logged("SplashShow", [this] {
        if (!settings_)
            return;
        // Qt keeps override cursors on a stack, so a second call must not push another: one
        // restore would then leave the wait cursor on. The flag is set before the form is built,
        // so SplashHide still restores the cursor if building it throws.
        if (!busyCursor_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
        splash_ = std::make_unique<TfrqOrAboutForm>(nullptr, true);
        splash_->SetApp(this);
        splash_->Introduce();
    });
}

void TqOrApplication::SplashProgress(int first, int second) {
    logged("SplashProgress", [&] {
        if (!settings_ || !splash_)
            return;
        splash_->Gauge->setValue(first);
        Pause(100);
        splash_->Gauge->setValue(second);
        Pause(100);
    });
}

void TqOrApplication::SplashHide() {
    logged("SplashHide", [this] {
        splash_.reset();
        if (busyCursor_)
            QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    });
}
