// One named value of the remote check: the value is bytes (texts in Windows-1251), so a declaration
// archive with NUL and CR LF bytes travels as it is. The wire form is the name, "{", the size in bytes,
// "}=", the bytes and CR LF.
#pragma once

#include <QByteArray>
#include <QString>

class TParam {
  public:
    // The text's Windows-1251 bytes (win::CodePageError for a character the page lacks).
    TParam(const QString& name, const QString& text);
    // Takes the bytes over: handed over by move, they are not copied.
    TParam(const QString& name, QByteArray&& bytes);

    const QString& Name() const { return name_; }
    // All bytes read as Windows-1251 text.
    QString AsText() const;
    // The text as a decimal number; rtl::ConvertError when it is none.
    int AsInteger() const;
    // True unless the text is exactly "0": an empty value counts as true.
    bool AsBoolean() const;
    int Size() const { return int(value_.size()); }
    const QByteArray& Stream() const { return value_; }
    QByteArray WireForm() const;

  private:
    QString name_;
    QByteArray value_;
};
