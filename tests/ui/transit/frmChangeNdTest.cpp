// The declaration number editor: the number split into its fields (six- and five-digit date parts), the
// number joined back, the code's length by the settings date, the prefix menu and the dialog's answers.
#include "ui/transit/frmChangeNd.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/TreeTestSupport.h"

#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests run against a temporary folder that serves as both the work folder and the shared
// folder, with settings created for each test. The two paths are process-wide, so SetUp saves them
// and TearDown puts them back after the settings are destroyed.
class ChangeNdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWork_ = WorkDir;
        savedShared_ = SharedFolderPath;
        WorkDir = dir.folder() + u'/';
        CreateSettings();
        SharedFolderPath = WorkDir;
        // This date lies before 23.06.2010, so a test that sets no other version works with the
        // eight-character code.
        setVersion("848 от 14.08.2003");
    }
    void TearDown() override {
        DestroySettings();
        WorkDir = savedWork_;
        SharedFolderPath = savedShared_;
    }
    static void setVersion(const char* v) { Settings()->SetGlobal->VerDizOv->Value = QString::fromUtf8(v); }
    static QString dateText(rtl::DateTime d) {
        // A zero date becomes an empty text, which is how the table below writes "no date".
        return d ? rtl::formatDateTime(u"dd.mm.yyyy"_s, d) : QString();
    }

    treetest::TempDir dir;

  private:
    QString savedWork_;
    QString savedShared_;
};

// A six-digit date part is day, month and two year digits; a five-digit one keeps just the last
// year digit, and joining writes that short form. So 230610 reads as 23.06.2010 and is joined as
// 23060. Day 99 of month 13 is no date: the part is left empty between its slashes, while code and
// sequence survive.
TEST_F(ChangeNdTest, SplitAndJoin) {
    const struct {
        const char* number;
        const char* code;
        const char* date;
        const char* sequence;
        const char* joined;
    } cases[] = {
        {"12345678/230610/1234567", "12345678", "23.06.2010", "1234567", "12345678/23060/1234567"},
        {"12345678/231299/1234567", "12345678", "23.12.1999", "1234567", "12345678/23129/1234567"},
        // What the dialog wrote reads back as the same date.
        {"12345678/23129/1234567", "12345678", "23.12.1999", "1234567", "12345678/23129/1234567"},
        {"12345678/05034/1", "12345678", "05.03.2004", "1", "12345678/05034/1"},
        {"12345678", "12345678", "", "", "12345678//"},
        {"12345678/991399/1234567", "12345678", "", "1234567", "12345678//1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TfrmChangeNd form;
        form.SplitNumber(QString::fromUtf8(c.number));
        EXPECT_EQ(form.Code(), QString::fromUtf8(c.code));
        EXPECT_EQ(dateText(form.Date()), QString::fromUtf8(c.date));
        EXPECT_EQ(form.Sequence(), QString::fromUtf8(c.sequence));
        EXPECT_EQ(form.JoinNumber(), QString::fromUtf8(c.joined));
    }
}

TEST_F(ChangeNdTest, OkGivesTheNewNumberAndCancelChangesNothing) {
    vcl::ScriptedDialogs user;
    QString number = u"12345678/230610/1234567"_s;
    QString code = u"x"_s;
    QString sequence = u"y"_s;
    // These starting values occur nowhere in the number, so an output written despite the cancel
    // would show.
    rtl::DateTime date = 1;
    user.press(u"Отмена"_s);
    EXPECT_FALSE(EditDeclNumber(QString(), number, code, sequence, date));
    EXPECT_EQ(number, u"12345678/230610/1234567"_s);
    EXPECT_EQ(code, u"x"_s);
    EXPECT_EQ(date, 1);
    user.press(u"ОK"_s);
    EXPECT_TRUE(EditDeclNumber(u"№ ГТД"_s, number, code, sequence, date));
    EXPECT_EQ(number, u"12345678/23060/1234567"_s);
    EXPECT_EQ(code, u"12345678"_s);
    EXPECT_EQ(sequence, u"1234567"_s);
    EXPECT_EQ(dateText(date), u"23.06.2010"_s);
    EXPECT_EQ(user.asked().back().text, u"№ ГТД"_s);
    // The first dialog got an empty title and shows the default one; the second shows the title
    // passed in.
    EXPECT_EQ(user.asked().front().text, u"Новый номер декларации"_s);
}

TEST_F(ChangeNdTest, CodeLengthFollowsTheSettingsDateAndThePrefixMenuFillsIt) {
    // 22.06.2010 is the last day of the eight-character code; from the next day it has three.
    for (const auto& [version, length] :
         {std::pair{"901 от 22.06.2010", 8}, std::pair{"902 от 23.06.2010", 3}}) {
        SCOPED_TRACE(version);
        setVersion(version);
        TfrmChangeNd form;
        EXPECT_EQ(form.ediKodG071->pictureMask(), QString(length, u'X'));
        form.mnuSelectClick(1);
        // The menu text has five characters: the limit of eight keeps it whole, the limit of three
        // leaves "Ошб".
        EXPECT_EQ(form.Code(), u"ОшбN°"_s.left(length));
        EXPECT_EQ(form.HelpContext(), 61);
        EXPECT_GT(form.ExtraWidth, 0);
    }
    TfrmChangeNd form;
    form.show();
    bool opened = false;
    // aboutToShow comes before the menu is visible, so the close is queued; if the menu runs an
    // event loop of its own, the queued close ends it and the test goes on.
    QObject::connect(form.popKind, &QMenu::aboutToShow, [&] {
        opened = true;
        QMetaObject::invokeMethod(form.popKind, &QMenu::close, Qt::QueuedConnection);
    });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(form.ediKodG071, &down);
    EXPECT_TRUE(opened);
    // Covers a menu shown without a loop of its own, whose queued close has not been delivered
    // yet.
    form.popKind->close();
}

}  // namespace
