// The update script writer: a text in the expression language that, run against an older printed document
// with the document's stub as Self, turns it into the newer one. The document comparison hands it one
// operation at a time; the script is a Block of them, one a line:
//   Block(
//   Self.CDF('F2'),
//   Self.SFP('F1','Left',10))
// Windows-1251 text with CR LF, each operation on the disk once written. Every value is written so that
// the engine reads it back as it was: negative integers as a difference, memos as sums of their lines.
#pragma once

#include "framework/values/Uvar.h"

#include <QFile>
#include <QString>

#include <vector>

// The value as the script writes it; empty for any and binary values, which a script cannot give.
QString PPUValueText(const TVarValue& value);
// The type name a script gives Self.CFP: String, Integer, Float, DateTime, Memo, else the code's number.
QString PPUTypeText(int type);

class TPPUCoder {
  public:
    // Creates the file (replacing one there) and writes "Block("; rtl::FileCreateError when it cannot.
    explicit TPPUCoder(const QString& fileName);
    TPPUCoder(const TPPUCoder&) = delete;
    TPPUCoder& operator=(const TPPUCoder&) = delete;
    // Closes the file when Close was not called; an error then is lost, so writers call Close.
    ~TPPUCoder();

    // One operation: its name, the arguments as the caller formatted them ('F1','Left'), and for
    // "Self.SFP" the value, for "Self.CFP" the type code as an integer. An unknown name is
    // "Неизвестная операция PPU " and the name, and nothing is written. "Self.SFP" of an any or binary
    // value writes nothing either.
    void Operation(const QString& name, const QString& args, const std::vector<TVarValue>& values = {});
    // ")" after the last operation, and the file closed; "Stream write error" when it cannot be written.
    void Close();

    bool First = true;

  private:
    void write(const QString& text);

    QFile file_;
};
