// The account-state check reached in the running program as a user reaches it: "Удаленный контроль" →
// "Запрос лицевого счета" opens the window, which follows the documents the main window shows, takes the
// codes of a document's organisation, and goes with the main window; a queued answer of kind 2 opens it in
// answer mode from "Отложенные запросы".
#include "core/data/Souz.h"
#include "core/text/PathText.h"
#include "exchange/comm/frmCheckLs.h"
#include "exchange/comm/frmRequestQueue.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/TextCodec.h"
#include "support/AccountCheckTables.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "support/RequestQueueTable.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Creates the missing parent folders first, so a caller can name a file in a request folder that
// does not exist yet. An existing file is replaced, not appended to.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The lambda drives the program and only records what it saw; the comparisons follow once run has
// returned. A failed ASSERT inside the lambda leaves just the lambda, so the recorded values start
// out as false or empty and the checks below then fail too.
TEST(AccountCheckProgram, TheMenuItemOpensTheCheckThatFollowsTheDocumentsAndGoesWithTheMainWindow) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    // The answer to the question that mnuExit raises at the end of the lambda.
    user.press(QStringLiteral("Да"));
    bool itemHidden = false, opened = false;
    QStringList documentsBefore, documentsAfter;
    QString fromDocument, caption;
    // A QPointer turns null when its object is destroyed, so the window can still be asked about
    // after the main window has gone. A plain pointer could dangle there.
    QPointer<TfrmCheckLs> check;
    folders.run([&](TMainFormTalvir& main) {
        itemHidden = !main.Item(QStringLiteral("ItemCheckLS"))->isVisible();
        main.Item(QStringLiteral("ItemCheckLS"))->trigger();
        check = FindCheckLsForm();
        ASSERT_NE(check, nullptr);
        opened = check->isVisible();
        for (int i = 0; i < check->cbFromDoc->count(); ++i)
            documentsBefore << check->cbFromDoc->itemText(i);
        // The combo box is read on both sides of this call, so the entry found afterwards can only
        // come from the declaration opened here.
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < check->cbFromDoc->count(); ++i)
            documentsAfter << check->cbFromDoc->itemText(i);
        TFirmLabel* firm = window->CurrentDocument()->GetAccountFirm();
        ASSERT_NE(firm, nullptr);
        firm->Inn->SetText(QStringLiteral("7701234567"));
        firm->Okpo->SetText(QStringLiteral("12345678"));
        // The script holds a single answer, the one for leaving the program, so the document is
        // marked unmodified to keep a question about saving out of the way.
        window->CurrentDocument()->SetModified(false);
        check->btnFromDoc->click();
        fromDocument = check->edInn->value().trimmed() + u'/' + check->edOkpo->value();
        // Taken while the declaration's window is still open; after the exit there would be no
        // shown document to ask.
        caption = ShownDocumentCaption(0);
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(itemHidden);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(documentsBefore.isEmpty());
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(documentsAfter.size(), 1);
    EXPECT_EQ(documentsAfter[0], caption);
    EXPECT_EQ(fromDocument, QStringLiteral("7701234567/12345678"));
    // The main window's close closed it.
    EXPECT_TRUE(check.isNull() || !check->isVisible());
    EXPECT_EQ(FindCheckLsForm(), nullptr);
}

TEST(AccountCheckProgram, AQueuedAnswerOfKindTwoOpensTheCheckInAnswerMode) {
    testsupport::ProgramFolders folders;
    // The trailing slash matters: the file names below are appended to this string directly.
    const QString request = folders.work(QStringLiteral("RECEIVE/QUEUE/R2/"));
    writeBytes(request + QStringLiteral("DECL.ZIP"), "package");
    writeBytes(request + QStringLiteral("REZULT.TXT"),
               QByteArray::fromStdString(
                   win::fromQString(QStringLiteral("Ответ\r\nполучен"), win::CodePage::Cp866)));
    accounttest::makeAnswerPackage(
        folders.work(QStringLiteral("SCRATCH")), request + QStringLiteral("REZULT.ZIP"),
        {{"12345678", "7701234567", "ООО \"Ромашка\"", "начислено 100", "уплачено 90"}});
    // One queued request whose third value, "2", is the kind. Its folder is written in the stored
    // form, the same form the check's RequestDir is compared with at the end.
    testsupport::makeRequestQueueTable(folders.work(QStringLiteral("RQ_QUEUE.DBF")).toStdString(),
                                       {{StoredFolder(request).toStdString(), "4712", "2", "20261216",
                                         "09:00:00", "20261216", "09:30:00", "T", "F"}});
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Просмотреть"));
    bool answerMode = false, gridShown = false, unpacked = false;
    QString status, requestDir, name;
    // Runs while the queue window is open. The check is looked up with a plain if, so that actExit
    // is still reached when it did not open; the flags then keep their false values and fail the
    // test below.
    user.act([&](QDialog& d) {
        auto* queue = qobject_cast<TfrmRequestQueue*>(&d);
        ASSERT_NE(queue, nullptr);
        queue->dgQueue->SetRow(1);
        queue->actViewRes->trigger();
        if (TfrmCheckLs* check = FindCheckLsForm()) {
            answerMode = check->AnswerMode;
            requestDir = check->RequestDir;
            gridShown = check->grdMain->isVisible();
            // The test puts only the package into the request folder, so a table under WORK shows
            // that opening the answer unpacked it.
            unpacked = QFile::exists(request + QStringLiteral("WORK/OTVET.DBF"));
            status = check->Status->text();
            if (check->szAnswer && check->szAnswer->active()) {
                check->szAnswer->first();
                name = check->szAnswer->FieldAsTrimString(QStringLiteral("NAME"));
            }
        }
        queue->actExit->trigger();
    });
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) { main.Item(QStringLiteral("mnuExit"))->trigger(); });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(answerMode);
    // The backslash is added so that the comparison holds whether or not RequestDir ends in one.
    EXPECT_EQ(AddBackslash(requestDir), StoredFolder(request));
    EXPECT_TRUE(gridShown);
    // The line break between the two lines of REZULT.TXT is dropped with nothing put in its place,
    // so the words run together.
    EXPECT_EQ(status, QStringLiteral("Ответполучен"));
    EXPECT_EQ(name, QStringLiteral("ООО \"Ромашка\""));
    EXPECT_TRUE(unpacked);
    EXPECT_EQ(FindCheckLsForm(), nullptr);
}

}  // namespace
