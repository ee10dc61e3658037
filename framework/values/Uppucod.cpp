#include "framework/values/Uppucod.h"

#include "framework/values/AnsiText.h"
#include "framework/values/CompareNames.h"
#include "framework/values/StreamIO.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <limits>

namespace {

const char* const kOperations[] = {"Self.Properties", "Self.CDP", "Self.DDP", "Self.SDP", "Self.SFP",
                                   "Self.CFP",        "Self.DFP", "Self.CDF", "Self.DDF", "Use"};

bool known(const QString& name) {
    for (const char* op : kOperations)
        if (CompareNames(name, QLatin1String(op)))
            return true;
    return false;
}

QString quoted(QString text, QChar quote) {
    text.replace(quote, QString(2, quote));
    return quote + text + quote;
}

// The language has no unary minus: a negative number is a difference from 0.
QString integerText(int32_t i) {
    if (i == std::numeric_limits<int32_t>::min())
        return QStringLiteral("(0-2147483647-1)");
    if (i < 0)
        return QStringLiteral("(0-%1)").arg(-int64_t(i));
    return QString::number(i);
}

}  // namespace

QString PPUValueText(const TVarValue& value) {
    switch (value.VarType()) {
        case typString:
            return quoted(value.RAsString(), u'\'');
        case typInteger:
            return integerText(value.RAsInteger());
        case typFloat:
            return QStringLiteral("Convert(%1,Float)").arg(quoted(value.RAsString(), u'\''));
        case typDateTime:
            return QStringLiteral("Convert(%1,DateTime)").arg(quoted(value.RAsString(), u'\''));
        case typMemo: {
            // Whole lines: a cut one would change the document. An empty memo is the empty constant.
            // A line that begins as the long memo form would be read as it: it goes as a string added to
            // an empty memo, which takes it as a line.
            QStringList lines;
            for (const QString& line : value.RASMemo()->toStringList())
                lines << (line.startsWith(QLatin1String("--<--"))
                              ? QStringLiteral("\"\"+") + quoted(line, u'\'')
                              : quoted(line, u'"'));
            return lines.isEmpty() ? QStringLiteral("\"\"") : lines.join(QStringLiteral("+\r\n"));
        }
        default:
            return QString();
    }
}

QString PPUTypeText(int type) {
    static const char* const kNames[] = {"String", "Integer", "Float", "DateTime", "Memo"};
    return type >= 0 && type <= 4 ? QLatin1String(kNames[type]) : QString::number(type);
}

TPPUCoder::TPPUCoder(const QString& fileName)
    : file_(QString::fromStdString(win::resolvePath(fileName.toStdString()))) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::FileCreateError(fileName, win::ownErrorWords(file_.errorString()));
    write(QStringLiteral("Block(\r\n"));
}

TPPUCoder::~TPPUCoder() {
    try {
        Close();
    } catch (...) {
    }
}

void TPPUCoder::Close() {
    if (!file_.isOpen())
        return;
    write(QStringLiteral(")\r\n"));
    file_.close();
}

void TPPUCoder::write(const QString& text) {
    qor::writeBytes(file_, qor::toAnsi(text));
    if (!file_.flush())
        throw rtl::Exception(QStringLiteral("Stream write error"));
}

void TPPUCoder::Operation(const QString& name, const QString& args, const std::vector<TVarValue>& values) {
    // Checked before anything is written, so that the script stays whole.
    if (!known(name))
        throw rtl::Exception(QStringLiteral("Неизвестная операция PPU ") + name);
    QString text = name + u'(' + args;
    if (CompareNames(name, QLatin1String("Self.SFP"))) {
        const QString value = values.empty() ? QString() : PPUValueText(values.front());
        // A value no script can give: a Self.SFP without one would stop the whole script.
        if (value.isEmpty())
            return;
        text += u',' + value;
    } else if (CompareNames(name, QLatin1String("Self.CFP"))) {
        text += u',' + PPUTypeText(values.empty() ? -1 : values.front().RAsInteger());
    }
    text += u')';
    write(First ? text : QStringLiteral(",\r\n") + text);
    First = false;
}
