/*
 * Checks the link to an external classifier program at three levels: the binary record, the texts
 * for start errors, and a whole request between two processes. For the last one the fixture writes
 * a shell script that starts this same test binary again, filtered to FakeClassifier.Serve, which
 * answers through win::sendCopyData. The request goes out from SelectCommodityCode, and the answer
 * is back in the link before that call returns. With the built-in search switched on, a callback
 * given to SetFastFind supplies the code instead of a second process.
 */
#include "ui/shell/ClassifierLink.h"

#include "ShellTestSupport.h"
#include "core/settings/SetGroupsDocs.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CopyData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

TEST(ClassifierRecordTest, RoundTripAndOnlyTheRecordsOwnSize) {
    const TClassifierRecord record{77, kClassifierRequestMark, QStringLiteral("Автомобили"),
                                   QStringLiteral("8703")};
    // The length bytes at 8 and 264 lie 256 apart: one byte of length and room for 255 characters.
    // The ten Cyrillic letters give a length of 10, so the text is held in a single-byte encoding;
    // UTF-8 would take 20.
    const QByteArray bytes = EncodeClassifierRecord(record);
    ASSERT_EQ(bytes.size(), 776);
    EXPECT_EQ(quint8(bytes[4]), 0x66);
    EXPECT_EQ(quint8(bytes[8]), 10);   // the name's length byte
    EXPECT_EQ(quint8(bytes[264]), 4);  // the code's
    const std::optional<TClassifierRecord> back = DecodeClassifierRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Window, 77u);
    EXPECT_EQ(back->Name, record.Name);
    EXPECT_EQ(back->Code, record.Code);
    // Decoding demands the exact size: 775 and 777 bytes both give no record.
    EXPECT_FALSE(DecodeClassifierRecord(bytes.left(775)));
    EXPECT_FALSE(DecodeClassifierRecord(bytes + '\0'));
    // A code longer than its field is cut to 255 characters.
    const QByteArray longCode = EncodeClassifierRecord({1, 0, {}, QString(300, u'9')});
    EXPECT_EQ(DecodeClassifierRecord(longCode)->Code.size(), 255);
}

TEST(ClassifierRecordTest, StartErrorsByCode) {
    // Codes 2 and 3 share one reason, and so do 8 and 14. Code 31 has no reason of its own, so its
    // text ends after the number.
    const std::pair<int, const char*> cases[] = {
        {2, "Ошибка запуска ТН ВЭД (2) - исполняемый файл не найден"},
        {3, "Ошибка запуска ТН ВЭД (3) - исполняемый файл не найден"},
        {4, "Ошибка запуска ТН ВЭД (4) - слишком много открытых файлов"},
        {5, "Ошибка запуска ТН ВЭД (5) - нет доступа к исполняемому файлу"},
        {8, "Ошибка запуска ТН ВЭД (8) - недостаточно памяти для запуска программы"},
        {14, "Ошибка запуска ТН ВЭД (14) - недостаточно памяти для запуска программы"},
        {11, "Ошибка запуска ТН ВЭД (11) - исполняемый файл может быть разрушен"},
        {31, "Ошибка запуска ТН ВЭД (31)"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ClassifierStartErrorText(code), QString::fromUtf8(text));
}

TEST(ClassifierLinkTest, AnAnswerNobodyWaitsForIsRefused) {
    TClassifierLink link(5);
    win::CopyDataBlock block;
    // The block has a decodable record, the link's own number 5 and a real process id; what it
    // lacks is a request in progress. The refusal is 0, and the last code stays empty.
    block.tag = ctCodeRequest;
    block.data = EncodeClassifierRecord({5, 0, QStringLiteral("x"), QStringLiteral("1")});
    block.peerPid = QCoreApplication::applicationPid();
    EXPECT_EQ(link.HandleBlock(block), 0);
    EXPECT_TRUE(link.LastClassifierCode.isEmpty());
    block.tag = 9;
    EXPECT_EQ(link.HandleBlock(block), 1);  // other tags are answered and ignored
}

// The fake classifier: this test program started again by the NOMIKON32.EXE script of the test below.
TEST(FakeClassifier, Serve) {
    // Without the variable the test skips itself, so an ordinary run of the suite does not sit in
    // the event loop below.
    if (qEnvironmentVariableIsEmpty("TALV_FAKE_CLASSIFIER"))
        GTEST_SKIP() << "runs as the classifier of ClassifierLink.*";
    // The prefix is 8 characters long, so "/TALVIR=4242" yields 4242. The answer goes to the
    // receiver whose name is built from this number.
    quint32 id = 0;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QLatin1String("/TALVIR=")))
            id = a.mid(8).toUInt();
    QEventLoop loop;
    win::CopyDataReceiver window(ClassifierWindowName(), [&](const win::CopyDataBlock& b) -> qint64 {
        if (b.tag == ctProbe)
            return ctProbe;
        if (b.tag == ctClosing) {
            // The name is relative, so the mark lands in the working directory. The test looks for
            // it in the nomikon folder, which means the link has to start the program with that
            // folder as the current one.
            QFile mark(QStringLiteral("closed"));
            mark.open(QIODevice::WriteOnly);
            loop.quit();
            return 1;
        }
        const std::optional<TClassifierRecord> request = DecodeClassifierRecord(b.data);
        if (!request || request->Mark != kClassifierRequestMark)
            return 2;
        // 8471 is completed to ten digits and other codes come back as sent. A second request with
        // 8471300000 therefore returns an unchanged code.
        const QString code =
            request->Code == QLatin1String("8471") ? QStringLiteral("8471300000") : request->Code;
        // Sent from inside the handler, before its own return, so the link receives the answer
        // while its request is still being handled here.
        win::sendCopyData(ClassifierAnswerReceiverName(id), 0, ctCodeRequest,
                          EncodeClassifierRecord({id, 0, QStringLiteral("Машины вычислительные"), code}));
        return 1;
    });
    ASSERT_TRUE(window.listen());
    // Ends the process after 15 seconds if the closing message never comes.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
}

class ClassifierLink : public shelltest::ShellTest {
  protected:
    ClassifierLink() {
        const QString folder = path(QStringLiteral("nomikon"));
        QDir().mkpath(folder);
        const QString script = folder + QStringLiteral("/NOMIKON32.EXE");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // exec replaces the shell with the test binary, and "$@" hands on the arguments, the
        // /TALVIR= number among them.
        f.write("#!/bin/sh\nexec env TALV_FAKE_CLASSIFIER=1 '" +
                QCoreApplication::applicationFilePath().toUtf8() +
                "' --gtest_filter=FakeClassifier.Serve \"$@\"\n");
        f.close();
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        Settings()->SetTNVED->UseTNVED->Value = true;
        Settings()->SetTNVED->TnVedDir->Value = ProgramDir + QStringLiteral("nomikon\\");
    }
    // The file is made by another process, so it is polled every 10 ms for at most 5 seconds. The
    // last check counts a file that appears right at the limit.
    bool waitFor(const QString& file) {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(file) && clock.elapsed() < 5000)
            QThread::msleep(10);
        return QFile::exists(file);
    }
};

TEST_F(ClassifierLink, TheStartedClassifierAnswersDuringTheRequestAndIsToldOfTheEnd) {
    TClassifierLink link(4242);
    ASSERT_TRUE(link.Listen());
    TValue code(QStringLiteral("tzGR33"), nullptr, {QStringLiteral("G33")});
    code.SetText(QStringLiteral("8471"));
    int called = 0;
    link.SelectCommodityCode(&code, [&] { ++called; });
    EXPECT_EQ(code.GetText(), QStringLiteral("8471300000"));
    EXPECT_EQ(link.LastClassifierCode, QStringLiteral("8471300000"));
    EXPECT_EQ(link.LastClassifierName, QStringLiteral("Машины вычислительные"));
    EXPECT_EQ(called, 1);
    // Known now: the second request goes at once; an unchanged code still calls back.
    code.SetModified(false);
    link.SelectCommodityCode(&code, [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(code.Modified());
    link.CloseClassifier();
    EXPECT_TRUE(waitFor(path(QStringLiteral("nomikon/closed"))));
}

TEST_F(ClassifierLink, WithTheBuiltInSearchOnlyTheSearchIsAsked) {
    Settings()->SetTNVED->TNVEDPrikOnly->Value = true;
    QStringList asked;
    QString chosenAdd = QStringLiteral("000");
    TClassifierLink::SetFastFind([&](const QString& text, bool codeOnly, QString& c, QString& a, QString& n) {
        asked << QStringLiteral("%1 %2").arg(text).arg(codeOnly);
        c = QStringLiteral("870321109");
        a = chosenAdd;
        n = QStringLiteral("Автомобили");
        return true;
    });
    TClassifierLink link(4243);
    TValue code(QStringLiteral("tzGR33"), nullptr, {QStringLiteral("G33")});
    TValue addCode(QStringLiteral("tzGR330"), nullptr, {QStringLiteral("G330")});
    // The code's change handling already sees the additional code of the row chosen.
    QString seenWithCode;
    code.OnChange = [&](TValue*) { seenWithCode = addCode.GetText(); };
    code.SetText(QStringLiteral("8703  "));
    addCode.SetText(QStringLiteral("Автомобили"));
    // The additional code has to be written before the code: OnChange runs while the code is being
    // set and must read "000", not the old text.
    link.SelectCommodityCodeFor(&code, nullptr, &addCode);
    EXPECT_EQ(code.GetText(), QStringLiteral("870321109"));
    EXPECT_EQ(addCode.GetText(), QStringLiteral("000"));
    EXPECT_EQ(seenWithCode, QStringLiteral("000"));
    // A row without an additional code keeps the item's; the plain request writes the code alone.
    chosenAdd.clear();
    addCode.SetText(QStringLiteral("001"));
    code.SetText(QStringLiteral("1"));
    link.SelectCommodityCodeFor(&code, nullptr, &addCode);
    EXPECT_EQ(addCode.GetText(), QStringLiteral("001"));
    chosenAdd = QStringLiteral("000");
    code.SetText(QStringLiteral("2"));
    link.SelectCommodityCode(&code, nullptr);
    EXPECT_EQ(addCode.GetText(), QStringLiteral("001"));
    // The text reaches the search trimmed, "8703  " as "8703"; the 0 after it is codeOnly being
    // false.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("8703 0"), QStringLiteral("1 0"), QStringLiteral("2 0")}));
    // The callback is static and refers to local variables of this test, so it is removed before
    // they go out of scope.
    TClassifierLink::SetFastFind({});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nomikon/closed"))));
}

}  // namespace
