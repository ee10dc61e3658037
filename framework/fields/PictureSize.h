// A picture's own size as a picture field records it. The reader is chosen by the picture's name alone,
// never by what the file holds: a name that holds ".gif" (in any case) is read as GIF, else one that holds
// ".jpg" as JPEG, and every other name, ".jpeg" among them, as a Windows bitmap.
#pragma once

#include "framework/document/Udocfld.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qor {

// The codes of the field's "Format" property; a bitmap has no "Format".
enum TPictureFormat : std::int32_t { pfBitmap = 0, pfGIF = 1, pfJPEG = 2 };

struct TPictureSize {
    TPictureFormat Format = pfBitmap;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

TPictureFormat PictureFormatOfName(const QString& Name);

// The picture named (a stored path or an "@" resource reference) read whole by the reader of its name's
// format; nothing when it is missing or is no picture of that format.
std::optional<TPictureSize> ReadPictureSize(const QString& Name);

// "BitmapWidth", "BitmapHeight" and, for GIF and JPEG, "Format" from the picture named; false, and the
// field as it was, when the picture cannot be read.
bool FldPictureSize(TDocFld& Fld, const QString& Name);

}  // namespace qor
