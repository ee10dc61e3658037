#include "core/ui/SizeForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {

QSize screenSize(const QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

TSizeForm::TSizeForm(QWidget* owner) : QDialog(owner) {}

// Derived forms lay out their controls in their own constructors, so the design size is known only when
// the form is first shown.
void TSizeForm::showEvent(QShowEvent* event) {
    if (!designSize_.isValid()) {
        designSize_ = size();
        setMinimumSize(designSize_);
        const QSize screen = screenSize(*this);
        if (screen.isValid())
            setMaximumSize(screen.expandedTo(designSize_));
    }
    QDialog::showEvent(event);
}

void TSizeForm::CenterOnScreen() {
    ::CenterOnScreen(*this);
}

void CenterOnScreen(QWidget& form) {
    const QSize screen = screenSize(form);
    form.move(screen.width() / 2 - form.width() / 2, screen.height() / 2 - form.height() / 2);
}
