// The document-number value: a number of three parts separated by "/" whose second part carries a
// date. Besides its own field it keeps the parts in the companion fields <name>_1, <name>_2 (the date)
// and <name>_3 where the archive table has them, and it refuses, while its document is idle, a number
// whose date part gives no date.
#pragma once

#include "model/tree/Value.h"

class TNdValue : public TValue {
  public:
    TNdValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames);

    void SaveToArchive(int16_t workArea) override;
    void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) override;
    void DoChange() override;

    // The date of the number, or the one kept from <name>_2 when the number has none; 0 for none.
    rtl::DateTime GetDate() const { return date_; }
    const QString& LastAccepted() const { return lastAccepted_; }

  private:
    QString lastAccepted_;
    rtl::DateTime date_ = 0;
};
