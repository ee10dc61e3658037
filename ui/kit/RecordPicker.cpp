/*
 * Shows the records of a table as a read-only list and returns the texts of the row the user
 * takes. The expected order is Fill, then Locate, then Run: Fill copies the records into cells,
 * Locate chooses the starting row, and Run reads the current row back after the dialog is
 * accepted. The list works on copies, so the table is no longer needed once Fill returns.
 */
#include "ui/kit/RecordPicker.h"

#include "core/data/Souz.h"
#include "platform/vcl/ModalDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TRecordPicker::TRecordPicker(const QString& caption, const QList<QPair<QString, QString>>& columns,
                             QWidget* parent)
    : TGetForm(parent), columns_(columns) {
    setWindowTitle(caption);
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    grdList = new QTableWidget(0, int(columns.size()), this);
    grdList->setObjectName(u"grdList"_s);
    QStringList titles;
    for (const auto& column : columns)
        titles << column.second;
    grdList->setHorizontalHeaderLabels(titles);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->verticalHeader()->hide();
    grdList->horizontalHeader()->setStretchLastSection(true);
    grdList->installEventFilter(this);
    layout->addWidget(grdList, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(u"&Выбрать"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnCancel = new QPushButton(u"&Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdList, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

void TRecordPicker::Fill(TSouz& table) {
    // Cleared before the check, so a table that is not open leaves an empty list rather than the
    // earlier rows.
    grdList->setRowCount(0);
    if (!table.active())
        return;
    // This walk leaves the table at its end; a caller that shares the table has to put the
    // position back itself.
    for (table.first(); !table.eof(); table.next()) {
        const int row = grdList->rowCount();
        grdList->insertRow(row);
        for (int c = 0; c < int(columns_.size()); ++c)
            grdList->setItem(row, c, new QTableWidgetItem(table.FieldAsTrimString(columns_[c].first)));
    }
    grdList->resizeColumnsToContents();
}

void TRecordPicker::Locate(const QString& key) {
    // Starts from the fallback: row 0, or -1 for an empty list. With keys 10, 20, 20 the key " 20
    // " gives row 1, the first match, and 30 gives row 0.
    int found = grdList->rowCount() > 0 ? 0 : -1;
    for (int row = 0; row < grdList->rowCount(); ++row) {
        if (grdList->item(row, 0)->text() == key.trimmed()) {
            found = row;
            break;
        }
    }
    grdList->setCurrentCell(found, 0);
}

QStringList TRecordPicker::Run() {
    grdList->setFocus();
    if (vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return {};
    const int row = grdList->currentRow();
    // Accepting an empty list ends here, so the caller gets the same empty result as for a cancel.
    if (row < 0)
        return {};
    QStringList texts;
    for (int c = 0; c < grdList->columnCount(); ++c)
        texts << grdList->item(row, c)->text();
    return texts;
}

bool TRecordPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Returning true keeps the key from the list, which would otherwise handle it after
            // the dialog was accepted.
            return true;
        }
    }
    return TGetForm::eventFilter(watched, event);
}
