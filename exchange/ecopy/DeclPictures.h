// The pictures that travel with a declaration's electronic copy: the table DCLPICT.DBF of the copy
// folder (one record per picture, stored as JPEG of at most 64000 bytes so that it can be sent to the
// processing centre), the declaration key that selects a declaration's pictures, and the search for the
// best JPEG quality that keeps a picture within the limit.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

inline constexpr int PictureSizeLimit = 64000;

// The declaration a copy's tree names as "office/ddmmyy/number".
struct TPictureKey {
    QString Office;    // padded with blanks to 8
    int64_t Date = 0;  // the day number (Julian), 0 when the key holds no date
    QString Number;
};
TPictureKey ParsePictureKey(const QString& key);
// The filter that shows the declaration's pictures; every value is written as a literal.
QString PictureFilter(const TPictureKey& key);

// Makes DCLPICT.DBF in the folder (stored form) when it is not there: G071 C 8, G072 D 8, G073 C 7,
// DESCR C 50, TYPE C 3, PICT M 10. Raises rtl::Exception "CreateNew.Failed" or "CreateExec.Failed".
void EnsurePictureTable(const QString& folder);

// Encodes an image as JPEG at a quality (1 to 100) and answers the bytes.
using TJpegEncoder = std::function<QByteArray(const QImage& image, int quality)>;
// Qt's JPEG writer.
QByteArray EncodeJpeg(const QImage& image, int quality);

// Writes the image as JPEG into stream at the highest quality found by halving that keeps it within the
// limit; status gets "Сжатие: N%" before each try and an empty text at the end. True when it fits.
bool FitJpegToLimit(const QImage& image, QByteArray& stream, const TJpegEncoder& encoder = EncodeJpeg,
                    const std::function<void(const QString&)>& status = {});

// A picture file as it is to be stored.
enum class TPictureLoad { Stored, NotAPicture, TooLarge };
// A JPEG file within the limit is taken byte for byte, a larger one and a bitmap are fitted; another kind
// of picture is none to store. A file the picture loader cannot read raises rtl::Exception. size is the
// stream's size when it is too large.
TPictureLoad LoadPictureForStore(const QString& file, QByteArray& stream, const TJpegEncoder& encoder,
                                 const std::function<void(const QString&)>& status, int64_t& size);
