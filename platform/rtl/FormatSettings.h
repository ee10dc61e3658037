// The run time's format settings: separators, date and time formats, month and day names, currency.
// One process-wide set, read by every number and date conversion; start-up sets the program's locale in
// it. Until then it holds the defaults of a Russian system.
#pragma once

#include <QString>

#include <array>

namespace rtl {

struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = QChar(0x00A0);
    QChar dateSeparator = u'.';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QString longDateFormat = QStringLiteral("d MMMM yyyy 'г.'");
    QString shortTimeFormat = QStringLiteral("h:mm");
    QString longTimeFormat = QStringLiteral("h:mm:ss");
    QString timeAmString;
    QString timePmString;
    QString currencyString = QStringLiteral("р.");
    int currencyFormat = 1;  // 0 "р.1", 1 "1р.", 2 "р. 1", 3 "1 р."
    int negCurrFormat = 5;   // the class library's sixteen layouts of a negative amount
    int currencyDecimals = 2;
    // A two-digit year is taken within this many years before the current one and the rest after it;
    // 0 puts it in the current century.
    int twoDigitYearCenturyWindow = 50;
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames;  // Sunday first
    std::array<QString, 7> longDayNames;

    FormatSettings();
};

// The process-wide settings.
FormatSettings& formatSettings();

// Keeps a copy of the settings and puts it back when it goes, also when an error passes through.
class FormatSettingsGuard {
  public:
    FormatSettingsGuard() : saved_(formatSettings()) {}
    ~FormatSettingsGuard() { formatSettings() = saved_; }
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

  private:
    FormatSettings saved_;
};

}  // namespace rtl
