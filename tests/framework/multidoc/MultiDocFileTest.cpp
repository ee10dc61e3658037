// The multi-page file read and written byte by byte, the messages for files it cannot read, and the
// update script between two documents run back by the script engine.
#include "MultiDocSupport.h"

#include "framework/multidoc/PPUMulDoc.h"

#include "framework/DocStubScript.h"
#include "framework/ScriptEngine.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uppucod.h"
#include "framework/values/uclstub.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/CodePage.h"

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using namespace multidoctest;
using qor::TDoc;
using qor::TMultiDoc;
using qor::TPPUMulDoc;

namespace {

class MultiDocFile : public MultiDocTest {
  protected:
    // A page record as writers write it.
    static QByteArray record(const QString& name, const TDoc& page) {
        return nameBytes(name) + bytesOf(page);
    }
};

}  // namespace

TEST_F(MultiDocFile, OnePageFileIsOneUnnamedPage) {
    // A one-page file is just the document's own bytes, with no page name in it, so the page comes
    // back under an empty name. "Old" is added first to show that loading replaces the pages
    // instead of adding to them.
    const auto page = makeDoc({{u"T"_s, {{u"Left"_s, integer(10)}}}});
    page->cmdSave(path("one.ppd"));
    doc.AddDoc(u"Old"_s);
    doc.Load(path("one.ppd"));
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(doc.PageNames(), QStringList{QString()});
    EXPECT_EQ(bytesOf(*doc.GetDocs(0)), bytesOf(*page));

    // One unnamed page with an empty Default document fits the one-page form, and saving gives
    // back the same bytes.
    doc.Save(path("again.ppd"));
    EXPECT_EQ(fileBytes(path("again.ppd")), fileBytes(path("one.ppd"))) << "saved in the one-page form";
}

// The three signatures and both name forms read alike; a record named exactly "Default" is the Default
// document, one named "default" is merged into it and removed.
TEST_F(MultiDocFile, RecordFormsLoad) {
    const auto first = makeDoc({{u"A"_s, {{u"Left"_s, integer(1)}}}});
    const auto second = makeDoc({{u"B"_s, {}}});
    const auto props = makeDoc({{u"Paper"_s, {{u"Size"_s, integer(9)}}}});
    // The count of 3 takes in the Default record, although only two pages come out of it. P2's
    // name is written by hand as a length byte of 02 and its two characters, and a zero closes the
    // records.
    const QByteArray body = le32(3) + record(u"Лист 1"_s, *first) + QByteArray::fromHex("02") + "P2" +
                            bytesOf(*second) + record(u"Default"_s, *props) + le32(0);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The three files differ only in what precedes the body. After 0x8001 stands a text with its
    // length in front, 05 for the five bytes of "head!", which has to be skipped to reach the
    // count.
    const Case cases[] = {
        {"0x8000", le32(0x8000) + body},
        {"0x8001 with a header text", le32(0x8001) + QByteArray::fromHex("05") + "head!" + body},
        {"0x8002", le32(0x8002) + body},
    };
    // Taken before the loads, because each load must refill this object in place: a view holding
    // the pointer would otherwise be left with a dead document.
    TDoc* const defaultDoc = &doc.DefaultDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("multi.ppd"), c.bytes);
        doc.Load(path("multi.ppd"));
        EXPECT_EQ(pages(), u"Лист 1,P2"_s);
        EXPECT_EQ(bytesOf(*doc.GetDocs(0)), bytesOf(*first));
        EXPECT_EQ(bytesOf(*doc.GetDocs(1)), bytesOf(*second));
        EXPECT_EQ(bytesOf(doc.DefaultDoc()), bytesOf(*props));
        EXPECT_EQ(&doc.DefaultDoc(), defaultDoc) << "the views' Default document stays the same object";
    }

    const auto more = makeDoc({{u"Orientation"_s, {}}});
    // Unlike the files above, this one ends right after its third record, with no closing zero,
    // and still loads. The count is again 3, yet one page remains, since both spellings of the
    // Default name leave the page list.
    writeFile(path("lower.ppd"), le32(0x8000) + le32(3) + record(u"P"_s, *first) +
                                     record(u"Default"_s, *props) + record(u"default"_s, *more));
    doc.Load(path("lower.ppd"));
    EXPECT_EQ(pages(), u"P"_s);
    EXPECT_EQ(doc.DefaultDoc().cmdDFN(0), u"Orientation"_s) << "merged over the Default record";
    EXPECT_EQ(bytesOf(*doc.GetDocs(0)), bytesOf(*first));
}

TEST_F(MultiDocFile, SaveWritesRecordsWithDefaultLast) {
    const int p = doc.AddDoc(u"Лист"_s);
    doc.GetDocs(p)->cmdHCDF(u"F"_s, -1);
    doc.AddDoc(QString());
    doc.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
    // Two pages and the Default document make the count 3. The second page keeps its empty name in
    // its record, so an unnamed page survives as long as the record form is used.
    const QByteArray records = le32(3) + record(u"Лист"_s, *doc.GetDocs(0)) +
                               record(QString(), *doc.GetDocs(1)) + record(u"Default"_s, doc.DefaultDoc()) +
                               le32(0);
    doc.Save(path("multi.ppd"));
    EXPECT_EQ(fileBytes(path("multi.ppd")).toHex(), (le32(0x8000) + records).toHex());
    // The second argument changes only the signature, from 0x8000 to 0x8002; the records stay the
    // same and the word itself is not written to the file.
    doc.Save(path("rights.ppd"), u"Rights"_s);
    EXPECT_EQ(fileBytes(path("rights.ppd")).toHex(), (le32(0x8002) + records).toHex());

    TMultiDoc back;
    back.SetActive(true);
    back.Load(path("rights.ppd"));
    EXPECT_EQ(back.PageNames(), doc.PageNames());
    back.Save(path("back.ppd"), u"Rights"_s);
    EXPECT_EQ(fileBytes(path("back.ppd")), fileBytes(path("rights.ppd")));

    // One unnamed page alone would be saved in the one-page form, which has no room for a Default
    // document. A single field in that document is enough to switch the file to records.
    TMultiDoc onlyDefault;
    onlyDefault.SetActive(true);
    onlyDefault.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
    onlyDefault.AddDoc(QString());
    onlyDefault.Save(path("props.ppd"));
    EXPECT_EQ(fileBytes(path("props.ppd")).left(4), le32(0x8000)) << "a Default document needs the records";
}

TEST_F(MultiDocFile, UnreadableFilesAreToldAndLeaveItEmpty) {
    // One above the highest signature that loads, so it stands for a newer format and gets its own
    // message, not the one for damage.
    writeFile(path("new.ppd"), le32(0x8003) + le32(0));
    struct Case {
        QString file, message;
    };
    const Case cases[] = {
        {path("none.ppd"), u"Файл \"%1\" не найден"_s.arg(path("none.ppd"))},
        {path("new.ppd"), u"Документ \"%1\" не может быть прочитан данной версией Дизайнера документов"_s.arg(
                              path("new.ppd"))},
    };
    // These failures are told in a message box and Load returns normally, whereas a damaged file
    // throws. A page and a Default field are put in before each load, so the empty counts
    // afterwards show that the old content was dropped.
    for (const Case& c : cases) {
        doc.AddDoc(u"Old"_s);
        doc.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
        // A fresh questioner for each case keeps the count of questions at one.
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        doc.Load(c.file);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, c.message);
        EXPECT_EQ(doc.GetCount(), 0);
        EXPECT_EQ(doc.DefaultDoc().cmdDFC(), 0);
    }
}

TEST_F(MultiDocFile, DamagedFileNamesTheFileAndKeepsThePagesRead) {
    const auto page = makeDoc({{u"A"_s, {}}});
    const QString damaged[] = {path("count.ppd"), path("short.ppd"), path("name.ppd"), path("cut.ppd")};
    // The count promises a million records where one follows, so reading must stop at the end of
    // the file and not rely on the count.
    writeFile(damaged[0], le32(0x8000) + le32(1000000) + record(u"P"_s, *page));
    // The length is given because the bytes contain a zero, at which a plain literal would end.
    // Two bytes are too few even for the signature.
    writeFile(damaged[1], QByteArray("\1\0", 2));
    writeFile(damaged[2],
              le32(0x8000) + le32(2) + record(u"P"_s, *page) + QByteArray::fromHex("FF") + le32(1 << 30));
    // The count is 3 and two records are whole; the third breaks off one byte into its name's
    // length. In the file before, that length is complete but claims 1 << 30 bytes that are not
    // there.
    writeFile(damaged[3], le32(0x8000) + le32(3) + record(u"P"_s, *page) + record(u"Q"_s, *page) + "\xFF\1");
    for (const QString& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(messageOf([&] { doc.Load(file); }), u"Документ \"%1\" поврежден"_s.arg(file));
    }
    // Checks what the last file left behind, so cut.ppd has to stay last in the list: its two
    // whole records remain as pages though the load threw.
    EXPECT_EQ(pages(), u"P,Q"_s);
}

TEST_F(MultiDocFile, SaveThatCannotBeWrittenKeepsTheOldFile) {
    doc.SetCacheSize(1);
    doc.AddDoc(u"P"_s);
    doc.AddDoc(u"Q"_s);
    doc.Save(path("multi.ppd"));
    const QByteArray saved = fileBytes(path("multi.ppd"));
    // The snowman has no place in the code page names are written in, so saving fails on the third
    // page, after two that can be written. The earlier file must come through unchanged, which
    // rules out writing over it directly.
    doc.AddDoc(u"☃"_s);
    EXPECT_THROW(doc.Save(path("multi.ppd")), win::CodePageError);
    EXPECT_EQ(fileBytes(path("multi.ppd")), saved);
}

// --- update scripts ---------------------------------------------------------------------------------

namespace {

// The designer's stub as an update script reaches it: the page commands, and the field commands on the
// current page.
class TMultiUpdateStub : public TQorClassStub {
    Q_OBJECT
  public:
    // Q_INVOKABLE lets the constructor be called through the meta-object, where only the class is
    // known and nothing can be passed in.
    Q_INVOKABLE TMultiUpdateStub() = default;
    // The script engine makes the stub by its class name, so the document to update is handed over
    // here. It must be set before a script runs and cleared before that document goes out of
    // scope.
    static inline TPPUMulDoc* Doc = nullptr;

  protected:
    // Looked up anew for each field command, because CDP, SDP and Properties move the current page
    // between commands. This is why a script selects a page before it changes the page's fields.
    TDoc* page() const { return Doc->GetPage(); }
    // Names handled here return null, as the commands give no value; other names go on to the base
    // stub. A command that Compare starts to write needs a branch here too.
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override {
        const auto text = [&params](uint16_t i) { return GetString(&params, i); };
        if (CompareNames(name, u"CDP"_s))
            Doc->cmdCDP(text(0));
        else if (CompareNames(name, u"DDP"_s))
            Doc->cmdDDP(text(0));
        else if (CompareNames(name, u"SDP"_s))
            Doc->cmdSDP(text(0));
        else if (CompareNames(name, u"Properties"_s))
            Doc->cmdProperties();
        else if (CompareNames(name, u"CDF"_s))
            page()->cmdCDF(text(0), QString());
        else if (CompareNames(name, u"DDF"_s))
            page()->cmdDDF(text(0));
        else if (CompareNames(name, u"CFP"_s))
            page()->cmdCFP(text(0), text(1), TVarType(GetInteger(&params, 2)), nullptr);
        else if (CompareNames(name, u"DFP"_s))
            page()->cmdDFP(text(0), text(1));
        else if (CompareNames(name, u"SFP"_s))
            page()->cmdSFP(text(0), text(1), *GetVarValue(&params, 2));
        else
            return TQorClassStub::RunName(name, params);
        return nullptr;
    }
};

// Registers the class before main runs, so that the fixture's setup script can find it by the name
// "TMultiUpdateStub".
const vcl::ClassRegistration<TMultiUpdateStub> stubRegistration;

using Pages = std::vector<std::pair<QString, std::vector<Fld>>>;

// Clearing first lets one document serve case after case. Each page is filled while still owned
// here and then moved into the document, so it must not be used after AppendDoc.
void fill(TMultiDoc& doc, const Pages& pages, const std::vector<Fld>& defaults) {
    doc.Clear();
    for (const auto& [name, flds] : pages) {
        auto page = std::make_unique<TDoc>();
        for (const Fld& f : flds) {
            const int h = page->cmdHCDF(f.name, -1);
            for (const Prop& p : f.props)
                page->cmdHCFP(h, p.name, p.value.VarType(), &p.value);
        }
        doc.AppendDoc(name, std::move(page));
    }
    for (const Fld& f : defaults) {
        const int h = doc.DefaultDoc().cmdHCDF(f.name, -1);
        for (const Prop& p : f.props)
            doc.DefaultDoc().cmdHCFP(h, p.name, p.value.VarType(), &p.value);
    }
}

// Empty when older has newer's pages, each like newer's page of its name, and its Default document.
// Pages the script creates come at the end, so the order may differ.
QString multiDifference(TMultiDoc& older, TMultiDoc& newer) {
    // With equal counts, finding each of newer's pages in older also shows that older has no extra
    // one, as long as page names are unique. The loop alone would miss a page the script failed to
    // delete.
    if (older.GetCount() != newer.GetCount())
        return u"pages "_s + older.PageNames().join(u',') + u", not "_s + newer.PageNames().join(u',');
    for (int i = 0; i < newer.GetCount(); ++i) {
        TDoc* mine = older.GetDoc(newer.PageName(i));
        if (!mine)
            return newer.PageName(i) + u" missing"_s;
        if (const QString d = difference(*mine, *newer.GetDocs(i)); !d.isEmpty())
            return newer.PageName(i) + u": "_s + d;
    }
    if (const QString d = difference(older.DefaultDoc(), newer.DefaultDoc()); !d.isEmpty())
        return u"Default: "_s + d;
    return QString();
}

// Empty lines mean that only the outcome of the script is checked, not its text.
struct CompareCase {
    const char* title;
    Pages older, newer;
    std::vector<Fld> olderDefault, newerDefault;
    QStringList lines;
};

std::vector<CompareCase> compareCases() {
    const Pages two = {{u"A"_s, {{u"F1"_s, {{u"Left"_s, integer(1)}}}}}, {u"B"_s, {{u"G"_s, {}}}}};
    // Removed pages come first in a script, then an SDP for each page of the new document, even an
    // unchanged one, and Properties closes the pages. A quote in a name is doubled, so It's
    // becomes 'It''s'. A value that changes needs only SFP, a new property CFP before it. The last
    // case removes B, adds C in front, drops F1's Left and gives the Default document a field.
    return {
        {"a removed page",
         two,
         {{u"A"_s, {{u"F1"_s, {{u"Left"_s, integer(1)}}}}}},
         {},
         {},
         {"Block(", "Self.DDP('B'),", "Self.SDP('A'),", "Self.Properties())"}},
        {"an added page with its fields",
         two,
         {two[0], two[1], {u"It's"_s, {{u"H"_s, {{u"Top"_s, integer(3)}}}}}},
         {},
         {},
         {"Block(", "Self.SDP('A'),", "Self.SDP('B'),", "Self.CDP('It''s'),", "Self.SDP('It''s'),",
          "Self.CDF('H'),", "Self.CFP('H','Top',Integer),", "Self.SFP('H','Top',3),", "Self.Properties())"}},
        {"a changed page",
         two,
         {{u"A"_s, {{u"F1"_s, {{u"Left"_s, integer(2)}}}}}, two[1]},
         {},
         {},
         {"Block(", "Self.SDP('A'),", "Self.SFP('F1','Left',2),", "Self.SDP('B'),", "Self.Properties())"}},
        {"changed properties",
         two,
         two,
         {{u"Settings"_s, {{u"LeftMargin"_s, integer(5)}}}},
         {{u"Settings"_s, {{u"LeftMargin"_s, integer(7)}}}, {u"Font"_s, {}}},
         {"Block(", "Self.SDP('A'),", "Self.SDP('B'),", "Self.Properties(),",
          "Self.SFP('Settings','LeftMargin',7),", "Self.CDF('Font'))"}},
        {"all at once, pages in another order",
         two,
         {{u"C"_s, {{u"X"_s, {{u"Caption"_s, str(u"new"_s)}}}}}, {u"A"_s, {{u"F1"_s, {}}}}},
         {},
         {{u"Settings"_s, {{u"Paper"_s, integer(9)}}}},
         {}},
    };
}

class MultiDocCompare : public MultiDocFile, public ScriptEngine {
  protected:
    // Runs once per test, before its body, so that scripts can reach the stub as DOC. EXPECT is
    // used because the ASSERT macros return from the function and do not compile in a constructor.
    MultiDocCompare() { EXPECT_EQ(run(docStubSetup(u"TMultiUpdateStub"_s)), "1:0"); }
};

}  // namespace

TEST_F(MultiDocCompare, ScriptsTurnTheOtherDocumentIntoThisOne) {
    const QString script = path("update.ppu");
    TPPUMulDoc older;
    // Small caches: the comparison and the run take their pages through the page files.
    older.SetCacheSize(1);
    doc.SetCacheSize(1);
    for (const CompareCase& c : compareCases()) {
        SCOPED_TRACE(c.title);
        // The older document is filled again for each case because the script run below changes
        // it.
        fill(older, c.older, c.olderDefault);
        fill(doc, c.newer, c.newerDefault);
        {
            // The coder is closed and gone before the file is read back and run, so no unwritten
            // part of the script can be missed.
            TPPUCoder coder(script);
            doc.Compare(older, QString(), coder);
            coder.Close();
        }
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(qor::fromAnsi(fileBytes(script)).split(u"\r\n"_s, Qt::SkipEmptyParts), c.lines);
        }
        TMultiUpdateStub::Doc = &older;
        reports.clear();
        EXPECT_EQ(run("DOC.Update('" + script + "')"), "1:0");
        EXPECT_EQ(reports, QStringList());
        // The real proof: whatever the script's text, running it on the older document must give
        // the newer one's pages and Default document.
        EXPECT_EQ(multiDifference(older, doc), QString());
    }
    TMultiUpdateStub::Doc = nullptr;
}

TEST_F(MultiDocCompare, MakeUpdateComparesWithTheDocumentInTheFile) {
    TPPUMulDoc older;
    // The older document is saved and also kept in memory: the script is made from the file, then
    // run on the copy here, which still has the same content.
    fill(older, {{u"A"_s, {{u"F1"_s, {}}}}, {u"Gone"_s, {}}}, {});
    older.cmdSave(path("older.ppd"));
    TPPUMulDoc newer;
    fill(newer, {{u"A"_s, {{u"F1"_s, {{u"Left"_s, integer(4)}}}}}}, {});
    // Called on the newer document, with the older one's file first and the script to write
    // second. Left is new to F1, so the script creates it with CFP and then sets it to 4.
    newer.cmdMakeUpdate(path("older.ppd"), path("update.ppu"));
    EXPECT_EQ(qor::fromAnsi(fileBytes(path("update.ppu"))).split(u"\r\n"_s, Qt::SkipEmptyParts),
              QStringList({"Block(", "Self.DDP('Gone'),", "Self.SDP('A'),", "Self.CFP('F1','Left',Integer),",
                           "Self.SFP('F1','Left',4),", "Self.Properties())"}));
    TMultiUpdateStub::Doc = &older;
    EXPECT_EQ(run("DOC.Update('" + path("update.ppu") + "')"), "1:0");
    TMultiUpdateStub::Doc = nullptr;
    EXPECT_EQ(multiDifference(older, newer), QString());

    // This page name cannot be written in the script's code page, so making the update fails
    // partway. A cut-off script would change a document only in part, hence the check that no file
    // remains.
    newer.cmdCDP(u"\u6F22"_s);
    EXPECT_ANY_THROW(newer.cmdMakeUpdate(path("older.ppd"), path("failed.ppu")));
    EXPECT_FALSE(QFile::exists(path("failed.ppu"))) << "no half script is left to run";
}

#include "MultiDocFileTest.moc"
