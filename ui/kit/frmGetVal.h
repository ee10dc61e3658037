// The currency book "Выбор валюты" over the user currency table: the currencies by code, letter code and
// name, opened on a currency code, from which the user picks one.
#pragma once

#include "ui/kit/RecordPicker.h"

class TfrmGetVal : public TRecordPicker {
    Q_OBJECT
  public:
    // Choosing is the mode built here; editing the book and updating its rates belong to the rates
    // windows.
    static constexpr int gvChoose = 0;

    explicit TfrmGetVal(QWidget* parent = nullptr);

    // The code of the chosen currency, or an empty text when none was chosen or the book did not open.
    static QString Execute(int mode, const QString& code);
};
