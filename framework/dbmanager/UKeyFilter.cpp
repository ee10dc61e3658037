/*
 * Writes selection criteria as condition text. SetKeyFilter or the dialog fills the flags and
 * values; GetKeyFilter then joins a part for each flag that is set and passes the values through
 * FldValToSQL, which picks the form of the literal by the database type. The conversion helpers
 * throw WrongKey, which SetKeyFilter catches and turns into a warning.
 */
#include "framework/dbmanager/UKeyFilter.h"

#include "framework/dbmanager/UKeyFilterGTD.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/VariantDate.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/expr/Literal.h"

#include <QApplication>
#include <QDate>

#include <cmath>
#include <stdexcept>

namespace {

rtl::DateTime today() {
    // Dropping the fraction removes the time of day, so the preset dates stand for whole days.
    return std::floor(rtl::now());
}

// An element of the criteria that does not convert to what it stands for.
struct WrongKey : std::exception {};

QVariant element(const QVariantList& list, int index) {
    if (index >= list.size())
        throw WrongKey();
    return list[index];
}

bool asBoolean(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (vcl::isNumberVariant(v))
        return v.toDouble() != 0;
    // Texts are read too: "TRUE" and "1" give true, "false" and "0" give false, and "yes" throws.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return number != 0;
    }
    throw WrongKey();
}

QString asText(const QVariant& v) {
    if (!v.isValid() || v.isNull() || !v.canConvert<QString>())
        throw WrongKey();
    return v.toString();
}

rtl::DateTime asDate(const QVariant& v) {
    if (const auto date = vcl::variantDate(v, true))
        return *date;
    throw WrongKey();
}

}  // namespace

// ------------------------------------------------------------------------------------------ filter

std::unique_ptr<TKeyFilter> TKeyFilter::CreateFilter(TDBType dbType) {
    return std::make_unique<TKeyFilterGtd>(dbType);
}

QString TKeyFilter::FldValToSQL(const QVariant& value) const {
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        // 5 March 2024 becomes to_date('05.03.2024','dd.mm.yyyy') for Oracle and stod('20240305')
        // otherwise; a time of day is dropped.
        const QDate d = value.toDate();
        if (DBType == tdbOracle)
            return QStringLiteral("to_date('") + d.toString(QStringLiteral("dd.MM.yyyy")) +
                   QStringLiteral("','dd.mm.yyyy')");
        return QStringLiteral("stod('") + d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("')");
    }
    if (value.typeId() == QMetaType::QString) {
        // Scripts set these texts: a quote inside one must not end its literal.
        QString text = value.toString();
        // Oracle reads a doubled quote as one quote inside the text: O'K becomes 'O''K'.
        if (DBType == tdbOracle)
            return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
        if (!text.contains(u'\''))
            return u'\'' + text + u'\'';
        // The literal builder works on code page text, hence the conversion there and back; plain
        // quoting serves only texts without a quote.
        return win::toQString(xbase::xbaseLiteral(win::fromQString(text, win::CodePage::Cp1251)),
                              win::CodePage::Cp1251);
    }
    return value.toString();
}

TKeyFilterGtd::TKeyFilterGtd(TDBType dbType) : TKeyFilter(dbType), DateFrom(today()), DateTo(today()) {}

QString TKeyFilterGtd::GetKeyFilter(const QString& alias) {
    const bool oracle = DBType == tdbOracle;
    const auto field = [&](const QString& name) { return oracle ? alias + u'.' + name : name; };
    // "0=0" also marks the result as still empty: the first part replaces it and later ones are
    // joined on with " and ".
    QString result = QStringLiteral("0=0");
    const auto add = [&result](const QString& part) {
        result = result == QLatin1String("0=0") ? part : result + QStringLiteral(" and ") + part;
    };
    // For the office "10" and the alias "k" Oracle gets ( k.g071 like '10%' or k.g071 like '10' );
    // the local tables get at('10',g071)=1, which holds when the field begins with 10.
    const auto prefixPart = [&](const QString& name, const QString& value, bool anywhere) {
        if (oracle)
            return QStringLiteral("( ") + field(name) + QStringLiteral(" like ") +
                   FldValToSQL((anywhere ? QStringLiteral("%") : QString()) + value + u'%') +
                   QStringLiteral(" or ") + field(name) + QStringLiteral(" like ") + FldValToSQL(value) +
                   QStringLiteral(" )");
        return QStringLiteral(" at(") + FldValToSQL(value) + u',' + name + QStringLiteral(")=1");
    };
    if (UseOffice)
        add(prefixPart(OfficeField, OfficeCode, false));
    if (UseDateFrom)
        add(field(DateField) + QStringLiteral(" >= ") + FldValToSQL(vcl::toQDate(DateFrom)));
    if (UseDateTo)
        add(field(DateField) + QStringLiteral(" <= ") + FldValToSQL(vcl::toQDate(DateTo)));
    if (UseNumber)
        add(prefixPart(NumberField, Number, true));
    return result;
}

QString TKeyFilterGtd::GetTestKeyFilter(const QString& alias) {
    return alias + u'.' + OfficeField + QStringLiteral(" = 'aaa'");
}

void TKeyFilterGtd::SetKeyFilter(const QVariant& criteria) {
    try {
        if (criteria.typeId() != QMetaType::QVariantList)
            throw WrongKey();
        const QVariantList list = criteria.toList();
        // The four flags come first, then their values in the same order. Each is stored as soon
        // as it converts, so a failure at element 5, counted from 0, leaves the flags and the
        // office code already changed and the rest as they were.
        UseOffice = asBoolean(element(list, 0));
        UseNumber = asBoolean(element(list, 1));
        UseDateFrom = asBoolean(element(list, 2));
        UseDateTo = asBoolean(element(list, 3));
        OfficeCode = asText(element(list, 4));
        Number = asText(element(list, 5));
        DateFrom = asDate(element(list, 6));
        DateTo = asDate(element(list, 7));
    } catch (const WrongKey&) {
        rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Попытка установки неверного ключа"),
                 rtl::mbOK);
    }
}

bool TKeyFilterGtd::ShowSelKeyForm() {
    TGtdKeyFilterForm form(QApplication::activeWindow());
    form.LoadFrom(*this);
    vcl::DialogRecord record;
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.buttons = QStringList{QStringLiteral("Применить"), QStringLiteral("Отмена")};
    if (vcl::execDialog(form, record) != QDialog::Accepted)
        return false;
    // Reached only when the dialog was accepted, so a cancelled one leaves the criteria untouched.
    form.SaveTo(*this);
    return true;
}
