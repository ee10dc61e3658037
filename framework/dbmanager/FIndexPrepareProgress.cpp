/*
 * Shows index building as a 0 to 100 bar in a small window that stays on top; a report moves the
 * bar and then lets Qt handle waiting events.
 */
#include "framework/dbmanager/FIndexPrepareProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TIndexPrepareProgressForm::TIndexPrepareProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("IndexPrepareProgressForm"));
    setWindowTitle(QStringLiteral("Подготовка базы данных"));
    Label1 = new QLabel(QStringLiteral("Идет подготовка индексов "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Gauge1);
    resize(360, 80);
}

void TIndexPrepareProgressForm::IndexProgress(int percent) {
    Gauge1->setValue(percent);
    // Without this the new value would not be painted until the caller returns to the event loop.
    // Other handlers can therefore run in the middle of the caller's work.
    QCoreApplication::processEvents();
}
