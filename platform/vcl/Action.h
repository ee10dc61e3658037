// The class library's custom action: a command (QAction) that also names a list of equal-sized images
// and the index of its own picture in it, so buttons bound to the action can show that picture.
#pragma once

#include <QAction>

namespace vcl {

class ImageList;

class CustomAction : public QAction {
    Q_OBJECT
  public:
    explicit CustomAction(QObject* owner = nullptr);

    // The list is not owned; nullptr for none.
    ImageList* images() const { return images_; }
    void setImages(ImageList* images);
    int imageIndex() const { return imageIndex_; }
    void setImageIndex(int index);

  private:
    ImageList* images_ = nullptr;
    int imageIndex_ = -1;
};

}  // namespace vcl
