// The dialog "Отбор по номеру ГТД": the criteria of a declaration-number key filter, each with the check
// box that puts it in use.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TKeyFilterGtd;

namespace vcl {
class DateEdit;
class MaskEdit;
}  // namespace vcl

class TGtdKeyFilterForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGtdKeyFilterForm(QWidget* parent = nullptr);

    // The controls from the filter's criteria, and back (codes and numbers without outer blanks).
    void LoadFrom(const TKeyFilterGtd& filter);
    void SaveTo(TKeyFilterGtd& filter) const;

    void OkBtnClick();
    void CancelBtnClick() { reject(); }

    QLabel* Image1;
    QCheckBox* KTAMCh;
    vcl::MaskEdit* KTAMED;
    QCheckBox* Date1Ch;
    vcl::DateEdit* Date1Ed;
    QCheckBox* Date2Ch;
    vcl::DateEdit* Date2Ed;
    QCheckBox* GTDNOCh;
    vcl::MaskEdit* GTDNoEd;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};
