// The page view's construction, document and modes, page settings and the renderer's events, and the
// selection with its marks.
#include "framework/render/page/Uprv.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace qor {

// The page's OnClear as this view binds it, so the view can tell whether a page still calls it.
struct TPPUPreview::ClearBinding {
    TPPUPreview* view;
    void operator()(TDoc* sender) const { view->ClearDoc(sender); }
};

// The order at the end matters: the cursor is a child of the renderer, and the drawer's data takes
// the renderer's pointer, so CreatePrinter runs before both.
TPPUPreview::TPPUPreview(QWidget* Owner) : QScrollArea(Owner), docDraw_(std::make_unique<TDocDraw>()) {
    TFOData& d = docDraw_->Data();
    d.RulerFont.name = QStringLiteral("Small Font");
    d.RulerFont.setSize(6);
    d.RulerFont.color = vcl::Color(150 | 150 << 8 | 255 << 16);
    d.RulerPen.color = vcl::Color(220 | 220 << 8 | 255 << 16);
    d.RulerDotPen.color = vcl::Color(230 | 230 << 8 | 255 << 16);
    d.RulerDotPen.style = vcl::psDot;
    d.CmPerInch = 2.54;
    d.EnabledBrush.color = vcl::Color(240 | 240 << 8 | 255 << 16);
    d.DisabledBrush.style = vcl::bsClear;
    d.DemoFramePen.color = vcl::Color(150 | 150 << 8 | 255 << 16);
    d.NoRuler = false;
    d.DocFont = vcl::Font{};
    d.DocFont.name = QStringLiteral("MS Sans Serif");
    d.DocFont.setSize(10);
    d.DocAlign = THVAlign{};
    d.DocBack = TBack{};
    // The renderer keeps its own size, so a page larger than the view is scrolled and not squeezed
    // to fit.
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    CreatePrinter();
    CreateCursor();
    d.Printer = Printer;
    // The timer is static, so all views share it, and it starts at the first call, which returns
    // about 0. Only differences between two readings mean anything.
    Clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed() / 1000.0;
    };
}

TPPUPreview::~TPPUPreview() {
    Unbind();
    // The renderer's events point here; it goes before the rest of the view.
    delete takeWidget();
}

// Each callback captures this view, so the renderer must not outlive it. setWidget hands the
// renderer to the scroll area, and the destructor takes it back to delete it early.
void TPPUPreview::CreatePrinter() {
    Printer = new TMarkPrinter;
    Printer->OnPrint = [this](QObject*) { PrinterPrint(); };
    Printer->OnRefresh = [this](QObject*) { PrinterRefresh(); };
    Printer->OnPreparePrinter = [this](QObject*) { PrinterPreparePrinter(); };
    Printer->OnRecalc = [this](QObject*) { PrinterRecalc(); };
    Printer->OnCancelEdit = [this](QObject*) { PrinterCancelEdit(); };
    Printer->OnSelectNext = [this](QObject*) { PrinterSelectNext(); };
    Printer->OnSelectPrev = [this](QObject*) { PrinterSelectPrev(); };
    Printer->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        PrinterMouseDown(b, s, x, y);
    };
    Printer->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
        PrinterMouseMove(b, s, x, y);
    };
    Printer->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        PrinterMouseUp(b, s, x, y);
    };
    Printer->OnKeyDown = [this](int& key, Qt::KeyboardModifiers s) { PrinterKeyDown(key, s); };
    Printer->OnKeyUp = [this](int& key, Qt::KeyboardModifiers s) { PrinterKeyUp(key, s); };
    Printer->setFocusPolicy(Qt::ClickFocus);
    setWidget(Printer);
    Printer->move(0, 0);
}

// The edit has no size, so nothing of it shows, but it can still hold the focus. As a child of the
// renderer it is placed in renderer pixels and scrolls with the page.
void TPPUPreview::CreateCursor() {
    Cursor = new QLineEdit(Printer);
    Cursor->setObjectName(QStringLiteral("Cursor"));
    Cursor->setFrame(false);
    Cursor->setGeometry(0, 0, 0, 0);
    Cursor->setFocusPolicy(Qt::StrongFocus);
    Cursor->installEventFilter(this);
}

// Keys typed while the cursor edit has the focus go to the same two handlers as the renderer's own
// keys. Releases that come from auto-repeat are swallowed without a call, so a held key gives many
// presses and one release. Focus events go on to the base class after OnEnter.
bool TPPUPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cursor) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = key->key();
            if (event->type() == QEvent::KeyPress)
                PrinterKeyDown(code, key->modifiers());
            else if (!key->isAutoRepeat())
                PrinterKeyUp(code, key->modifiers());
            // The cursor takes no typing: it is only the place of the focus.
            return true;
        }
        if (event->type() == QEvent::FocusIn && OnEnter)
            OnEnter(this);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TPPUPreview::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

// The zoom is a percentage: at 50, 200 units become 100 pixels. Rounding makes the way back
// inexact, since 201 units give 100 or 101 pixels, and PrvToFld turns those into 200 or 202.
int TPPUPreview::FldToPrv(int Value) const {
    return vcl::nearest(Value * Printer->Zoom() / 100);
}

int TPPUPreview::PrvToFld(int Value) const {
    return vcl::nearest(Value / Printer->Zoom() * 100);
}

// The document position is what is kept; the widget's pixel position is worked out from the zoom
// at the time of this call.
void TPPUPreview::SetCursorPos(int X, int Y) {
    cursorPos_ = QPoint(X, Y);
    Cursor->move(FldToPrv(X), FldToPrv(Y));
}

// Another view may have taken the page over by setting its own OnClear. Only a binding that still
// names this view is removed, so the other view goes on being told. The page has to be alive here,
// because its OnClear is read.
void TPPUPreview::Unbind() {
    if (!boundDoc_)
        return;
    if (const auto* binding = boundDoc_->OnClear.target<ClearBinding>(); binding && binding->view == this)
        boundDoc_->OnClear = nullptr;
    boundDoc_ = nullptr;
}

// The old page is turned off while the drawer still points to it, and the new one is turned on
// only after the drawer has it. A null page is allowed and leaves the view empty, and NeedDoc may
// then ask the owner for one.
void TPPUPreview::SetDoc(TDoc* Doc) {
    TurnOff();
    // A page outlives its view (the list frees views before the document frees pages): it must not
    // call a view that is gone or that shows another page.
    Unbind();
    doc_ = Doc;
    docDraw_->Doc = Doc;
    if (Doc) {
        Doc->OnClear = ClearBinding{this};
        boundDoc_ = Doc;
        TurnOn();
    }
}

// The page stays set, so a later TurnOn can turn it on again.
void TPPUPreview::ClearDoc(TDoc*) {
    TurnOff();
}

// Fields are turned on only in the locked mode, and turnedOn_ keeps the calls to the drawer in
// pairs: a second TurnOn or TurnOff in a row does nothing.
void TPPUPreview::TurnOn() {
    if (lock_ && !turnedOn_ && doc_) {
        turnedOn_ = true;
        docDraw_->TurnOn();
    }
}

void TPPUPreview::TurnOff() {
    if (lock_ && turnedOn_) {
        turnedOn_ = false;
        docDraw_->TurnOff();
    }
}

// This calls the drawer directly because lock_ still has its old value here, and TurnOn would do
// nothing while that is false. Without a page turnedOn_ stays false, so SetDoc can turn on the
// page that comes later.
void TPPUPreview::SetLock(bool Value) {
    if (Value) {
        docDraw_->TurnOn();
        turnedOn_ = doc_ != nullptr;
    } else {
        docDraw_->TurnOff();
        turnedOn_ = false;
    }
    lock_ = Value;
}

void TPPUPreview::SetFldLibrary(TFldHandlerLibrary* Library) {
    fldLibrary_ = Library;
    BindFldLibrary(docDraw_->FldDraw(), Library);
}

void TPPUPreview::SetChildLibrary(TChildHandler* Library) {
    childLibrary_ = Library;
    BindChildLibrary(docDraw_->FldDraw(), Library);
}

void TPPUPreview::SetStyleLibrary(TStyleHandler* Library) {
    styleLibrary_ = Library;
    BindStyleLibrary(docDraw_->FldDraw(), Library);
}

void TPPUPreview::SetDemoMode(bool Value) {
    demoMode_ = Value;
    Printer->Preview();
}

// Zero or less falls back to 8. For the marks it matters only whether the value is above 1, which
// switches the dots on; their spacing does not follow it.
void TPPUPreview::SetGridWidth(int Value) {
    gridWidth_ = Value <= 0 ? 8 : Value;
    Printer->HDots = gridWidth_;
}

void TPPUPreview::SetGridHeight(int Value) {
    gridHeight_ = Value <= 0 ? 8 : Value;
    Printer->VDots = gridHeight_;
}

// The first call takes the marks off with the old setting and the second puts them back with the
// new one. Changing Aim in between keeps old aim lines from staying on the page.
void TPPUPreview::SetMarkAim(bool Value) {
    Printer->DrawMarks();
    Printer->Marks().Aim = Value;
    Printer->DrawMarks();
}

void TPPUPreview::PrinterChange() {
    CancelEdit();
    Printer->PrinterChange();
}

// Works out the paper from three layers: this view's own settings, then the default document's,
// then the page's. Later layers replace mode, orientation and paper measures, but margins add up:
// a base of 10, a default of 5 and a page value of 3 give 18.
void TPPUPreview::PrinterPreparePrinter() {
    int left = BaseLeftMargin, top = BaseTopMargin, right = BaseRightMargin, bottom = BaseBottomMargin;
    int virtualMode = VirtualMode ? 1 : 0;
    int paperWidth = VirtualMode ? VirtualWidth : 0, paperHeight = VirtualMode ? VirtualHeight : 0;
    int orientation = 0, paperSize = 0;
    const auto margins = [&](const TDocFld& s) {
        left += s.GetInteger("LeftMargin", 0);
        top += s.GetInteger("TopMargin", 0);
        right += s.GetInteger("RightMargin", 0);
        bottom += s.GetInteger("BottomMargin", 0);
    };
    if (const TDocFld* s = DefaultDoc ? DefaultDoc->GetDocFld("Settings") : nullptr) {
        virtualMode = s->GetInteger("VirtualMode", virtualMode);
        orientation = s->GetInteger("Orientation", 0);
        paperSize = s->GetInteger("PaperSize", 0);
        paperWidth = s->GetInteger("PaperWidth", paperWidth);
        paperHeight = s->GetInteger("PaperHeight", paperHeight);
        margins(*s);
    }
    if (const TDocFld* s = doc_ ? doc_->GetDocFld("Settings") : nullptr) {
        virtualMode = s->GetInteger("VirtualMode", virtualMode);
        orientation = s->GetInteger("Orientation", orientation);
        // A page size of 0 counts as not set and keeps the default document's size, whereas an
        // orientation of 0 stored in the page does replace the default.
        if (const int own = s->GetInteger("PaperSize", 0); own != 0)
            paperSize = own;
        paperWidth = s->GetInteger("PaperWidth", paperWidth);
        paperHeight = s->GetInteger("PaperHeight", paperHeight);
        margins(*s);
    }
    Printer->VirtualPaper = virtualMode != 0;
    Printer->Orientation = orientation;
    Printer->PaperSize = paperSize;
    Printer->PaperWidth = paperWidth;
    Printer->PaperHeight = paperHeight;
    Printer->LeftMargin = left;
    Printer->TopMargin = top;
    Printer->RightMargin = right;
    Printer->BottomMargin = bottom;
}

// The handler may call SetDoc, so callers test doc_ only after this returns.
void TPPUPreview::NeedDoc() {
    if (!doc_ && OnNeedDoc)
        OnNeedDoc(this);
}

void TPPUPreview::PrinterPrint() {
    NeedDoc();
    if (!doc_ || !Selection) {
        Printer->Clear();
        return;
    }
    // Loaded before each drawing, so a change in the default document's settings shows at the next
    // pass.
    if (const TDocFld* s = DefaultDoc ? DefaultDoc->GetDocFld("Settings") : nullptr)
        TDocDraw::LoadDefaults(*s, docDraw_->Data());
    if (demoMode_)
        docDraw_->Demo();
    else
        docDraw_->Draw();
}

void TPPUPreview::PrinterRefresh() {
    NeedDoc();
    if (doc_ && Selection)
        docDraw_->Refresh();
    else
        Printer->Clear();
}

void TPPUPreview::PrinterRecalc() {
    NeedDoc();
    if (doc_)
        docDraw_->Recalc();
}

// The marks get their new boxes without being taken off first, because the full drawing that
// follows paints the page anew and then draws them once.
void TPPUPreview::PrinterCancelEdit() {
    CancelEdit();
    slUpdateField();
    Printer->Preview();
}

int TPPUPreview::IndexOf(const QString& Name) const {
    return doc_ ? doc_->cmdDFH(Name) : -1;
}

QString TPPUPreview::NameOf(int Index) const {
    return doc_ ? doc_->cmdDFN(Index) : QString();
}

bool TPPUPreview::IsFirstSelected(int Index) const {
    return Selection && !Selection->isEmpty() && Index >= 0 && Selection->at(0) == NameOf(Index);
}

// Takes the box from the drawer's data, so the caller must have selected this same field and got
// its position just before. Fields with a "Link" get a filled mark, and the colour default of -1
// leaves the list's colours in use.
void TPPUPreview::CreateMark(int Index) {
    const TDocFld* f = doc_->GetDocFlds(Index);
    const TFOData& d = docDraw_->Data();
    Printer->Marks().CreateMark(NameOf(Index), f->GetFldPrp("Link") != nullptr,
                                f->GetInteger("MarkPenColor", -1), f->GetInteger("MarkBrushColor", -1),
                                FldToPrv(d.Left), FldToPrv(d.Top), FldToPrv(d.Width), FldToPrv(d.Height));
}

// Changes the mark list without drawing. A field that gives no position is skipped: no mark is
// made for it, and an existing one keeps its old box.
void TPPUPreview::MarkFor(int Index, bool update) {
    docDraw_->SelectByIndex(Index);
    if (!docDraw_->FldDraw().Fld || !docDraw_->FldDraw().GetPosition())
        return;
    if (!update) {
        CreateMark(Index);
        return;
    }
    const TFOData& d = docDraw_->Data();
    Printer->Marks().UpdateMark(NameOf(Index), docDraw_->FldDraw().Fld->GetFldPrp("Link") != nullptr,
                                FldToPrv(d.Left), FldToPrv(d.Top), FldToPrv(d.Width), FldToPrv(d.Height));
}

// The first DrawMarks has to run while the list still holds the old marks, as they can be erased
// only from their own boxes. With a negative index the selection just ends up empty, and the early
// return needs no second drawing because an empty list leaves nothing on the page.
void TPPUPreview::slNewfield(int Index) {
    Printer->DrawMarks();
    Printer->Marks().clear();
    if (Selection)
        Selection->clear();
    if (Index < 0 || !doc_ || !Selection)
        return;
    docDraw_->SelectByIndex(Index);
    if (docDraw_->FldDraw().Fld && docDraw_->FldDraw().GetPosition()) {
        CreateMark(Index);
        Selection->add(NameOf(Index));
    }
    Printer->DrawMarks();
    ShowHint(Index);
}

void TPPUPreview::slAddField(int Index) {
    if (Index < 0 || !doc_ || !Selection)
        return;
    // The position is tested before any drawing, so a field without one leaves marks and selection
    // untouched.
    docDraw_->SelectByIndex(Index);
    if (!docDraw_->FldDraw().Fld || !docDraw_->FldDraw().GetPosition())
        return;
    Printer->DrawMarks();
    CreateMark(Index);
    Selection->add(NameOf(Index));
    Printer->DrawMarks();
}

// The same as slAddField without the drawing. The marks must be off the page when this is called,
// or be followed by a full drawing; otherwise the next DrawMarks erases the old marks but paints
// the new one.
void TPPUPreview::slHiddenAddField(int Index) {
    if (Index < 0 || !doc_ || !Selection)
        return;
    docDraw_->SelectByIndex(Index);
    if (!docDraw_->FldDraw().Fld || !docDraw_->FldDraw().GetPosition())
        return;
    CreateMark(Index);
    Selection->add(NameOf(Index));
}

void TPPUPreview::slSubField(int Index) {
    const QString name = NameOf(Index);
    // The mark decides, not the selection: a field without a mark is left alone even if its name
    // is selected.
    if (!Selection || !Printer->Marks().GetMark(name))
        return;
    Printer->DrawMarks();
    Printer->Marks().DestroyMark(name);
    if (const int at = Selection->indexOf(name); at >= 0)
        Selection->removeAt(at);
    Printer->DrawMarks();
    if (Selection->isEmpty())
        ShowHint(-1);
}

void TPPUPreview::slReg(int X, int Y) {
    Printer->DrawMarks();
    Printer->Marks().clear();
    if (Selection)
        Selection->clear();
    // X and Y are renderer pixels and are not scaled, unlike the boxes in CreateMark. The size of
    // 1 by 1 is only a start: at X 50 the outline runs from 49 to 51.
    Printer->Marks().CreateMark(QString(), false, -1, -1, X, Y, 1, 1);
    Printer->DrawMarks();
    ShowHint(-1);
}

// Only the stored boxes change here. Marks on the page have to be taken off before, or the page
// drawn afresh after.
void TPPUPreview::slUpdateField() {
    if (!Selection || !doc_)
        return;
    for (int i = 0; i < Selection->count(); ++i)
        MarkFor(IndexOf(Selection->at(i)), true);
}

void TPPUPreview::slClear() {
    Printer->DrawMarks();
    Printer->Marks().clear();
    if (Selection)
        Selection->clear();
    ShowHint(-1);
}

void TPPUPreview::CancelSelect() {
    slClear();
    NotifyClients();
}

// Rebuilds the marks from the selected names and brings the field into view. The drawer's data
// then describes the last field the loop went through, so with several selected it is that one the
// view scrolls to.
void TPPUPreview::Select() {
    CancelEdit();
    Printer->DrawMarks();
    Printer->Marks().clear();
    if (Selection && doc_) {
        for (int i = 0; i < Selection->count(); ++i)
            MarkFor(IndexOf(Selection->at(i)), false);
        if (!Selection->isEmpty()) {
            TFOData& d = docDraw_->Data();
            // The minimum size widens only the area scrolled into view, as the marks are already
            // made: a field of 20 by 10 at 100, 200 has its far corner taken as 150, 216.
            d.Width = std::max(d.Width, 50);
            d.Height = std::max(d.Height, 16);
            // Focus does not scroll a scroll area: the far corner first, then the near one, so that the
            // whole box shows when it fits.
            SetCursorPos(d.Left + d.Width, d.Top + d.Height);
            ensureVisible(FldToPrv(d.Left + d.Width), FldToPrv(d.Top + d.Height), 0, 0);
            SetCursorPos(d.Left, d.Top);
            ensureVisible(FldToPrv(d.Left), FldToPrv(d.Top), 0, 0);
            FocusCursor();
        }
    }
    Printer->DrawMarks();
}

// Rebuilds the marks without drawing, scrolling or moving the focus, for use when the old marks
// are off the page or it is about to be drawn in full.
void TPPUPreview::RefreshSelect() {
    Printer->Marks().clear();
    if (!Selection || !doc_)
        return;
    for (int i = 0; i < Selection->count(); ++i)
        MarkFor(IndexOf(Selection->at(i)), false);
}

void TPPUPreview::BrowseSelect() {
    // The index is looked up before slNewfield runs, which matters because slNewfield empties the
    // selection. Of several selected fields only the first stays.
    if (Selection && !Selection->isEmpty())
        slNewfield(IndexOf(Selection->at(0)));
}

// Without a field the hint is sent as empty text, which clears the last one. Otherwise the field's
// "Hint" comes first, then for a link its "Description" parameter or, if that is empty, the link
// itself, and last the field's name. A "Hint" that is present but empty still wins, since only its
// presence is tested.
void TPPUPreview::ShowHint(int Index) {
    if (!OnHintFld)
        return;
    const TDocFld* f = Index >= 0 && doc_ ? doc_->GetDocFlds(Index) : nullptr;
    if (!f) {
        OnHintFld(this, QString());
        return;
    }
    if (f->GetFldPrp("Hint")) {
        OnHintFld(this, f->GetString("Hint", QString()));
    } else if (f->GetFldPrp("Link")) {
        QString description;
        if (const TVMemo* params = f->GetMemo("LinkParams", nullptr))
            description = params->value(QStringLiteral("Description"));
        OnHintFld(this, description.isEmpty() ? f->GetString("Link", QString()) : description);
    } else {
        OnHintFld(this, NameOf(Index));
    }
}

}  // namespace qor
