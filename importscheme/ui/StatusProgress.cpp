/*
 * Covers a status bar label with a progress bar and an abort button while something loads. The
 * widget shares the label's parent, so the label's geometry serves it unmapped. The bar starts
 * with an empty range, which Qt shows as a busy indicator, until SetMax gives a number of steps;
 * nothing is stopped from here, Aborted only reports the button.
 */
#include "importscheme/ui/StatusProgress.h"

#include "importscheme/ui/Resources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TStatusProgress::TStatusProgress(QLabel* panel) : QWidget(panel->parentWidget()), panel_(panel) {
    setObjectName(QStringLiteral("StatusProgress"));
    savedText_ = panel->text();
    panel->clear();
    setGeometry(panel->geometry().adjusted(1, 1, -1, -1));
    abort_ = new QToolButton(this);
    abort_->setObjectName(QStringLiteral("AbortButton"));
    abort_->setAutoRaise(true);
    abort_->setCheckable(true);
    abort_->setToolTip(QStringLiteral("Прервать загрузку"));
    abort_->setFixedSize(height(), height());
    SetButtonGlyph(abort_, ilMain(), pic::Abort);
    // once down it stays down
    connect(abort_, &QToolButton::toggled, this, [this](bool on) {
        // The setChecked call emits toggled again, this time with true, so the nesting ends there.
        if (!on)
            abort_->setChecked(true);
    });
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("Bar"));
    bar_->setToolTip(QStringLiteral("Загрузка ..."));
    bar_->setTextVisible(false);
    bar_->setRange(0, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(abort_);
    layout->addWidget(bar_, 1);
    show();
    raise();
}

TStatusProgress::~TStatusProgress() {
    // Null when the label was destroyed first.
    if (panel_)
        panel_->setText(savedText_);
}

void TStatusProgress::SetMax(int max) {
    bar_->setRange(0, max);
    bar_->setValue(0);
}

void TStatusProgress::StepIt() {
    bar_->setValue(std::min(bar_->maximum(), bar_->value() + 1));
}

bool TStatusProgress::Aborted() const {
    return abort_->isChecked();
}
