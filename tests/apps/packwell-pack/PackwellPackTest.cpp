/*
 * Runs the packet tool as a separate process and reads its output back through
 * updater::ReadPacketFile, so writer and reader are checked against each other. One test reads the
 * packet in the shared demo folder; the other builds a folder of its own, where order matters: a
 * key pair is made first, its public half goes into Packwell.ini, and only then can a packet be
 * sealed that the reader accepts. The refusals are told apart by the tool's exit code, 1 for input
 * it cannot seal and 2 for too few arguments.
 */
#include "updater/PacketFile.h"

#include "platform/rtl/Questions.h"
#include "support/MadeDemoFolder.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kTool = QStringLiteral(TALV_BINARY_DIR "/apps/packwell-pack/packwell-pack");

struct ToolRun {
    // Stays -1 when the tool does not start, crashes or overruns its time, so it matches none of
    // the codes 0, 1 and 2 the tests expect.
    int code = -1;
    QString errors;
};

// The names in args are relative and resolve against folder, which is the tool's working
// directory. A failed run is not reported here but shows in the returned code.
ToolRun packwellPack(const QString& folder, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(kTool, args);
    ToolRun r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray firstLine(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
}

TEST(PackwellPack, MakeDemosPacketReadsBackAcceptedWithItsDescription) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    rtl::ScriptedQuestioner user;
    const auto packet = updater::ReadPacketFile(demo.dir.filePath("DEMO.pack"), demo.dir.filePath("Packwell.ini"));
    ASSERT_TRUE(packet);
    EXPECT_EQ(user.questions().size(), 0u);
    EXPECT_EQ(packet->packet().ver_update, "2.00.17.01");
    EXPECT_EQ(packet->packet().registry, "Software\\brightmoor");
    EXPECT_TRUE(packet->packet().updatesProgram);
    EXPECT_EQ(packet->packet().noteLines.value(0), QStringLiteral("Демонстрационный пакет обновления."));
    EXPECT_TRUE(QFile::exists(demo.dir.filePath("DEMO.pack.sig")));
}

TEST(PackwellPack, MakesKeysAndPacketsAndRefusesWhatItCannotSeal) {
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    ASSERT_EQ(packwellPack(folder, {"keys", "p.key", "p.pub"}).code, 0);
    // In Qt's permission bits 0x0070 is the group and 0x0007 is everyone else, so a key file
    // readable by its group (0x0040) would leave a non-zero result.
    EXPECT_EQ(QFile::permissions(folder + "/p.key") & 0x0077, 0);  // nobody but its owner reads the secret
    const QByteArray key = QByteArray("k").repeated(240);
    testsupport::writeFile(folder + "/Packwell.ini",
                           "[Packet]\r\nKey=" + key + "\r\nPublicKey=" + firstLine(folder + "/p.pub") + "\r\n");
    testsupport::writeFile(folder + "/SRC/talv_zrn", "program");
    testsupport::writeFile(folder + "/d.txt", "[ver_updater]=1.4\r\n[ver_update]=2.00.17.02\r\n");
    // One byte more than the 2484 that the tool's message has to name.
    testsupport::writeFile(folder + "/long.txt", QByteArray(2485, 'x'));

    EXPECT_EQ(packwellPack(folder, {"d.txt", "SRC", "OUT.pack", "p.key"}).code, 0);
    rtl::ScriptedQuestioner user;
    const auto packet = updater::ReadPacketFile(folder + "/OUT.pack", folder + "/Packwell.ini");
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->packet().ver_update, "2.00.17.02");

    const ToolRun tooLong = packwellPack(folder, {"long.txt", "SRC", "LONG.pack", "p.key"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_TRUE(tooLong.errors.contains(u"2484")) << tooLong.errors.toStdString();
    // A refused packet must not leave a file behind under the output name.
    EXPECT_FALSE(QFile::exists(folder + "/LONG.pack"));

    ASSERT_EQ(packwellPack(folder, {"keys", "q.key", "q.pub"}).code, 0);
    EXPECT_EQ(packwellPack(folder, {"d.txt", "SRC", "Q.pack", "q.key"}).code, 1);  // not the settings' pair
    EXPECT_EQ(packwellPack(folder, {"d.txt", "SRC"}).code, 2);
}

}  // namespace
