/*
 * Tests a document of several named pages plus a separate Default document, and the file forms it
 * is loaded from and saved to. A file is either a single page in the plain TDoc form or a
 * signature, a record count and records of a name and a page. The fixture keeps one active
 * TMultiDoc and a temporary folder; tests write files by hand or through Save and compare pages
 * and files as bytes. Damage, an unknown signature and text that cannot be encoded are told in
 * different ways, and they differ in what is left in memory.
 */
#include "framework/document/MultiDocStandIn.h"

#include "framework/document/DocSupport.h"
#include "support/TempDir.h"

#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using qor::TDoc;
using qor::TMultiDoc;

namespace {

class MultiDoc : public testing::Test {
  protected:
    // Pages are held only while the document is active, so it has to be switched on before a test
    // adds or loads one.
    MultiDoc() { doc.SetActive(true); }
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
    QString pages() const { return doc.PageNames().join(u','); }
    // A page record as writers write it.
    static QByteArray record(const QString& name, const TDoc& page) {
        // The long name form followed directly by the page's own stream; no length stands between
        // them, so the page has to be read through to find the next record.
        return nameBytes(name) + bytesOf(page);
    }

    testsupport::TempDir dir;
    TMultiDoc doc;
};

}  // namespace

TEST_F(MultiDoc, PagesOnlyWhileActive) {
    doc.AddDoc(u"One"_s);
    EXPECT_EQ(doc.AddDoc(u"Two"_s), 1);
    EXPECT_EQ(doc.GetCount(), 2);
    EXPECT_EQ(doc.GetDocs(-1), nullptr);
    EXPECT_EQ(doc.GetDocs(2), nullptr);
    EXPECT_EQ(doc.GetDoc(u"two"_s), doc.GetDocs(1));
    EXPECT_EQ(doc.GetDoc(u"Three"_s), nullptr);
    // An index of -1 is ignored. Removing index 0 then takes One away and moves Two from 1 to 0,
    // which is why SubDoc(1) raises.
    doc.SubDoc(-1);
    doc.SubDoc(0);
    EXPECT_EQ(pages(), u"Two"_s);
    EXPECT_THROW(doc.SubDoc(1), rtl::StringListError);

    // Switching off makes the remaining page unreachable, just as in a document that was not
    // activated at all.
    doc.SetActive(false);
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetDocs(0), nullptr);
    TMultiDoc fresh;
    EXPECT_EQ(fresh.GetCount(), 0);
}

TEST_F(MultiDoc, OnePageFileIsOneUnnamedPage) {
    const auto page = makeDoc({{u"T"_s, {{u"Left"_s, integer(10)}}}});
    page->cmdSave(path("one.ppd"));
    doc.Load(path("one.ppd"));
    ASSERT_EQ(doc.GetCount(), 1);
    // The plain form has no place for a page name, so the page comes back with an empty one.
    EXPECT_EQ(doc.PageNames(), QStringList{QString()});
    EXPECT_EQ(bytesOf(*doc.GetDocs(0)), bytesOf(*page));

    doc.Save(path("again.ppd"));
    EXPECT_EQ(fileBytes(path("again.ppd")), fileBytes(path("one.ppd"))) << "saved in the one-page form";
}

// The three signatures and both name forms read alike; a record named exactly "Default" is the Default
// document, one named "default" is merged into it and removed.
TEST_F(MultiDoc, RecordFormsLoad) {
    const auto first = makeDoc({{u"A"_s, {{u"Left"_s, integer(1)}}}});
    const auto second = makeDoc({{u"B"_s, {}}});
    // A Default document with contents of its own, so that it cannot be mistaken for either page.
    const auto props = makeDoc({{u"Paper"_s, {{u"Size"_s, integer(9)}}}});
    // The count of 3 includes the Default record, though just two pages result. The first name is
    // in the long form; the second is in the short one, 02 and "P2".
    const QByteArray body = le32(3) + record(u"Лист 1"_s, *first) + QByteArray::fromHex("02") + "P2" +
                            bytesOf(*second) + record(u"Default"_s, *props) + le32(0);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // 0x8001 carries a text between the signature and the count, which has to be read past to
    // reach the records.
    const Case cases[] = {
        {"0x8000", le32(0x8000) + body},
        {"0x8001 with a header text", le32(0x8001) + QByteArray::fromHex("05") + "head!" + body},
        {"0x8002", le32(0x8002) + body},
    };
    // The same object is loaded again for each case, so the page list stays at two only if loading
    // replaces the earlier pages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("multi.ppd"), c.bytes);
        doc.Load(path("multi.ppd"));
        EXPECT_EQ(pages(), u"Лист 1,P2"_s);
        EXPECT_EQ(bytesOf(*doc.GetDocs(0)), bytesOf(*first));
        EXPECT_EQ(bytesOf(*doc.GetDocs(1)), bytesOf(*second));
        EXPECT_EQ(bytesOf(doc.DefaultDoc()), bytesOf(*props));
    }

    writeFile(path("lower.ppd"),
              le32(0x8000) + le32(2) + record(u"P"_s, *first) + record(u"default"_s, *props));
    doc.Load(path("lower.ppd"));
    EXPECT_EQ(pages(), u"P"_s);
    EXPECT_EQ(bytesOf(doc.DefaultDoc()), bytesOf(*props));
}

TEST_F(MultiDoc, SaveWritesRecordsWithDefaultLast) {
    const int p = doc.AddDoc(u"Лист"_s);
    doc.GetDocs(p)->cmdHCDF(u"F"_s, -1);
    // A page without a name is written as a record with an empty name, in its place among the
    // others.
    doc.AddDoc(QString());
    doc.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
    // Two pages and the Default document give the count 3, with Default after the pages.
    const QByteArray records = le32(3) + record(u"Лист"_s, *doc.GetDocs(0)) +
                               record(QString(), *doc.GetDocs(1)) + record(u"Default"_s, doc.DefaultDoc()) +
                               le32(0);
    doc.Save(path("multi.ppd"));
    EXPECT_EQ(fileBytes(path("multi.ppd")).toHex(), (le32(0x8000) + records).toHex());
    // The second argument changes the signature from 0x8000 to 0x8002; the records are the same
    // bytes.
    doc.Save(path("rights.ppd"), u"Rights"_s);
    EXPECT_EQ(fileBytes(path("rights.ppd")).toHex(), (le32(0x8002) + records).toHex());

    TMultiDoc back;
    back.SetActive(true);
    back.Load(path("rights.ppd"));
    EXPECT_EQ(back.PageNames(), doc.PageNames());
    back.Save(path("back.ppd"), u"Rights"_s);
    EXPECT_EQ(fileBytes(path("back.ppd")), fileBytes(path("rights.ppd")));

    // A single unnamed page would otherwise be saved in the one-page form.
    TMultiDoc onlyDefault;
    onlyDefault.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
    onlyDefault.AddDoc(QString());
    onlyDefault.Save(path("props.ppd"));
    EXPECT_EQ(fileBytes(path("props.ppd")).left(4), le32(0x8000)) << "a Default document needs the records";
}

TEST_F(MultiDoc, UnreadableFilesAreToldAndLeaveItEmpty) {
    // One above 0x8002, the highest signature the other tests load.
    writeFile(path("new.ppd"), le32(0x8003) + le32(0));
    struct Case {
        QString file, message;
    };
    const Case cases[] = {
        {path("none.ppd"), u"Файл \"%1\" не найден"_s.arg(path("none.ppd"))},
        {path("new.ppd"), u"Документ \"%1\" не может быть прочитан данной версией Дизайнера документов"_s.arg(
                              path("new.ppd"))},
    };
    for (const Case& c : cases) {
        // The document is filled again for each case, so the zeros below show that Load empties it
        // even when the file cannot be read.
        doc.AddDoc(u"Old"_s);
        doc.DefaultDoc().cmdHCDF(u"Paper"_s, -1);
        // Created before Load so that it can answer the message box; each pass has its own, so
        // exactly one question is expected.
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        doc.Load(c.file);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, c.message);
        EXPECT_EQ(doc.GetCount(), 0);
        EXPECT_EQ(doc.DefaultDoc().cmdDFC(), 0);
    }
}

TEST_F(MultiDoc, DamagedFileNamesTheFile) {
    const auto page = makeDoc({{u"A"_s, {}}});
    const QString damaged[] = {path("count.ppd"), path("short.ppd"), path("cut.ppd")};
    // A million records are promised and one is there.
    writeFile(damaged[0], le32(0x8000) + le32(1000000) + record(u"P"_s, *page));
    // Two bytes, too few for the 32-bit number a file begins with.
    writeFile(damaged[1], QByteArray("\1\0", 2));
    // Three records are promised. The third stops after FF 01, the mark of a long name and one of
    // its four length bytes.
    writeFile(damaged[2], le32(0x8000) + le32(3) + record(u"P"_s, *page) + record(u"Q"_s, *page) + "\xFF\1");
    for (const QString& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(messageOf([&] { doc.Load(file); }), u"Документ \"%1\" поврежден"_s.arg(file));
    }
    // P and Q come from the file loaded last, so the order of the array matters here. A TDoc, by
    // contrast, keeps its old contents when a load fails.
    EXPECT_EQ(pages(), u"P,Q"_s) << "the pages read before the damage stay";
}

TEST_F(MultiDoc, SaveThatCannotBeWrittenKeepsTheOldFile) {
    doc.AddDoc(u"P"_s);
    doc.AddDoc(u"Q"_s);
    doc.Save(path("multi.ppd"));
    const QByteArray saved = fileBytes(path("multi.ppd"));
    // The page that cannot be encoded is added last, after two that can, so the failure comes when
    // most of the document has been gone through.
    doc.AddDoc(u"☃"_s);
    EXPECT_THROW(doc.Save(path("multi.ppd")), win::CodePageError);
    EXPECT_EQ(fileBytes(path("multi.ppd")), saved);
}
