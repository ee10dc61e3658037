/*
 * Checks permission items without files or a window: each item is built in memory, asked for its
 * texts against a context of direction, country and two letters, and compared with literal
 * strings. Further tests cover the joining of a two-part issuer name, the storing of the required
 * flag as a field ended by a bar, the threshold notes by mode, and the factory that makes an item
 * for a tab number. The expected strings are exact, including leading and trailing blanks.
 */
#include "refdata/tariff/PermissionItems.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

TRateItemContext measureContext(bool import, const QString& country = u"643"_s, QChar develop = u' ',
                                QChar prefer = u' ') {
    // The helper takes the development letter before the preference letter, while the aggregate
    // wants them the other way round. Both are QChar, so a swap here would still compile and only
    // the origin cases would show it.
    return TRateItemContext{import, country, prefer, develop};
}

// Builds an item ready for the table. Required is set first, so the optional setter sees it and
// may change it; an empty std::function tests false and is skipped, because calling it would
// throw.
template <class Item>
std::unique_ptr<TPermissionItem> measureItem(bool required, const std::function<void(Item&)>& set = {}) {
    auto item = std::make_unique<Item>();
    item->Required = required;
    if (set)
        set(*item);
    return item;
}

TEST(PermissionItems, StatusIssuerAndNoteTexts) {
    // The returned setters run after this lambda has ended, so they capture its arguments by copy;
    // references would dangle.
    const auto lcn = [](const QStringList& countries, const QString& permit, bool dualUse) {
        return [=](TLcnItemInfo& i) {
            // An empty list asks for the licence whatever the country. Otherwise the context's
            // country must be listed: with 643, the list 112, 643 requires it and 112 alone does
            // not.
            i.Countries = countries;
            i.PermitText = permit;
            i.DualUse = dualUse;
        };
    };
    // Two blanks demand the certificate without a letter match. With РН listed, development letter
    // Р requires it, but С does not, although the preference letter Р is listed: a development
    // letter that is not blank decides alone.
    const auto native = [](const QString& letters) { return [=](TNativeItemInfo& i) { i.CountryLetters = letters; }; };
    // The digit selects the office named in the note, and 4 leaves the note empty. The note
    // depends neither on Required nor on the direction.
    const auto authority = [](QChar a) { return [=](TCodesItemInfo& i) { i.Authority = a; }; };
    // Codes are parted by bars, and a leading tilde turns the list into exceptions: for country
    // 643, ~643|112 lifts the ban and ~112|804 imposes it. The word all is accepted in either
    // case.
    const auto ban = [](const QString& countries) { return [=](TZapretItemInfo& i) { i.Countries = countries; }; };
    // The 11 characters of the status prefix and these 70 letters make 81, so left(81) in the
    // table still keeps the whole permit.
    const QString longPermit(70, u'Л');
    struct Case {
        const char* name;
        std::unique_ptr<TPermissionItem> item;
        TRateItemContext context;
        QString status;
        bool required;
        QString note;
    };
    Case cases[] = {
        {"base duty not required", measureItem<TBPoshItemInfo>(false), measureContext(true), u"Применимы"_s, false, {}},
        {"base duty required", measureItem<TBPoshItemInfo>(true), measureContext(true), u"НЕПРИМЕНИМЫ"_s, false, {}},
        {"base duty on export", measureItem<TBPoshItemInfo>(false), measureContext(false), u"НЕПРИМЕНИМЫ"_s, false, {}},
        {"licence", measureItem<TLcnItemInfo>(true, lcn({}, u"лицензия"_s, false)), measureContext(true),
         u" Требуется лицензия"_s, true, {}},
        {"licence, long permit", measureItem<TLcnItemInfo>(true, lcn({}, longPermit, true)), measureContext(false),
         (u" Требуется "_s + longPermit).left(81), true, u"(Внимание - ТОВАР ДВОЙНОГО ПРИМЕНЕНИЯ)"_s},
        {"licence for a listed country", measureItem<TLcnItemInfo>(true, lcn({u"112"_s, u"643"_s}, {}, false)),
         measureContext(true), u" Требуется "_s, true, {}},
        {"licence for another country", measureItem<TLcnItemInfo>(true, lcn({u"112"_s}, {}, false)),
         measureContext(true), u" Не требуется"_s, false, {}},
        {"licence not required", measureItem<TLcnItemInfo>(false), measureContext(true), u" Не требуется"_s, false, {}},
        {"safety", measureItem<TSafetyItemInfo>(true), measureContext(true), u" Требуется "_s, false, {}},
        {"safety on export", measureItem<TSafetyItemInfo>(true), measureContext(false), u" Не требуется"_s, false, {}},
        {"code, authority 1", measureItem<TCodesItemInfo>(true, authority(u'1')), measureContext(true),
         u" Требуется "_s, true, u"Классифицирует: ГТК России (Пр.484 от 7.08.95)"_s},
        {"code, authority 2", measureItem<TCodesItemInfo>(false, authority(u'2')), measureContext(true),
         u" Не требуется"_s, false, u"Классифицирует: Регион.тамож.упр-е (Пр.484 от 7.08.95)"_s},
        {"code, authority 3", measureItem<TCodesItemInfo>(true, authority(u'3')), measureContext(false),
         u" Не требуется"_s, true, u"Классифицирует: Таможня оформления (Пр.484 от 7.08.95)"_s},
        {"code, other authority", measureItem<TCodesItemInfo>(true, authority(u'4')), measureContext(true),
         u" Требуется "_s, true, {}},
        {"origin, no letters", measureItem<TNativeItemInfo>(true, native(u"  "_s)), measureContext(true),
         u" Требуется "_s, true, {}},
        {"origin, development letter listed", measureItem<TNativeItemInfo>(true, native(u"РН"_s)),
         measureContext(true, u"643"_s, u'Р', u'Н'), u" Требуется "_s, true, {}},
        {"origin, letter not listed", measureItem<TNativeItemInfo>(true, native(u"РН"_s)),
         measureContext(true, u"643"_s, u'С', u'Р'), u" Не требуется"_s, false, {}},
        {"origin, blank development: preference letter", measureItem<TNativeItemInfo>(false, native(u"Н"_s)),
         measureContext(true, u"643"_s, u' ', u'Р'), u" Требуется "_s, true, {}},
        {"laboratory", measureItem<TTamLabItemInfo>(true), measureContext(true), u" Требуется "_s, false, {}},
        {"value control", measureItem<TValKontrItemInfo>(true), measureContext(true), u"Осуществляется"_s, false, {}},
        {"value control on export", measureItem<TValKontrItemInfo>(true), measureContext(false),
         u"Не осуществляется"_s, false, {}},
        {"ban of every country", measureItem<TZapretItemInfo>(true, ban(u"all"_s)), measureContext(true),
         u"Импорт товара запрещен"_s, true, u"Не зависит от страны происхождения"_s},
        {"ban without countries", measureItem<TZapretItemInfo>(true), measureContext(false),
         u"Экспорт товара запрещен"_s, true, {}},
        {"ban of listed countries", measureItem<TZapretItemInfo>(true, ban(u"112|643"_s)), measureContext(false),
         u"Экспорт товара запрещен"_s, true, u"Зависит от страны назначения"_s},
        {"ban of another country", measureItem<TZapretItemInfo>(true, ban(u"112"_s)), measureContext(true),
         u"На Импорт товара нет запрещений"_s, false, u"Зависит от страны происхождения"_s},
        {"ban of all but the first listed", measureItem<TZapretItemInfo>(true, ban(u"~643|112"_s)),
         measureContext(true), u"На Импорт товара нет запрещений"_s, false, u"Зависит от страны происхождения"_s},
        {"ban of all but others", measureItem<TZapretItemInfo>(true, ban(u"~112|804"_s)), measureContext(true),
         u"Импорт товара запрещен"_s, true, u"Зависит от страны происхождения"_s},
        {"no ban", measureItem<TZapretItemInfo>(false, ban(u"ALL"_s)), measureContext(true),
         u"На Импорт товара нет запрещений"_s, false, u"Не зависит от страны происхождения"_s},
    };
    // By reference, since a case owns its item through a unique_ptr and cannot be copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->DisplayText(c.context, 1), c.status);
        // Checked apart from the status because the two may differ: safety on import shows that it
        // is required yet answers false, and a code on export shows that it is not required yet
        // answers true.
        EXPECT_EQ(c.item->IsRequired(c.context), c.required);
        EXPECT_EQ(c.item->NoteText(c.context), c.note);
        EXPECT_TRUE(c.item->SecondText().isEmpty());
    }
}

// Trailing blanks of both parts are dropped first. A hyphen then left at the end of the first part
// marks a broken word, so it goes and the parts join directly; otherwise one blank parts them.
// That blank stays when the second part is empty, but an empty first part adds none.
TEST(PermissionItems, LicenceIssuerJoinsABrokenWord) {
    struct Case {
        QString name1, name2, text;
    } cases[] = {
        {u"Министерство эконо-  "_s, u"мики  "_s, u"Министерство экономики"_s},
        {u"Минпромторг  "_s, u"России "_s, u"Минпромторг России"_s},
        {QString(), u"ФСТЭК"_s, u"ФСТЭК"_s},
        {u"ФСБ"_s, QString(), u"ФСБ "_s},
    };
    for (const Case& c : cases) {
        TLcnItemInfo item;
        item.Issuer.Name1 = c.name1;
        item.Issuer.Name2 = c.name2;
        EXPECT_EQ(item.IssuerText(), c.text);
    }
    TNameBur name{u"a"_s, u"b"_s};
    // SetName replaces both parts: nothing of the old second part b remains, only the joining
    // blank after the new name.
    name.SetName(u"МВЭС России"_s);
    EXPECT_EQ(name.Text(), u"МВЭС России "_s);
    EXPECT_TRUE(TSafetyItemInfo().IssuerText().isEmpty());
}

TEST(PermissionItems, StoredFlagsAreWrittenAndCutOneFieldAtATime) {
    QString text;
    // One string is passed through three items, so each must append its own flag and bar and leave
    // the earlier fields alone.
    for (bool required : {true, false, true}) {
        TSafetyItemInfo item;
        item.Required = required;
        item.AppendText(text);
    }
    EXPECT_EQ(text, u"T|F|T|"_s);

    // For readable fields the flag starts as the opposite of the expected value, so a read that
    // changed nothing would fail. Blank or empty fields return false and must leave the flag as it
    // was.
    struct Case {
        QString field;
        bool before, result, after;
    } cases[] = {
        {u"T"_s, false, true, true},  {u"y"_s, false, true, true},   {u"t"_s, false, true, true},
        {u"Y"_s, false, true, true},  {u"F"_s, true, true, false},   {u"N"_s, true, true, false},
        {u"  "_s, true, false, true}, {QString(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        QString stored = c.field + u"|rest"_s;
        TTamLabItemInfo item;
        item.Required = c.before;
        EXPECT_EQ(item.FromText(stored), c.result);
        EXPECT_EQ(item.Required, c.after);
        // The field and its bar are cut off even when the flag could not be read, so that the next
        // item starts at its own field.
        EXPECT_EQ(stored, u"rest"_s);
    }
}

TEST(PermissionItems, ThresholdTextsByMode) {
    // Designated initializers must follow the order in which the members are declared, so these
    // cannot be sorted freely.
    TValueThresholds t{.Porog = 2.5, .UslOc = 10, .Lev1High = 100, .Lev1Low = 50, .Lev2Low = 20,
                       .Lev2High = 49.5, .LevGtk = 5, .Currency = u"U"_s, .UnitCode = u"166"_s, .UnitName = u"кг"_s};
    TValKontrItemInfo item;
    item.Thresholds = t;
    // The item is captured by reference, so the currency changed further down is seen by the last
    // call.
    const auto note = [&item](int mode) {
        item.Mode = mode;
        return item.NoteText(measureContext(true));
    };
    EXPECT_EQ(note(1), u"При цене менее 2.5 USD за кг\r декларант должен предоставить дополнительные документы, "
                       u"\rподтверждающие цену товара."_s);
    EXPECT_EQ(note(2), u"ЦЕНА ДЛЯ ВРЕМЕННОЙ (УСЛОВНОЙ) ОЦЕНКИ 10 USD за кг"_s);
    // The whole thresholds print without decimals, while 49.5 keeps its fraction.
    EXPECT_EQ(note(3), u"РАСПРЕДЕЛЕНИЕ ПОЛНОМОЧИЙ по контролю таможеной стоимости товаров  : Более 100 USD - ОТО и "
                       u"ТК таможни, акцизный пост ; от 50 USD до 100 USD - ОТСиВК таможни ; от 20 USD до 49.5 USD - "
                       u"ОТСиВК РТУ ; Менее 5 USD - ГТК России"_s);
    // A mode without a text gives an empty note rather than one of the others.
    EXPECT_TRUE(note(100).isEmpty());
    item.Thresholds.Currency = u"E"_s;
    EXPECT_EQ(note(2), u"ЦЕНА ДЛЯ ВРЕМЕННОЙ (УСЛОВНОЙ) ОЦЕНКИ 10 ЕВРО за кг"_s);
}

TEST(PermissionItems, EveryTabHasItsClass) {
    for (int tab = 0; tab < PermissionTabCount; ++tab) {
        SCOPED_TRACE(tab);
        std::unique_ptr<TPermissionItem> item = NewPermissionItem(tab);
        ASSERT_TRUE(item);
        // The pointer form of dynamic_cast yields null for another class, so the licence class is
        // proved for tabs 1 and 7 and ruled out for the rest.
        const bool licence = dynamic_cast<TLcnItemInfo*>(item.get()) != nullptr;
        EXPECT_EQ(licence, tab == 1 || tab == 7);
    }
    EXPECT_TRUE(dynamic_cast<TZapretItemInfo*>(NewPermissionItem(8).get()));
    EXPECT_TRUE(dynamic_cast<TValKontrItemInfo*>(NewPermissionItem(6).get()));
    // Numbers past either end give a null pointer, which callers have to test before use.
    EXPECT_FALSE(NewPermissionItem(9));
    EXPECT_FALSE(NewPermissionItem(-1));
}

}  // namespace
