// The property inspector "Свойства" of the design tool: a console of buttons, numeric edits and menus by
// field kind, and a grid of every property's name and value. It edits one stand-alone field, the
// selection aggregate, and after each change names the changed properties in OnFieldChange, with which
// the design tool commits them into every selected field. Refreshing the controls from the field writes
// nothing: every control is set with its change handler quiet.
#pragma once

#include "framework/document/Udocfld.h"

#include "platform/rtl/StringList.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QBuffer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class THandy;

namespace qor {
class TStyleLibrary;
}

class TPropertyControlForm : public QWidget {
    Q_OBJECT
  public:
    using TFieldChangeEvent = std::function<void(QObject* Sender, const QStringList& Names)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TPropertyControlForm(QWidget* Owner = nullptr);
    ~TPropertyControlForm() override;

    qor::TDocFld* Fld() const { return fld_; }
    void SetFld(qor::TDocFld* Fld);
    void DisplayFieldControls();
    void DisplayCommonPanel();
    void DisplayTypePanel();
    void DisplayPrpList();
    // Commit: OnFieldChange with the names; Panels: the console again; List: the grid again.
    void NotifyClients(const QStringList& Names, bool Commit, bool Panels, bool List);
    void FldChange(const QStringList& Names);
    void FlushBitmapCache();

    // The context menu of the field's kind with "Общие" and "Выровнять группу" at its top; nullptr for
    // kinds without one. FreeMenu takes the two out again.
    QMenu* GetMenu();
    void FreeMenu(QMenu* Menu);

    // The accessors on Fld (FldAccess.h).
    QString GetSProperty(const QString& Name) const;
    int GetIProperty(const QString& Name) const;
    void SetSProperty(const QString& Name, const QString& Value);
    void SetIProperty(const QString& Name, int Value);
    void AppendSProperty(const QString& Name, const QString& Value);
    void AppendIProperty(const QString& Name, int Value);
    void AppendProperty(const QString& Name, TVarType Type, const QString& Value);
    void DeleteProperty(const QString& Name);

    // Names shown in the grid: English to display, and back (name=value lines; empty unless the host
    // fills them).
    rtl::StringList MEngToRus, MRusToEng;
    void EngToRus(QStringList& Names) const;
    QString RusToEng(const QString& Name) const;

    TFieldChangeEvent OnFieldChange;
    TNotifyEvent OnAllRight, OnAllDown, OnAllHC, OnAllHEq, OnAllVC, OnAllVEq;
    TNotifyEvent OnFlushBitmapCache;
    // Not owned.
    qor::TStyleLibrary* StyleLibrary = nullptr;

    // Header and pages.
    QLabel* LCaption;
    QToolButton* BAddPrp;
    QToolButton* BDelPrp;
    QToolButton* BPage;
    QStackedWidget* Pages;
    QWidget* ConsolePage;
    QWidget* GridPage;
    QTableWidget* PrpGrid;

    // Console: type, enable, property buttons, position.
    QWidget* TypePanel;
    QLabel* LType;
    QLabel* ImgCaption;
    QLabel* ImgText;
    QLabel* ImgShape;
    QLabel* ImgBitmap;
    QWidget* EnablePanel;
    QToolButton* BEnable;
    QToolButton* BMenu;
    QWidget* PrpPanel;
    QToolButton* BLink;
    QToolButton* BFramePen;
    QToolButton* BFrameBrush;
    QToolButton* BFrame;
    QToolButton* BApplyStyle;
    QToolButton* BSaveStyle;
    QToolButton* BContainer;
    QWidget* PosPanel;
    THandy* HLeft;
    THandy* HTop;
    THandy* HWidth;
    THandy* HHeight;
    QToolButton* BAllLeft;
    QToolButton* BAllTop;
    QToolButton* BAllWidth;
    QToolButton* BAllHeight;
    QToolButton* BAllRight;
    QToolButton* BAllDown;
    QToolButton* BAllHC;
    QToolButton* BAllVC;
    QToolButton* BAllHEq;
    QToolButton* BAllVEq;

    // Kind panels, stacked in KindPanels.
    QWidget* KindPanels;
    QWidget* CaptionTextPanel;
    QToolButton* BFont;
    QToolButton* BHLeft;
    QToolButton* BHCenter;
    QToolButton* BHRight;
    QToolButton* BBack;
    QToolButton* BBackColor;
    QToolButton* BFocus;
    QToolButton* BFixed;
    THandy* HDX;
    QWidget* CaptionPanel;
    QToolButton* BVTop;
    QToolButton* BVMiddle;
    QToolButton* BVBottom;
    QWidget* TextPanel;
    THandy* HDY;
    QLineEdit* EDelimiters;
    QWidget* ShapePanel;
    QToolButton* BRect;
    QToolButton* BEllipse;
    QToolButton* BPen;
    QToolButton* BBrush;
    QToolButton* BHLine;
    QToolButton* BVLine;
    QToolButton* BFromArrow;
    QToolButton* BToArrow;
    QToolButton* BArrows;
    QWidget* PicturePanel;
    QToolButton* BOpenPicture;
    QToolButton* BStore;
    QToolButton* BSavePicture;
    QToolButton* BTransparent;
    QToolButton* BCopyPicture;
    QToolButton* BPastePicture;
    QToolButton* BCropPicture;
    QToolButton* BGradient;
    THandy* HBitmapLeft;
    THandy* HBitmapTop;
    QCheckBox* CBCrop;
    QWidget* ExtEditPanel;

    // Menus; the checked items mirror their buttons.
    QMenu* CommonMenu;
    QMenu* GroupMenu;
    QMenu* CaptionMenu;
    QMenu* TextMenu;
    QMenu* ShapeMenu;
    QMenu* ExternalMenu;
    QMenu* PictureMenu;
    QAction* miEnable;
    QAction* miFrame;
    QAction* miCaptionFocus;
    QAction* miTextFocus;
    QAction* miCaptionBack;
    QAction* miTextBack;
    QAction* miStore;

    // The overlay modes of the picture menu: caption and raster operation stored in "CopyMode".
    static const std::vector<std::pair<QString, int>>& OverlayModes();

  private:
    static QToolButton* NewButton(QWidget* Owner, const char* Name, const QString& Text, const QString& Hint,
                                  bool Checkable = false);
    void CreateHeader();
    void CreateConsole();
    void CreateMenus();
    void CreateGrid();
    void ConnectActions();
    void MirrorMenus();
    QMenu* KindMenu() const;
    // A sign button is pressed when its property exists and the low byte of its value is not zero.
    bool Sign(const QString& Name) const;
    void LayoutKindPanels();
    void DisplayCaptionTextPanel();
    void DisplayCaptionPanel();
    void DisplayTextPanel();
    void DisplayShapePanel();

    // Actions of the controls and menus.
    void FlagAction(QAbstractButton* Button, const QString& Name);
    // The pen or brush dialog on the properties under the prefix; OK also sets the flag. The names are
    // told after Cancel too.
    void PenAction(const QString& Prefix, const QString& Flag, bool Panels);
    void BrushAction(const QString& Prefix, const QString& Flag, bool Panels);
    void FramePen();
    void FrameBrush();
    void Link();
    void Container();
    void ApplyStyle();
    void SaveStyle();
    void Position(THandy* Edit, const QString& Name);
    void GroupLayout(const TNotifyEvent& Event);
    void Font();
    void HAlign(int Value);
    void VAlign(int Value);
    void Back();
    void BackColor();
    void Focus();
    void Fixed();
    void Shape();
    void SetShape(int Value);
    void ShapePen();
    void ShapeBrush();
    void LineSize(const QString& Name);
    void Arrow(QAbstractButton* Button, const QString& Name);
    void Arrows();
    void AddPrp();
    void DelPrp();
    void GridEdited(int Row, int Column);

    // A command whose error (a file or a picture that cannot be read or written) is shown as the
    // application shows errors, caught here rather than thrown back through the toolkit's signal code.
    void Guarded(const std::function<void()>& Command);

    // Picture fields (FprpctrlPicture.cpp).
    void CreatePicturePanel();
    void CreatePictureMenu();
    void DisplayPicturePanel();
    // The bytes of "Data"; nullptr without it.
    QBuffer* Data() const;
    void SetData(const QByteArray& Bytes);
    void OpenPicture();
    void StorePicture();
    void SavePicture();
    void Transparent();
    void CopyPicture();
    void PastePicture();
    void CropPicture();
    void BitmapOffset(THandy* Edit, const QString& Name);
    void CropBox();
    void Convert(int Format);
    void Overlay(int Code);
    void Gradient();

    qor::TDocFld* fld_ = nullptr;
    bool filling_ = false;  // the grid is being filled, not edited
};
