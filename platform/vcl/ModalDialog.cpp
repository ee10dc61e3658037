#include "platform/vcl/ModalDialog.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ScreenFit.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace vcl {

namespace {
DialogDriver* driver = nullptr;
}

DialogDriver* setDialogDriver(DialogDriver* d) {
    DialogDriver* before = driver;
    driver = d;
    return before;
}

DialogDriver* dialogDriver() {
    return driver;
}

int execDialog(QDialog& dialog, const DialogRecord& record) {
    ArrowCursor arrow;
    // Once shown (its own show may size it), the window is brought inside its screen.
    QTimer::singleShot(0, &dialog, [guard = QPointer<QDialog>(&dialog)] {
        if (guard)
            fitToScreen(*guard);
    });
    if (DialogDriver* d = driver) {
        // The driver acts from inside the dialog's own modal loop, as a user would.
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [d, guard, record] {
            if (guard)
                d->drive(*guard, record);
        });
        const int result = dialog.exec();
        const QString failure = d->takeFailure();
        if (!failure.isEmpty())
            throw rtl::UnansweredQuestion(failure);
        return result;
    }
    return dialog.exec();
}

QString plainCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace vcl
