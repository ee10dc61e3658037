/*
 * Keeps an INI file as a list of lines per section, plus the lines ahead of the first section, and
 * works only on those lists. The constructor fills them through parse, and the disk is not touched
 * again until UpdateFile writes everything out. Reads and edits by name go through find, which
 * takes the first section of that name; a later one with the same name is still listed, erased and
 * written back.
 */
#include "framework/dbmanager/MemIniFile.h"

#include "platform/rtl/TextCompare.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TextCodec.h"

namespace {

std::string realPath(const QString& stored) {
    return win::resolvePath(stored.toStdString());
}

}  // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : fileName_(fileName) {
    // An empty name gives an empty object with nothing read.
    if (fileName.isEmpty())
        return;
    if (const auto bytes = win::readFileIfExists(realPath(fileName)))
        parse(win::toQString(*bytes, win::CodePage::Cp1251));
}

void TMemIniFile::parse(const QString& text) {
    // Points to the list that takes the next line: head_ at first, then the newest section's.
    std::vector<Line>* lines = &head_;
    const QStringList all = text.split(QChar(u'\n'));
    for (int i = 0; i < all.size(); ++i) {
        QString line = all[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The split leaves one empty piece after the last line end.
        if (i == all.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            sections_.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            // Taken anew after each push_back, as a growing vector moves its sections and would
            // leave the old pointer dangling.
            lines = &sections_.back().lines;
            continue;
        }
        Line l;
        const int eq = line.indexOf(u'=');
        // The first "=" splits the line, so "Path=a=b" gives the key Path and the value a=b. A
        // line that starts with ";" or has nothing before the "=" is kept raw. Spaces around key
        // and value are dropped, so "A = 1" is later written as "A=1".
        if (eq > 0 && !trimmed.startsWith(u';') && !line.left(eq).trimmed().isEmpty()) {
            l.isKey = true;
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1).trimmed();
        } else {
            l.raw = line;
        }
        lines->push_back(std::move(l));
    }
}

const TMemIniFile::Section* TMemIniFile::find(const QString& section) const {
    for (const Section& s : sections_) {
        if (rtl::ansiSameText(s.name, section))
            return &s;
    }
    return nullptr;
}

// The reference holds only until sections_ changes, since another section added may move them all.
TMemIniFile::Section& TMemIniFile::findOrAdd(const QString& section) {
    if (const Section* s = find(section))
        return const_cast<Section&>(*s);
    sections_.push_back(Section{section, {}});
    return sections_.back();
}

bool TMemIniFile::SectionExists(const QString& section) const {
    return find(section) != nullptr;
}

QStringList TMemIniFile::ReadSections() const {
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    for (const auto& [key, value] : ReadSectionLines(section))
        keys.append(key);
    return keys;
}

QList<QPair<QString, QString>> TMemIniFile::ReadSectionLines(const QString& section) const {
    QList<QPair<QString, QString>> result;
    if (const Section* s = find(section)) {
        for (const Line& l : s->lines) {
            if (l.isKey)
                result.append({l.key, l.value});
        }
    }
    return result;
}

// The default stands in for a missing section or key only; a key with nothing after "=" returns an
// empty string.
QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    if (const Section* s = find(section)) {
        for (const Line& l : s->lines) {
            if (l.isKey && rtl::ansiSameText(l.key, key))
                return l.value;
        }
    }
    return defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section& s = findOrAdd(section);
    for (Line& l : s.lines) {
        if (l.isKey && rtl::ansiSameText(l.key, key)) {
            l.value = value;
            return;
        }
    }
    // The section exists by now, so the second lookup finds the same one and adds no other.
    AppendString(section, key, value);
}

void TMemIniFile::AppendString(const QString& section, const QString& key, const QString& value) {
    Section& s = findOrAdd(section);
    // After the section's last line that is not blank, so that the blank lines before the next section
    // stay below it.
    auto at = s.lines.begin();
    // For the lines "A=1" and "" the new key lands between them. In a section that is empty or all
    // blank nothing moves the position, and the key goes to the top.
    for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
        if (it->isKey || !it->raw.trimmed().isEmpty())
            at = it + 1;
    }
    Line l;
    l.isKey = true;
    l.key = key;
    l.value = value;
    s.lines.insert(at, std::move(l));
}

// Comments and blank lines stay, so keys appended afterwards come below the last comment.
void TMemIniFile::ClearKeys(const QString& section) {
    if (const Section* found = find(section)) {
        auto& lines = const_cast<Section*>(found)->lines;
        std::erase_if(lines, [](const Line& l) { return l.isKey; });
    }
}

// Removes the first match only. If the key occurs twice, the second line stays and ReadString then
// returns its value.
void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
    if (const Section* found = find(section)) {
        auto& lines = const_cast<Section*>(found)->lines;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            if (it->isKey && rtl::ansiSameText(it->key, key)) {
                lines.erase(it);
                return;
            }
        }
    }
}

// Unlike the methods built on find, this removes each section of that name, with its comments.
void TMemIniFile::EraseSection(const QString& section) {
    std::erase_if(sections_, [&](const Section& s) { return rtl::ansiSameText(s.name, section); });
}

void TMemIniFile::UpdateFile() const {
    QString text;
    auto writeLines = [&text](const std::vector<Line>& lines) {
        // Key lines are put together again from key and value, the others go out as read. Each
        // line gets CR LF, whatever line end it had when read.
        for (const Line& l : lines)
            text += (l.isKey ? l.key + u'=' + l.value : l.raw) + QStringLiteral("\r\n");
    };
    writeLines(head_);
    for (const Section& s : sections_) {
        text += u'[' + s.name + QStringLiteral("]\r\n");
        writeLines(s.lines);
    }
    win::replaceFile(realPath(fileName_), win::fromQString(text, win::CodePage::Cp1251));
}
