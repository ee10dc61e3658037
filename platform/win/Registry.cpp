/*
 * Maps registry keys and values onto sections and entries of one INI file. Each Registry call
 * builds the section name from root and key, opens a fresh IniFile and hands the work to it, so no
 * state is kept between calls and a change by another program is seen at the next one.
 * RegistryIniFile adds an INI-like view on top: it prefixes its own key to the section, goes
 * through Registry, and converts integers and booleans to and from text.
 */
#include "platform/win/Registry.h"

#include "platform/win/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace win {

namespace {

QString rootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return QStringLiteral("HKEY_CLASSES_ROOT");
        case RegistryRoot::CurrentUser:
            return QStringLiteral("HKEY_CURRENT_USER");
        case RegistryRoot::LocalMachine:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        case RegistryRoot::Users:
            return QStringLiteral("HKEY_USERS");
        case RegistryRoot::CurrentConfig:
            return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    // Reached only with a value outside the enumeration.
    return {};
}

// "HKEY_...\A\B" for the key "\A\\B\": separators trimmed and single.
QString sectionOf(RegistryRoot root, const QString& key) {
    // Only the backslash separates; a "/" stays part of a name. An empty key gives the root's own
    // section.
    QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    parts.prepend(rootName(root));
    return parts.join(u'\\');
}

// The default value of a key has no name; the store writes it as "@".
QString entryName(const QString& name) {
    return name.isEmpty() ? QStringLiteral("@") : name;
}

// A value that reading would change (blanks at either end, enclosing quotes) is written in quotes, which
// reading takes off again.
QString quoted(const QString& value) {
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // A value such as 'a' is stored as "'a'", and reading strips only the outer pair. A lone quote
    // at one end needs nothing, as reading removes matching pairs only. An empty value is written
    // bare and still reads as present.
    bool needs =
        !value.isEmpty() && (blank(value.front()) || blank(value.back()) ||
                             (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                              value.back() == value.front()));
    return needs ? u'"' + value + u'"' : value;
}

IniFile store() {
    // The path includes a folder, so IniFile does not place it in the Windows folder, a setting
    // that is itself kept in this store.
    return IniFile(registryStorePath(), IniFile::Encoding::Utf8);
}

IniFile storeForWriting() {
    // The folder must exist before IniFile can write its temporary file there, which matters at
    // the first write on a new account.
    QDir().mkpath(configFolder());
    return store();
}

// The separator test keeps siblings apart: "A\BC" is not under "A\B", because the character after
// the prefix is "C". A section is not under itself either.
bool isUnder(const QString& section, const QString& parent) {
    return section.size() > parent.size() && section[parent.size()] == u'\\' &&
           section.startsWith(parent, Qt::CaseInsensitive);
}

}  // namespace

QString configFolder() {
    // The generic location does not depend on the application's name, so programs with different
    // names reach the same store.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/talv_zrn");
}

QString registryStorePath() {
    return configFolder() + QStringLiteral("/registry.ini");
}

bool Registry::keyExists(RegistryRoot root, const QString& key) {
    return store().sectionExists(sectionOf(root, key));
}

void Registry::createKey(RegistryRoot root, const QString& key) {
    storeForWriting().addSection(sectionOf(root, key));
}

void Registry::deleteKey(RegistryRoot root, const QString& key) {
    QString section = sectionOf(root, key);
    IniFile ini = store();
    // The list of names is taken before the first erasure, so removing sections does not disturb
    // the loop. Each erasure is a separate write of the file; if one throws, the sections already
    // erased stay erased.
    for (const QString& s : ini.sections())
        if (isUnder(s, section) || s.compare(section, Qt::CaseInsensitive) == 0)
            ini.eraseSection(s);
}

std::optional<QString> Registry::readString(RegistryRoot root, const QString& key, const QString& name) {
    return store().value(sectionOf(root, key), entryName(name));
}

void Registry::writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value) {
    storeForWriting().writeString(sectionOf(root, key), entryName(name), quoted(value));
}

void Registry::deleteValue(RegistryRoot root, const QString& key, const QString& name) {
    store().deleteKey(sectionOf(root, key), entryName(name));
}

QStringList Registry::valueNames(RegistryRoot root, const QString& key) {
    QStringList names = store().keys(sectionOf(root, key));
    for (QString& n : names)
        if (n == u'@')
            n.clear();
    return names;
}

QStringList Registry::subKeys(RegistryRoot root, const QString& key) {
    QString section = sectionOf(root, key);
    QStringList names;
    // A sub-key is found through any section below it: with only "HKEY_USERS\A\B\C" stored, the
    // sub-keys of "A" are "B", although keyExists is false for "A\B".
    for (const QString& s : store().sections()) {
        if (!isUnder(s, section))
            continue;
        QString child = s.mid(section.size() + 1).section(u'\\', 0, 0);
        // The first spelling in file order is kept when names differ in case only.
        if (!names.contains(child, Qt::CaseInsensitive))
            names << child;
    }
    return names;
}

QString RegistryIniFile::sectionKey(const QString& section) const {
    // An empty section yields the object's own key, since sectionOf drops the trailing separator;
    // a backslash in section reaches deeper sub-keys.
    return key_ + u'\\' + section;
}

QString RegistryIniFile::readString(const QString& section, const QString& ident,
                                    const QString& defaultValue) const {
    // The default stands in only for an absent value; a stored empty one comes back empty.
    return Registry::readString(root_, sectionKey(section), ident).value_or(defaultValue);
}

void RegistryIniFile::writeString(const QString& section, const QString& ident, const QString& value) {
    Registry::writeString(root_, sectionKey(section), ident, value);
}

int RegistryIniFile::readInteger(const QString& section, const QString& ident, int defaultValue) const {
    std::optional<QString> text = Registry::readString(root_, sectionKey(section), ident);
    bool ok = false;
    // Trimmed because quoted values keep their blanks. " 12 " gives 12, while "abc", "0x10", an
    // empty text or a number too large for int, such as 3000000000, gives the default.
    int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

void RegistryIniFile::writeInteger(const QString& section, const QString& ident, int value) {
    writeString(section, ident, QString::number(value));
}

bool RegistryIniFile::readBool(const QString& section, const QString& ident, bool defaultValue) const {
    // The default travels as 1 or 0, so text that is no integer, such as "yes", also ends in
    // defaultValue.
    return readInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void RegistryIniFile::writeBool(const QString& section, const QString& ident, bool value) {
    writeInteger(section, ident, value ? 1 : 0);
}

bool RegistryIniFile::sectionExists(const QString& section) const {
    return Registry::keyExists(root_, sectionKey(section));
}

bool RegistryIniFile::valueExists(const QString& section, const QString& ident) const {
    return Registry::readString(root_, sectionKey(section), ident).has_value();
}

QStringList RegistryIniFile::readSection(const QString& section) const {
    return Registry::valueNames(root_, sectionKey(section));
}

QStringList RegistryIniFile::readSectionValues(const QString& section) const {
    QStringList lines;
    // The unnamed value appears as "=value", since its name comes back empty.
    for (const QString& name : readSection(section))
        lines << name + u'=' + readString(section, name, QString());
    return lines;
}

void RegistryIniFile::eraseSection(const QString& section) {
    // Sub-keys go as well, so erasing "A" also removes what was written under "A\B".
    Registry::deleteKey(root_, sectionKey(section));
}

void RegistryIniFile::deleteKey(const QString& section, const QString& ident) {
    Registry::deleteValue(root_, sectionKey(section), ident);
}

}  // namespace win
