// The window "Новое свойство поля" of the property inspector: a name, a value and a type by list index
// (0 text to 4 memo). Enter creates, Escape cancels, whichever control has the focus.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TCreateFldPrp : public QDialog {
    Q_OBJECT
  public:
    explicit TCreateFldPrp(QWidget* Owner = nullptr);

    // Shown modally; true on "Создать".
    bool Execute();
    QString PrpName() const;
    QString PrpValue() const;
    TVarType PrpType() const;

    QLineEdit* EName;
    QLineEdit* EValue;
    QComboBox* CBType;
    QPushButton* BCreate;
    QPushButton* BCancel;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Asks for a new property and creates it in the field with the value typed; a value that does not
// convert to the type leaves the property empty. The name created, nullopt when cancelled.
std::optional<QString> CreateFldPrp(qor::TDocFld& Fld, QWidget* Owner = nullptr);
