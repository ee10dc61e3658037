// The customs-office box over a small user table of offices: the lookup by code, the erased code, the
// code width by the check program's version, and the boxes that hold an office.
#include "model/boxes/Custom.h"

#include "RefBoxTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/documents/ArcDocument.h"

using namespace Qt::Literals::StringLiterals;
using namespace refboxtest;

namespace {

class CustomTest : public RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        // Two orders are built: one by code and one by upper-cased name, which a test below
        // selects to put the table in an order that does not suit a code.
        makeReference("USERCUST", {{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}});
    }
};

// The smallest archive document: no goods items of its own.
class PlainDocument : public TArcDocument {
  public:
    PlainDocument() : TArcDocument(0, u"PlainDocument"_s) {}
    TArcAddition* CreateItem() override { return nullptr; }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

// The order is name, code, address, the same as in the field names passed to TCustom, so expected
// lists read alike.
QStringList texts(const TCustom& box) {
    return {box.NameValue()->GetText(), box.Code()->GetText(), box.Adress()->GetText()};
}

TEST_F(CustomTest, TypedCode_FillsNameAndAddressAndTakesTheStoredCode) {
    const struct {
        const char* typed;
        QStringList after;  // name, code, address
    } cases[] = {
        {"10216000", {u"Балтийская таможня"_s, u"10216000"_s, u"Санкт-Петербург, Межевой канал, 5"_s}},
        // The seek takes the beginning of a code; the box then holds the whole code.
        {"10005", {u"Московская таможня"_s, u"10005000"_s, u"Москва, ул. Лобачевского, 92"_s}},
        // An unknown code leaves what the box held.
        {"99999999", {u"Прежняя"_s, u"99999999"_s, u"адрес"_s}},
    };
    for (const auto& c : cases) {
        treetest::TestDocument doc;
        TCustom box(u"tzGR29"_s, &doc, {u"FV29N"_s, u"FV29"_s, u"FV29A"_s});
        // Name and address are filled before the code so that a failed lookup shows: 99999999 must
        // leave both texts, while 10216000 replaces them.
        box.NameValue()->SetText(u"Прежняя"_s);
        box.Adress()->SetText(u"адрес"_s);
        box.Code()->SetText(QString::fromLatin1(c.typed));
        EXPECT_EQ(texts(box), c.after) << c.typed;
        EXPECT_FALSE(NsiBases[19]->active()) << "the table is closed after the lookup";
    }

    // A table someone holds open is searched where it stands, then closed as well.
    treetest::TestDocument doc;
    TCustom box(u"tzGR29"_s, &doc, {u"FV29N"_s, u"FV29"_s, u"FV29A"_s});
    ASSERT_TRUE(OpenNsiTable(19, false)->active());
    // The table is put in name order, yet the code typed below must still find its office.
    // Lookup(false) is called while the box has no code yet, and must return false.
    NsiBases[19]->setIndexName(u"NAME"_s);
    EXPECT_FALSE(box.Lookup(false));
    box.Code()->SetText(u"10216000"_s);
    EXPECT_EQ(box.NameValue()->GetText(), u"Балтийская таможня"_s);
    EXPECT_FALSE(NsiBases[19]->active());
}

TEST_F(CustomTest, ErasedCode_ClearsTheOfficeOnlyWhenTypedInAnIdleDocument) {
    // Each of the last two cases breaks one condition, dsLoading or fsReadOnly, so that neither
    // can hide behind the other.
    const struct {
        uint8_t docState;
        uint8_t codeState;
        bool cleared;
    } cases[] = {
        {dsIdle, fsEditable, true},
        {dsLoading, fsEditable, false},
        {dsIdle, fsReadOnly, false},
    };
    for (const auto& c : cases) {
        PlainDocument doc;
        TCustom box(u"tzGR30"_s, &doc, {u"FV30N"_s, u"FV30"_s, u"FV30A"_s});
        box.Code()->SetText(u"10216000"_s);
        // The states are set only after the code has found its office, so each case starts from a
        // filled name and address and differs in the erasing alone.
        box.Code()->SetState(c.codeState);
        doc.SetState(c.docState);
        box.Code()->SetText(QString());
        // The states are cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(box.NameValue()->GetText().isEmpty(), c.cleared) << int(c.docState) << int(c.codeState);
        EXPECT_EQ(box.Adress()->GetText().isEmpty(), c.cleared);
    }
}

TEST_F(CustomTest, CodeWidth_FollowsTheCheckProgramVersionWhenDescribed) {
    treetest::makeFixtureTable("fielddesc.txt", dir.file("DESC.DBF"), "boxes/k40");
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV53A", 'C', 10, 0},
                         {"FV53B", 'C', 20, 0},
                         {"FV53C", 'D', 8, 0},
                         {"FV53D", 'C', 8, 0},
                         {"FV534", 'C', 2, 0},
                         {"FV53SMOB", 'C', 1, 0}},
                        {{u"ДКД"_s, u"№ 15"_s, u"20100701"_s, u"10005000"_s, u"4"_s, u"Д"_s}});
    const int16_t desc = treetest::openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    // The middle cases stand on either side of the switch: 901 of 22.06.2010 gives 8 and 902 of
    // 23.06.2010 gives 3. Number and date rise together, so the cases do not tell which of them
    // decides.
    const struct {
        const char* version;
        int width;
    } cases[] = {
        {"848 от 14.08.2003", 8},
        {"901 от 22.06.2010", 8},
        {"902 от 23.06.2010", 3},
        {"950 от 01.01.2015", 3},
    };
    for (const auto& c : cases) {
        settings().SetGlobal->VerDizOv->Value = QString::fromUtf8(c.version);
        treetest::TestDocument doc;
        TCustCountry box(
            u"tzGR53"_s, &doc,
            {u"FV53A"_s, u"FV53B"_s, u"FV53C"_s, u"FV53D"_s, QString(), u"FV534"_s, u"FV53SMOB"_s});
        // The first load passes no description table and must leave the width at 0; it comes first
        // because the second load sets a width.
        box.LoadValues(area, 0, 1);
        EXPECT_EQ(box.Custom->Code()->GetFieldWidth(), 0) << "no description, no width";
        box.LoadValues(area, desc, 1);
        EXPECT_EQ(box.Custom->Code()->GetFieldWidth(), c.width) << c.version;
        // The width does not cut the loaded text: even at width 3 the code keeps all eight
        // characters.
        EXPECT_EQ(box.Custom->Code()->GetText(), u"10005000"_s);
        // The office's name is not stored: the code finds it.
        EXPECT_EQ(box.Custom->NameValue()->GetText(), u"Московская таможня"_s);
        EXPECT_EQ(box.DKDNo->GetText(), u"4"_s);
        EXPECT_EQ(box.DocDate->GetText(), u"01.07.2010"_s);
    }
}

// The stored field names of a box's members in their order, an embedded office as its three names.
QStringList storedFields(const TRefBox& box) {
    QStringList names;
    for (int i = 0; i < box.MemberCount(); ++i) {
        // An office has three names of its own, so it is picked out first. Whatever is left is
        // cast unchecked to TGraphMain, so a member of another kind needs its own branch here.
        if (const auto* office = dynamic_cast<const TCustom*>(box.Member(i)))
            names << u"["_s + office->NameValue()->StoredFieldName() + u' ' +
                         office->Code()->StoredFieldName() + u' ' + office->Adress()->StoredFieldName() +
                         u']';
        else
            names << static_cast<const TGraphMain*>(box.Member(i))->StoredFieldName();
    }
    return names;
}

TEST_F(CustomTest, OfficeHolders_StoreTheirMembersInOrderAndCopyThem) {
    treetest::TestDocument doc;
    TInterCustom g51(u"tzGR51"_s, &doc, {u"FV51A"_s, u"FV51B"_s, u"FV51C"_s, u"G51"_s});
    TCustCountry g53(u"tzGR53"_s, &doc,
                     {u"FV53A"_s, u"FV53B"_s, u"FV53C"_s, u"FV53D"_s, QString(), u"FV534"_s, u"FV53SMOB"_s});
    TCargoOp g55(u"tzGR55"_s, &doc, {u"FV55A"_s, u"FV55B"_s, u"FV55C"_s});
    // The fourth name is only a base: G51 becomes G511A and G512A.
    EXPECT_EQ(storedFields(g51), (QStringList{u"FV51A"_s, u"FV51B"_s, u"FV51C"_s, u"G511A"_s, u"G512A"_s}));
    EXPECT_EQ(storedFields(g53),
              (QStringList{u"FV53A"_s, u"FV53B"_s, u"FV53C"_s, u"[ FV53D ]"_s, u"FV534"_s, u"FV53SMOB"_s}));
    // Here FV55B becomes the office's code and FV55C its name, so the stored order differs from
    // the order of the list given. The address gets no name, which leaves the blank before the
    // bracket.
    EXPECT_EQ(storedFields(g55), (QStringList{u"FV55A"_s, u"[FV55C FV55B ]"_s}));
    EXPECT_EQ(g55.FindValue(u"FV55B"_s, 5), g55.Custom->Code());
    EXPECT_EQ(g53.FindValue(u"FV53SMOB"_s, 5), g53.SmObor);

    g55.Place->SetText(u"Порт"_s);
    g55.Custom->Code()->SetText(u"10216000"_s);
    TCargoOp copy(u"tzGR55"_s, &doc, {u"FV55A"_s, u"FV55B"_s, u"FV55C"_s});
    copy.Assign(&g55);
    EXPECT_EQ(copy.Place->GetText(), u"Порт"_s);
    // The address has no stored field in this box, yet Assign must copy it along with the name and
    // code.
    EXPECT_EQ(texts(*copy.Custom), texts(*g55.Custom));
    copy.ClearValues();
    EXPECT_EQ(texts(*copy.Custom), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(copy.Place->GetText().isEmpty());
}

}  // namespace
