#include "platform/vcl/Action.h"

namespace vcl {

CustomAction::CustomAction(QObject* owner) : QAction(owner) {}

// Both tell the action's clients, as a change of caption or state does.
void CustomAction::setImages(ImageList* images) {
    images_ = images;
    emit changed();
}

void CustomAction::setImageIndex(int index) {
    imageIndex_ = index;
    emit changed();
}

}  // namespace vcl
