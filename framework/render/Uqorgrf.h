// The graphics package: BMP, GIF and JPEG pictures from files and streams into bitmaps, and bitmaps
// into files. Reading goes through Qt's image readers by the format named, not by what the data looks
// like; GIF is written with giflib after the picture is reduced to at most 256 colours. Files are
// written whole or not at all. The stream converters replace a picture held in memory by the same
// picture in another format.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"

#include <QString>

#include <memory>

class QBuffer;
class QIODevice;

// A picture that cannot be written: "Не удалось записать файл " and the name.
class EGraphicWrite : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

// Data that is no picture of the format it is read as: "Данные не являются картинкой " and the format.
class EInvalidGraphic : public rtl::Exception {
  public:
    explicit EInvalidGraphic(const QString& Format);
};

// A new bitmap decoded from the file (a stored path) or from the stream at its start; nullptr when the
// data is no picture of that format.
std::unique_ptr<vcl::Bitmap> qorGetBMPFileBMP(const QString& FileName);
std::unique_ptr<vcl::Bitmap> qorGetGIFFileBMP(const QString& FileName);
std::unique_ptr<vcl::Bitmap> qorGetJPGFileBMP(const QString& FileName);
std::unique_ptr<vcl::Bitmap> qorGetBMPStreamBMP(QIODevice& Stream);
std::unique_ptr<vcl::Bitmap> qorGetGIFStreamBMP(QIODevice& Stream);
std::unique_ptr<vcl::Bitmap> qorGetJPGStreamBMP(QIODevice& Stream);

// The bitmap into the file; EGraphicWrite when it cannot be written.
void qorBMPToBMPFile(const vcl::Bitmap& Bitmap, const QString& FileName);
void qorBMPToGIFFile(const vcl::Bitmap& Bitmap, const QString& FileName);
void qorBMPToJPGFile(const vcl::Bitmap& Bitmap, const QString& FileName);

// The picture's BMP form; an empty bitmap gives a BMP of no pixels, headers only.
QByteArray qorBMPBytes(const vcl::Bitmap& Bitmap);

// The whole buffer, read as the first format, replaced by the picture in the second; EInvalidGraphic
// (and the buffer as it was) when it holds no picture of the first format.
void qorGIFStreamToBMPStream(QBuffer& Stream);
void qorJPGStreamToBMPStream(QBuffer& Stream);
void qorBMPStreamToGIFStream(QBuffer& Stream);
void qorJPGStreamToGIFStream(QBuffer& Stream);
void qorBMPStreamToJPGStream(QBuffer& Stream);
void qorGIFStreamToJPGStream(QBuffer& Stream);
