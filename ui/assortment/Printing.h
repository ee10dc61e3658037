// The print preview of the assortment "Предпросмотр печати": after Сохранить in the editor it shows the
// nine columns of the assortment table as the back side of the declaration prints it, built from the
// lines, lets the declarant fit their widths against the printable width of 720 pixels, and stores the
// widths as the goods item's layout row.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TMyGlobal;

struct TPrintColumn {
    QString Caption;
    QString Field;
    int Width = 60;
    bool Shown = false;
};

class TmyPreviewForm : public QDialog {
    Q_OBJECT
  public:
    // shown: the editor's 18 shown flags. The owner editor is hidden while the preview shows.
    TmyPreviewForm(QWidget* owner, TMyGlobal& holder, const QList<int>& shown, int goodsNum, int docCode);

    QList<TPrintColumn> Columns;
    bool MarkingJoined = false;
    bool ExtraInfoJoined = false;
    bool WidthsChanged = false;
    int DocCode;
    int GoodsNum;

    void InitColumns(const QList<int>& shown);
    void BuildColumns();
    // The meter and its label from the grid's columns; the percentage of the printable width.
    int UpdateMeter();
    void btnSetClick();
    void btnSaveAllClick();
    void btnCancelClick();

    QTableWidget* strGrid = nullptr;
    QProgressBar* MyMeter = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton *btnSet = nullptr, *btnCancel = nullptr, *btnSaveAll = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

  private:
    void takeGridWidths();
    TMyGlobal& holder_;
    QWidget* owner_;
};
