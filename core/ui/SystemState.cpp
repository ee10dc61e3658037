/*
 * Reads the toggle keys and the memory load through an installed reader if there is one; otherwise
 * the keys read as off and the load comes from the kernel's memory figures.
 */
#include "core/ui/SystemState.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A local static is built on first use, so a reader can be installed even while other globals are
// still being initialized.
KeyTogglesReader& keyReader() {
    static KeyTogglesReader reader;
    return reader;
}

MemoryLoadReader& memoryReader() {
    static MemoryLoadReader reader;
    return reader;
}

// The kernel's own figures: memory in use is what is not available to new work.
int systemMemoryLoad() {
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(file.readAll());
    const auto field = [&](const char* name) {
        const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
        return re.match(text).captured(1).toLongLong();
    };
    const qint64 total = field("MemTotal");
    const qint64 available = field("MemAvailable");
    if (total <= 0)
        return 0;
    // With 8000 in total and 6000 available this is 2000 * 100 / 8000 = 25; the cap on the
    // available figure keeps the result from going below 0.
    return int((total - std::min(available, total)) * 100 / total);
}

}  // namespace

KeyTogglesReader SetKeyTogglesReader(KeyTogglesReader reader) {
    return std::exchange(keyReader(), std::move(reader));
}

TKeyToggles ReadKeyToggles() {
    return keyReader() ? keyReader()() : TKeyToggles{};
}

MemoryLoadReader SetMemoryLoadReader(MemoryLoadReader reader) {
    return std::exchange(memoryReader(), std::move(reader));
}

int ReadMemoryLoad() {
    return memoryReader() ? memoryReader()() : systemMemoryLoad();
}
