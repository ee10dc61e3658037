// The cargo declaration's model: its boxes per kind, the header and the goods items through real archive
// tables, the repairs of box 7 and box 28, the goods items inserted and deleted, the rates refreshed and
// the back sides edited.
#include "model/declaration/DclTypeDocument.h"

#include "GoodsTestSupport.h"
#include "core/data/EngineText.h"
#include "core/settings/SetGroupsCommon.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"
#include "support/RatesTable.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Declaration : public TDclTypeDocument {
  public:
    explicit Declaration(uint8_t kind = 0) : TDclTypeDocument(kind, u"Declaration"_s) {}
    bool IsImport() override { return Import; }
    bool IsExport() override { return !Import; }
    bool IsTransit() override { return false; }
    // Sets the base class's form pointer directly, so an editor can be attached without opening a
    // real form. Null detaches it again.
    void bindForm(QObject* form) { boundForm_ = form; }
    TAdditionList* item(int n) const { return static_cast<TAdditionList*>(Item(n)); }
    bool Import = true;
};

// An editor window of the tests: it answers the back-side editor with a change.
class BackSideWindow : public QWidget, public TBackSideEditor {
  public:
    // Notes each call in two parallel lists, which lets a test check both which sides were opened
    // and in which order. True is the answer for a side that was changed.
    bool EditBackSide(int side, int helpContext) override {
        sides << side;
        contexts << helpContext;
        return true;
    }
    QList<int> sides;
    QList<int> contexts;
};

// Holds what the archive tests share: the reference books, the tables of the work folder and the
// module that opens them. Tests that need stored records call makeArchive themselves, and tests of
// the back-side editor call makeWorkingBackSheet.
class DclTypeDocumentTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
    }
    // The kind 0 archive in the work folder: the header table with every field the declaration stores
    // there, the goods table with the goods item's, and the back-sheet, box 47, box B and payment tables.
    void makeArchive() {
        // A live model supplies the column names, so a field added to the declaration gets its
        // column here with no change to this helper.
        Declaration model;
        QStringList names, memos;
        goodstest::collectFields(&model, 1, names, memos);
        // These are fields the archive needs beside those of the boxes. Each is added just when
        // the model has not named it, because a column must not appear twice.
        for (const char* f : {"FKOD_ARC", "FMESTO", "FSTATUS", "FSLKT", "FDATEOP", "FTIMEOP", "FDOCID"})
            if (!names.contains(QString::fromLatin1(f)))
                names << QString::fromLatin1(f);
        std::vector<xbase::FieldSpec> header;
        // Memo columns get type M with width 10. The others are text of width 60, wide enough for
        // the values the tests store.
        for (const QString& f : names)
            header.push_back(
                {f.toStdString(), memos.contains(f) ? 'M' : 'C', memos.contains(f) ? 10 : 60, 0});
        xbase::Table::create(dir.file("ARCHIV.DBF"), header, xbase::TableKind::Fox);

        QStringList goods, goodsMemos;
        goodstest::collectItemFields(model.item(1), goods, goodsMemos);
        // These two come first with fixed types. FV32 has to be numeric because the goods tag
        // applies STRZERO to it, and the loop below skips both names so that they are not created
        // again as text.
        std::vector<xbase::FieldSpec> items{{"FKOD_ARC", 'C', 6, 0}, {"FV32", 'N', 3, 0}};
        for (const QString& f : goods)
            if (f != u"FKOD_ARC"_s && f != u"FV32"_s)
                items.push_back({f.toStdString(), goodsMemos.contains(f) ? 'M' : 'C',
                                 goodsMemos.contains(f) ? 10 : 40, 0});
        xbase::Table::create(dir.file("ARCH_TOV.DBF"), items, xbase::TableKind::Fox);
        treetest::makeFixtureTable("archob.txt", dir.file("ARCH_OB.DBF"), "boxes/w63");
        // These tables get just the two columns their tag key uses, so the module can open and
        // index them.
        for (const char* name : {"ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}},
                                 xbase::TableKind::Fox);
        // The tags have to be on disk before the module opens the tables, hence the place of this
        // call ahead of OpenAll.
        testsupport::addModuleTags(dir.path(), 0);
        module.SetArchive(WorkDir, 0, anArchive);
        ASSERT_TRUE(module.OpenAll());
        // The keys put the records of one declaration together and then order them by goods item:
        // archive number 000001 and item 2 give 000001002 in table 2. The back-sheet key continues
        // with the box and its subdivision.
        for (const auto& [n, tag, key] :
             {std::tuple{1, "KODARC", "FKOD_ARC"}, std::tuple{2, "NOM_P", "FKOD_ARC+STRZERO(FV32,3)"},
              std::tuple{3, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"},
              std::tuple{4, "NOM_P", "FKOD_ARC+N_TOV"}, std::tuple{5, "NOM_P", "FKOD_ARC+N_TOV"},
              std::tuple{7, "NOM_P", "FKOD_ARC+N_TOV"}}) {
            // A table the module does not have or has not opened is passed over, so the list may
            // name more tables than are in use.
            TLTable* table = module.Table(n);
            if (!table || !table->GetActive())
                continue;
            // The sx_ calls act on the selected work area, so the table's own area must be
            // selected before the tag is built and made the current order.
            sx_Select(table->WorkArea());
            sx_IndexTag({}, tag, key, 0, false, {});
            sx_SetOrder(sx_TagArea(tag));
        }
    }
    // The module is closed before the base class tears down, since its open tables lie in the
    // folder that the base class set up.
    void TearDown() override {
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // The working back-sheet table the editor's rows go to, USERBACK.DBF of the work folder.
    void makeWorkingBackSheet() {
        treetest::makeFixtureTable("archob.txt", dir.file("USERBACK.DBF"), "boxes/w63");
        // The table is opened exclusively to build the tag, under the same key as the archive's
        // back-sheet table, and closed again so that the document can open it for itself.
        sx_Use(dir.file("USERBACK.DBF"), "MAKEBACK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
        sx_Close();
    }
    // The boxes of the working back-sheet table's rows, in record order.
    static QStringList backSheetBoxes(TArcDocument& doc) {
        TLTable* backSheet = doc.ArchivModule()->Table(3);
        EXPECT_EQ(backSheet->OpenWithRetry(), orDone);
        QStringList boxes;
        for (backSheet->GoTop(); !backSheet->Eof(); backSheet->Skip(1))
            boxes << backSheet->GetTrimText(u"PR_GR"_s);
        backSheet->Close();
        return boxes;
    }
    // Seeks the header record of the archive number in table 1.
    void seekHeader(int number) {
        TLTable* header = module.Table(1);
        header->SetOrder(header->TagArea(u"KODARC"_s));
        ASSERT_TRUE(header->Seek(ArchKey(number)));
    }
    // Writes to the record the header stands on, so seekHeader or AppendBlank must come before it.
    // The commit puts the text into the table before a document reads it.
    void putHeaderField(const QString& field, const QString& text) {
        TLTable* header = module.Table(1);
        header->PutFieldText(field, text);
        header->Commit();
    }
    // The rules date of the settings: the customs inspector's program version.
    void setRules(const QString& version) { settings().SetGlobal->VerDizOv->Value = version; }

    // The archive of one test: makeArchive opens it, documents save and load through its work
    // areas, and TearDown closes it.
    TArchivModule module;
};

// The constructor decides by kind which boxes exist. The first part asks for single fields by
// name, and the second checks the objects themselves and how they are linked.
TEST(DclTypeDocument, TheBoxesFollowTheKind) {
    const struct {
        uint8_t kind;
        const char16_t* field;
        bool present;
    } cases[] = {
        {0, u"FV14CNTN", true},
        {7, u"FV14CNTN", false},
        {14, u"FV14F", true},
        {0, u"FV14CNTC", true},
        {7, u"FV14N", true},
        {7, u"FV14CNTC", false},
        {0, u"FREZ", true},
        {14, u"FREZ", false},
        {14, u"FV20E", true},
        {0, u"FV20E", false},
        {0, u"FV47A1", true},
        {7, u"FV47A1", false},
        {14, u"FVV47D02", true},
        {0, u"FV53C", true},
        {7, u"FV53C", false},
        {7, u"FV53A", true},
        {0, u"FV53SMOB", true},
        {7, u"FV534", true},
        {0, u"FV22A", true},
        {0, u"FVS17CV", true},
        {0, u"G27_I", true},
        {0, u"FV54FKN", true},
        {0, u"FV_DOLLAR", true},
        {0, u"FVUSLBACK", true},
        // Never searched, though loaded and saved.
        {0, u"FV_OTSR", false},
        {0, u"FV_PROSR", false},
        {0, u"FV_SHTRAF", false},
        {0, u"FV46_ALL", false},
        {0, u"GR53BACK", false},
    };
    for (const auto& c : cases) {
        Declaration doc(c.kind);
        // A field that the kind does not have gives null, so presence is tested by comparing the
        // pointer with the expected flag.
        EXPECT_EQ(doc.FindHeaderValue(QString::fromUtf16(c.field), 3) != nullptr, c.present)
            << int(c.kind) << " " << QString::fromUtf16(c.field).toStdString();
    }
    for (const uint8_t kind : {0, 7, 14}) {
        Declaration doc(kind);
        EXPECT_EQ(doc.GetState(), dsIdle);
        EXPECT_EQ(doc.ItemCount(), 1);
        EXPECT_EQ(doc.CurrentItemIndex(), 1);
        EXPECT_EQ(doc.PaymentLines(0) != nullptr, kind != 7);
        // Kind 7 has neither payment lines nor box B. These members are null there, and code
        // shared by the kinds has to test them before use.
        EXPECT_EQ(doc.tzGRB != nullptr, kind != 7);
        EXPECT_EQ(doc.tzGR53BackSite != nullptr, kind == 0);
        EXPECT_EQ(doc.tzGR49->Mode, kind == 0 ? 3 : 2);
        EXPECT_EQ(doc.tzGR18->Table, doc.tzGR18Back);
        // Box 26 is no object of its own: the pointer leads to a part of box 18, so a change
        // through one is seen through the other.
        EXPECT_EQ(doc.tzGR26, doc.tzGR18->CodeVid);
        EXPECT_EQ(bool(doc.tzGR29Back->OnEdit), kind == 0);
        // Index 3 is the back-sheet table of the archive and 1 the header. The number decides
        // which table a box is stored in.
        EXPECT_EQ(doc.tzGR18Back->GetArchiveIndex(), 3);
        EXPECT_EQ(doc.tzGR27->GetArchiveIndex(), 3);
        EXPECT_EQ(doc.tzGR02->GetArchiveIndex(), 1);
        // The document and each goods item list their own back-sheet tables.
        EXPECT_EQ(FindBackSheetTable(&doc, u"29*"_s), doc.tzGR29Back);
        EXPECT_EQ(FindBackSheetTable(&doc, u"27*"_s), doc.tzGR27);
        EXPECT_EQ(FindBackSheetTable(&doc, u"501"_s), doc.tzUslBack);
        EXPECT_EQ(FindBackSheetTable(&doc, u"31I"_s), nullptr);
        EXPECT_EQ(FindBackSheetTable(doc.item(1), u"31I"_s), doc.item(1)->Sources());
        EXPECT_EQ(BackSheetTables(&doc).contains(doc.item(1)->Sources()), false);
    }
}

// Kind, code, direction and procedure act together. Code 2 allows conditional payment for kind 0
// but not for kind 7. Procedure 41 is recognised by code 9 in either direction, or by 41 in box 37
// on import; kind 7 fails even with both.
TEST(DclTypeDocument, RulesTestsByKindFillRulesCodeAndProcedure) {
    const struct {
        uint8_t kind;
        int code;
        bool import;
        QString procedure;
        bool conditional, procedure41, rules13;
    } cases[] = {
        {0, 2, true, {}, true, false, false},        {0, 19, true, {}, true, false, false},
        {14, 27, true, {}, true, false, false},      {0, 33, true, {}, true, false, false},
        {0, 5, true, {}, false, false, false},       {7, 2, true, {}, false, false, false},
        {0, 9, false, {}, false, true, false},       {0, 1, true, u"41"_s, false, true, false},
        {0, 1, false, u"41"_s, false, false, false}, {14, 13, true, {}, false, false, true},
        {7, 9, true, u"41"_s, false, false, false},
    };
    for (const auto& c : cases) {
        Declaration doc(c.kind);
        doc.Import = c.import;
        doc.TypeValue()->SetText(QString::number(c.code));
        doc.tzGR37->SubSection(1)->SetText(c.procedure);
        EXPECT_EQ(doc.AllowsConditionalPayment(), c.conditional) << int(c.kind) << " " << c.code;
        EXPECT_EQ(doc.IsProcedure41(), c.procedure41) << int(c.kind) << " " << c.code;
        EXPECT_EQ(doc.HasRulesCode13(), c.rules13) << int(c.kind) << " " << c.code;
        EXPECT_EQ(doc.ModeCode(), c.code);
    }
    Declaration doc;
    EXPECT_TRUE(doc.IsDeferredWay(u"УН"_s));
    EXPECT_FALSE(doc.IsDeferredWay(u"БН"_s));
    EXPECT_EQ(doc.OwnFirm(), doc.tzGR08);
    EXPECT_EQ(doc.PartnerFirm(), doc.tzGR02);
    // The two firms change places with the direction. For import the own firm is box 8 and the
    // partner box 2; for export it is the other way round, with no change to the boxes themselves.
    doc.Import = false;
    EXPECT_EQ(doc.OwnFirm(), doc.tzGR02);
    EXPECT_EQ(doc.PartnerFirm(), doc.tzGR08);
}

TEST_F(DclTypeDocumentTest, NumberHighlightsAndClearing) {
    Declaration doc;
    doc.SetModified(false);
    doc.SetDocNumber(u"10130010/150311/0001234"_s);
    EXPECT_EQ(doc.tzGR07->GetText(), u"10130010/150311/0001234"_s);
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    // Setting the same number again must not mark the document as modified, or it would look
    // edited after a call that changed nothing.
    doc.SetDocNumber(u"10130010/150311/0001234"_s);
    EXPECT_FALSE(doc.Modified());

    // With null for the goods item the mark reaches the whole document: both sets of payment
    // lines, box 47 and the totals of the item, and the document's total.
    doc.SetPaymentsHighlight(nullptr, 2);
    EXPECT_EQ(doc.PaymentLines(0)->Highlight(), 2);
    EXPECT_EQ(doc.PaymentLines(1)->Highlight(), 2);
    EXPECT_EQ(doc.item(1)->Box47()->Highlight(), 2);
    EXPECT_EQ(doc.item(1)->Total47()->Highlight(), 2);
    EXPECT_EQ(doc.item(1)->TotalB()->Highlight(), 2);
    EXPECT_EQ(doc.tzGR47_Totl->Highlight(), 2);

    doc.tzGR15->Code()->SetText(u"276"_s);
    doc.item(1)->Country34()->Code()->SetText(u"276"_s);
    EXPECT_EQ(doc.OriginMatchesDispatch(), 1);
    doc.tzGR22b->SetText(u"1500"_s);
    doc.tzGR29Back->AddBlankRow();
    doc.tzGR29Back->DataItem(1)->SetField(u"KOD"_s, u"10130"_s);
    doc.TypeValue()->SetText(u"4"_s);
    // Clearing goes beyond the header boxes: it removes back-sheet rows, empties the goods item
    // that stays, and resets the fill-rules code to 0.
    doc.ClearBoxes();
    EXPECT_TRUE(doc.tzGR22b->GetText().isEmpty());
    EXPECT_TRUE(doc.tzGR15->Code()->GetText().isEmpty());
    EXPECT_EQ(doc.tzGR29Back->RowCount(), 0);
    EXPECT_TRUE(doc.item(1)->Country34()->Code()->GetText().isEmpty());
    EXPECT_EQ(doc.ModeCode(), 0);
    EXPECT_EQ(doc.OriginMatchesDispatch(), 1);  // both empty
}

// Saves two goods items, then loads them three times with another count stored in box 5. In each
// round the loaded box 5 must show 2, the number of goods records found.
TEST_F(DclTypeDocumentTest, SavedAndLoadedWithTheGoodsItemsUntilOneIsMissing) {
    makeArchive();
    MyGlobal().Insertion.CopySilently = true;
    {
        Declaration doc;
        doc.tzGR07->SetText(u"10130010/150311/0001234"_s);
        doc.tzGR15->Code()->SetText(u"276"_s);
        doc.tzGR22b->SetText(u"1500"_s);
        // This value and the next are not found by FindHeaderValue, yet they have to survive the
        // save and load like the others.
        doc.FV_OTSR->SetText(u"Отср"_s);
        doc.FV46_All->SetText(u"777"_s);
        doc.tzGR54->Date->SetText(u"15.03.2011"_s);
        doc.tzGR18BMemo->SetText(u"Вагоны"_s);
        doc.tzGR28->OkpoText->Number->SetText(u"044525225"_s);
        doc.InsertItem(0, 2);
        doc.item(1)->Gross()->SetText(u"10"_s);
        doc.item(2)->Gross()->SetText(u"20"_s);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
    // 2 agrees with the goods records. 0 disagrees but is accepted without a word. 3 claims more
    // items than there are and brings the warning.
    const struct {
        QString box5;
        bool warned;
    } cases[] = {{u"2"_s, false}, {u"0"_s, false}, {u"3"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box5.toStdString());
        // The header is placed again in each round, because the following write goes to whatever
        // record is current.
        seekHeader(1);
        putHeaderField(u"FV5"_s, c.box5);
        rtl::ScriptedQuestioner user;
        if (c.warned)
            user.answer(rtl::mrOk);
        Declaration doc;
        doc.LoadDocument(&module, 0, false);
        EXPECT_EQ(doc.GetState(), dsIdle);
        ASSERT_EQ(doc.ItemCount(), 2);
        EXPECT_EQ(doc.CurrentItemIndex(), 1);
        EXPECT_EQ(doc.item(2)->Gross()->GetText(), u"20"_s);
        EXPECT_EQ(doc.tzGR05->GetText(), u"2"_s);
        EXPECT_EQ(user.questions().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(
                user.questions()[0].text,
                u"В выбранном документе не совпадает\rколичество товаров в графе 5 и фактически\rзаполненное."_s);
        }
        EXPECT_EQ(doc.tzGR15->Code()->GetText(), u"276"_s);
        EXPECT_EQ(doc.tzGR22b->GetText(), u"1500"_s);
        EXPECT_EQ(doc.FV_OTSR->GetText(), u"Отср"_s);
        EXPECT_EQ(doc.FV46_All->GetText(), u"777"_s);
        EXPECT_EQ(doc.tzGR18BMemo->GetText().trimmed(), u"Вагоны"_s);
        EXPECT_EQ(doc.tzGR28->OkpoText->Number->GetText(), u"044525225"_s);
        // The rate date comes from the date in box 54, which was saved as 15.03.2011.
        EXPECT_EQ(doc.RateDate(), ratestest::day(2011, 3, 15));
        EXPECT_EQ(doc.DocNumberValue(), doc.tzGR07);
        // Not yet counted: the payment lines and box B are marked for recalculation; box 19 is shown only.
        EXPECT_EQ(doc.PaymentLines(0)->Highlight(), 1);
        EXPECT_EQ(doc.tzGRB->GetHighlight(), 1);
        EXPECT_EQ(doc.tzGR19->GetState(), fsReadOnly);
        EXPECT_EQ(doc.RegistrationValue(), doc.tzGR54->Date);
    }
}

// The rules date in the settings picks the form: 01.07.2010 gives a three-digit first part and a
// width of 3 + 1 + 6 + 1 + 6 = 17, and 14.08.2003 gives eight digits and 22. A stored number of
// the other form is converted while the header loads.
TEST_F(DclTypeDocumentTest, Box7TakesTheFormOfTheRulesInForce) {
    makeArchive();
    const std::string descPath = dir.file("VARDESC.DBF");
    treetest::makeTable(descPath, {{"FIELD", 'C', 10, 0}, {"VISNAME", 'C', 40, 0}, {"WIDTH", 'N', 3, 0}}, {});
    // The description table has no rows, so it supplies no width or mask for box 7. Its area is
    // opened here, apart from the module, and the test has to close it itself.
    const int16_t descArea = treetest::openTable(descPath, "FIELD", "FIELD");
    const struct {
        QString rules;
        QString stored;
        QString shown;
        int width;
        QString mask;
    } cases[] = {
        {u"848 от 01.07.2010"_s, u"10130010/150311/0001234"_s, u"001/150311/000123"_s, 17,
         u"999/999999/999999"_s},
        {u"848 от 01.07.2010"_s, u"101/150311/0001234"_s, u"101/150311/0001234"_s, 17,
         u"999/999999/999999"_s},
        {u"848 от 14.08.2003"_s, u"101/150311/123456"_s, u"00001010/150311/123456"_s, 22,
         u"99999999/999999/999999"_s},
        {u"848 от 14.08.2003"_s, u"10130010/150311/123456"_s, u"10130010/150311/123456"_s, 22,
         u"99999999/999999/999999"_s},
        // A conditional declaration keeps its text.
        {u"848 от 01.07.2010"_s, u"Усл/10130010/150311/1"_s, u"Усл/10130010/150311/1"_s, 17,
         u"999/999999/999999"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The rules have to be in the settings before the header is loaded, since that is when the
        // form is chosen.
        setRules(c.rules);
        // Each case gets a new header record, which becomes the current one, so no text of an
        // earlier case is read.
        module.Table(1)->AppendBlank();
        putHeaderField(u"FV7"_s, c.stored);
        Declaration doc;
        doc.LoadHeader(module.GetWorkAreas(), descArea, 0);
        EXPECT_EQ(doc.tzGR07->GetText(), c.shown);
        EXPECT_EQ(doc.tzGR07->GetFieldWidth(), c.width);
        EXPECT_EQ(doc.tzGR07->Description().PictureMask, c.mask);
        EXPECT_EQ(doc.GetState(), dsIdle);
    }
    sx_Select(descArea);
    sx_Close();
}

// The accepted shape is a first digit from 1 to 3, then parts of 8, 3 and 10 digits, 25 characters
// with the slashes. What follows after "от", in either case, is taken as the date, and the number
// is cut to its 25 characters.
TEST_F(DclTypeDocumentTest, Box28NumberWithItsDateTypedIntoItIsSplit) {
    makeArchive();
    // Two-digit years are put into the 2000s, even high ones: 07 becomes 2007 and 59 becomes 2059.
    const struct {
        QString number;
        QString date;
        QString keptNumber;
        QString keptDate;
    } cases[] = {
        {u"1/12345678/123/1234567890 от 01.02.2003"_s, {}, u"1/12345678/123/1234567890"_s, u"01.02.2003"_s},
        {u"2/12345678/123/1234567890 ОТ 05.06.07"_s, {}, u"2/12345678/123/1234567890"_s, u"05.06.2007"_s},
        {u"3/12345678/123/1234567890 от 01.02.59"_s, {}, u"3/12345678/123/1234567890"_s, u"01.02.2059"_s},
        // A date already given stays; a text that is no date leaves the date empty.
        {u"1/12345678/123/1234567890 от 01.02.2003"_s, u"03.04.2005"_s, u"1/12345678/123/1234567890"_s,
         u"03.04.2005"_s},
        {u"1/12345678/123/1234567890 от вчера"_s, {}, u"1/12345678/123/1234567890"_s, {}},
        // Shorter, another first digit or slashes elsewhere: unchanged.
        {u"1/12345678/123/123"_s, {}, u"1/12345678/123/123"_s, {}},
        {u"4/12345678/123/1234567890 от 01.02.2003"_s, {}, u"4/12345678/123/1234567890 от 01.02.2003"_s, {}},
        {u"1/1234567/8123/1234567890 от 01.02.2003"_s, {}, u"1/1234567/8123/1234567890 от 01.02.2003"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        module.Table(1)->AppendBlank();
        putHeaderField(u"FV28A"_s, c.number);
        putHeaderField(u"FV28AD"_s, c.date);
        Declaration doc;
        // The second argument is the description area. Here it is 0, as box 28 is split without
        // any description table.
        doc.LoadHeader(module.GetWorkAreas(), 0, 0);
        EXPECT_EQ(doc.tzGR28->OkpoText->Number->GetText(), c.keptNumber);
        EXPECT_EQ(doc.tzGR28->OkpoText->DateFrom->GetText().trimmed(), c.keptDate);
    }
}

// The limit is 100 items. The hundredth is inserted normally from the middle of the list; the next
// attempt gives one message and leaves the count and the current item as they were.
TEST_F(DclTypeDocumentTest, TheHundredAndFirstGoodsItemIsRefused) {
    MyGlobal().Insertion.CopySilently = true;
    Declaration doc;
    while (doc.ItemCount() < 99)
        doc.InsertItem(0, doc.ItemCount() + 1);
    doc.SetCurrentItem(50);
    doc.InsertItem(0, 100);
    EXPECT_EQ(doc.ItemCount(), 100);
    EXPECT_EQ(doc.tzGR05->GetText(), u"100"_s);
    // Created after the permitted inserts, so that the single question counted below belongs to
    // the refused one.
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    doc.SetCurrentItem(7);
    doc.InsertItem(0, 3);
    EXPECT_EQ(doc.ItemCount(), 100);
    EXPECT_EQ(doc.CurrentItemIndex(), 7);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Нельзя в ГТД вставить более 100 товаров !!!"_s);
    // The number of the current item is noted as the source although the insert was refused, so
    // this field alone does not show that an item was added.
    EXPECT_EQ(MyGlobal().Insertion.SourceNumber, 7);
}

// Box 44 depends on the answer, while the country of box 34 and the procedure of box 37 are taken
// from the current item in each case. With silent copying no question is asked and box 44 stays
// empty.
TEST_F(DclTypeDocumentTest, InsertingTakesBox44ByTheAnswerAndTheBlocksOfTheCurrentItem) {
    const struct {
        bool silent;
        int answer;
        bool copied;
    } cases[] = {{false, rtl::mrYes, true}, {false, rtl::mrNo, false}, {true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The insertion record is global and keeps the answer of the round before, so it is reset
        // before the flag is set for this case.
        MyGlobal().Insertion = {};
        MyGlobal().Insertion.CopySilently = c.silent;
        Declaration doc;
        TAdditionList& source = *doc.item(1);
        source.Docs44()->Line1->Number->SetText(u"CMR-1"_s);
        source.Country34()->Code()->SetText(u"276"_s);
        source.Procs37()->SubSection(1)->SetText(u"40"_s);
        rtl::ScriptedQuestioner user;
        if (!c.silent)
            user.answer(c.answer);
        doc.InsertItem(0, 2);
        ASSERT_EQ(doc.ItemCount(), 2);
        TAdditionList& added = *doc.item(2);
        EXPECT_EQ(doc.CurrentItemIndex(), 2);
        EXPECT_EQ(added.Docs44()->Line1->Number->GetText(), c.copied ? u"CMR-1"_s : QString());
        EXPECT_EQ(added.Country34()->Code()->GetText(), u"276"_s);
        EXPECT_EQ(added.Procs37()->SubSection(1)->GetText(), u"40"_s);
        EXPECT_EQ(user.questions().size(), c.silent ? 0u : 1u);
        if (!c.silent) {
            EXPECT_EQ(user.questions()[0].text,
                      u"Копировать содержимое графы 44 товара №1 в новый товар ?"_s);
        }
        // The record counts as answered in the silent case too; Box44Copied is what tells whether
        // box 44 was taken.
        EXPECT_TRUE(MyGlobal().Insertion.Answered);
        EXPECT_EQ(MyGlobal().Insertion.Box44Copied, c.copied);
        EXPECT_EQ(doc.tzGR05->GetText(), u"2"_s);
    }
}

// Inserting at position 1 makes another item the first one, so the payments that belong to the
// whole document, codes 10 and 11, have to move there. Code 20 belongs to the goods and stays with
// the old item.
TEST_F(DclTypeDocumentTest, InsertingAtOneMovesTheDocumentRowsElsewhereMarksTheConversion) {
    MyGlobal().Insertion.CopySilently = true;
    Declaration doc;
    // The pointer keeps to this table and not to position 1: after the insert it is the box 47 of
    // item 2, which the checks on it rely on.
    TGr47Table* first = doc.item(1)->Box47();
    // The rows are built in the payment calculation state so that they stay exactly as typed, and
    // the document is idle again before the insert.
    doc.SetState(dsRecalcPayments);
    for (const QString& code : {u"10"_s, u"20"_s, u"11"_s}) {
        auto* row = static_cast<TGr47Row*>(first->CreateRow());
        first->PutRow(first->RowCount() + 1, row);
        row->Line()->Vid()->SetText(code);
    }
    doc.SetState(dsIdle);
    // Set so that the test can see it fall back to false: the old first item lost rows, and its
    // payments must be counted again.
    doc.item(1)->Counted()->SetAsBoolean(true);

    doc.InsertItem(0, 1);
    ASSERT_EQ(doc.ItemCount(), 2);
    TGr47Table* moved = doc.item(1)->Box47();
    ASSERT_EQ(moved->RowCount(), 2);
    EXPECT_EQ(moved->RowLine(1)->Vid()->GetText(), u"10"_s);
    EXPECT_EQ(moved->RowLine(2)->Vid()->GetText(), u"11"_s);
    ASSERT_EQ(first->RowCount(), 1);
    EXPECT_EQ(first->RowLine(1)->Vid()->GetText(), u"20"_s);
    EXPECT_EQ(first->Highlight(), 1);
    EXPECT_EQ(moved->Highlight(), 1);
    EXPECT_FALSE(doc.item(2)->Counted()->GetAsBoolean());

    // Elsewhere nothing moves; with a summary goods item the new item is converted.
    doc.InsertItem(0, 3);
    EXPECT_FALSE(doc.item(3)->ConversionSwitch()->GetAsBoolean());
    // Until now no item is a summary, so the item added at 3 was not converted. With the flag set
    // on item 1, the one inserted at 2 is.
    doc.item(1)->Good()->CommonGood()->SetAsBoolean(true);
    ASSERT_TRUE(doc.HasSummaryItem());
    doc.InsertItem(0, 2);
    EXPECT_TRUE(doc.item(2)->ConversionSwitch()->GetAsBoolean());
    // Inserting at 2 leaves the first place alone, so the two document rows stay where they are.
    EXPECT_EQ(doc.item(1)->Box47()->RowCount(), 2);
    EXPECT_EQ(doc.tzGR05->GetText(), u"4"_s);

    // Deleting the summary item disables the summary flags of the others.
    doc.DeleteItem(1, true);
    EXPECT_EQ(doc.tzGR05->GetText(), u"3"_s);
    EXPECT_FALSE(doc.HasSummaryItem());
    for (int i = 1; i <= doc.ItemCount(); ++i) {
        EXPECT_EQ(doc.item(i)->Good()->CommonGood()->GetState(), fsNotApplicable);
        EXPECT_EQ(doc.item(i)->ConversionSwitch()->GetState(), fsNotApplicable);
    }
}

// The date in box 54 chooses among the rates: for 840 there are 30.75 from 2010 and 29.25 from
// 15.03.2011, and the document dated that day must take 29.25.
TEST_F(DclTypeDocumentTest, RefreshedRatesComeFromTheRatesTableAtTheirDates) {
    ratestest::makeRatesTable(
        dir.path() + "/",
        {{"978", 10, 405, "20110315"}, {"840", 1, 29.25, "20110315"}, {"840", 1, 30.75, "20100101"}});
    // Rates read earlier are kept in a cache, so it is cleared after the table is written;
    // otherwise old values could be returned in place of these.
    ValKurs().ClearCache();
    for (const bool withoutCoefficient : {false, true}) {
        SCOPED_TRACE(withoutCoefficient);
        // The setting decides whether the row factor includes the coefficient. With rate 405 and
        // coefficient 10 that makes 4050, or 405 when it is left out.
        settings().SetSpecial->AmountKurs->Value = withoutCoefficient;
        Declaration doc;
        doc.tzGR54->Date->SetText(u"15.03.2011"_s);
        doc.tzGR22a->Code()->SetText(u"978"_s);
        TGrBTable* rows = doc.tzGRB->FTable();
        auto* row = static_cast<TGrBRow*>(rows->CreateRow());
        rows->PutRow(1, row);
        // The code and the factor 1 are typed in the loading state to stand as old values. The
        // refresh must replace the factor, and the flag set to true must fall back to false.
        doc.SetState(dsLoading);
        row->Line()->Valuta()->Code()->SetText(u"978"_s);
        row->Line()->Factor()->SetText(u"1"_s);
        doc.KeyBCounted->SetAsBoolean(true);
        doc.SetState(dsIdle);

        doc.RefreshReferences();
        EXPECT_DOUBLE_EQ(doc.tzGR23->GetAsFloat(), 405);
        EXPECT_DOUBLE_EQ(doc.FV_Dollar->GetAsFloat(), 29.25);
        TValute* rowCurrency = row->Line()->Valuta();
        EXPECT_EQ(rowCurrency->Coeff()->GetAsFloat(), 10);
        EXPECT_DOUBLE_EQ(row->Line()->Factor()->GetAsFloat(),
                         rowCurrency->Kurs()->GetAsFloat() * (withoutCoefficient ? 1 : 10));
        // New rates make the counted sums out of date, so payment lines and box B are marked for
        // recalculation and both counted flags are dropped.
        EXPECT_EQ(doc.PaymentLines(0)->Highlight(), 1);
        EXPECT_EQ(doc.tzGRB->GetHighlight(), 1);
        EXPECT_FALSE(doc.KeyBCounted->GetAsBoolean());
        EXPECT_FALSE(doc.KeyGR47Counted->GetAsBoolean());
    }
}

// Calls the edit handler of each table as the form would. Both box 18 and box 29 have a row, so
// the difference in the working table comes from the handlers and not from an empty table.
TEST_F(DclTypeDocumentTest, BackSidesOfTheMainSheetWriteTheirRowsAndRebind) {
    makeWorkingBackSheet();
    Declaration doc;
    // The key is given before any editor opens, because the rows in the back-sheet table carry the
    // archive number at the start of their index key.
    doc.KeyValue()->SetText(u"000042"_s);
    BackSideWindow window;
    doc.bindForm(&window);
    doc.tzGR18Back->AddBlankRow();
    doc.tzGR18Back->DataItem(1)->SetField(u"NTRANS"_s, u"А123ВС"_s);
    doc.tzGR29Back->AddBlankRow();
    doc.tzGR29Back->DataItem(1)->SetField(u"KOD"_s, u"10130"_s);
    // The order matters for the check below: boxes 18, 21, 29 and 53 open sides 0, 1, 2 and 8.
    for (TBackTable* table : std::initializer_list<TBackTable*>{doc.tzGR18Back, doc.tzGR21Back,
                                                                doc.tzGR29Back, doc.tzGR53BackSite})
        table->OnEdit(table);
    EXPECT_EQ(window.sides, (QList<int>{0, 1, 2, 8}));

    // Only the vehicle tables went into the back-sheet table before their editor opened.
    const QStringList boxes = backSheetBoxes(doc);
    EXPECT_TRUE(boxes.contains(u"18"_s));
    EXPECT_FALSE(boxes.contains(u"29"_s));
}

// Both sides open the editor, but just side 7 writes its rows first. Box 40 has a row too, and its
// absence from the working table is the point of the test.
TEST_F(DclTypeDocumentTest, BackSidesOfAGoodsItemWriteTheirRowsForSide7Only) {
    makeWorkingBackSheet();
    Declaration doc;
    doc.KeyValue()->SetText(u"000042"_s);
    BackSideWindow window;
    doc.bindForm(&window);
    TBack44Table* box44 = doc.item(1)->Back44();
    box44->AddBlankRow();
    box44->DataItem(1)->SetField(u"G44KD"_s, u"02015"_s);
    TBackTable* box40 = doc.item(1)->Back40();
    box40->AddBlankRow();
    box40->DataItem(1)->SetField(u"G40"_s, u"10130010/150311/0001234"_s);
    EXPECT_EQ(doc.EditBackTable(box40, 6), 0);
    EXPECT_EQ(doc.EditBackTable(box44, 7), 0);
    EXPECT_EQ(window.sides, (QList<int>{6, 7}));
    const QStringList boxes = backSheetBoxes(doc);
    // The comparison is with the whole list, so a row of box 40, or a second one of box 44, would
    // fail it.
    EXPECT_EQ(boxes, QStringList{u"44"_s});
    // Without the editor window nothing is opened.
    doc.bindForm(nullptr);
    // With the form detached the call still returns 0, and the list of sides stays at two entries.
    EXPECT_EQ(doc.EditBackTable(box44, 7), 0);
    EXPECT_EQ(window.sides.size(), 2);
}

// A declaration whose goods records ask for their first back-sheet rows to be written back.
class DirtyRowsDeclaration : public Declaration {
  public:
    // Lets the real load run first and adds a row just when it found a record, then sets the flag
    // that asks for the rows to be written back. The result of the real load is passed on
    // unchanged.
    bool LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) override {
        const bool found = Declaration::LoadNewItem(item, areas, descArea, mode);
        if (found) {
            TBackTable* cars = BackSheetTables(item).first();
            cars->AddBlankRow();
            // The row carries the item's number, A1 or A2, so the test can tell that each row was
            // stored under its own goods item.
            cars->DataItem(cars->RowCount())->SetField(u"NOMER"_s, u"A%1"_s.arg(IndexOfItem(item)));
            BackRowsDirty = true;
        }
        return found;
    }
};

// The flag is raised during the goods load, and the rows must be in the archive's back-sheet table
// when LoadDocument returns, with the flag down again. No save is called after the load.
TEST_F(DclTypeDocumentTest, RowsMarkedByTheGoodsLoadGoToTheBackSheetTable) {
    makeArchive();
    MyGlobal().Insertion.CopySilently = true;
    {
        Declaration doc;
        doc.InsertItem(0, 2);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    seekHeader(1);
    DirtyRowsDeclaration doc;
    doc.LoadDocument(&module, 0, false);
    EXPECT_FALSE(doc.BackRowsDirty);
    ASSERT_EQ(doc.ItemCount(), 2);
    TLTable* backSheet = module.Table(3);
    QStringList rows;
    // The table may hold rows of other boxes, so just box 31 with subdivision "*" is read. Each
    // hit becomes item number, colon and stored text, for example 1:NOMER;A1.
    for (backSheet->GoTop(); !backSheet->Eof(); backSheet->Skip(1))
        if (backSheet->GetTrimText(u"PR_GR"_s) == u"31"_s && backSheet->GetTrimText(u"D_GR"_s) == u"*"_s)
            rows << backSheet->GetTrimText(u"N_TOV"_s).trimmed() + u':' +
                        SplitTextLines(backSheet->GetText(u"FIELD_DATA"_s)).join(u',');
    EXPECT_EQ(rows, (QStringList{u"1:NOMER;A1"_s, u"2:NOMER;A2"_s}));
}

// An exception on the way must not leave the document in its saving or loading state, or later
// work such as CalcBoxB would take it for busy.
TEST_F(DclTypeDocumentTest, AFailedHeaderSaveLeavesTheDocumentIdle) {
    makeArchive();
    Declaration doc;
    TWorkAreaSet areas = module.GetWorkAreas();
    // The areas are taken while all tables are open and the back-sheet table is closed afterwards,
    // so the save starts normally and fails on the way.
    module.Table(3)->Close();
    EXPECT_ANY_THROW(doc.SaveHeader(areas));
    EXPECT_EQ(doc.GetState(), dsIdle);
    // Sets the starting state for the second half, so the load is judged by itself and not by what
    // the failed save left behind.
    doc.SetState(dsIdle);
    EXPECT_ANY_THROW(doc.LoadHeader(areas, 0, 0));
    EXPECT_EQ(doc.GetState(), dsIdle);
}

}  // namespace
