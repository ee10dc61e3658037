/*
 * Fills a frameless dialog with one list; its rows and the chosen one are reached through LBNames.
 */
#include "framework/designer/PageNamesForm.h"

#include "framework/designer/DesignerControls.h"

#include <QListWidget>
#include <QVBoxLayout>

TPageNamesForm::TPageNamesForm(QWidget* Owner)
    : QDialog(Owner, Qt::FramelessWindowHint), LBNames(designer::Named(new QListWidget(this), "LBNames")) {
    setObjectName(QStringLiteral("PageNamesForm"));
    auto* layout = new QVBoxLayout(this);
    // Without margins the list reaches the window's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBNames);
    connect(LBNames, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}
