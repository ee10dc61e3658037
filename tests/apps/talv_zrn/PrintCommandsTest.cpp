// The print commands of the running program over the print bridge's fake outside programs: the main
// window's "Настройка печати" with its items and "Остальные документы", the contracts register's print,
// the hidden "Временная неполная декларация", and the print of a document window with the sheets the
// old print module printed marked.
#include "DeclarationPrintSetup.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/win/IniFile.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/PrintFakes.h"
#include "support/RealProgram.h"
#include "support/TempDir.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's folders with the print programs in place: the module, the library with one print form
// of its own ("010"), the print program with one document type, and qorcdoc.
class PrintPrograms {
  public:
    PrintPrograms() : fakes(folders.program(), QString::fromStdString(logs_.path())) {
        fakes.installModule(QStringLiteral(TALV_FAKE_PAGEJOB));
        fakes.installLibrary(QStringLiteral(TALV_FAKE_TREPORT));
        fakes.installProgram(u"qorprint"_s);
        fakes.installProgram(u"qorcdoc"_s);
        QDir(folders.program()).mkpath(u"SAMPLES"_s);
        win::IniFile(folders.program(u"SAMPLES/PRNDOCS.INI"_s))
            .writeString(u"010"_s, u"DESCRIPTION"_s, u"ТД"_s);
        win::IniFile types(folders.program(u"qorprint/qorprint.ini"_s));
        types.writeString(u"DocTypes"_s, u"1"_s, u"GTD"_s);
        types.writeString(u"GTD"_s, u"Caption"_s, u"GTD"_s);
    }

    testsupport::ProgramFolders folders;

  private:
    testsupport::TempDir logs_;

  public:
    testsupport::PrintFakes fakes;
};

QAction* printSetupItem(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST(PrintCommands, TheMainWindowsPrintItemsReachTheirPrintPrograms) {
    PrintPrograms p;
    form_script::FormScript user;
    user.letRun()
        .act([](QDialog& range) {
            for (QPushButton* b : range.findChildren<QPushButton*>())
                if (b->text().contains(u"Выбрать"_s))
                    b->click();
        })
        .press(u"Да"_s);
    QString window;
    p.folders.run([&](TMainFormTalvir& main) {
        window = QString::number(main.PrintLibrary.Window);
        QMenu* setup = main.Item(u"mnuPrintSetup"_s)->menu();
        ASSERT_NE(setup, nullptr);
        // The print program's document type, the library's print form, the module's own set-up.
        for (const QString& item : {u"GTD"_s, u"ТД"_s, u"Остальные документы"_s}) {
            QAction* action = printSetupItem(setup, item);
            ASSERT_NE(action, nullptr) << item.toStdString();
            action->trigger();
        }
        main.Item(u"mnuBrokDogReestr"_s)->trigger();
        main.Item(u"mnuVCL_ZRN"_s)->trigger();
        main.Item(u"mnuExit"_s)->trigger();
    });
    const QString work = StoredFolder(p.folders.work());
    const QString task = work + u"CORVANTA.INI"_s;
    EXPECT_EQ(p.fakes.programCalls(u"qorprint"_s), QStringList{u"1:"_s + task});
    const QString setupTask = p.fakes.programTask(u"qorprint"_s);
    for (const QString& line : {u"\r\nSetup=1\r\n"_s, u"\r\ndatabase="_s + work + u"\r\n"_s,
                                u"\r\ndoctype=-01\r\n"_s, u"\r\nrecno=1\r\n"_s})
        EXPECT_TRUE(setupTask.contains(line)) << line.toStdString() << " in " << setupTask.toStdString();

    const QStringList library = p.fakes.libraryLog();
    ASSERT_EQ(library.size(), 2);
    EXPECT_TRUE(library[0].startsWith(u"FREInitialize\t"_s + window + u"\t"_s)) << library[0].toStdString();
    EXPECT_EQ(library[1],
              u"PrintDocSetup\t"_s + window + u"\t010\tDATAPATH="_s + work + u";QUERY='RECNO()==1';\t1"_s);

    // "Остальные документы", then the register, and the dispatcher's farewell at the end of the run.
    EXPECT_EQ(p.fakes.moduleCommands(), (QStringList{"start", "1", "5", "2", "1", "7", "6"}));
    EXPECT_TRUE(p.fakes.moduleFields(5).contains(
        u"FileName="_s + StoredFolder(p.folders.program(u"ARCHIV"_s)) + u"ARCH_DOG.DBF"_s))
        << p.fakes.moduleFields(5).join(u' ').toStdString();

    // qorcdoc got a fresh task file of its own, without a job in it.
    EXPECT_EQ(p.fakes.programCalls(u"qorcdoc"_s), QStringList{u"1:"_s + task});
    const QString fresh = p.fakes.programTask(u"qorcdoc"_s);
    EXPECT_TRUE(fresh.startsWith(u"[PrintTask]\r\nIniFile="_s)) << fresh.toStdString();
    EXPECT_FALSE(fresh.contains(u"doctype"_s)) << fresh.toStdString();
}

TEST(PrintCommands, ADocumentWindowsPrintMarksTheSheetsTheModulePrinted) {
    PrintPrograms p;
    p.fakes.setEnv("FAKE_PAGEJOB_PRINTDATA", u"#1"_s);
    testsupport::writeDeclarationPrintOptions(p.folders);
    form_script::FormScript user;
    user.letRun().press(u"Да"_s);
    uint8_t before = 0xFF, after = 0;
    p.folders.run([&](TMainFormTalvir& main) {
        testsupport::makeDeclarationPrintTables(p.folders);
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        before = window->CurrentDocument()->GetStatus();
        for (const char* item : {"mnuPrintDoc", "mnuPrintList"}) {
            QAction* print = window->findChild<QAction*>(QString::fromLatin1(item));
            ASSERT_NE(print, nullptr) << item;
            // Unchanged since it came (the printed mark changes it): the print does not save it into the
            // archive first.
            window->CurrentDocument()->SetModified(false);
            print->trigger();
        }
        after = window->CurrentDocument()->GetStatus();
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_FALSE(before & asPrinted);
    EXPECT_TRUE(after & asPrinted);
    EXPECT_EQ(p.fakes.moduleCommands(), (QStringList{"start", "1", "3", "2", "4", "1", "3", "2", "4", "6"}));
    for (int line : {2, 6}) {
        const QStringList job = p.fakes.moduleFields(line);
        EXPECT_TRUE(job.contains(u"NdxExt=0"_s) && job.contains(u"iRecNo=0"_s))
            << job.join(u' ').toStdString();
    }
}

// A cargo declaration whose first goods item is "общий": after its print the user is asked about the goods
// list, and "Да" prints it through the print program, here the real one with the build's forms, into the
// PDF its test-only setting names.
TEST(PrintCommands, TheGoodsListOfACommonGoodsItemIsPrintedOnYes) {
    PrintPrograms p;
    const QString exe = p.folders.program(u"qorprint/qorprint.exe"_s);
    QFile::remove(exe);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALV_QORPRINT), exe));
    // It takes the task's folders for what they are: each of them is there.
    QDir(p.folders.program()).mkpath(u"APPS"_s);
    QDir(p.folders.program()).mkpath(u"SAMPLES/QORPRINT"_s);
    for (const QString& file : QDir(QStringLiteral(TALV_QORPRINT_FORMS)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(TALV_QORPRINT_FORMS "/") + file, p.folders.program(u"SAMPLES/QORPRINT/"_s + file));
    const QString pdf = p.folders.work(u"goods.pdf"_s);
    const QByteArray savedPdf = qgetenv("QORPRINT_PDF");
    qputenv("QORPRINT_PDF", pdf.toUtf8());
    testsupport::writeDeclarationPrintOptions(p.folders);
    form_script::FormScript user;
    user.letRun().press(u"Да"_s).press(u"Да"_s);
    p.folders.run([&](TMainFormTalvir& main) {
        testsupport::makeDeclarationPrintTables(p.folders, {{"G330", 'C', 1}});
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        // The first goods item marked as "общий" goods.
        TArcDocument* declaration = window->CurrentDocument();
        declaration->SetCurrentItem(1);
        auto* item = dynamic_cast<TAdditionList*>(declaration->CurrentItem());
        ASSERT_NE(item, nullptr);
        item->Good()->CommonGood()->SetText(u"1"_s);
        // Printed as it is, not saved into the archive first.
        declaration->SetModified(false);
        QAction* print = window->findChild<QAction*>(u"mnuPrintDoc"_s);
        ASSERT_NE(print, nullptr);
        print->trigger();
        main.Item(u"mnuExit"_s)->trigger();
    });
    qputenv("QORPRINT_PDF", savedPdf);
    EXPECT_EQ(user.pending(), 0u);
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    const QString printed = read.getAllText(0).text().simplified();
    EXPECT_TRUE(printed.contains(u"Перечень товаров"_s)) << printed.toStdString();
}

}  // namespace
