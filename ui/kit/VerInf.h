// The version history window: what the installed version brings, in a read-only memo. The program makes
// it once at start-up and the main window shows it modally; it has no border icons, its button closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFVerInf : public QDialog {
    Q_OBJECT
  public:
    // The caption names the program's title as it stands when the window is made.
    explicit TFVerInf(QWidget* parent = nullptr);
    ~TFVerInf() override;

    // Shows the window modally; its modal result.
    int Execute();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnClose = nullptr;
};

// The window made at start-up; null before it is made and after it is gone.
TFVerInf* FVerInf();
