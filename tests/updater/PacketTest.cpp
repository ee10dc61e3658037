/*
 * Feeds description lines straight to TPacket, without any file or cipher, and checks both the raw
 * lookup by key and the fields derived from it. The lookup returns values as written, while the
 * derived fields split and trim them; the version test and the program flag rest on these.
 */
#include "updater/Packet.h"

#include <gtest/gtest.h>

namespace {

using updater::TPacket;

TEST(TPacket, KeysAreFoundAsTheDescriptionGivesThem) {
    const TPacket packet({
        "[VER_UPDATE]=2.00.17.01",
        "[ver_update]=9.99.99.99",
        "[Registry]= Software\\brightmoor ",
        "[link_name]",
        "[path]=c:\\decl\\=x",
        " [ver_date]=01.02.2026",
        "[note]=  Первая<br>Вторая  ",
        "[for_ver]=2.00.16.05<br>2.00.17.00",
        "[make_update_decl]=1 ",
    });
    struct Case {
        const char* key;
        QString value;
    };
    const Case cases[] = {
        {"ver_update", "2.00.17.01"},           // the first matching line wins, upper-cased on both sides
        {"registry", " Software\\brightmoor "}, // untrimmed
        {"link_name", ""},                      // a line without "="
        {"path", "c:\\decl\\=x"},               // everything after the first "="
        {"ver_date", ""},                       // only at the line's start
        {"prg_folder_name", ""},                // missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(packet.value(QString::fromLatin1(c.key)), c.value) << c.key;
    EXPECT_EQ(packet.release, "2.00");
    EXPECT_EQ(packet.version, "17.01");
    // The spaces around the note are gone here, although value() keeps those of other keys.
    EXPECT_EQ(packet.noteLines, (QStringList{"Первая", "Вторая"}));
    EXPECT_EQ(packet.forVerList, (QStringList{"2.00.16.05", "2.00.17.00"}));
    EXPECT_FALSE(packet.updatesProgram);  // "1 " is not "1"
    EXPECT_TRUE(packet.supportsVersion("2.00.17.00"));
    // The packet's own version is not counted as supported unless the list names it.
    EXPECT_FALSE(packet.supportsVersion("2.00.17.01"));
}

TEST(TPacket, AnyVersionAndTheProgramUpdateFlag) {
    const TPacket packet({"[for_ver]=2.00.10.00<br>0.0.0.0", "[make_update_decl]=1"});
    EXPECT_TRUE(packet.supportsVersion("1.23.45.67"));
    EXPECT_TRUE(packet.updatesProgram);
    const TPacket empty({});
    // A missing list supports no version at all, which is the opposite of 0.0.0.0.
    EXPECT_FALSE(empty.supportsVersion("2.00.17.01"));
    EXPECT_FALSE(empty.updatesProgram);
    EXPECT_TRUE(empty.ver_updater.isEmpty());
}

}  // namespace
