/*
 * Reads a whole configuration file into memory as Cp1251 lines and answers each query by scanning
 * them from the top. GetInt and IsDirect go through GetValue, so its rules on case, prefixes and
 * commented lines hold for them too.
 */
#include "exchange/comm/TalvrelConfig.h"

#include "platform/rtl/FloatText.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QFile>

namespace {

QString trimLeft(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    return text.mid(i);
}

}  // namespace

TTalvrelConfig::TTalvrelConfig(const QString& fileName) {
    QFile file(RealPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    opened_ = true;
    const QByteArray bytes = file.readAll();
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines_ << win::toQString(line.toStdString(), win::CodePage::Cp1251);
    }
}

QString TTalvrelConfig::GetValue(const QString& key) const {
    const QString k = key.toUpper();
    const QString commented = u';' + k;
    QString fallback;
    // The first active line ends the search, while among commented lines the last one wins. For
    // PlayMode, "PlayMode=3" gives "3": the one character after the key is dropped, whatever it
    // is.
    for (const QString& raw : lines_) {
        const QString line = trimLeft(raw).toUpper();
        if (line.startsWith(k))
            return line.mid(k.size() + 1);
        if (line.startsWith(commented))
            fallback = line.mid(commented.size() + 1);
    }
    return fallback;
}

int TTalvrelConfig::GetInt(const QString& key) const {
    const QString value = GetValue(key).trimmed();
    return value.isEmpty() ? 0 : rtl::strToInt(value);
}

bool TTalvrelConfig::IsDirect() const {
    return GetInt(QStringLiteral("PlayMode")) == 3 || GetInt(QStringLiteral("Modem/Direct")) == 3;
}
