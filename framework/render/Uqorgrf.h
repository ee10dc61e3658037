// The graphics package: BMP, GIF and JPEG pictures from files and streams into bitmaps, and bitmaps
// into files. Reading goes through Qt's image readers by the format named, not by what the data looks
// like; GIF is written with giflib after the picture is reduced to at most 256 colours. Files are
// written whole or not at all.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"

#include <QString>

#include <memory>

class QIODevice;

// A picture that cannot be written: "Не удалось записать файл " and the name.
class EGraphicWrite : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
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
