/*
 * Asks for the settings of an HTML export in three text fields and a choice of picture type,
 * closed by OK or Отмена. There are no getters and no checks: the answers stay in the public
 * controls, and empty fields are accepted.
 */
#include "framework/designer/HTMLExportForm.h"

#include "framework/designer/DesignerControls.h"

#include "platform/vcl/RadioGroup.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using designer::Named;

THTMLExportForm::THTMLExportForm(QWidget* Owner)
    : QDialog(Owner),
      ETemplate(Named(new QLineEdit(this), "ETemplate")),
      ERootName(Named(new QLineEdit(this), "ERootName")),
      EFolder(Named(new QLineEdit(this), "EFolder")),
      rgResourceType(Named(new TRadioGroup(this), "rgResourceType")) {
    setObjectName(QStringLiteral("HTMLExportForm"));
    setWindowTitle(QStringLiteral("Экспорт документа в HTML"));
    rgResourceType->setTitle(QStringLiteral("Тип ресурсов"));
    rgResourceType->SetItems({QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("JPEG")});
    // GIF is the first choice. The index counts from 0 in the order of SetItems, so reordering the
    // types means changing this number too.
    rgResourceType->SetItemIndex(1);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Шаблон HTML"), ETemplate);
    layout->addRow(QStringLiteral("Имя документа"), ERootName);
    layout->addRow(QStringLiteral("Папка HTML и ресурсов"), EFolder);
    layout->addRow(rgResourceType);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    // The roles decide which signal a button sends, so its caption can change freely.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}
