/*
 * Checks how a document template, kept as named pages whose fields carry properties, is read as
 * typed folder descriptions and written back. The fixture fills the pages with raw property
 * values, so the reading is tested against the stored layout and not against the setters. Later
 * tests change pages through the live view of the current page, compare that view with a detached
 * copy, and end with a round trip through files. A page has to be made current before its live
 * view is asked for.
 */
#include "framework/document/Udoc.h"
#include "framework/folders/UQorDocTemplate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace qor;

// The field is named through cmdCDF before each property. The fixture calls this repeatedly for
// one field and reads all the values back, so naming an existing field again keeps the properties
// it has.
void str(TDoc& d, const char* fld, const char* prop, const QString& value) {
    TVarValue v(typString);
    v.WAsString(value);
    d.cmdCDF(QString::fromUtf8(fld), QString());
    d.cmdCFP(QString::fromUtf8(fld), QString::fromUtf8(prop), typString, &v);
}
// Stores the value with integer type. "Property" takes a type constant such as typDateTime this
// way.
void num(TDoc& d, const char* fld, const char* prop, int32_t value) {
    TVarValue v(typInteger);
    v.WAsInteger(value);
    d.cmdCDF(QString::fromUtf8(fld), QString());
    d.cmdCFP(QString::fromUtf8(fld), QString::fromUtf8(prop), typInteger, &v);
}

// Page "Decl": a folder with two properties, a sub-folder and a selection button; page "Goods": a
// collection with two grid columns, one with its own field; page "Plain": nothing but a card field.
class DocTemplateTest : public testing::Test {
  protected:
    DocTemplateTest() {
        TPPUMulDoc& doc = t.Doc;
        // A new template already has one unnamed page, so page 0 is renamed instead of a page
        // being added. The other two are appended, which gives the order Decl, Goods, Plain that
        // the list tests expect.
        doc.cmdHRDP(0, QStringLiteral("Decl"));
        TDoc& decl = *doc.GetDocs(0);
        str(decl, "FolderSettings", "FolderNameCaption", QStringLiteral("Декларация"));
        num(decl, "FolderSettings", "FolderType", 0);
        str(decl, "FolderSettings", "FolderStyleLib", QStringLiteral("lib"));
        num(decl, "Number", "Property", typString);
        str(decl, "Number", "Hint", QStringLiteral("Номер"));
        num(decl, "Date", "Property", typDateTime);
        // One text packs two values around the semicolon: the caption "A" and the template name
        // "T". The remaining settings of this sub-folder are in the field that bears its name.
        str(decl, "SubFolders", "Goods", QStringLiteral("A;T"));
        str(decl, "Goods", "ViewType", QStringLiteral("2"));
        str(decl, "Goods", "EmColFld", QStringLiteral("Emb"));
        num(decl, "Goods", "Popup", 1);
        str(decl, "Goods", "PopupField", QStringLiteral("Number"));
        num(decl, "Goods", "PopupWidth", 200);
        num(decl, "Goods", "PopupHeight", 100);
        str(decl, "TemplPaths", "Sender", QStringLiteral("\\^\\Sender"));
        str(decl, "Btn", "SelBtnClassName", QStringLiteral("TSelBtn"));
        str(decl, "Btn", "KeyFldName", QStringLiteral("Number"));
        // The page has no field called Missing, so this reference cannot be resolved, while
        // KeyFldName above names a field that is there.
        str(decl, "Btn", "ResFldName", QStringLiteral("Missing"));
        str(decl, "Emb", "EmbedColClassName", QStringLiteral("X"));
        str(decl, "Card", "Caption", QStringLiteral("card only"));

        // cmdCDP answers the index of the page it adds, which GetDocs then takes. The earlier page
        // reference is not used past this point.
        TDoc& goods = *doc.GetDocs(doc.cmdCDP(QStringLiteral("Goods")));
        str(goods, "FolderSettings", "FolderNameCaption", QStringLiteral("Товары"));
        num(goods, "FolderSettings", "FolderType", 1);
        str(goods, "FolderSettings", "ColItemType", QStringLiteral("Item"));
        num(goods, "FolderSettings", "GridHeight", 2);
        str(goods, "Grids", "Code", QStringLiteral("Code"));
        // Each property of "Grids" makes a column, in the order written. No field "Name" follows,
        // so this column has to live on defaults.
        str(goods, "Grids", "Name", QStringLiteral("Name"));
        str(goods, "Code", "GridCaption", QStringLiteral("Код"));
        num(goods, "Code", "GridSize", 50);

        TDoc& plain = *doc.GetDocs(doc.cmdCDP(QStringLiteral("Plain")));
        str(plain, "Card", "Caption", QStringLiteral("x"));
    }
    // Changes which page is current in the shared template as well as answering the view. No test
    // uses a view again after choosing another page through this method.
    TQorFolderTemplateDynamic* view(const char* page) {
        t.SetCurFolderTemplByName(QString::fromUtf8(page));
        return t.GetCurFolderTempl();
    }
    TQorDocTemplate t;
    testsupport::TempDir dir;
};

TEST(DocTemplate, NewTemplateAndNameLists) {
    TQorDocTemplate t;
    // The fixture relies on this single unnamed page when it renames page 0.
    EXPECT_EQ(t.Doc.GetCount(), 1);
    EXPECT_EQ(t.Doc.cmdDPN(0), QString());
    EXPECT_EQ(t.FileName, QStringLiteral("Безымянный"));
    const TTemplDocInfo info = t.GetTemplDocInfo();
    EXPECT_EQ(info.RootName, QStringLiteral("Documents"));
    EXPECT_EQ(info.RootCaption, QStringLiteral("Документ"));
    t.SetTemplDocInfo({QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("P")});
    // The setter's result is looked up in the raw field, by index, because the order of the
    // properties is part of the stored layout and a lookup by name would not notice a change in
    // it.
    const TDocFld* f = t.Doc.DefaultDoc().GetDocFld(QStringLiteral("EDocInfo"));
    ASSERT_TRUE(f);
    QStringList order;
    for (int i = 0; i < f->cmdFPC(); ++i)
        order << f->cmdFPN(i);
    EXPECT_EQ(order.join(u','), QStringLiteral("RootName,RootCaption,RootTemplate,PrintScript"));
    EXPECT_EQ(t.GetTemplDocInfo().PrintScript, QStringLiteral("P"));

    EXPECT_EQ(FolderTypeList().join(u'|'), QStringLiteral("Папка|Коллекция папок"));
    EXPECT_EQ(ColViewTypeList().join(u'|'), QStringLiteral("C карточкой|Только грид|Встроенная коллекция"));
    // Latin and Cyrillic letters of this shape look the same on screen, so the first character is
    // compared by itself too.
    EXPECT_EQ(ColViewTypeList()[0][0], QChar(u'C'));
    EXPECT_EQ(VarTypeNamesList().join(u'|'),
              QStringLiteral("Строка|Целое|Дробное|Дата|Текст|Любой|Двоичный"));
    EXPECT_EQ(kDefaultHeaderColor, -2147483633);
    EXPECT_EQ(kDefaultHeaderFontColor, -2147483640);
}

TEST_F(DocTemplateTest, FixtureReadsAsWritten) {
    auto s = t.GetFolderTempl(QStringLiteral("Decl"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->FolderInfo->Name, QStringLiteral("Decl"));
    EXPECT_EQ(s->FolderInfo->FolderNameCaption, QStringLiteral("Декларация"));
    EXPECT_EQ(s->FolderInfo->FolderStyleLib, QStringLiteral("lib"));
    // Fields without a "Property" value, such as Btn or Card, are passed over, and the rest keep
    // the page's order.
    EXPECT_EQ(s->PropsInfo->GetPropsNames().join(u','), QStringLiteral("Number,Date"));
    // Date has no hint and leaves an empty entry after the comma, so names and hints stay aligned
    // by index.
    EXPECT_EQ(s->PropsInfo->GetPropsHints().join(u','), QStringLiteral("Номер,"));
    // The lookup ignores case: "date" finds Date.
    EXPECT_EQ(s->PropsInfo->GetProp(QStringLiteral("date"))->VarType, typDateTime);
    ASSERT_EQ(s->SubsInfo->Items.size(), 1u);
    const TTemplSubInfo& sub = *s->SubsInfo->GetSubs(0);
    EXPECT_EQ(sub.SubName, QStringLiteral("Goods"));
    EXPECT_EQ(sub.SubCaption, QStringLiteral("A"));
    EXPECT_EQ(sub.SubTempl, QStringLiteral("T"));
    // The stored value is the text "2", converted on reading.
    EXPECT_EQ(sub.ViewType, ecvEmbedCol);
    EXPECT_EQ(sub.EmColFld, QStringLiteral("Emb"));
    EXPECT_TRUE(sub.Popup);
    EXPECT_EQ(sub.PopupField, QStringLiteral("Number"));
    EXPECT_EQ(sub.PopupWidth, 200);
    EXPECT_EQ(sub.PopupHeight, 100);
    EXPECT_EQ(s->Paths->join(u'|'), QStringLiteral("Sender=\\^\\Sender"));
    EXPECT_EQ(s->SelBtnSpis->Names(), QStringList{QStringLiteral("Btn")});
    EXPECT_TRUE(s->SelBtnSpis->GetSelBtn(QStringLiteral("Btn")));
    EXPECT_TRUE(s->SelBtnSpis->GetKeyFld(QStringLiteral("Btn")));
    // ResFldName points to a field that is not on the page, and for the next check nothing was
    // set. Both give an empty answer, just as an index past the one button does.
    EXPECT_FALSE(s->SelBtnSpis->GetResFld(QStringLiteral("Btn")));
    EXPECT_FALSE(s->SelBtnSpis->GetDopFld(QStringLiteral("Btn")));
    EXPECT_FALSE(s->SelBtnSpis->GetSelBtns(1));
    EXPECT_TRUE(s->ColInfo->Columns.isEmpty());
    EXPECT_EQ(view("Decl")->GetEmColFlds(), QStringList{QStringLiteral("Emb")});

    auto g = t.GetFolderTempl(QStringLiteral("Goods"));
    EXPECT_EQ(g->ColInfo->ColItemType, QStringLiteral("Item"));
    EXPECT_EQ(g->ColInfo->GridHeight, 2);
    EXPECT_EQ(g->ColInfo->Columns.join(u','), QStringLiteral("Code,Name"));
    EXPECT_EQ(g->ColInfo->GridProps.GetProp(QStringLiteral("code"))->Caption, QStringLiteral("Код"));
    EXPECT_EQ(g->ColInfo->GridProps.GetProps(0)->Size, 50);
    // A column without its own field.
    EXPECT_EQ(g->ColInfo->GridProps.GetProps(1)->Caption, QStringLiteral("Name"));
    // The caption falls back to the column's name and the size to 30, against the 50 written for
    // Code.
    EXPECT_EQ(g->ColInfo->GridProps.GetProps(1)->Size, 30);
    EXPECT_EQ(g->ColInfo->HeaderColor, -2147483633);
    EXPECT_EQ(g->ColInfo->HeaderFontColor, -2147483640);
}

// A page without folder settings still reads as a complete description with type 0 and empty
// lists. A null answer is kept for a page name that does not exist.
TEST_F(DocTemplateTest, Defaults) {
    auto p = t.GetFolderTempl(QStringLiteral("Plain"));
    EXPECT_EQ(p->FolderInfo->Name, QStringLiteral("Plain"));
    EXPECT_EQ(p->FolderInfo->FolderType, 0);
    EXPECT_TRUE(p->FolderInfo->FolderNameCaption.isEmpty());
    EXPECT_TRUE(p->ColInfo->ColItemType.isEmpty());
    EXPECT_TRUE(p->ColInfo->Columns.isEmpty());
    EXPECT_TRUE(p->SubsInfo->Items.empty());
    EXPECT_EQ(t.GetFolderTempl(QStringLiteral("None")), nullptr);

    // A "ViewType" that is no number reads 0, and the rest of the description still reads.
    str(*t.Doc.GetDoc(QStringLiteral("Decl")), "Goods", "ViewType", QStringLiteral("abc"));
    // The fixture stored PopupWidth as an integer, so the property is dropped and made anew as
    // text. ViewType was text from the start and needs no such step.
    t.Doc.GetDoc(QStringLiteral("Decl"))->cmdDFP(QStringLiteral("Goods"), QStringLiteral("PopupWidth"));
    str(*t.Doc.GetDoc(QStringLiteral("Decl")), "Goods", "PopupWidth", QStringLiteral("wide"));
    auto s = t.GetFolderTempl(QStringLiteral("Decl"));
    // Zero is ecvGridCard. PopupHeight beside it still reads 100, so one bad number does not spoil
    // its neighbours.
    EXPECT_EQ(s->SubsInfo->GetSubs(0)->ViewType, ecvGridCard);
    EXPECT_EQ(s->SubsInfo->GetSubs(0)->PopupWidth, 0);
    EXPECT_EQ(s->SubsInfo->GetSubs(0)->PopupHeight, 100);
}

TEST_F(DocTemplateTest, SettersReadBack) {
    TQorFolderTemplateDynamic* v = view("Decl");
    ASSERT_TRUE(v);
    TTemplSubsInfo subs;
    // The members are filled by position, ending with width 1 and height 2; the check of
    // PopupHeight below expects that 2.
    subs.Items.push_back({QStringLiteral("Items"), QStringLiteral("Cap"), QStringLiteral("It"), ecvGrid,
                          QString(), false, QString(), 1, 2});
    v->SetTemplSubsInfo(subs);
    // Replacing the list removes the field of the sub-folder that fell out of it, and leaves
    // unrelated fields such as Card alone.
    EXPECT_FALSE(t.Doc.GetDoc(QStringLiteral("Decl"))->GetDocFld(QStringLiteral("Goods")));
    EXPECT_TRUE(t.Doc.GetDoc(QStringLiteral("Decl"))->GetDocFld(QStringLiteral("Card")));
    auto readSubs = v->GetTemplSubsInfo();
    ASSERT_EQ(readSubs->Items.size(), 1u);
    EXPECT_EQ(readSubs->Items[0].SubCaption, QStringLiteral("Cap"));
    EXPECT_EQ(readSubs->Items[0].ViewType, ecvGrid);
    EXPECT_EQ(readSubs->Items[0].PopupHeight, 2);

    // An entry with nothing after the equals sign is kept, not dropped.
    v->SetTemplPaths({QStringLiteral("A=\\B"), QStringLiteral("C=")});
    EXPECT_EQ(v->GetTemplPaths()->join(u'|'), QStringLiteral("A=\\B|C="));

    v->SetTemplPropsInfo({});
    EXPECT_TRUE(v->GetTemplPropsInfo()->Items.empty());
    // Unlike the field of a removed sub-folder, this one stays on the page; it merely stops
    // counting as a property. Setting a new list afterwards does not bring it back.
    EXPECT_TRUE(t.Doc.GetDoc(QStringLiteral("Decl"))->GetDocFld(QStringLiteral("Number")));
    TTemplPropsInfo props;
    props.Items.push_back({QStringLiteral("New"), typInteger, QString()});
    v->SetTemplPropsInfo(props);
    EXPECT_EQ(v->GetTemplPropsInfo()->GetPropsNames(), QStringList{QStringLiteral("New")});

    TQorFolderTemplateDynamic* g = view("Goods");
    TTemplColInfo col;
    col.ColItemType = QStringLiteral("Other");
    col.Columns = QStringList{QStringLiteral("Qty")};
    col.GridProps.Items.push_back({QStringLiteral("Qty"), QStringLiteral("Кол"), 40});
    col.HeaderColor = 255;
    g->SetTemplColInfo(col);
    // The column Code is gone from the list, and its own field goes with it.
    EXPECT_FALSE(t.Doc.GetDoc(QStringLiteral("Goods"))->GetDocFld(QStringLiteral("Code")));
    auto c = g->GetTemplColInfo();
    EXPECT_EQ(c->ColItemType, QStringLiteral("Other"));
    EXPECT_EQ(c->Columns, col.Columns);
    EXPECT_EQ(c->GridProps.GetProps(0)->Caption, QStringLiteral("Кол"));
    EXPECT_EQ(c->HeaderColor, 255);

    // The folder values alone keep the collection settings; a new name renames the page only.
    TTemplFolderInfo info = *g->GetTemplFolderInfo();
    info.Name = QStringLiteral("Wares");
    info.FolderNameCaption = QStringLiteral("Изделия");
    g->SetTemplFolderInfo(info);
    // The view keeps the name it was taken with, while the list of pages already shows the new
    // name in the same position.
    EXPECT_EQ(g->Name, QStringLiteral("Goods"));
    EXPECT_EQ(t.GetTemplsList().join(u','), QStringLiteral("Decl,Wares,Plain"));
    auto after = t.GetFolderTempl(QStringLiteral("Wares"));
    EXPECT_EQ(after->FolderInfo->FolderNameCaption, QStringLiteral("Изделия"));
    // ColItemType is stored in "FolderSettings" beside the folder's caption, so a setter that
    // rebuilt that whole field from the folder values would lose it.
    EXPECT_EQ(after->ColInfo->ColItemType, QStringLiteral("Other"));
    EXPECT_EQ(after->ColInfo->HeaderColor, 255);
}

// The detached copy keeps the records it read and hands out the same ones, while the live view
// reads the page at each call. Code that must see later edits needs the live view.
TEST_F(DocTemplateTest, DynamicFollowsStaticDoesNot) {
    auto snapshot = t.GetFolderTempl(QStringLiteral("Decl"));
    TQorFolderTemplateDynamic* live = view("Decl");
    auto held = snapshot->GetTemplPaths();
    live->SetTemplPaths({QStringLiteral("X=1")});
    EXPECT_EQ(live->GetTemplPaths()->join(u'|'), QStringLiteral("X=1"));
    EXPECT_EQ(snapshot->GetTemplPaths()->join(u'|'), QStringLiteral("Sender=\\^\\Sender"));
    EXPECT_EQ(snapshot->GetTemplPaths(), held);  // the record it keeps
    // Both answers exist until the comparison is done, so the difference shows two separate
    // records and not a reused address.
    EXPECT_NE(live->GetTemplPaths(), live->GetTemplPaths());
    snapshot->SetTemplPaths({QStringLiteral("Y=2")});
    EXPECT_EQ(snapshot->Paths->join(u'|'), QStringLiteral("Y=2"));
    // Setting paths on the copy puts a new record in place of the old one, so whoever held the
    // earlier record keeps its contents.
    EXPECT_EQ(held->join(u'|'), QStringLiteral("Sender=\\^\\Sender"));
}

TEST_F(DocTemplateTest, CaptionsListsAndCards) {
    // The caption is stored as "Товары"; matching ignores case for Cyrillic letters too.
    auto byCaption = t.FolderTemplByCaption(QStringLiteral("товары"));
    ASSERT_TRUE(byCaption);
    EXPECT_EQ(byCaption->Name, QStringLiteral("Goods"));
    EXPECT_EQ(t.FolderTemplByCaption(QStringLiteral("none")), nullptr);
    EXPECT_EQ(t.GetTemplsList().join(u','), QStringLiteral("Decl,Goods,Plain"));

    const QString card = QString::fromStdString(dir.file("card.pdc"));
    t.SetCurFolderTemplByName(QStringLiteral("Plain"));
    t.SaveCurTempl(card);
    TDoc read;
    read.cmdLoad(card);
    // The card file is a single page, readable as a plain document; Plain has one field.
    EXPECT_EQ(read.cmdDFC(), 1);
    EXPECT_EQ(read.cmdDFN(0), QStringLiteral("Card"));
    // Index 1 is Goods although Plain is still the current page, so the card comes from the object
    // asked and not from the selection.
    t.GetFoldersTempl(1)->SaveCard(card);
    read.cmdLoad(card);
    EXPECT_TRUE(read.GetDocFld(QStringLiteral("Grids")));

    const QString file = QString::fromStdString(dir.file("t.ppd"));
    t.Save(file);
    TQorDocTemplate other;
    other.Load(file);
    // Loading replaces the placeholder name that a new template starts with.
    EXPECT_EQ(other.FileName, file);
    EXPECT_EQ(other.GetFolderTempl(QStringLiteral("Goods"))->ColInfo->ColItemType, QStringLiteral("Item"));
}

}  // namespace
