// The texts built from the declaration's head and its goods lines: box 31's parts, the oil and gas
// excise, a DTS rate, box 7's reference, box 50 and the parties.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using xbase::Value;

// Checks the texts that read a declaration's head and goods lines, with HEAD open as SRC1 and
// GOODS as SRC2. SetUp leaves the head current, and onLine switches to a chosen goods line after
// writing the direction into the head. Most tests run a table of expressions and compare typed
// strings. Flags and field values set by one expression stay for the next ones in the same test,
// so the order of the cases matters.
class Declaration : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        // Both aliases are released first, since the tables made below are opened under them.
        closeAreas({"SRC1", "SRC2"});
        testsupport::makeDbfTable(
            file("HEAD"),
            {{"FKOD_ARC", 'C', 6}, {"FMESTO", 'N', 4}, {"FV1A", 'C', 2}, {"FV14K", 'C', 20}, {"FV54A", 'D', 8},
             {"FV7", 'C', 30}, {"FV50A", 'C', 10}, {"FV50B", 'C', 10}, {"FV50C", 'C', 10}, {"FV50D", 'C', 10},
             {"FV50E", 'C', 10}, {"FV2A", 'C', 10}, {"FV2B", 'C', 9}, {"FV2C", 'C', 60}, {"FV2D", 'C', 20},
             {"FV2E", 'C', 60}, {"FV2F", 'C', 20}, {"FV2K", 'C', 5}, {"FV2L", 'C', 12}, {"FV8A", 'C', 10},
             {"FV8B", 'C', 9}, {"FV8C", 'C', 60}, {"FV8D", 'C', 20}, {"FV8E", 'C', 60}, {"FV8F", 'C', 20},
             {"FV8K", 'C', 5}, {"FV8L", 'C', 12}, {"FV9A", 'C', 10}, {"FV9B", 'C', 60}, {"FV9BIND", 'C', 9},
             {"FV9C", 'C', 60}, {"FV9D", 'C', 20}, {"FV9F", 'C', 20}, {"FV9E", 'C', 5}, {"FV9L", 'C', 12}},
            {{"000042", "3", "ЭК", "10130/0012", "20240131", "введён", "А", "Б", "В", "Г", "Д", "11111111", "123456",
              "ООО Отправитель с очень длинным наименованием для проверки", "Москва", "ул. Тверская, д. 1, стр. 2",
              "Россия", "К2", "7701000001", "22222222", "654321", "Buyer GmbH", "Berlin", "Unter den Linden 1",
              "Deutschland", "К8", "", "33333333", "ООО Плательщик", "101000", "Мясницкая, 5", "Москва", "Россия",
              "К9", "7702000002"}});
        // The first two lines belong to document 000042. The third belongs to 000043 and is the
        // only one with FV448C filled, so it shows whether a check strays into another document.
        testsupport::makeDbfTable(file("GOODS"),
                                  {{"FKOD_ARC", 'C', 6}, {"NUMTOV", 'N', 3}, {"FV33", 'C', 10}, {"FV31F", 'C', 30},
                                   {"FV31G", 'C', 8}, {"FV31O", 'C', 60}, {"FV31P", 'C', 20}, {"FV47A4", 'C', 4},
                                   {"FV47B4", 'N', 12, 4}, {"FV47E4", 'C', 2}, {"FPRZN_47B4", 'C', 1},
                                   {"FSGA4", 'N', 10, 4}, {"FSGD4", 'N', 10, 4}, {"FV448C", 'C', 5}},
                                  {{"000042", "1", "2709001000", "  ящики деревянные", "12",
                                    "Нефть сырая марки Urals, поставка по договору от 01.01.2024", "Нефть", "1014",
                                    "1.2500", "ИУ", "K", "92.5000", "0", ""},
                                   {"000042", "2", "2203000000", "бутылки", "", "Пиво светлое", "Пиво марки", "", "0",
                                    "", "", "0", "1.5", ""},
                                   {"000043", "1", "8471300000", "", "", "", "", "", "0", "", "", "0", "0", "Т1"}});
        // STR(NUMTOV, 3) pads the number with blanks on the left, which keeps a document's lines
        // in numeric order within the character key.
        for (const auto& [name, key] : {std::pair{"HEAD", "FKOD_ARC"}, std::pair{"GOODS", "FKOD_ARC + STR(NUMTOV, 3)"}}) {
            sx_Use(file(name), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag("", "K", key, 0, false, "");
            sx_Close();
        }
        testsupport::makeDbfTable(file("Aktciz"), {{"KOD", 'C', 10}, {"SPETCMAR", 'L', 1}}, {{"2203000000", "T"}});
        sx_Use(file("Aktciz"), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag("", "KOD", "KOD", 0, false, "");
        sx_Close();
        rt.memvars().declarePublic("CNSIPATH") = Value::character(dir.path());
        rt.openTable(file("GOODS"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        sx_GoTop();
        // The head is opened after the goods so that it is the current area when a test begins.
        rt.openTable(file("HEAD"), "SRC1", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        sx_GoTop();
    }
    // Texts on a goods line (1 or 2), the head's direction given.
    std::string onLine(int line, const char* direction, const std::string& text) {
        sx_Select(sx_WorkArea("SRC1"));
        // The new direction stays in the head after the call, so each case has to pass its own.
        sx_Replace("FV1A", xbase::kReplaceText, std::string_view(oem(direction)));
        sx_Select(sx_WorkArea("SRC2"));
        // This goes by record number, which equals the goods number for the first document's
        // lines.
        sx_Go(static_cast<uint32_t>(line));
        // The goods area is left selected, because the texts read the line's fields without an
        // alias.
        return eval(text);
    }
};

// A text on a goods line with the head's direction.
struct LineCase {
    int line;
    const char* direction;
    const char* text;
    const char* shown;
};

// For import of the listed goods PEH_65 takes FV31O and PEH_67 takes FV31P; in the other cases
// PEH_65 gives FV31F without its leading blanks. PEH_67 cuts FV31O to 43 characters unless it is
// called with 1. PEH_69 shows the number of places when FV31G is filled.
TEST_F(Declaration, BoxThirtyOnesPartsFollowTheExciseCheck) {
    const LineCase cases[] = {
        {2, "ИМ", "PEH_65()", "C:Пиво светлое"},
        {2, "ЭК", "PEH_65()", "C:бутылки"},
        {1, "ИМ", "PEH_65()", "C:ящики деревянные"},
        {2, "ИМ", "PEH_67()", "C:Пиво марки"},
        {1, "ИМ", "PEH_67()", "C:Нефть сырая марки Urals, поставка по догово"},
        {1, "ИМ", "PEH_67(1)", "C:Нефть сырая марки Urals, поставка по договору от 01.01.2024"},
        {1, "ИМ", "PEH_69()", "C:мест - 12"},
        {2, "ИМ", "PEH_69()", "C: бутылки"},
        {2, "ЭК", "PEH_69()", "C:"},
    };
    // Trailing blanks are dropped before comparing, so padding to a field's width does not matter,
    // while a leading blank still does.
    for (const auto& k : cases)
        EXPECT_EQ(converter::rtrimmed(onLine(k.line, k.direction, k.text)), k.shown) << k.text << " " << k.line;
}

TEST_F(Declaration, OilAndGasExportShowsItsExciseByUnit) {
    const LineCase cases[] = {
        {1, "ЭК", "PEH_NAH_AK()", "C:1.25ЭКЮ"},
        {1, "ИМ", "PEH_NAH_AK()", "C:            1.25"},
        {2, "ЭК", "PEH_NAH_AK()", "C:"},
        {1, "ЭК", "PROV_AKNEF(1) + PROV_AKNEF(5)", "C:1014ИУ"},
        {1, "ЭК", "PROV_AKNEF(2)", "N:1.25"},
        {2, "ЭК", "PROV_AKNEF(1) + \"|\" + PROV_AKNEF(5)", "C:  |  "},
        {2, "ЭК", "PROV_AKNEF(2)", "N:0"},
        {1, "ИМ", "PROV_AKNEF(2)", "N:0"},
        {1, "ЭК", "PRNKURS(12.500) + \"|\" + PRNKURS(0) + \"|\" + PRNKURS()", "C:12.5||92.5"},
        {2, "ЭК", "ISSD := .T., PRNKURS()", "C:1.5"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(onLine(k.line, k.direction, k.text), k.shown) << k.text << " " << k.line;
}

TEST_F(Declaration, BoxSevensReferenceIsMadeWhileBoxFourteensCodeIsShort) {
    // The parts are the start of FV14K, the date from FV54A, and FMESTO 3 joined to the last five
    // digits of 000042, which makes 300042.
    EXPECT_EQ(eval("PAR_GR7()"), "C:10130/31.01.2024/300042");
    eval("FIELD->FV14K := \"10130/0012/00000001\"");
    // With all three parts present in FV14K, the value typed into FV7 is taken as it stands.
    EXPECT_EQ(eval("PAR_GR7()"), "C:введён");
}

TEST_F(Declaration, BoxFiftyGoesByTheRegimeAndTheTransitLines) {
    // No line of this document has FV448C filled yet, so the result depends on SLKT alone. The
    // separator differs too, commas for 29 and 30 but blanks for 1.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"SLKT := 26, CONV_50()", "C:"},     {"SLKT := 29, CONV_50()", "C:Б,В,Г"},
        {"SLKT := 30, CONV_50()", "C:Б,В,Г"}, {"SLKT := 9, CONV_50()", "C:А"},
        {"SLKT := 1, CONV_50()", "C:В Г"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(eval(text), shown) << text;
    sx_Select(sx_WorkArea("SRC2"));
    sx_Go(2);
    // Filling FV448C on one line is enough to change SLKT 1 from two parts to all five, whereas
    // SLKT 27 stays empty.
    sx_Replace("FV448C", xbase::kReplaceText, std::string_view("T1"));
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("SLKT := 1, CONV_50()"), "C:А Б В Г Д") << "a transit line of the declaration";
    EXPECT_EQ(eval("SLKT := 27, CONV_50()"), "C:");
    sx_Select(sx_WorkArea("SRC2"));
    // CONV_50 has to search the goods lines for this check, and the pointer was left on record 2
    // to show that it is put back.
    EXPECT_EQ(sx_RecNo(), 2u) << "the goods lines stay where they were";
}

TEST_F(Declaration, TheDtsPartiesComeFromTheBoxesOfTheDirection) {
    // Numbers 1 to 4 describe one party and 5 to 8 the other: code, name, then the address in two
    // parts. Import swaps boxes 2 and 8, and IZ_8_9 set to 9 takes box 9 in place of 8. The
    // address breaks after 32 characters and goes on in the next number. With ISINN the tax number
    // follows the shortened name, but the buyer has none, so nothing is added there.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"IZ_GTD_DTS(1)", "C:11111111"},
        {"IZ_GTD_DTS(2)", "C:ООО Отправитель с очень длинным наимено"},
        {"IZ_GTD_DTS(3)", "C:123456, Россия, Москва, ул. Твер"},
        {"IZ_GTD_DTS(4)", "C:ская, д. 1, стр. 2"},
        {"IZ_GTD_DTS(6)", "C:Buyer GmbH"},
        {"FIELD->FV1A := \"ИМ\", IZ_GTD_DTS(1) + \"|\" + IZ_GTD_DTS(5)", "C:22222222|11111111"},
        {"FIELD->FV1A := \"ИМ\", IZ_8_9 := 9, IZ_GTD_DTS(2) + \"|\" + IZ_GTD_DTS(3)",
         "C:ООО Плательщик|101000, Россия, Москва, Мясницка"},
        {"ISINN := .T., IZ_GTD_DTS(2)", "C:ООО Плательщик *7702000002"},
        {"FIELD->FV1A := \"ЭК\", IZ_GTD_DTS(2)", "C:ООО Отправитель с очень длинным наимено *7701000001"},
        {"IZ_GTD_DTS(6)", "C:Buyer GmbH"},
        {"IZ_GTD_DTS(5) + \"|\" + IZ_GTD_DTS(7) + \"|\" + IZ_GTD_DTS(8)",
         "C:22222222|654321, Deutschland, Berlin, Unt|er den Linden 1"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(eval(text), shown) << text;
}

TEST_F(Declaration, BoxTwoOrEightInParts) {
    // Unlike the DTS parties, the name and address come whole here. ISINN is still set in the
    // import case, yet the name stays plain because FV8L is empty.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"CONV_2GR_D(1) + \"|\" + CONV_2GR_D(4) + \"|\" + CONV_2GR_D(5)", "C:11111111|К2|7701000001"},
        {"ISINN := .T., CONV_2GR_D(2)", "C:ООО Отправитель с очень длинным наименованием для проверки *7701000001"},
        {"CONV_2GR_D(3)", "C:123456, Россия, Москва, ул. Тверская, д. 1, стр. 2"},
        {"FIELD->FV1A := \"ИМ\", CONV_2GR_D(1) + \"|\" + CONV_2GR_D(2)", "C:22222222|Buyer GmbH"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(eval(text), shown) << text;
}

TEST_F(Declaration, AMissingFieldOrAClosedAreaGoesUpAsTheTextsError) {
    sx_Select(sx_WorkArea("SRC1"));
    // These two run while the goods area is still open, so their errors come from the text itself:
    // a field the head lacks, and a number beyond the eight parts.
    EXPECT_ANY_THROW(eval("PEH_65()")) << "the head has no box 31";
    EXPECT_ANY_THROW(eval("IZ_GTD_DTS(9)"));
    sx_Select(sx_WorkArea("SRC2"));
    sx_Close();
    sx_Select(sx_WorkArea("SRC1"));
    // Each of these needs the goods lines under SRC2, and the error has to reach the caller
    // instead of turning into an empty text.
    for (const char* text : {"PROV_AKNEF(1)", "CONV_50()", "MKSBRDINFO(.T.)", "TRANSOBOR()"})
        EXPECT_ANY_THROW(eval(text)) << text;
}

}  // namespace
}  // namespace convtest
