// The page view: the scrollable view of one page in which the user works. In design mode fields are
// selected, dragged and resized; in fill-in mode (locked) fields are filled in place, links followed and
// actions run. It owns a renderer with selection marks and a document drawer bound to it, keeps the
// selection's marks and the field being edited, and tells its clients what happened through events.
// The cursor edit holds the keyboard focus; its place, the insertion point, is kept in document units.
#pragma once

#include "framework/render/page/FldHandlers.h"
#include "framework/render/page/Udocdraw.h"
#include "framework/render/page/Umprint.h"
#include "framework/render/page/Usell.h"

#include <QLineEdit>
#include <QScrollArea>

#include <functional>
#include <memory>

namespace qor {

class TPPUPreview : public QScrollArea {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TFldPostEvent = std::function<void(QObject* Sender, const QString& FldName)>;
    using TLinkDocEvent =
        std::function<void(QObject* Sender, const QString& Link, const rtl::StringList& Params)>;
    using TActionEvent = std::function<void(QObject* Sender, const QString& FldName)>;
    using THintFldEvent = std::function<void(QObject* Sender, const QString& Msg)>;
    using TServiceFldEvent = std::function<void(QObject* Sender, TDoc* Doc, TDocFld* Fld, int Index)>;

    explicit TPPUPreview(QWidget* Owner = nullptr);
    ~TPPUPreview() override;

    TDocDraw& DocDraw() { return *docDraw_; }
    TNotifyEvent OnSelect, OnFldChange;
    TFldPostEvent OnFldPost;
    TLinkDocEvent OnLinkDoc;
    TActionEvent OnAction;
    THintFldEvent OnHintFld;
    TServiceFldEvent OnServiceFld;
    // Fired when the view or its cursor receives the focus.
    TNotifyEvent OnEnter;
    // Fired before a drawing pass while the view shows no page: an owner whose pages may be freed and
    // taken again (a multi-page document's cache) sets the page here.
    TNotifyEvent OnNeedDoc;

    int GridWidth() const { return gridWidth_; }
    int GridHeight() const { return gridHeight_; }
    void SetGridWidth(int Value);
    void SetGridHeight(int Value);
    bool GetMarkAim() { return Printer->Marks().Aim; }
    void SetMarkAim(bool Value);
    vcl::Pen& GetMarkPen() { return Printer->Marks().Pen; }
    vcl::Brush& GetMarkBrush() { return Printer->Marks().Brush; }
    TGetPrpEvent GetGetPrp() const { return docDraw_->FldDraw().OnGetPrp; }
    void SetGetPrp(const TGetPrpEvent& Value) { docDraw_->FldDraw().OnGetPrp = Value; }
    TFldOperationEvent GetDrawFld() const { return docDraw_->FldDraw().OutsideHandlers[foDraw]; }
    void SetDrawFld(const TFldOperationEvent& Value) { docDraw_->FldDraw().OutsideHandlers[foDraw] = Value; }

    TDoc* DefaultDoc = nullptr;
    TDoc* Doc() const { return doc_; }
    void SetDoc(TDoc* Doc);
    // Supplied by the owner, which keeps it.
    TSelection* Selection = nullptr;
    TMarkPrinter* Printer = nullptr;
    QLineEdit* Cursor = nullptr;
    int EditIndex = -1;
    bool Lock() const { return lock_; }
    void SetLock(bool Value);
    TFldHandlerLibrary* FldLibrary() const { return fldLibrary_; }
    void SetFldLibrary(TFldHandlerLibrary* Library);
    TChildHandler* ChildLibrary() const { return childLibrary_; }
    void SetChildLibrary(TChildHandler* Library);
    TStyleHandler* StyleLibrary() const { return styleLibrary_; }
    void SetStyleLibrary(TStyleHandler* Library);
    bool DemoMode() const { return demoMode_; }
    void SetDemoMode(bool Value);
    int BaseLeftMargin = 0, BaseTopMargin = 0, BaseRightMargin = 0, BaseBottomMargin = 0;
    bool VirtualMode = false;
    int VirtualWidth = 0, VirtualHeight = 0;
    bool AutoRecalc = false;
    double DblClickSeconds = 0.5;
    // Seconds since any fixed moment; the double-click test reads it.
    std::function<double()> Clock;

    // Document units and renderer pixels.
    int FldToPrv(int Value) const;
    int PrvToFld(int Value) const;
    // The insertion point, in document units.
    QPoint CursorPos() const { return cursorPos_; }
    void SetCursorPos(int X, int Y);

    void TurnOn();
    void TurnOff();
    void ClearDoc(TDoc* Sender);
    void PrinterChange();

    // Renderer events.
    void PrinterPreparePrinter();
    void PrinterPrint();
    void PrinterRefresh();
    void PrinterRecalc();
    void PrinterCancelEdit();
    void PrinterSelectNext() { EditNext(); }
    void PrinterSelectPrev() { EditPrev(); }

    // Selection: marks are taken off before and put back after each change.
    void CreateMark(int Index);
    void slNewfield(int Index);
    void slAddField(int Index);
    void slHiddenAddField(int Index);
    void slSubField(int Index);
    void slReg(int X, int Y);
    void slUpdateField();
    void slClear();
    void CancelSelect();
    void Select();
    void RefreshSelect();
    void BrowseSelect();
    void ShowHint(int Index);

    // Editing and clients.
    void EditField(int Index);
    void CancelEdit();
    void EditNext() { EditStep(1); }
    void EditPrev() { EditStep(-1); }
    void LinkDoc(const QString& Link, const rtl::StringList* Params);
    void Action();
    void NotifyClients();
    void FieldChange();
    virtual void FieldPost(const QString& FldName);
    void FocusCursor();
    void RelativeMove(int X, int Y, int DX, int DY);

    // Pointer and keys, in renderer pixels.
    void PrinterMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PrinterMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void PrinterMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PrinterKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void PrinterKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    // Arrow-key navigation in fill-in mode is reserved.
    void SelectNextSpatial(int DX, int DY);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    struct ClearBinding;
    // From the edited field to the next enabled, focusable one that way round, wrapping.
    void EditStep(int Direction);
    void CreatePrinter();
    void CreateCursor();
    void NeedDoc();
    void Unbind();
    int IndexOf(const QString& Name) const;
    QString NameOf(int Index) const;
    bool IsFirstSelected(int Index) const;
    void MarkFor(int Index, bool update);
    // Copies the field's "Caption" to every other field whose "Equal" names it; whether any was.
    bool CopyEquals(int Index);
    void WriteMarks();
    void EdgeScroll(int X, int Y);
    int SnapX(int X) const;
    int SnapY(int Y) const;
    double Now() const;

    std::unique_ptr<TDocDraw> docDraw_;
    TDoc* doc_ = nullptr;
    TDoc* boundDoc_ = nullptr;
    bool lock_ = false;
    bool turnedOn_ = false;
    bool demoMode_ = false;
    int gridWidth_ = 1, gridHeight_ = 1;
    TFldHandlerLibrary* fldLibrary_ = nullptr;
    TChildHandler* childLibrary_ = nullptr;
    TStyleHandler* styleLibrary_ = nullptr;
    QPoint cursorPos_;
    // Input state: pressed and last positions snapped, in document units.
    bool mouseDown_ = false;
    int downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;
    double lastClick_ = -1e9;
    bool regionSelect_ = false;
    bool scrollLeft_ = false, scrollRight_ = false, scrollUp_ = false, scrollDown_ = false;
};

}  // namespace qor
