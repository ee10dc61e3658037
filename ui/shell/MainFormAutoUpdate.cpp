// The automatic program update: twice a minute the main window looks whether the configured time window
// has come, then asks or starts the update program, which needs the program closed; and the update
// program's report, shown once after a start with the switch R.
#include "ui/shell/MainFormTalvir.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/ui/MessageDialogEx.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "ui/kit/Unwired.h"
#include "ui/shell/SettingsForm.h"
#include "ui/shell/ShellHooks.h"

#include <QApplication>
#include <QFile>
#include <QTime>
#include <QTimer>

namespace {

constexpr int kAutoUpdateMs = 30000;
constexpr int kPostponedMs = 300000;

std::function<QTime()>& autoUpdateClock() {
    static std::function<QTime()> clock;
    return clock;
}

// A 1-based list position as stored in the settings: the hour or minute is the position minus 1.
int positionValue(const QString& stored) {
    return std::max(0, stored.trimmed().toInt() - 1);
}

}  // namespace

void SetAutoUpdateClock(std::function<QTime()> clock) {
    autoUpdateClock() = std::move(clock);
}

QTime AutoUpdateTimeNow() {
    return autoUpdateClock() ? autoUpdateClock()() : QTime::currentTime();
}

bool InAutoUpdateWindow(const QString& hourFrom, const QString& minFrom, const QString& hourTo,
                        const QString& minTo, const QTime& now) {
    const QTime start(positionValue(hourFrom) % 24, positionValue(minFrom) % 60);
    const QTime end(positionValue(hourTo) % 24, positionValue(minTo) % 60);
    if (end >= start)
        return start <= now && now <= end;
    // A window over midnight.
    return now > start || now < end;
}

void TMainFormTalvir::AutoUpdateTimer(QObject* sender) {
    // No question over another window that waits for an answer, nor over the settings.
    if (QApplication::activeModalWidget())
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmSettings*>(w) && w->isVisible())
            return;
    TSettings* s = Settings();
    if (!s)
        return;
    TSetAutoUpdate* au = s->SetAutoUpdate;
    auto* timer = findChild<QTimer*>(QStringLiteral("AutoUpdate"));
    const bool fromCommBar = sender && sender != this && sender != timer;
    if (!fromCommBar && !au->RVKAutoUpdate->Value)
        return;
    const QTime now = AutoUpdateTimeNow();
    if (!InAutoUpdateWindow(au->RVKHourFrom->Value, au->RVKMinFrom->Value, au->RVKHourTo->Value,
                            au->RVKMinTo->Value, now))
        return;
    if (!fromCommBar && au->RVKAutoDo->Value.trimmed() != QLatin1String("1"))
        AskAutoUpdate();
    else
        mnuRenewClick(true);
}

void TMainFormTalvir::AskAutoUpdate() {
    auto* timer = findChild<QTimer*>(QStringLiteral("AutoUpdate"));
    if (timer)
        timer->stop();
    const QStringList lines = {
        QStringLiteral("Если Вы желаете запустить авто-обновление сейчас, то нажмите клавишу \"Выполнить\"."),
        QStringLiteral("При нажатии на клавишу \"Отложить\" запуск автообновления будет отложен на 5 минут."),
        QStringLiteral("Клавиша \"Отключить\" отключает возможность автообновления в текущей сессии."),
        QStringLiteral("Клавиша \"Настроить\" вызывает настройки программы")};
    bool checked = false;
    const int answer = MessageDialogEx(
        lines.join(u'\r'), mdtInformation, rtl::mbOK | rtl::mbNo | rtl::mbRetry | rtl::mbYes, 0, QString(), checked,
        QStringLiteral("Наступило время Авто-обновления"),
        {QStringLiteral("OK;&Отложить|"), QStringLiteral("No;О&тключить|"), QStringLiteral("Retry;&Настроить|"),
         QStringLiteral("Yes;&Выполнить|")});
    if (answer == rtl::mrOk) {
        if (timer) {
            timer->setInterval(kPostponedMs);
            timer->start();
        }
    } else if (answer == rtl::mrRetry) {
        ShowSettings(0, QString(), false);
        // The settings put the timer back as they say; this session asked for no more questions.
        if (timer)
            timer->stop();
    } else if (answer == rtl::mrYes) {
        mnuRenewClick(true);
    }
}

void TMainFormTalvir::mnuRenewClick(bool silent) {
    setEnabled(false);
    struct EnableBack {
        QWidget* w;
        ~EnableBack() { w->setEnabled(true); }
    } back{this};
    // The update window writes the update program's task for this product and starts it.
    if (!ShellHooks().StartAutoUpdate) {
        ReportUnwired(QStringLiteral("ShellHooks().StartAutoUpdate"), !silent);
        return;
    }
    if (!ShellHooks().StartAutoUpdate(this, QStringLiteral("TVR"), silent))
        return;
    AskBeforeExit = false;
    QTimer::singleShot(0, this, [this] { close(); });
}

void TMainFormTalvir::ShowAutoUpdateReport() {
    QFile::remove(RealPath(WorkDir + QStringLiteral("RVKRENEW.INI")));
    const QString report = RealPath(WorkDir + QStringLiteral("RVKREPOR.TXT"));
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const QString text = win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
    file.close();
    struct RemoveReport {
        QString path;
        ~RemoveReport() { QFile::remove(path); }
    } remove{report};
    bool checked = false;
    MessageDialogEx(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r'),
                    mdtInformation, rtl::mbOK, 0, QString(), checked, QStringLiteral("Отчет по авто-обновлению"),
                    {QStringLiteral("OK;&Закрыть|")});
}
