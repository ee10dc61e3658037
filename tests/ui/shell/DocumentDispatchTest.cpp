/*
 * Checks how a command's numeric tag and the name of its sender become a call on the shell hooks.
 * A recorder stands in for the hooks and keeps the calls as text for comparison. Tags without a
 * document throw, while an unknown action or a missing right is shown in a dialog; in neither case
 * is a hook called.
 */
#include "ui/shell/DocumentDispatch.h"

#include "ShellTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"

namespace {

using shelltest::RecordingHooks;

TEST(DocumentDispatch, TagsGoToTheDocumentOfTheirKindByAction) {
    // The last two digits choose the action (0 new, 1 archive, 2 basis) and the rest the document
    // kind: 1500, 1501 and 1502 all give 84. Tag 1500 occurs twice, and there the sender's name
    // decides between variant 1 with a preset value and variant 0.
    const struct {
        int tag;
        const char* sender;
        const char* call;
    } cases[] = {
        {100, "mnuDeclNew", "new 0 variant 0 [] #999"},
        {101, "btnGTD", "archive 0 variant -1"},
        {102, "mnuDeclBase", "basis 0 variant 0"},
        {1500, "mnuPass117New", "new 84 variant 1 [FSLKT=9] #999"},
        {1500, "mnuPassNew", "new 84 variant 0 [] #999"},
        {1502, "mnuPass117Base", "basis 84 variant 1"},
        {1501, "mnuPass117Arch", "archive 84 variant -1"},
        {2401, "mnuRF", "archive 168 variant -1"},
        {3100, "mnuKAL_TRNew", "new 210 variant 0 [] #999"},
        {2702, "mnuZUVBase", "basis 182 variant 0"},
    };
    for (const auto& c : cases) {
        RecordingHooks hooks;
        hooks.install();
        DispatchDocumentCommand(c.tag, QString::fromLatin1(c.sender), true, ShellHooks());
        EXPECT_EQ(hooks.calls, QStringList{QString::fromLatin1(c.call)}) << c.tag << " " << c.sender;
    }
    // The hooks are global and outlive the recorder, so they are reset for later tests.
    ShellHooks() = TShellHooks();
}

TEST(DocumentDispatch, KindsWithoutADocumentAreRefused) {
    RecordingHooks hooks;
    hooks.install();
    for (int tag : {1400, 1401, 1402, 3000, 3001, 3002, 0, -1, 900, 1100}) {
        try {
            DispatchDocumentCommand(tag, QStringLiteral("x"), true, ShellHooks());
            ADD_FAILURE() << tag << " was not refused";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Невозможно создание документа с выбранным типом") << tag;
        }
    }
    EXPECT_TRUE(hooks.calls.isEmpty());
    ShellHooks() = TShellHooks();
}

TEST(DocumentDispatch, UnknownActionAndMissingRightAreShownAndOpenNothing) {
    RecordingHooks hooks;
    hooks.install();
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.press("OK").press("OK");
    // 2703 leaves action 3, the Id in the message. Tag 102 is valid; the false argument is what
    // stops it.
    DispatchDocumentCommand(2703, QStringLiteral("x"), true, ShellHooks());
    DispatchDocumentCommand(102, QStringLiteral("mnuDeclBase"), false, ShellHooks());
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text, "Выбор документа: Непонятное действие для документа Id:3");
    EXPECT_EQ(user.asked()[1].text, "У Вас нет права на создание документа!");
    EXPECT_TRUE(hooks.calls.isEmpty());
    ShellHooks() = TShellHooks();
}

}  // namespace
