// Pages for the field-command tests in one line each, and what a test reads back of them.
#pragma once

#include "framework/document/DocSupport.h"

#include <QString>
#include <QStringList>

namespace fieldsupport {

using docsupport::makeDoc;

inline QStringList namesOf(const qor::TDoc& doc) {
    QStringList names;
    for (int i = 0; i < doc.cmdDFC(); ++i)
        names << doc.cmdDFN(i);
    return names;
}
// The property as text; "<none>" when the field or the property is missing.
inline QString text(const qor::TDoc& doc, const QString& fld, const QString& prop) {
    const qor::TDocFld* f = doc.GetDocFld(fld);
    return f && f->GetFldPrp(prop) ? f->GetString(prop, QString()) : QStringLiteral("<none>");
}
inline bool has(const qor::TDoc& doc, const QString& fld, const QString& prop) {
    const qor::TDocFld* f = doc.GetDocFld(fld);
    return f && f->GetFldPrp(prop);
}
inline QStringList slaves(const qor::TDoc& doc, const QString& fld) {
    const qor::TDocFld* f = doc.GetDocFld(fld);
    const TVMemo* m = f ? f->GetMemo(QStringLiteral("Slaves"), nullptr) : nullptr;
    return m ? m->toStringList() : QStringList();
}
inline docsupport::Prop Master(const QString& name) {
    return {QStringLiteral("Master"), str(name)};
}
inline docsupport::Prop Slaves(const QStringList& names) {
    return {QStringLiteral("Slaves"), memo(names)};
}

}  // namespace fieldsupport
