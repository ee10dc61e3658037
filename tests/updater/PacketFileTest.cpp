/*
 * Writes packet files, both with WritePacket and byte by byte, and checks what ReadPacketFile
 * returns and which messages it shows. A packet is a 6-byte prefix, a header of enciphered
 * description plus digest, and a body; its signature lies in a separate file. The raw helpers make
 * broken packets the writer would not produce, while the fixture makes signed ones from a small
 * source folder. Reading goes through a scripted user, so that a refusal is judged by its messages
 * as well as by the missing packet.
 */
#include "updater/Coding.h"
#include "updater/PacketFile.h"
#include "updater/PacketSignature.h"
#include "updater/PacketWriter.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Questions.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

#include <QtEndian>

#include "Cp1251Text.h"

#include <gtest/gtest.h>

namespace {

using namespace updater;

// 60 characters repeated four times make 240, the length the settings file must hold: 239 and 241
// are refused in the last test.
const QByteArray kKey = QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx").repeated(4);
const QString kDamaged = QStringLiteral("Нарушена целостность пакета. Дальнейшая работа с пакетом невозможна.");
const QString kUnknown = QStringLiteral("Неизвестная версия пакета.");

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

using updater_tests::cp1251;

// The note comes last, so the extra text lengthens it and nothing else. Each character is one byte
// in Windows-1251, which lets callers count characters to reach a size in bytes.
QByteArray accepted(const QString& extra = QString()) {
    return cp1251(QStringLiteral("[ver_updater]=1.4\r\n[ver_update]=2.00.17.01\r\n[note]=Новая версия") + extra);
}

// A packet file of the given parts; the sizes are the real ones unless given.
void writeRaw(const QString& path, const QByteArray& header, const QByteArray& body, int length = -1,
              qint64 stated = -1) {
    // The prefix holds the header length in two bytes and the size of the whole file in four, both
    // little-endian. A 40-byte header with the body "body" gives 40 and 6 + 40 + 4 = 50. Passing a
    // length or a stated size puts a wrong value there while the parts stay as given.
    char prefix[6];
    qToLittleEndian<quint16>(quint16(length < 0 ? header.size() : length), prefix);
    qToLittleEndian<quint32>(quint32(stated < 0 ? 6 + header.size() + body.size() : stated), prefix + 2);
    testsupport::writeFile(path, QByteArray(prefix, 6) + header + body);
}

// The enciphered description and its digest, as the writer makes them.
QByteArray sealed(const QByteArray& description) {
    const TCoding coding(kKey);
    const QByteArray cipherText = coding.encode(description);
    // The digest is taken over the hexadecimal cipher text, not the plain description, so it can
    // be checked before anything is decoded.
    return cipherText + coding.digest({cipherText});
}

struct Reading {
    std::unique_ptr<TPacketFile> packet;
    QStringList told;
};

// The default settings have no public key, so the signature is not asked for and raw packets can
// be read without one.
Reading read(const QString& file, const TPacketSettings& settings = {kKey, {}}) {
    rtl::ScriptedQuestioner user;
    // Answers are queued before the reading, as each message waits for one. The longest run of
    // messages in these tests is two, and unused answers do no harm.
    for (int i = 0; i < 3; ++i)
        user.answer(rtl::mrOk);
    Reading r;
    r.packet = ReadPacketFile(file, settings);
    for (const rtl::Question& question : user.questions())
        r.told.append(question.text);
    return r;
}

class PacketFiles : public ::testing::Test {
  protected:
    QString file(const char* name) const { return q(dir.file(name)); }
    void SetUp() override {
        testsupport::writeFile(file("SRC/talv_zrn"), "program");
        testsupport::writeFile(file("SRC/APPS/CONVZRN.INI"), "[Main]");
    }
    // A packet written by the writer, signed with a fresh key pair.
    QString written(const QByteArray& description) {
        // Writes to the same P.pack at each call, so a second call within a test replaces the
        // packet and gives it a signature again.
        QString error;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(WritePacket(description, file("SRC"), file("P.pack"), {kKey, {}}, keys.privateKey, error))
            << error.toStdString();
        return file("P.pack");
    }
    testsupport::TempDir dir;
    // Made anew for each test, as the fixture is; within one test all packets are signed by the
    // same pair.
    const TPacketKeyPair keys = MakePacketKeyPair();
};

TEST_F(PacketFiles, WriterAndReaderRoundTripUpToTheLongestDescription) {
    // The accepted description is filled up with a one-byte letter until it has exactly the
    // greatest permitted size.
    const QByteArray longest = accepted(QString(kMaxDescription - accepted().size(), u'я'));
    ASSERT_EQ(longest.size(), kMaxDescription);
    const Reading r = read(written(longest), {kKey, keys.publicKey});
    ASSERT_TRUE(r.packet) << r.told.join(u'\n').toStdString();
    EXPECT_TRUE(r.told.isEmpty());
    // Two digits for each of 2484 bytes and 32 for the digest make 5000, the greatest header
    // length the reader takes.
    EXPECT_EQ(r.packet->headerLength(), 5000);
    EXPECT_EQ(r.packet->packet().ver_update, "2.00.17.01");
    EXPECT_EQ(r.packet->packet().note, QStringLiteral("Новая версия") + QString(kMaxDescription - accepted().size(), u'я'));
    // The body follows the 6-byte prefix and the 5000-byte header.
    EXPECT_EQ(r.packet->bodyOffset(), 5006);
    EXPECT_TRUE(r.packet->file().isOpen());
    // The returned packet keeps its file open for reading the body; the position is set here
    // rather than relying on where the reader left it.
    r.packet->file().seek(r.packet->bodyOffset());
    EXPECT_EQ(r.packet->file().read(2), "PK");  // the ZIP body

    QString error;
    // One byte above the limit is refused with an error text, and no file is left behind.
    EXPECT_FALSE(WritePacket(longest + 'x', file("SRC"), file("Q.pack"), {kKey, {}}, keys.privateKey, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file("Q.pack")));
}

TEST_F(PacketFiles, DamagedPacketsAreRefusedAsDamaged) {
    const QByteArray header = sealed(accepted());
    const QByteArray body = "PK-body";
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Works on a copy and puts in a different character that is still a hexadecimal digit, so it
    // is the digest that must catch the change and not the decoding.
    auto flipped = [&](qsizetype at) {
        QByteArray h = header;
        h[at] = h[at] == 'A' ? 'B' : 'A';
        return h;
    };
    // Each row breaks one rule: the stated size must equal the file's size, the digest must match
    // in upper case, and the header length must lie between 32, a bare digest, and 5000. In the
    // row with 40 header bytes the stated size 46 is true, so only the length field exceeds what
    // the file holds.
    const Case cases[] = {
        {"stated size one byte more", [&](const QString& f) { writeRaw(f, header, body, -1, 6 + header.size() + body.size() + 1); }},
        {"stated size one byte less", [&](const QString& f) { writeRaw(f, header, body, -1, 6 + header.size() + body.size() - 1); }},
        {"a description character changed", [&](const QString& f) { writeRaw(f, flipped(3), body); }},
        {"a digest character changed", [&](const QString& f) { writeRaw(f, flipped(header.size() - 5), body); }},
        {"a digest in lower case", [&](const QString& f) { writeRaw(f, header.left(header.size() - 32) + header.right(32).toLower(), body); }},
        {"L above 5000", [&](const QString& f) { writeRaw(f, QByteArray(5001, '0'), body); }},
        {"L of 0", [&](const QString& f) { writeRaw(f, QByteArray(), body); }},
        {"L of 31", [&](const QString& f) { writeRaw(f, QByteArray(31, '0'), body); }},
        {"a file shorter than its header", [&](const QString& f) { writeRaw(f, header.left(40), QByteArray(), header.size(), 46); }},
        {"a file shorter than the size fields", [&](const QString& f) { testsupport::writeFile(f, QByteArray("\x20\x00\x03", 3)); }},
    };
    for (const Case& c : cases) {
        const QString f = file("BAD.pack");
        c.make(f);
        const Reading r = read(f);
        EXPECT_FALSE(r.packet) << c.what;
        // Exactly one message, the same for each kind of damage.
        EXPECT_EQ(r.told, QStringList{kDamaged}) << c.what;
    }
}

TEST_F(PacketFiles, EmptyUndecodableAndUnopenablePackets) {
    // A header of just the digest of nothing has the least permitted length, 32, and passes the
    // integrity check. It is refused later, because an empty description names no updater version.
    writeRaw(file("EMPTY.pack"), TCoding(kKey).digest({}), "body");
    Reading r = read(file("EMPTY.pack"));
    EXPECT_FALSE(r.packet);
    EXPECT_EQ(r.told, QStringList{kUnknown});

    // The digest covers the text as it stands, so ZZ passes that check and fails in decoding,
    // which gives its own message before the general one.
    writeRaw(file("ZZ.pack"), "ZZ" + TCoding(kKey).digest({"ZZ"}), "body");
    r = read(file("ZZ.pack"));
    EXPECT_FALSE(r.packet);
    EXPECT_EQ(r.told, (QStringList{"Ошибка в модуле PASSW_DECODINGFILE. Ошибка при декодировании данных !!!", kUnknown}));

    r = read(file("NONE.pack"));
    EXPECT_FALSE(r.packet);
    EXPECT_EQ(r.told, QStringList{"Возникли проблемы при открытии файла"});
}

TEST_F(PacketFiles, TheUpdaterVersionDecidesWhetherThePacketIsAccepted) {
    // The decimal separator is a global setting; the guard puts it back, so that other tests do
    // not run with a comma.
    rtl::FormatSettingsGuard keep;
    struct Case {
        QChar separator;
        const char* ver;
        QString told;  // empty: accepted
    };
    const QString outdated =
        QStringLiteral("Ваша версия менеджера обновлений устарела. На сайте доступна новая версия для скачивания.");
    // A point is understood under either separator, a comma only where it is the separator.
    // Versions up to 1.4 are accepted and 1.41 is already too new; text that is no number makes
    // the packet unknown, not outdated.
    const Case cases[] = {
        {u'.', "1.4", ""}, {u',', "1.4", ""}, {u',', "1,4", ""}, {u'.', "1,4", kUnknown},
        {u'.', "0.9", ""}, {u'.', "1.41", outdated}, {u',', "1,41", outdated}, {u'.', "abc", kUnknown},
    };
    for (const Case& c : cases) {
        rtl::formatSettings().decimalSeparator = c.separator;
        writeRaw(file("V.pack"), sealed(QByteArray("[ver_updater]=") + c.ver), "body");
        const Reading r = read(file("V.pack"));
        EXPECT_EQ(bool(r.packet), c.told.isEmpty()) << c.ver;
        EXPECT_EQ(r.told, c.told.isEmpty() ? QStringList() : QStringList{c.told}) << c.ver;
    }
}

TEST_F(PacketFiles, WithAPublicKeyOnlyAPacketSignedByItsPrivateKeyIsRead) {
    const QString packet = written(accepted());
    EXPECT_TRUE(read(packet, {kKey, keys.publicKey}).packet);
    EXPECT_TRUE(read(packet, {kKey, {}}).packet);  // packets made elsewhere carry no signature

    const TPacketKeyPair other = MakePacketKeyPair();
    // A signature by another pair is reported as damage, with no message of its own.
    EXPECT_EQ(read(packet, {kKey, other.publicKey}).told, QStringList{kDamaged});

    // The body changed in place, the description and its digest untouched.
    QFile f(packet);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() - 1);
    const char last = f.read(1)[0];
    // Reading the byte moved the position past it, so it has to be set back for the write to
    // replace that byte and not lengthen the file.
    f.seek(f.size() - 1);
    // Flipping the lowest bit guarantees a different byte, while the file's size still agrees with
    // the prefix.
    f.write(QByteArray(1, char(last ^ 1)));
    f.close();
    // The digest covers the description alone, so without a public key a changed body goes
    // unnoticed here; the next line shows the signature catching it.
    EXPECT_TRUE(read(packet, {kKey, {}}).packet);
    EXPECT_EQ(read(packet, {kKey, keys.publicKey}).told, QStringList{kDamaged});

    QFile::remove(PacketSignatureFile(packet));
    // Writing the packet again brings the signature back; the removal after it shows that a
    // missing signature counts as damage once a public key is set.
    EXPECT_EQ(read(written(accepted()), {kKey, keys.publicKey}).told, QStringList());
    QFile::remove(PacketSignatureFile(packet));
    EXPECT_EQ(read(packet, {kKey, keys.publicKey}).told, QStringList{kDamaged});
}

TEST_F(PacketFiles, TheSettingsFileMustHoldASoundPacketKey) {
    const QString packet = written(accepted());
    struct Case {
        QByteArray ini;
        bool read;
    };
    const QByteArray key = "Key=" + kKey + "\r\n";
    // The key must stand in the [Packet] section with exactly 240 characters. The public key may
    // be left out, but one that is present and malformed refuses the reading instead of being
    // ignored.
    const Case cases[] = {
        {"[Packet]\r\n" + key, true},
        {"[Packet]\r\n" + key + "PublicKey=" + keys.publicKey.toHex() + "\r\n", true},
        {"[Other]\r\n" + key, false},
        {"[Packet]\r\nKey=" + kKey.left(239) + "\r\n", false},
        {"[Packet]\r\nKey=" + kKey + "x\r\n", false},
        {"[Packet]\r\n" + key + "PublicKey=1234\r\n", false},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(file("Packwell.ini"), c.ini);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        const std::unique_ptr<TPacketFile> r = ReadPacketFile(packet, file("Packwell.ini"));
        EXPECT_EQ(bool(r), c.read) << c.ini.constData();
        ASSERT_EQ(user.questions().size(), c.read ? 0u : 1u) << c.ini.constData();
        if (!c.read) {
            EXPECT_TRUE(user.questions()[0].text.contains(u"[Packet]"));
            // The message may name the section to correct but must not show the key, even when it
            // is the key that is at fault.
            EXPECT_FALSE(user.questions()[0].text.contains(QString::fromLatin1(kKey.left(20))));
        }
    }
}

}  // namespace
