#include "ui/books/ContractRules.h"

#include "model/tree/SpravValue.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString ctod(rtl::DateTime day) {
    return u"CTOD(\""_s + rtl::formatDateTime(u"dd.mm.yyyy"_s, day) + u"\")"_s;
}

}  // namespace

QString ContractFilterText(rtl::DateTime start, rtl::DateTime end, const QString& inn) {
    QStringList inForce;
    QStringList concluded;
    if (start != 0) {
        inForce << u"(DATAE>="_s + ctod(start) + u')';
        concluded << u"(DATAZ>="_s + ctod(start) + u')';
    }
    if (end != 0) {
        inForce << u"(DATAB<="_s + ctod(end) + u')';
        concluded << u"(DATAZ<="_s + ctod(end) + u')';
    }
    QString expression = inForce.join(u" .AND. "_s);
    if (!concluded.isEmpty())
        expression += (expression.isEmpty() ? QString() : u" .OR. "_s) + concluded.join(u" .AND. "_s);
    const QString number = inn.trimmed();
    if (!number.isEmpty()) {
        if (!expression.isEmpty())
            expression = u'(' + expression + u") .and. "_s;
        // Written as a literal, so no character of the number can change what the filter does.
        expression += u"INN="_s + XbaseLiteralText(number);
    }
    return expression;
}

QString ContractRegisterCaption(rtl::DateTime start, rtl::DateTime end) {
    QString caption = u"Реестр договоров брокера ("_s;
    if (start != 0)
        caption += u"с "_s + rtl::dateToStr(start);
    if (end != 0)
        caption += u" по "_s + rtl::dateToStr(end);
    return caption + u')';
}

QString ContractNumberPrefix(const QString& licence) {
    const qsizetype slash = licence.indexOf(u'/');
    if (slash < 0)
        return licence.left(9).leftJustified(9, u' ');
    return licence.left(slash).leftJustified(5, u'0', true) +
           licence.mid(slash + 1).leftJustified(4, u'0', true);
}

QString ProposeContractNumber(const QString& licence, const QString& lastNumber, int year) {
    const int yy = year % 100;
    int serial = 1;
    QString last = lastNumber;
    while (last.endsWith(u' '))
        last.chop(1);
    if (!last.isEmpty()) {
        const QStringList parts = last.split(u'-');
        const int lastYear = parts.size() > 1 ? parts[1].trimmed().toInt() : 0;
        const int lastSerial = parts.size() > 2 ? parts[2].trimmed().toInt() : 0;
        serial = lastYear == yy ? lastSerial + 1 : 1;
    }
    return ContractNumberPrefix(licence) + QString::number(yy).rightJustified(2, u'0') +
           QString::number(serial).rightJustified(3, u'0');
}

bool ContractNumberFitsTemplate(const QString& number, QString& raw) {
    if (number.size() != kContractTemplate.size())
        return false;
    QString text;
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (kContractTemplate[i] == u'X')
            text += number[i];
        else if (number[i] != kContractTemplate[i])
            return false;
    }
    raw = text;
    return true;
}

QString ContractNumberWithLiterals(const QString& raw) {
    QString out;
    qsizetype next = 0;
    for (QChar c : kContractTemplate)
        out += c == u'X' ? (next < raw.size() ? raw[next++] : u' ') : c;
    return out;
}
