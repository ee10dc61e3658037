#include "framework/values/Uclp.h"

#include "framework/values/StreamIO.h"

#include "platform/rtl/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

QClipboard& clipboard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw rtl::Exception(QStringLiteral("Cannot open clipboard"));
    return *QGuiApplication::clipboard();
}

}  // namespace

QString ClipboardMimeType(uint16_t format) {
    return QStringLiteral("application/x-corvanta-%1").arg(format);
}

void StreamToClipboard(uint16_t format, QIODevice& stream) {
    QClipboard& board = clipboard();
    if (!stream.seek(0))
        throw rtl::ReadError();
    const QByteArray bytes = stream.readAll();
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipboardMimeType(format), bytes);
    board.setMimeData(data.release());
}

bool ClipboardToStream(uint16_t format, QIODevice& stream) {
    const QMimeData* data = clipboard().mimeData();
    const QString type = ClipboardMimeType(format);
    if (!data || !data->hasFormat(type))
        return false;
    qor::writeBytes(stream, data->data(type));
    return true;
}

bool ClipboardFormat(uint16_t format) {
    const QMimeData* data = clipboard().mimeData();
    return data && data->hasFormat(ClipboardMimeType(format));
}

QImage ClipboardPicture() {
    const QImage picture = clipboard().image();
    if (picture.isNull())
        throw rtl::Exception(QStringLiteral("В буфере обмена нет картинки"));
    return picture;
}

void PictureToClipboard(const QImage& picture) {
    clipboard().setImage(picture);
}
