// The common block of transit and register documents: its fields for every kind, the departure office
// that fills the transit licence's office, the customs post of the TIR carnet, the form time, the order
// of search and of writing where two values share a field, the clearing, the copy and the bad kind.
#include "model/transit/DKDCommon.h"

#include "core/data/EngineText.h"
#include "model/boxes/Custom.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDFields.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A document root that knows its kind, as the document models do before they build their parts.
class KindDocument : public TestDocument {
  public:
    explicit KindDocument(int kind) : Kind(kind) {}
    int GetDocKind() const override { return Kind; }
    int Kind;
};

// The node at a dotted path of child names; a number stands for the child at that place.
TGraphParent* nodeAt(TGraphParent* from, const QString& path) {
    // Each step looks only among the direct children of the node found so far, and the first match
    // wins: DocBook.DocPost.Code goes from the block to DocBook, then to its DocPost, then to
    // Code.
    TGraphParent* node = from;
    for (const QString& step : path.split(u'.')) {
        bool isIndex = false;
        // A step that reads as a number is a place counted from zero, so MPSData.1 means the
        // second child of MPSData, and a child whose name is itself a number cannot be reached by
        // name.
        const int index = step.toInt(&isIndex);
        TGraphParent* next = nullptr;
        for (int i = 0; i < node->ChildCount() && !next; ++i)
            if (isIndex ? i == index : node->Child(i)->Name() == step)
                next = node->Child(i);
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// Keeps two results apart that would otherwise look alike: a value with no archive field gives an
// empty string, while a path that leads nowhere, or to a node that is no TGraphMain, gives a
// marker text. An expected empty field therefore cannot be met by a misspelt path.
QString fieldAt(TGraphParent* block, const QString& path) {
    auto* value = dynamic_cast<TGraphMain*>(nodeAt(block, path));
    return value ? value->StoredFieldName() : u"<no value "_s + path + u'>';
}

QStringList childNames(const TGraphParent* node) {
    QStringList names;
    for (int i = 0; i < node->ChildCount(); ++i)
        names << node->Child(i)->Name();
    return names;
}

QStringList tableNodes(std::span<const TNodeBinding> table) {
    QStringList names;
    for (const TNodeBinding& row : table)
        names << QString::fromUtf16(row.Node);
    return names;
}

class DKDCommonTest : public ::testing::Test {
  protected:
    // gtest calls this before it destroys the fixture, so the tables opened under dir are closed
    // while dir still exists.
    void TearDown() override { xbase::workAreas().closeAll(); }

    // Makes a table with a single record and returns its open work area. The file name is fixed,
    // so a test that calls this again must first close the previous table. The row may be shorter
    // than the field list, as in the test of the shared field.
    int16_t archive(const std::vector<xbase::FieldSpec>& fields, const QStringList& row) {
        makeTable(dir.file("ARCH.DBF"), fields, {row});
        return openTable(dir.file("ARCH.DBF"));
    }
    static QString stored(int16_t area, const char* field) {
        sx_Select(area);
        return FromEngineText(sx_GetTrimString(field));
    }

    TempDir dir;
};

TEST_F(DKDCommonTest, Create_FieldsOfEveryKind) {
    // Kinds in the order 7, 49, 56, 63, 70.
    const QString no;
    const auto all = [](const QString& field) {
        return std::array<QString, 5>{field, field, field, field, field};
    };
    const struct Case {
        QString path;
        // Column k belongs to DKDKinds[k], so G221 in the fourth place of Cargo.Valute.Code means
        // that only kind 63 stores that code. A row of {} holds five null strings, which compare
        // equal to an empty field name: the value exists in the tree but has no field in the
        // archive.
        std::array<QString, 5> fields;
    } cases[] = {
        {u"DocBook.DocType"_s, {u"FV1A"_s, u"G011"_s, u"G011"_s, u"G011"_s, u"G011"_s}},
        {u"DocBook.DocNumber"_s, {u"N_MDP"_s, u"N_MDP"_s, u"N_MDP"_s, u"G07"_s, u"G07"_s}},
        {u"DocBook.RegTime"_s, all(u"TOREG_TIME"_s)},
        {u"DocBook.DocPost.Code"_s, all(u"CUSTOMPOST"_s)},
        {u"DocBook.DocPost.Name"_s, {}},
        {u"DocBook.DocPost.Adress"_s, {}},
        {u"MPSData.1"_s, all(u"MPS_FILE"_s)},
        {u"Sender.Okpo"_s, all(u"OKPO_SNDR"_s)},
        {u"Sender.Name"_s, {u"OTPRAV"_s, u"G022"_s, u"G022"_s, u"G022"_s, u"OTPRAV"_s}},
        {u"Sender.Kateg"_s, {u"KTG_SNDR"_s, u"KTG_SNDR"_s, u"KTG_SNDR"_s, u"KTG_SNDR"_s, u"G024A"_s}},
        {u"Sender.Soato"_s, {u"SOAT_SNDR"_s, u"SOAT_SNDR"_s, u"SOAT_SNDR"_s, u"SOAT_SNDR"_s, u"G024B"_s}},
        {u"Sender.NKUch"_s, {no, no, no, no, u"SNDR_UK_N"_s}},
        {u"Sender.KPP"_s, {u"KPP_SNDR"_s, u"KPP_SNDR"_s, u"KPP_SNDR"_s, u"KPP_SNDR"_s, u"KPP"_s}},
        {u"Sender.OGRN"_s, all(u"SND_OGRN"_s)},
        {u"Sender.Country.Code"_s, all(u"G15C"_s)},
        {u"CustSender.CustSend.Name"_s,
         {u"TAM_NAIM"_s, u"TAM_OTPR"_s, u"TAM_NAIM"_s, u"TAM_OTPR"_s, u"TAM_NAIM"_s}},
        {u"CustSender.CustSend.Code"_s, all(u"KODT_OTPR"_s)},
        {u"CustSender.CustRecive3.Name"_s, all(u"G53_3"_s)},
        {u"CustSender.LNPCustom.Code"_s, all(u"CODELNP_O"_s)},
        {u"CustSender.DateTelix"_s, {no, no, no, no, u"DTELEXTOTO"_s}},
        {u"CustSender.FileTelix"_s, {no, no, no, no, u"FTELEXTOTO"_s}},
        {u"CustSender.PodtvDate"_s, {no, no, no, no, u"DAT_PODTV"_s}},
        {u"CustSender.InDoc"_s, all(u"N_DOK_IN"_s)},
        {u"Okdt.PostDost.Code"_s, all(u"GA3"_s)},
        {u"Okdt.PostDost.Adress"_s, all(u"GA1"_s)},
        {u"Okdt.SrokDost"_s, {}},
        {u"Okdt.SniffeDate"_s, all(u"SNIFFEDATE"_s)},
        {u"Cargo.tzGR05_Full"_s, {no, no, no, no, u"G05_FULL"_s}},
        {u"Cargo.tzGR05_OUT"_s, {no, no, no, no, u"G05_OUT"_s}},
        {u"Cargo.TotalCostGtd"_s, {no, no, no, no, u"G222_OUT"_s}},
        {u"Cargo.Valute.Code"_s, {no, no, no, u"G221"_s, no}},
        {u"Cargo.Valute.Name"_s, {}},
        {u"Cargo.DocNumbers"_s, {u"N_TD"_s, u"N_TD"_s, u"N_TD"_s, no, u"N_TD"_s}},
        {u"Cargo.TransNumbers"_s, {u"N_TR"_s, u"N_TR"_s, u"N_TR"_s, no, no}},
        {u"Cargo.ContNumbers"_s, all(u"G3161"_s)},
        {u"CustomData.CopyDate"_s, {u"D_4EKZ"_s, u"D_KEKZ"_s, u"D_4EKZ"_s, u"D_4EKZ"_s, u"D_4EKZ"_s}},
        {u"CustomData.FormTime"_s, {u"REG_TIME"_s, no, u"REG_TIME"_s, no, u"REG_TIME"_s}},
        {u"CustomData.ReportDate"_s, {}},
        {u"CustomData.Smelled.Number"_s, all(u"SMELLED"_s)},
        {u"CustomData.Smelled.DateFrom"_s, all(u"SMELLEDATE"_s)},
        {u"CustomData.Gtd_Custom"_s, all(u"GTD_CUSTOM"_s)},
        {u"StationOff.Code"_s, all(u"STATIONOFF"_s)},
        {u"StationOff.Name"_s, all(u"N_STATIONO"_s)},
        {u"RailWaySt.Code"_s, all(u"RAILWAYST"_s)},
        {u"RailWaySt.Name"_s, all(u"N_RAILWAYS"_s)},
        {u"tzG442REGNU"_s, all(u"FV442REGNU"_s)},
        {u"SPECIF_GDS"_s, all(u"SPECIF_GDS"_s)},
    };
    // The table holds only while DKDKinds keeps the order 7, 49, 56, 63, 70. A kind added there
    // needs a sixth column here, or fields[k] would read past its array.
    for (size_t k = 0; k < DKDKinds.size(); ++k) {
        KindDocument doc(DKDKinds[k]);
        // The block is declared after its owner and so is destroyed before it; the other tests
        // keep to this order as well.
        TDKDCommon block(u"DKDCommon"_s, DKDKinds[k], &doc);
        EXPECT_EQ(block.Kind(), DKDKinds[k]);
        for (const Case& c : cases)
            EXPECT_EQ(fieldAt(&block, c.path), c.fields[k]) << DKDKinds[k] << ' ' << c.path.toStdString();
        EXPECT_EQ(block.StationOff->TableFile, u"RAILWAY.DBF"_s);
        EXPECT_EQ(block.StationOff->WindowTitle, u"Ж/д станция отправления"_s);
        EXPECT_EQ(block.RailWaySt->TableFile, u"RAILWAY.DBF"_s);
        EXPECT_EQ(block.RailWaySt->WindowTitle, u"Ж/д станция назначения"_s);
        EXPECT_EQ(block.Sender->Role, 1);
        EXPECT_EQ(block.Cargo->Valute->Tag(), 4);
    }

    // The transit declaration's own lines.
    KindDocument doc(7);
    TDKDData data(u"DKDCommon"_s, 7, &doc);
    EXPECT_EQ(fieldAt(&data, u"FileNames.0"_s), u"PIGEONFILE"_s);
    EXPECT_EQ(fieldAt(&data, u"FileNames.1"_s), u"GTK_FNAME"_s);
    // DATA_DOSTP is also the field of DateConfirm in Okdt. The test of the shared field below
    // settles which of the two a search returns and whose text a save leaves in the record.
    EXPECT_EQ(fieldAt(&data, u"DataNames.2"_s), u"DATA_DOSTP"_s);
    EXPECT_EQ(fieldAt(&data, u"NGTD"_s), u"N_GTD"_s);
}

// The three values follow GetDocKind of the owner and not the kind passed to the block. Under a
// document of kind 70 a block of kind 63 still stores them, under a document of kind 63 a block of
// kind 70 does not, and without an owner they have no field.
TEST_F(DKDCommonTest, Create_PRIL8FieldsGoByTheOwningDocumentsKind) {
    const struct Case {
        int documentKind;  // -1: no document
        int blockKind;
        bool stored;
    } cases[] = {{70, 70, true}, {70, 63, true}, {63, 70, false}, {-1, 70, false}};
    for (const Case& c : cases) {
        KindDocument doc(c.documentKind);
        TDKDCommon block(u"DKDCommon"_s, c.blockKind, c.documentKind < 0 ? nullptr : &doc);
        for (const QString& path : {u"Cargo.tzGR05_Full"_s, u"Cargo.tzGR05_OUT"_s, u"Cargo.TotalCostGtd"_s})
            EXPECT_EQ(fieldAt(&block, path).isEmpty(), !c.stored) << c.documentKind << ' ' << c.blockKind;
    }
}

TEST_F(DKDCommonTest, Create_PartsMakeTheirNodesInTheOrderOfTheirTables) {
    KindDocument doc(7);
    TDKDCommon block(u"DKDCommon"_s, 7, &doc);
    // Equal lists mean that these four parts have no child outside their binding table and none
    // out of its order, so a new row in a table must come with a node at the same place.
    EXPECT_EQ(childNames(block.CustSender), tableNodes(CustSenderBindings()));
    EXPECT_EQ(childNames(block.Okdt), tableNodes(OkdtBindings()));
    EXPECT_EQ(childNames(block.Cargo), tableNodes(CargoBindings()));
    EXPECT_EQ(childNames(block.CustomData), tableNodes(CustomDataBindings()));
    for (const QString& node : tableNodes(DocBookBindings()))
        EXPECT_NE(nodeAt(block.DocBook, node), nullptr) << node.toStdString();
    for (const QString& node : tableNodes(CommonBindings()))
        EXPECT_NE(nodeAt(&block, node), nullptr) << node.toStdString();
    // Only the first seven children are pinned. MPSData stands before DocBook here, although
    // FindValue asks DocBook first, so the order of children and the order of search are separate
    // rules.
    EXPECT_EQ(childNames(&block).mid(0, 7),
              (QStringList{u"MPSData"_s, u"DocBook"_s, u"Sender"_s, u"CustSender"_s, u"Okdt"_s, u"Cargo"_s,
                           u"CustomData"_s}));
}

TEST_F(DKDCommonTest, Create_RefusesAKindWithoutTheBlock) {
    KindDocument doc(0);
    for (int kind : {0, 14, 91, -7}) {
        try {
            TDKDCommon block(u"DKDCommon"_s, kind, &doc);
            ADD_FAILURE() << kind;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), u"Неизвестный вид транзитного документа: %1"_s.arg(kind));
        }
    }
    // When a constructor throws, C++ runs the destructors of the finished bases and members but
    // not that of the class itself, so taking the failed block off its owner cannot be left to the
    // destructor of TDKDCommon.
    EXPECT_EQ(doc.ChildCount(), 0) << "nothing is left behind";
}

TEST_F(DKDCommonTest, DepartureOffice_FillsAnEmptyLicenceOfficeAndRebindsOnlyABoundForm) {
    QWidget form;
    auto* lnpEdit = new QLineEdit(&form);
    // The editor is found by its object name, the prefix dbe followed by the field name; CODELNP_O
    // is the field of LNPCustom's code.
    lnpEdit->setObjectName(u"dbeCODELNP_O"_s);

    KindDocument doc(63);
    TDKDCommon block(u"DKDCommon"_s, 63, &doc);
    TCustSender* sender = block.CustSender;
    // SetText on the office's code does the filling at once. doc.Form is still null here, so the
    // model gets the value while the editor stays blank.
    sender->CustSend->Code()->SetText(u"10216000"_s);
    EXPECT_EQ(sender->LNPCustom->Code()->GetText(), u"10216000"_s);
    EXPECT_EQ(lnpEdit->text(), QString()) << "no form bound: nothing to show";

    // A filled licence office stays.
    doc.Form = &form;
    sender->CustSend->Code()->SetText(u"10317000"_s);
    EXPECT_EQ(sender->LNPCustom->Code()->GetText(), u"10216000"_s);

    // Emptying the licence office opens it to filling again, and since the form is now bound the
    // new value also reaches the editor.
    sender->LNPCustom->ClearValues();
    sender->CustSend->Code()->SetText(u"10005000"_s);
    EXPECT_EQ(sender->LNPCustom->Code()->GetText(), u"10005000"_s);
    EXPECT_EQ(lnpEdit->text(), u"10005000"_s);
}

TEST_F(DKDCommonTest, CustomsPost_NamesTheDepartureOfficeOfAnIdleTirCarnet) {
    // The office code is built from at most the first five characters of the post, padded on the
    // right with zeros to eight: 1234567890 is cut to 12345 and gives 12345000, 123 gives
    // 12300000. This holds for kind 56 in the idle state; during a load or a save, and for kinds
    // 49 and 7, the office stays empty.
    const struct Case {
        int kind;
        uint8_t state;
        QString post;
        QString office;
    } cases[] = {
        {56, dsIdle, u"12345"_s, u"12345000"_s}, {56, dsIdle, u"1234567890"_s, u"12345000"_s},
        {56, dsIdle, u"123"_s, u"12300000"_s},   {56, dsLoading, u"12345"_s, QString()},
        {56, dsSaving, u"12345"_s, QString()},   {49, dsIdle, u"12345"_s, QString()},
        {7, dsIdle, u"12345"_s, QString()},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* officeEdit = new QLineEdit(&form);
        officeEdit->setObjectName(u"dbeKODT_OTPR"_s);
        KindDocument doc(c.kind);
        doc.Form = &form;
        TDKDCommon block(u"DKDCommon"_s, c.kind, &doc);
        // Set before the post changes, because the state at the moment of SetText decides whether
        // the office is filled.
        doc.State = c.state;
        block.DocBook->DocPost->Code()->SetText(c.post);
        EXPECT_EQ(block.CustSender->CustSend->Code()->GetText(), c.office) << c.kind << ' ' << int(c.state);
        EXPECT_EQ(officeEdit->text(), c.office) << c.kind << ' ' << int(c.state);
    }
}

TEST_F(DKDCommonTest, Load_BlankFormTimeShowsTheTimeOfTheLoad) {
    // The format settings are shared by the whole program, so the guard puts the old separator
    // back when the test ends.
    rtl::FormatSettingsGuard keep;
    // A separator other than the colon shows where a text comes from: the current time is
    // formatted with a dash, while the stored 10:15 must come through as it stands.
    rtl::formatSettings().timeSeparator = u'-';
    const int16_t area = archive({{"REG_TIME", 'C', 5, 0}}, {QString()});
    const struct Case {
        int kind;
        QString stored;  // REG_TIME of the record
        QString before;  // FormTime before the load
        bool now;        // the load shows the current time
    } cases[] = {
        {7, QString(), QString(), true},
        {70, u"10:15"_s, QString(), false},
        {49, u"10:15"_s, u"01-02"_s, true},  // kept nowhere: every load shows the time
        {63, QString(), u"01-02"_s, true},
    };
    for (const Case& c : cases) {
        sx_Select(area);
        // The one record is rewritten for each case. sx_Replace takes no area and so needs the
        // sx_Select before it. The engine text is a temporary that lives until the call ends, long
        // enough for the view of it.
        sx_Replace("REG_TIME", xbase::kReplaceText, std::string_view(ToEngineText(c.stored)));
        KindDocument doc(c.kind);
        TDKDCommon block(u"DKDCommon"_s, c.kind, &doc);
        block.CustomData->FormTime->SetText(c.before);
        doc.State = dsLoading;
        // The clock is read on both sides of the load because the minute may change in between:
        // with 10-59 before and 11-00 after, either text is right.
        const QString first = rtl::formatDateTime(u"hh:nn"_s, rtl::now());
        block.LoadValues(area, 0, 1);
        const QString last = rtl::formatDateTime(u"hh:nn"_s, rtl::now());
        const QString shown = block.CustomData->FormTime->GetText();
        if (c.now)
            EXPECT_TRUE(shown == first || shown == last) << c.kind << ' ' << shown.toStdString();
        else
            EXPECT_EQ(shown, c.stored) << c.kind;
        EXPECT_TRUE(first.contains(u'-'));
    }
}

TEST_F(DKDCommonTest, TransitDeclaration_SharedFieldIsFoundInTheBlockAndWrittenFromTheDateLines) {
    const int16_t area = archive({{"DATA_DOSTP", 'C', 10, 0}, {"N_GTD", 'C', 10, 0}}, {u"01.02.2024"_s});
    KindDocument doc(7);
    TDKDData block(u"DKDCommon"_s, 7, &doc);
    block.LoadValues(area, 0, 1);
    EXPECT_EQ(block.Okdt->DateConfirm->GetText(), u"01.02.2024"_s);
    EXPECT_EQ(block.DataNames->GetLineText(2), u"01.02.2024"_s);
    // The name is given in lower case and is still found, for three kinds of key. Both values
    // carry this field, and the search stops at the one in the common block.
    for (int keyKind : {0, 3, 5})
        EXPECT_EQ(block.FindValue(u"data_dostp"_s, keyKind), block.Okdt->DateConfirm) << keyKind;
    EXPECT_EQ(block.FindValue(u"N_GTD"_s, 3), block.NGTD);

    block.Okdt->DateConfirm->SetText(u"03.04.2024"_s);
    // The two values that share the field now differ on purpose: after the save the record holds
    // 05.06.2024 from the third date line, and the 03.04.2024 in DateConfirm is not kept. Code
    // that changes this date in a transit declaration must therefore set the date line.
    block.DataNames->SetLineText(2, u"05.06.2024"_s);
    block.NGTD->SetText(u"1"_s);
    block.SaveValues(area);
    EXPECT_EQ(stored(area, "DATA_DOSTP"), u"05.06.2024"_s);
    EXPECT_EQ(stored(area, "N_GTD"), u"1"_s);

    // The clearing of the block leaves the declaration's own lines.
    block.FileNames->SetLineText(0, u"a.xml"_s);
    block.ClearValues();
    EXPECT_EQ(block.Okdt->DateConfirm->GetText(), QString());
    EXPECT_EQ(block.FileNames->GetLineText(0), u"a.xml"_s);
    EXPECT_EQ(block.DataNames->GetLineText(2), u"05.06.2024"_s);
    EXPECT_EQ(block.NGTD->GetText(), u"1"_s);
}

TEST_F(DKDCommonTest, FindValue_AsksTheRegistrationPartFirst) {
    makeFixtureTable("fielddesc.txt", dir.file("DESC.DBF"), "transit");
    const int16_t descArea = openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
    KindDocument doc(7);
    TDKDData block(u"DKDCommon"_s, 7, &doc);
    block.LoadValues(0, descArea, 1);
    // The search below can show a preference only if two values carry the code 501, so both codes
    // are asserted first. MPSData comes earlier among the children and would be the answer of a
    // plain walk in child order.
    ASSERT_EQ(block.MPSData->Line(0)->GetModeCode(), 501);
    ASSERT_EQ(block.DocBook->DocType->GetModeCode(), 501);
    for (int keyKind : {1, 4})
        EXPECT_EQ(block.FindValue(u"501"_s, keyKind), block.DocBook->DocType) << keyKind;
    EXPECT_EQ(block.FindValue(u"MPS_DATE"_s, 3), block.MPSData->Line(0));
    EXPECT_EQ(block.FindValue(u"NO_SUCH"_s, 3), nullptr);
}

TEST_F(DKDCommonTest, Register_ClearedAndSavedWritesAnEmptyGtdCustom) {
    for (int kind : {63, 70}) {
        const int16_t area =
            archive({{"GTD_CUSTOM", 'C', 10, 0}, {"CUSTOMPOST", 'C', 8, 0}}, {u"OLD"_s, u"10216000"_s});
        KindDocument doc(kind);
        TDKDCommon block(u"DKDCommon"_s, kind, &doc);
        block.LoadValues(area, 0, 1);
        EXPECT_EQ(block.CustomData->Gtd_Custom->GetText(), u"OLD"_s);
        EXPECT_EQ(block.DocBook->DocPost->Code()->GetText(), u"10216000"_s);
        // Clearing must reach the archive as well: the save writes the empty values over OLD and
        // 10216000 instead of passing over them.
        block.ClearValues();
        block.SaveValues(area);
        EXPECT_EQ(stored(area, "GTD_CUSTOM"), QString()) << kind;
        EXPECT_EQ(stored(area, "CUSTOMPOST"), QString()) << kind;
        // The next round creates ARCH.DBF again under the same name, so the table of this round
        // must be closed first.
        xbase::workAreas().closeAll();
    }
}

TEST_F(DKDCommonTest, Assign_CopiesEveryPartFromACommonBlockOnly) {
    KindDocument doc(70);
    TDKDCommon source(u"A"_s, 70, &doc);
    const std::array<TValue*, 8> filled = {source.MPSData->Line(0),
                                           source.DocBook->DocType,
                                           source.Sender->Name,
                                           source.CustSender->InPlomb,
                                           source.Okdt->Sniffed,
                                           source.Cargo->tzGR05_Full,
                                           source.CustomData->Smelled->Number,
                                           source.SPECIF_GDS};
    for (TValue* v : filled)
        v->SetText(v->Name() + u"!"_s);
    source.StationOff->Code()->SetTextDirect(u"0101"_s);  // typed, it would look the station up

    TDKDCommon target(u"B"_s, 70, &doc);
    // Both sources are nodes of a filled block, and source.DocBook even holds the text looked for,
    // but Assign passes them over without an exception.
    target.Assign(source.Cargo);
    target.Assign(source.DocBook);
    EXPECT_EQ(target.DocBook->DocType->GetText(), QString()) << "a part is no common block";

    target.Assign(&source);
    // The order must match that of filled, because the loop below pairs the two arrays by index.
    const std::array<TValue*, 8> copied = {target.MPSData->Line(0),
                                           target.DocBook->DocType,
                                           target.Sender->Name,
                                           target.CustSender->InPlomb,
                                           target.Okdt->Sniffed,
                                           target.Cargo->tzGR05_Full,
                                           target.CustomData->Smelled->Number,
                                           target.SPECIF_GDS};
    for (size_t i = 0; i < copied.size(); ++i)
        EXPECT_EQ(copied[i]->GetText(), filled[i]->GetText()) << filled[i]->Name().toStdString();
    EXPECT_EQ(target.StationOff->Code()->GetText(), u"0101"_s);

    // The transit declaration's block copies its own lines from another one, the common part from any.
    KindDocument transit(7);
    TDKDData data(u"A"_s, 7, &transit);
    data.NGTD->SetText(u"N1"_s);
    data.DocBook->DocType->SetText(u"ТР"_s);
    TDKDData copy(u"B"_s, 7, &transit);
    copy.Assign(&data);
    EXPECT_EQ(copy.NGTD->GetText(), u"N1"_s);
    EXPECT_EQ(copy.DocBook->DocType->GetText(), u"ТР"_s);
    // A TDKDCommon has no NGTD to give. Copied into a TDKDData it replaces the common part, ТР
    // becoming ИМ, and leaves the declaration's own lines alone, so N1 from the earlier copy
    // remains.
    TDKDCommon plain(u"C"_s, 7, &transit);
    plain.DocBook->DocType->SetText(u"ИМ"_s);
    copy.Assign(&plain);
    EXPECT_EQ(copy.DocBook->DocType->GetText(), u"ИМ"_s);
    EXPECT_EQ(copy.NGTD->GetText(), u"N1"_s);
}

}  // namespace
