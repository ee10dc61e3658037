// Folders of a check-error test: the work folder, the program's DBF folder with the message tables and a
// copy folder with the checker's ERRORS.DBF, written by python3-dbf as another program writes it. The
// scrambled values are put into the records afterwards, byte for byte.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/PointedFolders.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace checkerrors_test {

// The fields of a mode 2 table as the inspector's program writes it, without ND and KB.
inline const char* const kMode2Fields =
    "ERR_CODE C(10); ERR_LEVEL C(1); NAME C(200); VERNO C(200); ARGS C(200); MSG_ID C(10); GRAFA C(5); "
    "FIELD C(10); TOVAR N(3,0); NOBOROT N(2,0); ALIAS C(10); TIP C(7); REJIM C(2); G071 C(8); G072 D; "
    "G073 C(7)";

// Writes a table with python3-dbf: the field list in its notation and the rows as a Python list of tuples
// (dates as dbf.Date(y, m, d)), text stored in CP866.
inline void writeDbf(const std::string& path, const std::string& fields, const std::string& rows) {
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c",
              "import dbf,sys\n"
              "t = dbf.Table(sys.argv[1], sys.argv[2], codepage='cp866', dbf_type='db3')\n"
              "t.open(dbf.READ_WRITE)\n"
              "for r in eval(sys.argv[3]): t.append(r)\n"
              "t.close()\n",
              QString::fromStdString(path), QString::fromStdString(fields), QString::fromStdString(rows)});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
}

// Puts raw bytes at the start of a field of a record (the rest of the field stays as it was).
inline void pokeField(const std::string& path, uint32_t recNo, const std::string& field,
                      const std::string& bytes) {
    const int before = sx_WorkArea({});
    sx_Use(path, "POKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(false);
    sx_Go(recNo);
    std::string record = sx_GetRecord();
    record.replace(size_t(sx_FieldOffset(field)), bytes.size(), bytes);
    sx_PutRecord(record);
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

inline std::string oem(const char* utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp866);
}

// The value as the checker scrambles it: the length in two bytes, low first, then for each OEM byte the
// ANSI byte of the character one before it.
inline std::string scramble(const std::string& oemText) {
    std::string out;
    out += char(oemText.size() & 0xFF);
    out += char(oemText.size() >> 8);
    for (unsigned char c : oemText)
        out += win::recode(std::string(1, char(c - 1)), win::CodePage::Cp866, win::CodePage::Cp1251);
    return out;
}

// An index tag and the table password, as the program's message tables come.
inline void indexAndEncrypt(const std::string& path, const std::string& tag, const std::string& key) {
    const int before = sx_WorkArea({});
    sx_Use(path, "ENCRYPT", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", tag, key, 0, false, "");
    sx_SetPassword("KEWITSO");
    sx_DbfEncrypt();
    sx_Close();
    sx_Select(before);
}

// ERR_TXT.DBF with rows of code and text, ERR_MSG.DBF with rows of id and explanation, in the folder.
inline void makeMessageTables(const std::string& folder, const std::vector<std::vector<std::string>>& texts,
                              const std::vector<std::vector<std::string>>& explanations = {}) {
    testsupport::makeDbfTable(folder + "/ERR_TXT.DBF", {{"CODE", 'C', 10}, {"TXT", 'C', 200}}, texts);
    indexAndEncrypt(folder + "/ERR_TXT.DBF", "CODE", "CODE");
    testsupport::makeDbfTable(folder + "/ERR_MSG.DBF", {{"MSG_ID", 'C', 10}, {"TEXT", 'M', 10}},
                              explanations);
    indexAndEncrypt(folder + "/ERR_MSG.DBF", "Msg_Id", "MSG_ID");
}

class Folders : public ::testing::Test {
  protected:
    Folders() : pointed_(StoredFolder(QString::fromStdString(dir_.path()) + "/work/")) {
        for (const char* sub : {"work", "DBF", "copy"})
            QDir().mkpath(QString::fromStdString(dir_.file(sub)));
        DbfDir = StoredFolder(QString::fromStdString(dir_.file("DBF")) + "/");
        CreateSettings();
    }
    ~Folders() override {
        xbase::workAreas().closeAll();
        DestroySettings();
    }

    std::string work(const std::string& name) const { return dir_.file("work/" + name); }
    std::string dbf(const std::string& name) const { return dir_.file("DBF/" + name); }
    std::string copy(const std::string& name) const { return dir_.file("copy/" + name); }
    QString copyFolder() const { return StoredFolder(QString::fromStdString(dir_.file("copy")) + "/"); }

    void makeMessageTables(const std::vector<std::vector<std::string>>& texts,
                           const std::vector<std::vector<std::string>>& explanations = {}) {
        checkerrors_test::makeMessageTables(dir_.file("DBF"), texts, explanations);
    }

    testsupport::TempDir dir_;
    testsupport::PointedFolders pointed_;
};

}  // namespace checkerrors_test
