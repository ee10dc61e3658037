// The drop-down list of version numbers on the settings window. It adds nothing to the combo box; the
// settings tell it apart from the other combo boxes by its class name and keep the chosen text.
#pragma once

#include <QComboBox>

class TVersionCombo : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
};
