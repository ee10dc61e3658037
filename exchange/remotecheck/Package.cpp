/*
 * Turns packets into bytes and back. The client constructor keeps the header values and joins them
 * with the parameters into one stream. The server constructor keeps the answer as it came and lets
 * read() cut it into lines, take the header by position and gather parameters until the lines run
 * out. Names and header lines pass through Windows-1251, while values stay bytes. A failure in
 * read() ends in one catch chain that builds the damage text from the kept stream.
 */
#include "exchange/remotecheck/Package.h"

#include "exchange/remotecheck/HtmlBody.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/TextCodec.h"

#include <QList>

#include <exception>

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString text(const QByteArray& bytes) {
    return win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
}

QByteArray bytes(const QString& text) {
    const std::string out = win::fromQString(text, win::CodePage::Cp1251);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Lines at every CR LF; what follows the last CR LF is a line of its own when it is not empty. A lone
// CR or LF stays inside its line.
QList<QByteArray> splitLines(const QByteArray& all) {
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = all.indexOf(kLineEnd, from);
        if (end < 0)
            break;
        lines.append(all.mid(from, end - from));
        from = end + 2;
    }
    // "a CR LF b" and "a CR LF b CR LF" both give two lines, so the CR LF that closes a packet
    // adds no empty line for read() to stumble on.
    if (from < all.size())
        lines.append(all.mid(from));
    return lines;
}

// The line a packet lacks is reported as the run time reports a missing list item.
const QByteArray& line(const QList<QByteArray>& lines, qsizetype index) {
    if (index >= lines.size())
        rtl::throwStringListIndexError(index);
    return lines[index];
}

}  // namespace

const QByteArray& PacketSeparator() {
    static const QByteArray separator =
        QByteArrayLiteral("----------\x02\x02\x03\x03\x04\x04\x05\x05\x06\x06");
    return separator;
}

TClientPackage::TClientPackage(const TSession& session, std::unique_ptr<TParameters> params,
                               const TCommand& command, const TResult& result) {
    session_ = session.Text();
    result_ = result;
    command_ = command.Word();
    // The list moves into the package here, so the loop below must go through params_: the
    // argument is empty from now on.
    params_ = std::move(params);
    stream_ = bytes(session_) + kLineEnd;
    stream_ += bytes(result.Code()) + ' ' + bytes(result.Text()) + kLineEnd;
    stream_ += bytes(command_) + kLineEnd;
    if (params_) {
        // WireForm ends with CR LF, which puts the separator on a line of its own; read()
        // recognises it only as a whole line.
        for (int i = 0; i < params_->Count(); ++i)
            stream_ += params_->At(i).WireForm() + PacketSeparator() + kLineEnd;
    }
}

TServerPackage::TServerPackage(QByteArray answer) {
    stream_ = std::move(answer);
    // Made before reading starts, so Parameters() gives a list, perhaps an empty one, for a
    // damaged answer too.
    params_ = std::make_unique<TParameters>();
    QString message;
    try {
        read();
        return;
    } catch (const rtl::Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Неизвестная ошибка");
    }
    const QString rule(57, u'=');
    damageText_ = (message + QStringLiteral("\r\n\r\nСодержимое пакета: \r\n") + rule +
                   QStringLiteral("\r\n") + StripHtmlBody(text(stream_)) + QStringLiteral("\r\n") + rule)
                      .trimmed();
    // The heading and the rules are part of the text, so it is not empty here even when the
    // message is.
    damaged_ = !damageText_.isEmpty();
}

void TServerPackage::read() {
    const QList<QByteArray> lines = splitLines(stream_);
    session_ = text(line(lines, 0));
    // For an unknown code TResult throws inside emplace: result_ stays without a value, and the
    // session read above remains.
    result_.emplace(text(line(lines, 1)));
    command_ = TCommand(text(line(lines, 2))).Word();
    qsizetype i = 3;
    while (i < lines.size()) {
        const QByteArray& head = lines[i++];
        const qsizetype open = head.indexOf('{');
        if (open < 0)
            throw ERemoteCheck(
                QStringLiteral("пакет не содержит параметров, однако место выделено для них !"));
        const QString name = text(head.left(open)).trimmed();
        const qsizetype close = head.indexOf('}');
        // One test refuses a missing "}", one that stands before "{", and empty braces: in "x{}="
        // open is 1 and close is 2, less than 3.
        if (close < open + 2)
            throw ERemoteCheck(QStringLiteral("параметр") + name +
                               QStringLiteral(" неверно содержит размер параметра !"));
        const int size = rtl::strToInt(text(head.mid(open + 1, close - open - 1)));
        // Only the first "=" after the brace is the divider, so "x{3}=a=b" has the value "a=b".
        const qsizetype equals = head.indexOf('=', close + 1);
        QByteArray value = head.mid(equals >= 0 ? equals + 1 : close + 1);
        for (;;) {
            // A parameter cut off before its separator is dropped without a word.
            if (i >= lines.size())
                return;
            const QByteArray& next = lines[i++];
            if (next == PacketSeparator())
                break;
            // Puts back the CR LF that splitLines took out of the value. "x{4}=a", then "b", then
            // the separator give "a", CR LF, "b": four bytes, as declared.
            value += kLineEnd + next;
        }
        if (value.size() != size)
            throw ERemoteCheck(
                QStringLiteral("Ошибка при передаче параметра! Длина считанного параметра не "
                               "совпадает с длиной, указанной для параметра"));
        params_->Add(std::make_unique<TParam>(name, std::move(value)));
    }
}
