/*
 * Shows a table's extended properties as an editable grid and rebuilds the property list from it
 * on OK. The constructor copies names and values into cells, so the table's list stays untouched
 * until accept replaces it as a whole.
 */
#include "importscheme/ui/FrmEditExtendedProps.h"

#include "importscheme/ImportSchema.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/FormButtons.h"
#include "importscheme/ui/SchemeDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmEditExtendedProps::TfrmEditExtendedProps(TDataSetArea* table, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName(u"frmEditExtendedProps"_s);
    setWindowTitle(u"Дополнительные свойства"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const rtl::StringList& props = table->ExtendedPropsList();
    // One row is made for each property, with an item in both cells.
    vleMain = new QTableWidget(props.count(), 2, this);
    vleMain->setObjectName(u"vleMain"_s);
    vleMain->setHorizontalHeaderLabels({u"Имя"_s, u"Значение"_s});
    vleMain->verticalHeader()->hide();
    vleMain->setColumnWidth(0, 150);
    vleMain->setColumnWidth(1, 108);
    for (int i = 0; i < props.count(); ++i) {
        vleMain->setItem(i, 0, new QTableWidgetItem(props.name(i)));
        vleMain->setItem(i, 1, new QTableWidgetItem(props.valueFromIndex(i)));
    }
    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vleMain);
    layout->addLayout(buttons);
    resize(300, 220);
}

// The list is emptied and refilled in row order. With "=" as the separator, a row holding A and 1
// is stored as "A=1".
void TfrmEditExtendedProps::accept() {
    rtl::StringList& props = table_->ExtendedPropsList();
    props.clear();
    const QChar separator = props.nameValueSeparator();
    for (int i = 0; i < vleMain->rowCount(); ++i) {
        // A cell without an item gives a null pointer, which is read here as empty text.
        const QString name = vleMain->item(i, 0) ? vleMain->item(i, 0)->text() : QString();
        const QString value = vleMain->item(i, 1) ? vleMain->item(i, 1)->text() : QString();
        // Clearing a name thus removes the property on OK, even if its value is still filled in.
        if (!name.isEmpty())
            props.add(name + separator + value);
    }
    QDialog::accept();
}

bool EditExtendedProps(TDataSetArea* table, QWidget* parent) {
    TfrmEditExtendedProps form(table, parent);
    return ExecOkCancel(form);
}
