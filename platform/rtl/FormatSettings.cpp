/*
 * Fills a new settings object with Russian month and day names and keeps the one instance that the
 * process shares.
 */
#include "platform/rtl/FormatSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace rtl {

FormatSettings::FormatSettings()
    : shortMonthNames{u"янв"_s, u"фев"_s, u"мар"_s, u"апр"_s, u"май"_s, u"июн"_s,
                      u"июл"_s, u"авг"_s, u"сен"_s, u"окт"_s, u"ноя"_s, u"дек"_s},
      longMonthNames{u"Январь"_s, u"Февраль"_s, u"Март"_s,     u"Апрель"_s,  u"Май"_s,    u"Июнь"_s,
                     u"Июль"_s,   u"Август"_s,  u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s},
      shortDayNames{u"Вс"_s, u"Пн"_s, u"Вт"_s, u"Ср"_s, u"Чт"_s, u"Пт"_s, u"Сб"_s},
      longDayNames{u"воскресенье"_s, u"понедельник"_s, u"вторник"_s, u"среда"_s,
                   u"четверг"_s,     u"пятница"_s,     u"суббота"_s} {}

FormatSettings& formatSettings() {
    // Built on the first call, so static initialisers elsewhere can already use it. Callers get a
    // reference, and a change is seen by later conversions.
    static FormatSettings settings;
    return settings;
}

}  // namespace rtl
