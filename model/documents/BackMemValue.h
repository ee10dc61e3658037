// Back-sheet memos: a memo value whose lines live in a row of the kind's back-sheet table, one record per
// document, goods item, box and letter, found by the stored field name; and the writer of a back-sheet
// row's key fields, which the back-sheet tables share.
#pragma once

#include "model/tree/MemoValue.h"

#include <QString>

#include <cstdint>

class TArcDocument;

// The key fields of a back-sheet row in the current record of the work area: the document's archive
// keys, FMESTO, FNZ "0", PR_GR, D_GR, N_TOV, FDATEOP and FTIMEOP (fields the table lacks are skipped).
void WriteBackRowKeys(int16_t workArea, const QString& boxNo, const QString& letter,
                      const TArcDocument& document, int itemNumber);

class TBackMemValue : public TMemValue {
  public:
    TBackMemValue(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                  const QString& boxNo, const QString& letter, const QStringList& storedFieldNames);

    // Saving a row another user holds asks Retry or Cancel; Cancel raises ELockFailed, so the document's
    // save reports itself incomplete and the document stays modified.
    void SaveToArchive(int16_t workArea) override;
    void LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) override;

    QString BoxNo;      // 2 characters
    QString BoxLetter;  // 1 character
    QString AddonTitle;

  private:
    void backSheetRow(int16_t workArea, bool saving, const QString& defaultText);
};
