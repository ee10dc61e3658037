// The cargo declaration's editor window (kinds 0 and 35): the main sheet on two notebook pages and the
// current goods item on a third, every box bound by name to the declaration model by the base window,
// the check-result panel at the bottom, and the window's life cycle. The handlers of the boxes are named
// slots: each control's event runs the slot of its handler name, which the parts of the window that
// implement a box fill; an empty slot does nothing. The calls this window makes into those parts
// (back-row deletions, box B marks, regime locks, the conditional mark) are hooks of the same kind.
#pragma once

#include "model/declaration/FillRulesEditor.h"
#include "ui/declaration/BoxPages.h"
#include "ui/declaration/DeclarationLayout.h"
#include "ui/docwindow/DocShowForm.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TAdditionList;
class TApolloGrid;
class TDclMainInternal;
class TFirmLabel;
class TLTable;
class TSouz;
class TStrHolder;

// How a cell of the errors grid is painted.
struct TErrorCellPaint {
    QColor Brush;
    QColor Font;
    QColor Pen;
    bool StrikeOut = false;
    bool Bold = false;
    bool FocusRect = false;
};
// The paint rules of the errors grid in their order, each overriding the earlier ones.
TErrorCellPaint ErrorCellPaint(bool focused, bool selected, bool corrected, int levelFrom, int level,
                               bool levelColumn);
// Whether the check's correct value can be put into the field: a field other than box 7 and a value not
// starting with "*" or "<", given or (for a "НЕ ТРЕБ" / "НЕ ЗАПОЛНЯЕТ" row) empty.
bool ErrorRowCorrectable(const QString& field, const QString& name, const QString& verno);
// The check's correct value as it goes into the field: cut before the first "<", then before the first
// "*СМ" in any letter case; trailing blanks kept.
QString CorrectionText(const QString& verno);

// Box 7 for a new box 54 date "DD.MM.YYYY": the prefix (the mask's first word; else "000/" under the
// check program of 23.06.2010 on, "00000000/" before), DDMMYY and "/"; a filled number gets the archive
// sequence number in six digits too, left out when it is 0 under a mask. A conditional number ("Усл")
// stays: the answer is then a null text.
QString DeclarationNumberForDate(const QString& box7, const QString& date, const QString& mask,
                                 double checkProgramDate, int sequence);


class TFormDclView : public TDocShowForm, public TFillRulesEditor {
    Q_OBJECT
  public:
    explicit TFormDclView(QWidget* parent = nullptr);
    ~TFormDclView() override;

    void ShowCheckErrors(bool show) override;
    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    void HandleNotification(int code, const QString& text) override;
    void FillModeChanged() override;
    void ChooseFillMode(QObject* argument) override;
    void RateChanged(const QString& currencyCode) override;
    void ShowCheckResult(const QString& text) override;
    bool InsertGoodsItem(int position, bool silent) override;
    void SetFillRulesCode(int code) override;
    void BuildToolbar() override;

    TDclMainInternal* Declaration() const { return declaration_; }
    // The document's working back table (USERBACK), where its back-side rows live; none without a module.
    TLTable* BackTable() const;
    // The declaration's current goods item; none without a declaration.
    TAdditionList* CurrentGoods() const;

    // The slots of the window's handlers by name; RunHandler runs one (nothing when empty).
    QHash<QString, TDclHandler> Handlers;
    void RunHandler(const QString& name, const TDclEvent& event);
    void RunHandler(const QString& name, QObject* sender);
    // Every handler name a control, menu item or event of the window runs.
    QStringList HandlerNames() const;

    // Hooks into the parts that own the work. Back-side rows of a kind for the current goods item (0 for
    // the document's own kinds): whether there are any, and their deletion; the car table of the item.
    // They start on the document's working back table and the item's car table.
    std::function<bool(int backKind)> HasBackRows;
    std::function<void(int backKind)> DeleteBackRows;
    std::function<bool()> HasCarTableRows;
    std::function<void()> ClearCarTable;
    std::function<void()> SetBoxBMarks;
    // The payments of the current goods item (box 47); window: the one to report to, none while a run
    // over all items is on another item. The declaration's own calculation unless a kind puts its own.
    std::function<bool(TDocShowForm* window)> CalcGoodsPayments;
    // Box 7, box 16, the box 28 total account, box 23 and the goods item's data made read-only, box 16's
    // picker and box 33's further signs disabled: this edition does not let the user fill them.
    std::function<void()> LockRegimeBoxes;
    // The main window's conditional-declaration mark: set while box 7 begins with "Усл".
    std::function<void()> UpdateConditionalMark;
    // After an electronic copy: the mark renewed from box 7; true when it is set.
    bool RenewConditionalMark() override;
    // The fill-mode choice of the kind (regime book, temporary rules, ...): the chosen mode, 0 when
    // cancelled. Unset: the declaration's regime book (kind 0) or the kind's own choice.
    std::function<int(int kind, QObject* sender)> FillModeChoice;
    // Whether the client import feature is switched on; the main window's feature bit unless told.
    std::function<bool()> ClientImportOn;
    // The document manager is open for this kind: it is refreshed.
    std::function<void(int kind)> RefreshDocManager;

    // The life-cycle handlers.
    void FormShow();
    void FormHide();
    bool FormCloseQuery();
    void mnuSysClick();
    int RollDepth = 0;
    bool CloseRequested = false;
    bool GoodsCodeRangeFlag = false;
    // The rolled-out party panels by name.
    QHash<QString, QPointer<QWidget>> RolledPanels;

    // The check panel.
    bool PanelMode() const { return panelMode_; }
    void srcErrorsDataChange();
    void Synchronize();
    void btErrCloseClick();
    void btnVernoClick();
    void btnGoToClick();
    void btnErr_MsgClick(bool down);
    TSouz* szErrors = nullptr;
    TSouz* szErr_Msg = nullptr;
    TApolloGrid* grdErrors = nullptr;
    QPlainTextEdit* meRezultTxt = nullptr;
    QFrame* pnlErrors = nullptr;
    QFrame* spltErrors = nullptr;
    QAbstractButton* btnErr_Msg = nullptr;
    QAbstractButton* btErrClose = nullptr;
    QAbstractButton* btnVerno = nullptr;
    QAbstractButton* btnGoTo = nullptr;
    QCheckBox* cbSynchronize = nullptr;
    QAction* mnuVerno = nullptr;
    QAction* mnuGoTo = nullptr;
    TStrHolder* strErrorsFields = nullptr;
    TStrHolder* StrHolder = nullptr;

    // The direction remembered before the fill mode was chosen (an import).
    bool ImportBeforeFillMode = false;
    // The design font size of a control, before the stored sizes of TALVIR.INI.
    static int DesignFontSize(const QWidget* control);

  protected:
    // A window of the class that shares the declaration's boxes and handlers on pages of its own.
    TFormDclView(const QString& className, const TDclLayout& layout, QWidget* parent = nullptr);
    void Loaded() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout(const TDclLayout& layout);
    void installBackRowHooks();
    void installRegimeHandlers();
    // The "=" menu's opening and the check panel's popup items.
    void installLifeHandlers();
    int chooseOwnFillMode(int kind);
    void buildMenus(const TDclLayout& layout);
    void buildErrorsPanel();
    static TApolloGrid* makeErrorsGrid(QWidget* parent);
    QAction* action(const QString& name) const;
    void setActionShown(const QString& name, bool on);
    void refreshBox14();
    void refreshDirection();
    void refreshBackQuestions();
    void refreshByKind();
    void hideErrorsPanel();
    void focusAfterPanel();
    // The current row's fields of the errors table.
    int errorInt(const QString& field) const;
    QString errorText(const QString& field) const;

    TDclMainInternal* declaration_ = nullptr;
    bool panelMode_ = false;
    bool loadedFonts_ = false;
    // The errors table's files as the check reader opened them, the only files the panel deletes.
    QString errorsTablePath_;
    QStringList handlerNames_;
};

// The declaration's editor window and the release application's join the window factory under their
// class names.
void InstallDeclarationForms();
