// The warehouse add-on's library as the program binds it, over fakes of the library copied into an
// add-on folder as SARVENT.DLL: when it is loaded and kept, what each operation calls, and what happens
// when the link is off, the file is missing or does not load, or an entry is missing.
#include "PrintTestSupport.h"
#include "core/settings/SetGroupsDocs.h"
#include "exchange/print/Sarvent.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

class SarventTest : public printtest::PrintTest {
  protected:
    // The library is looked for in this folder and takes its log's name from the environment, so
    // both are set before a test loads it.
    SarventTest() {
        QDir().mkpath(path(u"addon"_s));
        Settings()->SetSarvent->SarventDir->Value = StoredFolder(path(u"addon"_s));
        Settings()->SetSarvent->UseSarvent->Value = true;
        qputenv("FAKE_SARVENT_LOG", path(u"addon.log"_s).toUtf8());
    }
    // The library is unloaded while its log variable is still set. Both variables belong to the
    // whole process and would otherwise reach the next test.
    ~SarventTest() override {
        UnloadSarvent();
        qunsetenv("FAKE_SARVENT_LOG");
        qunsetenv("FAKE_SARVENT_VERSION");
    }
    // QFile::copy does not replace an existing file, so an earlier SARVENT.DLL has to be removed
    // before a second install.
    void install(const char* library) const {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(library), path(u"addon/SARVENT.DLL"_s)));
    }
    QStringList calls() const {
        return QString::fromUtf8(read(path(u"addon.log"_s))).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(SarventTest, WithTheLinkOffOrNoLibraryNothingIsCalled) {
    // The first round has the library in place but the link off, the second has the link on and no
    // file.
    for (const bool linked : {false, true}) {
        Settings()->SetSarvent->UseSarvent->Value = linked;
        if (!linked)
            install(TALV_FAKE_SARVENT);
        else
            QFile::remove(path(u"addon/SARVENT.DLL"_s));
        form_script::FormScript user;  // asks nothing
        EXPECT_FALSE(ConnectSarvent()) << linked;
        EXPECT_EQ(NewDUFromDecl(1), 0);
        ViewDOBase();
        RunDO();
        EXPECT_TRUE(GetSarventVersion().isEmpty());
        EXPECT_TRUE(calls().isEmpty()) << calls().join(u'|').toStdString();
    }
}

TEST_F(SarventTest, ALibraryThatDoesNotLoadIsReportedOnEveryAttempt) {
    write(path(u"addon/SARVENT.DLL"_s), "not a library");
    form_script::FormScript user;
    // One OK for ConnectSarvent and one for ViewDOBase: a failed load does not stop the next call
    // from trying and reporting again.
    user.press(u"OK"_s).press(u"OK"_s);
    EXPECT_FALSE(ConnectSarvent());
    ViewDOBase();
    EXPECT_EQ(user.pending(), 0u);
    ASSERT_EQ(user.asked().size(), 2u);
    for (const vcl::DialogRecord& asked : user.asked())
        EXPECT_EQ(asked.text, u"Ошибка соединения с библиотекой \"Сарвента\"!"_s);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SarventTest, TheLibraryIsLoadedOnceAndEachOperationCallsItsEntry) {
    install(TALV_FAKE_SARVENT);
    // 255 characters and a closing zero fill a buffer of 256. The variable holds 259, so the four
    // of "tail" must be cut off.
    const QString version(255, u'9');
    qputenv("FAKE_SARVENT_VERSION", version.toUtf8() + "tail");
    form_script::FormScript user;
    EXPECT_TRUE(ConnectSarvent());
    EXPECT_EQ(NewDUFromDecl(1), 7);
    EXPECT_EQ(NewDOFromDecl(0), 8);
    ViewDOBase();
    RunDO();
    // A version as long as the buffer takes.
    EXPECT_EQ(GetSarventVersion(), version);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    UnloadSarvent();
    // A single load serves all the calls; the log is read after UnloadSarvent so that the unload
    // is in it too.
    EXPECT_EQ(calls(), (QStringList{u"load"_s, u"NewDU_FromTalvir 1"_s, u"NewDO_FromTalvir 0"_s,
                                    u"RunTalvirSarvent none 000 []"_s, u"RunTalvirSarventDO none 000 []"_s,
                                    u"GetSarventVersionNumber 256"_s, u"unload"_s}));
}

TEST_F(SarventTest, AnOldAddOnShowsItsBaseThroughRunSarventAndOneWithoutEitherSaysSo) {
    install(TALV_FAKE_SARVENT_OLD);
    form_script::FormScript user;
    ViewDOBase();
    RunDO();
    EXPECT_EQ(NewDOFromDecl(1), 0);
    EXPECT_TRUE(GetSarventVersion().isEmpty());
    // RunDO, NewDOFromDecl and the version request leave no line in this add-on's log.
    EXPECT_EQ(calls(), (QStringList{u"load"_s, u"RunSarvent none 000 []"_s}));

    // Without this the old library would stay loaded and answer the next ViewDOBase.
    UnloadSarvent();
    QFile::remove(path(u"addon/SARVENT.DLL"_s));
    install(TALV_FAKE_SARVENT_BARE);
    user.press(u"OK"_s);
    ViewDOBase();
    EXPECT_EQ(user.pending(), 0u);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text,
              u"Функция просмотра базы ДО не реализована\rОбновите версию АРМ <<Сарвент>>"_s);
}

}  // namespace
