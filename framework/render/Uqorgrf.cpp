/*
 * Decodes pictures from files and streams and encodes bitmaps back, with thin public functions
 * that each just name a format. Reads from either source end in decoded, which answers nullptr
 * rather than throwing. Writes build the whole encoded picture in a QByteArray first, through
 * qtBytes for BMP and JPEG or gifBytes for GIF, so an encoding failure leaves the target file or
 * buffer untouched. The in-memory converters chain one reader to one encoder inside convert and
 * swap the buffer's contents last.
 */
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

// A read error, such as a missing file or damaged data, also ends as a null image, so callers
// cannot tell it from data of another format.
std::unique_ptr<vcl::Bitmap> decoded(QImageReader& reader) {
    // The format named and no other: data of another format is no picture here.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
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
    // The picture is read from the start wherever the caller left the position. A closed stream or
    // one that cannot seek, such as a sequential device, counts as no picture.
    if (!stream.isOpen() || !stream.seek(0))
        return nullptr;
    QImageReader reader(&stream, format);
    return decoded(reader);
}

// The message carries the stored name the caller passed, not the resolved path.
[[noreturn]] void cannotWrite(const QString& fileName) {
    throw EGraphicWrite(QStringLiteral("Не удалось записать файл ") + fileName);
}

void writeWhole(const QString& fileName, const QByteArray& data) {
    QSaveFile file(realPath(fileName));
    // QSaveFile writes to a temporary file and replaces the target at commit. A short write stops
    // the chain before commit, so an existing file keeps its old contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        cannotWrite(fileName);
}

// The picture encoded by Qt's writer of the format; false for an empty one or a failed write.
bool qtBytes(const vcl::Bitmap& bitmap, const char* format, QByteArray& out) {
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return !bitmap.empty() && bitmap.image().save(&buffer, format);
}

void writeWithQt(const vcl::Bitmap& bitmap, const QString& fileName, const char* format) {
    QByteArray data;
    if (!qtBytes(bitmap, format, data))
        cannotWrite(fileName);
    writeWhole(fileName, data);
}

// Called by giflib for each piece of output; UserData is the QByteArray handed to EGifOpen.
// Returning the full length tells giflib that the piece was written.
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
    // A giflib colour map must have a power of two entries, so the size is rounded up: 200 colours
    // need 8 bits and a map of 256.
    const int bits = GifBitSize(int(colours.size()));
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGifBytes, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        for (int i = 0; i < map->ColorCount; ++i) {
            // Entries past the picture's own colours are filled with black; with 200 colours,
            // entries 200 to 255 are such padding and no pixel refers to them.
            const QRgb c = i < colours.size() ? colours[i] : 0;
            map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(size_t(indexed.width()));
        for (int y = 0; ok && y < indexed.height(); ++y) {
            const uchar* row = indexed.constScanLine(y);
            // EGifPutLine takes a pointer to non-const pixels, so each row goes through a scratch
            // line. Copying exactly width bytes also leaves out the padding QImage adds at the end
            // of a row.
            std::copy(row, row + indexed.width(), line.begin());
            ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
        }
    }
    // The close comes before "&& ok" so that it runs after an earlier failure too: it releases
    // gif, and its own error also makes the result false.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

}  // namespace

EInvalidGraphic::EInvalidGraphic(const QString& Format)
    : rtl::Exception(QStringLiteral("Данные не являются картинкой ") + Format) {}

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

namespace {

// Appends the low bytes of value, least significant first: 54 in 4 bytes becomes 36 00 00 00 in
// hexadecimal.
void putLE(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The file and information headers of a 24-bit BMP of no pixels: what a picture of size 0 x 0 saves as.
QByteArray emptyBMP() {
    // The file header takes 2 + 4 + 4 + 4 = 14 bytes and the information header 40, so both the
    // file size and the pixel offset are 54. Adding a field means changing these numbers with it.
    QByteArray out("BM");
    putLE(out, 54, 4);  // file size
    putLE(out, 0, 4);
    putLE(out, 54, 4);  // pixels offset
    putLE(out, 40, 4);  // information header size
    putLE(out, 0, 4);   // width
    putLE(out, 0, 4);   // height
    putLE(out, 1, 2);   // planes
    putLE(out, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i)
        putLE(out, 0, 4);  // no compression, no pixel bytes, resolutions and colour counts left open
    return out;
}

using Reader = std::unique_ptr<vcl::Bitmap> (*)(QIODevice&);

[[noreturn]] void cannotEncode(const char* format) {
    throw EGraphicWrite(QStringLiteral("Не удалось записать картинку ") + QLatin1String(format));
}

// The stream must be open on entry, since the reader refuses a closed one and that surfaces as
// EInvalidGraphic. Both throws happen before the buffer is closed, so its bytes survive a failure,
// though its position may have moved.
void convert(QBuffer& stream, Reader read, const char* from, const char* to) {
    const std::unique_ptr<vcl::Bitmap> picture = read(stream);
    if (!picture)
        throw EInvalidGraphic(QLatin1String(from));
    QByteArray out;
    // The formats are C strings, so qstrcmp compares their text where == would compare addresses.
    const bool ok = qstrcmp(to, "GIF") == 0 ? gifBytes(picture->image(), out) : qtBytes(*picture, to, out);
    if (!ok)
        cannotEncode(to);
    // QBuffer ignores setData while it is open, hence the close first. Afterwards the buffer is
    // open for reading and writing at position 0, whatever mode it had before.
    stream.close();
    stream.setData(out);
    stream.open(QIODevice::ReadWrite);
}

}  // namespace

QByteArray qorBMPBytes(const vcl::Bitmap& Bitmap) {
    // qtBytes refuses an empty bitmap, so that case is answered before it. qorBMPToBMPFile has no
    // such branch and throws EGraphicWrite for an empty bitmap.
    if (Bitmap.empty())
        return emptyBMP();
    QByteArray out;
    if (!qtBytes(Bitmap, "BMP", out))
        cannotEncode("BMP");
    return out;
}

void qorGIFStreamToBMPStream(QBuffer& Stream) {
    convert(Stream, qorGetGIFStreamBMP, "GIF", "BMP");
}

void qorJPGStreamToBMPStream(QBuffer& Stream) {
    convert(Stream, qorGetJPGStreamBMP, "JPEG", "BMP");
}

void qorBMPStreamToGIFStream(QBuffer& Stream) {
    convert(Stream, qorGetBMPStreamBMP, "BMP", "GIF");
}

void qorJPGStreamToGIFStream(QBuffer& Stream) {
    convert(Stream, qorGetJPGStreamBMP, "JPEG", "GIF");
}

void qorBMPStreamToJPGStream(QBuffer& Stream) {
    convert(Stream, qorGetBMPStreamBMP, "BMP", "JPEG");
}

void qorGIFStreamToJPGStream(QBuffer& Stream) {
    convert(Stream, qorGetGIFStreamBMP, "GIF", "JPEG");
}
