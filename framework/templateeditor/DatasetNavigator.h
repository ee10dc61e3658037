// The navigator bar of the editor's dialogs: buttons that move through a dataset and insert, delete,
// edit, post and cancel its records. A dataset error (a record that fails to post) is shown.
#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>

class QToolButton;

namespace vcl {
class CustomDataset;
}

namespace qor {

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };

class TDBNavigator : public QWidget {
    Q_OBJECT
  public:
    // The buttons shown, in the navigator's order.
    TDBNavigator(QWidget* parent, std::initializer_list<TNavigateBtn> shown);
    void SetDataSet(vcl::CustomDataset* dataset) { dataset_ = dataset; }
    // nullptr for a button not shown.
    QToolButton* Button(TNavigateBtn which) const { return buttons_[which]; }
    void BtnClick(TNavigateBtn which);

  private:
    QPointer<vcl::CustomDataset> dataset_;
    QToolButton* buttons_[nbCancel + 1] = {};
};

}  // namespace qor
