// The document download against a test server, into a resource folder whose name has capitals: what is
// asked of the server, what lands in the folder, what the window shows.
#include "framework/designer/Fehttp.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "framework/tools/Uzip.h"

#include "framework/ResourceFolders.h"
#include "framework/ValueSupport.h"
#include "support/HttpTestServer.h"

#include "platform/rtl/Questions.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <zip.h>

#include <QDirIterator>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A document whose only page names the pictures.
QByteArray documentBytes(const QStringList& pictures) {
    qor::TPPUMulDoc doc;
    // Each picture gets a field of its own, Pic0, Pic1 and so on, with the name as a string
    // property "Bitmap"; an empty list gives a document that names no pictures.
    for (int i = 0; i < pictures.size(); ++i) {
        const TVarValue picture = str(pictures[i]);
        doc.GetPage()->cmdHCFP(doc.GetPage()->cmdHCDF(u"Pic%1"_s.arg(i), -1), u"Bitmap"_s, typString,
                               &picture);
    }
    doc.cmdRDP(QString(), u"Page"_s);
    // The bytes go through a real file so that they are what cmdSave writes. The folder goes with
    // its object, after the return value has been read.
    QTemporaryDir dir;
    doc.cmdSave(dir.filePath(u"A.PPD"_s));
    return fileBytes(dir.filePath(u"A.PPD"_s));
}

// A ZIP archive holding the entries.
QByteArray zipBytes(const std::vector<std::pair<std::string, QByteArray>>& entries) {
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(u"a.zip"_s));
    zip_t* z = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument 1 of zip_source_buffer hands the memory to libzip, which releases it
        // with free, hence malloc. libzip reads it only in zip_close, so a pointer into bytes that
        // went away earlier would not do.
        void* copy = std::malloc(size_t(bytes.size()));
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1), 0);
    }
    // The archive is written to disk here, so the file can't be read before this call.
    zip_close(z);
    return fileBytes(dir.filePath(u"a.zip"_s));
}

// Cuts the path out of the request line. In "GET /ppd/a.rtf HTTP/1.1" the first space is at 3, so
// the path starts at 4 and, with the next space at 14, is 10 characters long.
std::string pathOf(const testsupport::HttpRequest& r) {
    const size_t from = r.line.find(' ') + 1;
    return r.line.substr(from, r.line.find(' ', from) - from);
}

class Download : public ResourceFolders {
  protected:
    Download() {
        // The folder C:\Res of the settings is C/Res under the test's folder; both have to be
        // there before a download looks for its place.
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\n");
        QDir().mkpath(path(u"C/Res"_s));
        // The root is given in capitals while the routes are in small letters: the form asks for
        // lower-cased paths, and a route keyed "/PPD/" would not be found.
        qorRootPPD = QString::fromStdString(server.address("/PPD/"));
        // The routes are looked up at each request, so a test changes the server's answers by
        // assigning the map. A path that isn't in it gets a 404.
        server.answer([this](const testsupport::HttpRequest& r) {
            const auto found = routes.find(pathOf(r));
            return found != routes.end() ? found->second : testsupport::HttpAnswer{404, "none"};
        });
        // The form reads a clock that stands still unless a test moves it, so a slow machine can't
        // make the window appear.
        form.Clock = [this] { return now; };
    }
    // The root is a global and would otherwise outlive the fixture, pointing at a server that is
    // gone.
    ~Download() override { qorRootPPD.clear(); }
    // Holds the paths of all requests since the fixture was built, in order; a test with several
    // rounds has to cut off the earlier ones.
    std::vector<std::string> asked() const {
        std::vector<std::string> paths;
        for (const auto& r : server.requests())
            paths.push_back(pathOf(r));
        return paths;
    }
    QString res(const QString& p) const { return path(u"C/Res/"_s + p); }
    // The files under the test's folder, outside the resource folder included.
    QStringList files() const {
        // The paths are made relative to the test's folder and sorted, because QDirIterator
        // promises no order; what lies under config/ is left out.
        QStringList all;
        QDirIterator it(path(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(path(QString()).size());
        all.removeIf([](const QString& f) { return f.startsWith(u"config/"_s); });
        all.sort();
        return all;
    }

    testsupport::HttpTestServer server;
    std::map<std::string, testsupport::HttpAnswer> routes;
    int64_t now = 0;
    TEHTTPForm form;
};

// 14 bytes long, the number that the status line of the second row below ends with.
const std::string kGif = "GIF89a-picture";

}  // namespace

TEST_F(Download, AsTheServerAndTheFolderHaveIt) {
    // Only the first of the three is ever asked for: the second climbs out of the resource folders
    // and the third has no @.
    const QByteArray withPictures =
        documentBytes({u"@docs\\Pic.gif"_s, u"@..\\..\\x.gif"_s, u"C:\\own.gif"_s});
    const QByteArray plain = documentBytes({});
    struct Case {
        const char* what;
        std::map<std::string, testsupport::HttpAnswer> routes;
        std::vector<std::pair<QString, QByteArray>> local;  // under the resource folder
        QString name, request;
        bool reload, result;
        std::vector<std::string> asked;
        QStringList files;  // afterwards, under the test's folder
        QString status;     // afterwards; empty: not looked at
    };
    // The entry's name decides the case of the stored file: "@DOCS\A.PPD" lands as docs/A.PPD,
    // whereas the answer to a request, which has no entry, is stored as docs/b.ppd.
    const auto zip = [](const QByteArray& doc) { return zipBytes({{"A.PPD", doc}}).toStdString(); };
    // The description is asked for before the archive, and the pictures come last, once the
    // document can be read. A 404 for the description does no harm: several rows leave it out and
    // still expect true. A failed archive makes the result false.
    const std::vector<Case> cases = {
        {"a name without @ asks nothing",
         {},
         {},
         u"C:\\Res\\docs\\a.ppd"_s,
         QString(),
         false,
         false,
         {},
         {},
         QString()},
        {"missing here: description, packed document, its pictures",
         {{"/ppd/docs/a.rtf", {200, "{\\rtf1 About {\\b A}}"}},
          {"/ppd/docs/a.zip", {200, zip(withPictures)}},
          {"/ppd/docs/pic.gif", {200, kGif}}},
         {},
         u"@DOCS\\A.PPD"_s,
         QString(),
         false,
         true,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip", "/ppd/docs/pic.gif"},
         {u"C/Res/docs/A.PPD"_s, u"C/Res/docs/a.rtf"_s, u"C/Res/docs/pic.gif"_s},
         u"@DOCS\\PIC.GIF (14)"_s},
        {"present here: not fetched, its pictures still looked for",
         {{"/ppd/docs/pic.gif", {200, kGif}}},
         {{u"Docs/A.ppd"_s, withPictures}, {u"Docs/A.rtf"_s, "about"}},
         u"@DOCS\\A"_s,
         QString(),
         false,
         true,
         {"/ppd/docs/pic.gif"},
         {u"C/Res/Docs/A.ppd"_s, u"C/Res/Docs/A.rtf"_s, u"C/Res/Docs/pic.gif"_s},
         QString()},
        {"reload takes the copy away first, so a failed fetch leaves none",
         {},
         {{u"docs/a.ppd"_s, plain}},
         u"@DOCS\\A.PPD"_s,
         QString(),
         true,
         false,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip"},
         {},
         u"@DOCS\\A.PPD ошибка \"Get Failed\""_s},
        {"a request stores the answer under the name, unpacked",
         {{"/get", {200, plain.toStdString()}}},
         {},
         u"@DOCS\\B.PPD"_s,
         QString::fromStdString(server.address("/get")),
         false,
         true,
         {"/get"},
         {u"C/Res/docs/b.ppd"_s},
         QString()},
        {"a dropped connection leaves no part",
         {{"/ppd/docs/a.zip", {200, zip(plain), 0, 0, false, 40}}},
         {},
         u"@DOCS\\A.PPD"_s,
         QString(),
         false,
         false,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip"},
         {},
         QString()},
        {"a document that names itself is fetched once",
         {{"/ppd/docs/a.zip", {200, zip(documentBytes({u"@DOCS\\A.PPD"_s}))}}},
         {},
         u"@DOCS\\A.PPD"_s,
         QString(),
         false,
         true,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip"},
         {u"C/Res/docs/A.PPD"_s},
         QString()},
        {"a picture outside the resource folders is not fetched",
         {{"/ppd/docs/a.zip", {200, zip(documentBytes({u"@..\\..\\x.gif"_s}))}}},
         {},
         u"@DOCS\\A.PPD"_s,
         QString(),
         false,
         true,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip"},
         {u"C/Res/docs/A.PPD"_s},
         u"@..\\..\\X.GIF ошибка \"путь вне папок ресурсов\""_s},
        {"an archive entry climbing out unpacks nothing",
         {{"/ppd/docs/a.zip", {200, zipBytes({{"A.PPD", plain}, {"../../x.gif", "gif"}}).toStdString()}}},
         {},
         u"@DOCS\\A.PPD"_s,
         QString(),
         false,
         false,
         {"/ppd/docs/a.rtf", "/ppd/docs/a.zip"},
         {},
         QString()},
        {"a request naming a target outside the resource folders",
         {{"/get", {200, "x"}}},
         {{u"../outside.ppd"_s, "mine"}},
         u"C:\\outside.ppd"_s,
         QString::fromStdString(server.address("/get")),
         true,
         false,
         {},
         {u"C/outside.ppd"_s},
         u"C:\\outside.ppd ошибка \"путь вне папок ресурсов\""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one test folder, so each starts with an emptied resource folder. The file
        // beside it is removed on its own, as clearing the folder doesn't reach it.
        QDir(res(QString())).removeRecursively();
        QDir().mkpath(res(QString()));
        QFile::remove(path(u"C/outside.ppd"_s));
        // The local files keep the case given in the row: "@DOCS\A" has to find Docs/A.ppd, so the
        // search ignores case and supplies the extension.
        for (const auto& [name, bytes] : c.local) {
            QDir().mkpath(QFileInfo(res(name)).path());
            QFile f(res(name));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        routes = c.routes;
        // The server keeps its list of requests over all rows; the count taken here marks where
        // this row's begin.
        const size_t before = server.requests().size();
        EXPECT_EQ(form.LoadPPDFromInet(c.name, c.request, c.reload), c.result);
        std::vector<std::string> got = asked();
        got.erase(got.begin(), got.begin() + long(before));
        EXPECT_EQ(got, c.asked);
        // The list covers the whole test folder, so a file that landed outside the resource folder
        // would turn up here too.
        EXPECT_EQ(files(), c.files);
        if (!c.status.isEmpty()) {
            EXPECT_EQ(form.StatusPanel->text(), c.status);
        }
    }
}

TEST_F(Download, TheDescriptionShowsWhileTheDocumentComes) {
    routes = {{"/ppd/a.rtf", {200, "{\\rtf1 About {\\b the form}}"}}};
    // The archive has no route and gets a 404, so the result is false although the description did
    // arrive.
    EXPECT_FALSE(form.LoadPPDFromInet(u"@A"_s, QString(), false));
    // The RTF is shown as formatted text: the bold group leaves only its words.
    EXPECT_EQ(form.RE->toPlainText(), u"About the form"_s);
    EXPECT_EQ(form.RE->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(form.LMain->text(), u"@A"_s);
    EXPECT_EQ(form.windowTitle(), u"Получение документа с сервера "_s + qorRootPPD);
    EXPECT_EQ(form.StatusPanel->text(), u"@A.ppd ошибка \"Get Failed\""_s);

    // The last request is the one for the archive, which follows the description.
    const testsupport::HttpRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)");
    EXPECT_EQ(sent.header("Accept"),
              "application/octet-stream, image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    EXPECT_EQ(sent.header("Pragma"), "") << "caching allowed";
    EXPECT_EQ(sent.header("Cache-Control"), "");
}

// What the window shows each time the transfer lets events run.
TEST_F(Download, ProgressAsTheBytesCome) {
    const std::string body = zipBytes({{"A.PPD", documentBytes({})}}).toStdString();
    struct Case {
        const char* what;
        bool chunked;
    };
    for (const Case& c : {Case{"with a length", false}, Case{"chunked", true}}) {
        SCOPED_TRACE(c.what);
        QDir(res(QString())).removeRecursively();
        QDir().mkpath(res(QString()));
        // Each piece goes once the window has shown all the bytes before it, so that every piece is seen
        // on its own however the machine is loaded.
        std::atomic<long> shownBytes{0};
        // A piece is a quarter of the body plus one byte, so there are at most four: 400 bytes
        // would go as 101, 101, 101 and 97.
        testsupport::HttpAnswer pieces{200, body, body.size() / 4 + 1, 0, c.chunked, -1};
        pieces.beforePiece = [&shownBytes](size_t sent) {
            // The wait ends after 1000 turns of 10 ms, about ten seconds, so a window that stops
            // showing bytes fails the test instead of hanging it.
            for (int i = 0; i < 1000 && shownBytes.load() < long(sent); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        // The answer refers to this round's shownBytes, so each round sets a new route and nothing
        // is downloaded after the loop.
        routes = {{"/ppd/a.zip", pieces}};
        // Fits both "@A.ppd (120)" and "@A.ppd (120/400)" and takes the bytes received, 120, from
        // either.
        const QRegularExpression bytesShown(u"^@A\\.ppd \\((\\d+)"_s);
        QStringList statuses;
        std::vector<int> bars, gauges;
        bool nested = true;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            statuses << form.StatusPanel->text();
            if (const auto m = bytesShown.match(statuses.last()); m.hasMatch())
                shownBytes = std::max(shownBytes.load(), m.captured(1).toLong());
            bars.push_back(form.ProgressBar->value());
            gauges.push_back(form.Gauge->value());
            // The call is made from inside the running download. The && stops further attempts
            // once one of them was not refused.
            nested = nested && !form.LoadPPDFromInet(u"@B"_s, QString(), false);
        });
        watch.start();
        EXPECT_TRUE(form.LoadPPDFromInet(u"@A"_s, QString(), false))
            << form.StatusPanel->text().toStdString();
        watch.stop();
        EXPECT_TRUE(nested) << "a download while one runs answers False at once";
        const QString total = QString::number(body.size());
        const QString partial = c.chunked ? u"@A.ppd \\(\\d+\\)"_s : u"@A.ppd \\(\\d+/"_s + total + u"\\)"_s;
        // Without a length only the bytes received can be shown; with one the total stands after
        // the slash.
        EXPECT_FALSE(statuses.filter(QRegularExpression(u"^"_s + partial + u"$"_s)).isEmpty())
            << statuses.join(u" | ").toStdString();
        // The bar may stand still but not go back, also not where the description ends and the
        // document begins.
        EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
        EXPECT_GE(*std::min_element(bars.begin(), bars.end()), 0);
        EXPECT_EQ(form.StatusPanel->text(), u"@A.ppd ("_s + total + u')');
        // The share runs from 6 to 100, and half of its 94 is 47: 6 + 47 = 53.
        EXPECT_EQ(form.ProgressBar->value(), 53) << "the middle of the document's share, 6 to 100";
        EXPECT_EQ(form.Gauge->value(), 100);
        // A chunked answer gives no length to reckon a percentage from, so a gauge between the
        // ends is asked for only in the other round.
        if (!c.chunked) {
            EXPECT_TRUE(std::any_of(gauges.begin(), gauges.end(), [](int g) { return g > 0 && g < 100; }));
        }
    }
    // Called directly, it still works with the name and the share of the last download. 50 of 200
    // is a quarter of the 47 between 6 and 53, that is 11.75, which rounds to 12.
    form.HttpData(50, 200);
    EXPECT_EQ(form.ProgressBar->value(), 6 + 12) << "a quarter of 6 to 53";
    EXPECT_EQ(form.Gauge->value(), 25);
    form.HttpData(70, 0);
    EXPECT_EQ(form.StatusPanel->text(), u"@A.ppd (70)"_s);
    EXPECT_EQ(form.Gauge->value(), 25) << "no length: the bars stay";
}

TEST_F(Download, CancelEndsTheOperation) {
    // The description comes in 40 pieces of 100 bytes, which leaves time to cancel in the middle.
    // It is chunked, so the status has no total, as the pattern below requires. The archive has a
    // route, so only the cancel can keep it from being fetched.
    routes = {{"/ppd/a.rtf", {200, std::string(4000, 'x'), 100, 50, true, -1}},
              {"/ppd/a.zip", {200, zipBytes({{"A.PPD", documentBytes({})}}).toStdString()}}};
    // The user cancels once the description has begun to come.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The pattern refuses a count that starts with 0, so the button is clicked only after some
        // bytes have come.
        if (QRegularExpression(u"^@A\\.rtf \\([1-9]\\d*\\)$"_s).match(form.StatusPanel->text()).hasMatch())
            form.btnCancel->click();
    });
    watch.start();
    EXPECT_FALSE(form.LoadPPDFromInet(u"@A"_s, QString(), false));
    watch.stop();
    EXPECT_EQ(asked(), std::vector<std::string>({"/ppd/a.rtf"})) << "nothing fetched after the cancel";
    EXPECT_EQ(files(), QStringList()) << "no part of the description left";
    // The cancel outlasts the call that it ended: a fetch without a new LoadPPDFromInet is still
    // refused and sends no request.
    EXPECT_FALSE(form.GetHTTPResource(u"@A.PPD"_s, 0, 100, QString(), false));
    EXPECT_EQ(asked().size(), 1u) << "later fetches of the operation answer False at once";
}

namespace {

// Counts the times a widget is shown.
struct ShowCounter : QObject {
    int shown = 0;
    // Returning false lets the event go on to the widget, so counting doesn't change what the
    // window does.
    bool eventFilter(QObject*, QEvent* event) override {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

}  // namespace

TEST_F(Download, TheWindowShowsOnlyAfterTwoSeconds) {
    routes = {{"/ppd/a.rtf", {200, "about"}}};
    ShowCounter counter;
    form.installEventFilter(&counter);
    // The result is not looked at, as the archive has no route; what counts is that the clock
    // stood still throughout.
    form.LoadPPDFromInet(u"@A"_s, QString(), false);
    EXPECT_EQ(counter.shown, 0) << "no time passed";
    // Each reading moves the clock on by 700 ms: if the first gives 700, the fourth gives 2800,
    // which is 2100 later and past the two seconds.
    form.Clock = [&] { return now += 700; };
    // Reload makes the form fetch the description again instead of finding the copy that the first
    // call left.
    form.LoadPPDFromInet(u"@A"_s, QString(), true);
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(form.isVisible()) << "hidden again at the end";
}

TEST_F(Download, AnErrorOutsideTheTransfersIsShown) {
    // The archive itself is sound and is unpacked, but its document can't be read. The length 5 is
    // given because the bytes contain zeros, at which a plain C string would end.
    routes = {{"/ppd/a.zip", {200, zipBytes({{"A.PPD", QByteArray("\1\0\0\0\xFF", 5)}}).toStdString()}}};
    rtl::ScriptedQuestioner answers;
    // The answer is queued beforehand, because the message is put while the download is still
    // running.
    answers.answer(rtl::mrOk);
    EXPECT_FALSE(form.LoadPPDFromInet(u"@A.PPD"_s, QString(), false));
    ASSERT_EQ(answers.questions().size(), 1u);
    const QString text = answers.questions()[0].text;
    // Only the beginning and the end are compared; the text between them is left open.
    EXPECT_TRUE(text.startsWith(u"Ошибка загрузки документа:\"Документ \""_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"поврежден\""_s)) << text.toStdString();
}
