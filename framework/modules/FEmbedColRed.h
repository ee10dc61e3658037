// The grid form of an embedded collection: a top panel with the collection's caption and the buttons
// "Новый" and "Удалить", a data grid over the form's own data source, and thin border lines around both.
// Adding and deleting records is the owner's: the form only tells its notifications what the user asked.
#pragma once

#include "platform/vcl/Colors.h"

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class TdxDBGrid;
namespace vcl {
class DataSource;
}

class TEmbedColFormRed : public QDialog {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TEmbedColFormRed(QWidget* Owner = nullptr);
    ~TEmbedColFormRed() override;

    void SetUp(TNotifyEvent Add, TNotifyEvent Delete);
    vcl::DataSource* GetDS() { return dataSource_; }
    bool Check() const { return true; }

    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool Value);
    vcl::Color BorderColor() const { return borderColor_; }
    void SetBorderColor(vcl::Color Value);
    vcl::Color ControlPanelColor() const { return panelColor_; }
    void SetControlPanelColor(vcl::Color Value);
    vcl::Color CellColor() const { return cellColor_; }
    void SetCellColor(vcl::Color Value);
    vcl::Color GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(vcl::Color Value) { gridLineColor_ = Value; }
    vcl::Color HeaderColor() const { return headerColor_; }
    void SetHeaderColor(vcl::Color Value);
    vcl::Color HeaderFontColor() const { return headerFontColor_; }
    void SetHeaderFontColor(vcl::Color Value);
    vcl::Color CaptionFontColor() const { return captionFontColor_; }
    void SetCaptionFontColor(vcl::Color Value);

    // Kept for the owner; the form does not read it.
    bool FlagBtnClick = false;
    TNotifyEvent OnEmbedColEnter;

    void NewClick();
    void DeleteClick();
    void Enter();
    // One beat of the pointer watch: once the pointer is outside the form the watch stops and a grid
    // showing both scroll bars hides them.
    void WatchTick();

    QFrame* ControlPanel;
    QLabel* ColInfo;
    QToolButton* BNew;
    QToolButton* BDelete;
    // Left, bottom and right of the grid; top, left and right of the panel.
    QFrame* Borders[6];
    TdxDBGrid* DbGrid;
    QTimer* Timer;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void Paint(QWidget* Widget, QPalette::ColorRole Role, vcl::Color Color);

    vcl::DataSource* dataSource_;
    TNotifyEvent onAdd_, onDelete_;
    bool showBorder_ = false;
    vcl::Color borderColor_ = 8421504;
    vcl::Color panelColor_ = 14737632;
    vcl::Color cellColor_ = vcl::clWhite;
    vcl::Color gridLineColor_ = vcl::clNone;
    vcl::Color headerColor_ = vcl::clBtnFace;
    vcl::Color headerFontColor_ = vcl::clWindowText;
    vcl::Color captionFontColor_ = vcl::clWindowText;
};
