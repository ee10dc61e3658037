// The store of an organisation block into the shared organisation books: the book by role, movement and
// country, the columns each writer sets in the domestic and the foreign book, the columns set directly
// and the conditions they follow, the errors of a book that lacks a column the store needs, and the
// principal's accounts stored after it.
#include "model/declaration/FirmLabel.h"

#include "BooksTestSupport.h"
#include "FirmLabelTestSupport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Schet.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace firmtest;

// A text in every item a book takes, each one of its own; the country is the caller's.
void fillAll(TFirmLabel& b) {
    // Codes of the looked-up boxes go in directly: a lookup in a book the test has not made would undo them.
    const std::pair<TSpravPart*, QString> codes[] = {
        {b.Country_g->Code(), u"643"_s},
        {b.Country_g->NameValue(), u"РОССИЯ"_s},
        {b.RTN->Code(), u"10005000"_s},
        {b.UdLic->CodeVid->Code(), u"21"_s},
    };
    for (const auto& [part, text] : codes)
        part->SetTextDirect(text);
    // Some texts are shaped to show a conversion: the city has blanks at both ends, the licence
    // number has a leading zero and the dates are written day first.
    const std::pair<TValue*, QString> texts[] = {
        {b.Index, u"101000"_s},
        {b.City, u"  Тверь "_s},
        {b.Adress, u"ул. Мира, 1"_s},
        {b.Street, u"Мира"_s},
        {b.Tel, u"1112233"_s},
        {b.Fax, u"4445566"_s},
        {b.Name, u"ООО \"Вега\""_s},
        {b.Through, u"через ООО Альфа"_s},
        {b.LicN, u"0123"_s},
        {b.LicNK, u"045"_s},
        {b.LicD, u"15.01.2003"_s},
        {b.LicNC, u"7"_s},
        {b.Okpo, u"12345678"_s},
        {b.Kateg, u"38"_s},
        {b.Soato, u"45286"_s},
        {b.Inn, u"5012345678"_s},
        {b.Name_g, u"ООО \"Головная\""_s},
        {b.Adress_g, u"ул. Ленина, 2"_s},
        {b.Tel_g, u"9998877"_s},
        {b.fkn_g, u"77"_s},
        {b.NKUch, u"10005/1"_s},
        {b.DKUch, u"01.02.2003"_s},
        {b.KPP, u"501201001"_s},
        {b.OGRN, u"1025000000001"_s},
        {b.RTN->AkkredSv(), u"0001"_s},
        {b.UdLic->CodeVid->NameValue(), u"ПАС"_s},
        {b.UdLic->Number, u"Паспорт"_s},
        {b.UdLic->SerNumber, u"45 01"_s},
        {b.UdLic->Name, u"123456"_s},
        {b.UdLic->DateFrom, u"01.01.2000"_s},
        {b.UdLic->Key, u"ОВД"_s},
        // Last: the head organisation's index and city are what an item state update clears.
        {b.Index_g, u"170000"_s},
        {b.City_g, u"Москва"_s},
    };
    for (const auto& [value, text] : texts)
        value->SetText(text);
    // The ISKAG column follows this flag: T with it, F in the test that leaves it unset.
    b.IsKontragent->SetAsBoolean(true);
}

// Makes the domestic book REG_TI and the foreign book REG_IN, lets a block store itself and reads
// the records back. The two members hold what is needed to read each book again, and they are
// valid once a test has made the books.
class FirmLabelStoreTest : public declarationtest::BooksTest {
  protected:
    // Both books with every column and no record, so that a column left out shows as blank.
    void makeFullBooks() {
        // Called again for each case, so that a record left by the previous one is neither found
        // by the store nor counted by the checks.
        regTi_ = makeBookFrom("REG_ALL", "REG_TI", kDomesticTags);
        regIn_ = makeBookFrom("REG_ALL", "REG_IN", kForeignTags);
    }
    // Reads the record of a book that must hold exactly one. With none it reports the failure and
    // returns an empty map, so the caller goes on with blank values instead of reading past the
    // end.
    QMap<QString, QString> only(const std::string& book, const QStringList& columns) {
        const auto all = records(book, columns);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? QMap<QString, QString>() : all[0];
    }
    std::string regTi_, regIn_;
};

TEST_F(FirmLabelStoreTest, ColumnsOfEachWriterInEachBook) {
    // Writers: firm into the domestic book (a principal), firm into the foreign book (a sender of an
    // import), carrier into either book by its country, declarant, person of the settlement.
    const struct Writer {
        // A writer's position in this table also picks its entry in the foreign list and its
        // character in every column's string. A new writer needs an addition in all three places,
        // or the index runs past the end.
        const char* what;
        uint8_t role;
        bool import;
        QString code, country;
    } writers[] = {
        {"firm, domestic", 6, false, u"276"_s, u"ГЕРМАНИЯ"_s},
        {"firm, foreign", 1, true, u"276"_s, u"ГЕРМАНИЯ"_s},
        {"carrier, domestic", 3, false, u"643"_s, u"РОССИЯ"_s},
        {"carrier, foreign", 3, false, u"276"_s, u"ГЕРМАНИЯ"_s},
        {"declarant", 4, false, u"276"_s, u"ГЕРМАНИЯ"_s},
        {"settlement", 5, false, u"276"_s, u"ГЕРМАНИЯ"_s},
    };
    // Tells for each writer whether the foreign book is the one expected to gain the record.
    const bool foreign[] = {false, true, false, true, false, false};
    // Column, text, and by writer in the order above whether it is written ('y').
    const struct Column {
        // A column may stand here several times with different texts for different writers. The
        // licence is one such: the series is padded to five characters and followed by a slash and
        // the number, so 0123 and 045 give "0123 /45", while the declarant keeps the zero and gets
        // "0123 /045". Dates turn from 15.01.2003 into 20030115, and office 7 is right-aligned to
        // five characters. INN_SUBJ is not filled by fillAll: it holds the owner's INN.
        QString name, text;
        const char* by;
    } columns[] = {
        {u"INN_SUBJ"_s, u"7701234567"_s, "yyyyyy"},
        {u"INDEX"_s, u"101000"_s, "yyyyyy"},
        {u"SITI"_s, u"  Тверь"_s, "yyyyyy"},  // as typed; the full address trims its parts
        {u"ADRESS"_s, u"ул. Мира, 1"_s, "yyyyyy"},
        {u"STREET"_s, u"Мира"_s, "yyyyyy"},
        {u"FULL_ADR"_s, u"101000 Тверь ул. Мира, 1"_s, "..yyyy"},
        {u"TELEFON"_s, u"1112233"_s, "yyyyyy"},
        {u"TELEFAX"_s, u"4445566"_s, "yyyyyy"},
        {u"ZAYV"_s, u"ООО \"Вега\""_s, "yyyyyy"},
        {u"THROUGH"_s, u"через ООО Альфа"_s, "yyyyyy"},
        {u"NAME"_s, u"ВЕГА"_s, "yyyyyy"},
        {u"GR_14K"_s, u"0123 /45"_s, "yyyy.y"},
        {u"GR_14K"_s, u"0123 /045"_s, "....y."},
        {u"ISDECLRNT"_s, u"T"_s, "yyyyyy"},
        {u"DATR"_s, u"20030115"_s, "yyyyyy"},
        {u"GR_14C"_s, u"    7"_s, "yyyyyy"},
        {u"NOMR3"_s, u"12345678"_s, "yyyyyy"},
        {u"NOMR1"_s, u"38"_s, "yyyyyy"},
        {u"NOMR2"_s, u"45286"_s, "yyyyyy"},
        {u"INN"_s, u"5012345678"_s, "yyyyyy"},
        {u"COUNTRY"_s, u"ГЕРМАНИЯ"_s, ".y.y.."},
        {u"COD_CNTRY"_s, u"276"_s, ".y.y.."},
        {u"ISDOVERIT"_s, u"T"_s, "y....."},
        {u"ISDOVERIT"_s, u"F"_s, ".y...."},
        {u"ZAYV_"_s, u"ООО \"Головная\""_s, "y.y.yy"},
        {u"COUNTRYKOD"_s, u"643"_s, "y.y.yy"},
        {u"COUNTRY"_s, u"РОССИЯ"_s, "y.y.yy"},
        {u"INDEX_"_s, u"170000"_s, "y.y.yy"},
        {u"SITI_"_s, u"Москва"_s, "y.y.yy"},
        {u"ADRESS_"_s, u"ул. Ленина, 2"_s, "y.y.yy"},
        {u"FULL_ADR_"_s, u"170000 Москва ул. Ленина, 2"_s, "y.y.yy"},
        {u"TELEFON_"_s, u"9998877"_s, "y.y.yy"},
        {u"FKN_"_s, u"77"_s, "y.y.yy"},
        {u"NKUCH"_s, u"10005/1"_s, "y.y.yy"},
        {u"DKUCH"_s, u"20030201"_s, "y.y.yy"},
        {u"KPP"_s, u"501201001"_s, "y.y.yy"},
        {u"OGRN"_s, u"1025000000001"_s, "y.y.yy"},
        {u"ISHEADFIRM"_s, u"T"_s, "y.y.yy"},
        {u"RTN_KT"_s, u"10005000"_s, "y.y.yy"},
        {u"RTN_NK"_s, u"0001"_s, "y.y.yy"},
        {u"P_DOCCODE"_s, u"21"_s, "yyyyyy"},
        {u"P_ABBREV"_s, u"ПАС"_s, "yyyyyy"},
        {u"P_DOCUM"_s, u"Паспорт"_s, "yyyyyy"},
        {u"P_SERIA"_s, u"45 01"_s, "yyyyyy"},
        {u"P_NDOCUM"_s, u"123456"_s, "yyyyyy"},
        {u"P_DFROM"_s, u"20000101"_s, "yyyyyy"},
        {u"P_ORG"_s, u"ОВД"_s, "yyyyyy"},
        {u"ISMOVER"_s, u"T"_s, "..yy.."},
        {u"ISKAG"_s, u"T"_s, "yyyyyy"},
    };
    // Repeated columns are listed once, so that each is read and compared a single time per
    // writer.
    QStringList names;
    for (const Column& c : columns)
        if (!names.contains(c.name))
            names << c.name;

    rtl::ScriptedQuestioner user;  // no answers: a question fails the test
    for (size_t w = 0; w < std::size(writers); ++w) {
        const Writer& writer = writers[w];
        makeFullBooks();
        {
            FirmDoc doc(writer.import, false);
            auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), writer.role);
            fillAll(*block);
            // The country differs from the head organisation's for most writers, which shows where
            // COUNTRY is taken from: the declarant has ГЕРМАНИЯ here, but its domestic record must
            // say РОССИЯ. Both parts are set directly so that no lookup changes them.
            block->Country->Code()->SetTextDirect(writer.code);
            block->Country->NameValue()->SetTextDirect(writer.country);
            ASSERT_TRUE(block->StoreInReference(2)) << writer.what;
        }
        QMap<QString, QString> expected;
        // Every column starts as blank and just the marked ones get a text, so a column written by
        // a writer that should leave it alone fails the test too.
        for (const QString& name : names)
            expected[name] = QString();
        for (const Column& c : columns)
            if (c.by[w] == 'y')
                expected[c.name] = c.text;
        const QMap<QString, QString> written = only(foreign[w] ? regIn_ : regTi_, names);
        for (const QString& name : names)
            EXPECT_EQ(written.value(name), expected[name]) << writer.what << ", " << name.toStdString();
        // The other book must stay without a record, which rules out a store into both.
        EXPECT_TRUE(records(foreign[w] ? regTi_ : regIn_, names).empty()) << writer.what << ": one book only";
    }
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(FirmLabelStoreTest, BookByRoleMovementAndCountry) {
    enum Book { None, Domestic, Foreign };
    const struct Case {
        // For roles 1 and 2 the movement decides first and the country is ignored: role 1 goes to
        // the foreign book on import and the domestic one on export, role 2 the other way round.
        // The country counts when the document is neither, and a blank one means domestic. A name
        // is matched regardless of case and leading blanks. Roles 0, 4 and 5 stay domestic even
        // with a foreign country.
        uint8_t role;
        bool import, exportDoc;
        QString code, country;
        Book book;
    } cases[] = {
        {1, false, true, u"276"_s, {}, Domestic},
        {1, true, false, u"643"_s, {}, Foreign},
        {1, false, false, u"643"_s, {}, Domestic},
        {1, false, false, {}, u"  российская федерация"_s, Domestic},
        {1, false, false, {}, {}, Domestic},
        {1, false, false, {}, u"БЕЛАРУСЬ"_s, Foreign},
        {1, false, false, u"112"_s, u"РОССИЯ"_s, Foreign},  // a code outweighs the name
        {2, true, false, u"276"_s, {}, Domestic},
        {2, false, true, u"643"_s, {}, Foreign},
        {2, false, false, u"276"_s, {}, Foreign},
        {0, true, false, u"276"_s, {}, Domestic},
        {4, true, false, u"276"_s, {}, Domestic},
        {5, false, true, u"276"_s, {}, Domestic},
        {7, false, false, u"643"_s, {}, None},  // no book for a role above the principal
    };
    for (const Case& c : cases) {
        makeFullBooks();
        {
            FirmDoc doc(c.import, c.exportDoc);
            auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), c.role);
            block->Name->SetText(u"ООО Вега"_s);
            // Direct setting keeps combinations that a lookup could change, such as code 112
            // beside the name РОССИЯ.
            block->Country->Code()->SetTextDirect(c.code);
            block->Country->NameValue()->SetTextDirect(c.country);
            // Without a book for the role the store returns false, and both counts below must then
            // be zero.
            EXPECT_EQ(block->StoreInReference(2), c.book != None);
        }
        const std::string what =
            std::to_string(c.role) + " " + c.code.toStdString() + c.country.toStdString();
        EXPECT_EQ(records(regTi_, {u"ZAYV"_s}).size(), c.book == Domestic ? 1u : 0u) << what;
        EXPECT_EQ(records(regIn_, {u"ZAYV"_s}).size(), c.book == Foreign ? 1u : 0u) << what;
    }
}

TEST_F(FirmLabelStoreTest, ColumnsSetDirectlyFollowTheirConditions) {
    const struct Case {
        // Each case changes one thing in a block that has just a name and an INN, then checks a
        // single column of the domestic book. An empty expected text means that the column stays
        // blank.
        const char* what;
        uint8_t role;
        std::function<void(TFirmLabel&)> fill;
        QString column, expected;
    } cases[] = {
        {"the owner's own INN", 0, [](TFirmLabel& b) { b.Inn->SetText(u"7701234567"_s); }, u"INN_SUBJ"_s, {}},
        {"no licence", 0, [](TFirmLabel& b) { b.LicNK->SetText(u"0"_s); }, u"GR_14K"_s, {}},
        {"no licence, no mark", 0, [](TFirmLabel& b) { b.LicNK->SetText(u"0"_s); }, u"ISDECLRNT"_s, {}},
        {"declarant without licence", 4, [](TFirmLabel&) {}, u"ISDECLRNT"_s, u"T"_s},
        {"licence number only", 0, [](TFirmLabel& b) { b.LicNK->SetText(u"12"_s); }, u"GR_14K"_s,
         u"     /12"_s},
        {"long licence series cut", 0,
         [](TFirmLabel& b) {
             // The series is cut to five characters, so 1234567 and 3 give "12345/3". With a
             // number alone, the five places of the series are blanks before the slash.
             b.LicN->SetText(u"1234567"_s);
             b.LicNK->SetText(u"3"_s);
         },
         u"GR_14K"_s, u"12345/3"_s},
        {"licence date no date", 0, [](TFirmLabel& b) { b.LicD->SetText(u"б/д"_s); }, u"DATR"_s, {}},
        {"registration date no date", 0, [](TFirmLabel& b) { b.DKUch->SetText(u"б/д"_s); }, u"DKUCH"_s, {}},
        {"licence office zero", 0, [](TFirmLabel& b) { b.LicNC->SetText(u"0"_s); }, u"GR_14C"_s, {}},
        {"subdivision by the flag", 0, [](TFirmLabel& b) { b.IsPodrazd->SetAsBoolean(true); },
         u"ISHEADFIRM"_s, u"T"_s},
        {"no head organisation", 0, [](TFirmLabel&) {}, u"ISHEADFIRM"_s, u"F"_s},
        {"not a principal", 0, [](TFirmLabel&) {}, u"ISDOVERIT"_s, u"F"_s},
        {"no counterparty", 0, [](TFirmLabel&) {}, u"ISKAG"_s, u"F"_s},
    };
    rtl::ScriptedQuestioner user;
    for (const Case& c : cases) {
        makeFullBooks();
        {
            FirmDoc doc(false, false);
            auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), c.role);
            block->Name->SetText(u"ООО Вега"_s);
            block->Inn->SetText(u"5012345678"_s);
            // Runs after the common name and INN are in, so a case can replace them; the first one
            // puts the owner's own INN in place of the usual one.
            c.fill(*block);
            ASSERT_TRUE(block->StoreInReference(2)) << c.what;
        }
        EXPECT_EQ(only(regTi_, {c.column}).value(c.column), c.expected) << c.what;
    }

    // A record already marked as a subdivision keeps the mark when a store without a head comes over it.
    makeFullBooks();
    FirmDoc doc(false, false);
    auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 0);
    block->Name->SetText(u"ООО Вега"_s);
    block->Inn->SetText(u"5012345678"_s);
    // The head organisation's name is what sets the subdivision mark in the first store; the flag
    // IsPodrazd is not touched here.
    block->Name_g->SetText(u"ООО Головная"_s);
    ASSERT_TRUE(block->StoreInReference(2));
    block->Name_g->SetText(QString());
    vcl::ScriptedDialogs dialogs;
    // Answers the question raised by the second store, since the first has already put this
    // organisation into the book.
    dialogs.press(u"Да"_s);
    ASSERT_TRUE(block->StoreInReference(2));
    // Reading through only also proves that the second store updated the record and did not append
    // another.
    const auto head = only(regTi_, {u"ISHEADFIRM"_s, u"ZAYV_"_s});
    EXPECT_EQ(head.value(u"ISHEADFIRM"_s), u"T"_s);
    EXPECT_EQ(head.value(u"ZAYV_"_s), u"ООО Головная"_s) << "a blank item erases nothing";
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(FirmLabelStoreTest, MissingColumnTheStoreNeedsIsAnErrorAndWritesNothing) {
    const struct Case {
        // In the first case the role 1 block has neither a movement nor a country and so goes to
        // the domestic book; in the second the import sends it to the foreign one.
        const char* what;
        std::string book;
        bool import;
    } cases[] = {
        {"identity document date into a book without P_DFROM", "REG_TI", false},
        {"foreign book without ZAYV to look the name up in", "REG_IN", true},
    };
    for (const Case& c : cases) {
        // Each book starts with one record whose city is Москва, the state that the failed store
        // must leave behind. The key column differs between the two books.
        const std::string book =
            makeBookFrom("REG_BARE", c.book, {{"INN", c.book == "REG_TI" ? "INN" : "INN_SUBJ"}});
        FirmDoc doc(c.import, false);
        auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 1);
        block->Name->SetText(u"ООО Вега"_s);
        block->Inn->SetText(u"5012345678"_s);
        block->City->SetText(u"Тверь"_s);
        // In the domestic case this date is what calls for the missing column P_DFROM.
        block->UdLic->DateFrom->SetText(u"01.01.2000"_s);
        EXPECT_THROW(block->StoreInReference(2), vcl::DatabaseError) << c.what;
        // The block's city is Тверь, so a record changed before the error would show it, and an
        // appended one would raise the count.
        const auto all = records(book, {u"INN"_s, u"SITI"_s});
        ASSERT_EQ(all.size(), 1u) << c.what << ": no half-written record";
        EXPECT_EQ(all[0].value(u"SITI"_s), u"Москва"_s) << c.what;
    }
    // The book was closed after the error: a store it can take goes in.
    FirmDoc doc(false, false);
    // This block has no document date, so the same bare domestic book is enough for it. Role 0
    // leads to that book without a country.
    auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 0);
    block->Name->SetText(u"ООО Вега"_s);
    block->Inn->SetText(u"5012345678"_s);
    EXPECT_TRUE(block->StoreInReference(2));
    // The first case left its one record in this file, so a successful store makes two.
    EXPECT_EQ(records(dir.file("REG_TI.DBF"), {u"INN"_s}).size(), 2u);
}

TEST_F(FirmLabelStoreTest, Principal_AccountsStoredAfterTheOrganisation) {
    // The accounts book is made once and shared by all cases, so each case has to be judged by
    // what it adds.
    const std::string accounts = makeBookFrom("SHET_ORG", "SHET_ORG", {{"SCHET", "SHET"}}, "boxes/k43");
    // The third case relies on this book already holding an organisation with INN 7701234567.
    regTi_ = makeBook("REG_TI", kDomesticTags);
    regIn_ = makeBook("REG_IN", kForeignTags);
    const struct Case {
        const char* what;
        // The mode is passed to the store. With 2 the new organisations go in without a question;
        // with 1 the known organisation makes the store return false, still without asking.
        QString inn, rub, val;
        int mode;
        bool stored;
        QStringList added;  // account, INN and mark of each record the accounts book gains
    } cases[] = {
        {"both", u"5012345678"_s, u"40702810000000000009"_s, u"40702840000000000008"_s, 2, true,
         {u"40702810000000000009|5012345678|R"_s, u"40702840000000000008|5012345678|V"_s}},
        {"no currency account", u"5012345679"_s, u"40702810000000000007"_s, QString(), 2, true,
         {u"40702810000000000007|5012345679|R"_s}},
        {"organisation known, silent", u"7701234567"_s, u"40702810000000000006"_s, QString(), 1, false, {}},
    };
    rtl::ScriptedQuestioner user;  // no answers: neither store may ask
    const QStringList columns = {u"SHET"_s, u"INN"_s, u"PRIZR"_s};
    for (const Case& c : cases) {
        // Remembers where the new records will begin, since earlier cases have left theirs in the
        // book.
        const size_t before = records(accounts, columns).size();
        FirmDoc doc(false, false);
        auto* principal = new TCarrier(u"tzGR50"_s, &doc, box50());
        principal->Name->SetText(u"ООО Принципал"_s);
        principal->Inn->SetText(c.inn);
        principal->Rub->Schet()->SetText(c.rub);
        principal->Val->Schet()->SetText(c.val);
        // The accounts depend on the organisation: when its store returns false, the account typed
        // in the third case must not reach the accounts book.
        EXPECT_EQ(principal->StoreInReference(c.mode), c.stored) << c.what;
        // The store passes the principal's INN on to the rouble account. The test never sets it
        // there, so it stays blank when nothing is stored.
        EXPECT_EQ(principal->Rub->INN()->GetText(), c.stored ? c.inn : QString()) << c.what;
        const auto all = records(accounts, columns);
        QStringList added;
        // Records are compared in the order they were added: the rouble account with mark R, then
        // the currency account with mark V. A blank currency account adds no record, as the second
        // case shows.
        for (size_t i = before; i < all.size(); ++i)
            added << QStringList{all[i][u"SHET"_s], all[i][u"INN"_s], all[i][u"PRIZR"_s]}.join(u'|');
        EXPECT_EQ(added, c.added) << c.what;
    }
    EXPECT_TRUE(user.questions().empty());
}

}  // namespace
