// The designer's settings window "Настройки" over its two settings files: "LUMIDEX.INI", which keeps
// the resource folders ([Setup] ResourcePath the first, the keys of [ResourcePaths] the others), and the
// file named by LumidexSetupFileName with the grid, zoom, page cache, printer margins, save mode, the
// selection marks' look, the sheet and the module and server settings. Both are bare names by default,
// so they lie in the Windows folder; the viewer reads the same settings file. Margins are kept in screen
// pixels and shown in centimetres.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPainter;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class THandy;
class TRadioGroup;

namespace designer {
class TColorButton;
}

// The settings file; a host may set a full path.
extern QString LumidexSetupFileName;

// The "Курсор" sample: the fill with a black frame, the outline 10 pixels inside and, with the aim, the
// lines from the outline's edges out to the box's.
void DrawCursorSample(QPainter& Painter, const QRect& Box, QColor Outline, QColor Fill, bool Aim);

class TSetupForm : public QDialog {
    Q_OBJECT
  public:
    // Reads both files.
    explicit TSetupForm(QWidget* Owner = nullptr);

    void LoadFromIni();
    // Writes both files; a write error reaches the caller (win::IniError).
    void SaveToIni();
    // "Применить": the edit being typed taken, both files written, closed with OK.
    void Apply();
    // "Добавить": a folder chosen in the folder dialog joins the folder lines.
    void AddFolder();
    // Shown modally; true on OK.
    bool Execute();

    int GetGridWidth() const;
    int GetGridHeight() const;
    int GetZoom() const;
    int GetBuffer() const;
    // Pixels.
    int GetLeftMargin() const;
    int GetTopMargin() const;
    int GetRightMargin() const;
    int GetBottomMargin() const;
    int GetSaveMode() const;
    // The folder lines, trailing empty ones left out.
    QStringList GetResourcePath() const;
    QString GetModulePath() const;
    QString GetRootPPD() const;
    bool GetAutoRecalc() const;
    bool GetVirtualMode() const;
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;

    QSpinBox* SEGridWidth;
    QSpinBox* SEGridHeight;
    QSpinBox* SEZoom;
    QSpinBox* SEBuffer;
    THandy* HLeftMargin;
    THandy* HTopMargin;
    THandy* HRightMargin;
    THandy* HBottomMargin;
    TRadioGroup* rgSaveMode;
    designer::TColorButton* BCursorColor;
    designer::TColorButton* BCursorBrushColor;
    QWidget* PBCursor;
    QCheckBox* ChkAim;
    QCheckBox* ChkAutoRecalc;
    QCheckBox* ChkVirtualMode;
    THandy* HVirtualWidth;
    THandy* HVirtualHeight;
    QPlainTextEdit* MResourcePath;
    QPushButton* btnAdd;
    QLineEdit* EModulePath;
    QLineEdit* ERootPPD;
    QPushButton* btnApply;
    QPushButton* btnCancel;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The window while it is shown.
extern TSetupForm* SetupForm;
