/*
 * Prepares pictures for the copy's picture table and builds the expression that finds them again.
 * ParsePictureKey splits a declaration key into the parts that PictureFilter turns into a filter
 * on G071, G072 and G073, while EnsurePictureTable creates the table with those same fields.
 * LoadPictureForStore decides by file extension whether a file's bytes go in as they are or
 * through FitJpegToLimit, which calls the given encoder repeatedly. The key's padding must match
 * the field widths of the table, or the exact comparison finds nothing.
 */
#include "exchange/ecopy/DeclPictures.h"

#include "core/data/LTable.h"
#include "core/text/PathText.h"
#include "core/ui/ProgressKey.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/expr/DateText.h"
#include "platform/xbase/expr/Literal.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::Literals::StringLiterals;

namespace {

QString literal(const QString& text) {
    return QString::fromStdString(xbase::xbaseLiteral(text.toStdString()));
}

// The Julian day as YYYYMMDD.
QString dateDigits(int64_t julian) {
    return QDate::fromJulianDay(julian).toString(u"yyyyMMdd"_s);
}

}  // namespace

TPictureKey ParsePictureKey(const QString& key) {
    TPictureKey parsed;
    parsed.Office = key.section(u'/', 0, 0).leftJustified(8, u' ');
    const QString date = key.section(u'/', 1, 1);
    // A date part of any other length leaves Date at 0, which PictureFilter turns into a search
    // for records with an empty G072.
    if (date.size() == 6) {
        // The parser is given dotted text with a two-digit year, hence century off: "250399"
        // becomes "25.03.99".
        const QString text = date.left(2) + u'.' + date.mid(2, 2) + u'.' + date.mid(4, 2);
        xbase::ExprSettings settings;
        settings.century = false;
        parsed.Date = xbase::textToDate(text.toStdString(), settings);
    }
    // Everything after the second slash belongs to the number, so "10101/250399/12/3" gives
    // "12/3".
    parsed.Number = key.section(u'/', 2);
    return parsed;
}

QString PictureFilter(const TPictureKey& key) {
    // "==" compares exactly: the number goes padded to its field's width, as the office code does.
    const QString number = literal(key.Number.leftJustified(7, u' '));
    if (key.Date == 0)
        return u"G071=="_s + literal(key.Office) + u" .and. EMPTY(G072) .and. G073=="_s + number;
    // The date goes in without literal() because it consists of digits only, in the YYYYMMDD form
    // that DTOS yields, such as "19990325".
    return u"G071=="_s + literal(key.Office) + u" .and. DTOS(G072)==\""_s + dateDigits(key.Date) +
           u"\" .and. G073=="_s + number;
}

void EnsurePictureTable(const QString& folder) {
    const QString file = AddBackslash(folder) + u"DCLPICT.DBF"_s;
    if (QFileInfo::exists(RealPath(file)))
        return;
    TLTable table;
    // The engine may refuse by raising as well as by answering false; either way the caller hears which step.
    bool begun = false;
    try {
        begun = table.CreateNew(file, xbase::kDriverCdx, 6);
    } catch (const std::exception&) {
    }
    if (!begun)
        throw rtl::Exception(u"CreateNew.Failed"_s);
    const struct {
        const char* name;
        const char* type;
        int width;
    } fields[] = {{"G071", "C", 8},   {"G072", "D", 8}, {"G073", "C", 7},
                  {"DESCR", "C", 50}, {"TYPE", "C", 3}, {"PICT", "M", 10}};
    bool made = true;
    try {
        // The call stands to the left of &&, so every field is still attempted after one has
        // failed, while made stays false once it has become false.
        for (const auto& f : fields)
            made = table.CreateField(QString::fromLatin1(f.name), QString::fromLatin1(f.type), f.width, 0) &&
                   made;
        made = table.CreateExec() && made;
    } catch (const std::exception&) {
        made = false;
    }
    if (!made)
        throw rtl::Exception(u"CreateExec.Failed"_s);
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

bool FitJpegToLimit(const QImage& image, QByteArray& stream, const TJpegEncoder& encoder,
                    const std::function<void(const QString&)>& status) {
    // Once fits is true, low holds the best quality known to fit, and high drops below each
    // quality that was too large. If all tries fit, the qualities go 50, 75, 87, 93, 96, 98, 99
    // and the loop stops with low at 99. If 50 fits and 75 does not, high becomes 74 and the next
    // try is 62.
    int low = 1, high = 100;
    bool fits = false;
    while (high - low > 1) {
        const int quality = (low + high) / 2;
        if (status)
            status(u"Сжатие: "_s + QString::number(quality) + u'%');
        ProcessPendingEvents();
        stream = encoder(image, quality);
        if (stream.size() < PictureSizeLimit) {
            low = quality;
            fits = true;
        } else if (stream.size() > PictureSizeLimit) {
            // The size limit itself is acceptable: a result of exactly 64000 bytes falls through
            // to the last branch and ends the search at once.
            high = quality - 1;
        } else {
            fits = true;
            break;
        }
    }
    // The last try may have been one that did not fit after one that did.
    if (fits && stream.size() > PictureSizeLimit)
        stream = encoder(image, low);
    if (status)
        status(QString());
    return stream.size() <= PictureSizeLimit;
}

TPictureLoad LoadPictureForStore(const QString& file, QByteArray& stream, const TJpegEncoder& encoder,
                                 const std::function<void(const QString&)>& status, int64_t& size) {
    stream.clear();
    size = 0;
    const QString path = RealPath(file);
    const QString extension = QFileInfo(path).suffix().toLower();
    QImageReader reader(path);
    // The picture is decoded before the extension is looked at, so an unreadable file raises
    // whatever its name, and a damaged JPEG is caught before its bytes are taken unchanged.
    const QImage image = reader.read();
    if (image.isNull())
        throw rtl::Exception(win::ownErrorWords(reader.errorString()) + u": "_s + file);
    bool fits = false;
    if (extension == u"jpg"_s || extension == u"jpeg"_s) {
        QFile raw(path);
        if (!raw.open(QIODevice::ReadOnly))
            throw rtl::Exception(win::ownErrorWords(raw.errorString()) + u": "_s + file);
        stream = raw.readAll();
        // Re-encoding loses quality, so the short circuit leaves a JPEG of up to 64000 bytes
        // untouched. Only a larger one has its raw bytes in stream replaced by the encoder's
        // output.
        fits = stream.size() <= PictureSizeLimit || FitJpegToLimit(image, stream, encoder, status);
    } else if (extension == u"bmp"_s) {
        fits = FitJpegToLimit(image, stream, encoder, status);
    } else {
        // Other extensions end here even though the image was decoded, with stream empty and size
        // 0.
        return TPictureLoad::NotAPicture;
    }
    size = stream.size();
    return fits ? TPictureLoad::Stored : TPictureLoad::TooLarge;
}
