// The error dialog: how an error that reached the event loop is shown. Its message in the window, the kind
// of error behind "Подробнее >>", and OK to go on. It runs through execDialog like every modal window.
#pragma once

#include <QDialog>

#include <exception>

class QLabel;
class QPushButton;

namespace vcl {

class ExceptionDialog : public QDialog {
    Q_OBJECT
  public:
    // e: the error, nullptr for one of no known kind.
    explicit ExceptionDialog(const std::exception* e, QWidget* parent = nullptr);
    void run();
    QString message() const { return message_; }
    QString details() const;

  private:
    void toggleDetails();

    QString message_;
    QLabel* details_ = nullptr;
    QPushButton* more_ = nullptr;
};

// Shows e in the error dialog.
void showExceptionDialog(const std::exception* e);
// The readable name of the error's kind ("rtl::ConvertError").
QString exceptionKindName(const std::exception* e);

}  // namespace vcl
