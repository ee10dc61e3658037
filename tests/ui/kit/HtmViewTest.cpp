/*
 * Tests the report window that shows HTML files, keeps a history of them and deletes them when
 * they are closed. Reports enter through ShowHtmlReport, which reuses one program-wide window;
 * HtmView() gives that window or null. The history runs newest first, and the tests follow it
 * through reuse, the limit of 100, closing, links, printing, searching and copying. Each test
 * works in its own temporary folder, and message boxes and dialogs are answered by scripts that
 * must be set up before the action that raises them.
 */
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/kit/HtmView.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/TempDir.h"
#include "ui/kit/SearchDislog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <zip.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reports are stored in code page 1251, so the text is encoded to it byte by byte and no text mode
// is used. The folder is made first, because QFile does not create one.
void writeCp1251(const QString& path, const QString& html) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bytes = win::fromUtf8(html.toStdString(), win::CodePage::Cp1251);
    f.write(bytes.data(), qint64(bytes.size()));
}

QString htmlPage(const QString& title, const QString& body) {
    return u"<HTML><HEAD><TITLE>"_s + title + u"</TITLE></HEAD><BODY>"_s + body + u"</BODY></HTML>"_s;
}

// A window closed with deleteLater lives on until its deferred delete is handled. Without an event
// loop running, that has to be asked for, or HtmView() would still return the old window.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A reports folder in a temporary folder, which is also the work folder; no report window before or
// after a test.
class Reports : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWork_ = WorkDir;
        WorkDir = folder();
    }
    // The window goes while WorkDir still names the temporary folder, so anything it does there on
    // its way out stays in that folder. Deleting null is allowed, for tests that have already
    // closed it.
    void TearDown() override {
        delete HtmView();
        flushDeletes();
        WorkDir = savedWork_;
    }
    // Ends in a slash, so callers append a file name directly.
    QString folder() const { return QString::fromStdString(dir_.path()) + u'/'; }
    // A report file "~FR<n>.TMP" with its title and body.
    QString report(int n, const QString& title, const QString& body = u"текст"_s) {
        // The number is written as four hexadecimal digits: report(101) makes ~FR0065.TMP. Upper
        // case is applied to the file name alone, not to the folder in front of it, whose case
        // matters on some file systems.
        const QString path = folder() + u"~FR%1.TMP"_s.arg(n, 4, 16, QChar(u'0')).toUpper();
        writeCp1251(path, htmlPage(title, body));
        return path;
    }
    QString label(const QString& name) const { return folder() + name; }

    testsupport::TempDir dir_;
    QString savedWork_;
};

QStringList historyItems(TfrmHtmView* v) {
    QStringList items;
    for (int i = 0; i < v->cbHistory->count(); ++i)
        items << v->cbHistory->itemText(i);
    return items;
}

}  // namespace

// The title loses its outer blanks, and a report with an empty title is listed as "ДОКУМЕНТ".
// Index 0 is the newest report, so btnPrev raises the index and is disabled at the oldest.
TEST_F(Reports, ShownReportsDecodedFromCp1251_NewestFirstUnderTheirTitles) {
    const QString first = report(1, u"  Расчет стоимости  "_s, u"Курс доллара"_s);
    const QString second = report(2, QString());
    ShowHtmlReport(label(u"Расчет"_s), first, false);
    TfrmHtmView* v = HtmView();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Viewer->toPlainText().contains(u"Курс доллара"_s));
    EXPECT_FALSE(v->btnPrev->isEnabled());
    ShowHtmlReport(label(u"Другой"_s), second, false);
    EXPECT_EQ(HtmView(), v);
    EXPECT_EQ(historyItems(v), (QStringList{u"ДОКУМЕНТ"_s, u"Расчет стоимости"_s}));
    EXPECT_EQ(v->CurrentIndex(), 0);
    EXPECT_TRUE(v->btnPrev->isEnabled());
    EXPECT_EQ(v->ReportsFolder(), folder());
    EXPECT_EQ(v->WorkFolder(), folder());

    v->btnPrev->click();
    EXPECT_EQ(v->CurrentIndex(), 1);
    EXPECT_TRUE(v->Viewer->toPlainText().contains(u"Курс доллара"_s));
    EXPECT_FALSE(v->btnPrev->isEnabled());
}

// An entry is known by name and path together. Shown again, it keeps its place in the history,
// here index 1, but its file is read anew: "новый" replaces "старый".
TEST_F(Reports, TheSameNameAndPathReuseTheirEntry_AlsoForLongNamesAndPaths) {
    const QString longName = u"Очень длинное имя отчета о расчете"_s;
    // Long folder and report names are used so that any shortening of either would show in the
    // comparisons of Name and Path.
    const QString deep = folder() + QString(90, u'd') + u'/';
    const QString file = deep + u"~FR0001.TMP"_s;
    writeCp1251(file, htmlPage(u"Первый"_s, u"старый"_s));
    ShowHtmlReport(label(longName), file, false);
    TfrmHtmView* v = HtmView();
    ShowHtmlReport(label(u"Второй"_s), report(2, u"Второй"_s), false);
    writeCp1251(file, htmlPage(u"Первый"_s, u"новый"_s));
    ShowHtmlReport(label(longName), file, false);
    EXPECT_EQ(v->History().size(), 2u);
    EXPECT_EQ(v->CurrentIndex(), 1);
    EXPECT_TRUE(v->Viewer->toPlainText().contains(u"новый"_s));
    EXPECT_EQ(v->History()[1].Name, longName);
    EXPECT_EQ(v->History()[1].Path, file);
    // Another file under the same name is another report.
    ShowHtmlReport(label(longName), report(3, u"Третий"_s), false);
    EXPECT_EQ(v->History().size(), 3u);
}

TEST_F(Reports, TheHundredAndFirstReportIsRefused) {
    // In place before the first report, so a question asked too early would be recorded and fail
    // the check that there were none.
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    for (int i = 1; i <= TfrmHtmView::MaxPages; ++i)
        ShowHtmlReport(label(u"R"_s), report(i, u"Отчет %1"_s.arg(i)), false);
    TfrmHtmView* v = HtmView();
    EXPECT_EQ(v->History().size(), 100u);
    EXPECT_TRUE(user.questions().empty());
    ShowHtmlReport(label(u"R"_s), report(101, u"Лишний"_s), false);
    ASSERT_EQ(user.questions().size(), 1u);
    // The refused report changes nothing: the history stays at 100 and "Отчет 100" remains on top.
    EXPECT_EQ(user.questions()[0].text, u"Слишком много открытых страниц!"_s);
    EXPECT_EQ(user.questions()[0].kind, rtl::DlgKind::Warning);
    EXPECT_EQ(v->History().size(), 100u);
    EXPECT_EQ(v->cbHistory->itemText(0), u"Отчет 100"_s);
}

TEST_F(Reports, ClosingAReportDeletesItsFileAndShowsTheNewerOne_TheLastClosesTheWindow) {
    const QString a = report(1, u"A"_s), b = report(2, u"B"_s), c = report(3, u"C"_s);
    for (const QString& f : {a, b, c})
        ShowHtmlReport(label(u"R"_s), f, false);
    TfrmHtmView* v = HtmView();
    // The order is C, B, A, so index 1 is B. Closing it shows C, the next newer one; closing C at
    // index 0 leaves A.
    v->SelectHistory(1);  // B
    v->btnClose->click();
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(historyItems(v), (QStringList{u"C"_s, u"A"_s}));
    EXPECT_EQ(v->cbHistory->currentText(), u"C"_s);
    v->SelectHistory(0);
    v->CloseReport();
    EXPECT_EQ(historyItems(v), QStringList{u"A"_s});
    QFile::remove(a);  // a file already gone is passed over
    v->CloseReport();
    // Closing the last report closes the window too, whose deletion is deferred.
    flushDeletes();
    EXPECT_EQ(HtmView(), nullptr);
}

// Closing the window removes the files of all its reports, not just the one on view. Its place
// goes to an INI file in the work folder, in a section named after the window class.
TEST_F(Reports, ClosingTheWindowDeletesEveryReportFileAndSavesItsPlace) {
    const QString a = report(1, u"A"_s), b = report(2, u"B"_s);
    ShowHtmlReport(label(u"R"_s), a, false);
    ShowHtmlReport(label(u"R"_s), b, false);
    HtmView()->setGeometry(30, 40, 500, 400);
    HtmView()->btnExit->click();
    flushDeletes();
    EXPECT_EQ(HtmView(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    const win::IniFile ini(folder() + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TfrmHtmView"_s, u"Saved"_s, {}), u"1"_s);
    EXPECT_EQ(ini.readString(u"TfrmHtmView"_s, u"Width"_s, {}), u"500"_s);

    // The second window is a new object, so its size can only have come from the saved values.
    ShowHtmlReport(label(u"R"_s), report(3, u"C"_s), false);
    EXPECT_EQ(HtmView()->size(), QSize(500, 400));
}

// 100% stands for 12 points, so 75% gives 12 * 0.75 = 9, and the five choices run 6, 9, 12, 15,
// 18.
TEST_F(Reports, TextSizeFromFiftyToHundredFiftyPercent_ScrollKept) {
    QString body;
    for (int i = 0; i < 300; ++i)
        body += u"<P>Строка %1</P>"_s.arg(i);
    ShowHtmlReport(label(u"R"_s), report(1, u"Длинный"_s, body), false);
    TfrmHtmView* v = HtmView();
    // A small window over 300 paragraphs leaves enough to scroll at every size; otherwise the
    // value 120 would be cut to the scroll bar's maximum.
    v->resize(400, 300);
    EXPECT_EQ(v->cbSize->currentText(), u"75%"_s);
    EXPECT_EQ(v->Viewer->document()->defaultFont().pointSize(), 9);
    const int sizes[] = {6, 9, 12, 15, 18};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v->cbSize->itemText(i), QString::number(50 + 25 * i) + u'%');
        // Set again before each change, so every size is tested from the same position.
        v->Viewer->verticalScrollBar()->setValue(120);
        v->cbSize->setCurrentIndex(i);
        EXPECT_EQ(v->Viewer->document()->defaultFont().pointSize(), sizes[i]);
        EXPECT_EQ(v->Viewer->verticalScrollBar()->value(), 120) << i;
    }
}

TEST_F(Reports, FindWithoutRegardToCase_NothingFoundClosesTheDialogAndSaysSo) {
    ShowHtmlReport(label(u"R"_s), report(1, u"Т"_s, u"Таможенная СТОИМОСТЬ товара"_s), false);
    TfrmHtmView* v = HtmView();
    v->btnFind->click();
    TSearchDislog* find = v->FindDialog;
    ASSERT_NE(find->Window(), nullptr);
    EXPECT_TRUE(find->Window()->isVisible());
    // Lower case finds the upper-case word, in Cyrillic as well. After a hit the dialog stays open
    // for the next search.
    find->Edit()->setText(u"стоимость"_s);
    find->OkButton()->click();
    EXPECT_EQ(v->Viewer->textCursor().selectedText(), u"СТОИМОСТЬ"_s);
    EXPECT_TRUE(find->Window()->isVisible());

    // Set up only now, since the successful search above asks nothing.
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    find->Edit()->setText(u"пошлина"_s);
    find->OkButton()->click();
    EXPECT_FALSE(find->Window()->isVisible());
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Не найдено \"пошлина\""_s);
    EXPECT_EQ(user.questions()[0].kind, rtl::DlgKind::Information);
    // Hidden, not gone: the next find shows the last text.
    find->Execute();
    EXPECT_EQ(find->Edit()->text(), u"пошлина"_s);
}

// The limit is inclusive: 32000 characters are copied without a question, 32001 need a yes.
// Cancelling must leave the clipboard as it was.
TEST_F(Reports, CopyAsksAboveThirtyTwoThousandCharacters) {
    struct Case {
        int length;
        std::optional<int> answer;  // none: no question
        bool copied;
    };
    const Case cases[] = {{32000, {}, true}, {32001, rtl::mrCancel, false}, {32001, rtl::mrOk, true}};
    int n = 0;
    for (const Case& c : cases) {
        ShowHtmlReport(label(u"R"_s), report(++n, u"T"_s, QString(c.length, u'ж')), false);
        TfrmHtmView* v = HtmView();
        // Known content of 7 characters, which is the length expected below when the copy is
        // cancelled.
        QApplication::clipboard()->setText(u"прежнее"_s);
        v->btnSelectAll->click();
        EXPECT_TRUE(v->btnCopy->isEnabled());
        rtl::ScriptedQuestioner user;
        // An answer is queued just for the cases that should ask, and the count of questions is
        // checked for both kinds.
        if (c.answer)
            user.answer(*c.answer);
        v->btnCopy->click();
        EXPECT_EQ(user.questions().size(), c.answer ? 1u : 0u) << c.length;
        if (c.answer) {
            EXPECT_EQ(user.questions()[0].text, u"Выделение слишком большое и может быть обрезано!"_s);
        }
        EXPECT_EQ(QApplication::clipboard()->text().size(), c.copied ? c.length : 7) << c.length;
    }
}

TEST_F(Reports, PrintsThePageRangeChosenInThePrintDialog) {
    QString body;
    for (int i = 0; i < 400; ++i)
        body += u"<P>Строка отчета %1</P>"_s.arg(i);
    ShowHtmlReport(label(u"R"_s), report(1, u"Печать"_s, body), false);
    TfrmHtmView* v = HtmView();
    const QString pdf = folder() + u"out.pdf"_s;
    // Output goes to a PDF file, set on the window's own printer before the dialog opens, so no
    // real printer is needed and the pages can be counted.
    v->Printer().setOutputFormat(QPrinter::PdfFormat);
    v->Printer().setOutputFileName(pdf);
    form_script::FormScript user;
    // The dialog blocks inside the click below, so its answer has to be queued beforehand. That
    // nothing is pending afterwards proves that the dialog came up.
    user.act([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 9999);
        // The user picks pages 2 to 3.
        dialog->printer()->setPrintRange(QPrinter::PageRange);
        dialog->printer()->setFromTo(2, 3);
        dialog->done(QDialog::Accepted);
    });
    v->btnPrint->click();
    EXPECT_EQ(user.pending(), 0u);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Page objects are counted by "/Type /Page" and the character after it, which keeps the page
    // tree's "/Type /Pages" out. Pages 2 to 3 make 2.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>>") +
                  bytes.count("/Type /Page "),
              2);
}

TEST_F(Reports, LinksOpenPagesOfTheWorkFolderOrUnpackedFromTheirArchive) {
    // REP1.ZIP holds SUB\PAGE.HTM.
    const std::string zipPath = dir_.file("REP1.ZIP");
    int error = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    const std::string html = win::fromUtf8(htmlPage(u"Страница"_s, u"из архива"_s).toStdString(), win::CodePage::Cp1251);
    // The entry name holds backslashes and is stored raw. The last argument 0 leaves the buffer
    // with the caller: libzip reads it when the archive is closed, so html must live until
    // zip_close.
    zip_file_add(z, "SUB\\PAGE.HTM", zip_source_buffer(z, html.data(), html.size(), 0), ZIP_FL_ENC_RAW);
    ASSERT_EQ(zip_close(z), 0);
    writeCp1251(folder() + u"HERE.HTM"_s, htmlPage(u"Здесь"_s, u"рядом"_s));

    // A link is an archive name, a backslash and a path inside the archive. REP1\SUB\PAGE.HTM is
    // taken from REP1.ZIP and unpacked to SUB/PAGE.HTM in the work folder. HERE.HTM is not in the
    // archive, so it can be shown only from the folder.
    ShowHtmlReport(label(u"R"_s), report(1, u"Главный"_s,
                                         u"<A HREF=\"REP1\\SUB\\PAGE.HTM\">стр</A> <A HREF=\"REP1\\HERE.HTM\">т</A>"_s),
                   false);
    TfrmHtmView* v = HtmView();
    emit v->Viewer->anchorClicked(QUrl(u"REP1\\SUB\\PAGE.HTM"_s));
    EXPECT_TRUE(QFileInfo::exists(folder() + u"SUB/PAGE.HTM"_s));
    EXPECT_EQ(v->cbHistory->itemText(0), u"Страница"_s);
    EXPECT_EQ(v->History()[0].Name, u"REP1.ZIP"_s);
    EXPECT_TRUE(v->Viewer->toPlainText().contains(u"из архива"_s));

    v->FollowLink(u"REP1\\HERE.HTM"_s);  // present: shown without the archive
    EXPECT_EQ(v->cbHistory->itemText(0), u"Здесь"_s);

    // Hovering over a link puts the hint in the status line; the empty address that follows on
    // leaving it clears the line.
    emit v->Viewer->highlighted(QUrl(u"REP1\\HERE.HTM"_s));
    EXPECT_EQ(v->pnlStatus->text(), u"Нажмите левую клавишу мыши для просмотра документа"_s);
    emit v->Viewer->highlighted(QUrl());
    EXPECT_EQ(v->pnlStatus->text(), QString());
}

TEST_F(Reports, LinksLeavingTheirFoldersOrMissingDoNothing) {
    // A real file one level above the work folder, so a link that stepped out of it would find
    // something and add a second entry.
    writeCp1251(folder() + u"../OUTSIDE.HTM"_s, htmlPage(u"Снаружи"_s, u"x"_s));
    ShowHtmlReport(label(u"R"_s), report(1, u"Главный"_s), false);
    TfrmHtmView* v = HtmView();
    // The targets step up in the path or in the archive part, put a slash in the archive part,
    // name a drive or an absolute path, name an absent archive, or have no backslash at all. For
    // each the history stays at the one report.
    for (const QString& target : {u"REP1\\..\\OUTSIDE.HTM"_s, u"..\\REP1\\OUTSIDE.HTM"_s, u"SUB/REP1\\X.HTM"_s,
                                  u"REP1\\C:\\X.HTM"_s, u"REP1\\\\tmp\\X.HTM"_s, u"NONE\\MISSING.HTM"_s,
                                  u"NOSLASH.HTM"_s})
        v->FollowLink(target);
    EXPECT_EQ(v->History().size(), 1u);
    // It lies outside the temporary folder and would not be removed with it.
    QFile::remove(folder() + u"../OUTSIDE.HTM"_s);
}

TEST_F(Reports, AModalReportRunsThroughTheDialogsHost) {
    form_script::FormScript user;
    // A modal call returns after the window is closed, so the script that closes it is queued
    // first. A missing ASSERT target ends just this lambda, not the test.
    user.act([](QDialog& d) {
        auto* v = qobject_cast<TfrmHtmView*>(&d);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cbHistory->currentText(), u"Модальный"_s);
        v->close();
    });
    const QString file = report(1, u"Модальный"_s);
    ShowHtmlReport(label(u"R"_s), file, true);
    EXPECT_EQ(user.pending(), 0u);
    ASSERT_EQ(user.asked().size(), 1u);
    flushDeletes();
    EXPECT_EQ(HtmView(), nullptr);
    // Closing a modal window deletes its report file just as closing the other kind does.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Reports, HelpAndEscape) {
    ShowHtmlReport(label(u"R"_s), report(1, u"Т"_s), false);
    TfrmHtmView* v = HtmView();
    const qsizetype before = RequestedHelpTopics().size();
    v->btnHelp->click();
    ASSERT_EQ(RequestedHelpTopics().size(), before + 1);
    EXPECT_EQ(RequestedHelpTopics().last(), 131);
    // Escape with Shift held leaves the window open; the plain key closes it.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    QApplication::sendEvent(v, &shifted);
    EXPECT_TRUE(v->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(v, &esc);
    flushDeletes();
    EXPECT_EQ(HtmView(), nullptr);
}
