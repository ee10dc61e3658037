// The goods description dialog "Описание товара" of box 31: the customs name printed on the front (at
// most 250 characters, line breaks counted) and the description printed on the back side only, with the
// description of another goods item to copy from, the goods items that receive the same description,
// a line-length limit of the description, and the goods assortment window whose totals and composed
// description come back. The dialog changes nothing in the declaration: its caller writes the results.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TAdditionList;
class TArcDocument;
class TfrmGoodInf;
class TLimitMemo;
class TLTable;
class TMemTable;

// Every "см. на обороте" (else "СМ. НА ОБОРОТЕ") taken out of each line, the first of a line only, and
// the lines left blank deleted.
QStringList StripBackReferences(const QStringList& lines);
// The description composed from the first assortment line: NAME, ",DETAL", " (DOP_INFO)", the packages,
// the physical quantity and the cost.
QString ComposeAssortmentDescription(TMemTable& lines);

class TfrmGoodDescr : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGoodDescr(QWidget* owner = nullptr);
    ~TfrmGoodDescr() override;

    // Inputs.
    TArcDocument* Document = nullptr;
    TAdditionList* GoodsItem = nullptr;
    QString GoodsCode;
    QString AddCode;
    QString RefDir;
    QString WorkDir;
    QString ArchiveDir;
    int DocCode = 0;
    int GoodsNum = 0;
    int EditedGoods = 0;
    bool IsCar = false;
    // The declaration's open back table the other items' descriptions are read from; none: no copying.
    TLTable* BackTable = nullptr;
    void SetDescription(const QString& text, bool changed);
    void SetCustomsName(const QStringList& lines);
    // Typed before the window came, by the key that opened it: goes after the customs name when shown.
    QString TypedAhead;

    // Results.
    QStringList DescriptionLines() const;
    QStringList CustomsNameLines() const;
    bool FaceChanged() const;
    bool BackChanged() const;
    QList<int> GoodsList;
    bool TakeOver = false;
    QString TotalPlaces, FirstPlaceKind, TotalPhys, TotalDop, TotalNetto, TotalBrutto, TotalCost;
    bool AssortmentChanged = false;
    bool WidthsChanged = false;

    // Shows the dialog modally: 1 OK, 3 Cancel.
    int Run();

    // The counters of the customs name; key is the key code of a key press (0: none).
    void UpdateCounters(int key = 0);
    void BitBtn1Click();
    void btnGetTovListClick();
    void sbtnCopyFromClick();
    void chkCopyClick();
    void spBackCopyClick();
    void mnuBackLimitClick();
    void popupBackPopup();
    // The scroll bars each memo needs for its lines.
    void SplitterMoved();
    void mnuSTDMenu(int tag);
    // The goods items the description goes to after the copy-to choice: the dialog's result (OK,
    // "Текущий товар" = ignore, "Все товары" = all, anything else: no choice) and the ticked numbers.
    void ApplyCopyChoice(int result, const QList<int>& ticked, const QList<int>& listed);

    // The goods choice of "copy from" and the assortment window as the dialog opens them; tests put
    // their own. The goods choice answers a goods number, 0 for none.
    static std::function<int(TfrmGoodDescr& dialog)>& ChooseSourceGoods();
    static std::function<int(TfrmGoodInf& window)>& RunGoodInf();

    TLimitMemo* ediFace = nullptr;
    TLimitMemo* ediBack = nullptr;
    QLabel* LNumChar = nullptr;
    QLabel* LCountStr = nullptr;
    QLabel* LWarning = nullptr;
    QLabel* LNum = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* btnGetTovList = nullptr;
    QPushButton* btnClose = nullptr;
    QToolButton* sbtnCopyFrom = nullptr;
    QCheckBox* chkCopy = nullptr;
    QLineEdit* ediBackCopy = nullptr;
    QToolButton* spBackCopy = nullptr;
    QMenu* popupBack = nullptr;
    QAction* mnuBackLimit = nullptr;
    QTimer* TimerCloseForm = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void prepareShow();
    void showAssortmentCount(int count);
    QString storedDescription(int goods, bool* found = nullptr) const;

    bool okPressed_ = false;
    bool shownOnce_ = false;
};
