// The inspector's console refreshed from the field. Nothing here writes: buttons are set with
// setChecked (no click), numeric edits with SetNumber (not told), line edits with setText.
#include "framework/designtools/Fprpctrl.h"

#include "framework/tools/Uhandy.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <initializer_list>

namespace {

// Presses the button of that index and releases the others; an index outside presses none.
void PressOnly(std::initializer_list<QAbstractButton*> buttons, int index) {
    int i = 0;
    for (QAbstractButton* b : buttons)
        b->setChecked(i++ == index);
}

}  // namespace

// A property the field lacks reads as off, the same as one whose low byte is zero, so 0x100 counts
// as off and 0x101 as on. fld_ is used unchecked: call this only once a field is known to be set,
// as both display paths below do.
bool TPropertyControlForm::Sign(const QString& Name) const {
    return fld_->GetFldPrp(Name) && (GetIProperty(Name) & 0xFF) != 0;
}

void TPropertyControlForm::DisplayCommonPanel() {
    // The null test comes first, so cmdFPC() is never called without a field. A field that reports
    // no properties is treated like no field at all.
    const bool any = fld_ && fld_->cmdFPC() > 0;
    if (!any) {
        PosPanel->hide();
        EnablePanel->hide();
        PrpPanel->hide();
        return;
    }
    PrpPanel->show();
    EnablePanel->show();
    BEnable->setChecked(Sign(QStringLiteral("Enable")));
    BFrame->setChecked(Sign(QStringLiteral("Frame")));

    bool anyEdit = false;
    const std::pair<THandy*, QToolButton*> edits[] = {
        {HLeft, BAllLeft}, {HTop, BAllTop}, {HWidth, BAllWidth}, {HHeight, BAllHeight}};
    const char* const names[] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        const bool has = fld_->GetFldPrp(name) != nullptr;
        // For a missing property the edit keeps its former number and is only disabled below, so a
        // greyed number says nothing about the current field.
        if (has)
            edits[i].first->SetNumber(GetIProperty(name));
        edits[i].first->setEnabled(has);
        edits[i].second->setEnabled(has);
        // One of the four properties is enough to keep the position panel; it hides only when the
        // field has none of them.
        anyEdit = anyEdit || has;
    }
    PosPanel->setVisible(anyEdit);
    // The menu marks are copied from the buttons, so this has to follow the setChecked calls
    // above.
    MirrorMenus();
}

// Starts from everything hidden and then shows what the field's kind needs, so nothing of the
// previously shown field stays visible. Each panel's own Display method runs only for its kind,
// which also guarantees those methods a non-null fld_.
void TPropertyControlForm::DisplayTypePanel() {
    for (QLabel* img : {ImgCaption, ImgText, ImgShape, ImgBitmap})
        img->hide();
    for (QWidget* p : {CaptionTextPanel, CaptionPanel, TextPanel, ShapePanel, PicturePanel})
        p->hide();
    const bool hasType = fld_ && fld_->GetFldPrp(QStringLiteral("Type"));
    // Only the low byte carries the kind: 0x0103 gives 3, the picture. Masked values lie in
    // 0..255, so -1 is free to mean no field or no Type property.
    const int kind = hasType ? GetIProperty(QStringLiteral("Type")) & 0xFF : -1;
    switch (kind) {
        case -1:
            LType->setText(QString());
            break;
        case 0:
            LType->setText(QStringLiteral("Строка"));
            ImgCaption->show();
            CaptionTextPanel->show();
            CaptionPanel->show();
            DisplayCaptionTextPanel();
            DisplayCaptionPanel();
            break;
        case 1:
            LType->setText(QStringLiteral("Текст"));
            ImgText->show();
            CaptionTextPanel->show();
            TextPanel->show();
            DisplayCaptionTextPanel();
            DisplayTextPanel();
            break;
        case 2:
            LType->setText(QStringLiteral("Фигура"));
            ImgShape->show();
            ShapePanel->show();
            DisplayShapePanel();
            break;
        case 3:
            LType->setText(QStringLiteral("Картинка"));
            ImgBitmap->show();
            PicturePanel->show();
            DisplayPicturePanel();
            break;
        case 4:
            // Kinds 4 and 5 have a caption but no panel of their own.
            LType->setText(QStringLiteral("Потомок"));
            break;
        case 5:
            LType->setText(QStringLiteral("Объект"));
            break;
        default:
            LType->setText(QStringLiteral("№%1").arg(kind));
            break;
    }
    TypePanel->show();
    // The layout skips hidden panels, so it must run after the switch has decided which ones are
    // shown.
    LayoutKindPanels();
    // The caption and text branches may have changed BFocus and BBack, so the menu marks are
    // copied once more.
    MirrorMenus();
}

void TPropertyControlForm::LayoutKindPanels() {
    // The caption and text panels overlap the panel above by one pixel.
    const std::pair<QWidget*, int> order[] = {
        {CaptionTextPanel, 0}, {CaptionPanel, -1}, {TextPanel, -1}, {ShapePanel, 0}, {PicturePanel, 0}};
    // y is the top for the next shown panel, one pixel below the last. With heights 24 and 22 the
    // caption text panel goes to 0, y becomes 25, the caption panel goes to 24 and y ends at 48.
    int y = 0;
    for (const auto& [panel, shift] : order) {
        // isHidden() asks about the panel's own flag. isVisible() would also be false while the
        // window itself is not on screen, and every panel would be skipped.
        if (panel->isHidden())
            continue;
        panel->setGeometry(0, y + shift, KindPanels->width(), panel->height());
        y += panel->height() + 1;
    }
    // With no panel shown this is 0 and the area collapses.
    KindPanels->setFixedHeight(y);
}

void TPropertyControlForm::DisplayCaptionTextPanel() {
    const bool hasAlign = fld_->GetFldPrp(QStringLiteral("HAlign")) != nullptr;
    PressOnly({BHLeft, BHCenter, BHRight}, hasAlign ? GetIProperty(QStringLiteral("HAlign")) : -1);
    // Without BackMode the value 1 is assumed, which leaves BBack released; only 2 presses it.
    const int backMode =
        fld_->GetFldPrp(QStringLiteral("BackMode")) ? GetIProperty(QStringLiteral("BackMode")) : 1;
    BBack->setChecked(backMode == 2);
    BFocus->setChecked(Sign(QStringLiteral("Focus")));
    BFixed->setChecked(Sign(QStringLiteral("Fixed")));
    // Reads the button set on the line above, so the order matters. The step shows as 0 unless
    // Fixed is on and DX exists.
    HDX->SetNumber(BFixed->isChecked() && fld_->GetFldPrp(QStringLiteral("DX"))
                       ? GetIProperty(QStringLiteral("DX"))
                       : 0);
}

void TPropertyControlForm::DisplayCaptionPanel() {
    const bool has = fld_->GetFldPrp(QStringLiteral("VAlign")) != nullptr;
    PressOnly({BVTop, BVMiddle, BVBottom}, has ? GetIProperty(QStringLiteral("VAlign")) : -1);
}

void TPropertyControlForm::DisplayTextPanel() {
    HDY->SetNumber(GetIProperty(QStringLiteral("DY")));
    EDelimiters->setText(GetSProperty(QStringLiteral("Delimiters")));
}

void TPropertyControlForm::DisplayShapePanel() {
    if (!fld_->GetFldPrp(QStringLiteral("Shape"))) {
        PressOnly({BRect, BEllipse}, -1);
        return;
    }
    const int shape = GetIProperty(QStringLiteral("Shape"));
    PressOnly({BRect, BEllipse}, shape - 1);
    // The arrow buttons are refreshed only for a line; for other shapes they keep their last
    // state.
    if (shape == 0) {
        BFromArrow->setChecked(GetIProperty(QStringLiteral("FromArrow")) != 0);
        BToArrow->setChecked(GetIProperty(QStringLiteral("ToArrow")) != 0);
    }
}
