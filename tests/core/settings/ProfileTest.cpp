/*
 * Exercises TProfile on real INI files in a temporary directory: reading, refusing an incomplete
 * address, writing, the default file and ownership. Every test creates a Folder first, which
 * redirects XDG_CONFIG_HOME into that directory, and then a profile. Results are read back through
 * the profile's getters and, for writes, from the file on disk.
 */
#include "core/settings/Profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

struct Folder {
    Folder() { qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8()); }
    ~Folder() { qunsetenv("XDG_CONFIG_HOME"); }
    QString file(const QString& name) const { return dir.path() + u'/' + name; }
    // A file that can't be opened gives an empty array, so a missing file and an empty one look
    // alike here.
    QByteArray bytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        // ASSERT_TRUE needs a function returning void, and a failure leaves only write(): the
        // calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

// The owner deletes the profile, so callers keep the pointer only while the owner lives.
TProfile* profileOn(QObject* owner, const QString& file, const QString& section, const QString& entry) {
    auto* p = new TProfile(owner);
    p->SetFileName(file);
    p->SetSection(section);
    p->SetEntry(entry);
    return p;
}

}  // namespace

TEST(TProfile, ReadsTextStateAndValueAsTheProfileRulesSay) {
    Folder f;
    // The 300 letters of Long exceed the 255 characters GetText is expected to return, so the cut
    // becomes visible.
    f.write("T.INI", "[Main]\r\nYes=yes\r\nTwo=2\r\nTrue=True\r\nOne=1\r\nWord=maybe\r\nLong=" +
                         QByteArray(300, 'L') + "\r\n");
    QObject owner;
    struct Case {
        const char* entry;
        bool state;
        int value;
    } cases[] = {
        {"Yes", true, 1}, {"Two", false, 2},  {"True", true, 1},
        {"One", true, 1}, {"Word", false, 0}, {"Absent", false, 0},
    };
    for (const Case& c : cases) {
        // The section is asked for as "main" while the file says "[Main]", so each case also
        // proves that case is ignored.
        TProfile* p = profileOn(&owner, f.file("T.INI"), "main", c.entry);
        EXPECT_EQ(p->GetState(), c.state) << c.entry;
        EXPECT_EQ(p->GetValue(), c.value) << c.entry;
    }
    TProfile* p = profileOn(&owner, f.file("T.INI"), "Main", "Long");
    EXPECT_EQ(p->GetText(), QString(255, u'L'));
    // For an absent entry the default text is used, with its trailing blanks cut, and it becomes
    // the last text too.
    p->SetEntry("Absent");
    p->SetDefaultText("def  ");
    EXPECT_EQ(p->GetText(), "def");
    EXPECT_EQ(p->LastText(), "def");
    EXPECT_EQ(p->property("Text").toString(), "def");
}

TEST(TProfile, NothingWithoutSectionEntryOrFile) {
    Folder f;
    QObject owner;
    TProfile* p = profileOn(&owner, f.file("E.INI"), "", "Key");
    p->SetDefaultText("default");
    // Without a section not even the default text is returned.
    EXPECT_EQ(p->GetText(), "");
    EXPECT_FALSE(p->SetText("x"));
    p->SetSection("S");
    p->SetEntry("");
    EXPECT_FALSE(p->SetText("x"));
    EXPECT_FALSE(QFile::exists(f.file("E.INI")));
}

TEST(TProfile, WritesTextStatesAndValues) {
    Folder f;
    QObject owner;
    TProfile* p = profileOn(&owner, f.file("W.INI"), "Main", "IndexOnly");
    EXPECT_TRUE(p->SetState(false));
    EXPECT_EQ(p->LastText(), "False");
    p->SetEntry("Count");
    EXPECT_TRUE(p->SetValue(-12));
    p->SetEntry("Name");
    EXPECT_TRUE(p->SetText("Талвир"));
    // The raw bytes fix the format: CRLF line ends, entries in the order they were written, and
    // Cyrillic text as one Windows-1251 byte per letter.
    EXPECT_EQ(f.bytes("W.INI"),
              "[Main]\r\nIndexOnly=False\r\nCount=-12\r\nName=\xd2\xe0\xeb\xe2\xe8\xf0\r\n");

    // A refused write leaves the last text as it was.
    p->SetFileName(f.file("no/such/folder/W.INI"));
    EXPECT_FALSE(p->SetText("other"));
    EXPECT_EQ(p->LastText(), "Талвир");
    FlushIniFile(f.file("W.INI"));
}

TEST(TProfile, DefaultFileIsWinIniInTheWindowsFolder) {
    Folder f;
    TProfile p;
    EXPECT_EQ(p.FileName(), "WIN.INI");
    p.SetSection("Windows");
    p.SetEntry("Spooler");
    EXPECT_TRUE(p.SetText("yes"));
    // No file name was set, so the bare WIN.INI must land in the program's folder under the
    // redirected configuration folder.
    EXPECT_TRUE(QFile::exists(f.file("config/talv_zrn/WIN.INI")));
    EXPECT_TRUE(p.GetState());
}

TEST(TProfile, BelongsToItsOwner) {
    Folder f;
    QPointer<TProfile> p;
    {
        QObject owner;
        p = new TProfile(&owner);
        EXPECT_EQ(p->parent(), &owner);
    }
    EXPECT_TRUE(p.isNull());
}
