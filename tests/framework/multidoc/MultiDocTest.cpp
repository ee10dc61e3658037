// The multi-page document's work folder, its page cache over the page files, the page operations, and
// the listeners a freed page is told to, the preview list among them.
#include "MultiDocSupport.h"

#include "framework/render/page/PageFixture.h"
#include "framework/render/page/Uprvl.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Printer.h"
#include "platform/vcl/Screen.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using namespace multidoctest;
using qor::TDoc;
using qor::TMultiDoc;

namespace {

using MultiDocPages = MultiDocTest;

// Records the pages a document frees.
struct FreedPages : qor::TPageListener {
    // These pointers are kept to be counted and compared. The pages behind them are freed after
    // the call, so they must not be dereferenced later.
    std::vector<TDoc*> pages;
    bool sourceGone = false;
    void PageFreed(qor::TPageSource*, TDoc* page) override { pages.push_back(page); }
    void SourceFreed(qor::TPageSource*) override { sourceGone = true; }
};

}  // namespace

TEST_F(MultiDocPages, PagesOnlyWhileActiveInAPrivateWorkFolder) {
    const QString work = doc.WorkFolder();
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_EQ(QFileInfo(work).absolutePath(),
              QFileInfo(QString::fromStdString(temp.path())).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(work).fileName().startsWith(u"$$$"_s));
    struct stat st {};
    ASSERT_EQ(::stat(work.toStdString().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The work folder lies below the temp path, so the path cannot be changed while the document
    // is active.
    EXPECT_EQ(messageOf([&] { doc.SetTempPath(u"/elsewhere"_s); }), u"Disable MultiDoc"_s);

    doc.AddDoc(u"One"_s);
    EXPECT_EQ(doc.AddDoc(u"Two"_s), 1);
    EXPECT_EQ(doc.GetCount(), 2);
    // Reading outside the range gives null instead of an error, and a name is found regardless of
    // case.
    EXPECT_EQ(doc.GetDocs(-1), nullptr);
    EXPECT_EQ(doc.GetDocs(2), nullptr);
    EXPECT_EQ(doc.GetDoc(u"two"_s), doc.GetDocs(1));
    EXPECT_EQ(doc.GetDoc(u"Three"_s), nullptr);
    // An index of -1 is quietly ignored by these operations, while an index past the end throws.
    // The count stays 2, so 2 is the first index past it.
    doc.SubDoc(-1);
    doc.ExchangeDoc(-1, 0);
    EXPECT_THROW(doc.SubDoc(2), rtl::StringListError);
    EXPECT_THROW(doc.SetName(2, u"X"_s), rtl::StringListError);
    // With room for one page, the other has to go to its file, so the removal of the folder below
    // is tried with files inside.
    doc.SetCacheSize(1);  // page files to remove

    doc.SetActive(false);
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetDocs(0), nullptr);
    EXPECT_FALSE(QFileInfo::exists(work));
    // A document that was never activated answers the same calls without a work folder.
    TMultiDoc fresh;
    EXPECT_EQ(fresh.GetCount(), 0);
    EXPECT_EQ(fresh.GetDocs(0), nullptr);
    EXPECT_EQ(fresh.CacheSize(), 32767);
}

TEST_F(MultiDocPages, SmallCacheKeepsEditsInThePageFiles) {
    addLabelled({"P0", "P1", "P2"});
    // A size of 0 is raised to 1. The three pages existed in memory only, so they must be written
    // out before they are evicted.
    doc.SetCacheSize(0);
    EXPECT_EQ(doc.CacheSize(), 1) << "no page could be read into an empty cache";
    EXPECT_LE(doc.CachedCount(), 1);
    EXPECT_EQ(captions(), u"P0,P1,P2"_s) << "pages added in memory keep their content when evicted";

    // Reading page 1 pushes the edited page 0 out of the one-page cache, and reading it again
    // shows what was written to its file.
    setCaption(doc.GetDocs(0), u"edited 0"_s);
    EXPECT_EQ(captionOf(doc.GetDocs(1)), u"P1"_s);
    EXPECT_EQ(captionOf(doc.GetDocs(0)), u"edited 0"_s);

    // The rename happens while the edit is still in the cache. The later write and read must meet
    // in the same file although the name has changed in between.
    setCaption(doc.GetDocs(2), u"edited 2"_s);
    doc.SetName(2, u"Renamed"_s);
    EXPECT_EQ(captionOf(doc.GetDocs(1)), u"P1"_s);
    EXPECT_EQ(captionOf(doc.GetDoc(u"renamed"_s)), u"edited 2"_s);

    // Most of the document is outside the cache here, so Save has to gather pages from their files
    // as well as the cached one.
    doc.Save(path("all.ppd"));
    TMultiDoc back;
    back.SetActive(true);
    back.Load(path("all.ppd"));
    EXPECT_EQ(back.PageNames().join(u','), u"P0,P1,Renamed"_s);
    EXPECT_EQ(captionOf(back.GetDocs(0)) + captionOf(back.GetDocs(2)), u"edited 0edited 2"_s);
}

// Page files cannot be told apart by page name alone: with one file for both pages, the second
// edit would overwrite the first.
TEST_F(MultiDocPages, PagesOfOneNameKeepTheirOwnEdits) {
    doc.SetCacheSize(2);
    addLabelled({"Same", "Same"});
    setCaption(doc.GetDocs(0), u"first"_s);
    setCaption(doc.GetDocs(1), u"second"_s);
    // Two more pages in a cache of two push both edited ones out, so the captions checked next
    // come from the files.
    doc.AddDoc(u"Other"_s);
    doc.AddDoc(u"Other2"_s);
    EXPECT_EQ(captionOf(doc.GetDocs(0)) + u'/' + captionOf(doc.GetDocs(1)), u"first/second"_s);
    EXPECT_EQ(doc.GetDoc(u"same"_s), doc.GetDocs(0)) << "a name finds its first page";
}

TEST_F(MultiDocPages, DropCacheAndClearDiscardEdits) {
    doc.SetCacheSize(1);
    addLabelled({"P0", "P1"});
    // Adding P1 already evicted P0 to its file with the original caption. This read brings it
    // back, and the edit that follows exists in the cache alone.
    doc.GetDocs(0);
    setCaption(doc.GetDocs(0), u"lost"_s);
    // DropCache forgets cached pages without writing them, unlike an eviction, so the next read
    // finds the old caption.
    doc.DropCache();
    EXPECT_EQ(doc.CachedCount(), 0);
    EXPECT_EQ(captionOf(doc.GetDocs(0)), u"P0"_s);

    setCaption(doc.GetDocs(1), u"lost"_s);
    // Clear empties the default document along with the pages. The work folder itself stays,
    // without files, and the document stays active.
    doc.DefaultDoc().cmdHCDF(u"Settings"_s, -1);
    doc.Clear();
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.DefaultDoc().cmdDFC(), 0);
    EXPECT_EQ(QDir(doc.WorkFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(MultiDocPages, LargeFileStaysWithinTheCache) {
    {
        TMultiDoc big;
        big.SetActive(true);
        for (int i = 0; i < 500; ++i)
            big.AppendDoc(QString::number(i), labelled(u"page %1"_s.arg(i)));
        big.Save(path("big.ppd"));
    }
    doc.SetCacheSize(10);
    FreedPages freed;
    doc.AddListener(&freed);
    int most = 0;
    doc.Load(path("big.ppd"));
    // The count is sampled after the load and after each read; it does not show a peak inside
    // Load.
    most = std::max(most, doc.CachedCount());
    for (int i = 0; i < 500; i += 7) {
        ASSERT_EQ(captionOf(doc.GetDocs(i)), u"page %1"_s.arg(i));
        most = std::max(most, doc.CachedCount());
    }
    EXPECT_LE(most, 10);
    // Passing 500 pages through 10 places frees at least 490. The 72 reads of the loop would not
    // reach that number, so the load itself must have evicted pages.
    EXPECT_GE(freed.pages.size(), 490u);
    // The listener is a local and dies before the fixture's document, which still notifies its
    // listeners when it is destroyed.
    doc.RemoveListener(&freed);
}

TEST_F(MultiDocPages, SubDocAndExchangeDocMoveThePageFiles) {
    doc.SetCacheSize(1);
    addLabelled({"P0", "P1", "P2"});
    // This edit is not yet in a file when the pages move. It must follow its page from index 2 to
    // index 1.
    setCaption(doc.GetDocs(2), u"edited 2"_s);
    doc.SubDoc(0);
    EXPECT_EQ(pages(), u"P1,P2"_s);
    EXPECT_EQ(captions(), u"P1,edited 2"_s);

    addLabelled({"P3"});
    doc.ExchangeDoc(0, 2);
    EXPECT_EQ(pages(), u"P3,P2,P1"_s);
    EXPECT_EQ(captions(), u"P3,edited 2,P1"_s);
    // Exchanging a page with itself must leave its file and content in place.
    doc.ExchangeDoc(1, 1);
    EXPECT_EQ(captions(), u"P3,edited 2,P1"_s);
    EXPECT_EQ(QDir(doc.WorkFolder()).entryList({u"$$$*"_s}, QDir::Files).size(), 3)
        << "one file per page, no scratch file left";
}

TEST_F(MultiDocPages, ListenersAreToldBeforeAPageIsFreed) {
    FreedPages freed;
    doc.AddListener(&freed);
    // Adding the same listener twice counts as once; otherwise each page below would be recorded
    // double.
    doc.AddListener(&freed);
    addLabelled({"P0", "P1", "P2"});
    TDoc* p0 = doc.GetDocs(0);
    TDoc* p1 = doc.GetDocs(1);
    doc.SetCacheSize(2);
    // Shrinking to 2 frees two of the three pages, not one, which leaves a place for the next page
    // read.
    EXPECT_EQ(freed.pages, std::vector<TDoc*>({p0, p1})) << "evicted oldest first, told once";

    freed.pages.clear();
    TDoc* p2 = doc.GetDocs(2);
    // The page removed is not in the cache, yet p2 is freed, because the cached pages are written
    // back and released before files move. Page pointers taken earlier are therefore void after
    // SubDoc or ExchangeDoc, whichever page they belong to.
    doc.SubDoc(0);
    EXPECT_EQ(freed.pages, std::vector<TDoc*>({p2})) << "the cache is written back first";
    freed.pages.clear();
    TDoc* p = doc.GetDocs(0);
    doc.ExchangeDoc(0, 1);
    EXPECT_EQ(freed.pages, std::vector<TDoc*>({p}));

    auto other = std::make_unique<TMultiDoc>();
    FreedPages gone;
    other->AddListener(&gone);
    // A document that goes away tells its listeners as well, so that they can drop their pointer
    // to it.
    other.reset();
    EXPECT_TRUE(gone.sourceGone);
    doc.RemoveListener(&freed);
}

// --- the preview list over a document with a small cache ----------------------------------------------

namespace {

class PreviewOverCache : public MultiDocTest {
  protected:
    PreviewOverCache() {
        vcl::setPixelsPerInch(96);
        vcl::Printer::systemHasPrinter() = [] { return false; };
        for (const char* name : {"A", "B", "C"}) {
            const TVarValue external = integer(5);
            auto page = makeDoc({{QString::fromUtf8(name),
                                  {{u"Type"_s, external},
                                   {u"Enable"_s, integer(1)},
                                   {u"Left"_s, integer(0)},
                                   {u"Top"_s, integer(0)},
                                   {u"Width"_s, integer(20)},
                                   {u"Height"_s, integer(20)}}}});
            doc.AppendDoc(QString::fromUtf8(name), std::move(page));
        }
        // With one place in the cache, drawing one preview frees the page of another, which is the
        // situation under test.
        doc.SetCacheSize(1);
        list.SetFldLibrary(&fields);
        list.SetMultiDoc(&doc);
    }
    ~PreviewOverCache() override {
        // The list lets go of the document before either is destroyed. The pixels per inch are
        // global and are set back for the tests that follow.
        list.SetMultiDoc(nullptr);
        vcl::setPixelsPerInch(0);
    }
    // Every preview drawn anew, top to bottom; the fields drawn.
    QString drawAll() {
        fields.drawn.clear();
        for (int i = 0; i < list.Count(); ++i)
            list.GetPreviews(i)->Printer->Preview();
        return fields.drawn.join(u',');
    }

    pagetest::DrawnFields fields;
    qor::TPreviewList list;
};

}  // namespace

TEST_F(PreviewOverCache, PreviewsTakeTheirPagesAgainAfterTheyWereFreed) {
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(drawAll(), u"A,B,C"_s);
    // The last preview drawn was C, so this read frees its page behind the list's back.
    doc.GetDocs(0);
    EXPECT_EQ(drawAll(), u"A,B,C"_s) << "after a read of another page";

    // The list does not follow page operations by itself. Each change to the document is repeated
    // on the list, or previews and page indexes would no longer match.
    doc.SubDoc(0);
    list.Sub(0);
    EXPECT_EQ(drawAll(), u"B,C"_s);
    doc.ExchangeDoc(0, 1);
    list.Exchange(0, 1);
    EXPECT_EQ(drawAll(), u"C,B"_s);

    // Drawing the second preview reads its page into the single place, so the first one's page is
    // freed and its view must hold null, not a dangling pointer.
    list.GetPreviews(1)->Printer->Preview();
    EXPECT_EQ(list.GetPreviews(0)->Doc(), nullptr) << "a view lets its page go when another is read";
    TDoc* shown = list.GetPreviews(1)->Doc();
    // The page is still cached, so the document returns the same object the view holds.
    EXPECT_EQ(shown, doc.GetDocs(1));
}
