// The card of one contract of the broker's register: "Заполнение полей договора с брокером". It adds a
// contract with a number proposed from the broker's licence, or edits the current one; the three dates
// are required and must follow one another.
#pragma once

#include "ui/kit/GetForm.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSouz;
namespace vcl {
class DateEdit;
class PictureEdit;
}  // namespace vcl

class TfrmAddDogovor : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmAddDogovor(QWidget* parent = nullptr);

    vcl::PictureEdit* edNumberDog = nullptr;
    QCheckBox* cbUseTemplate = nullptr;
    QLineEdit* edNameS = nullptr;
    QToolButton* abSelect = nullptr;
    QLineEdit* edINN = nullptr;
    vcl::DateEdit* edDateZ = nullptr;
    vcl::DateEdit* edDateB = nullptr;
    vcl::DateEdit* edDateE = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // Messages 0 to 4.
    QStringList StrHolder;

    // Blank boxes with a proposed number, shown modally; on OK a new record with the boxes. True on OK.
    bool AddContract(TSouz& table);
    // The current record in the boxes, shown modally; on OK the record takes them. True on OK.
    bool EditContract(TSouz& table);
    // The next contract number for the table, as the number box's raw text.
    QString ProposeNumber(TSouz& table);
    void cbUseTemplateClick();
    void abSelectClick();

  protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void loadContract(TSouz& table);
    void writeContract(TSouz& table);
    // The date order; on a failure the message is shown with the focus on stay, or on the first box of
    // the rule broken when none is given. False then.
    bool checkDateOrder(QWidget* stay);
    void fail(int message, QWidget* box);
    bool focusGoesToCancel() const;

    // The number put into its box once the card shows (the box takes its text only then).
    void putNumber(const QString& text, bool raw);
    int numberWidth_ = 17;
    QString pendingNumber_;
    bool pendingRaw_ = true;
    QString templateMask_;
    bool movingFocus_ = false;
};
