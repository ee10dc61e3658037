// The page commands and handles, the resource list files and tools, and the print job printed to a PDF
// file and read back.
#include "MultiDocSupport.h"

#include "framework/multidoc/PPUMulDoc.h"

#include "framework/ResourceFolders.h"
#include "platform/vcl/InkedBox.h"

#include "platform/vcl/Printer.h"
#include "platform/vcl/Screen.h"

#include <QPainter>
#include <QPdfDocument>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using namespace multidoctest;
using qor::TDoc;
using qor::TPPUMulDoc;

namespace {

constexpr int kDefault = TPPUMulDoc::kDefaultHandle;

}  // namespace

TEST(PPUMulDoc, HandlesAndTheCurrentPage) {
    TPPUMulDoc doc;
    // A new document starts with one unnamed page, which is current. The pages created next get
    // handles from 1 on, as the 2 returned for "default" shows.
    EXPECT_EQ(doc.cmdDPC(), 1);
    EXPECT_EQ(doc.cmdHDPS(), 0);
    EXPECT_EQ(doc.cmdDPN(0), QString());
    doc.cmdCDP(u"Alpha"_s);
    EXPECT_EQ(doc.cmdCDP(u"default"_s), 2);
    doc.cmdCDP(u"Omega"_s);

    // The steps run on one document and build on each other, so their order matters. The last two
    // fields are the handle and the name expected to be current after the step.
    struct Step {
        const char* what;
        std::function<void()> act;
        int current;
        QString dps;
    };
    const Step steps[] = {
        {"a page by name", [&] { doc.cmdSDP(u"ALPHA"_s); }, 1, u"Alpha"_s},
        {"the Default document", [&] { doc.cmdHSDP(kDefault); }, kDefault, u"Properties"_s},
        {"\"Default\" by name", [&] { doc.cmdSDP(u"Default"_s); }, kDefault, u"Properties"_s},
        {"\"default\" is a page", [&] { doc.cmdSDP(u"default"_s); }, 2, u"default"_s},
        {"an invalid handle", [&] { doc.cmdHSDP(4); }, -1, QString()},
        {"an absent name", [&] { doc.cmdSDP(u"None"_s); }, -1, QString()},
        {"delete while Default is current",
         [&] {
             // Page 2 is deleted while the Default document is current. The current handle falls
             // back to page 0, the unnamed one.
             doc.cmdProperties();
             doc.cmdDDP(u"default"_s);
         },
         0, QString()},
        {"delete before the current page names the next page",
         [&] {
             // The current handle is a position and is not adjusted: after page 0 goes, handle 1
             // no longer means Alpha but Omega, which moved down from 2.
             doc.cmdHSDP(1);
             doc.cmdHDDP(0);
         },
         1, u"Omega"_s},
        {"invalid deletes",
         [&] {
             // None of these handles names a page, so nothing is deleted and the current page
             // stays. The Default document cannot be deleted either.
             doc.cmdHDDP(kDefault);
             doc.cmdHDDP(-1);
             doc.cmdHDDP(7);
         },
         1, u"Omega"_s},
        {"rename by name",
         [&] {
             // The name is matched without regard to case, and renaming keeps the page's position.
             doc.cmdRDP(u"alpha"_s, u"First"_s);
             doc.cmdHSDP(0);
         },
         0, u"First"_s},
        {"rename by an invalid handle",
         [&] {
             // Renaming takes page handles only; the Default handle and a number past the end
             // change nothing.
             doc.cmdHRDP(kDefault, u"X"_s);
             doc.cmdHRDP(5, u"X"_s);
         },
         0, u"First"_s},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(doc.cmdHDPS(), s.current);
        EXPECT_EQ(doc.cmdDPS(), s.dps);
    }
    EXPECT_EQ(doc.PageNames(), QStringList({u"First"_s, u"Omega"_s}));
    // "Default" is matched by exact case. With the page of that name deleted, "default" finds
    // nothing and gives -1, whereas an ordinary page name such as OMEGA is found in any case.
    EXPECT_EQ(doc.cmdDPH(u"Default"_s), kDefault);
    EXPECT_EQ(doc.cmdDPH(u"default"_s), -1);
    EXPECT_EQ(doc.cmdDPH(u"OMEGA"_s), 1);
    // Asked by handle, the Default document has no page name, although cmdDPS calls it
    // "Properties" while it is current.
    EXPECT_EQ(doc.cmdDPN(kDefault), QString());
    EXPECT_EQ(doc.cmdDPN(2), QString());

    doc.cmdProperties();
    EXPECT_EQ(doc.GetPage(), &doc.DefaultDoc());
    doc.cmdHSDP(1);
    EXPECT_EQ(doc.GetPage(), doc.GetDocs(1));
    // Deleting from the end keeps the handle of the remaining page valid. With no page left the
    // current handle is still 0, so a caller has to check GetPage for null instead of relying on
    // the handle.
    doc.cmdHDDP(1);
    doc.cmdHDDP(0);
    EXPECT_EQ(doc.cmdDPC(), 0);
    EXPECT_EQ(doc.cmdHDPS(), 0);
    EXPECT_EQ(doc.GetPage(), nullptr) << "no page left";
    doc.cmdHSDP(-1);
    EXPECT_EQ(doc.GetPage(), nullptr);

    doc.cmdCDP(u"A"_s);
    doc.cmdCDP(u"B"_s);
    doc.cmdHSDP(1);
    // Clear does not leave the document without pages: it puts back the state of a new one, a
    // single unnamed page with handle 0.
    doc.cmdClear();
    EXPECT_EQ(doc.PageNames(), QStringList{QString()});
    EXPECT_EQ(doc.cmdHDPS(), 0);
}

TEST(PPUMulDoc, LoadMakesPageZeroCurrentAndAPageOnlyWhenTheFileGaveNone) {
    testsupport::TempDir dir;
    const QString two = QString::fromStdString(dir.file("two.ppd"));
    const QString props = QString::fromStdString(dir.file("props.ppd"));
    TPPUMulDoc doc;
    // The page every new document has is renamed instead of adding another, so the file holds
    // exactly P1 and P2.
    doc.cmdRDP(QString(), u"P1"_s);
    doc.cmdCDP(u"P2"_s);
    doc.cmdSave(two);
    doc.cmdClear();
    doc.DefaultDoc().cmdHCDF(u"Settings"_s, -1);
    // Clear left one unnamed page. Deleting it gives a file that holds the default document's
    // field and no page at all.
    doc.cmdDDP(QString());
    doc.cmdSave(props);

    TPPUMulDoc back;
    // Another current document is chosen first, so that the 0 checked after the load is the work
    // of cmdLoad.
    back.cmdHSDP(kDefault);
    back.cmdLoad(two);
    // The unnamed page the new document started with is gone: loading replaces the pages, it does
    // not add to them.
    EXPECT_EQ(back.PageNames(), QStringList({u"P1"_s, u"P2"_s}));
    EXPECT_EQ(back.cmdHDPS(), 0);
    back.cmdLoad(props);
    // The file gave no page, so an unnamed one is made, and P1 and P2 from the previous load do
    // not survive.
    EXPECT_EQ(back.PageNames(), QStringList{QString()});
    EXPECT_EQ(back.DefaultDoc().cmdDFN(0), u"Settings"_s);
}

// --- resource links ----------------------------------------------------------------------------------

namespace {

class Resources : public ResourceFolders {
  protected:
    // The resource folder is set here, and paths below it are the ones that can be shortened to an
    // @ name.
    Resources() { settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n"); }
    // A field per picture, and one without a picture.
    void page(const QString& name, const QStringList& pictures) {
        auto page = std::make_unique<TDoc>();
        page->cmdHCDF(u"Text"_s, -1);
        for (int i = 0; i < pictures.size(); ++i) {
            const TVarValue picture = str(pictures[i]);
            page->cmdHCFP(page->cmdHCDF(u"Pic%1"_s.arg(i), -1), u"Bitmap"_s, typString, &picture);
        }
        doc.AppendDoc(name, std::move(page));
    }
    QString picture(const QString& page, int i) {
        // The fallback text keeps a missing Bitmap apart from an empty one.
        return doc.GetDoc(page)->GetDocFld(u"Pic%1"_s.arg(i))->GetString(u"Bitmap"_s, u"<none>"_s);
    }
    QString list() const { return path("list.txt"); }

    TPPUMulDoc doc;
};

}  // namespace

TEST_F(Resources, ScanAndAcceptRoundTrip) {
    // The initial unnamed page is removed so that the pages added here are the whole document.
    doc.cmdHDDP(0);
    page(u"Лист"_s, {u"@PICS\\LOGO.BMP"_s, u"a=b"_s});
    page(u"P2"_s, {u"C:\\x.gif"_s});
    doc.cmdScanResources(list());
    // A line reads page#field$property=value, in ANSI with CRLF ends. The Text fields have no
    // Bitmap and give no line, and the '=' inside a=b is written as it is.
    EXPECT_EQ(fileBytes(list()), qor::toAnsi(u"Лист#Pic0$Bitmap=@PICS\\LOGO.BMP\r\nЛист#Pic1$Bitmap=a=b\r\n"
                                             u"P2#Pic0$Bitmap=C:\\x.gif\r\n"_s));

    // The first two lines apply, the second through a page name in other case. The rest name a
    // field without a picture, a property or page that is not there, no page, or no value, and
    // must be passed over without an error.
    writeFile(list(),
              qor::toAnsi(u"Лист#Pic0$Bitmap=@NEW.BMP\r\nлист#Pic1$Bitmap=c=d=e\r\n"
                          u"P2#Text$Bitmap=skipped\r\nP2#Pic0$Caption=skipped\r\nNone#Pic0$Bitmap=x\r\n"
                          u"Pic0$Bitmap=no page\r\nP2#Pic0$Bitmap\r\n"_s));
    doc.cmdAcceptResources(list());
    EXPECT_EQ(picture(u"Лист"_s, 0), u"@NEW.BMP"_s);
    EXPECT_EQ(picture(u"Лист"_s, 1), u"c=d=e"_s) << "the value is all after the first '='";
    EXPECT_EQ(picture(u"P2"_s, 0), u"C:\\x.gif"_s);
    // Accepting a list changes pictures that exist and creates none, so the Text field still has
    // no properties.
    EXPECT_EQ(doc.GetDoc(u"P2"_s)->GetDocFld(u"Text"_s)->cmdFPC(), 0);

    // Now that an unnamed page exists, the line "Pic0$Bitmap=no page" from the same file finds its
    // target.
    page(QString(), {u"old"_s});
    doc.cmdAcceptResources(list());
    EXPECT_EQ(picture(QString(), 0), u"no page"_s) << "a line without '#' names the page \"\"";
    EXPECT_THROW(doc.cmdAcceptResources(path("none.txt")), rtl::FileOpenError);
}

TEST_F(Resources, MakeAndRequestResources) {
    file(u"C/PROG/pics/Logo.bmp"_s);
    doc.cmdHDDP(0);
    // The pictures are a path below the resource folder, a name already short, a path elsewhere,
    // and on page B the first picture again in lower case and an empty one.
    page(u"A"_s, {u"C:\\PROG\\pics\\Logo.bmp"_s, u"@keep.bmp"_s, u"D:\\other\\x.bmp"_s});
    page(u"B"_s, {u"@pics\\logo.bmp"_s, QString()});
    doc.cmdMakeResources();
    EXPECT_EQ(picture(u"A"_s, 0), u"@PICS\\LOGO.BMP"_s);
    EXPECT_EQ(picture(u"A"_s, 1), u"@keep.bmp"_s);
    EXPECT_EQ(picture(u"A"_s, 2), u"D:\\other\\x.bmp"_s);
    EXPECT_EQ(picture(u"B"_s, 0), u"@pics\\logo.bmp"_s);

    rtl::StringList requested;
    // An entry put in beforehand shows that the list is added to and not replaced.
    requested.add(u"@ZZZ"_s);
    doc.cmdRequestResourcesList(requested);
    QStringList got;
    for (int i = 0; i < requested.count(); ++i)
        got << requested.at(i);
    // Names are compared in upper case, so the logo of both pages gives one entry. The result is
    // sorted, with @ZZZ moved to its place and the empty picture first as an empty string.
    EXPECT_EQ(got, QStringList(
                       {QString(), u"@KEEP.BMP"_s, u"@PICS\\LOGO.BMP"_s, u"@ZZZ"_s, u"D:\\OTHER\\X.BMP"_s}));

    doc.cmdRequestResources(list());
    // The file is built from a list of its own, hence no @ZZZ. Its first line is blank because of
    // the empty picture.
    EXPECT_EQ(fileBytes(list()), QByteArray("\r\n@KEEP.BMP\r\n@PICS\\LOGO.BMP\r\nD:\\OTHER\\X.BMP\r\n"));
}

// --- the print job ----------------------------------------------------------------------------------

namespace {

class PrintJob : public testing::Test {
  protected:
    PrintJob() {
        vcl::setPixelsPerInch(96);
        vcl::Printer::systemHasPrinter() = [] { return false; };
        vcl::Printer::instance().setOutputFileName(pdf);
    }
    ~PrintJob() override {
        // The printer is one shared instance. A test that stops halfway would leave its job open
        // for the next one, so the job is aborted before the file name is reset.
        if (vcl::Printer::instance().printing())
            vcl::Printer::instance().abort();
        vcl::Printer::instance().setOutputFileName(QString());
        vcl::setPixelsPerInch(0);
    }
    // The inked box of a page of the PDF rendered at 96 pixels per inch.
    static vcl::Rect inkedPage(QPdfDocument& pdf, int page) {
        // PDF sizes are in points, 72 to the inch: a width of 72 points becomes 96 pixels.
        QImage image((pdf.pagePointSize(page) * 96 / 72).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The page is drawn over white so that parts the PDF leaves unpainted do not count as ink.
        QPainter(&image).drawImage(0, 0, pdf.render(page, image.size()));
        return vcltest::inked(image);
    }

    // The folder must be declared before the file name, since members are initialised in that
    // order and the name is taken from the folder.
    testsupport::TempDir dir;
    const QString pdf = QString::fromStdString(dir.file("job.pdf"));
};

}  // namespace

TEST_F(PrintJob, EveryPrintIsASheetOfItsOwnShiftedByCentimetres) {
    TPPUMulDoc doc;
    // Without an open job both commands fail with a message that names the command, instead of
    // doing nothing.
    EXPECT_EQ(messageOf([&] { doc.cmdPrint(0, 0); }), u"cmdPrint: печать не начата (нет cmdBeginPrint)"_s);
    EXPECT_EQ(messageOf([&] { doc.cmdEndPrint(); }), u"cmdEndPrint: печать не начата (нет cmdBeginPrint)"_s);

    // A rectangle.
    doc.GetPage()->cmdHCDF(u"Box"_s, -1);
    for (const auto& [name, value] : std::vector<std::pair<QString, int>>{{u"Type"_s, 2},
                                                                          {u"Enable"_s, 1},
                                                                          {u"Left"_s, 40},
                                                                          {u"Top"_s, 60},
                                                                          {u"Width"_s, 50},
                                                                          {u"Height"_s, 30}}) {
        const TVarValue v = integer(value);
        doc.GetPage()->cmdCFP(u"Box"_s, name, typInteger, &v);
    }
    doc.cmdBeginPrint();
    // Each call prints the current page on a new sheet, so the same page gives a plain sheet and a
    // shifted one to compare.
    doc.cmdPrint(0, 0);
    doc.cmdPrint(1.0, 0.5);
    doc.cmdEndPrint();

    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(read.pageCount(), 2);
    const vcl::Rect plain = inkedPage(read, 0), shifted = inkedPage(read, 1);
    ASSERT_GE(plain.left, 0) << "the current page was printed";
    // One centimetre at 96 pixels per inch is 96 / 2.54 = 37.8 pixels and half of it 18.9, hence
    // 38 and 19, with one pixel left for rounding.
    EXPECT_NEAR(shifted.left - plain.left, 38, 1);
    EXPECT_NEAR(shifted.top - plain.top, 19, 1);
    // The width must not change, which shows that the sheet was moved and not scaled.
    EXPECT_NEAR(shifted.right - shifted.left, plain.right - plain.left, 1);
    // cmdEndPrint closes the job, so a second call fails just like one made before any job began.
    EXPECT_EQ(messageOf([&] { doc.cmdEndPrint(); }), u"cmdEndPrint: печать не начата (нет cmdBeginPrint)"_s);
}
