/*
 * Shows progress while the caller's work occupies the thread. Text and steps are repainted at
 * once, while a stop request is noticed when Aborted() processes events; once set, the flag is not
 * cleared.
 */
#include "importscheme/Progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProgress"));
    // Customised hints with just a title leave out the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setTextVisible(false);
    Button = new QPushButton(QStringLiteral("Прервать"), this);
    Button->setObjectName(QStringLiteral("Button"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(Bar);
    layout->addWidget(Button, 0, Qt::AlignHCenter);
    connect(Button, &QPushButton::clicked, this, [this] { aborted_ = true; });
    resize(360, sizeHint().height());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmProgress::SetText(const QString& text) {
    lblTitle->setText(text);
    lblTitle->repaint();
}

void TfrmProgress::SetRange(int max, int position) {
    // The range goes first because QProgressBar ignores a value outside its current range. A max
    // of 0 shows Qt's busy indicator.
    Bar->setRange(0, max);
    Bar->setValue(position);
}

void TfrmProgress::StepIt() {
    Bar->setValue(std::min(Bar->maximum(), Bar->value() + 1));
    Bar->repaint();
}

bool TfrmProgress::Aborted() {
    // May run other pending slots before returning, so the caller's state must be consistent here.
    QCoreApplication::processEvents();
    return aborted_;
}
