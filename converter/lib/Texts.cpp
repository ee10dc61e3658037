/*
 * Formats numbers, dates, logicals and lists as text, rounds numbers, changes the case of CP866
 * text and words DOS error codes. Numbers pass through a text of 9 decimals, both in bbRound and
 * in lstrim0, so that binary noise does not reach the result. Russian literals are kept in UTF-8
 * here and go through oemText on their way out, while text passed in is taken as CP866 already.
 * anyText builds on lstrim0 and calls itself for nested lists. Apart from constant tables nothing
 * is kept between calls.
 */
#include "converter/lib/Texts.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/DateText.h"
#include "platform/xbase/expr/Value.h"

namespace converter {

// The trip through text drops what arithmetic leaves after the ninth decimal: 0.1 + 0.2 is held as
// 0.30000000000000004 and is read back as 0.3. roundDecimal then works on the cleaned value.
// Differences smaller than the ninth place are lost on purpose.
double bbRound(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", value);
    return xbase::roundDecimal(std::strtod(text, nullptr), decimals);
}

std::string lstrim0(std::string_view numberText, int decimals) {
    std::string s(numberText);
    // With blanks only, find_first_not_of gives npos and everything is erased; the next line then
    // gets npos + 1, which is 0, and has nothing left to cut.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    size_t point = s.find('.');
    // Zeros are cut only when there is a point, otherwise "100" would become "1". So "100.50"
    // gives "100.5", and "5.000" gives first "5." and then "5".
    if (point != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // Padding only adds and never cuts: with 2 places "5" becomes "5.00" and "5.5" becomes "5.50",
    // but "1.2345" stays whole. Callers who want fewer places round first, as MYROUND does. Zero
    // or a negative count adds nothing.
    if (decimals > 0) {
        point = s.find('.');
        if (point == std::string::npos) {
            s += '.';
            point = s.size() - 1;
        }
        const size_t have = s.size() - point - 1;
        if (have < static_cast<size_t>(decimals))
            s.append(static_cast<size_t>(decimals) - have, '0');
    }
    return s;
}

std::string lstrim0(double value, int decimals) {
    char text[64];
    // The fixed format avoids an exponent, which the text version could not trim properly. A value
    // below half of the ninth place comes out as "0".
    std::snprintf(text, sizeof text, "%.9f", value);
    return lstrim0(text, decimals);
}

namespace {

// The small Russian letters lie in two blocks in CP866 with line-drawing characters between them,
// hence two different distances: 0xA0 goes down 0x20 to 0x80, and 0xE0 goes down 0x50 to 0x90.
// Other bytes come back unchanged.
unsigned char rusUpByte(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xA0 && c <= 0xAF)
        return static_cast<unsigned char>(c - 0x20);  // а-п
    if (c >= 0xE0 && c <= 0xEF)
        return static_cast<unsigned char>(c - 0x50);  // р-я
    if (c == 0xF1)
        return 0xF0;  // ё
    return c;
}

// The exact reverse of rusUpByte. The capitals are one unbroken run, but it must be split at 0x90,
// because its second half goes up to 0xE0 and not to 0xB0.
unsigned char rusLowByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0x80 && c <= 0x8F)
        return static_cast<unsigned char>(c + 0x20);
    if (c >= 0x90 && c <= 0x9F)
        return static_cast<unsigned char>(c + 0x50);
    if (c == 0xF0)
        return 0xF1;
    return c;
}

// Indexed by month - 1, so the order matters.
const char* const kMonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// The DOS and network error texts.
const std::map<int, const char*>& dosErrors() {
    // The codes have gaps (37 to 49, and 67), which is why this is a map and not an array. Built
    // on first use and kept in UTF-8; dosErrorText converts the finished line.
    static const std::map<int, const char*> texts{
        {1, "Неверная функция"},
        {2, "Файл не найден"},
        {3, "Путь не найден"},
        {4, "Слишком много открытых файлов"},
        {5, "В доступе отказано"},
        {6, "Неверный дескриптор файла"},
        {7, "Разрушены блоки управления памятью"},
        {8, "Недостаточно памяти"},
        {9, "Неверный адрес блока памяти"},
        {10, "Неверное окружение"},
        {11, "Неверный формат"},
        {12, "Неверный код доступа"},
        {13, "Неверные данные"},
        {14, "Зарезервировано"},
        {15, "Неверно указан диск"},
        {16, "Нельзя удалить текущий каталог"},
        {17, "Не то же устройство"},
        {18, "Больше нет файлов"},
        {19, "Диск защищён от записи"},
        {20, "Неизвестное устройство"},
        {21, "Диск не готов"},
        {22, "Неизвестная команда"},
        {23, "Ошибка данных (CRC)"},
        {24, "Неверная длина структуры запроса"},
        {25, "Ошибка поиска на диске"},
        {26, "Неизвестный тип носителя"},
        {27, "Сектор не найден"},
        {28, "В принтере нет бумаги"},
        {29, "Ошибка записи"},
        {30, "Ошибка чтения"},
        {31, "Общий сбой"},
        {32, "Нарушение совместного использования"},
        {33, "Нарушение блокировки"},
        {34, "Неверная смена диска"},
        {35, "FCB недоступен"},
        {36, "Переполнение буфера совместного использования"},
        {50, "Сетевой запрос не поддерживается"},
        {51, "Удалённый компьютер не отвечает"},
        {52, "Имя в сети повторяется"},
        {53, "Сетевое имя не найдено"},
        {54, "Сеть занята"},
        {55, "Сетевое устройство больше не существует"},
        {56, "Превышен предел команд NetBIOS"},
        {57, "Аппаратная ошибка сетевого адаптера"},
        {58, "Неверный ответ из сети"},
        {59, "Непредвиденная сетевая ошибка"},
        {60, "Несовместимый удалённый адаптер"},
        {61, "Очередь печати заполнена"},
        {62, "Нет места для файла печати"},
        {63, "Файл печати удалён"},
        {64, "Сетевое имя удалено"},
        {65, "В доступе к сети отказано"},
        {66, "Неверный тип сетевого устройства"},
        {68, "Превышен предел сетевых имён"},
        {69, "Превышен предел сеансов NetBIOS"},
        {70, "Сервер приостановлен"},
        {71, "Сетевой запрос не принят"},
        {72, "Перенаправление печати или диска приостановлено"},
        {73, "Зарезервировано"},
        {74, "Зарезервировано"},
        {75, "Зарезервировано"},
        {76, "Зарезервировано"},
        {77, "Зарезервировано"},
        {78, "Зарезервировано"},
        {79, "Зарезервировано"},
        {80, "Файл уже существует"},
        {81, "Зарезервировано"},
        {82, "Нельзя создать запись каталога"},
        {83, "Сбой по прерыванию 24"},
        {84, "Слишком много перенаправлений"},
        {85, "Повторное перенаправление"},
        {86, "Неверный пароль"},
        {87, "Неверный параметр"},
        {88, "Сбой данных в сети"},
    };
    return texts;
}

}  // namespace

// One byte in, one byte out: the length never changes, and vybor44 relies on that when it uses
// positions from the result in the original text.
std::string rusUp(std::string_view oem) {
    std::string out(oem);
    for (char& c : out)
        c = static_cast<char>(rusUpByte(static_cast<unsigned char>(c)));
    return out;
}

std::string rusLow(std::string_view oem) {
    std::string out(oem);
    for (char& c : out)
        c = static_cast<char>(rusLowByte(static_cast<unsigned char>(c)));
    return out;
}

std::string dosErrorText(int code) {
    // Code 2 gives "DOS Error 2; Файл не найден". A code outside the table, 0 included, gets the
    // unknown-error line with its number.
    const auto it = dosErrors().find(code);
    if (it == dosErrors().end())
        return oemText("Неизвестная ошибка DOS: " + std::to_string(code));
    return oemText("DOS Error " + std::to_string(code) + "; " + it->second);
}

// Text comes back as it is, blanks included, and dates follow the caller's settings. A type not
// handled here reads "NIL".
std::string anyText(const xbase::Value& v, const xbase::ExprSettings& settings, bool russian) {
    using xbase::ValueType;
    switch (v.type) {
        case ValueType::Character:
            return v.text;
        case ValueType::Numeric:
            return lstrim0(v.number);
        case ValueType::Date:
            return xbase::dateToText(v.julian, settings);
        case ValueType::Logical:
            return russian ? oemText(v.logical ? "Да" : "Нет") : (v.logical ? ".T." : ".F.");
        case ValueType::Array: {
            std::string s = "{";
            // A list value without its array counts as empty and gives "{}". The items use the
            // same settings and language, so a list of 1 and true gives "{1,Да}" in Russian.
            for (size_t i = 0; v.array && i < v.array->items.size(); ++i)
                s += (i ? "," : "") + anyText(v.array->items[i], settings, russian);
            return s + "}";
        }
        default:
            return "NIL";
    }
}

std::string date2rus(int64_t julian, bool centred) {
    // The empty date keeps the column width when centred, so it lines up with real dates.
    if (julian == 0)
        return centred ? std::string(19, ' ') : std::string();
    const xbase::Ymd d = xbase::ymdFromJulian(julian);
    char year[16];
    // The width of 5 also supplies the blank between the month and a four-digit year, so none is
    // added by hand.
    std::snprintf(year, sizeof year, "%5d", d.year);
    std::string text = oemText(std::to_string(d.day) + " " + kMonthsGenitive[d.month - 1] + year + " г.");
    // The length is counted after the conversion to CP866, where one byte is one character. "15
    // сентября 2024 г." is exactly 19 and returns here.
    if (!centred || text.size() >= 19)
        return text;
    // An odd remainder puts the extra blank on the right: "5 января 2024 г." has 16 characters, so
    // 1 blank goes before it and 2 after.
    const size_t left = (19 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(19 - text.size() - left, ' ');
}

}  // namespace converter
