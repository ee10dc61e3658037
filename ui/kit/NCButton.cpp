/*
 * Keeps a caption button's pressed state, paints the button from it and runs its click. The
 * decorator feeds mouse events in; each handler compares LooksPressed() before and after the
 * change and returns whether the picture differs. Paint reads the same state to choose the border,
 * the glyph and a small shift of the content. A custom button registers itself with the decorator
 * when built and is unregistered when destroyed.
 */
#include "ui/kit/NCButton.h"

#include "ui/kit/oxForm.h"

#include <QPainter>

TNCButton::TNCButton(ToxForm* decorator) : QObject(decorator), decorator_(decorator) {}

bool TNCButton::MouseDown() {
    const bool was = LooksPressed();
    pressed_ = true;
    over_ = true;
    return was != LooksPressed();
}

// The position is recorded even when no press is under way, but then LooksPressed() stays false
// and the answer is false.
bool TNCButton::MouseMove(bool over) {
    const bool was = LooksPressed();
    over_ = over;
    return was != LooksPressed();
}

bool TNCButton::MouseUp(bool over) {
    if (!pressed_)
        return false;
    const bool was = LooksPressed();
    // The state is cleared before Click runs, so a click handler already sees a raised button.
    pressed_ = false;
    over_ = false;
    if (over)
        Click();
    return was != LooksPressed();
}

void TNCButton::Click() {
    if (OnClick)
        OnClick();
}

void TNCButton::Paint(QPainter& p, const QPoint& offset, const QFont& captionFont,
                      const TCaptionColors& colors) const {
    QRect r = Bounds.translated(offset);
    const QRect whole = r;
    p.fillRect(r, colors.face);
    p.setFont(OwnFont ? *OwnFont : captionFont);
    p.setPen(colors.text);
    QPoint shift;
    if (LooksPressed()) {
        Frame3D(p, r, colors.frame, colors.highlight, 1);
        Frame3D(p, r, colors.shadow, colors.face, 1);
        shift = QPoint(0, 1);
    } else if (Down) {
        Frame3D(p, r, colors.shadow, colors.highlight, 1);
        shift = QPoint(0, 1);
    } else {
        Frame3D(p, r, colors.highlight, colors.frame, 1);
        Frame3D(p, r, colors.face, colors.shadow, 1);
        shift = QPoint(-1, 0);
    }
    const QRect content = whole.translated(shift);
    // Without a DownGlyph the normal glyph serves for the pressed and down looks too.
    const QImage& glyph = (LooksPressed() || Down) && !DownGlyph.isNull() ? DownGlyph : Glyph;
    if (glyph.isNull()) {
        p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, Caption.left(1));
        return;
    }
    QImage img = glyph.convertToFormat(QImage::Format_RGB32);
    if (glyph.depth() > 1) {
        // A coloured glyph shows the face where its transparent colour (the bottom-left pixel) stands.
        const QRgb transparent = img.pixel(0, img.height() - 1);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == transparent)
                    img.setPixel(x, y, colors.face.rgb());
    }
    // A raised 16 by 15 button at the origin has content starting at x = -1, so a 10 by 9 glyph
    // lands at (2, 3).
    const QPoint at(content.left() + (content.width() - img.width()) / 2,
                    content.top() + (content.height() - img.height()) / 2);
    p.save();
    p.setClipRect(whole.adjusted(2, 2, -2, -2));
    p.drawImage(at, img);
    p.restore();
}

TNCCustomButton::TNCCustomButton(ToxForm* decorator) : TNCButton(decorator) {
    decorator->RegisterCustomButton(this);
}

TNCCustomButton::~TNCCustomButton() {
    Decorator()->UnregisterCustomButton(this);
}

// Replaces the base click without calling it, so OnClick is not run for a custom button.
void TNCCustomButton::Click() {
    Decorator()->DoButtonClick(Caption);
}
