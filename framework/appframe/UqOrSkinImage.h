// The picture button of skinned title bars: an image that shows its enabled or disabled picture by its
// state and, while Active, its hover and pressed pictures under the mouse. Each state begins and ends
// once however many notifications arrive, so a picture is shown once per change.
#pragma once

#include <QLabel>
#include <QPixmap>

class TqOrSkinImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool Active MEMBER Active)
  public:
    Q_INVOKABLE explicit TqOrSkinImage(QWidget* parent = nullptr);

    bool Active = false;
    // Setting one copies the picture.
    QPixmap PictureEnabled, PictureDisabled, PictureMouseHover, PictureMouseClick;

    // The picture on show.
    QPixmap Shown() const { return pixmap(); }

  signals:
    void clicked();
    void doubleClicked();

  protected:
    // Every picture shown goes through here.
    virtual void ShowPicture(const QPixmap& picture);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showIfAny(const QPixmap& picture);
    void endHover();

    bool hover_ = false;
    bool pressed_ = false;
};
