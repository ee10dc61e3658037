#include "refdata/rates/CurrencyRec.h"

#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

#include <algorithm>

QString RateDateText(rtl::DateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    return QStringLiteral("%1.%2.%3")
        .arg(d, 2, 10, QChar(u'0'))
        .arg(m, 2, 10, QChar(u'0'))
        .arg(y, 4, 10, QChar(u'0'));
}

bool TryReadRateDate(const QString& text, rtl::DateTime& date) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    return m.hasMatch() &&
           rtl::tryEncodeDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), date);
}

QString TCurrencyRec::DateText() const {
    return RateDateText(Date);
}

void TCurrencyRec::SetDateText(const QString& text) {
    rtl::DateTime date = 0;
    if (!TryReadRateDate(text, date))
        rtl::throwNotValid(text, "date");
    Date = date;
}

std::unique_ptr<TCurrencyRec> TCurrencyArray::Delete(int index) {
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<TCurrencyRec> rec = std::move(items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    return rec;
}

TCurrencyRec* TCurrencyArray::Item(int index) const {
    return index < 0 || index >= Count() ? nullptr : items_[size_t(index)].get();
}

TCurrencyRec* TCurrencyArray::FindByAlphaCode(const QString& alphaCode) const {
    const QString wanted = alphaCode.trimmed();
    for (const auto& rec : items_)
        if (rec->AlphaCode.trimmed() == wanted)
            return rec.get();
    return nullptr;
}

void TCurrencyArray::SortByDate() {
    struct Keyed {
        rtl::DateTime date;
        QString position;
        std::unique_ptr<TCurrencyRec> rec;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        keyed.push_back({items_[i]->Date, QString::number(i), std::move(items_[i])});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.date != b.date ? a.date < b.date : a.position < b.position;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        items_[i] = std::move(keyed[i].rec);
}
