// What each control and menu item of the inspector does: the properties written into the field and the
// names notified with their commit, console and grid flags.
#include "framework/designtools/Fprpctrl.h"

#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"
#include "framework/designtools/Fgroup.h"
#include "framework/designtools/Flink.h"
#include "framework/designtools/Fstylib.h"
#include "framework/designtools/farrows.h"
#include "framework/document/Ugrtool.h"
#include "framework/tools/Uhandy.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ColorDialog.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString kBackColor = QStringLiteral("BackColor");
// Stands in for a missing "BackColor", where GetIProperty would answer 0.
constexpr int kWhite = 0xFFFFFF;

// A button of a row of which at most one is pressed: pressing it releases the others.
void Exclusive(std::initializer_list<QAbstractButton*> row, QAbstractButton* pressed) {
    // Clicking the pressed button releases it and leaves the whole row released. setChecked does
    // not emit clicked, so releasing the others runs none of their handlers.
    if (pressed->isChecked())
        for (QAbstractButton* b : row)
            if (b != pressed)
                b->setChecked(false);
}

}  // namespace

// Buttons that write properties are wired to clicked, which comes from the user and not from
// setChecked, so refreshing the console writes nothing. BPage uses toggled, because the page has
// to follow the button's state whoever sets it.
void TPropertyControlForm::ConnectActions() {
    connect(BPage, &QToolButton::toggled, this, [this](bool on) { Pages->setCurrentIndex(on ? 1 : 0); });
    connect(BAddPrp, &QToolButton::clicked, this, [this] { AddPrp(); });
    connect(BDelPrp, &QToolButton::clicked, this, [this] { DelPrp(); });
    // cellChanged also fires when the program fills the grid; GridEdited sorts that out by
    // filling_.
    connect(PrpGrid, &QTableWidget::cellChanged, this, [this](int r, int c) { GridEdited(r, c); });
    connect(BMenu, &QToolButton::clicked, this, [this] {
        if (QMenu* menu = GetMenu()) {
            menu->exec(QCursor::pos());
            // exec returns once the menu is closed, and just then can the items GetMenu put at its
            // top be taken out again.
            FreeMenu(menu);
        }
    });

    connect(BEnable, &QToolButton::clicked, this, [this] { FlagAction(BEnable, QStringLiteral("Enable")); });
    connect(BFrame, &QToolButton::clicked, this, [this] { FlagAction(BFrame, QStringLiteral("Frame")); });
    connect(BFramePen, &QToolButton::clicked, this, [this] { FramePen(); });
    connect(BFrameBrush, &QToolButton::clicked, this, [this] { FrameBrush(); });
    connect(BLink, &QToolButton::clicked, this, [this] { Link(); });
    connect(BContainer, &QToolButton::clicked, this, [this] { Container(); });
    connect(BApplyStyle, &QToolButton::clicked, this, [this] { ApplyStyle(); });
    connect(BSaveStyle, &QToolButton::clicked, this, [this] { SaveStyle(); });

    // Paired by index with names below. The button beside each edit runs the same Position as a
    // change in the edit, so the number already shown can be committed again without retyping it.
    const std::pair<THandy*, QToolButton*> edits[] = {
        {HLeft, BAllLeft}, {HTop, BAllTop}, {HWidth, BAllWidth}, {HHeight, BAllHeight}};
    const char* const names[] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        THandy* edit = edits[i].first;
        const QString name = QString::fromLatin1(names[i]);
        // edit and name are captured by value, as they are gone by the time the handler runs.
        edit->OnChange = [this, edit, name](QObject*) { Position(edit, name); };
        connect(edits[i].second, &QToolButton::clicked, this, [this, edit, name] { Position(edit, name); });
    }
    // Holds pointers to the members, not the callbacks themselves. Each callback is read when its
    // button is clicked, so the host may set or replace it after this wiring.
    const std::pair<QToolButton*, TNotifyEvent TPropertyControlForm::*> layouts[] = {
        {BAllRight, &TPropertyControlForm::OnAllRight}, {BAllDown, &TPropertyControlForm::OnAllDown},
        {BAllHC, &TPropertyControlForm::OnAllHC},       {BAllVC, &TPropertyControlForm::OnAllVC},
        {BAllHEq, &TPropertyControlForm::OnAllHEq},     {BAllVEq, &TPropertyControlForm::OnAllVEq}};
    for (const auto& [button, event] : layouts)
        connect(button, &QToolButton::clicked, this, [this, event] { GroupLayout(this->*event); });

    connect(BFont, &QToolButton::clicked, this, [this] { Font(); });
    connect(BHLeft, &QToolButton::clicked, this, [this] { HAlign(0); });
    connect(BHCenter, &QToolButton::clicked, this, [this] { HAlign(1); });
    connect(BHRight, &QToolButton::clicked, this, [this] { HAlign(2); });
    connect(BVTop, &QToolButton::clicked, this, [this] { VAlign(0); });
    connect(BVMiddle, &QToolButton::clicked, this, [this] { VAlign(1); });
    connect(BVBottom, &QToolButton::clicked, this, [this] { VAlign(2); });
    connect(BBack, &QToolButton::clicked, this, [this] { Back(); });
    connect(BBackColor, &QToolButton::clicked, this, [this] { BackColor(); });
    connect(BFocus, &QToolButton::clicked, this, [this] { Focus(); });
    connect(BFixed, &QToolButton::clicked, this, [this] { Fixed(); });
    HDX->OnChange = [this](QObject*) {
        // Fixed writes "DX" just while the button is pressed, so a new number presses it.
        // setChecked sends no clicked, hence the direct call.
        BFixed->setChecked(true);
        Fixed();
    };
    HDY->OnChange = [this](QObject*) {
        AppendIProperty(QStringLiteral("DY"), HDY->GetInteger());
        NotifyClients({QStringLiteral("DY")}, true, false, true);
    };
    // textEdited comes from typing and not from setText, so showing another field's delimiters
    // writes nothing. Each keystroke is committed.
    connect(EDelimiters, &QLineEdit::textEdited, this, [this](const QString& text) {
        AppendSProperty(QStringLiteral("Delimiters"), text);
        NotifyClients({QStringLiteral("Delimiters")}, true, false, true);
    });

    connect(BRect, &QToolButton::clicked, this, [this] {
        // Has to come before Shape, which reads both buttons and looks at the ellipse first. With
        // the ellipse still pressed, a click on the rectangle would store 2 instead of 1.
        Exclusive({BRect, BEllipse}, BRect);
        Shape();
    });
    connect(BEllipse, &QToolButton::clicked, this, [this] {
        Exclusive({BRect, BEllipse}, BEllipse);
        Shape();
    });
    connect(BPen, &QToolButton::clicked, this, [this] { ShapePen(); });
    connect(BBrush, &QToolButton::clicked, this, [this] { ShapeBrush(); });
    // A vertical line is a shape of width 1, a horizontal one a shape of height 1.
    connect(BVLine, &QToolButton::clicked, this, [this] { LineSize(QStringLiteral("Width")); });
    connect(BHLine, &QToolButton::clicked, this, [this] { LineSize(QStringLiteral("Height")); });
    connect(BFromArrow, &QToolButton::clicked, this,
            [this] { Arrow(BFromArrow, QStringLiteral("FromArrow")); });
    connect(BToArrow, &QToolButton::clicked, this, [this] { Arrow(BToArrow, QStringLiteral("ToArrow")); });
    connect(BArrows, &QToolButton::clicked, this, [this] { Arrows(); });
}

void TPropertyControlForm::FlagAction(QAbstractButton* Button, const QString& Name) {
    // The button has already changed its state when clicked arrives. Releasing it stores 0 and
    // keeps the property, which Sign reads the same as a missing one.
    AppendIProperty(Name, Button->isChecked() ? 1 : 0);
    MirrorMenus();
    NotifyClients({Name}, true, false, true);
}

void TPropertyControlForm::PenAction(const QString& Prefix, const QString& Flag, bool Panels) {
    if (!fld_)
        return;
    TPenDialog dialog(this);
    dialog.LoadFromFld(*fld_, Prefix);
    if (dialog.Execute()) {
        // The flag goes in together with the pen values, so a pen chosen here is also switched on.
        // Cancel leaves both alone.
        AppendIProperty(Flag, 1);
        dialog.SaveToFld(*fld_, Prefix);
    }
    // The prefix makes the names: "Frame" gives "FramePenColor", an empty one gives "PenColor".
    // The list tells the host which properties to commit.
    NotifyClients({Flag, Prefix + QStringLiteral("PenColor"), Prefix + QStringLiteral("PenStyle"),
                   Prefix + QStringLiteral("PenMode"), Prefix + QStringLiteral("PenWidth")},
                  true, Panels, true);
}

void TPropertyControlForm::BrushAction(const QString& Prefix, const QString& Flag, bool Panels) {
    if (!fld_)
        return;
    TBrushDialog dialog(this);
    dialog.LoadFromFld(*fld_, Prefix);
    if (dialog.Execute()) {
        AppendIProperty(Flag, 1);
        dialog.SaveToFld(*fld_, Prefix);
    }
    NotifyClients({Flag, Prefix + QStringLiteral("BrushColor"), Prefix + QStringLiteral("BrushStyle")}, true,
                  Panels, true);
}

void TPropertyControlForm::FramePen() {
    // Pen and brush of the frame share the flag "Frame", which is also what BFrame stands for. The
    // console is therefore drawn again, so that the button can show a flag set by the dialog.
    PenAction(QStringLiteral("Frame"), QStringLiteral("Frame"), true);
}

void TPropertyControlForm::FrameBrush() {
    BrushAction(QStringLiteral("Frame"), QStringLiteral("Frame"), true);
}

void TPropertyControlForm::ShapePen() {
    // The empty prefix selects the shape's own pen, with "Pen" as its flag.
    PenAction(QString(), QStringLiteral("Pen"), false);
}

void TPropertyControlForm::ShapeBrush() {
    BrushAction(QString(), QStringLiteral("Brush"), false);
}

void TPropertyControlForm::Link() {
    if (!fld_)
        return;
    // The result is not used: after Cancel the two names are told as well, with the field
    // unchanged.
    EditLink(*fld_, this);
    NotifyClients({QStringLiteral("Link"), QStringLiteral("LinkParams")}, true, true, true);
}

void TPropertyControlForm::Container() {
    // Just a field that has "Slaves" is edited as a group. This also keeps Apply from creating the
    // group properties on other fields.
    if (!fld_ || !fld_->GetFldPrp(QStringLiteral("Slaves")))
        return;
    TGroupForm form(this);
    form.SetFld(fld_);
    // The form writes into fld_ itself, so the names below must cover all that TGroupForm::Apply
    // writes. A property added there has to be added here too, or it is not named in the commit.
    form.Execute();
    NotifyClients({QStringLiteral("Slaves"), QStringLiteral("GroupOrientation"), QStringLiteral("Align"),
                   QStringLiteral("HeightFixed"), QStringLiteral("WidthFixed"), QStringLiteral("LeftMargin"),
                   QStringLiteral("TopMargin"), QStringLiteral("RightMargin"), QStringLiteral("BottomMargin"),
                   QStringLiteral("InterMargin")},
                  true, false, true);
}

void TPropertyControlForm::ApplyStyle() {
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments. The notice goes out just when that function returns true.
    if (fld_ && ::ApplyStyle(StyleLibrary, *fld_, this))
        NotifyClients({QStringLiteral("Style")}, true, false, true);
}

void TPropertyControlForm::SaveStyle() {
    if (fld_)
        ::SaveStyle(StyleLibrary, *fld_, this);
}

void TPropertyControlForm::Position(THandy* Edit, const QString& Name) {
    // Writes into an existing property, so a field without, say, "Left" is not given one by this
    // edit.
    SetIProperty(Name, Edit->GetInteger());
    NotifyClients({Name}, true, false, true);
}

void TPropertyControlForm::GroupLayout(const TNotifyEvent& Event) {
    // The host does the layout and may have set no handler. The property names are not known here,
    // so "*" is passed in their place, and it goes out even without a handler.
    if (Event)
        Event(this);
    NotifyClients({QStringLiteral("*")}, true, false, true);
}

void TPropertyControlForm::Font() {
    if (!fld_)
        return;
    TFontDialogForm dialog(this);
    if (fld_->GetFldPrp(QStringLiteral("Font"))) {
        // Starts from the dialog's own font and lays the field's properties over it. A field
        // without "Font" leaves the dialog at its defaults.
        vcl::Font font = dialog.GetFont();
        qor::grtool::Fld2Font(*fld_, font, QString());
        dialog.SetFont(font);
    }
    const QString caption = GetSProperty(QStringLiteral("Caption"));
    // Tests whether the property exists, not whether it is empty: an empty caption gives an empty
    // example, a missing one the sample letters.
    dialog.SetExample(fld_->GetFldPrp(QStringLiteral("Caption")) ? caption : QStringLiteral("Аа Бб"));
    if (!dialog.Execute())
        return;
    AppendIProperty(QStringLiteral("Font"), 1);
    // Font2Fld writes to the field directly and not through the guarded accessors, so its
    // exception has to be caught here. The names are told either way.
    try {
        qor::grtool::Font2Fld(dialog.GetFont(), *fld_, QString());
    } catch (const rtl::Exception&) {
        // As the accessors: what the field cannot take it does not get.
    }
    NotifyClients({QStringLiteral("Font"), QStringLiteral("FontName"), QStringLiteral("FontBold"),
                   QStringLiteral("FontItalic"), QStringLiteral("FontUnderline"),
                   QStringLiteral("FontStrikeout"), QStringLiteral("FontColor"), QStringLiteral("FontSize")},
                  true, false, true);
}

void TPropertyControlForm::HAlign(int Value) {
    // Sets all three buttons, so clicking the pressed one again leaves it pressed. Unlike the row
    // of shapes, this row cannot be emptied by a click. The index is the stored value: 0 left, 1
    // centre, 2 right.
    QAbstractButton* const row[] = {BHLeft, BHCenter, BHRight};
    for (int i = 0; i < 3; ++i)
        row[i]->setChecked(i == Value);
    // Setting either direction switches "Align" on; the other direction's property is not touched.
    AppendIProperty(QStringLiteral("Align"), 1);
    AppendIProperty(QStringLiteral("HAlign"), Value);
    NotifyClients({QStringLiteral("Align"), QStringLiteral("HAlign")}, true, false, true);
}

void TPropertyControlForm::VAlign(int Value) {
    // Top, middle and bottom are 0, 1 and 2, kept as in HAlign.
    QAbstractButton* const row[] = {BVTop, BVMiddle, BVBottom};
    for (int i = 0; i < 3; ++i)
        row[i]->setChecked(i == Value);
    AppendIProperty(QStringLiteral("Align"), 1);
    AppendIProperty(QStringLiteral("VAlign"), Value);
    NotifyClients({QStringLiteral("Align"), QStringLiteral("VAlign")}, true, false, true);
}

void TPropertyControlForm::Back() {
    MirrorMenus();
    // "Back" is 1 in both cases; pressed and released differ in "BackMode", 2 against 1.
    AppendIProperty(QStringLiteral("Back"), 1);
    if (BBack->isChecked()) {
        AppendIProperty(QStringLiteral("BackMode"), 2);
        // A missing colour counts as white and is then created by the write below. A stored colour
        // such as 0x0000FF fails the test and stays, and releasing the button does not touch the
        // colour, so it comes back on the next press.
        const int color = fld_ && fld_->GetFldPrp(kBackColor) ? GetIProperty(kBackColor) : kWhite;
        if (color == kWhite)
            AppendIProperty(kBackColor, kWhite);
    } else {
        AppendIProperty(QStringLiteral("BackMode"), 1);
    }
    NotifyClients({QStringLiteral("Back"), QStringLiteral("BackMode"), kBackColor}, true, false, true);
}

void TPropertyControlForm::BackColor() {
    // The existence test keeps a missing colour from opening the dialog on 0, which is black.
    vcl::Color color = fld_ && fld_->GetFldPrp(kBackColor) ? GetIProperty(kBackColor) : kWhite;
    if (!vcl::ColorDialog(color, this))
        return;
    AppendIProperty(QStringLiteral("Back"), 1);
    // The same mode as a pressed BBack, so picking a colour also turns the background on. The
    // console is drawn again because that button was not clicked.
    AppendIProperty(QStringLiteral("BackMode"), 2);
    AppendIProperty(kBackColor, color);
    NotifyClients({QStringLiteral("Back"), kBackColor, QStringLiteral("BackMode")}, true, true, true);
}

void TPropertyControlForm::Focus() {
    // The console is not drawn again below, so the menu items that mirror this button are brought
    // in line here.
    MirrorMenus();
    AppendIProperty(QStringLiteral("Focus"), BFocus->isChecked() ? 1 : 0);
    NotifyClients({QStringLiteral("Focus")}, true, false, true);
}

void TPropertyControlForm::Fixed() {
    if (BFixed->isChecked()) {
        AppendIProperty(QStringLiteral("Fixed"), 1);
        // Takes the number standing in the edit, so "Fixed" and "DX" are written together, and
        // releasing the button deletes both.
        AppendIProperty(QStringLiteral("DX"), HDX->GetInteger());
    } else {
        DeleteProperty(QStringLiteral("DX"));
        DeleteProperty(QStringLiteral("Fixed"));
    }
    NotifyClients({QStringLiteral("Fixed"), QStringLiteral("DX")}, true, true, true);
}

void TPropertyControlForm::Shape() {
    // With neither button pressed 0 is stored, so releasing the pressed shape does not delete the
    // property.
    AppendIProperty(QStringLiteral("Shape"), BEllipse->isChecked() ? 2 : BRect->isChecked() ? 1 : 0);
    NotifyClients({QStringLiteral("Shape")}, true, false, true);
}

void TPropertyControlForm::SetShape(int Value) {
    // Changing the buttons by setChecked runs no handler, so Shape is called afterwards to store
    // the value. Any Value other than 1 or 2 releases both and stores 0.
    BRect->setChecked(Value == 1);
    BEllipse->setChecked(Value == 2);
    Shape();
}

void TPropertyControlForm::LineSize(const QString& Name) {
    // Changes one dimension and leaves the other: a shape 40 by 25 becomes 1 by 25 for "Width" and
    // 40 by 1 for "Height".
    SetIProperty(Name, 1);
    NotifyClients({Name}, true, false, true);
}

void TPropertyControlForm::Arrow(QAbstractButton* Button, const QString& Name) {
    // A released arrow is deleted, not set to 0, unlike the flags that go through FlagAction.
    if (Button->isChecked())
        AppendIProperty(Name, 1);
    else
        DeleteProperty(Name);
    NotifyClients({Name}, true, false, true);
}

void TPropertyControlForm::Arrows() {
    // One notice names both arrows with their length and open settings; it is sent just when
    // EditArrows returns true.
    if (fld_ && EditArrows(*fld_, this))
        NotifyClients(
            {QStringLiteral("FromArrow"), QStringLiteral("ToArrow"), QStringLiteral("FromLenArrow"),
             QStringLiteral("FromOpenArrow"), QStringLiteral("ToLenArrow"), QStringLiteral("ToOpenArrow")},
            true, false, true);
}
