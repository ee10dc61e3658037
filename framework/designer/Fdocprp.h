// The document (and page) properties dialog "Свойства": the field "Settings" of a page or of the Default
// document, edited on the dialog's own copy of that document. Tabs "Бумага" (margins, orientation,
// paper, the user size and the virtual sheet, hidden page tabs), "По умолчанию" (the pen, brush, font,
// frame, background and alignment that fields without their own take, each with its flag) and
// "Издатель" (the link parameters). The caller takes the copy after OK. A copy can be saved as, and
// loaded from, a single-page properties template.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/render/Uprint.h"

#include "platform/vcl/GraphicTools.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class THandy;
class TRadioGroup;

class TDocPrpForm : public QDialog {
    Q_OBJECT
  public:
    explicit TDocPrpForm(QWidget* Owner = nullptr);

    // Works on a copy of the document from here on.
    void SetUp(const qor::TDoc& Document);
    // The controls into the copy's "Settings".
    void Accept();
    qor::TDoc& Doc() { return *doc_; }
    // Shown modally; true when closed with "Применить".
    bool Execute();

    // "Применить", "Сохранить", "Открыть".
    void Apply();
    void SaveTemplate();
    void OpenTemplate();
    // The default tools through their pickers, each taken back when confirmed.
    void ChooseFont();
    void ChoosePen();
    void ChooseFramePen();
    void ChooseBrush();
    void ChooseFrameBrush();

    const vcl::Pen& DefaultPen() const { return pen_; }
    const vcl::Pen& DefaultFramePen() const { return framePen_; }
    const vcl::Brush& DefaultBrush() const { return brush_; }
    const vcl::Brush& DefaultFrameBrush() const { return frameBrush_; }
    const vcl::Font& DefaultFont() const { return font_; }

    QTabWidget* PageControl;
    QCheckBox* ChkHiddenPages;
    THandy* HLeftMargin;
    THandy* HTopMargin;
    THandy* HRightMargin;
    THandy* HBottomMargin;
    TRadioGroup* rgOrientation;
    QComboBox* CBPaperSize;
    QGroupBox* PUser;
    THandy* HPaperWidth;
    THandy* HPaperHeight;
    QCheckBox* ChkVirtualMode;
    QCheckBox* ChkPen;
    QCheckBox* ChkBrush;
    QCheckBox* ChkFont;
    QCheckBox* ChkFrame;
    QCheckBox* ChkBack;
    QCheckBox* ChkAlign;
    QPushButton* btnFont;
    QPushButton* btnPen;
    QPushButton* btnFramePen;
    QPushButton* btnBrush;
    QPushButton* btnFrameBrush;
    QToolButton* SBLeft;
    QToolButton* SBCenter;
    QToolButton* SBRight;
    QToolButton* SBTop;
    QToolButton* SBBaseLine;
    QToolButton* SBBottom;
    QLineEdit* EPublisher;
    QLineEdit* EDescription;
    QLineEdit* EMail;
    QLineEdit* EFTP;
    QPushButton* btnApply;
    QPushButton* btnCancel;
    QPushButton* btnSave;
    QPushButton* btnOpen;

  private:
    // The copy's "Settings" into the controls, which start from their defaults.
    void ShowDoc();
    void PaperSizeChanged(int Index);

    std::unique_ptr<qor::TDoc> doc_;
    vcl::Pen pen_, framePen_;
    vcl::Brush brush_, frameBrush_;
    vcl::Font font_;
    TBack back_;
};

// The window while it is shown.
extern TDocPrpForm* DocPrpForm;
