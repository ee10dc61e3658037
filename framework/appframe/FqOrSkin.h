// The skinned frame of a framework application's main window: a title bar of skin pictures (the
// application's icon, name and description, the window buttons and the maker's buttons) in place of the
// system caption, which the setting CorvantaTitle = 0 brings back. Without the system caption the window
// is frameless: the title pieces move it, its buttons minimise, maximise (one pixel inside the screen's
// work area), restore and close it, and its icon opens a menu of those commands. An application's main
// window derives from it and puts its own controls into Client.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QMenu;
class TqOrSkinImage;

// The maker's addresses the buttons open when the settings name none.
extern const QString qOrDefaultNews, qOrDefaultMail, qOrDefaultSite;

class TfrqOrSkin : public QWidget {
    Q_OBJECT
  public:
    // designed: the size the window was designed at; it is raised to at least 510 x 300.
    explicit TfrqOrSkin(QSize designed = QSize(640, 480), QWidget* parent = nullptr);

    // Keeps the flag: true shows pnTop and hides the system caption, false the other way round. The
    // window's frame changes only when it must (that re-creates and re-activates the window).
    void SetCorvantaTitle(bool on);
    bool CorvantaTitle() const { return corvantaTitle_; }
    void HideTitlebar();
    void ShowTitlebar();
    // The skin file's title pictures and component sections; nothing when the file does not exist. A
    // component line that fails is shown in the error dialog and the rest of that file is skipped.
    void LoadSkin(const QString& fileName);

    void Maximize();
    void Restore();
    bool Maximized() const { return maximized_; }
    // The bounds remembered at creation.
    QRect CreatedBounds() const { return created_; }

    QWidget* pnTop;
    TqOrSkinImage *imgTopBG, *imgTopLeftBG, *imgTopMiddleBG, *imgTopRightBG;
    QLabel* imgTopAppIcon;
    TqOrSkinImage *imgMinimize, *imgMaximizeUp, *imgMaximize, *imgClose, *imgSite, *imgHelp, *imgMail,
        *imgNews, *imgAbout;
    QLabel *lblAppName, *lblAppDescription;
    QMenu* SystemMenu;
    QWidget* Client;

  protected:
    // The application's name line, description and icon.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Activated(bool active);
    void layoutTitle();
    void applyFrame(bool frameless);
    void toggleMaximized();
    void openSite(const QString& setting, const QString& fallback);
    void openHelp();
    void loadIcon();

    bool corvantaTitle_ = true;
    bool maximized_ = false;
    QRect normal_;
    QRect created_;
};
