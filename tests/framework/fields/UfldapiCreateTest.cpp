/*
 * Checks the commands that create caption, text, shape and picture fields. The first tests cover
 * the properties written, the generated names and the reuse of a field that already has the name.
 * The picture tests write small files into a test folder reached through ResourcePath, then create
 * a field for each and compare the stored format and sizes. A fresh page for each picture keeps
 * the generated name the same.
 */
#include "framework/fields/Ufldapi.h"

#include "FieldSupport.h"
#include "framework/ResourceFolders.h"

#include "framework/render/Uqorgrf.h"
#include "framework/render/page/Uflddraw.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace fieldsupport;
using namespace qor;

namespace {

TVMemo lines(const QStringList& l) {
    TVMemo m;
    m.addStrings(l);
    return m;
}

}  // namespace

TEST(FieldCreate, EachKindSetsItsCommonAndOwnProperties) {
    auto doc = makeDoc({});
    const QString caption = cmdCreateFldCaption(*doc, "C", 1, 2, 30, 40, "Заголовок");
    const QString memoText = cmdCreateFldText(*doc, "T", 3, 4, 50, 60, lines({"a", "b"}), 17);
    const QString shape = cmdCreateFldShape(*doc, "S", 5, 6, 70, 80, stCircle);
    EXPECT_EQ(QStringList({caption, memoText, shape}), QStringList({"C", "T", "S"}));
    const struct {
        const char* fld;
        int type, left, top, width, height;
    } cases[] = {{"C", ftCaption, 1, 2, 30, 40}, {"T", ftText, 3, 4, 50, 60}, {"S", ftShape, 5, 6, 70, 80}};
    for (const auto& c : cases) {
        const TDocFld& f = *doc->GetDocFld(c.fld);
        EXPECT_EQ(f.GetInteger("Enable", 0), 1) << c.fld;
        EXPECT_EQ(f.GetInteger("Type", -1), c.type) << c.fld;
        // The default -1 is none of the expected values, so a property that was not written cannot
        // pass for a right one.
        EXPECT_EQ(QList<int>({f.GetInteger("Left", -1), f.GetInteger("Top", -1), f.GetInteger("Width", -1),
                              f.GetInteger("Height", -1)}),
                  QList<int>({c.left, c.top, c.width, c.height}))
            << c.fld;
    }
    EXPECT_EQ(text(*doc, "C", "Caption"), "Заголовок");
    // The text field keeps its caption as a memo, line by line, unlike the plain caption read as a
    // string above.
    EXPECT_EQ(doc->cmdFPT("T", "Caption"), typMemo);
    EXPECT_EQ(linesOf(*doc->cmdGFP("T", "Caption", nullptr)), QStringList({"a", "b"}));
    EXPECT_EQ(text(*doc, "T", "DY"), "17");
    EXPECT_EQ(text(*doc, "S", "Shape"), "2");
}

TEST(FieldCreate, AnEmptyNameTakesAGeneratedOneAndAnExistingFieldIsReused) {
    auto doc = makeDoc({{"X", {{"Type", integer(ftShape)}, {"Color", integer(5)}}}});
    // The number starts from the count of fields: with X alone it is 1, and after this field is
    // added the shape gets 2.
    EXPECT_EQ(cmdCreateFldText(*doc, "", 0, 0, 1, 1, TVMemo(), 1), "Текст1");
    EXPECT_EQ(cmdCreateFldShape(*doc, "", 0, 0, 1, 1, stLine), "Фигура2");
    // "x" finds X, so no field is added: the type and position are overwritten, the unrelated
    // Color survives, and the name returns in the caller's case. The count is still 3 afterwards,
    // hence "Строка3" below.
    EXPECT_EQ(cmdCreateFldCaption(*doc, "x", 9, 8, 7, 6, "c"), "x");
    EXPECT_EQ(namesOf(*doc), QStringList({"X", "Текст1", "Фигура2"}));
    EXPECT_EQ(text(*doc, "X", "Color"), "5");
    EXPECT_EQ(text(*doc, "X", "Type"), "0");
    EXPECT_EQ(text(*doc, "X", "Left"), "9");
    EXPECT_EQ(cmdCreateFldCaption(*doc, "", 0, 0, 1, 1, "c"), "Строка3");
}

class FieldPictures : public ResourceFolders {
  protected:
    FieldPictures() {
        settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n");
        // The folder must exist before the pictures are written, since saving an image does not
        // create it.
        QDir().mkpath(path("C/PROG/pics"));
    }
    QImage picture(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    // Qt reads GIF but does not write it, so the framework's own converter makes these files.
    void gif(const QString& name, int w, int h) {
        vcl::Bitmap bitmap;
        bitmap.setImage(picture(w, h));
        qorBMPToGIFFile(bitmap, path("C/PROG/pics/" + name));
    }
    // The format is passed apart from the name, which lets a test put BMP data under a .gif name.
    // A failed ASSERT leaves only this helper, not the calling test.
    void saved(const QString& name, int w, int h, const char* format) {
        ASSERT_TRUE(picture(w, h).save(path("C/PROG/pics/" + name), format));
    }
};

TEST_F(FieldPictures, TheNameAloneChoosesTheReaderAndTheSizesComeFromThePicture) {
    gif("x.gif", 6, 3);
    gif("Both.gif.bmp", 6, 3);
    saved("c.jpg", 9, 4, "JPEG");
    saved("d.bmp", 7, 5, "BMP");
    saved("e.jpeg", 9, 4, "JPEG");
    saved("f.gif", 7, 5, "BMP");
    const char* none = "<none>";
    // A size of 0 asks for the picture's own: D.BMP is 7 by 5, so a request of 0 by 11 gives 7 by
    // 11. BOTH.GIF.BMP holds GIF data and is read as GIF despite its last suffix. E.JPEG holds a
    // good JPEG and F.GIF holds BMP data, yet neither yields a bitmap size. Without a readable
    // picture a size of 0 becomes 100, while a given one stays, as the 12 of MISSING.BMP does.
    const struct {
        const char* picture;
        int width, height;
        const char* format;
        const char* bitmapWidth;
        const char* bitmapHeight;
        int wantWidth, wantHeight;
    } cases[] = {
        {"@PICS\\X.GIF", 0, 0, "1", "6", "3", 6, 3},
        {"@PICS\\BOTH.GIF.BMP", 0, 0, "1", "6", "3", 6, 3},
        {"@PICS\\C.JPG", 20, 30, "2", "9", "4", 20, 30},
        {"@PICS\\D.BMP", 0, 11, none, "7", "5", 7, 11},
        {"C:\\PROG\\PICS\\D.BMP", 0, 0, none, "7", "5", 7, 5},
        {"@PICS\\E.JPEG", 0, 0, none, none, none, 100, 100},
        {"@PICS\\F.GIF", 0, 0, none, none, none, 100, 100},
        {"@PICS\\MISSING.BMP", 12, 0, none, none, none, 12, 100},
    };
    for (const auto& c : cases) {
        auto doc = makeDoc({});
        const QString name = cmdCreateFldBitmap(*doc, "", 1, 2, c.width, c.height, c.picture, false);
        EXPECT_EQ(name, "Картинка0");
        EXPECT_EQ(text(*doc, name, "Type"), "3");
        EXPECT_EQ(text(*doc, name, "Bitmap"), c.picture);
        EXPECT_EQ(text(*doc, name, "Format"), c.format) << c.picture;
        EXPECT_EQ(text(*doc, name, "BitmapWidth"), c.bitmapWidth) << c.picture;
        EXPECT_EQ(text(*doc, name, "BitmapHeight"), c.bitmapHeight) << c.picture;
        EXPECT_EQ(text(*doc, name, "Width"), QString::number(c.wantWidth)) << c.picture;
        EXPECT_EQ(text(*doc, name, "Height"), QString::number(c.wantHeight)) << c.picture;
    }
}
