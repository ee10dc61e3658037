/*
 * A modal dialog asks for a property's name, value and type, and CreateFldPrp turns the answer
 * into a property of a field. CreateFldPrp builds the dialog on the stack, runs Execute, and only
 * on acceptance reads PrpName, PrpType and PrpValue from the controls. Nothing is written to the
 * field before that, so a cancelled dialog leaves it as it was.
 */
#include "framework/designtools/Fdoc2.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designtools/FldAccess.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using designer::Named;

TCreateFldPrp::TCreateFldPrp(QWidget* Owner)
    : QDialog(Owner),
      EName(Named(new QLineEdit(this), "EName")),
      EValue(Named(new QLineEdit(this), "EValue")),
      CBType(Named(new QComboBox(this), "CBType")),
      BCreate(Named(new QPushButton(QStringLiteral("Создать"), this), "BCreate")),
      BCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "BCancel")) {
    setObjectName(QStringLiteral("CreateFldPrp"));
    setWindowTitle(QStringLiteral("Новое свойство поля"));
    // The order of the entries is the type: PrpType casts the index to TVarType, so moving or
    // inserting an entry changes what is created.
    CBType->addItems({QStringLiteral("Строка"), QStringLiteral("Целое"), QStringLiteral("Дробное"),
                      QStringLiteral("Дата/время"), QStringLiteral("Текст")});
    CBType->setCurrentIndex(0);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Имя свойства"), EName);
    layout->addRow(QStringLiteral("Значение"), EValue);
    layout->addRow(QStringLiteral("Тип поля"), CBType);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BCreate);
    buttons->addWidget(BCancel);
    layout->addRow(buttons);
    connect(BCreate, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A key press goes to the control in focus first, so each one needs the filter; with it Enter
    // on BCancel accepts the dialog and does not press that button.
    for (QWidget* w :
         {static_cast<QWidget*>(EName), static_cast<QWidget*>(EValue), static_cast<QWidget*>(CBType),
          static_cast<QWidget*>(BCreate), static_cast<QWidget*>(BCancel)})
        w->installEventFilter(this);
}

bool TCreateFldPrp::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(Event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                accept();
                return true;
            case Qt::Key_Escape:
                reject();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

bool TCreateFldPrp::Execute() {
    return designer::ExecuteForm(*this, {BCreate->text(), BCancel->text()});
}

QString TCreateFldPrp::PrpName() const {
    return EName->text();
}

QString TCreateFldPrp::PrpValue() const {
    return EValue->text();
}

// Index 3, the date entry, gives TVarType(3); the -1 of a combo box with no choice is raised to 0.
TVarType TCreateFldPrp::PrpType() const {
    return TVarType(std::max(0, CBType->currentIndex()));
}

std::optional<QString> CreateFldPrp(qor::TDocFld& Fld, QWidget* Owner) {
    TCreateFldPrp form(Owner);
    if (!form.Execute())
        return std::nullopt;
    qor::AppendProperty(&Fld, form.PrpName(), form.PrpType(), form.PrpValue());
    return form.PrpName();
}
