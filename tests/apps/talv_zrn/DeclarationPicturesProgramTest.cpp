// The declaration pictures' window as the running program installs it for the copy viewer's tree.
#include "exchange/ecopy/DbPictForm.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(DeclarationPicturesProgram, TheViewersItemOpensThePicturesOfTheDeclaration) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    bool shown = false;
    user.act([&](QDialog& dialog) {
        auto* window = qobject_cast<TfrmDbPict*>(&dialog);
        // A failed assertion leaves only this lambda, not the test, so shown is set after it and
        // checked again once the run is over.
        ASSERT_NE(window, nullptr);
        shown = true;
        // The new work folder holds no pictures, so there is nothing to delete.
        EXPECT_FALSE(window->actDelete->isEnabled());
        window->actExit->trigger();
    });
    user.press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        ASSERT_TRUE(DeclarationPicturesHook()) << "the program installs the pictures window";
        // The hook is called directly with a declaration number and a folder, without opening a
        // viewer first.
        DeclarationPicturesHook()(QStringLiteral("10005000/140803/0001234"), folders.work());
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_TRUE(shown);
    // The test never creates this table itself, so finding it shows that the run made it in the
    // folder passed to the hook.
    EXPECT_TRUE(QFile::exists(QDir(folders.work()).filePath(QStringLiteral("DCLPICT.DBF"))));
}

}  // namespace
