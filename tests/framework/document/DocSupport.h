// Printed documents for the tests in one line each, and the pieces of their stream form written by hand,
// so a test shows the bytes a file holds.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/values/AnsiText.h"

#include "framework/ValueSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace docsupport {

struct Prop {
    QString name;
    TVarValue value;
};
struct Fld {
    QString name;
    std::vector<Prop> props;
};

// Fields and properties created in the order given.
inline std::unique_ptr<qor::TDoc> makeDoc(std::initializer_list<Fld> flds) {
    auto doc = std::make_unique<qor::TDoc>();
    for (const Fld& f : flds) {
        const int h = doc->cmdHCDF(f.name, -1);
        for (const Prop& p : f.props)
            doc->cmdHCFP(h, p.name, p.value.VarType(), &p.value);
    }
    return doc;
}

inline QByteArray le32(int32_t v) {
    QByteArray b(4, 0);
    qToLittleEndian<int32_t>(v, b.data());
    return b;
}
// The 0xFF name form of a text's Windows-1251 bytes.
inline QByteArray nameBytes(const QString& name) {
    const QByteArray bytes = qor::toAnsi(name);
    return QByteArray(1, char(0xFF)) + le32(int32_t(bytes.size())) + bytes;
}
inline QByteArray valueBytes(const TVarValue& v) {
    QByteArray b;
    QBuffer out(&b);
    out.open(QIODevice::WriteOnly);
    v.SaveToStream(out);
    return b;
}

inline QByteArray bytesOf(const qor::TDoc& doc) {
    QByteArray b;
    QBuffer out(&b);
    out.open(QIODevice::WriteOnly);
    doc.SaveToStream(out);
    return b;
}
inline void loadBytes(qor::TDoc& doc, const QByteArray& bytes) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    doc.LoadFromStream(in);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QString showValue(const TVarValue& v) {
    return QString::number(int(v.VarType())) + u':' + v.RAsString();
}

// Empty when the page has the newer one's fields and properties by name, each equal to it; binary and
// untyped values by their type alone, as a script carries no contents for them.
inline QString difference(const qor::TDoc& page, const qor::TDoc& newer) {
    if (page.cmdDFC() != newer.cmdDFC())
        return QStringLiteral("fields: %1, not %2").arg(page.cmdDFC()).arg(newer.cmdDFC());
    for (int f = 0; f < newer.cmdDFC(); ++f) {
        const QString name = newer.cmdDFN(f);
        const qor::TDocFld* want = newer.GetDocFlds(f);
        const qor::TDocFld* got = page.GetDocFld(name);
        if (!got)
            return name + QStringLiteral(" missing");
        if (got->cmdFPC() != want->cmdFPC())
            return name + QStringLiteral(": properties %1, not %2").arg(got->cmdFPC()).arg(want->cmdFPC());
        for (int p = 0; p < want->cmdFPC(); ++p) {
            const qor::TFldPrp* w = want->GetFldPrps(p);
            const qor::TFldPrp* g = got->GetFldPrp(want->cmdFPN(p));
            const QString where = name + u'.' + want->cmdFPN(p);
            if (!g)
                return where + QStringLiteral(" missing");
            const bool untyped = w->VarType() == typAnyType || w->VarType() == typBinary;
            if (g->VarType() != w->VarType() || (!untyped && !g->IsEqual(*w)))
                return where + QStringLiteral(" is ") + showValue(*g) + QStringLiteral(", not ") +
                       showValue(*w);
        }
    }
    return QString();
}

}  // namespace docsupport
