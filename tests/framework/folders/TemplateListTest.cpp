// The template catalogue over its two settings files, and the text form of document values.
#include "framework/common/UqOrAlias.h"
#include "framework/folders/UEDocCommon.h"
#include "framework/folders/UTemplateList.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace qor;

// Every test runs in a temporary directory of its own, which plays the program folder, so the
// settings files written by one test do not reach another.
class TemplateListTest : public testing::Test {
  protected:
    TemplateListTest() {
        // The manager pointer is global and the constructor runs for each test, so the setup is
        // done only while the pointer is null.
        if (!qOrAliasManager)
            qOrStandardAlias();
        // The closing slash lets the tests append file and folder names directly.
        program = QString::fromStdString(dir.path()) + u'/';
    }
    // qordocs.ini in the folder, keys in this order.
    void docs(const QString& folder) {
        // The whole path is created, because with base/templates both levels are missing, and a
        // folder that already exists is accepted.
        QDir().mkpath(folder);
        win::IniFile ini(folder + QStringLiteral("/qordocs.ini"));
        ini.writeString("docs", "Decl", "Декларация");
        ini.writeString("docs", "Invoice", "Счёт");
        // An empty caption is still an entry: the list must count three names and hold "" as the
        // third caption.
        ini.writeString("docs", "Empty", "");
    }

    testsupport::TempDir dir;
    QString program;
};

TEST_F(TemplateListTest, WithoutSettingsTheTemplatesLieBelowTheProgram) {
    docs(program + "templates");
    TTemplateList list(program);
    EXPECT_EQ(list.TemplatesDir, program + "templates\\");
    EXPECT_EQ(list, QStringList({"Decl", "Invoice", "Empty"}));
    EXPECT_EQ(list.Captions, QStringList({"Декларация", "Счёт", ""}));
    // The lookup ignores case, but the path takes the catalogue's spelling: INVOICE gives
    // Invoice\Invoice_template.ppd. Two backslashes follow "templates" because TemplatesDir
    // already ends with one.
    EXPECT_EQ(list.TemplFileNameByName("INVOICE"), program + "templates\\\\Invoice\\Invoice_template.ppd");
    EXPECT_EQ(list.TemplFileNameByInd(0), program + "templates\\\\Decl\\Decl_template.ppd");
    // With three entries the valid positions are 0 to 2, so -1 and 3 lie just outside either end.
    // Both give an empty string, as does an unknown name.
    EXPECT_EQ(list.TemplFileNameByInd(-1), QString());
    EXPECT_EQ(list.TemplFileNameByInd(3), QString());
    EXPECT_EQ(list.TemplFileNameByName("Other"), QString());

    // The doubled separator names the file all the same.
    QDir().mkpath(program + "templates/Decl");
    QFile f(program + "templates/Decl/Decl_template.ppd");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(QFileInfo::exists(
        QString::fromStdString(win::resolvePath(list.TemplFileNameByInd(0).toStdString()))));
}

TEST_F(TemplateListTest, AnAliasedBaseFolderIsResolvedAndGetsItsSeparator) {
    const QString base = program + "base";
    docs(base + "/templates");
    qOrAddAlias("TPLBASE", base);
    // The stored value carries a closing @, while the alias was registered without it.
    win::IniFile(program + "qoreditor.ini").writeString("root", "templatesdir", "TPLBASE@");
    TTemplateList aliased(program);
    // This test creates no templates folder directly below the program, so the three entries can
    // only come from base/templates.
    EXPECT_EQ(aliased.count(), 3);
    EXPECT_TRUE(aliased.TemplatesDir.endsWith("templates\\"));

    // Written without its closing separator, the folder is still the base's own.
    win::IniFile(program + "qoreditor.ini").writeString("root", "templatesdir", base);
    TTemplateList plain(program);
    EXPECT_EQ(plain.TemplatesDir, base + "\\templates\\");
    EXPECT_EQ(plain.count(), 3);
    plain.clear();
    // Load also works after construction: from the emptied list it brings back the same three
    // entries.
    plain.Load();
    EXPECT_EQ(plain.count(), 3);
}

TEST_F(TemplateListTest, AMissingCatalogueGivesAnEmptyList) {
    // docs() is not called, so there is no catalogue to read, and construction must cope with
    // that.
    TTemplateList list(program);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.Captions.isEmpty());
}

TEST(DocValueTextTest, MarkersReadAsEmpty) {
    // The whole text has to be a number: "12x" is not cut to 12 but becomes the empty marker,
    // which then reads back as empty text.
    auto i = CreateDocValueFromString(typInteger, "12x");
    EXPECT_EQ(i->RAsInteger(), kEmptyInteger);
    EXPECT_EQ(GetStringFromDocValue(i.get()), QString());
    EXPECT_EQ(CreateDocValueFromString(typInteger, "")->RAsInteger(), kEmptyInteger);
    EXPECT_EQ(GetStringFromDocValue(CreateDocValueFromString(typInteger, "12").get()), "12");
    EXPECT_EQ(CreateDocValueFromString(typFloat, "x")->RAsFloat(), kEmptyFloat);
    EXPECT_EQ(GetStringFromDocValue(CreateDocValueFromString(typFloat, "").get()), QString());
    // A date value that was never assigned also reads as empty text.
    TVarValue date(typDateTime);
    EXPECT_EQ(GetStringFromDocValue(&date), QString());
    EXPECT_EQ(GetStringFromDocValue(CreateDocValueFromString(typString, "0").get()), "0");
    EXPECT_EQ(GetStringFromDocValue(nullptr), QString());
    SetStringToDocValue(nullptr, "1");  // no effect
}

TEST(DocValueTextTest, TypeMaps) {
    // Each row is checked in both directions, and all of them return to the field type they
    // started from, including the pairs whose names differ, such as ftBlob with typBinary.
    const struct {
        TFieldType field;
        TVarType var;
        TFieldType back;
    } cases[] = {
        {ftString, typString, ftString},    {ftInteger, typInteger, ftInteger},
        {ftFloat, typFloat, ftFloat},       {ftDateTime, typDateTime, ftDateTime},
        {ftMemo, typMemo, ftMemo},          {ftBlob, typBinary, ftBlob},
        {ftUnknown, typAnyType, ftUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VarTypeByFieldType(c.field), c.var);
        EXPECT_EQ(FieldTypeByVarType(c.var), c.back);
    }
}

}  // namespace
