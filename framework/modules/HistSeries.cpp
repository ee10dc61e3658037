/*
 * Reads a chart field's numbers and label texts, and builds the bytes to store them again.
 * LoadGraphData chooses the source: file names go through FileBytes to the text or binary reader,
 * while binary properties reach BinarySeries through BinaryOf. SeriesBytes and ItemBytes make
 * bytes in the forms that BinarySeries and ItemLines read back, and SetBinary puts such bytes into
 * a field.
 */
#include "framework/modules/HistSeries.h"

#include "framework/values/AnsiText.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/FloatText.h"
#include "platform/rtl/StringList.h"
#include "platform/win/PathResolver.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace hist {

namespace {

// An empty name, a name GetResource gives nothing for and a file that does not open all yield
// empty bytes, so the series is empty and no error is raised.
QByteArray FileBytes(const QString& ResourceName) {
    if (ResourceName.isEmpty())
        return {};
    const QString path = GetResource(ResourceName);
    if (path.isEmpty())
        return {};
    QFile file(QString::fromStdString(win::resolvePath(path.toStdString())));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QByteArray& Bytes) {
    rtl::StringList lines;
    lines.setText(qor::fromAnsi(Bytes));
    QStringList out;
    for (int i = 0; i < lines.count(); ++i)
        out << lines.at(i);
    return out;
}

}  // namespace

Series TextSeries(const QString& ResourceName) {
    Series values;
    // A bad line keeps its place as 0, so the values after it keep their index.
    for (const QString& line : Lines(FileBytes(ResourceName)))
        values.push_back(rtl::strToFloatDef(line.trimmed(), 0));
    return values;
}

Series BinarySeries(const QByteArray& Bytes) {
    // Integer division drops the tail: 20 bytes give 2 values and leave 4 bytes unread.
    Series values(size_t(Bytes.size() / 8));
    for (size_t i = 0; i < values.size(); ++i) {
        // Going through an integer puts the bytes in the host's order and allows an unaligned
        // address.
        const quint64 bits = qFromLittleEndian<quint64>(Bytes.constData() + i * 8);
        std::memcpy(&values[i], &bits, sizeof(double));
    }
    return values;
}

Series BinaryFileSeries(const QString& ResourceName) {
    return BinarySeries(FileBytes(ResourceName));
}

// The pointer leads into the property's own buffer, so it must not be kept across a change to that
// property, such as SetBinary makes.
const QByteArray* BinaryOf(const qor::TDocFld& Fld, const QString& Name) {
    const qor::TFldPrp* prop = Fld.GetFldPrp(Name);
    const QBuffer* data = prop && prop->VarType() == typBinary ? prop->RAsBinary() : nullptr;
    return data ? &data->data() : nullptr;
}

Series PropertySeries(const qor::TDocFld& Fld, const QString& Name) {
    const QByteArray* bytes = BinaryOf(Fld, Name);
    return bytes ? BinarySeries(*bytes) : Series();
}

GraphData LoadGraphData(const qor::TDocFld& Fld) {
    GraphData d;
    const auto file = [&](const char* name) { return Fld.GetString(QString::fromLatin1(name), QString()); };
    switch (Fld.GetInteger(QStringLiteral("DataType"), -1)) {
        case 0:
            d.Y = TextSeries(file("DataFile"));
            d.Sigma = TextSeries(file("SigmaFile"));
            d.X = TextSeries(file("XDataFile"));
            break;
        case 1:
            d.Y = BinaryFileSeries(file("DataFile"));
            d.Sigma = BinaryFileSeries(file("SigmaFile"));
            d.X = BinaryFileSeries(file("XDataFile"));
            break;
        case 2:
            d.Y = PropertySeries(Fld, QStringLiteral("Data"));
            d.Sigma = PropertySeries(Fld, QStringLiteral("Sigma"));
            d.X = PropertySeries(Fld, QStringLiteral("XData"));
            break;
        default:
            break;
    }
    return d;
}

QByteArray SeriesBytes(const Series& Values) {
    QByteArray bytes(qsizetype(Values.size() * 8), '\0');
    for (size_t i = 0; i < Values.size(); ++i) {
        quint64 bits;
        std::memcpy(&bits, &Values[i], sizeof(double));
        qToLittleEndian(bits, bytes.data() + i * 8);
    }
    return bytes;
}

void SetBinary(qor::TDocFld& Fld, const QString& Name, const QByteArray& Bytes) {
    if (Fld.GetFldPrp(Name) && Fld.GetFldPrp(Name)->VarType() != typBinary)
        Fld.cmdDFP(Name);
    // Looked up afresh because cmdDFP may just have removed the property; it is then created as
    // typBinary.
    TVarValue* data = Fld.GetFldPrp(Name);
    if (!data)
        data = Fld.GetFldPrps(Fld.cmdCFP(Name, typBinary, nullptr));
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    data->WAsBinary(buffer);
}

// A binary property wins even when it is empty; the memo is read only when BinaryOf gives nullptr.
QStringList ItemLines(const qor::TDocFld& Fld) {
    if (const QByteArray* bytes = BinaryOf(Fld, QStringLiteral("Items")))
        return Lines(*bytes);
    // A document may hold the lines as a memo, which a script writes more easily.
    QStringList out;
    if (const TVMemo* memo = Fld.GetMemo(QStringLiteral("Items"), nullptr))
        for (int i = 0; i < memo->count(); ++i)
            out << memo->at(i);
    return out;
}

// No break follows the last line: "a" and "b" take 4 bytes.
QByteArray ItemBytes(const QStringList& Lines) {
    return qor::toAnsi(Lines.join(QStringLiteral("\r\n")));
}

}  // namespace hist
