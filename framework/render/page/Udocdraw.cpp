// The page passes, the page's extent and the tests from the topmost field.
#include "framework/render/page/Udocdraw.h"

#include "framework/document/FldAttributes.h"

#include "platform/vcl/Screen.h"

#include <algorithm>

namespace qor {

namespace {

// Names of two special fields of the document: one holds page defaults and flags, the other an
// explicit page rectangle that takes the place of measuring the fields.
const QString kSettings = QStringLiteral("Settings");
const QString kClientRect = QStringLiteral("ClientRect");

}  // namespace

int TDocDraw::GetLeft() {
    const TDocFld* rect = Doc ? Doc->GetDocFld(kClientRect) : nullptr;
    return rect ? rect->GetInteger("Left", 0) : 0;
}

int TDocDraw::GetTop() {
    const TDocFld* rect = Doc ? Doc->GetDocFld(kClientRect) : nullptr;
    return rect ? rect->GetInteger("Top", 0) : 0;
}

int TDocDraw::GetWidth() {
    if (!Doc)
        return 0;
    if (const TDocFld* rect = Doc->GetDocFld(kClientRect))
        return rect->GetInteger("Width", 0);
    // With no ClientRect the width is the furthest right edge among fields whose GetPosition
    // succeeds. Left itself is compared too, which matters for a negative Width: Left 120 and
    // Width -30 count as 120, not 90. Measuring moves FldDraw's current field and leaves it on the
    // last one.
    int width = 0;
    for (int i = 0; i < Doc->cmdDFC(); ++i) {
        SelectByIndex(i);
        if (FldDraw().GetPosition())
            width = std::max({width, Data().Left, Data().Left + Data().Width});
    }
    return width;
}

int TDocDraw::GetHeight() {
    if (!Doc)
        return 0;
    if (const TDocFld* rect = Doc->GetDocFld(kClientRect))
        return rect->GetInteger("Height", 0);
    int height = 0;
    for (int i = 0; i < Doc->cmdDFC(); ++i) {
        SelectByIndex(i);
        // The bottom edge is counted 2 short of Top + Height: Top 100 and Height 20 give 118. For
        // a Height below 2 the Top is larger and is used instead.
        if (FldDraw().GetPosition())
            height = std::max({height, Data().Top, Data().Top + Data().Height - 2});
    }
    return height;
}

// Each group is loaded when its flag is exactly 1; for any other value, or a missing flag, Data
// keeps what it had. The Frame flag covers both the frame's pen and its brush.
void TDocDraw::LoadDefaults(const TDocFld& Settings, TFOData& Data) {
    const auto on = [&](const char* flag) { return Settings.GetInteger(QString::fromLatin1(flag), 0) == 1; };
    if (on("Font"))
        Fld2Font(Settings, Data.DocFont, nullptr, QString());
    if (on("Pen"))
        Fld2Pen(Settings, Data.DocPen, nullptr, QString());
    if (on("Brush"))
        Fld2Brush(Settings, Data.DocBrush, nullptr, QString());
    if (on("Frame")) {
        Fld2Pen(Settings, Data.DocFramePen, nullptr, QStringLiteral("Frame"));
        Fld2Brush(Settings, Data.DocFrameBrush, nullptr, QStringLiteral("Frame"));
    }
    if (on("Back"))
        Fld2Back(Settings, Data.DocBack, nullptr, QString());
    if (on("Align"))
        Fld2HVAlign(Settings, Data.DocAlign, nullptr, QString());
}

// Doc must be set; Draw and Demo test it first. A page without a Settings field is cleared, and a
// nonzero NoClear keeps what is already drawn. The field is returned so that Draw need not look it
// up again.
TDocFld* TDocDraw::ClearPage() {
    TDocFld* settings = Doc->GetDocFld(kSettings);
    if (!settings || settings->GetInteger("NoClear", 0) == 0)
        Data().Printer->Clear();
    return settings;
}

// Runs in rising index order, so later fields paint over earlier ones; Locate and Cross rely on
// this when they search from the end. Doc must not be null.
void TDocDraw::ForEach(void (TFldDraw::*operation)()) {
    for (int i = 0; i < Doc->cmdDFC(); ++i) {
        Data().FieldName = Doc->cmdDFN(i);
        FldDraw().Fld = Doc->GetDocFlds(i);
        (FldDraw().*operation)();
    }
}

void TDocDraw::Draw() {
    if (!Doc)
        return;
    // Defaults have to be in Data before the first field is drawn.
    if (const TDocFld* settings = ClearPage())
        LoadDefaults(*settings, Data());
    ForEach(&TFldDraw::Draw);
}

void TDocDraw::Demo() {
    if (!Doc)
        return;
    ClearPage();
    // The ruler goes on after clearing, which would wipe it, and before the fields, which then
    // paint over it.
    if (!Data().NoRuler)
        Ruler();
    ForEach(&TFldDraw::Demo);
}

void TDocDraw::Ruler() {
    TFOData& d = Data();
    TPPUPrinter& printer = *d.Printer;
    vcl::Canvas& canvas = *printer.DrawCanvas();
    const vcl::Font font = canvas.font();
    const vcl::Pen pen = canvas.pen();
    canvas.setFont(d.RulerFont);
    // Half a centimetre, kept as a real number so the lines do not drift.
    const double step = vcl::pixelsPerInch() / d.CmPerInch / 2;
    const int width = printer.width(), height = printer.height();
    const auto mark = [&](int i, bool across) {
        const int at = vcl::nearest(i * step);
        canvas.setPen(i % 2 == 0 ? d.RulerPen : d.RulerDotPen);
        // Even marks are whole centimetres and get a number, so mark 10 is labelled 5; odd marks
        // get a line in the dotted pen alone. The label's box starts 2 units past the line to keep
        // clear of it. Its character width is 0 because proportional text does not use one.
        if (i % 2 == 0) {
            const QString label = QString::number(i / 2);
            if (across)
                printer.DrawCaption(at + 2, 2, at + 20, 20, 0, false, false, label);
            else
                printer.DrawCaption(2, at + 2, 20, at + 20, 0, false, false, label);
        }
        if (across)
            printer.DrawLine(at, 0, at, height);
        else
            printer.DrawLine(0, at, width, at);
    };
    for (int i = 0; i * step < width; ++i)
        mark(i, true);
    for (int i = 0; i * step < height; ++i)
        mark(i, false);
    // The canvas is shared with the fields drawn next, so its pen and font are put back.
    canvas.setPen(pen);
    canvas.setFont(font);
}

void TDocDraw::Refresh() {
    if (Doc)
        ForEach(&TFldDraw::Refresh);
}

void TDocDraw::TurnOn() {
    if (Doc)
        ForEach(&TFldDraw::TurnOn);
}

void TDocDraw::TurnOff() {
    if (Doc)
        ForEach(&TFldDraw::TurnOff);
}

int TDocDraw::Locate() {
    if (!Doc)
        return -1;
    // Searching from the last index finds the topmost of overlapping fields. On a hit that field
    // stays selected in FldDraw, so the caller can go on working with it.
    for (int i = Doc->cmdDFC() - 1; i >= 0; --i) {
        SelectByIndex(i);
        if (FldDraw().Locate())
            return i;
    }
    return -1;
}

int TDocDraw::Cross() {
    if (!Doc)
        return -1;
    for (int i = Doc->cmdDFC() - 1; i >= 0; --i) {
        SelectByIndex(i);
        if (FldDraw().Cross())
            return i;
    }
    return -1;
}

void TDocDraw::SelectByName(const QString& Name) {
    FldDraw().Fld = Doc ? Doc->GetDocFld(Name) : nullptr;
}

// Moves the drawer's field pointer alone; Data().FieldName is set by ForEach and is not changed
// here.
void TDocDraw::SelectByIndex(int Index) {
    FldDraw().Fld = Doc ? Doc->GetDocFlds(Index) : nullptr;
}

void TDocDraw::GroupFields(const QString& Master, const QString& Slave) {
    if (!Doc)
        return;
    // A negative index means that the name is not in the document, and then neither field is
    // changed.
    const int master = Doc->cmdDFH(Master), slave = Doc->cmdDFH(Slave);
    if (master >= 0 && slave >= 0)
        HGroupFields(master, slave);
}

// The link is kept on both sides: the master lists its slaves' names in Slaves, and the slave
// names its master in Master. Both fields are looked up before anything is written, so a missing
// one leaves no half-made link.
void TDocDraw::HGroupFields(int MasterIndex, int SlaveIndex) {
    TDocFld* master = Doc ? Doc->GetDocFlds(MasterIndex) : nullptr;
    TDocFld* slave = Doc ? Doc->GetDocFlds(SlaveIndex) : nullptr;
    if (!master || !slave)
        return;
    const QString slaveName = Doc->cmdDFN(SlaveIndex);
    if (TVMemo* slaves = master->GetMemo("Slaves", nullptr)) {
        // Grouping the same pair twice leaves the name in the list once.
        if (!slaves->toStringList().contains(slaveName))
            slaves->add(slaveName);
    } else if (!master->GetFldPrp("Slaves")) {
        // Reached when the master has no Slaves property at all; one that exists but is not a memo
        // is left as it is.
        TVMemo memo;
        memo.add(slaveName);
        master->CreateMemo("Slaves", memo);
    }
    slave->CreateString("Master", Doc->cmdDFN(MasterIndex));
}

}  // namespace qor
