// The demo folder's message tables of the check errors as the program opens them: made by the demo
// script, enciphered under the default table password, read by the preparation of an error table.
#include "CheckErrorsFixture.h"

#include "core/data/Souz.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/ErrorTables.h"
#include "support/MadeDemoFolder.h"

#include <QTemporaryDir>

using namespace checkerrors_test;

namespace {

class DemoMessageTables : public Folders {
  protected:
    // The demo script takes a while: one folder serves every case.
    static void SetUpTestSuite() {
        demo_ = new QTemporaryDir;
        error_ = testsupport::layDemoFolder(demo_->path());
        made_ = error_.empty();
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << error_;
        DbfDir = StoredFolder(demo_->path() + "/DBF/");
    }
    static QTemporaryDir* demo_;
    static bool made_;
    static std::string error_;
};

QTemporaryDir* DemoMessageTables::demo_ = nullptr;
bool DemoMessageTables::made_ = false;
std::string DemoMessageTables::error_;

TEST_F(DemoMessageTables, TheDemoTextsFillTheCheckersPlaceholders) {
    writeDbf(copy("ERRORS.DBF"), kMode2Fields,
             "[('G33-01', '1', 'Ошибка \"G33-01\"', '', '', 'G33-01', '33', 'G33', 1, 0, '', 'ИМ', '40', "
             "'10130010', dbf.Date(2003, 8, 14), '0000001')]");
    pokeField(copy("ERRORS.DBF"), 1, "ARGS", scramble("0101010101|14.08.2003"));
    TSouz working, explanation;
    PrepareErrors(copyFolder(), working, emDIZOV_848, &explanation);
    EXPECT_EQ(working.FieldAsTrimString("NAME"),
              "Код товара 0101010101 в графе 33 не найден в классификаторе на дату 14.08.2003");
    ASSERT_TRUE(explanation.seek("G33-01"));
    EXPECT_TRUE(explanation.FieldAsString("TEXT").startsWith("Код товара проверяется по классификатору"));
    QFile version(RealPath(DbfDir + "DIZOV.VER"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(version.readLine().trimmed(), "1.25");
}

}  // namespace
