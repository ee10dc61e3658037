// A window that would open larger than its screen, or partly off it, is brought inside the screen's
// available area (the desktop's panels left out), its frame included: its search boxes and buttons stay
// within reach whatever size it asked for.
#pragma once

class QWidget;

namespace vcl {

// Shrinks the top-level window to the available area of its screen and moves it inside; a window that
// fits stays as it is.
void fitToScreen(QWidget& window);

}  // namespace vcl
