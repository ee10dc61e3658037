// The small find dialog of the report window: a prompt, one edit and OK and Cancel, built at run time on
// first use and kept hidden between uses with its text. OK hands the text to OnFind and leaves the dialog
// open for the next search; Cancel or closing hides it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

class TSearchDislog : public QObject {
    Q_OBJECT
  public:
    enum TFormStyle { fsNormal, fsStayOnTop };

    explicit TSearchDislog(QObject* owner = nullptr);
    ~TSearchDislog() override;

    std::function<void(QObject* sender)> OnFind;
    TFormStyle Style = fsStayOnTop;
    QString FindText;
    QString Caption;
    QString Prompt;

    // Shows the dialog without waiting, the edit focused and its text selected.
    void Execute();
    // Closes the dialog when it exists.
    void CloseDialog();

    // The dialog's window; null until the first Execute.
    QDialog* Window() const { return window_; }
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void closed();

    QPointer<QDialog> window_;
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<QWidget> ownerWindow_;
};
