// The rate telegram tests' folder: the currency book of the dollar, the euro and the mark, telegram files
// written in the OEM code page, and the rate archive read back.
#pragma once

#include "refdata/rates/BookFixture.h"
#include "refdata/rates/RateTelegram.h"

#include "model/documents/RateDate.h"
#include "platform/win/TextCodec.h"

#include <QFile>

namespace telegramtest {

using namespace booktest;

inline double archived(const QString& code, rtl::DateTime date) {
    ValKurs().ClearCache();
    const std::optional<TKurs> rate = ValKurs().GetKurs(code, date);
    return rate ? rate->Rate : -1;
}

// The book a telegram is read against: the dollar, the euro and the mark under its later code.
class Telegram : public BookFolder {
  protected:
    void SetUp() override {
        BookFolder::SetUp();
        makeBook(dir_.file("USERVAL.DBF"), {{u"840", u"ДОЛЛАР США"},
                                            {u"978", u"ЕВРО"},
                                            {u"276", u"НЕМЕЦКАЯ МАРКА"},
                                            {u"000", u"РУБЛЬ ЗРН"}});
    }
    // A telegram file in the OEM code page.
    QString write(const std::string& name, const QString& text) {
        QFile f(QString::fromStdString(dir_.file(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp866)));
        return QString::fromStdString(dir_.file(name));
    }
    rtl::DateTime import(const QString& file, rtl::DateTime minDate = 0) {
        return ImportRateTelegram(file, StandardRateRules(), book(), minDate, true);
    }
};

}  // namespace telegramtest
