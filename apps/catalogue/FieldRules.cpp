/*
 * Reads a text file of rules into lookup tables and answers from them what shape a field has and
 * whether a table has a fixed structure. Load comes first; the lookups only read what it stored. A
 * repeated Load adds to the tables, and a later rule for the same key replaces the earlier one.
 * When a line fails, the rules of the lines before it stay in force.
 */
#include "FieldRules.h"

#include "CatalogueTables.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& path, int line, const QString& why) {
    throw std::runtime_error(QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(why).toStdString());
}

}  // namespace

void TFieldRules::Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        // The trimmed line is not empty, so there is a first word to take.
        const QString kind = words.takeFirst();
        if (kind == QLatin1String("service")) {
            for (const QString& w : words)
                service_.insert(w.toUpper());
            continue;
        }
        if (kind == QLatin1String("bynode")) {
            for (const QString& w : words) {
                bool ok = false;
                const int documentKind = w.toInt(&ok);
                if (!ok)
                    fail(path, n + 1, QStringLiteral("no document kind: ") + w);
                nodeKinds_.insert(documentKind);
            }
            continue;
        }
        if (kind == QLatin1String("fixed")) {
            if (words.size() != 2)
                fail(path, n + 1, QStringLiteral("tables and their fields are wanted"));
            // ParseFieldList knows neither file nor line, so its error is caught and raised again
            // with both.
            try {
                const std::vector<TTableField> fields = ParseFieldList(words[1]);
                for (const QString& table : words[0].split(u','))
                    fixed_.insert(table.toUpper(), fields);
            } catch (const std::runtime_error& e) {
                fail(path, n + 1, QString::fromUtf8(e.what()));
            }
            continue;
        }
        // A default rule has no name before its type. In "field FV12 N 15 2 Text" the key FV12 is
        // taken off first, so both forms then start with type, width and decimals.
        const bool isDefault = kind == QLatin1String("default");
        if (!isDefault && words.isEmpty())
            fail(path, n + 1, QStringLiteral("a rule names what it applies to"));
        const QString key = isDefault ? QString() : words.takeFirst();
        if (words.size() < 3)
            fail(path, n + 1, QStringLiteral("type, width and decimals are wanted"));
        TFieldShape shape;
        bool widthOk = false, decOk = false;
        const QString type = words[0].toUpper();
        shape.Width = words[1].toInt(&widthOk);
        shape.Decimals = words[2].toInt(&decOk);
        // Decimals must stay below the width: "N 15 2" passes, "N 2 2" does not.
        if (type.size() != 1 || !QStringLiteral("CDLMN").contains(type[0]) || !widthOk || !decOk ||
            shape.Width < 1 || shape.Width > 254 || shape.Decimals < 0 || shape.Decimals >= shape.Width)
            fail(path, n + 1, QStringLiteral("no field type: ") + words.mid(0, 3).join(u' '));
        shape.Type = type[0];
        // Joining the remaining words turns runs of spaces in a caption into single ones.
        shape.Caption = words.mid(3).join(u' ');
        // Field names are stored in upper case, while node and class names keep their case and
        // must match exactly. An unknown rule word is noticed only here, after its shape has been
        // checked.
        if (kind == QLatin1String("field"))
            fields_.insert(key.toUpper(), shape);
        else if (kind == QLatin1String("node"))
            nodes_.insert(key, shape);
        else if (kind == QLatin1String("class"))
            classes_.insert(key, shape);
        else if (isDefault)
            default_ = shape;
        else
            fail(path, n + 1, QStringLiteral("unknown rule ") + kind);
    }
}

TFieldShape TFieldRules::Shape(const QString& field, const QString& nodeName, const QString& className,
                               int documentKind) const {
    // For a kind listed by bynode, a field rule counts only if the field is also a service field;
    // other fields go on to the class and node rules. The default kind -1 uses field rules as long
    // as no bynode line lists it.
    const bool byField = !nodeKinds_.contains(documentKind) || service_.contains(field.toUpper());
    if (auto it = fields_.find(field); byField && it != fields_.end())
        return *it;
    TFieldShape shape = default_;
    // A class rule wins over a node rule. The winner replaces the whole shape, so a class rule
    // without a caption leaves the caption empty even if the node's rule has one.
    if (auto it = classes_.find(className); it != classes_.end())
        shape = *it;
    else if (auto it = nodes_.find(nodeName); it != nodes_.end())
        shape = *it;
    return shape;
}

const std::vector<TTableField>* TFieldRules::FixedStructure(const QString& table) const {
    auto it = fixed_.find(table.toUpper());
    // The pointer leads into this object's own table, so it must not be kept across another Load
    // or beyond the object's life.
    return it == fixed_.end() ? nullptr : &*it;
}
