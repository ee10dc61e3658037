#include "framework/ResourceFolders.h"

#include "framework/values/Fresour.h"

#include "platform/vcl/ScriptedDialogs.h"

namespace {

// Folder 0 is C:\PROG\ on a mapped drive, holding a.bmp, b.bmp and pics\Logo.bmp; the picker is opened as
// the designer's commands open it, and worked by the scripted user.
class Picker : public ResourceFolders {
  protected:
    Picker() {
        settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n");
        for (const char* f : {"C/PROG/a.bmp", "C/PROG/b.bmp", "C/PROG/pics/Logo.bmp", "C/PROG/notes.txt",
                              "elsewhere/new.bmp"})
            file(f);
    }

    vcl::ScriptedDialogs user;
};

}  // namespace

TEST_F(Picker, CancellingGivesNothingOrTheOldReference) {
    user.press("Отмена").press("Отмена");
    EXPECT_EQ(AddResource("bmp", "Рисунки"), "");
    EXPECT_EQ(ReplaceResource("@PICS\\LOGO.BMP", "bmp", "Рисунки"), "@PICS\\LOGO.BMP");
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].title, "Выбрать ресурс");
    EXPECT_EQ(LastResourcePath(), "C:\\PROG\\");  // folder 0 on the first AddResource
}

TEST_F(Picker, ChoosingAFileGivesItsReference) {
    user.pick(1, "Выбрать");  // the .bmp files of folder 0: a.bmp, b.bmp
    EXPECT_EQ(AddResource("bmp", "Рисунки"), "@B.BMP");
    EXPECT_EQ(LastResourcePath(), path("C/PROG/"));
    // Replacing starts at the file referred to, selected.
    user.press("Выбрать");
    EXPECT_EQ(ReplaceResource("@PICS\\LOGO.BMP", "bmp", "Рисунки"), "@PICS\\LOGO.BMP");
    EXPECT_EQ(LastResourcePath(), path("C/PROG/pics/"));
    // Nothing selected: nothing, and the next pick starts from folder 0 again.
    user.press("Выбрать");
    EXPECT_EQ(ReplaceResource("@NEW\\NONE.BMP", "bmp", "Рисунки"), "");
    EXPECT_EQ(LastResourcePath(), "");
}

TEST_F(Picker, AddingCopiesAFileIntoTheShownFolderAndDeletingRemovesIt) {
    user.press("Добавить ...").type(path("elsewhere/new.bmp"), "OK").press("Выбрать");
    EXPECT_EQ(AddResource("bmp", "Рисунки"), "@NEW.BMP");
    EXPECT_TRUE(QFile::exists(path("C/PROG/new.bmp")));
    EXPECT_TRUE(QFile::exists(path("elsewhere/new.bmp")));

    user.pick(0, "Удалить").press("Отмена");  // deleted at once, without asking
    EXPECT_EQ(AddResource("bmp", "Рисунки"), "");
    EXPECT_FALSE(QFile::exists(path("C/PROG/a.bmp")));
    EXPECT_TRUE(QFile::exists(path("C/PROG/b.bmp")));
    EXPECT_EQ(user.pending(), 0u);
}
