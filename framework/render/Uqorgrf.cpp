#include "framework/render/Uqorgrf.h"

#include "platform/win/PathResolver.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <gif_lib.h>

#include <vector>

namespace {

QString realPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

std::unique_ptr<vcl::Bitmap> decoded(QImageReader& reader) {
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_unique<vcl::Bitmap>();
    bitmap->setImage(image);
    return bitmap;
}

std::unique_ptr<vcl::Bitmap> fromFile(const QString& fileName, const char* format) {
    if (fileName.isEmpty())
        return nullptr;
    QImageReader reader(realPath(fileName), format);
    return decoded(reader);
}

std::unique_ptr<vcl::Bitmap> fromStream(QIODevice& stream, const char* format) {
    if (!stream.isOpen() || !stream.seek(0))
        return nullptr;
    QImageReader reader(&stream, format);
    return decoded(reader);
}

[[noreturn]] void cannotWrite(const QString& fileName) {
    throw EGraphicWrite(QStringLiteral("Не удалось записать файл ") + fileName);
}

void writeWhole(const QString& fileName, const QByteArray& data) {
    QSaveFile file(realPath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        cannotWrite(fileName);
}

void writeWithQt(const vcl::Bitmap& bitmap, const QString& fileName, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (bitmap.empty() || !bitmap.image().save(&buffer, format))
        cannotWrite(fileName);
    writeWhole(fileName, data);
}

int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// The picture as a GIF stream: its own colours when it has at most 256, else Qt's reduction to 256.
bool gifBytes(const QImage& picture, QByteArray& out) {
    const QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> colours = indexed.colorTable();
    if (indexed.isNull() || colours.isEmpty())
        return false;
    const int bits = GifBitSize(int(colours.size()));
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGifBytes, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        for (int i = 0; i < map->ColorCount; ++i) {
            const QRgb c = i < colours.size() ? colours[i] : 0;
            map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(size_t(indexed.width()));
        for (int y = 0; ok && y < indexed.height(); ++y) {
            const uchar* row = indexed.constScanLine(y);
            std::copy(row, row + indexed.width(), line.begin());
            ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

}  // namespace

std::unique_ptr<vcl::Bitmap> qorGetBMPFileBMP(const QString& FileName) {
    return fromFile(FileName, "BMP");
}

std::unique_ptr<vcl::Bitmap> qorGetGIFFileBMP(const QString& FileName) {
    return fromFile(FileName, "GIF");
}

std::unique_ptr<vcl::Bitmap> qorGetJPGFileBMP(const QString& FileName) {
    return fromFile(FileName, "JPEG");
}

std::unique_ptr<vcl::Bitmap> qorGetBMPStreamBMP(QIODevice& Stream) {
    return fromStream(Stream, "BMP");
}

std::unique_ptr<vcl::Bitmap> qorGetGIFStreamBMP(QIODevice& Stream) {
    return fromStream(Stream, "GIF");
}

std::unique_ptr<vcl::Bitmap> qorGetJPGStreamBMP(QIODevice& Stream) {
    return fromStream(Stream, "JPEG");
}

void qorBMPToBMPFile(const vcl::Bitmap& Bitmap, const QString& FileName) {
    writeWithQt(Bitmap, FileName, "BMP");
}

void qorBMPToJPGFile(const vcl::Bitmap& Bitmap, const QString& FileName) {
    writeWithQt(Bitmap, FileName, "JPEG");
}

void qorBMPToGIFFile(const vcl::Bitmap& Bitmap, const QString& FileName) {
    QByteArray data;
    if (Bitmap.empty() || !gifBytes(Bitmap.image(), data))
        cannotWrite(FileName);
    writeWhole(FileName, data);
}
