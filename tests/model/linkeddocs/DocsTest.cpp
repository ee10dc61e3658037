// The job's tree of documents: the identities alive counted program-wide and let go at a job's end, an
// identity taken from a table through either table class or from an open document, and an entry's
// search for chosen documents, its choice in the archive browser and its taking of a found list.
#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/documents/ArcDocument.h"
#include "model/linkeddocs/ArchivSelect.h"
#include "model/linkeddocs/Docs.h"
#include "model/tree/Value.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// No kind is set here: the identity starts as kind 0 and takes an entry's kind when that entry
// inserts it.
TIdentPtr ident(int record, bool ticked = false, const QString& decl = {}) {
    auto made = std::make_shared<TIdent>();
    made->RecordNo = record;
    made->Ticked = ticked;
    made->DeclNumber = decl;
    return made;
}

// The count covers the whole program, so it starts from zero only if no identity has outlived the
// tests before this one. A copied identity counts as one more.
TEST(IdentList, TheListGoesWithTheLastIdentityAndFreeIdentsLetsGoOfEveryListsIdentities) {
    ASSERT_EQ(IdentListCount(), 0);
    EXPECT_FALSE(IdentListExists());
    {
        TIdent one;
        TIdent copy = one;
        EXPECT_TRUE(IdentListExists());
        EXPECT_EQ(IdentListCount(), 2);
        // Assigning over an identity that already exists makes no new one, so the count stays at
        // 2.
        copy = one;
        EXPECT_EQ(IdentListCount(), 2);
    }
    EXPECT_FALSE(IdentListExists());
    TIdent again;
    EXPECT_TRUE(IdentListExists());

    TDocs docs;
    TDoc& doc = docs.Add(std::make_unique<TDoc>(0));
    doc.Add(ident(1));
    TDoc& linked = doc.Linked.Add(std::make_unique<TDoc>(21));
    linked.Add(ident(2));
    TIdentList shared = doc;  // a list sharing the entry's identity
    // Three are alive: again, which no list holds, and records 1 and 2. The copied list adds none,
    // because it holds the same pointer to record 1.
    EXPECT_EQ(IdentListCount(), 3);
    FreeIdents();
    // The one left is again. FreeIdents empties the lists, the linked entry's and the copy
    // included, while a plain local identity lives to the end of its scope.
    EXPECT_EQ(IdentListCount(), 1);
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_TRUE(linked.IsEmpty());
    EXPECT_TRUE(shared.IsEmpty());
}

TEST(TIdent, FromATableOfEitherClassKeysAreTrimmedAndCutAndAPassportLinksItsParts) {
    testsupport::TempDir dir;
    const std::string declarations = dir.file("DECL.DBF");
    // Several values are longer than an identity keeps, and both FND and GTD are filled so that
    // the check shows which one is used.
    testsupport::makeDbfTable(
        declarations,
        {{"FKOD_ARC", 'C', 8},
         {"FSLKT", 'N', 2},
         {"FND", 'C', 30},
         {"GTD", 'C', 23},
         {"G011", 'C', 5},
         {"FV28A", 'C', 40},
         {"FV7", 'C', 10}},
        {{" 1234567", "3", "10001000/010124/00000012345", "GTDNUMBER", "ИМ400", "", " 77 "}});
    const std::string passports = dir.file("PASS.DBF");
    testsupport::makeDbfTable(
        passports,
        {{"FKOD_ARC", 'C', 6},
         {"FNOM_P", 'C', 24},
         {"FSLKT", 'N', 1},
         {"P0_1", 'C', 10},
         {"P0_2", 'C', 3},
         {"P0_3", 'C', 20}},
        {{"000001", " 123456789012345678901234", "2", "12345678", "1", "01234567890123456789"}});
    // Without the three part fields the link is FSLKT, a slash and P0, cut to 27 characters in
    // all, which leaves room for 25 of the 30 digits.
    const std::string oldPassports = dir.file("PASSOLD.DBF");
    testsupport::makeDbfTable(oldPassports, {{"FSLKT", 'N', 1}, {"P0", 'C', 30}},
                              {{"1", "123456789012345678901234567890"}});
    struct Case {
        const char* name;
        std::string path;
        int kind;
        std::function<void(const TIdent&)> check;
    };
    const Case cases[] = {
        {"declaration", declarations, 0,
         [](const TIdent& x) {
             // The key loses its leading blank and is then cut to six characters, while ArchNumber
             // below keeps all seven.
             EXPECT_EQ(x.DeclNumber, u"123456"_s);
             EXPECT_EQ(x.ArchNumber, u"1234567"_s);
             // FND wins over GTD where the table has both. It is cut to 23 characters, 8 + 1 + 6 +
             // 1 + 7, so the last four digits of 00000012345 drop off.
             EXPECT_EQ(x.FND, u"10001000/010124/0000001"_s);
             EXPECT_EQ(x.G011, u"ИМ4"_s);
             EXPECT_EQ(x.FSLKT, 3);
             EXPECT_EQ(x.Number, u"77"_s);
             EXPECT_TRUE(x.Link.isEmpty());
         }},
        {"passport", passports, 84,
         [](const TIdent& x) {
             // For kind 84 the number comes from FNOM_P, trimmed and cut to 20 characters, and not
             // from FKOD_ARC, which holds 000001.
             EXPECT_EQ(x.ArchNumber, u"12345678901234567890"_s);
             // FSLKT and the parts are joined by slashes without padding and cut to 27 characters.
             // 2/12345678/1/ takes 13 of them, so 14 of the third part's 20 digits fit.
             EXPECT_EQ(x.Link, u"2/12345678/1/01234567890123"_s);
             EXPECT_TRUE(x.FND.isEmpty());
         }},
        {"single-field passport", oldPassports, 84,
         [](const TIdent& x) { EXPECT_EQ(x.Link, u"1/1234567890123456789012345"_s); }},
    };
    // Both table classes must give the same identity from the same file, so one check runs on
    // both. The first table is closed before the second class opens the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSouz souz;
        souz.SetNormalName(QString::fromStdString(c.path));
        QString message;
        ASSERT_EQ(souz.TryOpen(message), 1) << message.toStdString();
        TIdent bySouz(c.kind);
        bySouz.AssignFromRecord(souz, c.kind);
        c.check(bySouz);
        souz.close();
        TLTable lt;
        lt.SetNormalName(QString::fromStdString(c.path));
        lt.OpenMode = 1;
        ASSERT_EQ(lt.TryOpen(message), 1) << message.toStdString();
        TIdent byLTable(c.kind);
        byLTable.AssignFromRecord(lt, c.kind);
        c.check(byLTable);
        EXPECT_EQ(byLTable.RecordNo, 1);
        lt.Close();
    }
    // Work areas are program-wide; they are closed while the temporary folder with their files
    // still exists.
    xbase::workAreas().closeAll();
}

// An open deal passport with the values an identity takes.
class OpenPassport : public TArcDocument {
  public:
    // The type value becomes the identity's FSLKT and the archive number its DeclNumber; the link
    // is put together from the three P0 parts.
    OpenPassport() : TArcDocument(84, u"OpenPassport"_s) {
        TypeValue()->SetText(u"3"_s);
        ArchNumber()->SetText(u"000042"_s);
        for (const auto& [name, text] :
             {std::pair{u"P0_1"_s, u"1234"_s}, {u"P0_2"_s, u"5"_s}, {u"P0_3"_s, u"6789"_s}})
            (new TValue(name, this, {name}))->SetText(text);
    }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

TEST(TIdent, FromAnOpenDocumentNotSavedYetWithThePassportsPartsPadded) {
    OpenPassport passport;
    TIdent x(84);
    x.AssignFromDocument(passport);
    // A document with no record in the archive yet gets -1.
    EXPECT_EQ(x.RecordNo, -1);
    EXPECT_EQ(x.FSLKT, 3);
    EXPECT_EQ(x.DeclNumber, u"000042"_s);
    // Unlike parts read from a table, an open document's parts are padded, to 10, 3 and 10
    // characters: 2 + 10 + 1 + 3 + 1 + 10 makes 27, so left(27) cuts nothing off here.
    EXPECT_EQ(x.Link, u"3/1234      /5  /6789      "_s.left(27));
    EXPECT_EQ(x.DocType, 84);
}

TEST(TDocs, FindMarkedSkipsEntriesWithoutAChosenIdentityAndLooksIntoLinkedKindsOnlyWhenAsked) {
    TDocs docs;
    TDoc& unchosen = docs.Add(std::make_unique<TDoc>(21));
    unchosen.Add(ident(1));
    TDoc& declaration = docs.Add(std::make_unique<TDoc>(0));
    declaration.Add(ident(2, true));
    TDoc& linked = declaration.Linked.Add(std::make_unique<TDoc>(21));
    // A position past the end appends. Record 3 lands first in the empty list, and record 4,
    // inserted at 0, moves it to second place.
    linked.Insert(5, ident(3, true));
    linked.Insert(0, ident(4));
    EXPECT_EQ(linked.GetIdent(0)->RecordNo, 4);
    EXPECT_EQ(linked.GetIdent(1)->DocType, 21);
    // The one top-level entry of kind 21 has no chosen identity, and the linked one is out of
    // reach without the second argument.
    EXPECT_EQ(docs.FindMarked(21, false), nullptr);
    EXPECT_FALSE(docs.HasMarked(21, false));
    EXPECT_EQ(docs.FindMarked(21, true), &linked);
    EXPECT_EQ(docs.FindMarked(0, false), &declaration);
    TDoc& later = docs.Add(std::make_unique<TDoc>(21));
    later.Add(ident(5, true));
    EXPECT_EQ(docs.FindMarked(21, false), &later);
    // The search goes in list order and enters a declaration's linked entries before moving on, so
    // linked is found ahead of later.
    EXPECT_EQ(docs.FindMarked(21, true), &linked);
    FreeIdents();
}

class ArchiveChoice : public ::testing::Test {
  protected:
    // The slots are program-wide and loaded once. The hook takes the archive browser's place: it
    // notes the request, puts the offered records into the list whatever the answer, and returns
    // the answer the test has set.
    ArchiveChoice() {
        if (ArchiveSlots().Count() == 0)
            ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        SelectArchiveDocumentsHook() = [this](TArchivSelect& request, TIdentList& idents, bool&, bool last) {
            requests.push_back(request.DocType);
            lastButtons.push_back(last);
            EXPECT_TRUE(request.Interactive);
            for (int record : offered)
                idents.Add(ident(record));
            return answer;
        };
    }
    ~ArchiveChoice() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        SelectArchiveDocumentsHook() = nullptr;
        FreeIdents();
    }
    QList<int> requests;
    QList<bool> lastButtons;
    QList<int> offered;
    int answer = asTaken;
};

TEST_F(ArchiveChoice, SelectDocumentsSetsTheKindAndReplacesTheIdentitiesOnlyWithAChoice) {
    // Each case starts with record 1 in the entry; kept lists the records expected afterwards.
    const struct {
        const char* name;
        bool fromSource;
        QList<int> offered;
        int answer;
        QList<int> kept;
    } cases[] = {
        {"documents chosen", false, {7, 8}, asTaken, {7, 8}}, {"taken but none", false, {}, asTaken, {1}},
        {"cancelled", false, {7}, asCancelled, {1}},          {"new", false, {7}, asLast, {1}},
        {"not from the archive", true, {7}, asTaken, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        offered = c.offered;
        answer = c.answer;
        TDoc doc;
        doc.FromSource = c.fromSource;
        doc.Add(ident(1));
        // Code 6 gives kind 14 and its title in every case, even when the browser is cancelled or
        // not asked at all.
        doc.SelectDocuments(6);
        EXPECT_EQ(doc.ExtCode, 6);
        EXPECT_EQ(doc.DocType, 14);
        EXPECT_EQ(doc.Title, u"КТС"_s);
        // (Two empty lists are not compared: Qt hands their null data to memcmp.)
        EXPECT_EQ(requests.isEmpty(), c.fromSource);
        if (!c.fromSource) {
            EXPECT_EQ(requests, QList<int>{14});
        }
        QList<int> kept;
        for (int i = 0; i < doc.Count(); ++i)
            kept << doc.GetIdent(i)->RecordNo;
        // A kept identity still has kind 0 from before the call, while newly chosen ones carry the
        // entry's new kind 14.
        EXPECT_EQ(doc.GetIdent(0)->DocType, c.kept == QList<int>{1} ? 0 : 14);
        EXPECT_EQ(kept, c.kept);
    }
    // Unlike requests, lastButtons is not cleared between cases, so this is the value from the
    // first one.
    EXPECT_EQ(lastButtons.first(), false);
}

TEST(TDoc, AssignIdentsGivesTheDeclarationKeyOnlyWhenThereIsOne) {
    TIdentList found;
    found.Add(ident(3, false, u"000001"_s));
    found.Add(ident(4, false, u"000002"_s));
    TDoc doc(112);
    doc.Add(ident(1));
    // With an empty key the found identities keep their own DeclNumber. They replace record 1
    // rather than join it, so two remain.
    EXPECT_TRUE(doc.AssignIdents(found, QString()));
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.GetIdent(0)->DeclNumber, u"000001"_s);
    EXPECT_EQ(doc.GetIdent(1)->DocType, 112);
    // A key that is given overwrites the DeclNumber: 000002 becomes 000009 in the second identity.
    EXPECT_TRUE(doc.AssignIdents(found, u"000009"_s));
    EXPECT_EQ(doc.GetIdent(1)->DeclNumber, u"000009"_s);
    // An empty find still clears the entry, and the false result tells the caller that nothing is
    // left in it.
    EXPECT_FALSE(doc.AssignIdents(TIdentList(), u"000009"_s));
    EXPECT_TRUE(doc.IsEmpty());
    FreeIdents();
}

}  // namespace
