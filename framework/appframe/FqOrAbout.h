// The about window of a framework application, which is also its splash screen: a background picture,
// the product's texts, a gauge for the start's progress and the maker's addresses. Its look comes from
// the framework's skin and then the application's own (CorvantaSkin). A click anywhere but on an address
// closes it; an address opens through the desktop.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class TqOrApplication;

class TfrqOrAboutForm : public QDialog {
    Q_OBJECT
  public:
    // The skins are loaded here; a skin line that fails is shown in the error dialog and the window
    // keeps what the lines before it set.
    explicit TfrqOrAboutForm(QWidget* parent = nullptr, bool borderless = true);

    void SetApp(TqOrApplication* app);
    // Gauge at 0, shown, painted at once.
    void Introduce();
    // The pictures and component sections of a skin file; nothing when the file does not exist. The
    // property rule's error reaches the caller.
    void LoadSkin(const QString& fileName);

    QLabel* imgBackground;
    QProgressBar* Gauge;
    QLabel *lblTechnology, *lblName, *lblDescription, *lblVersion, *lblDate, *lblRelease, *lblBuild,
        *lblSeria, *lblPhone;
    QLabel *imgCorvanta, *imgPhone, *imgICQ, *imgWWW, *imgMail;
    QLabel *lblMail, *lblWWW, *lblICQ;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void openSetting(const QString& name);

    TqOrApplication* app_ = nullptr;
};
