// The converter's task of a job's tree, as the converter (the test's own, in the applications folder)
// was given it: the sections and lines written text for text, the rule-name suffixes, the number each
// document is to carry by the job's first kind, the linked documents of each declaration, the empty
// kinds the inspector's program expects, [Common], the plain list's task, and how the job ends.
#include "ConvertFixture.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/text/PathText.h"
#include "exchange/convert/ConvertTask.h"
#include "exchange/convert/DocsTask.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/win/TempFiles.h"
#include "support/FormScript.h"
#include "ui/transit/frmChangeNd.h"

#include <QFileInfo>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// DeclNumber ties a linked document to its declaration, while ArchNumber is the document's own
// number, which the number dialog shows and which falls back to the declaration's. An entry made
// with ticked false must not reach the task.
TIdentPtr chosen(int record, const QString& decl, const QString& own = {}, bool ticked = true) {
    auto ident = std::make_shared<TIdent>();
    ident->RecordNo = record;
    ident->DeclNumber = decl;
    ident->ArchNumber = own.isEmpty() ? decl : own;
    ident->Ticked = ticked;
    return ident;
}

// A test builds a tree with entry() and linked(), runs WriteTask over it and then reads TASK.SEEN,
// the copy the scripted converter takes. The copy is needed because the real task file is deleted
// after its run.
class DocsTaskTest : public converttest::ConvertTest {
  protected:
    // LOCK.SEEN is named without a folder, so it lands in the converter's current folder, which
    // the tests expect to be the work folder. The closing exit 0 matters: without it a missing
    // lock file would make the script end with the failed test's code, and the job would look like
    // a conversion error.
    DocsTaskTest() {
        // The converter notes whether the output folder was locked while it ran.
        installProgram(u"RECAST32.EXE"_s, "[ -f '" + path(u"out/ok.ok"_s).toUtf8() +
                                              "' ] && printf locked > LOCK.SEEN\nexit 0\n");
        // With ALL no empty inspector's kinds are added, and with ShowECopy on a successful job
        // shows no closing message. Tests about either of these change the setting themselves.
        Settings()->SetConvert->SetConvTypeDocs->Value = u"ALL"_s;
        Settings()->SetConvert->ShowECopy->Value = true;
        MyGlobal().DeclNumber.clear();
    }
    // The combined-forms flag and the declaration number are globals that outlive the test, so
    // they are put back here. Otherwise the next test in the same process would write different
    // kinds or number lines.
    ~DocsTaskTest() override {
        FreeIdents();
        CombinedValueDeclarations = false;
        MyGlobal().DeclNumber.clear();
    }
    // The tree takes ownership and the returned reference is good as long as the tree lives. The
    // slot is the place in the archive list and the code is what the task's Id is made from: slot
    // 21 with code 1 is written as Id=001.
    TDoc& entry(TDocs& docs, int slot, int code) {
        TDoc& doc = docs.Add(std::make_unique<TDoc>(slot));
        doc.ExtCode = code;
        return doc;
    }
    // Same as entry(), but one level down: the new kind hangs under the given one, and its
    // documents are later matched to a declaration by DeclNumber.
    TDoc& linked(TDoc& to, int slot, int code) {
        TDoc& doc = to.Linked.Add(std::make_unique<TDoc>(slot));
        doc.ExtCode = code;
        return doc;
    }
    // Reads the task as Windows-1251 text. Number parts typed in the dialog are written in the DOS
    // code page and would come out garbled here, so the test for them compares the raw bytes.
    QString seen() const {
        return QString::fromStdString(
            win::toUtf8(read(work(u"TASK.SEEN"_s)).toStdString(), win::CodePage::Cp1251));
    }
    // [Common] as the writer starts it, for the flags' deal and emptying.
    QString common(const char* clearOut = "YES") const {
        // The default YES goes with flags 17 and NO with flags 1, so it is the 16 that asks for
        // emptying the output folder, while the 1 gives the deal CONVERT.
        return u"[Common]\r\nArchive="_s + ArchiveFolderPath + u"\r\nFrom="_s + WorkDir + u"\r\nTo="_s +
               outFolder() + u"\r\nNsi="_s + DbfDir + u"\r\nDeal=CONVERT\r\nClearOut="_s +
               QString::fromLatin1(clearOut) + u"\r\nProduct=ConvZRN\r\n"_s;
    }
    // The section's lines as "key=value".
    QStringList section(const QString& name) const {
        QStringList lines;
        for (const auto& [key, value] : win::IniFile(work(u"TASK.SEEN"_s)).entries(name))
            lines << key + u'=' + value;
        return lines;
    }
    // Gives each document as Id:Record in task order, such as 000:1. DocCount decides how far it
    // reads, so a count that is too small shows up as missing documents. A record of -1 marks an
    // empty kind added without a document.
    QStringList ids() const {
        QStringList all;
        const win::IniFile task(work(u"TASK.SEEN"_s));
        const int count = task.readString(u"Common"_s, u"DocCount"_s, u"0"_s).toInt();
        for (int n = 1; n <= count; ++n)
            all << task.readString(u"Doc"_s + QString::number(n), u"Id"_s, {}) + u':' +
                       task.readString(u"Doc"_s + QString::number(n), u"Record"_s, {});
        return all;
    }
};

TEST_F(DocsTaskTest, ADeclarationWithItsValueDeclarationAndInventoryWritesTheTaskTextForText) {
    TDocs docs;
    TDoc& declaration = entry(docs, 0, 0);
    declaration.Add(chosen(5, u"000005"_s));
    linked(declaration, 21, 1).Add(chosen(7, u"000005"_s));
    linked(declaration, 112, 19).Add(chosen(9, u"000005"_s));
    form_script::FormScript user;
    // The second argument lets the linked documents in. The value declaration needs no
    // expressions, so no section stands between Doc2 and Doc3, and the inventory's section takes
    // the number of its document, 3, not the next free one.
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), false, 17));
    EXPECT_EQ(
        seen(),
        common() +
            u"DocCount=3\r\n\r\n"
            u"[Doc1]\r\nId=000\r\nRecord=5\r\n\r\n"
            u"[EVAL1]\r\nEVAL0=dst1,Typ_Dtc,'1'\r\nEVAL1=dst1,,AddDict(aExtraPars,'NEEDLIST', .F.)\r\n\r\n"
            u"[Doc2]\r\nId=001\r\nRecord=7\r\n\r\n"
            u"[Doc3]\r\nId=019\r\nRecord=9\r\n\r\n"
            u"[Eval3]\r\nEval0=dst1, ,AddDict(aExtraPars, 'NEEDLIST', .T.)\r\n"_s);
    // ok.ok in the output folder is the lock: it must be there while the converter runs and be
    // gone once WriteTask has returned.
    EXPECT_EQ(read(work(u"LOCK.SEEN"_s)), "locked");
    EXPECT_FALSE(QFileInfo::exists(path(u"out/ok.ok"_s)));
}

// For slot 56 the regime is matched without regard to case but as a whole, so "эк" gives -2 while
// "ЭКС" gives nothing. Slot 70 goes by the type alone. Slot 84 weighs the type and the CreaPass
// digits together: type 3 with "2" gives -2b, but type 1 with "23" gives -2. Slot 0 takes no
// suffix even with values that matter to the others.
TEST_F(DocsTaskTest, RuleNameSuffixesByKindRegimeAndType) {
    const struct {
        int slot;
        const char* g011;
        int fslkt;
        const char* creaPass;
        const char* suffix;
    } cases[] = {
        {56, "ИМ", 0, "", "-1"}, {56, "эк", 0, "", "-2"}, {56, "Тр", 0, "", "-3"}, {56, "пр", 0, "", "-4"},
        {56, "ЭКС", 0, "", ""},  {70, "", 1, "", ""},     {70, "", 2, "", "-a"},   {84, "", 3, "3", "-3"},
        {84, "", 3, "2", "-2b"}, {84, "", 1, "23", "-2"}, {0, "ИМ", 3, "3", ""},
    };
    for (const auto& c : cases) {
        Settings()->SetConv->CreaPass->Value = QString::fromLatin1(c.creaPass);
        EXPECT_EQ(ArgSuffix(c.slot, QString::fromUtf8(c.g011), c.fslkt), QString::fromLatin1(c.suffix))
            << c.slot << " " << c.g011 << " " << c.fslkt;
    }
    // The temporary declaration and the statistical form take the declaration's rules.
    TDocs docs;
    // Codes 22 and 23 must both come out as Id 000, which is why the check below expects 000:1 and
    // 000:2 for them. The third entry shows that the suffix is joined to the Id: code 14 with
    // regime "эк" becomes 014-2.
    entry(docs, 35, 22).Add(chosen(1, u"000001"_s));
    entry(docs, 154, 23).Add(chosen(2, u"000002"_s));
    entry(docs, 56, 14).Add(chosen(3, u"000003"_s));
    docs.GetDoc(2)->GetIdent(0)->G011 = u"эк"_s;
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    EXPECT_EQ(ids(), (QStringList{u"000:1"_s, u"000:2"_s, u"014-2:3"_s}));
}

// The number lines of the job's first document by the first kind r and box 7 of the last declaration
// shown.
struct NumberCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    int slot, code;
    // Office, date and number parted by slashes, put into MyGlobal().DeclNumber. The date part
    // chooses the ND_2 expression: 150610 gives SRC1->FV54A, the word "date" gives Date(), and a
    // blank date gives CTOD('').
    const char* box7;
    // Selects which of two VerDizOv version strings is set before the job runs.
    bool newerLayout;
    const char* number;          // the document's own number field
    QStringList eval;            // [Eval1] of the first document, "key=value"
    // These entries follow the first one, so they change what else the job holds without changing
    // its first kind. With a 0 here the job has a declaration although it starts with another
    // kind.
    QList<int> alsoChosen = {};  // further first-level kinds, one document each
};

// GoogleTest finds this through the argument's namespace and prints the case's name in its
// messages instead of the structure's raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because DocsTaskTest is already a test
// fixture. The cases therefore share its scripted converter and helpers.
class NumberRules : public DocsTaskTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRules, AreWrittenByTheFirstKind) {
    const NumberCase& c = GetParam();
    MyGlobal().DeclNumber = QString::fromUtf8(c.box7);
    Settings()->SetGlobal->VerDizOv->Value =
        c.newerLayout ? u"02.00.11 от 23.06.2010"_s : u"01.03.00 от 20.10.2004"_s;
    TDocs docs;
    TDoc& first = entry(docs, c.slot, c.code);
    first.Add(chosen(4, u"000004"_s));
    // The document's own number counts for the release application: left empty, it is replaced by
    // Z and the archive number, Z000004, whereas with "7" no number lines are written at all.
    first.GetIdent(0)->Number = QString::fromUtf8(c.number);
    for (int slot : c.alsoChosen)
        entry(docs, slot, 0).Add(chosen(8, u"000008"_s));
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    QStringList eval = section(u"Eval1"_s);
    // The declaration's own lines are not the number's.
    eval.erase(std::remove_if(eval.begin(), eval.end(),
                              [](const QString& l) {
                                  // The two patterns differ from the number lines by a blank. The
                                  // declaration's line has aExtraPars,'NEEDLIST' with no space
                                  // after the comma and is dropped, while the inventory's
                                  // aExtraPars, 'NEEDLIST' has one and stays in the expected list.
                                  return l.contains(u"aExtraPars,'"_s) || l.contains(u"Typ_Dtc"_s);
                              }),
               eval.end());
    EXPECT_EQ(eval, c.eval) << seen().toStdString();
}

// The declaration cases start at Eval1 because Eval0 is taken by the Typ_Dtc line removed before
// comparing. A blank office drops the declaration's ND_1 line, but the release application still
// writes it with an empty value. In the older layout the seven-character 0001234 is written as
// 000123. The inventory gets no ND_2, transit no ND_3, and the last three kinds no number lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NumberRules,
    ::testing::Values(NumberCase{"DeclarationBox7OlderLayout",
                                 0,
                                 0,
                                 "10005020/150610/0001234",
                                 false,
                                 "",
                                 {u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_1\", \"10005020\")"_s,
                                  u"Eval2=DST1, ,AddDict(aExtraPars, \"ND_2\", SRC1->FV54A)"_s,
                                  u"Eval3=DST1, ,AddDict(aExtraPars, \"ND_3\", \"000123\")"_s}},
                      NumberCase{"DeclarationBox7NewerLayoutTodaysDate",
                                 0,
                                 0,
                                 "100/date  /000123",
                                 true,
                                 "",
                                 {u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_1\", \"100\")"_s,
                                  u"Eval2=DST1, ,AddDict(aExtraPars, \"ND_2\", Date())"_s,
                                  u"Eval3=DST1, ,AddDict(aExtraPars, \"ND_3\", \"000123\")"_s}},
                      NumberCase{"DeclarationBox7EmptyDateAndBlankOffice",
                                 0,
                                 0,
                                 "   / . .  /12",
                                 true,
                                 "",
                                 {u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_2\", CTOD(''))"_s,
                                  u"Eval2=DST1, ,AddDict(aExtraPars, \"ND_3\", \"12\")"_s}},
                      NumberCase{"InventoryFirstHasNoRateDate",
                                 112,
                                 19,
                                 "100/150610/000123",
                                 true,
                                 "",
                                 {u"Eval0=DST1, ,AddDict(aExtraPars, \"ND_1\", \"100\")"_s,
                                  u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_3\", \"000123\")"_s,
                                  u"Eval2=dst1, ,AddDict(aExtraPars, 'NEEDLIST', .T.)"_s},
                                 {0}},
                      NumberCase{"Transit",
                                 7,
                                 10,
                                 "100/150610/000123",
                                 true,
                                 "",
                                 {u"Eval0=DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")"_s,
                                  u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_2\", SRC1->FV54A)"_s}},
                      NumberCase{"ReleaseApplicationWithoutNumber",
                                 182,
                                 27,
                                 "100/150610/000123",
                                 true,
                                 "",
                                 {u"Eval0=DST1, ,AddDict(aExtraPars, \"ND_1\", \"100\")"_s,
                                  u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_3\", \"Z000004\")"_s}},
                      NumberCase{"ReleaseApplicationBlankOffice",
                                 182,
                                 27,
                                 "",
                                 true,
                                 "",
                                 {u"Eval0=DST1, ,AddDict(aExtraPars, \"ND_1\", \"\")"_s,
                                  u"Eval1=DST1, ,AddDict(aExtraPars, \"ND_3\", \"Z000004\")"_s}},
                      NumberCase{"ReleaseApplicationWithNumber", 182, 27, "100/150610/000123", true, "7", {}},
                      NumberCase{"TirCarnet", 56, 14, "100/150610/000123", true, "", {}},
                      NumberCase{"Cmr", 126, 3, "100/150610/000123", true, "", {}},
                      NumberCase{"PassportAmongDeclarations", 84, 9, "100/150610/000123", true, "", {}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocsTaskTest, TheNumberDialogIsAskedWithoutADeclarationAndItsPartsGoInTheDosCodePage) {
    Settings()->SetGlobal->VerDizOv->Value = u"01.03.00 от 20.10.2004"_s;
    // The mask's office differs from the one in DeclNumber, so the proposal checked below shows
    // which wins: 10005020 comes from the declaration number, and its own number part is replaced
    // by blanks.
    Settings()->SetConv->NDMask->Value = u"10005000/150610/"_s;
    MyGlobal().DeclNumber = u"10005020/150610/0001234"_s;
    form_script::FormScript user;
    QString proposed;
    // The function runs later, inside WriteTask, when the first dialog opens. It takes the
    // proposal before changing the fields, and the captured variables must outlive that call.
    user.act([&](QDialog& d) {
        auto& form = static_cast<TfrmChangeNd&>(d);
        proposed = form.InitialNumber;
        form.ediKodG071->setValue(u"1000Ш020"_s);
        form.SetDate(rtl::encodeDate(2010, 6, 15));
        form.ediNumG073->setValue(u"00Ш1234"_s);
        form.OKBtn->click();
    });
    // Answers the second dialog. The answers are used in the order they were queued, one for each
    // of the two documents below.
    user.press(u"Отмена"_s);
    TDocs docs;
    TDoc& corrections = entry(docs, 14, 6);
    corrections.Title = u"КТС"_s;
    // The declaration number and the document's own number differ on purpose: the dialog's text
    // must name 000007, not 000001.
    corrections.Add(chosen(3, u"000001"_s, u"000007"_s));
    corrections.Add(chosen(4, u"000001"_s, u"000008"_s));
    // The expression numbers run on through the whole task and do not restart with a section. The
    // first document uses Eval0 to Eval2, so the second one's section begins with Eval3.
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text, u"КТС № 000007"_s);
    EXPECT_EQ(user.asked()[1].text, u"КТС № 000008"_s);
    EXPECT_EQ(proposed, u"10005020/150610/       "_s);
    // Read as bytes, since decoding the task as Windows-1251 would turn 0x98 into something other
    // than the letter typed.
    const QByteArray task = read(work(u"TASK.SEEN"_s));
    // The office and number lines carry the DOS code page's bytes: "Ш" is 0x98 there.
    EXPECT_TRUE(
        task.contains("Eval0=DST1, ,AddDict(aExtraPars, \"ND_1\", \"1000\x98"
                      "020\")\r\n"))
        << task.toStdString();
    // A date picked in the dialog is written as CTOD with day, month and year, where box 7 of a
    // shown declaration would give a field or Date().
    EXPECT_TRUE(task.contains("Eval1=DST1, ,AddDict(aExtraPars, \"ND_2\", CTOD(\"15.06.2010\"))\r\n"));
    EXPECT_TRUE(
        task.contains("Eval2=DST1, ,AddDict(aExtraPars, \"ND_3\", \"00\x98"
                      "1234\")\r\n"));
    // Cancelled: the parts stay empty.
    EXPECT_EQ(section(u"Eval2"_s), (QStringList{u"Eval3=DST1, ,AddDict(aExtraPars, \"ND_1\", \"\")"_s,
                                                u"Eval4=DST1, ,AddDict(aExtraPars, \"ND_2\", CTOD(''))"_s,
                                                u"Eval5=DST1, ,AddDict(aExtraPars, \"ND_3\", \"\")"_s}));
}

TEST_F(DocsTaskTest, TheSingleNumberLineTakesTheProposalOrTheVehicleCardsDeclarationNumberAsALiteral) {
    form_script::FormScript user;
    QStringList proposals;
    // Both dialogs are cancelled. For these kinds that keeps the proposed value in the task,
    // whereas in the three-part dialog cancelling leaves the parts empty.
    for (int i = 0; i < 2; ++i)
        user.act([&](QDialog& d) {
            proposals << static_cast<TfrmChangeNd&>(d).InitialNumber;
            static_cast<TfrmChangeNd&>(d).CancelBtn->click();
        });
    TDocs docs;
    TDoc& notes = entry(docs, 133, 5);
    notes.Add(chosen(4, u"000001"_s));
    // The value holds a double quote, so it cannot stand between double quotes in the expression
    // and is written between single ones.
    notes.GetIdent(0)->Number = u"TSD\"1"_s;
    TDoc& cards = entry(docs, 42, 11);
    cards.Add(chosen(3, u"000001"_s));
    // Both kinds of quote occur in this value, which leaves square brackets as the delimiter. It
    // also shows that the cards' proposal is taken from FND, not from Number.
    cards.GetIdent(0)->FND = u"10005020/150610/0\"1'2"_s;
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    EXPECT_EQ(proposals, (QStringList{u"TSD\"1"_s, u"10005020/150610/0\"1'2"_s}));
    // The first kind is the notes': one line each, the value as a literal of a delimiter it lacks.
    EXPECT_EQ(section(u"Eval1"_s), QStringList{u"Eval0=DST1, ,AddDict(aExtraPars, \"ND\", 'TSD\"1')"_s});
    EXPECT_EQ(section(u"Eval2"_s),
              QStringList{u"Eval1=DST1, ,AddDict(aExtraPars, \"ND\", [10005020/150610/0\"1'2])"_s});
}

TEST_F(DocsTaskTest, AValueThatWouldBreakTheTasksLineIsRefusedAndNothingRuns) {
    // The line feed sits in the office part, which would go into the ND_1 expression and split it
    // over two lines of the task.
    MyGlobal().DeclNumber = u"10\n0/150610/000123"_s;
    // The names of the ~FR files are noted beforehand because the folder is the system's temporary
    // one and may already hold some. An equal list afterwards means the refused job left none
    // behind.
    const QStringList before = QDir(win::tempFolder()).entryList({u"~FR*"_s}, QDir::Files);
    TDocs docs;
    entry(docs, 0, 0).Add(chosen(1, u"000001"_s));
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_FALSE(WriteTask(docs, true, outFolder(), false, 1));
    // Asserted, not merely expected, because the next line reads the first message and there would
    // be nothing to read if none had been shown.
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"перевод строки"_s)) << user.asked()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work(u"TASK.SEEN"_s)));
    EXPECT_EQ(QDir(win::tempFolder()).entryList({u"~FR*"_s}, QDir::Files), before);
}

TEST_F(DocsTaskTest, LinkedDocumentsGoWithTheirOwnDeclarationOnlyAndNotWhenLeftOut) {
    TDocs docs;
    TDoc& declarations = entry(docs, 0, 0);
    declarations.Add(chosen(1, u"000001"_s));
    declarations.Add(chosen(2, u"000002"_s));
    // Not ticked, so neither this declaration nor document 14, which is ticked but linked to it,
    // may appear in the task.
    declarations.Add(chosen(3, u"000003"_s, {}, false));
    TDoc& values = linked(declarations, 28, 2);
    // Listed against the order of the declarations on purpose: record 11 belongs to the second and
    // 12 to the first, so the task has to sort them out by DeclNumber, not by position.
    values.Add(chosen(11, u"000002"_s));
    values.Add(chosen(12, u"000001"_s));
    values.Add(chosen(13, u"000001"_s, {}, false));
    values.Add(chosen(14, u"000003"_s));
    TDoc& inventories = linked(declarations, 112, 19);
    inventories.Add(chosen(21, u"000001"_s));
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    // The order goes declaration by declaration, and within each one kind by kind: 1 with its
    // value declaration 12 and inventory 21, then 2 with 11. Record 13 is absent because it is not
    // ticked.
    EXPECT_EQ(ids(), (QStringList{u"000:1"_s, u"002:12"_s, u"019:21"_s, u"000:2"_s, u"002:11"_s}));
    // The first declaration's inventory closes its expressions once: the second has none of its own.
    EXPECT_EQ(section(u"Eval3"_s), QStringList{u"Eval0=dst1, ,AddDict(aExtraPars, 'NEEDLIST', .T.)"_s});
    // With the second argument false the same tree gives the two ticked declarations alone.
    EXPECT_TRUE(WriteTask(docs, false, outFolder(), true, 1));
    EXPECT_EQ(ids(), (QStringList{u"000:1"_s, u"000:2"_s}));
}

TEST_F(DocsTaskTest, TheInspectorsKindsCompleteADeclarationUnlessChosenAtAnyDepth) {
    // This setting switches on the completion with empty kinds, which the fixture's ALL keeps out
    // of the other tests.
    Settings()->SetConvert->SetConvTypeDocs->Value = u"VEZ AR"_s;
    const struct {
        const char* name;
        bool combined;
        const char* creaPass;
        // Slots hung under the declaration with one document each, record 5. A kind chosen this
        // way must not be added a second time as an empty one: slot 14 gives 006:5 and no 006:-1.
        QList<int> linkedKinds;
        // Completion happens when converting, so flags 0 leave the declaration alone even with the
        // same settings as the first case.
        uint8_t flags;
        QStringList ids;
    } cases[] = {
        {"separate forms",
         false,
         "2",
         {},
         1,
         {u"000:1"_s, u"002:-1"_s, u"001:-1"_s, u"006:-1"_s, u"009-2:-1"_s, u"011:-1"_s, u"019:-1"_s}},
        {"combined, a value declaration chosen",
         true,
         "1",
         {28},
         1,
         {u"000:1"_s, u"002:5"_s, u"006:-1"_s, u"011:-1"_s, u"019:-1"_s}},
        {"combined, none chosen",
         true,
         "",
         {14},
         1,
         {u"000:1"_s, u"006:5"_s, u"001:-1"_s, u"011:-1"_s, u"019:-1"_s}},
        {"not converting", false, "2", {}, 0, {u"000:1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With combined forms one value declaration is enough: a chosen 002 keeps 001 from being
        // added, and with none chosen 001 comes in without 002. With separate forms both are
        // added.
        CombinedValueDeclarations = c.combined;
        // Decides on kind 009 as well as its suffix: "2" brings in 009-2, while "1" and an empty
        // value bring in no 009 at all.
        Settings()->SetConv->CreaPass->Value = QString::fromLatin1(c.creaPass);
        TDocs docs;
        TDoc& declaration = entry(docs, 0, 0);
        declaration.Add(chosen(1, u"000001"_s));
        for (int kind : c.linkedKinds) {
            TArchSlot slot;
            // The code is taken from the standard archive list, so the linked kind carries the
            // same code that the completion compares with.
            ArchiveSlots().GetSlot(kind, slot);
            linked(declaration, kind, slot.ExtCode).Add(chosen(5, u"000001"_s));
        }
        EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, c.flags));
        EXPECT_EQ(ids(), c.ids);
    }
}

TEST_F(DocsTaskTest, CommonTakesTheFlagsAndTheShadowFolderWhenItIsThereOrCanBeMade) {
    TDocs docs;
    entry(docs, 0, 0).Add(chosen(1, u"000001"_s));
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    // Flags 1 lack the 16 for emptying, hence NO. The comparison runs through DocCount and the
    // blank line after it, so it also shows that no Shadow line is written while the ini file
    // names no folder.
    EXPECT_TRUE(seen().startsWith(common("NO") + u"DocCount=1\r\n\r\n"_s)) << seen().toStdString();

    // Neither of the two levels exists yet, so the job has to make the whole path, which is
    // checked on the disk after the run.
    const QString shadow = StoredFolder(path(u"shadow/copy"_s));
    win::IniFile(AppsDir + u"CONVZRN.ini"_s).writeString(u"ADMINISTRATE"_s, u"SHADOW"_s, shadow);
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 17));
    // Skips Archive, From, To, Nsi and Deal, the five lines already covered by common(), to show
    // that Shadow follows DocCount as the section's last line.
    EXPECT_EQ(section(u"Common"_s).mid(5),
              (QStringList{u"ClearOut=YES"_s, u"Product=ConvZRN"_s, u"DocCount=1"_s, u"Shadow="_s + shadow}));
    EXPECT_TRUE(QFileInfo(path(u"shadow/copy"_s)).isDir());
    // A shadow folder that cannot be made is left out.
    write(path(u"blocker"_s), "file");
    // The parent is a plain file here, so no folder can be made below it. The job must still
    // succeed, only without the Shadow line.
    win::IniFile(AppsDir + u"CONVZRN.ini"_s)
        .writeString(u"ADMINISTRATE"_s, u"SHADOW"_s, StoredFolder(path(u"blocker/copy"_s)));
    EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 17));
    EXPECT_TRUE(section(u"Common"_s).filter(u"Shadow="_s).isEmpty());
}

TEST_F(DocsTaskTest, TheJobEndsWithItsMessageAndARefusedLockRunsNothingAndLeavesNoTask) {
    TDocs docs;
    entry(docs, 0, 0).Add(chosen(1, u"000001"_s));
    // Turns the closing message back on, which the fixture had switched off.
    Settings()->SetConvert->ShowECopy->Value = false;
    {
        form_script::FormScript user;
        user.press(u"OK"_s);
        EXPECT_TRUE(WriteTask(docs, true, outFolder(), false, 1));
        EXPECT_EQ(user.texts(),
                  QStringList{u"Электронная копия сохранена в директории "_s + outFolder() + u"."_s});
    }
    {
        form_script::FormScript silent;
        // The same job with the fourth argument true: the success message is held back even though
        // ShowECopy is off.
        EXPECT_TRUE(WriteTask(docs, true, outFolder(), true, 1));
    }
    // Replaces the fixture's converter with one that ends with code 2. The failure messages must
    // appear although the call asks for silence: first the code, then the advice to repeat the
    // job.
    installConverter({}, 2);
    {
        form_script::FormScript user;
        user.press(u"OK"_s).press(u"OK"_s);
        EXPECT_FALSE(WriteTask(docs, true, outFolder(), true, 1));
        EXPECT_EQ(user.texts(),
                  (QStringList{
                      u"Ошибка выполнения <2>"_s,
                      u"Конвертация произведена с ошибкой !!! Попробуйте повторить процедуру повторно."_s}));
    }
    // Another writer holds the folder and the user gives up waiting.
    write(path(u"out/ok.ok"_s), {});
    // The runs above have left a copy here. It has to go, or its presence at the end would say
    // nothing about whether the converter was started again.
    QFile::remove(work(u"TASK.SEEN"_s));
    const QStringList before = QDir(win::tempFolder()).entryList({u"~FR*"_s}, QDir::Files);
    {
        form_script::FormScript user;
        // The first answer gives up waiting for the lock, the second closes the failure message.
        // Only the second text is compared, and value(1) gives an empty string instead of failing
        // if that message never came.
        user.press(u"Отмена"_s).press(u"OK"_s);
        EXPECT_FALSE(WriteTask(docs, true, outFolder(), true, 1));
        EXPECT_EQ(user.texts().value(1),
                  u"Конвертация произведена с ошибкой !!! Попробуйте повторить процедуру повторно."_s);
    }
    EXPECT_FALSE(QFileInfo::exists(work(u"TASK.SEEN"_s)));
    // A task file may have been prepared before the lock was refused, and it must not be left in
    // the temporary folder.
    EXPECT_EQ(QDir(win::tempFolder()).entryList({u"~FR*"_s}, QDir::Files), before);
}

TEST_F(DocsTaskTest, APlainListsTaskNamesTheFoldersAndIsDeletedAfterItsRun) {
    const QString from = StoredFolder(path(u"from"_s));
    // Flags 4 and 1 both give CONVERT and 0 gives PRINT. ClearOut is YES in all three, so unlike
    // in WriteTask it does not hang on the 16.
    for (const auto& [flags, deal] :
         {std::pair{uint8_t(4), u"CONVERT"_s}, {uint8_t(1), u"CONVERT"_s}, {uint8_t(0), u"PRINT"_s}}) {
        // The two lists run in parallel: IA001 goes with record 0 and IA003 with 7. A record of 0
        // is written like any other number.
        EXPECT_TRUE(WriteTaskList(flags, {u"IA001"_s, u"IA003"_s}, {0, 7}, outFolder(), from));
        EXPECT_EQ(seen(),
                  u"[Common]\r\nArchive="_s + ArchiveFolderPath + u"\r\nFrom="_s + from + u"\r\nTo="_s +
                      outFolder() + u"\r\nNsi="_s + DbfDir + u"\r\nDeal="_s + deal +
                      u"\r\nClearOut=YES\r\nDocCount=2\r\nUserDir="_s + WorkDir + u"\r\nSharedDir="_s +
                      SharedFolderPath +
                      u"\r\n\r\n[Doc1]\r\nId=IA001\r\nRecord=0\r\n\r\n[Doc2]\r\nId=IA003\r\nRecord=7\r\n"_s);
    }
    // The converter's first argument is the task's path in the program's stored form, which
    // RealPath turns into one the host can look up. It belongs to the last of the three runs,
    // since each run overwrites the arguments file.
    const QString task = QString::fromUtf8(read(work(u"RECAST32.EXE.ARGS"_s))).section(u'\n', 0, 0);
    EXPECT_FALSE(QFileInfo::exists(RealPath(task)));
    // With tracing on the task is shown before it runs.
    const uint8_t modes = ModeFlags;
    ModeFlags |= mfTracing;
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_TRUE(WriteTaskList(4, {u"IA001"_s}, {0}, outFolder(), from));
    // Put back before the assertion below, which leaves the test at once when it fails and would
    // otherwise leave tracing on for later tests.
    ModeFlags = modes;
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.startsWith(u"Файл задания - "_s));
    EXPECT_TRUE(user.asked()[0].text.endsWith(u"; можно смотреть"_s));
}

}  // namespace
