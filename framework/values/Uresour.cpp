#include "framework/values/Uresour.h"

#include "framework/values/ModuleInfo.h"

#include "platform/rtl/TextCompare.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QStringList& folders() {
    static QStringList list;
    return list;
}

bool& loaded() {
    static bool done = false;
    return done;
}

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

QString real(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// The relative path leaves its folder.
bool climbsOut(const QString& relative) {
    for (const QString& part : relative.split(QRegularExpression(QStringLiteral("[\\\\/]"))))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

// What follows folder at the start of name, when it is there and its match ends at a separator.
bool restAfter(const QString& name, const QString& folder, bool anyCase, QString& rest) {
    if (folder.isEmpty() || name.size() < folder.size())
        return false;
    const QString head = name.left(folder.size());
    if (anyCase ? rtl::upperCase(head) != rtl::upperCase(folder) : head != folder)
        return false;
    const bool atSeparator = isSeparator(folder.back()) || folder.back() == u':' ||
                             name.size() == folder.size() || isSeparator(name[folder.size()]);
    if (!atSeparator)
        return false;
    rest = name.mid(folder.size());
    return true;
}

// The folder, with a backslash unless it is empty or ends in one or a colon (a drive letter alone gets
// both), and the relative path.
QString candidate(const QString& folder, const QString& relative) {
    QString base = folder;
    if (base.size() == 1 && base[0].isLetter())
        base += QStringLiteral(":\\");
    else if (!base.isEmpty() && !isSeparator(base.back()) && base.back() != u':')
        base += u'\\';
    return base + relative;
}

}  // namespace

void LoadResourcePath() {
    QStringList list;
    const win::IniFile ini(QStringLiteral("LUMIDEX.INI"));
    const QString program = QFileInfo(qor::executablePath()).path() + u'/';
    list << ini.readString(QStringLiteral("Setup"), QStringLiteral("ResourcePath"), program);
    list << ini.keys(QStringLiteral("ResourcePaths"));
    folders() = list;
    loaded() = true;
}

void SetResourcePath(const QStringList& list) {
    folders() = list;
    loaded() = true;
}

const QStringList& ResourcePath() {
    if (!loaded())
        LoadResourcePath();
    return folders();
}

QString& LastResourcePath() {
    static QString path;
    return path;
}

QString MakeResource(const QString& fileName) {
    if (fileName.isEmpty() || fileName.startsWith(u'@'))
        return fileName;
    for (const QString& folder : ResourcePath()) {
        QString rest;
        if (!restAfter(fileName, folder, true, rest) && !restAfter(fileName, real(folder), false, rest))
            continue;
        rest.replace(u'/', u'\\');
        while (rest.startsWith(u'\\'))
            rest.remove(0, 1);
        if (climbsOut(rest))
            continue;
        return u'@' + rtl::upperCase(rest);
    }
    return fileName;
}

QString GetResource(const QString& reference) {
    if (!reference.startsWith(u'@'))
        return reference;
    QString relative = reference.mid(1);
    while (!relative.isEmpty() && isSeparator(relative[0]))
        relative.remove(0, 1);
    if (climbsOut(relative))
        return QString();
    const QStringList& list = ResourcePath();
    QString path;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        path = real(candidate(list[i], relative));
        if (QFileInfo(path).isFile())
            return path;
    }
    return path;
}

int SelectResource(const QString& fileName) {
    if (fileName.isEmpty() || fileName.startsWith(u'@'))
        return -1;
    const QStringList& list = ResourcePath();
    for (int i = 0; i < list.size(); ++i)
        if (!list[i].isEmpty() && (fileName.startsWith(list[i]) || fileName.startsWith(real(list[i]))))
            return i;
    return -1;
}
