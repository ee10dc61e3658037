// Painting of the caption decorator: the caption row with its buttons and looks, and the caption image
// with its background, icon and text, composed off screen so that the caption does not flicker.
#include "ui/kit/oxForm.h"

#include <QFontMetrics>
#include <QPainter>

// Works out the caption's text as up to two runs, one italic and one regular, with x counted from
// the left edge of the caption image. CaptionImage draws them as they come.
std::vector<ToxForm::TextRun> ToxForm::CaptionTextRuns() const {
    const QRect cap = CaptionRect();
    const TFormBorderStyle bs = BorderStyle();
    const bool noIcon = bs == bsDialog || bs == bsToolWindow || bs == bsSizeToolWin;
    // With a 16-pixel icon the text starts at 1 + 16 + 4 = 21; without one it starts at 2.
    const int left = noIcon ? 2 : 1 + metrics_.icon.width() + 4;
    // The anchor is in window coordinates, so the caption's own left edge comes off before the
    // text's indent does.
    const int area = anchor_ - cap.left() - left;
    QFont italic = metrics_.font;
    italic.setItalic(true);
    const QFontMetrics regularFm(metrics_.font), italicFm(italic);
    // The leading words, up to and with the N-th blank, are italic; all of it when it has fewer blanks.
    auto split = [this](const QString& s) -> std::pair<QString, QString> {
        if (italicWords_ <= 0)
            return {QString(), s};
        // With italicWords_ at 2, "One two three" splits into "One two " and "three"; the blank
        // stays in the italic part and is measured in that font.
        qsizetype at = -1;
        for (int n = 0; n < italicWords_; ++n) {
            at = s.indexOf(QLatin1Char(' '), at + 1);
            if (at < 0)
                return {s, QString()};
        }
        return {s.left(at + 1), s.mid(at + 1)};
    };
    auto widthOf = [&](const QString& s) {
        const auto [lead, rest] = split(s);
        return italicFm.horizontalAdvance(lead) + regularFm.horizontalAdvance(rest);
    };
    QString text = Form()->windowTitle();
    TAlignment align = alignment_;
    // The dots count towards the width while characters are dropped. At least one character of a
    // title stays, so in a very narrow caption the text can still be too wide; left alignment then
    // keeps it from starting over the icon.
    if (widthOf(text) > area) {
        const QString dots = QStringLiteral("...");
        while (text.size() > 1 && widthOf(text + dots) > area)
            text.chop(1);
        text += dots;
        align = taLeftJustify;
    }
    const int w = widthOf(text);
    int x = left;
    if (align == taRightJustify)
        x = left + area - w;
    else if (align == taCenter)
        x = left + (area - w) / 2;
    std::vector<TextRun> runs;
    // Split afresh, since the cut may have removed blanks: a shortened title with too few of them
    // is italic throughout, dots included.
    const auto [lead, rest] = split(text);
    if (!lead.isEmpty())
        runs.push_back({lead, true, x});
    if (!rest.isEmpty())
        runs.push_back({rest, false, x + italicFm.horizontalAdvance(lead)});
    return runs;
}

QImage ToxForm::CaptionImage(bool active) const {
    const QRect cap = CaptionRect();
    if (cap.width() <= 0 || cap.height() <= 0)
        return QImage();
    QImage img(cap.size(), QImage::Format_RGB32);
    QPainter p(&img);
    const int state = active ? 0 : 1;
    if (options_.Contains(active ? oxfActiveGradient : oxfInactiveGradient))
        const_cast<TGradient&>(gradient_[state]).Paint(p, img.rect());
    else
        p.fillRect(img.rect(), active ? colors_.activeCaption : colors_.inactiveCaption);
    const TFormBorderStyle bs = BorderStyle();
    if (bs != bsDialog && bs != bsToolWindow && bs != bsSizeToolWin)
        p.drawPixmap(QRect(QPoint(1, 1), metrics_.icon), Form()->windowIcon().pixmap(metrics_.icon));
    // A caption height of 20 and a font height of 15 give 2.5, which rounds to 3.
    const int y = qRound((metrics_.Hc - QFontMetrics(metrics_.font).height()) / 2.0);
    for (const TextRun& run : CaptionTextRuns()) {
        QFont font = metrics_.font;
        font.setItalic(run.italic);
        p.setFont(font);
        DrawEffectText(p, run.x, y, run.text, TextEffect(active), textColor_[state], textColor_[state], colors_);
    }
    // Button positions are in window coordinates, so they are shifted by the caption's corner to
    // land in the image. They have to be here as well because PaintCaption lays this image over
    // the buttons it has already painted.
    for (TNCButton* b : buttons_)
        if (b->Shown)
            b->Paint(p, -cap.topLeft(), metrics_.font, colors_);
    return img;
}

void ToxForm::PaintCaption(QPainter& p) const {
    if (BorderStyle() == bsNone || !Enabled())
        return;
    for (TNCButton* b : buttons_)
        if (b->Shown)
            b->Paint(p, QPoint(), metrics_.font, colors_);
    // The looks below come after the image, which would otherwise cover them.
    if (gradientCaption_)
        p.drawImage(CaptionRect().topLeft(), CaptionImage(active_));
    const QWidget* f = Form();
    PaintBorderEffect(p, f->rect(), BorderEffect(active_), metrics_.fx, colors_);
    PaintCaptionBarEffect(p, QRect(metrics_.fx, metrics_.fy, f->width() - 2 * metrics_.fx, metrics_.Hc),
                          CaptionEffect(active_), colors_);
}
