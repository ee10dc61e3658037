/*
 * Finds a picture's pixel size by decoding it whole and records it on a field. FldPictureSize
 * writes only after ReadPictureSize has succeeded, so a failure leaves the field unchanged.
 */
#include "framework/fields/PictureSize.h"

#include "framework/render/Uqorgrf.h"
#include "framework/values/Uresour.h"

#include <memory>

namespace qor {

TPictureFormat PictureFormatOfName(const QString& Name) {
    const QString lower = Name.toLower();
    // The text may stand anywhere in the name, and GIF is tested first: "a.gif.jpg" counts as GIF.
    if (lower.contains(QLatin1String(".gif")))
        return pfGIF;
    if (lower.contains(QLatin1String(".jpg")))
        return pfJPEG;
    return pfBitmap;
}

std::optional<TPictureSize> ReadPictureSize(const QString& Name) {
    const TPictureFormat format = PictureFormatOfName(Name);
    const QString file = GetResource(Name);
    std::unique_ptr<vcl::Bitmap> picture;
    switch (format) {
        case pfGIF:
            picture = qorGetGIFFileBMP(file);
            break;
        case pfJPEG:
            picture = qorGetJPGFileBMP(file);
            break;
        default:
            picture = qorGetBMPFileBMP(file);
            break;
    }
    // No bitmap and an empty bitmap both count as unreadable, so a size of 0 by 0 is not recorded.
    if (!picture || picture->empty())
        return std::nullopt;
    return TPictureSize{format, picture->width(), picture->height()};
}

bool FldPictureSize(TDocFld& Fld, const QString& Name) {
    const std::optional<TPictureSize> size = ReadPictureSize(Name);
    if (!size)
        return false;
    Fld.CreateInteger(QStringLiteral("BitmapWidth"), size->Width);
    Fld.CreateInteger(QStringLiteral("BitmapHeight"), size->Height);
    if (size->Format != pfBitmap)
        Fld.CreateInteger(QStringLiteral("Format"), size->Format);
    return true;
}

}  // namespace qor
