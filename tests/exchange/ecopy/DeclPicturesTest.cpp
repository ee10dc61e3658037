// The declaration pictures' table, key and filter over a real DCLPICT.DBF, the quality search over a
// scripted encoder (no real encoder lands on chosen sizes), and the picture files as they are stored.
#include "exchange/ecopy/DeclPictures.h"

#include "core/data/Souz.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace declpicturestest {

// Dates are compared as Julian day numbers. An invalid QDate does not convert to 0, so the cases
// for an undated key write 0 themselves instead of calling this with a bad date.
int64_t day(int y, int m, int d) {
    return QDate(y, m, d).toJulianDay();
}

// The key is cut at its slashes into office, ddmmyy date and number. The office is padded with
// blanks to eight characters, the width of its table field, while the number keeps its leading
// zeros and gets no padding. The two-digit year turns at 60: 59 gives 2059 and 60 gives 1960. A
// date that is not digits, or names no real day such as 31 February, gives 0 and leaves the other
// parts usable.
TEST(DeclPictures, TheKeyGivesOfficeDateAndNumber) {
    const struct {
        const char* key;
        const char* office;
        int64_t date;
        const char* number;
    } cases[] = {
        {"10005000/140803/0001234", "10005000", day(2003, 8, 14), "0001234"},
        {"100/010159/7", "100     ", day(2059, 1, 1), "7"},
        {"100/010160/7", "100     ", day(1960, 1, 1), "7"},
        {"100/DATE/7", "100     ", 0, "7"},
        {"100/310203/7", "100     ", 0, "7"},
    };
    for (const auto& c : cases) {
        const TPictureKey key = ParsePictureKey(QString::fromLatin1(c.key));
        EXPECT_EQ(key.Office.toStdString(), c.office) << c.key;
        EXPECT_EQ(key.Date, c.date) << c.key;
        EXPECT_EQ(key.Number.toStdString(), c.number) << c.key;
    }
}

class PictureTableTest : public ::testing::Test {
  protected:
    // File names are appended straight to this result, so it has to end with a separator.
    QString folder() const { return StoredFolder(QString::fromStdString(dir.path())); }

    // Appends one row through the xBase engine directly, so the rows do not depend on the code
    // under test. The date is yyyymmdd, the opposite order to the ddmmyy of a key.
    void add(const char* office, const char* date, const char* number) {
        // The engine works on a current area, so the one selected before is remembered here and
        // selected again after the close.
        const int before = sx_WorkArea({});
        sx_Use(dir.file("DCLPICT.DBF"), "ADDPICT", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_AppendBlank();
        sx_Replace("G071", xbase::kReplaceText, std::string_view(office));
        // An empty date is not written at all; the field stays blank as the append left it, which
        // is the undated row the filter test needs.
        if (*date)
            sx_Replace("G072", xbase::kReplaceText, std::string_view(date));
        sx_Replace("G073", xbase::kReplaceText, std::string_view(number));
        sx_Commit();
        sx_Close();
        sx_Select(before);
    }

    testsupport::TempDir dir;
};

TEST_F(PictureTableTest, TheTableIsMadeWithItsSixFieldsInOrder) {
    EnsurePictureTable(folder());
    const int before = sx_WorkArea({});
    sx_Use(dir.file("DCLPICT.DBF"), "FIELDS", xbase::kOpenReadOnly, xbase::kDriverCdx);
    std::string fields;
    // Fields are numbered from 1. Each adds its name, type letter and width to one string, so a
    // changed order fails the comparison as well as a changed type or width.
    for (int f = 1; f <= sx_FieldCount(); ++f)
        fields += sx_FieldName(f) + sx_FieldType(sx_FieldName(f)) +
                  std::to_string(sx_FieldWidth(sx_FieldName(f))) + " ";
    sx_Close();
    sx_Select(before);
    EXPECT_EQ(fields, "G071C8 G072D8 G073C7 DESCRC50 TYPEC3 PICTM10 ");
    // A table already there is left as it is.
    add("100", "20030814", "1");
    EnsurePictureTable(folder());
    TSouz table;
    table.SetNormalName(folder() + u"DCLPICT.DBF"_s);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    // The row added between the two calls is the proof: a table made afresh by the second call
    // would hold 0 records.
    EXPECT_EQ(table.recordCount(), 1u);
}

// Of the four rows, the plain key matches only the first, and the undated key only the row with a
// blank date. An office holding both kinds of quote must still find its row, so neither kind can
// simply enclose the value. The last key reads like filter operators; it has to be compared as an
// office name and show 0 rows, where a working .T. would show all four.
TEST_F(PictureTableTest, TheFilterShowsOnlyTheDeclarationsOwnPictures) {
    EnsurePictureTable(folder());
    add("100", "20030814", "1");
    add("100", "", "1");
    add("100\"'", "20030814", "1");
    add("100", "20030814", "2");
    const struct {
        const char* key;
        uint32_t shown;
    } cases[] = {
        {"100/140803/1", 1},
        {"100/XXXXXX/1", 1},
        {"100\"'/140803/1", 1},
        {"100\" .OR. .T. .OR. \"/140803/1", 0},
    };
    TSouz table;
    table.SetNormalName(folder() + u"DCLPICT.DBF"_s);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    for (const auto& c : cases) {
        table.setFilter(PictureFilter(ParsePictureKey(QString::fromLatin1(c.key))));
        EXPECT_EQ(table.visibleCount(), c.shown)
            << c.key << " " << PictureFilter(ParsePictureKey(QString::fromLatin1(c.key))).toStdString();
    }
}

// An encoder that answers a size per quality and records the qualities asked for.
struct ScriptedEncoder {
    std::function<int(int)> sizeAt;
    std::vector<int> asked;
    // The returned function keeps a pointer to this object, so the object must outlive it; in
    // return, a later change of sizeAt takes effect at once. Every byte of the answer is the
    // quality itself, which lets a test read from the first byte which attempt ended up in the
    // stream.
    TJpegEncoder encoder() {
        return [this](const QImage&, int quality) {
            asked.push_back(quality);
            return QByteArray(sizeAt(quality), char(quality));
        };
    }
};

// The qualities asked for agree with halving a range of 1 to 100. One that fits becomes the lower
// end, and one too large puts the upper end just below itself. In the third case 25 fits and 37
// does not, so (25+36)/2 gives 30, then 33 and 31 fail, and 30 is encoded a second time because
// the stream held the attempt at 31.
TEST(FitJpegToLimit, HalvesTheQualityUntilItFits) {
    const struct {
        const char* what;
        std::function<int(int)> sizeAt;
        std::vector<int> asked;
        bool fits;
        int resultQuality;  // the quality the stream was written at
    } cases[] = {
        {"too large at every quality", [](int) { return 70000; }, {50, 25, 12, 6, 3}, false, 3},
        {"exactly the limit stops the search", [](int) { return 64000; }, {50}, true, 50},
        {"a last try above the limit is written again at the best that fitted",
         [](int q) { return q <= 30 ? 60000 : 70000; },
         {50, 25, 37, 30, 33, 31, 30},
         true,
         30},
        {"small at once climbs to the top", [](int) { return 1000; }, {50, 75, 87, 93, 96, 98, 99}, true, 99},
    };
    for (const auto& c : cases) {
        ScriptedEncoder scripted{c.sizeAt, {}};
        QStringList statuses;
        QByteArray stream;
        // The result only tells whether the picture fitted. On false the stream is not empty but
        // holds the last, still too large attempt, here the one at quality 3.
        EXPECT_EQ(FitJpegToLimit(QImage(4, 4, QImage::Format_RGB32), stream, scripted.encoder(),
                                 [&](const QString& s) { statuses << s; }),
                  c.fits)
            << c.what;
        EXPECT_EQ(scripted.asked, c.asked) << c.what;
        ASSERT_FALSE(stream.isEmpty()) << c.what;
        EXPECT_EQ(int(stream[0]), c.resultQuality) << c.what;
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.first(), u"Сжатие: 50%"_s) << c.what;
        // The last status is empty, so the progress text is cleared whether or not the picture
        // fitted.
        EXPECT_EQ(statuses.last(), QString()) << c.what;
    }
}

class PictureFilesTest : public ::testing::Test {
  protected:
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = QString::fromStdString(dir.file(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return StoredPath(path);
    }
    static QByteArray image(const char* format) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(picture);
        return bytes;
    }
    // A real JPEG padded after its end to a size.
    static QByteArray jpegOf(int size) {
        // The size asked for must not be below that of the encoded picture, since only the
        // difference is added. The added zeros follow the end of the image data, so the file still
        // decodes as a JPEG.
        QByteArray bytes = image("jpg");
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        return bytes;
    }
    // The encoder refers to the fixture's own script: qualities pile up in asked over several
    // loads until a test clears them, and a new sizeAt applies to the next load. No status
    // function is given.
    TPictureLoad load(const QString& file, QByteArray& stream, int64_t& size) {
        return LoadPictureForStore(file, stream, scripted.encoder(), {}, size);
    }

    testsupport::TempDir dir;
    ScriptedEncoder scripted{[](int) { return 1000; }, {}};
};

// Only a JPEG may skip the encoder, and only up to the limit itself; one byte more sends it
// through. A bitmap is encoded however small it is. When no quality fits, the size of the attempt
// comes back with TooLarge.
TEST_F(PictureFilesTest, AJpegWithinTheLimitIsStoredByteForByteAndALargerOneIsEncoded) {
    QByteArray stream;
    int64_t size = 0;
    const QByteArray exact = jpegOf(PictureSizeLimit);
    EXPECT_EQ(load(write("EXACT.JPG", exact), stream, size), TPictureLoad::Stored);
    EXPECT_EQ(stream, exact);
    EXPECT_TRUE(scripted.asked.empty());

    EXPECT_EQ(load(write("LARGER.jpg", jpegOf(PictureSizeLimit + 1)), stream, size), TPictureLoad::Stored);
    EXPECT_FALSE(scripted.asked.empty());
    EXPECT_EQ(stream.size(), 1000);

    scripted.asked.clear();
    EXPECT_EQ(load(write("SMALL.BMP", image("bmp")), stream, size), TPictureLoad::Stored);
    EXPECT_FALSE(scripted.asked.empty());

    scripted.sizeAt = [](int) { return 70000; };
    EXPECT_EQ(load(write("HUGE.BMP", image("bmp")), stream, size), TPictureLoad::TooLarge);
    EXPECT_EQ(size, 70000);
}

// A sound picture of a kind that is not stored is an ordinary result with an empty stream, whereas
// a file named JPG that cannot be decoded throws. Callers have to handle both ways.
TEST_F(PictureFilesTest, AnotherKindStoresNothingAndAnUnreadableFileIsAnError) {
    QByteArray stream;
    int64_t size = 0;
    EXPECT_EQ(load(write("PICTURE.PNG", image("png")), stream, size), TPictureLoad::NotAPicture);
    EXPECT_TRUE(stream.isEmpty());
    EXPECT_THROW(load(write("BROKEN.JPG", QByteArray("not a picture")), stream, size), std::exception);
}

}  // namespace declpicturestest
