// One record of a dataset the designer shows, a row per field with its label and text. The navigator and
// the Left and Right keys move through the records, and every row shows the new record.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QTableWidget;
class QToolButton;
class TTextDataSet;

class TfrmViewRecord : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmViewRecord(TTextDataSet* dataset, QWidget* parent = nullptr);

    QTableWidget* vleRecord;
    QToolButton* btnFirst;
    QToolButton* btnPrior;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QToolButton* btnClose;
    QLabel* StatusText;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The list's own Left and Right would move between its columns; here they move between records.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    template <class Move>
    void move(Move m);
    void refresh();
    void showField();
    bool moveByKey(int key);

    QPointer<TTextDataSet> dataset_;
};
