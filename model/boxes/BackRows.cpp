/*
 * Keeps the back-sheet rows of a declaration in step when goods items are deleted, inserted,
 * copied or renumbered, and composes the printed vehicle and transit-document texts from such
 * rows. The public routines that walk a TLTable do so inside a TBackRowsUse, which opens the table
 * or remembers where it stood; they stop if ok() is false, then choose an order and go through
 * record numbers or a scoped key range. The three ComposeVehicleDescription overloads turn
 * different sources into the same list of TComposeRow, and composeRows picks the text by kind, so
 * the composers know nothing of the source.
 */
#include "model/boxes/BackRows.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "core/text/IntList.h"
#include "core/text/NumberWords.h"
#include "core/text/TextTokens.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTable.h"
#include "model/documents/BackMemValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/xbase/Sx.h"

#include <QLocale>

#include <array>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A back table in use for one routine: opened exclusively without OEM translation when it was closed
// (and closed at the end), otherwise its order, scope and record number put back at the end.
class TBackRowsUse {
  public:
    explicit TBackRowsUse(TLTable& table) : table_(table), wasOpen_(table.GetActive()) {
        // An open table belongs to someone else's walk, so its position is saved before
        // EnsureBackSideTags and before the routine sets its own order and scope.
        if (wasOpen_) {
            order_ = table_.IndexOrd();
            low_ = table_.GetScope(0);
            high_ = table_.GetScope(1);
            recNo_ = table_.RecNo();
            ok_ = EnsureBackSideTags(table_);
            return;
        }
        // The two open settings are changed for this one open and put back whether or not it
        // succeeds, so a later open of the same table object keeps its own. If the tags cannot be
        // ensured the table is closed here, and the destructor, seeing ok_ false, leaves it alone.
        const bool translate = table_.NeedTranslate;
        const uint16_t mode = table_.OpenMode;
        table_.NeedTranslate = false;
        table_.OpenMode = 2;
        ok_ = table_.OpenWithRetry() == orDone;
        table_.NeedTranslate = translate;
        table_.OpenMode = mode;
        if (ok_ && !EnsureBackSideTags(table_)) {
            table_.Close();
            ok_ = false;
        }
    }
    ~TBackRowsUse() {
        if (!ok_)
            return;
        if (!wasOpen_) {
            table_.Close();
            return;
        }
        // The order comes back before the scope because scope keys are read against the active
        // order, and the record number comes last so that setting the order and scope cannot move
        // the table off it. A saved number of 0 means there is no record to return to.
        table_.SetOrder(order_);
        table_.SetScope(low_, high_);
        if (recNo_ > 0)
            table_.Go(recNo_);
    }
    TBackRowsUse(const TBackRowsUse&) = delete;
    TBackRowsUse& operator=(const TBackRowsUse&) = delete;
    bool ok() const { return ok_; }
    // Clears the scope while the order it was set for is still active, then switches. An empty tag
    // selects order 0, plain record order. Callers set their own scope after this call, since one
    // set earlier would be lost.
    void order(const QString& tag) {
        table_.SetScope(QString(), QString());
        table_.SetOrder(tag.isEmpty() ? 0 : table_.TagArea(tag));
    }

  private:
    TLTable& table_;
    bool wasOpen_;
    bool ok_ = false;
    int order_ = 0;
    QString low_, high_;
    uint32_t recNo_ = 0;
};

// Item 7 gives "007". The leading zeros make text order agree with number order for items up to
// 999, which the range scopes in DeleteGoodsListBackRows depend on.
QString goodsKey(int goods) {
    return u"%1"_s.arg(goods, 3, 10, QChar(u'0'));
}

void setGoods(TLTable& table, int goods) {
    table.Replace(u"N_TOV"_s, xbase::kReplaceInteger, int32_t(goods));
}

// Appends a copy of the current record for goods item `goods` and leaves the table on it. The memo gets
// a block of its own: a copied block pointer would let a later edit of one row overwrite the other.
void appendCopyOfCurrent(TLTable& table, int goods) {
    // The record buffer and the memo text are both read before AppendBlank, because that call
    // moves the table to the new record and the source could no longer be read.
    const QByteArray record = table.GetRecordBuffer();
    const QString data = table.GetText(u"FIELD_DATA"_s);
    table.AppendBlank();
    table.PutRecordBuffer(record);
    // The deletion mark travels with the copied record buffer, so a copy of a deleted row has to
    // be recalled to become a live one.
    if (table.IsDeleted())
        table.Recall(true);
    // PutRecordBuffer has brought over the source row's memo pointer. Writing an empty text first
    // drops it, and the second write then stores the data in a block of this row's own.
    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, QString());
    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, data);
    setGoods(table, goods);
    table.Commit();
}

// Every record, in record order, with its goods number.
void forEachRecord(TLTable& table, const std::function<void(int goods)>& visit) {
    // Going by record number keeps the walk steady while the visitor rewrites N_TOV, which would
    // shift records about in an index on that field. Records marked as deleted are visited too, so
    // their goods numbers change with the rest.
    const uint32_t count = table.RecCount();
    for (uint32_t n = 1; n <= count; ++n) {
        table.Go(n);
        visit(table.GetInteger(u"N_TOV"_s));
    }
}

QString boxOf(TLTable& table) {
    return table.GetTrimText(u"PR_GR"_s);
}

}  // namespace

// Deletes the rows of one goods item and closes the gap in a single pass: for goods 3, rows of
// item 3 are deleted, item 4 becomes 3 and item 5 becomes 4. The rows deleted here keep their old
// number. False means the table could not be used.
bool DeleteGoodsBackRows(TLTable& table, int goods) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order({});
    forEachRecord(table, [&table, goods](int item) {
        if (item == goods)
            table.Delete();
        else if (item > goods)
            setGoods(table, item - 1);
    });
    table.Commit();
    return true;
}

// Works on the single GRAFA key of the item and kind. Rows already deleted are passed over, so the
// optional list gains just the records this call deletes; it is appended to, not cleared first.
bool DeleteBackRowsOfKind(TLTable& table, int goods, int kind, QList<uint32_t>* deleted) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order(u"GRAFA"_s);
    const QString key = BackRowKey(goods, kind);
    table.SetScope(key, key);
    for (table.GoTop(); !table.Eof(); table.Skip(1)) {
        if (table.IsDeleted())
            continue;
        if (deleted)
            *deleted << table.RecNo();
        table.Delete();
    }
    table.Commit();
    return true;
}

// Makes room for a new item at number `goods`: for 2, the rows of items 2 and 3 move to 3 and 4,
// while the box 40 and 44 rows of item 2 also leave a copy behind under 2. The result says whether
// a box 44 row was copied, so false covers both "none copied" and "table not usable".
bool ShiftBackRowsForInsertedGoods(TLTable& table, int goods) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order({});
    bool box44 = false;
    // The count is taken before the loop because the copies are appended behind it. If the walk
    // reached them, they would be moved on to the next item like the originals.
    const uint32_t count = table.RecCount();
    for (uint32_t n = 1; n <= count; ++n) {
        table.Go(n);
        if (table.IsDeleted())
            continue;
        const int item = table.GetInteger(u"N_TOV"_s);
        if (item < goods)
            continue;
        if (const QString box = boxOf(table); item == goods && (box == u"44"_s || box == u"40"_s)) {
            appendCopyOfCurrent(table, goods);
            box44 = box44 || box == u"44"_s;
            // appendCopyOfCurrent leaves the table on the copy; without going back, the copy would
            // be renumbered below instead of the original.
            table.Go(n);
        }
        setGoods(table, item + 1);
    }
    table.Commit();
    return box44;
}

// Copies the rows of item `goods` whose box and D_GR read "40*" or "44*" to item goods + 1 and
// leaves the originals in place; nothing is renumbered, so later items must already have been
// moved. As with the insertion routine, true means that a box 44 row was copied.
bool CopyBackRowsToNextGoods(TLTable& table, int goods) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order(u"N_TOV"_s);
    const QString key = goodsKey(goods);
    table.SetScope(key, key);
    bool box44 = false;
    for (table.GoTop(); !table.Eof(); table.Skip(1)) {
        if (table.IsDeleted())
            continue;
        const QString kind = boxOf(table) + table.GetTrimText(u"D_GR"_s);
        if (kind != u"40*"_s && kind != u"44*"_s)
            continue;
        // The copy carries the next item's key and so lies outside the scope. The table must
        // return to the source row before Skip, or the walk would go on from the copy.
        const uint32_t at = table.RecNo();
        appendCopyOfCurrent(table, goods + 1);
        box44 = box44 || kind == u"44*"_s;
        table.Go(at);
    }
    table.Commit();
    return box44;
}

// The map is indexed by the old goods number and holds the new one; entry 0 is not used. With
// entries 0, 2, 1 the rows of items 1 and 2 change places, which is possible in one pass because a
// record is visited once. Items beyond the end of the map keep their number.
bool RenumberBackRows(TLTable& table, const TIntList& map) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order({});
    forEachRecord(table, [&table, &map](int item) {
        if (item > 0 && item < map.Count() && map.GetItem(item) != item)
            setGoods(table, map.GetItem(item));
    });
    table.Commit();
    return true;
}

// Deletes several goods items and closes the gaps; the list must be in ascending order. For 2 and
// 5, item 2 is deleted and 3 to 4 move down by 1, then item 5 is deleted and 6 to 999 move down by
// 2, so 6 becomes 4. Shifted rows always land below the next listed item, so a later round does
// not touch them again. An empty list returns false without opening the table.
bool DeleteGoodsListBackRows(TLTable& table, const TIntList& list) {
    if (list.Count() == 0)
        return false;
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order(u"N_TOV"_s);
    for (int i = 1; i <= list.Count(); ++i) {
        const int g = list.GetItem(i - 1);
        table.SetScope(goodsKey(g), goodsKey(g));
        for (table.GoTop(); !table.Eof(); table.Skip(1))
            table.Delete();
        // The block to shift ends just before the next listed item, or at 999, the highest
        // three-digit key. For neighbours such as 2 and 3 it is empty, and the check below goes
        // straight to the next deletion.
        const int upTo = i < list.Count() ? list.GetItem(i) - 1 : 999;
        if (upTo < g + 1)
            continue;
        table.SetScope(goodsKey(g + 1), goodsKey(upTo));
        table.GoTop();
        while (!table.Eof()) {
            // The change moves the record in the index: the next one is found first.
            const uint32_t at = table.RecNo();
            table.Skip(1);
            const uint32_t next = table.Eof() ? 0 : table.RecNo();
            table.Go(at);
            setGoods(table, table.GetInteger(u"N_TOV"_s) - i);
            if (next == 0)
                break;
            table.Go(next);
        }
    }
    table.SetScope(QString(), QString());
    table.Commit();
    return true;
}

// Puts the declaration's goods number into the K32 value of the item's rows under the keys ending
// in "44*" and "313". The value may be stored in a row of its own named K32, or as a "K32;" line
// inside a row named "---" that holds a block of lines.
bool WriteKtsGoodsNumber(int itemNumber, const QString& declarationGoodsNumber, TLTable& table) {
    TBackRowsUse use(table);
    if (!use.ok())
        return false;
    use.order(u"GRAFA"_s);
    for (const QString& suffix : {u"44*"_s, u"313"_s}) {
        const QString key = goodsKey(itemNumber) + suffix;
        table.SetScope(key, key);
        for (table.GoTop(); !table.Eof(); table.Skip(1)) {
            if (table.IsDeleted())
                continue;
            const QString name = table.GetTrimText(u"FIELD_NAME"_s);
            if (name == u"K32"_s) {
                table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, declarationGoodsNumber);
            } else if (name == u"---"_s) {
                const QString block = table.GetText(u"FIELD_DATA"_s);
                // The name must stand at the start of the block or right after a line break, so a
                // longer name ending in K32 does not match. A block without such a line is left as
                // it is.
                if (block.startsWith(u"K32;"_s) || block.contains(u"\nK32;"_s) || block.contains(u"\rK32;"_s))
                    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo,
                                  SetLineValue(block, u"K32"_s, declarationGoodsNumber));
            }
        }
    }
    table.SetScope(QString(), QString());
    table.Commit();
    return true;
}

// BackBoxInfo fills in the box number and letter for the kind, and the box is written with two
// digits, so 7 becomes "07". No TBackRowsUse is involved: the table must already be open, and it
// is neither reordered nor moved here.
void WriteBackRowKeysOfTable(TLTable& table, int kind, int goods, const TArcDocument& document) {
    int box = 0;
    QChar letter;
    BackBoxInfo(kind, box, letter, goods);
    WriteBackRowKeys(table.WorkArea(), u"%1"_s.arg(box, 2, 10, QChar(u'0')), letter, document, goods);
}

// --- composed texts -----------------------------------------------------------------------------------

namespace {

// One row of the composer's source: the value of a field by name, and whether it is printed.
struct TComposeRow {
    std::function<QString(const QString&)> value;
    bool skip = false;
    // Used by composeCarsSummary to leave rows with an empty memo out of the vehicle count; the
    // other composers do not look at it.
    bool hasData = true;
};

QString trimRightText(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    return text.left(n);
}

bool readsAsDate(const QString& text, QString& shortDate) {
    rtl::DateTime date = 0;
    if (text.trimmed().isEmpty() || !rtl::tryStrToDate(text.trimmed(), date))
        return false;
    shortDate = rtl::dateToStr(date);
    return true;
}

std::optional<double> numberIn(const QString& text) {
    // Stored numbers always have "." as their separator, whatever the locale says.
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(x) : std::nullopt;
}

QString lines(const QStringList& list) {
    QString text;
    for (const QString& line : list)
        text += line + u"\r\n"_s;
    return text;
}

// The country name's column of box 18 and 21 rows: the companion of G212 in the transport layout.
QString countryNameColumn() {
    for (const TAvailField& f : ParseFieldLines(BackFieldLines(0, false)))
        if (f.Name == u"G212"_s)
            return f.Companion;
    return u"FV__003"_s;
}

// Joins neighbouring vehicles of the same kind and country on one line, so two kind 30 rows with
// numbers A1 and A2 and country name X give "А/м (X) A1, A2". Only adjacent rows are joined: the
// same pair coming back after another one starts a new line. Rows without a number or marked to be
// skipped do not break a group, because they never reach previousKey.
QString composeVehicleList(const std::vector<TComposeRow>& rows) {
    const QString countryColumn = countryNameColumn();
    QStringList out;
    QString line;
    QString previousKey;
    bool first = true;
    for (const TComposeRow& row : rows) {
        const QString number = row.value(u"NTRANS"_s).trimmed();
        if (number.isEmpty() || row.skip)
            continue;
        const QString kind = row.value(u"VIDTRANS"_s).trimmed();
        const QString key = kind.rightJustified(2, u' ') + u'|' + row.value(u"G212"_s).trimmed().rightJustified(3, u'0');
        if (first || key != previousKey) {
            if (!line.trimmed().isEmpty())
                out << line;
            line.clear();
            if (!kind.isEmpty()) {
                switch (kind.toInt()) {
                    case 10: line = u"Т/х "_s; break;
                    case 12:
                    case 20: line = u"Вагон № "_s; break;
                    case 30: line = u"А/м "_s; break;
                    case 40: line = u"Борт № "_s; break;
                    default: line = u"ТС"_s; break;
                }
                // The country's name is read under its own column, or the one older rows have.
                QString country = row.value(countryColumn).trimmed();
                if (country.isEmpty() && countryColumn != u"FV__003"_s)
                    country = row.value(u"FV__003"_s).trimmed();
                if (!country.isEmpty())
                    line += u'(' + country + u") "_s;
            }
        } else {
            line = trimRightText(line) + u", "_s;
        }
        first = false;
        previousKey = key;
        line += number;
    }
    if (!line.trimmed().isEmpty())
        out << line;
    return lines(out);
}

// Lists the documents in row order, separated by commas. Repeats are dropped after the date has
// been added, so one number with two different dates is listed twice. If nothing is left to print
// the result is nullopt, not an empty text.
std::optional<QString> composeTransitDocuments(const std::vector<TComposeRow>& rows) {
    QStringList collected;
    for (const TComposeRow& row : rows) {
        QString v = row.value(u"G531"_s);
        static const QStringList heads = {u"00001"_s, u"00002"_s, u"00003"_s, u"00004"_s};
        // Shortens a long leading office code: "00001230/010124/0000001" starts with "00001" and
        // has "0/" at offset 7, so characters 4 to 6 ("123") are joined to the rest from the
        // slash, giving "123/010124/0000001".
        if (v.mid(7, 2) == u"0/"_s &&
            std::any_of(heads.begin(), heads.end(), [&v](const QString& h) { return v.startsWith(h); }))
            v = v.mid(4, 3) + v.mid(8);
        if (v.trimmed().isEmpty() || row.skip)
            continue;
        if (QString date; readsAsDate(row.value(u"G532D"_s), date))
            v += u" от "_s + date;
        if (!collected.contains(v))
            collected << v;
    }
    if (collected.isEmpty())
        return std::nullopt;
    return collected.join(u", "_s);
}

// What the program says of a vehicle of one commodity heading.
struct TVehicleKind {
    const char16_t* detail;
    const char16_t* stem;
    std::array<const char16_t*, 3> endings;  // or three whole words when stem is empty
    const char16_t* after;
    int gender;       // 0 masculine, 1 feminine
    int newUsedChar;  // 1-based place of the new/used character in the code; 0 none
    bool capacity;
};

const TVehicleKind& vehicleKind(const QString& code9) {
    static const TVehicleKind plain = {u"А/м ", u"", {u"А/м", u"А/м", u"А/м"}, u"", 0, 0, false};
    static const std::array<TVehicleKind, 14> kinds = {{
        {u"С/х машина ", u"с/х машин", {u"а", u"ы", u""}, u"", 1, 0, false},
        {u"П/кран ", u"п/кран", {u"", u"а", u"ов"}, u"", 0, 0, true},
        {u"Погрузчик самоходный ", u"", {u"погрузчик самоходный", u"погрузчика самоходных", u"погрузчиков самоходных"}, u"", 0, 0, false},
        {u"Бур. машина ", u"бур. машин", {u"а", u"ы", u""}, u"", 1, 0, false},
        {u"Трактор ", u"трактор", {u"", u"а", u"ов"}, u"", 0, 0, false},
        {u"Автобус ", u"автобус", {u"", u"а", u"ов"}, u"", 0, 8, false},
        {u"А/м легковой ", u"легков", {u"ой", u"ых", u"ых"}, u" а/м", 0, 7, false},
        {u"А/м грузовой ", u"а/м грузов", {u"ой", u"ых", u"ых"}, u"", 0, 8, false},
        plain,
        {u"А/м ", u"", {u"А/м", u"А/м", u"А/м"}, u"", 0, 0, true},
        {u"Мотоцикл ", u"мотоцикл", {u"", u"а", u"ов"}, u"", 0, 0, false},
        {u"Прицеп ", u"прицеп", {u"", u"а", u"ов"}, u"", 0, 0, false},
        plain,
        plain,
    }};
    int position = 0;
    if (MatchPrefixList(code9, u"8701|8702|8703|8704|8705|8706|8709|8711|8716|8426|8427|8429|8430|8433"_s,
                        position, u'|', u';', QChar()) &&
        position >= 1 && position <= 14)
        return kinds[size_t(position - 1)];
    return plain;
}

QChar newUsedOf(const TVehicleKind& kind, const QString& code9) {
    return kind.newUsedChar > 0 ? code9[kind.newUsedChar - 1] : QChar();
}

QString composeCarsInDetail(const std::vector<TComposeRow>& rows, const QString& code9) {
    const TVehicleKind& kind = vehicleKind(code9);
    const QChar newUsed = newUsedOf(kind, code9);
    QStringList out;
    for (const TComposeRow& row : rows) {
        QString line = QString::fromUtf16(kind.detail);
        if (newUsed == u'1')
            line += u"новый "_s;
        else if (newUsed == u'9')
            line += u"б/у "_s;
        bool any = false;
        // Adds one labelled value and reports whether it did; an empty field drops its label as
        // well. The "\r" in a format marks a line end, which the split below turns into separate
        // printed lines. `any` is needed because the line is never empty: it already starts with
        // the vehicle's name, and a row with no values must print nothing.
        const auto piece = [&](const QString& field, const QString& format) {
            const QString v = row.value(field).trimmed();
            if (v.isEmpty())
                return false;
            line += QString(format).replace(u"%s"_s, v);
            any = true;
            return true;
        };
        piece(u"NUD"_s, u"№ Удост. (тех.паспорт):  %s \r"_s);
        // The brand code is printed only behind a brand name; a code without a name is left out.
        if (piece(u"NAMEMRKCAR"_s, u"Марка  %s"_s)) {
            piece(u"KODMRK"_s, u"(%s)"_s);
            line += u' ';
        }
        piece(u"MODEL"_s, u"Модель  %s \r"_s);
        piece(u"YEAR"_s, u"Год выпуска:  %s \r"_s);
        const QString price = row.value(u"PRICE"_s).trimmed();
        piece(u"PRICE"_s, price == u"0.00"_s ? u"Стоимость:  %s USD \r"_s
                                             : u"Стоимость:  %s (в валюте контракта - см. гр.22) \r"_s);
        piece(u"OBEM"_s, u"Объём двиг.:  %s см3 \r"_s);
        piece(u"ID"_s, u"VIN:  %s \r"_s);
        piece(u"NKUZ"_s, u"№ кузова:  %s \r"_s);
        piece(u"NSH"_s, u"№ шасси:  %s \r"_s);
        piece(u"NDV"_s, u"№ двиг.:  %s \r"_s);
        piece(u"PRIM"_s, kind.capacity ? u"Грузоподъёмность:  %s \r"_s : u" %s т \r"_s);
        piece(u"PROBEG"_s, u"Пробег:  %s км \r"_s);
        piece(u"CVET"_s, u"Цвет: %s \r"_s);
        piece(u"TKUZ"_s, u"Тип кузова:  %s \r"_s);
        piece(u"KOLD"_s, u"Количество дверей:  %s \r"_s);
        piece(u"KOLME"_s, u"Количество мест:  %s \r"_s);
        piece(u"POVR"_s, u"Повреждения:  %s "_s);
        if (any)
            out << line.split(u'\r');
    }
    return lines(out);
}

QString composeCarsSummary(const std::vector<TComposeRow>& rows, const QString& code9) {
    const TVehicleKind& kind = vehicleKind(code9);
    const QChar newUsed = newUsedOf(kind, code9);
    QString brand;
    bool branded = false;
    QString firstBrand;
    // The starting values mark "nothing seen": after one value the minimum and maximum are equal,
    // and with none the maximum stays -1 and the phrase is omitted. Years 2008 and 2011 give "2008
    // - 2011 годов выпуска", while 2010 alone gives "2010 года выпуска". A stored -1 also counts
    // as no value, so it cannot upset the limits.
    int minYear = 9999, maxYear = -1;
    double minVolume = 1e100, maxVolume = -1, minPower = 1e100, maxPower = -1;
    int count = 0;
    for (const TComposeRow& row : rows) {
        if (!row.hasData)
            continue;
        ++count;
        if (const QString name = row.value(u"NAMEMRKCAR"_s).trimmed(); !name.isEmpty()) {
            if (!branded) {
                branded = true;
                firstBrand = name;
                brand = u"марки \""_s + name + u'"';
            } else if (name != firstBrand) {
                // firstBrand stays as it was, so once two brands differ the wording remains
                // "разных марок" even if later rows carry the first brand again.
                brand = u"разных марок"_s;
            }
        }
        bool ok = false;
        if (const int year = row.value(u"YEAR"_s).trimmed().toInt(&ok); ok && year != -1) {
            minYear = std::min(minYear, year);
            maxYear = std::max(maxYear, year);
        }
        if (const std::optional<double> v = numberIn(row.value(u"OBEM"_s)); v && *v != -1) {
            minVolume = std::min(minVolume, *v);
            maxVolume = std::max(maxVolume, *v);
        }
        if (const std::optional<double> p = numberIn(row.value(u"PRIM"_s)); p && *p != -1) {
            minPower = std::min(minPower, *p);
            maxPower = std::max(maxPower, *p);
        }
    }
    int form = 0;
    QString countWords;
    IntToWords(count, kind.gender, form, countWords);
    // The form picks one of the three endings, so it is held to 0 to 2 to keep the array index in
    // range.
    form = std::clamp(form, 0, 2);
    QString words = QString::fromUtf16(kind.stem).isEmpty()
                        ? QString::fromUtf16(kind.endings[size_t(form)])
                        : QString::fromUtf16(kind.stem) + QString::fromUtf16(kind.endings[size_t(form)]);
    words += QString::fromUtf16(kind.after);
    if (newUsed == u'1')
        words = (form == 0 ? u"новый "_s : u"новых "_s) + words;
    else if (newUsed == u'9')
        words += u" б/у"_s;
    if (count > 1)
        words = countWords.trimmed() + u' ' + words;
    QString first = words + u' ' + brand;
    if (!first.isEmpty())
        first[0] = first[0].toUpper();
    QStringList out = {first};
    // The shortest form that reads back as the same number is printed, so a stored "1598.00" comes
    // out as 1598.
    const auto num = [](double x) { return QString::number(x, 'g', QLocale::FloatingPointShortest); };
    QString second;
    if (minYear == maxYear)
        second = QString::number(minYear) + u" года выпуска"_s;
    else if (maxYear != -1)
        second = QString::number(minYear) + u" - "_s + QString::number(maxYear) + u" годов выпуска"_s;
    if (minVolume == maxVolume)
        second += u" объем двигателя - "_s + num(minVolume);
    else if (maxVolume != -1)
        second += u" объемом двгателя от "_s + num(minVolume) + u" до "_s + num(maxVolume);
    if (!second.trimmed().isEmpty())
        out << second;
    QString third;
    if (minPower == maxPower)
        third = u"мощностью "_s + num(minPower) + u" л.с."_s;
    else if (maxPower != -1)
        third = u"мощностью от "_s + num(minPower) + u" до "_s + num(maxPower) + u" л.с."_s;
    if (!third.trimmed().isEmpty())
        out << third;
    return lines(out);
}

std::optional<QString> composeRows(const std::vector<TComposeRow>& rows, const QString& commodityCode,
                                   int detail, int kind) {
    if (rows.empty())
        return std::nullopt;
    // A negative `detail` leaves the choice to the user's setting, with the summary as the default
    // when there are no settings. A single row is always described in detail, whatever the caller
    // or the setting asks for.
    if (detail < 0) {
        const TSettings* settings = Settings();
        detail = settings && settings->SetSpecial->FullCopyAvto->Value ? 1 : 0;
    }
    if (rows.size() == 1)
        detail = 1;
    // Nine characters, padded with blanks, let newUsedOf read its place in the code even when the
    // code is short or empty; a blank there means neither new nor used.
    const QString code9 = commodityCode.left(9).leftJustified(9, u' ');
    switch (kind) {
        case 0:
        case 1:
            return composeVehicleList(rows);
        case 8:
            return composeTransitDocuments(rows);
        case 3:
            return detail > 0 ? composeCarsInDetail(rows, code9) : composeCarsSummary(rows, code9);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<QString> ComposeVehicleDescription(TLTable& source, int goods, const QString& commodityCode,
                                                 int detail, int kind) {
    if (kind != 0 && kind != 1 && kind != 3 && kind != 8)
        return std::nullopt;
    TBackRowsUse use(source);
    if (!use.ok())
        return std::nullopt;
    use.order(u"GRAFA"_s);
    const QString key = BackRowKey(goods, kind);
    source.SetScope(key, key);
    // The skip column may be absent from the table, in which case no row is treated as skipped.
    const bool hasSkip = source.FieldNum(u"SKIP_PRT"_s) > 0;
    std::vector<TComposeRow> rows;
    for (source.GoTop(); !source.Eof(); source.Skip(1)) {
        if (source.IsDeleted())
            continue;
        const QString data = source.GetText(u"FIELD_DATA"_s);
        // The lambda keeps its own copy of the memo text, because by the time the composer asks
        // for values the table has moved on from this record.
        rows.push_back({[data](const QString& name) { return ExtractLineValue(data, name); },
                        hasSkip && source.GetLogical(u"SKIP_PRT"_s), !data.isEmpty()});
    }
    return composeRows(rows, commodityCode, detail, kind);
}

// Reads either a back table, recognised by its FIELD_DATA column and limited to the rows of the
// item and kind, or a temporary table with one column per value. The temporary table is read
// whole, so the caller must have filled it for the right item and kind; `goods` plays no part
// there. An inactive source gives nullopt.
std::optional<QString> ComposeVehicleDescription(TSouz& source, int goods, const QString& commodityCode,
                                                 int detail, int kind) {
    if ((kind != 0 && kind != 1 && kind != 3 && kind != 8) || !source.active())
        return std::nullopt;
    const bool backTable = source.findField(u"FIELD_DATA"_s) != nullptr;
    // A back table without its row key cannot keep to the kind's rows.
    if (backTable && source.tagOrder(u"GRAFA"_s) <= 0)
        return std::nullopt;
    const int order = source.activeOrder();
    const QString low = source.scopeTop(), high = source.scopeBottom();
    const uint32_t at = source.recNo();
    // Controls bound to the dataset would otherwise follow the walk from record to record.
    source.disableControls();
    std::vector<TComposeRow> rows;
    try {
        if (backTable) {
            source.setIndexName(u"GRAFA"_s);
            const QString key = BackRowKey(goods, kind);
            source.setScope(key, key);
        }
        vcl::Field* skip = source.findField(u"SKIP_PRT"_s);
        for (source.first(); !source.eof(); source.next()) {
            if (backTable) {
                const QString data = source.findField(u"FIELD_DATA"_s)->text();
                rows.push_back({[data](const QString& name) { return ExtractLineValue(data, name); },
                                skip && skip->asBoolean(), !data.isEmpty()});
                continue;
            }
            // The temporary table: trimmed column texts, dates in the short date format.
            QHash<QString, QString> values;
            for (int i = 0; i < source.fieldCount(); ++i) {
                vcl::Field* f = source.field(i);
                QString text = f->text().trimmed();
                if (f->dataType() == 'D') {
                    rtl::DateTime date = 0;
                    // A date column's text is taken as eight digits, year first: "20240305" is
                    // split into 2024, 03 and 05 and rewritten in the short date format. Any other
                    // length or an impossible date leaves the value empty, so no broken date gets
                    // printed.
                    text = text.size() == 8 && rtl::tryEncodeDate(text.left(4).toInt(), text.mid(4, 2).toInt(),
                                                                 text.mid(6, 2).toInt(), date)
                               ? rtl::dateToStr(date)
                               : QString();
                }
                // Names are put in upper case here and again at lookup, so the composers find a
                // column however its name is written.
                values.insert(f->fieldName().toUpper(), text);
            }
            rows.push_back({[values](const QString& name) { return values.value(name.toUpper()); },
                            skip && skip->asBoolean(), true});
        }
    } catch (...) {
        // An exception must not leave the controls switched off, so they are enabled before it is
        // passed on.
        source.enableControls();
        throw;
    }
    if (backTable) {
        source.setActiveOrder(order);
        source.setScope(low, high);
    }
    if (at > 0)
        source.go(at);
    source.enableControls();
    return composeRows(rows, commodityCode, detail, kind);
}

// Works on rows already in memory. They are taken as belonging to one goods item, so `goods` is
// ignored and the caller must pass that item's table.
std::optional<QString> ComposeVehicleDescription(TBackTable& source, int goods, const QString& commodityCode,
                                                 int detail, int kind) {
    Q_UNUSED(goods);
    if (kind != 0 && kind != 1 && kind != 3 && kind != 8)
        return std::nullopt;
    std::vector<TComposeRow> rows;
    for (int i = 1; i <= source.RowCount(); ++i) {
        TBackDataItem* item = source.DataItem(i);
        if (!item || item->IsEmptyRow())
            continue;
        // Here the lambda holds a pointer to the row, not a copy of its text; the row has to stay
        // in place until composeRows returns, which it does within this call. Empty rows were
        // passed over above, so hasData is simply true.
        rows.push_back({[item](const QString& name) { return item->GetField(name); }, item->SkipPrint, true});
    }
    return composeRows(rows, commodityCode, detail, kind);
}
