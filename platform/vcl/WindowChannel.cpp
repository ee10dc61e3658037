#include "platform/vcl/WindowChannel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vcl {

std::unique_ptr<win::CopyDataReceiver> listenAsWindow(QWidget* window) {
    QPointer<QWidget> target(window);
    auto receiver =
        std::make_unique<win::CopyDataReceiver>(window->windowTitle(), [target](const win::CopyDataBlock& b) {
            if (b.tag != kCloseMessage || !target)
                return qint64(0);
            // The sender is answered first; the window then closes as when its user closes it.
            QTimer::singleShot(0, target, [target] {
                if (target)
                    target->close();
            });
            return qint64(1);
        });
    receiver->listen();
    return receiver;
}

}  // namespace vcl
