// One value held as text and read or written as a typed value: the value of a record field list's
// entry, which carries a field from one table layout to another. The data type decides how the text is
// checked and shown; reading converts whatever the text holds and gives 0, false or empty when it
// cannot.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"

#include <QObject>
#include <QString>

#include <functional>

enum TDataType { dtString, dtInteger, dtFloat, dtDateTime, dtDate, dtTime, dtBoolean, dtPChar };

// The format strings and separators the converter writes and reads dates and times with; by default
// those of the run time's settings when the converter is made.
struct TDateTimeFormat {
    QString DateFormat;
    QString TimeFormat;
    QString DateTimeFormat;
    QChar DateSeparator;
    QChar TimeSeparator;
    TDateTimeFormat();
};

class TDATAConverter : public QObject {
  public:
    explicit TDATAConverter(QObject* owner = nullptr);
    ~TDATAConverter() override;

    TDataType DataType() const { return dataType_; }
    // Checks the text against the new type; a text that does not suit it is cleared (and raised again
    // with RaiseOnError).
    void SetDataType(TDataType type);
    const TDateTimeFormat& DateTimeFormat() const { return format_; }
    void SetDateTimeFormat(const TDateTimeFormat& format) { format_ = format; }
    int Digits = 2;
    QString DisplayFalse() const { return displayFalse_; }
    QString DisplayTrue() const { return displayTrue_; }
    void SetDisplayFalse(const QString& text) { displayFalse_ = text.left(15); }
    void SetDisplayTrue(const QString& text) { displayTrue_ = text.left(15); }
    rtl::FloatFormat FloatFormat = rtl::FloatFormat::General;
    int Precision = 7;
    bool RaiseOnError = false;
    std::function<void(TDATAConverter&)> OnChange;

    QString GetText() const { return text_; }
    // Stores the text when it suits the data type; otherwise the previous text stays (and the error is
    // raised again with RaiseOnError).
    virtual void SetText(const QString& text);
    // Stores the text as it is, without check or notification (memo values).
    void SetTextFromBuffer(const QString& text) { text_ = text; }
    const QString& TextBuffer() const { return text_; }

    virtual bool AsBoolean() const;
    virtual rtl::DateTime AsDateTime() const;
    virtual rtl::DateTime AsDate() const;
    virtual rtl::DateTime AsTime() const;
    virtual double AsFloat() const;
    virtual int AsInteger() const;
    virtual QString AsString() const;
    virtual void SetAsBoolean(bool value);
    virtual void SetAsDateTime(rtl::DateTime value);
    virtual void SetAsDate(rtl::DateTime value);
    virtual void SetAsTime(rtl::DateTime value);
    virtual void SetAsFloat(double value);
    virtual void SetAsInteger(int value);
    virtual bool IsValidChar(QChar c) const;

  protected:
    virtual void Change();

  private:
    bool parseDateTime(const QString& text, rtl::DateTime& value) const;
    // Throws rtl::ConvertError when the text does not suit the type.
    void check(const QString& text, TDataType type) const;
    void storeDateTime(rtl::DateTime value);

    TDataType dataType_ = dtString;
    TDateTimeFormat format_;
    QString displayFalse_ = QStringLiteral("False");
    QString displayTrue_ = QStringLiteral("True");
    QString text_;
};
