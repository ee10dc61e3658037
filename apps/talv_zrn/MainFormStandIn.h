// Stand-in for the main window of the application shell until the shell lands: it takes the program's
// title and, while the program asks before it ends, closes only when the user says yes. Closing it ends
// the message loop.
#pragma once

#include <QMainWindow>

class TMainFormTalvir : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainFormTalvir(QWidget* parent = nullptr);
    // The print-program installation step; the stand-in has no print programs to install.
    void InstallPrintProgram();

  protected:
    void closeEvent(QCloseEvent* e) override;
};
