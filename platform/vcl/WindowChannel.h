// A top-level window that other programs find by its title and may ask to close, as a window is found
// by its caption and sent the close message: while the returned receiver lives, the window listens
// under the title it had when it began listening.
#pragma once

#include "platform/win/CopyData.h"

#include <QtGlobal>

#include <memory>

class QWidget;

namespace vcl {

inline constexpr quint32 kCloseMessage = 0x0010;  // the window's close message

// Another live program listening under that title already keeps it (the receiver's errorString says so).
std::unique_ptr<win::CopyDataReceiver> listenAsWindow(QWidget* window);

}  // namespace vcl
