/*
 * Turns the one-line text form of a table, five words parted by spaces, into a TTableSpec and
 * back, and renders a spec's rows as CSV and its fields as fixed-column text. ParseTableLine hands
 * the fifth word to ParseFieldList, and TableLine joins the same five words again. The functions
 * share no state; only the two parsers throw.
 */
#include "CatalogueTables.h"

#include <stdexcept>

std::vector<TTableField> ParseFieldList(const QString& text) {
    std::vector<TTableField> fields;
    for (const QString& f : text.split(u',')) {
        const QStringList parts = f.split(u':');
        bool widthOk = false;
        const int width = parts.size() >= 3 ? parts[2].toInt(&widthOk) : 0;
        // An empty text or a trailing comma yields an empty piece, which fails here too, so a
        // parsed list has at least one field.
        if (parts.size() < 3 || parts.size() > 4 || parts[0].isEmpty() || parts[1].size() != 1 || !widthOk)
            throw std::runtime_error("not a field: " + f.toStdString());
        fields.push_back({parts[0], parts[1][0], width, parts.size() > 3 ? parts[3].toInt() : 0});
    }
    return fields;
}

TTableSpec ParseTableLine(const QString& line) {
    const QStringList words = line.simplified().split(u' ');
    if (words.size() != 5)
        throw std::runtime_error("not a table line: " + line.toStdString());
    TTableSpec t;
    t.File = words[0];
    t.Folder = words[1];
    QString tags = words[2];
    // The suffix follows the last tag but covers the whole list: "A|B.NTX" gives tags A and B. It
    // is cut before the "-" test because "-.NTX" means no tags with the flag set.
    if (tags.endsWith(QLatin1String(".NTX"))) {
        t.Ntx = true;
        tags.chop(4);
    }
    if (tags != QLatin1String("-")) {
        const QStringList names = tags.split(u'|'), keys = words[3].split(u'|');
        // Names and keys pair by position; a name without a key gets an empty one and surplus keys
        // are dropped.
        for (qsizetype i = 0; i < names.size(); ++i)
            t.Tags.push_back({names[i], i < keys.size() ? keys[i] : QString()});
    }
    t.Fields = ParseFieldList(words[4]);
    return t;
}

QString TableLine(const TTableSpec& table) {
    QStringList names, keys, fields;
    for (const TTableTag& tag : table.Tags) {
        names << tag.Name;
        keys << tag.Key;
    }
    for (const TTableField& f : table.Fields)
        fields << f.Name + u':' + f.Type + u':' + QString::number(f.Width) +
                      (f.Decimals ? u':' + QString::number(f.Decimals) : QString());
    const QString tags = names.isEmpty() ? QStringLiteral("-") : names.join(u'|');
    return table.File + u' ' + table.Folder + u' ' + (table.Ntx ? tags + QLatin1String(".NTX") : tags) +
           u' ' + (keys.isEmpty() ? QStringLiteral("-") : keys.join(u'|')) + u' ' + fields.join(u',');
}

QString CsvText(const TTableSpec& table) {
    const auto cell = [](QString text) {
        if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
            return text;
        // The lambda owns its copy of the text, so doubling the quotes in place leaves the row
        // unchanged.
        return u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
    };
    QStringList header;
    for (const TTableField& f : table.Fields)
        header << f.Name;
    QString text = header.join(u',') + u'\n';
    for (const QStringList& row : table.Rows) {
        QStringList cells;
        for (const QString& c : row)
            cells << cell(c);
        text += cells.join(u',') + u'\n';
    }
    return text;
}

QString StructureText(const std::vector<TTableField>& fields) {
    QString text;
    // FV12:N:15:2 becomes "FV12", padded to ten characters, then " N 015 02". Padding never cuts,
    // so a longer name would shift the columns after it.
    for (const TTableField& f : fields)
        text += f.Name.leftJustified(10, u' ') + u' ' + f.Type + u' ' +
                QString::number(f.Width).rightJustified(3, u'0') + u' ' +
                QString::number(f.Decimals).rightJustified(2, u'0') + QLatin1String("\r\n");
    return text;
}
