// The broker's contract register ARCH_DOG.DBF as a book, filtered by a period ("Квартал") and by the
// client's taxpayer number; its records are added and edited in the contract card.
#pragma once

#include "platform/rtl/DateTime.h"
#include "ui/books/Sprav.h"

class QAction;

class TfrmSpravDOG : public TfrmSprav {
    Q_OBJECT
  public:
    explicit TfrmSpravDOG(QWidget* owner = nullptr);

    rtl::DateTime PeriodStart = 0;
    rtl::DateTime PeriodEnd = 0;
    QString FilterInn;
    QAction* acQuarter = nullptr;

    // Keeps the taxpayer number (blank: none) and applies the filter.
    void SetFilterInn(const QString& inn);
    // The caption and the register's filter from the period and the number.
    void ApplyFilter();
    // "Выбор диапазона"; on OK the filter box goes off and the period applies.
    void acQuarterExecute();

  private:
    int periodSlot_ = -1;
};
