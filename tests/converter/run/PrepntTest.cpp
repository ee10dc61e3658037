// The conversion of one document by its scheme section: the messages that end a run, the keys, the
// source tables and their indexes, the copies kept beside the results, and the result tables.
#include "DocumentFixture.h"

namespace convtest {
namespace {

TEST_F(DocumentRun, ConvertsTheRecordIntoTheTargetFolder) {
    section("");
    // Record=2 picks the second row of DECL; a run that ignored the number and took the first row
    // would give 0001.
    documents({2});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0002"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "NAME"), std::vector<std::string>{"Второй"});
    EXPECT_FALSE(exists("user/Error.txt"));
    // The work folder itself must remain, as is_empty throws on a missing path; only its contents
    // have to be gone.
    EXPECT_TRUE(fs::is_empty(path("user/WORK.CNV")));
}

// A section's keys that end the run, with the first line of Error.txt and the exit code.
struct Ending {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* keys;    // changes to the section (DocumentRun::section)
    // Goes in right before the documents' sections, so it may itself open a section, as
    // NoRecordNoBuffer does with [Doc1].
    const char* common;  // more of the task's [Common]
    const char* line;    // "@" the test's folder
    int code;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class SectionEnds : public DocumentRun, public ::testing::WithParamInterface<Ending> {
  protected:
    // The base call comes first because it makes the folders these tables are written to. LINK and
    // PLAIN are readable tables without a tag, so a case that uses them fails on the index and not
    // on the opening.
    void SetUp() override {
        DocumentRun::SetUp();
        write("user/BAD.DBF", "not a table at all, not even close to one");
        write("user/BADIDX.IDX", "no index either");
        table("user/LINK.DBF", {{"NOM", 'C', 10}}, {{"0001"}});
        table("user/PLAIN.DBF", {{"ND", 'C', 10}}, {{"0001"}});
        // Asks for the structure of source 2, which is absent because the usual section lists DECL
        // alone.
        describe("STRUCT2.DBF", {{"2.*", "", 0, 0, ""}});
        describe("STRUCTX.DBF", {{"2x.*", "", 0, 0, ""}});
    }
};

TEST_P(SectionEnds, WithItsMessage) {
    const Ending& e = GetParam();
    section(e.keys);
    documents({1}, e.common);
    EXPECT_EQ(run(), e.code);
    // Only the first line is compared here; FailuresOfTablesNameTheirFiles checks the lines with
    // file names that follow it.
    EXPECT_EQ(firstLine(), folders(e.line));
    EXPECT_FALSE(exists("out/DCLHEAD.DBF"));
}

// An empty value takes the usual key out of the section: ConversionNotSupported drops cCnvFiles
// and Title, and the message then names the document by its section, "001". Code 1 goes with a
// request the section does not provide for, code 2 with a file, index, structure or name that
// fails.
INSTANTIATE_TEST_SUITE_P(
    Messages, SectionEnds,
    ::testing::Values(
        Ending{"PrintNotSupported", "", "Deal=PRINT\n", "Извините, но печать для документа \"Декларация\" не поддерживается", 1},
        Ending{"ConversionNotSupported", "cCnvFiles=\nTitle=", "",
               "Извините, но конвертация для документа \"001\" не поддерживается", 1},
        Ending{"NoArchiveNoBuffer", "UsrFiles=", "",
               "Для документа \"Декларация\" не указан путь к архивным файлам, а работа с буфером не предусмотрена", 1},
        Ending{"NoRecordNoBuffer", "UsrFiles=", "Archive=@/user\n[Doc1]\nSource=U\n",
               "Для документа \"Декларация\" не указан номер записи, а работа с буфером не предусмотрена", 1},
        Ending{"NoArchiveWork", "", "Archive=@/user\n", "Для документа \"Декларация работа из архива не предусмотрена", 1},
        Ending{"SourceUnreadable", "UsrFiles=BAD", "", "Неудача при открытии файла ", 2},
        Ending{"IndexUnreadable", "UsrIFiles=BADIDX.IDX", "", "Неудача при открытии индексного файла ", 2},
        Ending{"NoIndexForAKey", "UsrFiles=PLAIN", "", "Для пользовательского файла доблистов нет индекса!", 2},
        Ending{"LinkWithoutTag", "LinkUFiles=LINK\nLinkField=NOM", "", "Для файла связи нет тега \"nom_p\"!", 2},
        Ending{"StructureOfAMissingSource", "cCnvFiles=STRUCT2.DBF", "",
               "Указанного в имени поля исходного файла для копирования структуры нет!", 2},
        Ending{"StructureNameWrong", "cCnvFiles=STRUCTX.DBF", "", "Синтаксическая ошибка записи имени поля", 2},
        Ending{"ResultOutsideTheWorkFolder", "cDstFiles=..\\DCLHEAD", "",
               "Недопустимое имя файла \"..\\DCLHEAD\" в ключе cDstFiles секции [001]", 2},
        Ending{"CopyOutsideTheTarget", "cCopy=1;sub\\DECL", "",
               "Недопустимое имя файла \"sub\\DECL\" в ключе cCopy секции [001]", 2}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// The scheme holds only [001], so type 999 has no section. The whole of Error.txt is compared, so
// nothing may follow the message.
TEST_F(DocumentRun, UnknownTypeEndsTheRun) {
    section("");
    taskWith("", "[Doc1]\nId=999\nRecord=1\n");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(errorText(), "Неизвестен тип документа \"999\". Обратитесь к разработчикам\r\n");
}

TEST_F(DocumentRun, FailuresOfTablesNameTheirFiles) {
    table("user/LINK.DBF", {{"NOM", 'C', 10}}, {{"0001"}});
    // Without LinkUIndex the tag looked for is nom_p, as in LinkWithoutTag; here the key names
    // another one, and the message must show that name.
    section("LinkUFiles=LINK\nLinkField=NOM\nLinkUIndex=byNom");
    documents({1});
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(errorText(), folders("Для файла связи нет тега \"byNom\"!\r\nФайл @/user/LINK.CDX\r\n"));
    describe("STRUCT2.DBF", {{"2.*", "", 0, 0, ""}});
    // The section is built again from the usual keys, so the LINK keys are gone, while the task
    // file is reused. The text expected next holds nothing of the first run, so each run has to
    // start Error.txt anew.
    section("cCnvFiles=STRUCT2.DBF");
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(errorText(), folders("Указанного в имени поля исходного файла для копирования структуры нет!\r\n"
                                   "Файл @/apps/STRUCT2.DBF\r\n\r\n(запись 1: \"2.*\")\r\n"));
}

}  // namespace
}  // namespace convtest
