// The designer window's printing into a PDF file read back page by page (each page of the document
// shows its name), the questions after each sheet and after print errors, the printer set-up, and the
// pages exported as pictures.
#include "framework/designer/Fdesign.h"

#include "DesignerSupport.h"

#include "framework/ValueSupport.h"

#include "framework/designer/Fpgsel.h"
#include "framework/document/Uunibut.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/Printer.h"

#include <QListWidget>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers every question through a function of the test, which may change the world before it answers.
class ActingQuestioner : public rtl::Questioner {
  public:
    explicit ActingQuestioner(std::function<int(const rtl::Question&)> act)
        : act_(std::move(act)), previous_(rtl::setQuestioner(this)) {}
    ~ActingQuestioner() override { rtl::setQuestioner(previous_); }
    rtl::Answer ask(const rtl::Question& q) override {
        questions.push_back(q);
        return {act_(q), false};
    }
    std::optional<QString> input(const rtl::InputRequest&) override { return std::nullopt; }
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest&) override { return std::nullopt; }
    std::vector<rtl::Question> questions;

  private:
    std::function<int(const rtl::Question&)> act_;
    rtl::Questioner* previous_;
};

class Printing : public Designer {
  protected:
    Printing() {
        Captioned("C/Docs/R.ppd", {"P1", "P2", "P3"});
        form.cmdLoad("C:\\Docs\\R.ppd");
        form.SelectDoc(1);
    }
    // A document whose every page shows its name.
    QString Captioned(const QString& file, const QStringList& pages) {
        qor::TPPUMulDoc doc;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                doc.cmdCDP(pages[i]);
            else
                doc.cmdHRDP(0, pages[i]);
            doc.cmdHSDP(i);
            qor::TDoc& page = *doc.GetPage();
            const int f = page.cmdHCDF("Name", -1);
            for (const auto& [name, value] : std::vector<std::pair<QString, int>>{
                     {"Type", 0}, {"Enable", 1}, {"Left", 40}, {"Top", 40}, {"Width", 300}, {"Height", 40}}) {
                const TVarValue v = integer(value);
                page.cmdHCFP(f, name, typInteger, &v);
            }
            const TVarValue caption = str(pages[i]);
            page.cmdHCFP(f, "Caption", typString, &caption);
        }
        QDir().mkpath(QFileInfo(path(file)).path());
        doc.cmdSave(path(file));
        return path(file);
    }
    // The names the printed sheets show, in order.
    QStringList Printed() const {
        QStringList sheets = PdfSheets(pdf);
        for (QString& s : sheets)
            s = s.trimmed();
        return sheets;
    }
    // The page selection window answered by a function of the test, then "Печать".
    static std::function<void(QDialog&)> Selecting(std::function<void(TPageSelectForm&)> choose) {
        return [choose](QDialog& d) {
            choose(static_cast<TPageSelectForm&>(d));
            static_cast<TPageSelectForm&>(d).btnPrint->click();
        };
    }
    static void Click(TUniButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3)); }

    const QString pdf = path("out.pdf");
    const PrintingToPdf printing_{pdf};
    // Pages on the printer's paper rather than on the virtual sheet, before the window reads the settings.
    const bool onPaper_ = [this] {
        settings("[Setup]\r\nResourcePath=C:\\Res\\\r\nVirtualMode=0\r\n");
        return true;
    }();
    TDesignForm form;
};

TEST_F(Printing, EveryPageInOrder) {
    form.cmdPrint();
    EXPECT_EQ(Printed(), (QStringList{"P1", "P2", "P3"}));
    EXPECT_FALSE(vcl::Printer::instance().printing());
}

TEST_F(Printing, TheCurrentPage) {
    MenuItem(form, "Страница", "Печать страницы")->trigger();
    EXPECT_EQ(Printed(), QStringList{"P2"});
}

// By range (an end past the last page prints to the last, with no empty sheet after it) and by list
// (names the document lacks skipped), from the tool bar; the page current before is current again.
TEST_F(Printing, ChosenPagesByRangeAndByList) {
    const struct {
        const char* what;
        std::function<void(TPageSelectForm&)> choose;
        QStringList printed;
    } cases[] = {
        {"range",
         [](TPageSelectForm& f) {
             EXPECT_EQ(f.SEEnd->value(), 3);
             EXPECT_EQ(f.LBPages->count(), 3);
             f.SEBegin->setValue(2);
             f.SEEnd->setValue(7);
         },
         {"P2", "P3"}},
        {"list",
         [](TPageSelectForm& f) {
             f.LBPages->setCurrentRow(2);
             f.MoveRight();
             f.LBSelected->addItem("Нет такой");
             f.LBPages->setCurrentRow(0);
             f.MoveRight();
         },
         {"P3", "P1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form_script::FormScript user;
        user.act(Selecting(c.choose));
        Click(form.btnPrint);
        EXPECT_EQ(Printed(), c.printed);
        EXPECT_EQ(form.Doc().cmdHDPS(), 1);
    }
    form_script::FormScript user;
    user.press("Отмена");
    QFile::remove(pdf);
    form.RunMenuItem("PrintDoc");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// With the question after each sheet: Retry prints the page again, Cancel stops, All asks no more.
TEST_F(Printing, TheQuestionAfterEachSheet) {
    const struct {
        const char* what;
        std::vector<int> answers;
        QStringList printed;
    } cases[] = {
        {"retry, yes, cancel", {rtl::mrRetry, rtl::mrYes, rtl::mrCancel}, {"P1", "P1", "P2"}},
        {"all on the first", {rtl::mrAll}, {"P1", "P2", "P3"}},
        {"yes to every page", {rtl::mrYes, rtl::mrYes, rtl::mrYes}, {"P1", "P2", "P3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rtl::ScriptedQuestioner questions;
        for (const int a : c.answers)
            questions.answer(a);
        form_script::FormScript user;
        user.act(Selecting([](TPageSelectForm& f) { f.ChkAcknow->setChecked(true); }));
        form.PrintDoc();
        EXPECT_EQ(Printed(), c.printed);
        ASSERT_EQ(questions.questions().size(), c.answers.size());
        EXPECT_EQ(questions.questions()[0].text, "Продолжить печать?");
        EXPECT_EQ(questions.questions()[0].buttons, rtl::mbYes | rtl::mbCancel | rtl::mbRetry | rtl::mbAll);
        EXPECT_FALSE(vcl::Printer::instance().printing());
    }
}

// An output the printer cannot write is asked about at each sheet: Retry tries again (here once the
// folder is there), Ignore goes on to the next sheet, Abort stops; the job ends whatever the answer.
TEST_F(Printing, AnOutputThatCannotBeWritten) {
    const QString blocked = path("later/out.pdf");
    vcl::Printer::instance().setOutputFileName(blocked);
    const QString expected = "Ошибка печати:\"Не удалось начать печать\"\n\rПродолжить печать?";
    {
        int asked = 0;
        ActingQuestioner user([&](const rtl::Question& q) {
            EXPECT_EQ(q.text, expected);
            EXPECT_EQ(q.buttons, rtl::mbAbort | rtl::mbRetry | rtl::mbIgnore);
            if (++asked == 2)
                QDir().mkpath(path("later"));
            return rtl::mrRetry;
        });
        form.cmdPrint();
        EXPECT_EQ(user.questions.size(), 2u);
        EXPECT_FALSE(vcl::Printer::instance().printing());
    }
    QFile::rename(blocked, pdf);
    EXPECT_EQ(Printed(), (QStringList{"P1", "P2", "P3"}));
    QDir(path("later")).removeRecursively();
    for (const int answer : {rtl::mrIgnore, rtl::mrAbort}) {
        ActingQuestioner user([&](const rtl::Question&) { return answer; });
        form.cmdPrint();
        EXPECT_EQ(user.questions.size(), answer == rtl::mrIgnore ? 3u : 1u);
        EXPECT_FALSE(vcl::Printer::instance().printing());
    }
}

// The printer set-up from the tool bar takes the paper chosen, and the page (the paper's printable part)
// follows it.
TEST_F(Printing, ThePrinterSetUp) {
    EXPECT_EQ(form.SizePanel->text(), "20,29");
    form_script::FormScript user;
    user.act([](QDialog& d) {
            ASSERT_NE(qobject_cast<QPrintDialog*>(&d), nullptr);
            static_cast<QPrintDialog&>(d).printer()->setPageSize(QPageSize(QPageSize::A5));
            d.done(QDialog::Accepted);
        })
        .act([](QDialog& d) { d.reject(); });
    Click(form.btnPrinterSetUp);
    EXPECT_EQ(form.SizePanel->text(), "14,20");
    EXPECT_EQ(form.Doc().PageHeight(), form.Preview->Printer->height());
    form.RunMenuItem("PrinterSetUp");
    EXPECT_EQ(form.SizePanel->text(), "14,20");
}

// Chosen pages as pictures into a folder made for them, named by the document and the page index.
TEST_F(Printing, PagesAsPicturesIntoAChosenFolder) {
    const struct {
        const char* item;
        const char* extension;
        QByteArray signature;
    } kinds[] = {{"BMP", "bmp", "BM"}, {"GIF", "gif", "GIF8"}, {"JPG", "jpg", "\xFF\xD8"}};
    // The user goes to "pictures" and names a folder that is not there yet.
    QDir().mkpath(path("pictures"));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.item);
        const QString folder = path(u"pictures/%1"_s.arg(k.item));
        form_script::FormScript user;
        user.act([&](QDialog& d) {
                auto& files = static_cast<QFileDialog&>(d);
                EXPECT_EQ(QDir::cleanPath(files.directory().absolutePath()), path("C/Docs"));
                files.selectFile(folder);
                static_cast<QDialog&>(files).done(QDialog::Accepted);
            })
            .act(Selecting([](TPageSelectForm&) {}));
        for (QAction* a : MenuItem(form, "Документ", "Сохранить как")->menu()->actions())
            if (a->text() == k.item)
                a->trigger();
        const QStringList expected = {u"R000.%1"_s.arg(k.extension), u"R001.%1"_s.arg(k.extension),
                                      u"R002.%1"_s.arg(k.extension)};
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), expected);
        for (const QString& f : expected)
            EXPECT_TRUE(fileBytes(folder + u'/' + f).startsWith(k.signature)) << f.toStdString();
        EXPECT_EQ(form.Doc().cmdHDPS(), 1);
    }
}

TEST_F(Printing, TheCurrentPageAsAPicture) {
    form_script::FormScript user;
    user.act(choosingFile(path("page.gif"))).act([&](QDialog& d) {
        auto& files = static_cast<QFileDialog&>(d);
        files.selectNameFilter(files.nameFilters().at(2));
        files.selectFile(path("page"));
        static_cast<QDialog&>(files).accept();
    });
    MenuItem(form, "Страница", "Сохранить как...")->trigger();
    EXPECT_TRUE(fileBytes(path("page.gif")).startsWith("GIF8"));
    MenuItem(form, "Страница", "Сохранить как...")->trigger();
    EXPECT_TRUE(fileBytes(path("page.jpg")).startsWith("\xFF\xD8"));
}

}  // namespace
