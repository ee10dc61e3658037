// A private folder for a settings test, with the per-user config (and so the registry store) inside it,
// and small readers and writers of the INI files the tests look at.
#pragma once

#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace settings_tests {

struct Folder {
    Folder() {
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        QDir(dir.path()).mkpath("config");
    }
    ~Folder() { qunsetenv("XDG_CONFIG_HOME"); }
    QString file(const QString& name) const { return dir.path() + u'/' + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Settings files are Windows-1251.
    void writeAnsi(const QString& name, const QString& text) const {
        write(name, QByteArray::fromStdString(win::fromUtf8(text.toStdString(), win::CodePage::Cp1251)));
    }
    QByteArray bytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::optional<QString> value(const QString& name, const QString& section, const QString& key) const {
        return win::IniFile(file(name)).value(section, key);
    }
    QTemporaryDir dir;
};

}  // namespace settings_tests
