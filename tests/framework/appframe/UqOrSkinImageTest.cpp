/*
 * Sends an image control enter, press, leave and enabled-state changes, and compares the pictures
 * it shows with the expected sequence. A subclass overrides the virtual ShowPicture and turns each
 * picture into a word, told by its solid colour. Events go straight to the widget, so no window
 * has to be on the screen. The last test makes the control from its registered name.
 */
#include "framework/appframe/UqOrSkinImage.h"
#include "framework/appframe/qOrAppReg.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include "AppFrameSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace appframe;

namespace {

// Names the picture each time one is shown.
class TWatchedImage : public TqOrSkinImage {
  public:
    TWatchedImage() {
        const auto one = [](const QColor& c) {
            QPixmap p(4, 4);
            p.fill(c);
            return p;
        };
        PictureEnabled = one(Qt::green);
        PictureDisabled = one(Qt::gray);
        PictureMouseHover = one(Qt::yellow);
        PictureMouseClick = one(Qt::red);
        resize(20, 20);
    }
    QStringList shown;

  protected:
    void ShowPicture(const QPixmap& picture) override {
        TqOrSkinImage::ShowPicture(picture);
        // The colour stands for the picture; one that is neither green, gray nor yellow counts as
        // the click picture.
        const QColor c = colorOf(picture);
        shown << (c == Qt::green    ? u"enabled"_s
                  : c == Qt::gray   ? u"disabled"_s
                  : c == Qt::yellow ? u"hover"_s
                                    : u"click"_s);
    }
};

void enter(QWidget& w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&w, &e);
}
void leave(QWidget& w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(SkinImage, ActiveHoverPressAndLeaveShowTheirPicturesOnce) {
    TWatchedImage image;
    image.Active = true;
    // Enter, press and leave are each sent twice, yet the list holds one word for each: a picture
    // is shown when the state changes, not at every event. Setting Active adds no word either.
    enter(image);
    enter(image);
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    leave(image);
    leave(image);
    image.setEnabled(false);
    EXPECT_EQ(image.shown, QStringList({"hover", "click", "enabled", "disabled"}));
}

TEST(SkinImage, InactiveOnlyTheEnabledStateChangesThePicture) {
    TWatchedImage image;
    enter(image);
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
    leave(image);
    image.setEnabled(false);
    image.setEnabled(true);
    EXPECT_EQ(image.shown, QStringList({"disabled", "enabled"}));
}

TEST(SkinImage, RegisteredByName) {
    qOrAppReg::Register();
    // The name is given in lower case, so the lookup must not depend on case.
    const std::unique_ptr<QObject> made = vcl::createClass(u"tqorskinimage"_s);
    EXPECT_NE(qobject_cast<TqOrSkinImage*>(made.get()), nullptr);
}
