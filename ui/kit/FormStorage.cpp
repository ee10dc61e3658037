/*
 * Keeps a window's placement and single values in one ini section, opening the file anew for each
 * operation. An empty name from file() makes reads come back as missing and writes do nothing.
 * SavePlacement writes the Saved mark last and RestorePlacement tests it first, so a first save
 * that broke off halfway is not applied.
 */
#include "ui/kit/FormStorage.h"

#include "core/base/ProgramPaths.h"
#include "platform/win/IniFile.h"

#include <QWidget>

TFormStorage::TFormStorage(QString section, bool withSize) : section_(std::move(section)), withSize_(withSize) {}

QString TFormStorage::file() const {
    return WorkDir.isEmpty() ? QString() : WorkDir + QStringLiteral("TALVIR.INI");
}

std::optional<int> TFormStorage::ReadInteger(const QString& key) const {
    const QString name = file();
    if (name.isEmpty())
        return std::nullopt;
    const win::IniFile ini(name);
    bool ok = false;
    // The empty default fails toInt, so a missing key and a text that is no number both give
    // nullopt, while a stored 0 is returned as 0.
    const int v = ini.readString(section_, key, QString()).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

void TFormStorage::WriteInteger(const QString& key, int value) const {
    WriteText(key, QString::number(value));
}

QString TFormStorage::ReadText(const QString& key) const {
    const QString name = file();
    return name.isEmpty() ? QString() : win::IniFile(name).readString(section_, key, QString());
}

void TFormStorage::WriteText(const QString& key, const QString& value) const {
    const QString name = file();
    if (name.isEmpty())
        return;
    try {
        win::IniFile ini(name);
        ini.writeString(section_, key, value);
    } catch (const win::IniError&) {
        // The old value stays; the window closes all the same.
    }
}

void TFormStorage::RestorePlacement(QWidget* window) const {
    if (ReadInteger(QStringLiteral("Saved")) != 1)
        return;
    // A missing coordinate falls back to the window's present one, so a partly filled section
    // still gives a usable place.
    const auto number = [&](const char* key, int fallback) {
        return ReadInteger(QString::fromLatin1(key)).value_or(fallback);
    };
    if (withSize_)
        window->setGeometry(number("Left", window->x()), number("Top", window->y()),
                            number("Width", window->width()), number("Height", window->height()));
    else
        window->move(number("Left", window->x()), number("Top", window->y()));
}

void TFormStorage::SavePlacement(const QWidget* window) const {
    const QString name = file();
    if (name.isEmpty())
        return;
    try {
        win::IniFile ini(name);
        // geometry() leaves out the window frame and pos() includes it, matching setGeometry and
        // move in RestorePlacement; mixing the pairs would shift the window by its frame each
        // time.
        const QRect g = withSize_ ? window->geometry() : QRect(window->pos(), window->size());
        ini.writeString(section_, QStringLiteral("Left"), QString::number(g.x()));
        ini.writeString(section_, QStringLiteral("Top"), QString::number(g.y()));
        if (withSize_) {
            ini.writeString(section_, QStringLiteral("Width"), QString::number(g.width()));
            ini.writeString(section_, QStringLiteral("Height"), QString::number(g.height()));
        }
        ini.writeString(section_, QStringLiteral("Saved"), QStringLiteral("1"));
    } catch (const win::IniError&) {
        // A settings file that refuses the write keeps the old place; closing goes on.
    }
}
