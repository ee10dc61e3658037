/*
 * Turns field values into pieces of xBase condition text. substituteLinkParameters copies a
 * condition and asks its callback for the text of each parameter; linkValueText produces text fit
 * for that place from a field, and keyTerm builds one complete comparison from a field and a
 * variant. Strings and dates pass through literal, so quoting is decided in one place, and numbers
 * through numberText.
 */
#include "framework/dbmanager/LinkExpression.h"

#include "platform/vcl/Field.h"
#include "platform/vcl/VariantDate.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/expr/Literal.h"

#include <cmath>

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The literal is built on Windows-1251 bytes, so the text is converted there and back.
QString literal(const QString& text) {
    return win::toQString(xbase::xbaseLiteral(win::fromQString(text, win::CodePage::Cp1251)),
                          win::CodePage::Cp1251);
}

QString eightDigits(rtl::DateTime date) {
    return rtl::formatDateTime(QStringLiteral("yyyymmdd"), date);
}

// A number as xBase reads it: "." for the decimal point whatever the locale says.
QString numberText(double value, int decimals) {
    if (decimals > 0)
        return QString::number(value, 'f', decimals);
    // Whole values print without a fraction: 12.0 gives 12, while 0.25 falls through to 0.25. The
    // bound keeps the cast well inside the range of qint64.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

bool isTextField(const vcl::Field& f) {
    return f.dataType() == 'C' || f.dataType() == 'M';
}

bool isDateField(const vcl::Field& f) {
    return f.dataType() == 'D' || f.dataType() == 'T';
}

}  // namespace

QString substituteLinkParameters(const QString& text,
                                 const std::function<QString(const QString& name)>& value) {
    QString out;
    // The quote character that opened the current literal, null outside one. Only the same
    // character closes it, so the colon in 'a":B' is still plain text.
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        // A colon with no name character after it is copied as it stands.
        if (c == u':' && i + 1 < text.size() && isNameChar(text[i + 1])) {
            qsizetype end = i + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            out += value(text.mid(i + 1, end - i - 1));
            // The loop's own ++i steps past the name. For ":NUM2=1" end is 5, the name is NUM2, i
            // becomes 4 and the next character read is "=".
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QString linkValueText(const vcl::Field& field) {
    if (isTextField(field)) {
        QString text = field.asString();
        // Only 'C' fields are padded: AB in a field of size 5 gets three spaces. Memo text goes in
        // at its own length.
        if (field.dataType() == 'C')
            text = text.leftJustified(field.size(), u' ');
        return literal(text);
    }
    if (isDateField(field)) {
        const vcl::FieldValue v = field.value();
        // A blank date becomes eight spaces, which is what dtos gives for an empty date, so blank
        // matches blank.
        return literal(v.blank ? QString(8, u' ') : v.text.left(8));
    }
    if (field.isNull())
        return QStringLiteral("0");
    if (field.dataType() == 'L')
        return field.asBoolean() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    return numberText(field.asFloat(), field.decimals());
}

QString keyTerm(const vcl::Field& field, const QVariant& value) {
    const QString name = field.fieldName();
    if (isTextField(field)) {
        // "==" compares exactly, trailing spaces included, so the value is padded to the width at
        // which the field is stored.
        return name + QStringLiteral("== padr(") + literal(value.toString()) + u',' +
               QString::number(field.size()) + QStringLiteral(",\" \")");
    }
    if (isDateField(field)) {
        const auto date = vcl::variantDate(value, true);
        // A value that cannot be read as a date is compared as the text it is.
        return QStringLiteral("dtos(") + name + QStringLiteral(")=") +
               literal(date ? eightDigits(*date) : value.toString());
    }
    if (field.dataType() == 'L' && value.typeId() == QMetaType::Bool)
        return name + u'=' + (value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F."));
    // A number that is given as text is written as the number it reads as; any other text becomes a
    // literal, which the engine refuses against a number rather than reading it as part of the condition.
    bool isNumber = false;
    // A decimal comma is accepted: "12,5" reads as 12.5 and is written with a point.
    const double number = value.toString().trimmed().replace(u',', u'.').toDouble(&isNumber);
    if (isNumber || vcl::isNumberVariant(value))
        return name + u'=' + numberText(vcl::isNumberVariant(value) ? value.toDouble() : number, 0);
    return name + u'=' + literal(value.toString());
}
