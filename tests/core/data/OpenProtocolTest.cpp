// The open protocol as both table classes run it: the same result codes and the same questions.
#include "TableTestSupport.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/NoBusyFileWait.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

// The two table classes name this state differently. The overloads let the shared tests ask for it
// in one way.
bool isOpen(const TLTable& t) {
    return t.GetActive();
}
bool isOpen(const TSouz& t) {
    return t.active();
}

// Each test below is compiled once for each table class. The base depends on the template
// parameter, so the tests have to reach the fixture's members through this->.
template <class Table>
class OpenProtocolTest : public ::testing::Test {
  protected:
    void TearDown() override { xbase::workAreas().closeAll(); }
    QString stored(const char* file) const { return dir.folder() + u'\\' + QString::fromLatin1(file); }
    void makeNames(const char* file) { makeTable(dir.file(file), {{"NAME", 'C', 10}}, {{"A"}, {"B"}}); }
    // Returns the action for a Holder to run, which opens the file exclusively. It keeps a pointer
    // to the fixture and to the name, so both have to live as long as the action does.
    std::function<void()> holdExclusively(const char* file) {
        return [this, file] { sx_Use(dir.file(file), "", xbase::kOpenExclusive, xbase::kDriverCdx); };
    }

    TempDir dir;
    // What is asked about a busy file, without the wait before it.
    testsupport::NoBusyFileWait atOnce;
};

using Tables = ::testing::Types<TLTable, TSouz>;
TYPED_TEST_SUITE(OpenProtocolTest, Tables);

// The question names the file alone, without its folder.
const QString kBusy = QStringLiteral("Файл \"BUSY.DBF\" занят другим пользователем. Повторить ?");

TYPED_TEST(OpenProtocolTest, NormalName_JoinsFolderAndFileWithOneBackslash) {
    TypeParam t;
    // The split comes after the last backslash, which stays with the folder. A name that ends in
    // one has an empty file part, and a name without one has an empty folder, so joining adds no
    // backslash of its own.
    const struct {
        const char* set;
        const char* folder;
        const char* file;
    } cases[] = {
        {"C:\\DB\\A.DBF", "C:\\DB\\", "A.DBF"}, {"A.DBF", "", "A.DBF"}, {"\\\\SRV\\X\\", "\\\\SRV\\X\\", ""}};
    for (const auto& c : cases) {
        t.SetNormalName(QString::fromLatin1(c.set));
        EXPECT_EQ(t.Folder(), QString::fromLatin1(c.folder));
        EXPECT_EQ(t.FileName(), QString::fromLatin1(c.file));
        EXPECT_EQ(t.GetNormalName(), QString::fromLatin1(c.set));
    }
}

TYPED_TEST(OpenProtocolTest, SkipAndCreateIfNotExist_ExcludeEachOther) {
    TypeParam t;
    // The later call wins: switching one on switches the other off, in either direction.
    t.SetCreateIfNotExist(true);
    t.SetSkipIfNotExist(true);
    EXPECT_TRUE(t.SkipIfNotExist());
    EXPECT_FALSE(t.CreateIfNotExist());
    t.SetCreateIfNotExist(true);
    EXPECT_FALSE(t.SkipIfNotExist());
    EXPECT_TRUE(t.CreateIfNotExist());
}

TYPED_TEST(OpenProtocolTest, OpenWithRetry_MissingFileCases) {
    // The result is 1 when the file is open, 2 when it is missing and -2 when a missing file was
    // to be skipped. A message appears only if neither option is set. With creation on but no
    // handler the result is 2 as well, but silently.
    struct Case {
        const char* what;
        bool skip, create;
        int handler;  // -1 none, 0 answers false, 1 creates the file and answers true
        int result;
        bool box;
    };
    const Case cases[] = {
        {"plain", false, false, -1, 2, true},
        {"skip", true, false, -1, -2, false},
        {"create, no handler", false, true, -1, 2, false},
        {"create, handler says no", false, true, 0, 2, false},
        {"create, handler creates", false, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row has to start without the file, whatever the row before left behind.
        std::remove(this->dir.file("NEW.DBF").c_str());
        StepQuestioner user;
        if (c.box)
            user.answer(rtl::mrOk);
        TypeParam t;
        t.SetNormalName(this->stored("NEW.DBF"));
        t.SetSkipIfNotExist(c.skip);
        // Passing false here must leave the skip option just set alone, or the skip row would not
        // give -2.
        t.SetCreateIfNotExist(c.create);
        QObject* sender = nullptr;
        QString askedFor;
        // At -1 the handler stays unset, which is a different case from a handler that answers
        // false.
        if (c.handler >= 0)
            t.OnCreateNonExist = [&](QObject* s, const QString& path) {
                sender = s;
                askedFor = path;
                // The handler makes the file itself. Its true answer only tells the table to go
                // on, and the open then finds the new file.
                if (c.handler == 1)
                    makeTable(this->dir.file("NEW.DBF"), {{"NAME", 'C', 10}});
                return c.handler == 1;
            };
        EXPECT_EQ(t.OpenWithRetry(), c.result);
        EXPECT_EQ(isOpen(t), c.result == 1);
        if (c.handler >= 0) {
            EXPECT_EQ(sender, &t);
            EXPECT_EQ(askedFor, this->stored("NEW.DBF"));
        }
        if (c.box) {
            ASSERT_EQ(user.questions().size(), 1u);
            EXPECT_EQ(user.questions()[0].text,
                      QStringLiteral("Файл \"NEW.DBF\" в указанном каталоге не найден."));
            EXPECT_EQ(user.questions()[0].buttons, rtl::mbOK);
        } else {
            EXPECT_TRUE(user.questions().empty());
        }
    }
}

TYPED_TEST(OpenProtocolTest, OpenWithRetry_CheckOpenedRefusesAndLeavesTheTableOpen) {
    this->makeNames("A.DBF");
    TypeParam t;
    t.SetNormalName(this->stored("A.DBF"));
    QObject* sender = nullptr;
    t.OnCheckOpened = [&](QObject* s, const QString& path) {
        sender = s;
        // The answer is false for this very path, which is how the handler refuses a table that
        // has just been opened.
        return path != this->stored("A.DBF");
    };
    EXPECT_EQ(t.OpenWithRetry(), -10);
    EXPECT_EQ(sender, &t);
    // A refusal does not close the table, so a caller that gets -10 still has an open one on its
    // hands.
    EXPECT_TRUE(isOpen(t));
}

TYPED_TEST(OpenProtocolTest, OpenWithRetry_BusyFileAsksAndRetriesAfterTheHolderLetsGo) {
    this->makeNames("BUSY.DBF");
    Holder holder(this->holdExclusively("BUSY.DBF"));
    StepQuestioner user;
    // The first OK comes while the file is still held, so the second try fails and asks again. The
    // second OK releases the holder before the answer is returned, and the third try gets through.
    user.answer(rtl::mrOk).answer(rtl::mrOk, [&] { EXPECT_EQ(holder.release(), 0); });
    TypeParam t;
    t.SetNormalName(this->stored("BUSY.DBF"));
    EXPECT_EQ(t.OpenWithRetry(), 1);
    EXPECT_EQ(user.texts(), QStringList({kBusy, kBusy}));
    EXPECT_EQ(user.questions()[0].kind, rtl::DlgKind::Confirmation);
    EXPECT_EQ(user.questions()[0].buttons, rtl::mbOK | rtl::mbCancel);
    EXPECT_TRUE(isOpen(t));
}

TYPED_TEST(OpenProtocolTest, OpenWithRetry_CancelOnABusyFileGivesThreeAndStaysClosed) {
    this->makeNames("BUSY.DBF");
    // A shared holder keeps out an exclusive opener as well.
    Holder holder([this] { sx_Use(this->dir.file("BUSY.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
    StepQuestioner user;
    user.answer(rtl::mrCancel);
    TypeParam t;
    t.SetNormalName(this->stored("BUSY.DBF"));
    // The classes set exclusive mode in different ways, and neither has to have the other's
    // member: the branch not taken is not compiled for the type at hand.
    if constexpr (std::is_same_v<TypeParam, TLTable>)
        t.OpenMode = xbase::kOpenExclusive;
    else
        t.setExclusive(true);
    EXPECT_EQ(t.OpenWithRetry(), 3);
    EXPECT_FALSE(isOpen(t));
    EXPECT_EQ(user.texts(), QStringList{kBusy});
}

TYPED_TEST(OpenProtocolTest, OpenWithRetry_DamagedTableAsksWithTheEnginesMessage) {
    // The file exists and nobody holds it, but its bytes do not make a table. That has to give a
    // result of its own, 4, and not the 2 of a missing file or the 3 of a busy one.
    writeFileBytes(this->dir.file("BAD.DBF"), std::string(40, '\x03'));
    StepQuestioner user;
    user.answer(rtl::mrCancel);
    TypeParam t;
    t.SetNormalName(this->stored("BAD.DBF"));
    QString message;
    // TryOpen makes one attempt and hands back the code and the engine's message without asking.
    // The single question found at the end therefore comes from OpenWithRetry.
    EXPECT_EQ(t.TryOpen(message), 4);
    EXPECT_TRUE(message.contains(QStringLiteral("BAD.DBF")));
    EXPECT_EQ(t.OpenWithRetry(), 4);
    // The question is the engine's message, a carriage return and the program's own text, so the
    // user sees the cause before choosing.
    EXPECT_EQ(user.texts(), QStringList{message + QChar(13) +
                                        QStringLiteral("при открытии файла \"BAD.DBF\". Повторить ?")});
}

}  // namespace
