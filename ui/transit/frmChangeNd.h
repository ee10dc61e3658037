// The declaration number editor "Изменение ND": a declaration number "office/date/sequence" edited as
// its three parts. The date part is read as DDMMYY or DDMMY and given back as DDMMY (day, month, last
// digit of the year), as the documents keep it while they are edited.
#pragma once

#include "platform/rtl/DateTime.h"
#include "ui/kit/GetForm.h"

#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TArrowButton;
namespace vcl {
class PictureEdit;
}

class TfrmChangeNd : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmChangeNd(QWidget* parent = nullptr);

    // The three fields from a number; a part that is missing or no date stays empty.
    void SplitNumber(const QString& number);
    // Code, "/", the date as DDMMY (empty for no date), "/", the sequence.
    QString JoinNumber() const;
    rtl::DateTime Date() const;
    void SetDate(rtl::DateTime date);
    QString Code() const;
    QString Sequence() const;

    void mnuSelectClick(int tag);
    void abtnG072Click();

    QLabel* lblCaption = nullptr;
    vcl::PictureEdit* ediKodG071 = nullptr;
    QToolButton* spKind = nullptr;
    QMenu* popKind = nullptr;
    QAction* mnuUsl = nullptr;
    QAction* mnuOsh = nullptr;
    vcl::PictureEdit* edDatG072 = nullptr;
    TArrowButton* abtnG072 = nullptr;
    vcl::PictureEdit* ediNumG073 = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The extra width given to the code field ("WWW" in its font).
    int ExtraWidth = 0;
    // The number the fields are filled from when the dialog shows (the record-entry form's set-up of its
    // picture fields on showing empties them).
    QString InitialNumber;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The date part of a declaration number as a date: DDMMYY (a year beginning with 9 in the 1900s, else the
// 2000s) or DDMMY (8 or 9: 199x, else 200x); 0 for anything else.
rtl::DateTime DeclNumberDate(const QString& datePart);

// Shows the dialog filled from number; on OK number, code, sequence and date take the new values and the
// answer is true. Cancel changes nothing. A blank title keeps "Новый номер декларации".
bool EditDeclNumber(const QString& title, QString& number, QString& code, QString& sequence,
                    rtl::DateTime& date);
