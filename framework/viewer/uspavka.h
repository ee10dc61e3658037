// The viewer package's simple about window, also shown as a splash for three seconds: the project's
// card picture, closed by a click on it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

class TQorAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TQorAboutForm(QWidget* owner = nullptr);

    // The picture "ecard.gif" of the project's folder, else of the "corvanta" alias, else of the program's
    // folder (none when all three are missing), and the window centred over its owner.
    void SetProjectPath(const QString& path);
    QString ProjectPath() const { return projectPath_; }
    QString PictureFile() const { return pictureFile_; }

    void Image1Click();
    void ShowTimerTimer();

    QLabel* Image1;
    QTimer* ShowTimer;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString projectPath_;
    QString pictureFile_;
};

// For other modules; the viewer itself does not open it.
extern TQorAboutForm* QorAboutForm;
