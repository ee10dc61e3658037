// The download's currency directory currency.dbf: the program's code (code3), the rate server's letter
// code (name3) and the name (nameRus) of every currency the download takes. An empty directory is made
// when the file is missing; the whole directory is read once, at creation.
#pragma once

#include "refdata/rates/CurrencyRec.h"

#include <QString>

class TCurrencySpr {
  public:
    // Raises rtl::Exception with the reason when the file cannot be made or read.
    explicit TCurrencySpr(const QString& folder);

    const QString& Folder() const { return folder_; }
    QString FileName() const { return folder_ + QStringLiteral("currency.dbf"); }
    const TCurrencyArray& Items() const { return items_; }

  private:
    void create() const;

    QString folder_;
    TCurrencyArray items_;
};
