/*
 * Passes INI calls on to win::IniFile and fills %NAME% templates. The template functions share
 * scanParams, which walks a text once and hands each parameter with its position to a callback.
 * ReplaceString builds a new text from the pieces between parameters, ReplaceShablon does so for
 * each line in place, and GetShablonParams only gathers names.
 */
#include "framework/engine/QorTools.h"

#include "framework/values/CompareNames.h"

TIni::TIni(const QString& fileName) : fileName_(fileName), file_(fileName) {}

QString TIni::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return file_.readString(section, key, defaultValue);
}

void TIni::WriteString(const QString& section, const QString& key, const QString& value) {
    file_.writeString(section, key, value);
}

void TIni::EraseSection(const QString& section) {
    file_.eraseSection(section);
}

QStringList TIni::ReadSection(const QString& section) const {
    return file_.keys(section);
}

QStringList TIni::ReadSectionValues(const QString& section) const {
    QStringList lines;
    for (const auto& [key, value] : file_.entries(section))
        lines << key + u'=' + value;
    return lines;
}

namespace {

bool isTemplateNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Calls found(name, start, length) for every %NAME% of the text, left to right.
template <typename Found>
void scanParams(const QString& text, Found found) {
    qsizetype i = 0;
    while ((i = text.indexOf(u'%', i)) >= 0) {
        qsizetype j = i + 1;
        while (j < text.size() && isTemplateNameChar(text[j]))
            ++j;
        // At least one character must stand between the signs: in "%%A%" the first sign opens
        // nothing and the second opens %A%.
        if (j < text.size() && text[j] == u'%' && j > i + 1) {
            found(text.mid(i + 1, j - i - 1), i, j - i + 1);
            i = j + 1;
        } else {
            i = j;  // a lone "%" starts nothing; the one that ends the run may start the next
        }
    }
}

// With duplicate names the first line of the list wins; -1 means not found.
int indexOfParam(const rtl::StringList& params, const QString& name) {
    for (int i = 0; i < params.count(); ++i)
        if (CompareNames(params.name(i), name))
            return i;
    return -1;
}

}  // namespace

QString ReplaceString(const QString& text, const rtl::StringList& params) {
    QString out;
    qsizetype done = 0;
    scanParams(text, [&](const QString& name, qsizetype start, qsizetype length) {
        const int at = indexOfParam(params, name);
        // Leaving done where it is carries the unknown parameter into the next piece copied.
        if (at < 0)
            return;
        // Inserted values are not scanned again: with A=%B%, "x%A%y" gives "x%B%y", whatever B
        // holds.
        out += text.mid(done, start - done) + params.valueFromIndex(at);
        done = start + length;
    });
    return out + text.mid(done);
}

void ReplaceShablon(rtl::StringList& lines, const rtl::StringList& params) {
    for (int i = 0; i < lines.count(); ++i)
        lines.setString(i, ReplaceString(lines.at(i), params));
}

QStringList GetShablonParams(const rtl::StringList& lines) {
    QStringList names;
    for (int i = 0; i < lines.count(); ++i)
        scanParams(lines.at(i), [&](const QString& name, qsizetype, qsizetype) {
            // The return leaves only the callback, so the scan goes on after a known name.
            for (const QString& known : names)
                if (CompareNames(known, name))
                    return;
            names << name;
        });
    return names;
}
