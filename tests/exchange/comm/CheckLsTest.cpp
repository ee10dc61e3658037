// The account-state check window driven as a user works it: the input checks, the request table, the
// package and its sending through the fake manager, the answer shown in the window and the statements
// window.
#include "CommFixture.h"
#include "core/data/Souz.h"
#include "exchange/comm/frmCheckLs.h"
#include "exchange/comm/frmScheta.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/Field.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/Printer.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/TextCodec.h"
#include "platform/zip/UnzipFiles.h"
#include "support/AccountCheckTables.h"
#include "support/FormScript.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// The two lines are parted by a CR LF, which the status panel drops without putting a space in its
// place, as the sending test expects.
const QString kAnswerText = QStringLiteral("Выписка по лицевому счету\r\nсформирована 16.12.2026");

// The check window of a test, freed at the end unless it closed itself.
struct CheckWindow {
    // QPointer becomes null when the form is destroyed by other hands. The destructor then deletes
    // a null pointer, which does nothing, so a window that freed itself is not freed twice.
    QPointer<TfrmCheckLs> form = new TfrmCheckLs;
    CheckWindow() { form->show(); }
    ~CheckWindow() { delete form.data(); }
    TfrmCheckLs* operator->() const { return form.data(); }
};

// The work folder with the request table and the package builder's table, and the fake manager that
// answers the first call with REZULT.TXT and, when asked, REZULT.ZIP.
struct AccountFolders : CommFolders {
    // Without answerPackage the manager brings only the text and the grid stays hidden; without
    // requestTable the sending has no table to fill and must fail.
    explicit AccountFolders(bool answerPackage = true, bool requestTable = true) {
        installManager();
        if (requestTable)
            accounttest::makeRequestTable(root(QStringLiteral("USERDKPP.DBF")), true);
        accounttest::makeMakerTable(root());
        QStringList names{QStringLiteral("REZULT.TXT")};
        if (answerPackage)
            names << QStringLiteral("REZULT.ZIP");
        // This must come before the real contents are written: answer() fills each named file with
        // its own name as a placeholder, and would overwrite a text or package laid there earlier.
        answer(names);
        // The text is laid down in the DOS code page 866, so the window shows readable Russian
        // only if it decodes the answer.
        commtest::writeFile(manager(QStringLiteral("ANSWER/REZULT.TXT")),
                            QByteArray::fromStdString(win::fromQString(kAnswerText, win::CodePage::Cp866)));
        if (answerPackage)
            accounttest::makeAnswerPackage(
                root(QStringLiteral("SCRATCH")), manager(QStringLiteral("ANSWER/REZULT.ZIP")),
                {{"12345678", "7701234567", "ООО \"Ромашка\"", "начислено 100", "уплачено 90"},
                 {"87654321", "7707654321", "АО \"Лютик\"", "", ""}});
    }
    // The request folders made under RECEIVE\QUEUE.
    QStringList requestFolders() const { return QDir(queue()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
};

// The scratch folders and list files of the sendings in the system's temporary folder.
QStringList scratchLeft() {
    // The temporary folder is shared with other programs and earlier runs, so tests compare this
    // list before and after a sending and do not expect it to be empty. AllEntries takes in the
    // folders as well as the list files.
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("~FR*.111"), QStringLiteral("~FR*.LST")},
                   QDir::AllEntries | QDir::NoDotAndDotDot);
}

TEST(CheckLs, TheWindowAsItOpens) {
    CommFolders f;
    CheckWindow w;
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Проверка состояния лицевого счета"));
    // In these masks a 9 permits a digit without requiring it, so a short code can be entered, and
    // its length is left for ValidateInput to check. The INN's leading "a" also admits a letter,
    // needed for the F of a foreign firm.
    EXPECT_EQ(w->edOkpo->editMask(), QStringLiteral("99999999;0; "));
    EXPECT_EQ(w->edInn->editMask(), QStringLiteral("a99999999999;0; "));
    EXPECT_EQ(w->edBeginDate->date(), QDate::currentDate());
    EXPECT_EQ(w->edEndDate->date(), QDate::currentDate());
    EXPECT_EQ(w->grLS->ItemIndex(), 0);
    EXPECT_EQ(w->grLS->Items().size(), 5);
    EXPECT_EQ(w->bnSendRequest->text(), QStringLiteral("&Сделать запрос - F6"));
    EXPECT_EQ(w->bnClose->text(), QStringLiteral("Выход - F10"));
    EXPECT_EQ(w->btnFromDoc->text(), QStringLiteral("Загрузить из:"));
    EXPECT_EQ(w->btnFromBase->text(), QStringLiteral("Базы организаций"));
    EXPECT_FALSE(w->grdMain->isVisible());
    EXPECT_FALSE(w->MyLabelRotate2->isVisible());
    EXPECT_EQ(FindCheckLsForm(), w.form.data());
    // The balances need no period: kinds 3 and 5 disable the dates.
    for (const auto& [kind, dates] :
         {std::pair{2, false}, std::pair{3, true}, std::pair{4, false}, std::pair{0, true}}) {
        // The index counts from zero, so 2 and 4 are the third and fifth kinds. Each is followed
        // by a kind that has a period, which shows that the dates are enabled again and not just
        // left as they were.
        w->grLS->SetItemIndex(kind);
        EXPECT_EQ(w->edBeginDate->isEnabled(), dates) << kind;
        EXPECT_EQ(w->edEndDate->isEnabled(), dates) << kind;
    }
}

TEST(CheckLs, ValidateInputSaysWhatIsWrongAndFocusesIt) {
    const struct {
        const char* okpo;
        const char* inn;
        int endAfterBegin;  // days
        int kind;
        // An index into the texts listed below; the order there must match these numbers.
        int text;  // -1: accepted
        // The object name of the field that must receive the focus, or null where it is not moved
        // to a field.
        const char* focus;
    } cases[] = {
        {"", "", 0, 0, 0, "edOkpo"},
        {"1234567", "", 0, 0, 2, "edOkpo"},
        {"12345678", "", 0, 0, -1, nullptr},
        {"", "F123456789", 0, 0, -1, nullptr},
        {"", "770123456789", 0, 0, -1, nullptr},
        {"", "123456789", 0, 0, 3, "edInn"},
        {"", "A123456789", 0, 0, 3, "edInn"},
        {"12345678", "", -1, 0, 1, "edBeginDate"},
        // Disabled for a balance, the dates are checked all the same; the focus cannot go there.
        {"12345678", "", -1, 2, 1, nullptr},
    };
    const QStringList texts{
        QStringLiteral("Необходимо заполнить поле ОКПО или ИНН"),
        QStringLiteral("Начальная дата должна быть меньше конечной."),
        QStringLiteral("Неверно заполнен код ОКПО\r(требуется 8 цифр!)"),
        QStringLiteral("Неверно заполнен код ИНН\r(10-12 цифр, для инофим первая - \"F\")")};
    CommFolders f;
    for (const auto& c : cases) {
        CheckWindow w;
        w->edOkpo->setValue(QString::fromLatin1(c.okpo));
        w->edInn->setValue(QString::fromLatin1(c.inn));
        // The end is counted from the begin date: 0 gives a period of one day, which is accepted,
        // and -1 an end before the beginning, which is refused.
        w->edEndDate->setDate(w->edBeginDate->date().addDays(c.endAfterBegin));
        w->grLS->SetItemIndex(c.kind);
        // Focus starts on a button that no check points to, so a move to the wrong field shows,
        // and so does a focus that should have stayed where it was.
        w->bnClose->setFocus();
        form_script::FormScript user;
        // A press is scripted only where a message is due; for accepted input the list of texts
        // must stay empty.
        if (c.text >= 0)
            user.press(QStringLiteral("OK"));
        const std::string what = std::string(c.okpo) + "/" + c.inn + "/" + std::to_string(c.endAfterBegin);
        EXPECT_EQ(w->ValidateInput(), c.text < 0) << what;
        EXPECT_EQ(user.texts(), c.text < 0 ? QStringList() : QStringList{texts[c.text]}) << what;
        if (c.focus) {
            EXPECT_EQ(w->focusWidget()->objectName().toStdString(), c.focus) << what;
        } else if (c.text >= 0) {
            // For the balance the date message appears, but a disabled field cannot take the
            // focus, so it is still on the button where the test put it.
            EXPECT_EQ(w->focusWidget(), w->bnClose) << what;
        }
    }
}

TEST(CheckLs, SendingFillsTheRequestTablePacksItQueuesItAndShowsTheAnswer) {
    for (const bool package : {true, false}) {
        // Each pass has a new work folder and an emptied queue, so the counts of one folder and
        // one request below hold for both passes.
        AccountFolders f(package);
        const QStringList scratchBefore = scratchLeft();
        CheckWindow w;
        w->edOkpo->setValue(QStringLiteral("12345678"));
        w->edInn->setValue(QStringLiteral("F123456789"));
        w->edBeginDate->setDate(QDate(2026, 1, 1));
        w->edEndDate->setDate(QDate(2026, 11, 30));
        // This kind disables the date fields, yet the dates set just before still reach K93 and
        // K96 of the record.
        w->grLS->SetItemIndex(4);
        w->cbRezervSumma->setChecked(true);
        form_script::FormScript user;
        QString whileSending;
        // The text is caught while the sending's window is open, because the answer has replaced
        // it by the time click() returns.
        user.act([&](QDialog&) { whileSending = w->Status->text(); }).letRun();
        w->bnSendRequest->click();
        EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
        EXPECT_EQ(whileSending, QStringLiteral("Отправка запроса"));

        // The request table's one record, the old one gone.
        TSouz table;
        table.SetNormalName(WorkDir + QStringLiteral("USERDKPP.DBF"));
        ASSERT_EQ(table.OpenWithRetry(), orDone);
        EXPECT_EQ(table.recordCount(), 1u);
        table.first();
        QStringList record;
        for (const char* field : {"OKPO", "INN", "K93", "K96", "K_VAL", "SP", "WHO"})
            record << table.fieldByName(QString::fromLatin1(field)).text();
        table.close();
        // The dates are stored as year, month and day without separators, so 1 January 2026 is
        // 20260101. The INN field is twelve characters wide: the ten of F123456789 are followed by
        // two blanks.
        EXPECT_EQ(record,
                  (QStringList{"12345678", "F123456789  ", "20260101", "20261130", "ALL", "AB", "R"}));

        // A new request folder with the package of the renamed table and the job file, queued as kind 2.
        const QStringList folders = f.requestFolders();
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(folders[0].startsWith(QStringLiteral("~FR")) &&
                    folders[0].endsWith(QStringLiteral(".000")))
            << folders[0].toStdString();
        // RequestDir is kept without the closing separator that StoredFolder puts at the end,
        // hence chopped(1).
        EXPECT_EQ(w->RequestDir, StoredFolder(f.queue(folders[0])).chopped(1));
        QStringList packed = ListZipFiles(f.queue(folders[0] + QStringLiteral("/DECL.ZIP")));
        // The order of the files inside the package does not matter, so the names are sorted
        // before they are compared.
        packed.sort();
        EXPECT_EQ(packed, (QStringList{"DK_PP.DBF", "JOB.TXT"}));
        ASSERT_EQ(RequestQueue().Count(), 1);
        EXPECT_EQ(RequestQueue().GetRequest(0)->Kind, 2);
        // The pointers themselves are compared: the window refers to the very request that the
        // queue holds, not to a copy.
        EXPECT_EQ(w->Request, RequestQueue().GetRequest(0));
        EXPECT_EQ(scratchLeft(), scratchBefore);

        // The answer: the text joined into the status panel; the table in the grid when it came.
        EXPECT_EQ(w->Status->text(), QStringLiteral("Выписка по лицевому счетусформирована 16.12.2026"));
        EXPECT_EQ(w->grdMain->isVisible(), package);
        EXPECT_EQ(w->MyLabelRotate2->isVisible(), package);
        if (!package)
            continue;
        EXPECT_TRUE(QFile::exists(f.root(QStringLiteral("RECEIVE/OTVET.DBF"))));
        // ASSERT stops the test here if the answer table was not opened, since the lines below go
        // through this pointer.
        ASSERT_NE(w->szAnswer, nullptr);
        EXPECT_EQ(w->szAnswer->recordCount(), 2u);
        TColumnsInf& columns = w->grdMain->Columns();
        // The answer rows also carry the texts of charges and payments, but the grid shows three
        // columns only; those texts belong to the statements window.
        ASSERT_EQ(columns.Count(), 3);
        EXPECT_EQ(columns.ColumnInfAt(0)->Caption, QStringLiteral("ОКПО"));
        EXPECT_EQ(columns.ColumnInfAt(1)->Caption, QStringLiteral("ИНН"));
        EXPECT_EQ(columns.ColumnInfAt(2)->Caption, QStringLiteral("Наименование организации"));
        w->szAnswer->first();
        EXPECT_EQ(w->szAnswer->fieldByName(QStringLiteral("NAME")).asString(),
                  QStringLiteral("ООО \"Ромашка\""));
    }
}

// Both failures come before the manager is started. Whatever had been made by then, the request
// folder and the scratch files, has to be gone, and the queue must stay empty.
TEST(CheckLs, AFailedSendingSaysSoAndLeavesNoFolderBehind) {
    const struct {
        bool requestTable;
        bool kindRecord;
        const char* message;
    } cases[] = {
        {false, true, "Невозможно открыть файл "},
        {true, false, "Ошибка индекса в файле настроек Коммуникаций."},
    };
    for (const auto& c : cases) {
        AccountFolders f(true, c.requestTable);
        // This runs after the fixture, because it replaces the builder's table made there with one
        // whose record does not fit this kind of request.
        if (!c.kindRecord)
            accounttest::makeMakerTable(f.root(), "0");
        const QStringList scratchBefore = scratchLeft();
        CheckWindow w;
        w->edOkpo->setValue(QStringLiteral("12345678"));
        form_script::FormScript user;
        user.press(QStringLiteral("OK"));
        w->bnSendRequest->click();
        EXPECT_EQ(user.pending(), 0u) << c.message;
        ASSERT_EQ(user.texts().size(), 1) << c.message;
        // Only the beginning is compared, since the message about the table goes on after these
        // words.
        EXPECT_TRUE(user.texts()[0].startsWith(QString::fromUtf8(c.message)))
            << user.texts()[0].toStdString();
        EXPECT_EQ(w->Status->text(), QStringLiteral("Отправка запроса невозможна")) << c.message;
        EXPECT_TRUE(f.requestFolders().isEmpty()) << c.message;
        EXPECT_EQ(scratchLeft(), scratchBefore) << c.message;
        EXPECT_EQ(RequestQueue().Count(), 0) << c.message;
        EXPECT_TRUE(f.calls().isEmpty()) << c.message;
    }
}

// PackRequest is called directly with a scratch folder and list made by hand, so that each of its
// two steps, the renaming and the packing, can be made to fail on its own.
TEST(CheckLs, PackingSaysWhatFailedAndAlwaysTakesTheListAndTheScratchFolder) {
    const struct {
        bool blockRename;
        const char* message;
    } cases[] = {{true, "Проблемы при переименовывании файла"}, {false, "Проблемы при упаковке запроса"}};
    for (const auto& c : cases) {
        CommFolders f;
        const QString scratch = f.root(QStringLiteral("SCRATCH/"));
        commtest::writeFile(scratch + QStringLiteral("USERDKPP.DBF"), "table");
        // A folder that is not empty already bears the new name, so the table can neither be
        // renamed to it nor simply replace it.
        if (c.blockRename)
            QDir().mkpath(scratch + QStringLiteral("DK_PP.DBF/inside"));
        const QString list = f.root(QStringLiteral("REQ.LST"));
        // The second name has no file behind it, and the folder set in RequestDir below does not
        // exist either, so when the renaming succeeds it is the packing that fails.
        commtest::writeFile(list, "USERDKPP.DBF\r\nMISSING.TXT\r\n");
        CheckWindow w;
        w->RequestDir = StoredFolder(f.root(QStringLiteral("NOT_MADE"))).chopped(1);
        QString raised;
        // The exception's text is kept for the comparison. If nothing is thrown, raised stays
        // empty and the check fails.
        try {
            w->PackRequest(StoredFolder(scratch), StoredPath(list));
        } catch (const std::exception& e) {
            raised = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(raised, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(list)) << c.message;
        // In the renaming case the table still had this name when the failure came, so its absence
        // shows that the scratch folder was cleared before the exception got out.
        EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("USERDKPP.DBF"))) << c.message;
    }
}

TEST(CheckLs, F6SendsF10AndEscClose) {
    CommFolders f;
    {
        CheckWindow w;
        form_script::FormScript user;
        // The fields are empty, so F6 ends in the message about the missing codes. That is enough
        // to prove that the key leads to the sending, without a manager.
        user.press(QStringLiteral("OK"));
        QTest::keyClick(w.form.data(), Qt::Key_F6);
        EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Необходимо заполнить поле ОКПО или ИНН")});
    }
    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Escape}) {
        CheckWindow w;
        QTest::keyClick(w.form.data(), key);
        // The closed form is read straight after the key, while the object must still exist; it is
        // no longer found by FindCheckLsForm, though.
        EXPECT_FALSE(w->isVisible()) << key;
        EXPECT_EQ(FindCheckLsForm(), nullptr) << key;
    }
}

TEST(CheckLs, TheStatementsWindowShowsTheAnswersTextsAsTheyStand) {
    CommFolders f;
    accounttest::makeAnswerTable(f.root(),
                                 {{"12345678", "7701234567", "ООО", "начислено 100\r\nпени 5", ""}});
    TSouz answer;
    answer.SetNormalName(WorkDir + QStringLiteral("OTVET.DBF"));
    answer.NeedTranslate = true;
    ASSERT_EQ(answer.OpenWithRetry(), orDone);
    // ShowAccounts receives the table and no record number, so the table is placed on its record
    // first.
    answer.first();
    vcl::Printer& printer = vcl::Printer::instance();
    // The printer is one object for the whole program. It is set to landscape on purpose, so that
    // portrait at the end can only come from the statements window.
    vcl::DeviceMode landscape = printer.deviceMode();
    landscape.orientation = vcl::DMORIENT_LANDSCAPE;
    printer.setDeviceMode(landscape);
    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Escape}) {
        TfrmScheta statements;
        form_script::FormScript user;
        QString charges, payments;
        bool onTop = false, noWrap = false, printButtons = false;
        user.act([&](QDialog&) {
            charges = statements.mLC_N->toPlainText();
            payments = statements.mLC_P->toPlainText();
            onTop = statements.windowFlags() & Qt::WindowStaysOnTopHint;
            noWrap = statements.mLC_N->lineWrapMode() == QPlainTextEdit::NoWrap;
            printButtons = statements.btnPrintP->text() == QStringLiteral("Печать платежей-F4") &&
                           statements.btnPrintN->text() == QStringLiteral("Печать начислений-F5");
            // The print buttons do nothing; the window stays.
            QTest::keyClick(&statements, Qt::Key_F4);
            QTest::keyClick(&statements, Qt::Key_F5);
            // With Shift held the key must not close the window; the same key alone, two lines
            // below, does. Were the window to close here, the visibility check in between would
            // fail.
            QTest::keyClick(&statements, key, Qt::ShiftModifier);
            EXPECT_TRUE(statements.isVisible());
            QTest::keyClick(&statements, key);
        });
        statements.ShowAccounts(answer);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_FALSE(statements.isVisible()) << key;
        EXPECT_EQ(statements.windowTitle(), QStringLiteral("Состояние счетов организации"));
        // The CR LF of the table comes back as a single line feed from the text box, and the empty
        // payments text is replaced by the words Нет информации.
        EXPECT_EQ(charges, QStringLiteral("начислено 100\nпени 5"));
        EXPECT_EQ(payments, QStringLiteral("Нет информации"));
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(noWrap);
        EXPECT_TRUE(printButtons);
        EXPECT_EQ(printer.deviceMode().orientation, vcl::DMORIENT_PORTRAIT);
    }
    answer.close();
}

}  // namespace
