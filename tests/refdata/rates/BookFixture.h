// The currency book's folder for the tests: one temporary folder that is the program, work and
// common-files folder, with the user currency table USERVAL.DBF (tags KOD, KRNAIM, BUK) and the rate
// archive VALUTA.DBF; the settings made, the shared reference tables made, the rate cache emptied.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/documents/ValKurs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/RatesTable.h"
#include "support/TempDir.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace booktest {

using ratestest::day;

// The texts are pointers to UTF-16 literals, which have to outlive the row. A row given as {code,
// name} alone is in the list and carries the print text "Печатать".
struct BookRow {
    const char16_t* code;
    const char16_t* name;
    bool inList = true;
    const char16_t* print = u"Печатать";
};

// Writes to the current record of the current work area, so the caller selects the table and
// appends the record first. The converted bytes sit in a local because the string_view passed on
// doesn't own them.
inline void putBookText(const char* field, const QString& text) {
    const std::string bytes = ToEngineText(text);
    sx_Replace(field, xbase::kReplaceText, std::string_view(bytes));
}

// Creates the table, fills it through the engine and then builds its tags. BUK, KOM_RAT, KURS_PREV
// and KOEF stay as the blank append leaves them.
inline void makeBook(const std::string& path, const std::vector<BookRow>& rows) {
    xbase::Table::create(path,
                         {{"KOD", 'C', 3},
                          {"BUK", 'C', 3},
                          {"KRNAIM", 'C', 30},
                          {"KOM_RAT", 'N', 14, 4},
                          {"KURS_PREV", 'N', 14, 4},
                          {"KOEF", 'N', 6},
                          {"PRINT", 'C', 11},
                          {"IN_LIST", 'L', 1}},
                         xbase::TableKind::Fox);
    // Remembered so that the caller gets its own work area back after the table is closed.
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const BookRow& r : rows) {
        sx_AppendBlank();
        putBookText("KOD", QString::fromUtf16(r.code));
        putBookText("KRNAIM", QString::fromUtf16(r.name));
        putBookText("PRINT", QString::fromUtf16(r.print));
        sx_Replace("IN_LIST", xbase::kReplaceLogical, r.inList);
    }
    sx_Commit();
    // The field name is passed twice, as the tag's name and as its key expression.
    for (const char* tag : {"KOD", "KRNAIM", "BUK"})
        sx_IndexTag({}, tag, tag, 0, false, {});
    sx_Close();
    sx_Select(before);
}

class BookFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: TearDown restores these four by position.
        saved_ = {WorkDir, SharedFolderPath, ProgramDir, DbfDir};
        savedCd_ = CdMode;
        // The slash at the end lets file names be appended directly. The folders are switched
        // before the settings and tables are made, so anything those calls read from these globals
        // points into the temporary folder.
        WorkDir = SharedFolderPath = ProgramDir = DbfDir = QString::fromStdString(dir_.path()) + u'/';
        CdMode = false;
        CreateSettings();
        // The rows differ where tests need it: 124 is outside the list, 392 is marked "Не
        // печатать", and 000 and 392 get no rate below.
        makeBook(dir_.file("USERVAL.DBF"), {{u"840", u"ДОЛЛАР США"},
                                            {u"978", u"ЕВРО"},
                                            {u"000", u"РУБЛЬ ЗРН"},
                                            {u"124", u"КАНАДСКИЙ ДОЛЛАР", false},
                                            {u"392", u"ЙЕНА", true, u"Не печатать"}});
        // 840 has two rates with the newer one first, so file order is not date order. With
        // RateDate at 1 March 2020 its rate of that very day is 70.0.
        ratestest::makeRatesTable(dir_.path() + "/", {{"840", 1, 70.0, "20200301"},
                                                      {"840", 1, 71.0, "20200201"},
                                                      {"978", 1, 80.0, "20200215"},
                                                      {"124", 1, 50.0, "20200215"}});
        CreateNsiBases(&owner_);
        // The cache is reached through a global accessor and outlasts a test, so it is emptied
        // here and again in TearDown.
        ValKurs().ClearCache();
        ValKurs().RateDate = day(2020, 3, 1);
    }
    // The tables are closed first, while the folder still exists and the globals still point at
    // it.
    void TearDown() override {
        CloseNsiTables();
        ValKurs().ClearCache();
        ValKurs().RateDate = 0;
        DestroySettings();
        WorkDir = saved_[0];
        SharedFolderPath = saved_[1];
        ProgramDir = saved_[2];
        DbfDir = saved_[3];
        CdMode = savedCd_;
    }
    // The book table, opened by the opener.
    TSouz* book() { return OpenNsiTable(1, false); }
    // A field of the record with the code, read from the book in KOD order.
    QString bookField(const QString& code, const QString& field) {
        // The table is left in KOD order and on the record found. "?" tells a missing code from an
        // empty field: 978 with KRNAIM gives "ЕВРО", an unknown code gives "?".
        TSouz* t = OpenNsiTable(1, false);
        t->setIndexName(QStringLiteral("KOD"));
        return t->seek(code) ? t->FieldAsString(field).trimmed() : QStringLiteral("?");
    }

    // Members are destroyed in reverse order, so whatever is parented to owner_ goes before the
    // folder is removed.
    testsupport::TempDir dir_;
    QObject owner_;
    std::vector<QString> saved_;
    bool savedCd_ = false;
};

}  // namespace booktest
