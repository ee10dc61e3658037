/*
 * Fills identities from the records of an archive table made on the spot, then looks identities up
 * in a list. The same call is made on the table closed, on its first record and on its second, so
 * each identity shows what that state of the table gives. The list part needs no table.
 */
#include "model/linkeddocs/Idents.h"

#include "core/data/Souz.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(TIdent, TakesTheRecordsKeysWidensAnOldPassportReferenceAndLeavesMissingFieldsEmpty) {
    testsupport::TempDir dir;
    const std::string path = dir.file("ARCHIV.DBF");
    testsupport::makeDbfTable(
        path,
        {{"FKOD_ARC", 'C', 6}, {"FSLKT", 'N', 2}, {"GTD", 'C', 23}, {"FV28A", 'C', 27}, {"FV7", 'C', 10}},
        {{"000123", "9", "10001000/010124/0000001", "1/12345678/0001/0/1", "77"},
         {"000124", "0", "", "12345678/9/0001/1/0", ""}});
    TSouz table;
    table.SetNormalName(QString::fromStdString(path));
    TIdent closed(0);
    closed.AssignFromRecord(table, 0);
    EXPECT_EQ(closed.RecordNo, 0);
    EXPECT_TRUE(closed.ArchNumber.isEmpty());

    QString message;
    ASSERT_EQ(table.TryOpen(message), 1) << message.toStdString();
    TIdent first(0);
    first.AssignFromRecord(table, 0);
    EXPECT_EQ(first.RecordNo, 1);
    EXPECT_EQ(first.FSLKT, 9);
    EXPECT_EQ(first.ArchNumber, u"000123"_s);
    EXPECT_EQ(first.DeclNumber, u"000123"_s);
    EXPECT_EQ(first.FND, u"10001000/010124/0000001"_s);
    EXPECT_EQ(first.Number, u"77"_s);
    // An eight-digit number after the sheet is widened to ten characters: 12345678 gains two
    // blanks before the next slash.
    EXPECT_EQ(first.Link, u"1/12345678  /0001/0/1"_s);
    EXPECT_TRUE(first.G011.isEmpty());
    table.next();
    TIdent second(0);
    second.AssignFromRecord(table, 0);
    // With the eight digits in front and no sheet before them, the reference stays as stored.
    EXPECT_EQ(second.Link, u"12345678/9/0001/1/0"_s);
    table.close();
    xbase::workAreas().closeAll();

    TIdentList list;
    for (int rec : {5, 2}) {
        auto ident = std::make_shared<TIdent>(0);
        ident->RecordNo = rec;
        list.Add(ident);
    }
    // The search is by record number and gives a position, or -1; a position past the end gives a
    // null identity.
    EXPECT_EQ(list.IndexOfKey(2), 1);
    EXPECT_EQ(list.IndexOfKey(3), -1);
    EXPECT_EQ(list.GetIdent(2), nullptr);
    list.ClearIdents();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
