// The regime box: the mark's reference book by the document kind, and the values loaded, saved,
// cleared and copied in order.
#include "model/boxes/Rejim.h"

#include "DealBoxesTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

// The order is fixed by position: the type, the code, then the code of the mark. The boxes take
// their fields from the list in this order.
const QStringList kFields = {u"FV1A"_s, u"FV1B"_s, u"FV1C"_s};

// A document of a kind that records the changes it is told of.
class KindDocument : public treetest::TestDocument {
  public:
    // The kind is fixed before any box is made, because the box picks the mark's book while it is
    // being constructed.
    explicit KindDocument(int kind) : kind_(kind) {}
    int GetDocKind() const override { return kind_; }
    void ChildChanged(TGraphParent* changed) override { heard << changed->Name(); }
    QStringList heard;

  private:
    int kind_;
};

using RejimTest = ArchiveRecordTest;

TEST_F(RejimTest, Create_CargoDeclarationNamesTheMarksBook) {
    KindDocument cargo(0);
    KindDocument other(3);
    TRejim inCargo(u"tzGR01"_s, &cargo, kFields);
    TRejim inOther(u"tzGR01"_s, &other, kFields);
    // With no parent there is no document to ask for its kind. The box must still be built, with
    // no book and no window title, just as for kind 3.
    TRejim outside(u"tzGR01"_s, nullptr, kFields);
    EXPECT_EQ(inCargo.RPriz()->TableFile, u"INF1TD.DBF"_s);
    EXPECT_EQ(inCargo.RPriz()->WindowTitle, u"Вид ГТД"_s);
    for (const TRejim* box : {&inOther, &outside}) {
        EXPECT_TRUE(box->RPriz()->TableFile.isEmpty());
        EXPECT_TRUE(box->RPriz()->WindowTitle.isEmpty());
    }
    EXPECT_TRUE(inCargo.RPriz()->ShadowName());
    EXPECT_EQ(inCargo.RPriz()->RefreshName, 1);
}

TEST_F(RejimTest, LoadValues_MarksNameFilledFromItsBookWithoutNotification) {
    // Points DbfDir at the test's folder and puts the old value back in the destructor, so the
    // global is restored however the test ends.
    struct DbfDirHere {
        QString saved = DbfDir;
        explicit DbfDirHere(const QString& folder) { DbfDir = StoredFolder(folder); }
        ~DbfDirHere() { DbfDir = saved; }
    } here(dir.folder());
    const std::string book = dir.file("INF1TD.DBF");
    treetest::makeFixtureTable("INF1TD.txt", book, "boxes/k43");
    // Opened exclusively to build the tags and closed again before the box is used, since an
    // exclusive hold would keep the book from being opened a second time.
    sx_Use(book, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KOD", "KOD", 0, false, {});
    sx_IndexTag({}, "NAME", "NAME", 0, false, {});
    sx_Close();
    // The archive has a field for the mark's code but none for its name, so the name checked below
    // can come only from the book.
    openArchive({"FV1A", "FV1B", "FV1C"}, {{u"ИМ"_s, u"40"_s, u"ЭД"_s}});

    KindDocument cargo(0);
    TRejim box(u"tzGR01"_s, &cargo, kFields);
    cargo.State = dsLoading;
    box.LoadValues(area, 0, 0);
    EXPECT_EQ(box.RPriz()->Code()->GetText(), u"ЭД"_s);
    EXPECT_EQ(box.RPriz()->NameValue()->GetText(), u"электронная декларация"_s);
    // Only the name is ruled out here. The document may hear of other values without failing the
    // test.
    EXPECT_FALSE(cargo.heard.contains(u"Name"_s));
}

TEST_F(RejimTest, Values_LoadSaveClearAndAssignInOrder) {
    openArchive({"FV1A", "FV1B", "FV1C"}, {{u"ИМ"_s, u"40"_s, u"ЭД"_s}, {}});
    TRejim box(u"tzGR01"_s, &doc, kFields);
    box.RPriz()->TableFile.clear();  // no book here: only the stored code counts
    doc.State = dsLoading;
    box.LoadValues(area, 0, 0);
    EXPECT_EQ(box.RType()->GetText(), u"ИМ"_s);
    EXPECT_EQ(box.RCode()->GetText(), u"40"_s);
    EXPECT_EQ(box.RPriz()->Code()->GetText(), u"ЭД"_s);
    EXPECT_EQ(box.FindValue(u"FV1C"_s, 5), box.RPriz()->Code());

    // The load is over. The state is set back so that the copying and saving below do not run as
    // part of it.
    doc.State = dsIdle;
    TRejim copy(u"copy"_s, &doc, kFields);
    // The copy is a box of its own and may have named a book when it was made, so its table name
    // is cleared separately.
    copy.RPriz()->TableFile.clear();
    copy.Assign(&box);
    go(2);
    // Checks the order through Assign and SaveValues together: a text copied or written to the
    // wrong place makes record 2 differ from record 1.
    copy.SaveValues(area);
    expectSecondLikeFirst({"FV1A", "FV1B", "FV1C"});

    box.ClearValues();
    EXPECT_TRUE(box.RType()->GetText().isEmpty());
    EXPECT_TRUE(box.RCode()->GetText().isEmpty());
    EXPECT_TRUE(box.RPriz()->IsEmpty());
}

}  // namespace
