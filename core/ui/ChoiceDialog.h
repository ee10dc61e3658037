// The small multiple-choice questions of the program, built at run time: one button per text
// ("caption|hint" or a plain caption), in one row or one column, with an optional check box by which the
// user asks not to be asked again. The answer is the pressed button's place counted from 1, or 0 when
// the window is closed without a choice; a remembered answer comes back without any window.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QTimer;

// The confirmation record of a question: the name its answer is remembered under (empty: never), the
// state of the check box (in and out) and its text ("caption|hint"; empty with a name: "Больше не
// спрашивать").
struct TCheckBoxData {
    QString Key;
    bool Checked = false;
    QString Text;
};

// The form of the choice dialogs. Laid out by hand, as the sizes of its buttons follow their texts.
class TdlgForm : public QDialog {
    Q_OBJECT
  public:
    explicit TdlgForm(QWidget* parent = nullptr);

    struct Layout {
        bool horizontal = false;
        bool hints = true;          // "|" splits caption and hint; off: the whole text is the caption
        bool captionWidth = true;   // a column is at least as wide as the window's caption
    };
    // Makes the message label, the buttons and the check box (none when checkText is empty).
    void Build(const QString& text, const QStringList& texts, const Layout& layout, const QString& checkText,
               bool checked);
    // Runs the form through the dialogs host with the button of place defaultButton (from 1) focused;
    // gives the answer.
    int Run(int defaultButton);

    void SetMustChoose(bool on) { mustChoose_ = on; }
    int ChosenIndex() const { return chosen_; }
    const QList<QPushButton*>& Buttons() const { return buttons_; }
    QCheckBox* CheckBox() const { return check_; }
    QTimer* FTimer = nullptr;

    // The frame around the client area, as the layout formulas count it.
    int BorderWidth() const;
    int CaptionHeight() const;

  protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

  private:
    QString text_;
    QList<QPushButton*> buttons_;
    QCheckBox* check_ = nullptr;
    QList<QWidget*> madeNormal_;  // stay-on-top windows put below the dialog while it shows
    int chosen_ = -1;
    bool mustChoose_ = false;
};

// Asks the question. With a record whose key has an answer remembered in the section "Confirmations",
// that answer is given at once. Blank texts make no button but keep their place; buttons are named
// "BTN" + the place from 0. With mustChoose the window closes only by a button. A ticked check box
// remembers a choice under the record's key.
int ShowChoiceDialog(TCheckBoxData* data, bool horizontal, const QString& caption, const QString& text,
                     const QStringList& buttons, bool mustChoose = false, int defaultButton = 0);
// ShowChoiceDialog without a confirmation record.
int ChoiceDialog(bool horizontal, const QString& caption, const QString& text, const QStringList& buttons,
                 bool mustChoose = false, int defaultButton = 0);
// The items first..last of list as buttons, their whole texts as captions, named "BTN" + (index - first);
// the text, when not empty, stands above them.
int ChoiceDialogFromStrings(bool horizontal, const QString& caption, const QString& text, const QStringList& list,
                            int first, int last, bool mustChoose = false, int defaultButton = 0);
