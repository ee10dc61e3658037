// Picture fields in the inspector, on small BMP, GIF and JPEG pictures in the resource folder C:\Res\.
#include "InspectorSupport.h"

#include "framework/ResourceFolders.h"
#include "support/FormScript.h"

#include "framework/designtools/Gradient.h"
#include "framework/designtools/fgrad.h"
#include "framework/render/Uqorgrf.h"
#include "framework/tools/Uhandy.h"
#include "framework/values/Uresour.h"

#include "platform/vcl/Application.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <QtEndian>

namespace {

// Each pixel tells where it lies.
QImage Pattern(int w, int h) {
    // Pixel (20, 10) gets red 20, green 10 and blue 20 * 7 + 10 = 150. QImage compares unequal
    // when formats differ, so decoded pictures are converted to RGB32 before they are compared
    // with a pattern.
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y) % 256));
    return p;
}

// Starts from BMP bytes and converts them inside the same buffer; a format other than GIF or JPEG
// leaves the BMP as it is.
QByteArray Encoded(const QImage& picture, const char* format) {
    vcl::Bitmap b;
    b.setImage(picture);
    QBuffer bmp;
    // The bytes go in before open because QBuffer ignores setData while it is open. The mode is
    // ReadWrite since the conversions read the BMP and write their result back.
    bmp.setData(qorBMPBytes(b));
    bmp.open(QIODevice::ReadWrite);
    if (qstrcmp(format, "GIF") == 0)
        qorBMPStreamToGIFStream(bmp);
    else if (qstrcmp(format, "JPEG") == 0)
        qorBMPStreamToJPGStream(bmp);
    return bmp.data();
}

// Bytes that cannot be decoded give a null image, which then fails the size checks of the tests.
QImage Decoded(const QByteArray& bytes, const char* format) {
    return QImage::fromData(bytes, format);
}

// A file that is not there yields an empty array, so a comparison with the expected bytes fails
// instead of crashing.
QByteArray FileBytes(const QString& real) {
    QFile f(real);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Joins the resource folder and the inspector harness around one picture field, P. A test prepares
// the field, selects it, fires a control and reads the field back. After a direct change to the
// field it selects again, so that the form works on the new values. The fixture also gathers what
// leaves the form by other ways: cache flushes and errors.
class Pictures : public ResourceFolders, public InspectorHarness {
  protected:
    Pictures() {
        // Maps the "@" references to this folder, which is how @A.GIF finds a.gif there.
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\n");
        QDir().mkpath(path("C/Res"));
        form->OnFlushBitmapCache = [this](QObject*) { ++flushes; };
        // The errors the application would show in its error dialog.
        previousHandler_ = vcl::Application::instance()->setExceptionHandler([this](const std::exception* e) {
            // An exception without rtl::Exception's message is recorded as "?", so it still spoils
            // a comparison of errors with the expected list.
            const auto* own = dynamic_cast<const rtl::Exception*>(e);
            errors << (own ? own->message() : QStringLiteral("?"));
        });
    }
    // The handler captures this fixture, so the previous one has to be restored before the fixture
    // is gone.
    ~Pictures() override { vcl::Application::instance()->setExceptionHandler(previousHandler_); }
    // A picture file in the resource folder.
    QString picture(const QString& name, const QByteArray& bytes) {
        const QString real = path("C/Res/" + name);
        QFile f(real);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return real;
    }
    // The picture field P: Type 3 and the size shown, and the integer properties given.
    qor::TDocFld& pictureField(const std::vector<std::pair<QString, int>>& props = {}) {
        qor::TDocFld& f = field("P");
        // Type 3 makes the inspector show the picture panel and offer PictureMenu.
        f.CreateInteger("Type", 3);
        for (const auto& [name, value] : props)
            f.CreateInteger(name, value);
        return f;
    }
    void storeBytes(qor::TDocFld& f, const QByteArray& bytes) {
        // Data has to exist as a binary property before bytes can be streamed into it. Tests also
        // call this on a field that already has Data, to replace the bytes.
        f.cmdCFP("Data", typBinary, nullptr);
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        f.GetFldPrp("Data")->WAsBinary(b);
    }
    const qor::TDocFld& P() const { return *doc.GetDocFld("P"); }
    QByteArray data() const {
        const TVarValue* d = P().GetFldPrp("Data");
        // Keeps an absent Data apart from an empty one; storing a missing file is expected to
        // leave the empty one.
        return d && d->RAsBinary() ? d->RAsBinary()->data() : QByteArray("<none>");
    }
    std::function<void(QDialog&)> choosing(const QString& file) {
        // Takes the name by value, because the picker runs this only when the form opens it.
        return [file](QDialog& d) {
            EXPECT_EQ(d.findChild<QComboBox*>("FilterComboBox")->currentText(), "Картинка (*.bmp)");
            auto* files = d.findChild<QListWidget*>("FileListBox");
            const QList<QListWidgetItem*> found = files->findItems(file, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            files->setCurrentItem(found.first());
            d.findChild<QPushButton*>("SpeedButton6")->click();
        };
    }
    // How often the form asked for the bitmap cache to be dropped.
    int flushes = 0;
    QStringList errors;
    form_script::FormScript user;

  private:
    vcl::Application::ExceptionHandler previousHandler_;
};

}  // namespace

TEST_F(Pictures, PanelShowsTheStoredStateAndTheOffsetEditsWrite) {
    storeBytes(pictureField({{"BitmapLeft", 4}, {"Crop", 1}}), Encoded(Pattern(2, 2), "BMP"));
    select({"P"});
    EXPECT_TRUE(form->PicturePanel->isVisible());
    // Pressed because the field has Data; the menu item has to agree.
    EXPECT_TRUE(form->BStore->isChecked());
    EXPECT_TRUE(form->miStore->isChecked());
    // The field has Data but no Bitmap reference yet, and saving is offered only once it has both.
    // isVisibleTo asks about the button relative to its panel, independent of whether the panel
    // itself is on screen.
    EXPECT_FALSE(form->BSavePicture->isVisibleTo(form->PicturePanel));
    EXPECT_EQ(form->HBitmapLeft->GetInteger(), 4);
    EXPECT_EQ(form->HBitmapTop->GetInteger(), 0);
    EXPECT_TRUE(form->CBCrop->isChecked());
    field("P").CreateString("Bitmap", "@A.BMP");
    select({"P"});
    EXPECT_TRUE(form->BSavePicture->isVisibleTo(form->PicturePanel));
    ASSERT_TRUE(told.empty());

    marking = true;
    // BitmapTop was absent and shown as 0, so three steps store 3.
    form->HBitmapTop->stepBy(3);
    EXPECT_EQ(P().GetInteger("BitmapTop", -1), 3);
    EXPECT_EQ(notice(), (Notice{{"BitmapTop"}, false, true}));
    told.clear();
    form->CBCrop->click();
    // Unchecking stores a 0 and does not delete the property.
    EXPECT_EQ(P().GetInteger("Crop", -1), 0);
    EXPECT_EQ(notice(), (Notice{{"Crop"}, false, true}));
}

TEST_F(Pictures, StoringTakesTheFileBytesAndTheirFormat) {
    const QByteArray bmp = Encoded(Pattern(3, 2), "BMP"), gif = Encoded(Pattern(3, 2), "GIF"),
                     jpg = Encoded(Pattern(3, 2), "JPEG");
    picture("a.gif", gif);
    picture("b.jpg", jpg);
    picture("c.bmp", bmp);
    picture("d.jpeg", jpg);
    picture("e.dat", "no picture");
    struct Case {
        QString bitmap;
        // Without a value Format is not created, which differs from a Format of 0.
        std::optional<int> formatBefore;
        QByteArray bytes;
        int format;  // -1: absent
    };
    const Case cases[] = {
        {"@A.GIF", std::nullopt, gif, 1},
        {"@B.JPG", std::nullopt, jpg, 2},
        // Neither ".gif" nor ".jpg": the bytes say it, whatever the field said before.
        {"@C.BMP", 1, bmp, 0},
        {"@D.JPEG", 0, jpg, 2},
        {"@E.DAT", 2, "no picture", 0},
        // A missing file: an empty Data, the format as it was.
        {"@MISSING.GIF", 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap.toStdString());
        told.clear();
        qor::TDocFld& f = pictureField();
        // Drops what the previous case left on the field, Data and Format among them. Type goes
        // with it and must be put back before selecting.
        f.Clear();
        f.CreateInteger("Type", 3);
        f.CreateString("Bitmap", c.bitmap);
        if (c.formatBefore)
            f.CreateInteger("Format", *c.formatBefore);
        select({"P"});
        marking = true;
        form->BStore->click();
        marking = false;
        // The bytes are taken over unchanged, without any recoding, even those of e.dat, which are
        // no picture.
        EXPECT_EQ(data(), c.bytes);
        EXPECT_EQ(P().GetInteger("Format", -1), c.format);
        EXPECT_EQ(notice(), (Notice{{"Data", "Format"}, true, true}));
        told.clear();
        // The field now has Data, so the same action fired from the menu releases it and removes
        // the property.
        select({"P"});
        MenuItem(form->PictureMenu, "Хранить картинку в документе")->trigger();
        EXPECT_EQ(P().GetFldPrp("Data"), nullptr);
        EXPECT_EQ(told, (std::vector<QStringList>{{"Data", "Format"}}));
    }
}

TEST_F(Pictures, OpeningAPictureAsksThePickerAndKeepsTheStoredBytesWithTheFile) {
    picture("first.bmp", Encoded(Pattern(2, 2), "BMP"));
    const QByteArray second = Encoded(Pattern(4, 3), "BMP");
    picture("second.bmp", second);
    pictureField();
    select({"P"});
    user.press("Отмена");
    form->BOpenPicture->click();
    EXPECT_EQ(P().GetString("Bitmap", "<none>"), "");
    EXPECT_EQ(user.asked()[0].text, "C:\\Res\\");  // a new reference: AddResource
    EXPECT_EQ(user.asked()[0].title, "Выбрать ресурс");

    // Removes that empty reference, so that the next opening starts again from a field without
    // one.
    field("P").cmdDFP("Bitmap");
    select({"P"});
    user.act(choosing("first.bmp"));
    form->BOpenPicture->click();
    EXPECT_EQ(P().GetString("Bitmap", ""), "@FIRST.BMP");
    user.press("Отмена");
    MenuItem(form->PictureMenu, "Открыть картинку...")->trigger();
    // Cancelling with a reference already present keeps it, in contrast to the first cancel.
    EXPECT_EQ(P().GetString("Bitmap", ""), "@FIRST.BMP");
    EXPECT_EQ(user.asked()[2].text, GetResource("@FIRST.BMP"));  // ReplaceResource starts at the file

    // With Data present, choosing a file must refresh the stored bytes too, or they would still
    // show the earlier picture.
    storeBytes(field("P"), "old bytes");
    select({"P"});
    told.clear();
    user.act(choosing("second.bmp"));
    form->BOpenPicture->click();
    EXPECT_EQ(P().GetString("Bitmap", ""), "@SECOND.BMP");
    EXPECT_EQ(data(), second);
    // Two notifications follow: the new reference first, then the bytes read from it.
    EXPECT_EQ(told, (std::vector<QStringList>{{"Bitmap"}, {"Data", "Format"}}));
}

TEST_F(Pictures, CroppingKeepsThePartShown) {
    const QImage original = Pattern(300, 200);
    // The field shows 100 by 50 pixels of a 300 by 200 picture, starting at (20, 10), and exactly
    // this part should remain.
    storeBytes(pictureField({{"Width", 100}, {"Height", 50}, {"BitmapLeft", 20}, {"BitmapTop", 10}}),
               Encoded(original, "BMP"));
    select({"P"});
    marking = true;
    form->BCropPicture->click();
    const QImage cropped = Decoded(data(), "BMP");
    ASSERT_EQ(cropped.size(), QSize(100, 50));
    // Checks a grid of pixels instead of all 5000; a shifted or scaled result would already differ
    // there.
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 9)
            ASSERT_EQ(cropped.pixel(x, y), original.pixel(x + 20, y + 10)) << x << "," << y;
    // The far corner: 99 + 20 = 119 and 49 + 10 = 59.
    EXPECT_EQ(cropped.pixel(99, 49), original.pixel(119, 59));
    // The new picture already begins at the part shown, so keeping the offsets of 20 and 10 would
    // shift it a second time.
    EXPECT_EQ(P().GetInteger("BitmapLeft", -1), 0);
    EXPECT_EQ(P().GetInteger("BitmapTop", -1), 0);
    EXPECT_EQ(P().GetInteger("BitmapWidth", -1), 100);
    EXPECT_EQ(P().GetInteger("BitmapHeight", -1), 50);
    EXPECT_EQ(notice(),
              (Notice{{"Data", "BitmapLeft", "BitmapTop", "BitmapWidth", "BitmapHeight"}, false, true}));
    EXPECT_EQ(flushes, 1);
}

TEST_F(Pictures, CroppingOtherThanBmpIsThePictureErrorAndChangesNothing) {
    const QByteArray gif = Encoded(Pattern(30, 20), "GIF");
    storeBytes(pictureField({{"Width", 10}, {"Height", 5}, {"Format", 1}}), gif);
    select({"P"});
    form->BCropPicture->click();
    // The error reaches the application's handler and does not come out of click(), which is why
    // the fixture collects it.
    EXPECT_EQ(errors, QStringList({"Данные не являются картинкой BMP"}));
    EXPECT_EQ(data(), gif);
    EXPECT_EQ(agr.GetInteger("BitmapWidth", -1), -1);
    EXPECT_TRUE(told.empty());
}

TEST_F(Pictures, ConvertingStoredBytes) {
    const QByteArray gif = Encoded(Pattern(6, 4), "GIF");
    storeBytes(pictureField({{"Format", 1}}), gif);
    select({"P"});
    marking = true;
    QMenu* convert = MenuItem(form->PictureMenu, "Конвертировать в")->menu();
    // The target format equals the stored one: the bytes stay the same, yet the notification is
    // sent as for a real conversion.
    MenuItem(convert, "GIF")->trigger();
    EXPECT_EQ(data(), gif);
    EXPECT_EQ(P().GetInteger("Format", -1), 1);
    EXPECT_EQ(notice(), (Notice{{"Data", "Format"}, true, true}));

    // Data and Format are changed behind the form's back, and together, since the conversion has
    // to know what the bytes are.
    storeBytes(field("P"), Encoded(Pattern(6, 4), "BMP"));
    field("P").SetInteger("Format", 0);
    select({"P"});
    MenuItem(convert, "JPG")->trigger();
    EXPECT_TRUE(data().startsWith("\xFF\xD8\xFF"));
    // Only the start of the bytes and the size are checked, because JPEG is lossy and the pixels
    // would not match exactly.
    EXPECT_EQ(Decoded(data(), "JPEG").size(), QSize(6, 4));
    EXPECT_EQ(P().GetInteger("Format", -1), 2);
    MenuItem(convert, "BMP")->trigger();
    EXPECT_TRUE(data().startsWith("BM"));
    EXPECT_EQ(Decoded(data(), "BMP").size(), QSize(6, 4));
    EXPECT_EQ(P().GetInteger("Format", -1), 0);
    // One flush per conversion, and the one from GIF to GIF counts as well.
    EXPECT_EQ(flushes, 3);
}

TEST_F(Pictures, ConvertingAReferencedFileWritesItBesideUnderTheLowerCasedName) {
    picture("X.GIF", Encoded(Pattern(5, 3), "GIF"));
    pictureField().CreateString("Bitmap", "C:\\Res\\X.GIF");
    select({"P"});
    marking = true;
    MenuItem(MenuItem(form->PictureMenu, "Конвертировать в")->menu(), "BMP")->trigger();
    // The whole path is lower-cased, not just the name, and the extension is exchanged:
    // C:\Res\X.GIF gives c:\res\x.bmp.
    EXPECT_EQ(P().GetString("Bitmap", ""), "c:\\res\\x.bmp");
    EXPECT_EQ(P().GetInteger("Format", -1), 0);
    const QImage written = Decoded(FileBytes(path("C/Res/x.bmp")), "BMP");
    EXPECT_EQ(written.size(), QSize(5, 3));
    // The source file stays; the field merely points to the new one.
    EXPECT_TRUE(QFile::exists(path("C/Res/X.GIF")));
    EXPECT_EQ(notice(), (Notice{{"Bitmap", "Format"}, true, true}));
    EXPECT_EQ(flushes, 1);

    // A referenced file that is not there: nothing.
    told.clear();
    field("P").SetString("Bitmap", "C:\\Res\\GONE.GIF");
    select({"P"});
    MenuItem(MenuItem(form->PictureMenu, "Конвертировать в")->menu(), "JPG")->trigger();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(P().GetString("Bitmap", ""), "C:\\Res\\GONE.GIF");
}

TEST_F(Pictures, CopyAndPasteGoThroughTheClipboardsPicture) {
    QClipboard* board = QGuiApplication::clipboard();
    const QImage pattern = Pattern(7, 5);
    // The clipboard belongs to the whole application, so a picture left by another test could hide
    // a failure here.
    board->clear();
    storeBytes(pictureField({{"Format", 1}}), Encoded(pattern, "GIF"));
    select({"P"});
    form->BCopyPicture->click();
    EXPECT_TRUE(board->image().isNull()) << "only BMP data is copied";
    // Format and Data are switched together, because copying is decided for a BMP field.
    field("P").SetInteger("Format", 0);
    storeBytes(field("P"), Encoded(pattern, "BMP"));
    select({"P"});
    MenuItem(form->PictureMenu, "Копировать")->trigger();
    EXPECT_EQ(board->image().convertToFormat(QImage::Format_RGB32), pattern);
    EXPECT_TRUE(told.empty());

    board->setImage(Pattern(4, 9));
    // Deliberately set to 2 before pasting: the paste stores BMP bytes and therefore has to put
    // Format back to 0 itself.
    field("P").SetInteger("Format", 2);
    select({"P"});
    marking = true;
    form->BPastePicture->click();
    EXPECT_EQ(Decoded(data(), "BMP").convertToFormat(QImage::Format_RGB32), Pattern(4, 9));
    EXPECT_EQ(P().GetInteger("Format", -1), 0);
    // The picture size follows the pasted 4 by 9 image, not the earlier 7 by 5 one.
    EXPECT_EQ(P().GetInteger("BitmapWidth", -1), 4);
    EXPECT_EQ(P().GetInteger("BitmapHeight", -1), 9);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(notice(), (Notice{{"Data", "Format", "BitmapWidth", "BitmapHeight"}, false, true}));

    told.clear();
    const QByteArray before = data();
    board->clear();
    MenuItem(form->PictureMenu, "Вставить")->trigger();
    EXPECT_EQ(errors, QStringList({"В буфере обмена нет картинки"}));
    // The failed paste must leave the earlier bytes in place, not clear them before it finds the
    // clipboard empty.
    EXPECT_EQ(data(), before);
    EXPECT_TRUE(told.empty());

    // Without Data nothing is pasted.
    board->setImage(pattern);
    // The clipboard holds a picture again, so the missing Data is the sole reason for nothing to
    // happen.
    field("P").cmdDFP("Data");
    select({"P"});
    form->BPastePicture->click();
    EXPECT_EQ(P().GetFldPrp("Data"), nullptr);
    EXPECT_TRUE(told.empty());
}

TEST_F(Pictures, OverlayModesStoreTheirRasterOperation) {
    QMenu* overlay = MenuItem(form->PictureMenu, "Наложение")->menu();
    // The captions have to match the menu letter for letter, the trailing space included, as items
    // are looked up by them and the whole list is compared, order too.
    const std::vector<std::pair<QString, int>> modes = {
        {"Картинка", 0x00CC0020},
        {"Картинка ИЛИ Подложка", 0x00EE0086},
        {"Картинка И Подложка ", 0x008800C6},
        {"Картинка ЧЕРЕЗ Подложку", 0x00660046},
        {"Картика И НЕ Подложка", 0x00440328},
        {"НЕ Картинка", 0x00330008},
        {"НЕ Картинка И НЕ Подложка", 0x001100A6},
        {"НЕ Картинка ИЛИ Подложка", 0x00BB0226},
    };
    QStringList captions;
    for (const auto& m : modes)
        captions << m.first;
    EXPECT_EQ(Captions(overlay), captions);
    pictureField();
    for (const auto& [caption, code] : modes) {
        told.clear();
        select({"P"});
        marking = true;
        MenuItem(overlay, caption)->trigger();
        marking = false;
        EXPECT_EQ(P().GetInteger("CopyMode", -1), code) << caption.toStdString();
        EXPECT_EQ(notice(), (Notice{{"CopyMode"}, false, true}));
    }
    EXPECT_EQ(Captions(form->PictureMenu),
              QStringList({"Прозрачный цвет...", "Открыть картинку...", "Хранить картинку в документе",
                           "Конвертировать в", "Сохранить картинку...", "Копировать", "Вставить",
                           "Показывать часть...", "Наложение", "Градиент..."}));
    EXPECT_EQ(Captions(MenuItem(form->PictureMenu, "Конвертировать в")->menu()),
              QStringList({"BMP", "GIF", "JPG"}));
    select({"P"});
    QMenu* menu = form->GetMenu();
    EXPECT_EQ(menu, form->PictureMenu);
    // Gives back the menu obtained from GetMenu.
    form->FreeMenu(menu);
}

TEST_F(Pictures, TransparentColourIsWrittenOnOkAndDeletedOnCancel) {
    pictureField({{"Transparent", 0x00FF00}});
    select({"P"});
    marking = true;
    // The dialog opens on the stored colour. Red sits in the low byte, so choosing 1, 2, 3 is
    // stored as 0x030201.
    user.act([](QDialog& d) {
        EXPECT_EQ(static_cast<QColorDialog&>(d).currentColor(), QColor(0, 255, 0));
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(1, 2, 3));
        d.accept();
    });
    form->BTransparent->click();
    EXPECT_EQ(P().GetInteger("Transparent", -1), 0x030201);
    EXPECT_EQ(notice(), (Notice{{"Transparent"}, false, true}));
    told.clear();
    user.act([](QDialog& d) { d.reject(); });
    MenuItem(form->PictureMenu, "Прозрачный цвет...")->trigger();
    // Cancelling here is a way to switch transparency off: it deletes the property, and it
    // notifies as well.
    EXPECT_EQ(P().GetFldPrp("Transparent"), nullptr);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(Pictures, GradientPaintsThePictureOnEveryColourChange) {
    storeBytes(pictureField({{"Width", 4}, {"Height", 3}, {"C2", 0x000080}}), Encoded(Pattern(2, 2), "BMP"));
    select({"P"});
    // The three replies nest. Clicking swatch 1 opens the colour dialog, which takes the second
    // reply while this one is still running; the third then closes the gradient window. Only C2 is
    // stored on the field, so the other three colours shown are the form's defaults.
    user.act([](QDialog& d) {
        const TGradForm::TColors shown = static_cast<TGradForm&>(d).Colors();
        EXPECT_EQ(shown, (TGradForm::TColors{0xFFFFFF, 0x000080, 0x00FF00, 0xFF0000}));
        static_cast<TGradForm&>(d).Swatches[1]->click();
    });
    user.act([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        d.accept();
    });
    user.act([](QDialog& d) { d.reject(); });
    form->BGradient->click();
    // The picture was painted when the colour changed, so rejecting the window afterwards does not
    // undo it. Red, 255, 0, 0, is stored as 0x0000FF.
    EXPECT_EQ(Decoded(data(), "BMP").convertToFormat(QImage::Format_RGB32),
              qor::GradientPicture(4, 3, {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(P().GetInteger("C1", -1), 0xFFFFFF);
    EXPECT_EQ(P().GetInteger("C2", -1), 0x0000FF);
    EXPECT_EQ(P().GetInteger("C4", -1), 0xFF0000);
    EXPECT_EQ(P().GetInteger("BitmapWidth", -1), 4);
    EXPECT_EQ(P().GetInteger("BitmapHeight", -1), 3);
    EXPECT_EQ(told,
              (std::vector<QStringList>{{"Data", "BitmapWidth", "BitmapHeight", "C1", "C2", "C3", "C4"}}));
}

TEST_F(Pictures, GradientWithoutSizeWritesAnEmptyBmpAndWithoutDataOnlyTheColours) {
    storeBytes(pictureField(), Encoded(Pattern(2, 2), "BMP"));
    select({"P"});
    // Queues a full visit: click swatch 2, choose black, close the window. The replies are used up
    // each time, so it runs before every opening.
    const auto changeC3 = [this] {
        user.act([](QDialog& d) { static_cast<TGradForm&>(d).Swatches[2]->click(); });
        user.act([](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 0, 0));
            d.accept();
        });
        user.act([](QDialog& d) { d.reject(); });
    };
    changeC3();
    MenuItem(form->PictureMenu, "Градиент...")->trigger();
    const QByteArray bmp = data();
    // A BMP with no pixels is just its headers: 14 bytes for the file and 40 for the picture.
    // Width and height are the 32-bit values at offsets 18 and 22.
    ASSERT_EQ(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 2), 54);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 0);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 0);
    EXPECT_EQ(P().GetInteger("BitmapWidth", -1), 0);

    told.clear();
    field("P").cmdDFP("Data");
    select({"P"});
    changeC3();
    form->BGradient->click();
    EXPECT_EQ(P().GetFldPrp("Data"), nullptr);
    EXPECT_EQ(P().GetInteger("C3", -1), 0);
    // With no Data to paint into, neither the bytes nor the picture size is written or announced.
    EXPECT_EQ(told, (std::vector<QStringList>{{"C1", "C2", "C3", "C4"}}));
}

TEST_F(Pictures, SavingWritesTheStoredBytesAndNotifiesNothing) {
    const QByteArray bytes = Encoded(Pattern(3, 3), "BMP");
    storeBytes(pictureField(), bytes);
    field("P").CreateString("Bitmap", "@PIC.BMP");
    select({"P"});
    const QString target = path("C/Res/saved.bmp");
    user.act([target](QDialog& d) {
        auto& files = static_cast<QFileDialog&>(d);
        // The dialog proposes the file behind the reference. That file is not created here, so
        // just its name is used, and the bytes come from Data.
        EXPECT_EQ(files.selectedFiles().value(0), GetResource("@PIC.BMP"));
        files.selectFile(target);
        // QFileDialog declares accept as protected; calling it through QDialog is allowed and,
        // being virtual, still runs the file dialog's own version.
        static_cast<QDialog&>(files).accept();
    });
    form->BSavePicture->click();
    EXPECT_EQ(FileBytes(target), bytes);
    EXPECT_TRUE(told.empty());
}
