#include "platform/win/IniFile.h"

#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Registry.h"
#include "platform/win/TextCodec.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {

namespace {

// One line of the file as read: its bytes without the line end, its text, and what it is.
struct Line {
    enum Kind { Other, Section, Key };
    std::string raw;
    Kind kind = Other;
    QString name;   // the section's or the key's name, trimmed
    QString value;  // a key line's text after the first "=", as it stands
};

using Document = std::vector<Line>;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString trimTrailingBlanks(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    return s.left(end);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const std::string& bytes, IniFile::Encoding encoding) {
    return encoding == IniFile::Encoding::Utf8 ? QString::fromStdString(bytes)
                                               : toQString(bytes, CodePage::Cp1251);
}

Line classify(std::string raw, IniFile::Encoding encoding) {
    Line line;
    QString text = decode(raw, encoding);
    line.raw = std::move(raw);
    QString trimmed = trimBlanks(text);
    if (trimmed.startsWith(u'[')) {
        qsizetype close = trimmed.indexOf(u']');
        line.kind = Line::Section;
        line.name = trimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
    } else if (!trimmed.startsWith(u';')) {
        qsizetype eq = text.indexOf(u'=');
        if (eq >= 0 && !trimBlanks(text.left(eq)).isEmpty()) {
            line.kind = Line::Key;
            line.name = trimBlanks(text.left(eq));
            line.value = text.mid(eq + 1);
        }
    }
    return line;
}

Document parse(const std::string& bytes, IniFile::Encoding encoding) {
    Document doc;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        doc.push_back(classify(bytes.substr(start, end - start), encoding));
        start = next;
    }
    return doc;
}

std::string serialize(const Document& doc) {
    std::string out;
    for (const Line& line : doc) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

// Index of the section's header, or -1.
qsizetype findSection(const Document& doc, const QString& section) {
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc[i].kind == Line::Section && sameName(doc[i].name, section))
            return qsizetype(i);
    return -1;
}

// Index one past the section's last line.
qsizetype sectionEnd(const Document& doc, qsizetype header) {
    qsizetype i = header + 1;
    while (i < qsizetype(doc.size()) && doc[size_t(i)].kind != Line::Section)
        ++i;
    return i;
}

qsizetype findKey(const Document& doc, qsizetype header, const QString& key) {
    qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (doc[size_t(i)].kind == Line::Key && sameName(doc[size_t(i)].name, key))
            return i;
    return -1;
}

// A value as Windows hands it back: trimmed, and one pair of enclosing quotes taken off.
QString readValue(const QString& stored) {
    QString v = trimBlanks(stored);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const QString& s) {
    return s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace

IniFile::IniFile(const QString& fileName, Encoding encoding) : encoding_(encoding) {
    QString name = fileName;
    if (!name.contains(u'\\') && !name.contains(u'/') && !(name.size() >= 2 && name[1] == u':'))
        name = windowsFolder() + u'/' + name;
    path_ = QString::fromStdString(resolvePath(name.toStdString()));
}

bool IniFile::exists() const {
    return QFileInfo(path_).isFile();
}

namespace {

// What tells one version of a file from another: a rewrite by rename gives a new inode, a write in
// place a new change time.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Parsed files, kept while the file on disk is the same version, so that a burst of reads (the settings
// read hundreds of keys) parses a file once; a file another program changed is read again.
struct Cached {
    Stamp stamp;
    IniFile::Encoding encoding;
    std::shared_ptr<const Document> doc;
};
std::mutex cacheMutex;
std::unordered_map<std::string, Cached> cache;

void remember(const std::string& path, const Stamp& stamp, IniFile::Encoding encoding,
              std::shared_ptr<const Document> doc) {
    std::lock_guard lock(cacheMutex);
    cache[path] = Cached{stamp, encoding, std::move(doc)};
}

// fromDisk passes the cache by: a read for a change must see every earlier change, even one that a
// coarse file clock could hide.
std::shared_ptr<const Document> load(const QString& path, IniFile::Encoding encoding, bool fromDisk = false) {
    static const auto empty = std::make_shared<const Document>();
    std::string real = path.toStdString();
    std::optional<Stamp> before = stampOf(real);
    if (!before)
        return empty;
    if (!fromDisk) {
        std::lock_guard lock(cacheMutex);
        auto it = cache.find(real);
        if (it != cache.end() && it->second.stamp == *before && it->second.encoding == encoding)
            return it->second.doc;
    }
    std::optional<std::string> bytes;
    try {
        bytes = readFileIfExists(real);
    } catch (const FileError&) {
        // Unreadable reads as absent, as the system's profile calls treat it.
    }
    if (!bytes)
        return empty;
    auto doc = std::make_shared<const Document>(parse(*bytes, encoding));
    // Kept only when the file did not change while it was read.
    if (std::optional<Stamp> after = stampOf(real); after && *after == *before)
        remember(real, *after, encoding, doc);
    return doc;
}

std::string encodeLine(const QString& text, IniFile::Encoding encoding) {
    if (encoding == IniFile::Encoding::Utf8)
        return text.toStdString();
    return fromQString(text, CodePage::Cp1251);
}

Line makeLine(const QString& text, IniFile::Encoding encoding) {
    return classify(encodeLine(text, encoding), encoding);
}

[[noreturn]] void writeFailed(const QString& path, const std::string& why) {
    throw IniError("Ошибка записи в файл " + path.toStdString() + ": " + why);
}

// Reads the file under the folder lock, lets change edit it and writes it back when change says so.
void modify(const QString& path, IniFile::Encoding encoding, const std::function<bool(Document&)>& change) {
    try {
        std::string real = path.toStdString();
        FolderLock lock(folderOf(real));
        auto doc = std::make_shared<Document>(*load(path, encoding, true));
        if (!change(*doc))
            return;
        replaceFile(real, serialize(*doc));
        if (std::optional<Stamp> stamp = stampOf(real))
            remember(real, *stamp, encoding, std::move(doc));
    } catch (const FileError& e) {
        writeFailed(path, e.what());
    } catch (const CodePageError& e) {
        writeFailed(path, e.what());
    }
}

void checkSectionName(const QString& path, const QString& section) {
    if (trimBlanks(section).isEmpty() || section.contains(u']') || hasLineBreak(section))
        writeFailed(path, "недопустимое имя раздела \"" + section.toStdString() + "\"");
}

void checkKeyName(const QString& path, const QString& key) {
    QString k = trimBlanks(key);
    if (k.isEmpty() || k.startsWith(u'[') || k.startsWith(u';') || key.contains(u'=') || hasLineBreak(key))
        writeFailed(path, "недопустимое имя ключа \"" + key.toStdString() + "\"");
}

// Appends a section header, after a blank line unless the file is empty or already ends in one.
void appendSection(Document& doc, const QString& section, IniFile::Encoding encoding) {
    if (!doc.empty() && !trimBlanks(decode(doc.back().raw, encoding)).isEmpty())
        doc.push_back(Line{});
    doc.push_back(makeLine(u'[' + section + u']', encoding));
}

}  // namespace

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    auto loaded = load(path_, encoding_);
    const Document& doc = *loaded;
    qsizetype header = findSection(doc, section);
    if (header < 0)
        return std::nullopt;
    qsizetype at = findKey(doc, header, key);
    if (at < 0)
        return std::nullopt;
    return readValue(doc[size_t(at)].value);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    std::optional<QString> v = value(section, key);
    return v ? *v : trimTrailingBlanks(defaultValue);
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(*load(path_, encoding_), section) >= 0;
}

QStringList IniFile::sections() const {
    QStringList names;
    auto doc = load(path_, encoding_);
    for (const Line& line : *doc)
        if (line.kind == Line::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    for (const auto& entry : entries(section))
        names << entry.first;
    return names;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const {
    QList<QPair<QString, QString>> result;
    auto loaded = load(path_, encoding_);
    const Document& doc = *loaded;
    qsizetype header = findSection(doc, section);
    if (header < 0)
        return result;
    for (qsizetype i = header + 1, end = sectionEnd(doc, header); i < end; ++i)
        if (doc[size_t(i)].kind == Line::Key)
            result.append({doc[size_t(i)].name, readValue(doc[size_t(i)].value)});
    return result;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    checkSectionName(path_, section);
    checkKeyName(path_, key);
    if (hasLineBreak(value))
        writeFailed(path_, "значение ключа \"" + key.toStdString() + "\" содержит перевод строки");
    modify(path_, encoding_, [&](Document& doc) {
        qsizetype header = findSection(doc, section);
        if (header < 0) {
            appendSection(doc, section, encoding_);
            doc.push_back(makeLine(trimBlanks(key) + u'=' + value, encoding_));
            return true;
        }
        qsizetype at = findKey(doc, header, key);
        if (at >= 0) {
            Line replaced = makeLine(doc[size_t(at)].name + u'=' + value, encoding_);
            if (replaced.raw == doc[size_t(at)].raw)
                return false;
            doc[size_t(at)] = std::move(replaced);
            return true;
        }
        // After the section's last key, so comments and blank lines that lead into the next section stay
        // where they are.
        qsizetype insertAt = header + 1;
        for (qsizetype i = header + 1, end = sectionEnd(doc, header); i < end; ++i)
            if (doc[size_t(i)].kind == Line::Key)
                insertAt = i + 1;
        doc.insert(doc.begin() + insertAt, makeLine(trimBlanks(key) + u'=' + value, encoding_));
        return true;
    });
}

void IniFile::addSection(const QString& section) {
    checkSectionName(path_, section);
    modify(path_, encoding_, [&](Document& doc) {
        if (findSection(doc, section) >= 0)
            return false;
        appendSection(doc, section, encoding_);
        return true;
    });
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    modify(path_, encoding_, [&](Document& doc) {
        qsizetype header = findSection(doc, section);
        qsizetype at = header < 0 ? -1 : findKey(doc, header, key);
        if (at < 0)
            return false;
        doc.erase(doc.begin() + at);
        return true;
    });
}

void IniFile::eraseSection(const QString& section) {
    modify(path_, encoding_, [&](Document& doc) {
        qsizetype header = findSection(doc, section);
        if (header < 0)
            return false;
        qsizetype end = sectionEnd(doc, header);
        doc.erase(doc.begin() + header, doc.begin() + end);
        // The blank line that set the erased last section apart has nothing left to set apart.
        if (end >= qsizetype(doc.size()) + (end - header))
            while (!doc.empty() && trimBlanks(decode(doc.back().raw, encoding_)).isEmpty())
                doc.pop_back();
        return true;
    });
}

QString windowsFolder() {
    if (std::optional<QString> folder =
            Registry::readString(RegistryRoot::CurrentUser, windowsFolderKey(), QStringLiteral("Folder"));
        folder && !folder->isEmpty())
        return *folder;
    QString folder = configFolder();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace win
