/*
 * Runs the component librarian form against a real library file and checks where each way of
 * closing it leaves the data. The form works on the same library object as the fixture, so a test
 * can edit the component directly, tell the form about it, and then compare the result field, the
 * library in memory and the file on disk. Prompts are answered from scripts that must be filled
 * before the call that asks. The last test starts from a page view instead, with a dialog driver
 * working the form while it is open.
 */
#include "ChildFixture.h"

#include "framework/document/handlers/Fchilib.h"
#include "framework/render/page/Udetool.h"
#include "framework/render/page/Uprv.h"
#include "framework/render/page/Uprvl.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabBar>

#include <functional>

using namespace childtest;

namespace {

class Librarian : public ChildTest {
  protected:
    // Loading here puts the library at index 0, which lib() and the index arguments in the tests
    // rely on.
    Librarian() { library.LoadDoc("@LIB.PPL"); }
    // Looks the library up again on every call, so after a reload or replacement it gives the
    // current object. It needs a library at index 0 and can't be used once the last one is closed.
    qor::TMultiDoc& lib() { return *library.GetMultiDocs(0); }
    // A form over the library, the component "Comp" selected.
    std::unique_ptr<qor::TChildLibraryForm> open() {
        auto form = std::make_unique<qor::TChildLibraryForm>();
        form->SetCL(&library);
        form->SelectEdit("@LIB.PPL", "Comp");
        return form;
    }
    // An override is recognised by the dot in its name: "F1.BrushColor" is listed, "Parent" is
    // not. The names keep the order of the field's properties, so the comparisons check order too.
    QStringList overrides(const qor::TDocFld& f) const {
        QStringList names;
        for (int i = 0; i < f.cmdFPC(); ++i)
            if (f.cmdFPN(i).contains('.'))
                names << f.cmdFPN(i);
        return names;
    }
    rtl::ScriptedQuestioner questions;
};

TEST_F(Librarian, TabsShowTheFileNameInTheLibraryFolderElseTheFullName) {
    auto form = open();
    // The whole path is upper-cased to show that folders are compared without regard to case.
    form->LibraryFolder = path("c/prog").toUpper();
    form->UpdateChildList();
    EXPECT_EQ(form->ChildSet().tabText(0), "LIB.PPL");
    // The parent folder is not a match, even though the library lies below it, so the tab falls
    // back to the full name.
    form->LibraryFolder = path("C");
    form->UpdateChildList();
    EXPECT_EQ(form->ChildSet().tabText(0), GetResource("@LIB.PPL"));
    EXPECT_EQ(form->CompList().currentRow(), 0);
    EXPECT_EQ(form->PageIndex(), 0);
}

TEST_F(Librarian, TakingWithoutSavingGivesOverridesAndLeavesTheFile) {
    const QByteArray before = bytes(libFile);
    auto form = open();
    // This edit bypasses the form, which is why the tool has to report it on the next line before
    // the library counts as modified.
    lib().GetDoc("Comp")->GetDocFld("F1")->SetInteger("BrushColor", vcl::clRed);
    form->Tool().Modified();
    EXPECT_TRUE(library.GetModified(0));
    // The red brush is turned into an override by comparing with the file, and the library then
    // returns to the file's state. That is why the result says "F1.BrushColor" while the component
    // is black again and no longer marked.
    form->TakeWithoutSaving();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ResultField().GetString("Parent", ""), "@LIB.PPL:Comp");
    EXPECT_EQ(overrides(form->ResultField()), QStringList{"F1.BrushColor"});
    EXPECT_EQ(bytes(libFile), before);
    EXPECT_FALSE(library.GetModified(0));
    EXPECT_EQ(lib().GetDoc("Comp")->GetDocFld("F1")->GetInteger("BrushColor", 0), vcl::clBlack);
}

TEST_F(Librarian, AddingAndDeletingMarkTheLibraryAndSaveAllKeepsThem) {
    auto form = open();
    form->AddPage();
    EXPECT_TRUE(library.GetModified(0));
    EXPECT_EQ(form->CompList().count(), 2);
    EXPECT_EQ(form->PageIndex(), 1);
    // With the old page deleted, the added one moves from index 1 to 0, and it is the one taken
    // below.
    form->SelectDoc(0);
    form->SubPage();
    EXPECT_EQ(form->PreviewList().Count(), 1);
    EXPECT_EQ(form->PageIndex(), 0);
    questions.answer(rtl::mrOk);
    form->SaveAndTake();
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, "Сохранить все изменения в библиотеках?");
    EXPECT_EQ(form->ResultField().GetString("Parent", ""), "@LIB.PPL:Компонент1");
    // The component was saved first, so it equals its file and there is no difference left to
    // store as an override.
    EXPECT_TRUE(overrides(form->ResultField()).isEmpty());
    // A separate document reads the file back, so the check can't be satisfied by the library
    // still held in memory.
    qor::TMultiDoc saved;
    saved.SetActive(true);
    saved.Load(libFile);
    EXPECT_EQ(saved.PageNames(), QStringList{"Компонент1"});
}

TEST_F(Librarian, CancelGivesNothingAndTheLibrariesReturnToTheirFiles) {
    auto form = open();
    form->AddPage();
    form->CancelAll();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // Not even "Parent" is set after a cancel; a caller can tell from the empty field that nothing
    // was chosen.
    EXPECT_EQ(form->ResultField().cmdFPC(), 0);
    EXPECT_EQ(lib().PageNames(), QStringList{"Comp"});
    EXPECT_FALSE(library.GetModified(0));
}

TEST_F(Librarian, ClosingAskesAboutChangesAndTheOnlyLibraryLeavesNothingSelected) {
    auto form = open();
    form->AddPage();
    // Cancelling the question keeps the library open with its changes. The second ShutLib asks
    // again, and mrOk then saves the added page before closing.
    questions.answer(rtl::mrCancel);
    form->ShutLib();
    EXPECT_EQ(library.GetCount(), 1);
    questions.answer(rtl::mrOk);
    form->ShutLib();
    EXPECT_EQ(questions.questions()[1].text, "Сохранить изменения в библиотеке " + libFile + "?");
    EXPECT_EQ(library.GetCount(), 0);
    // With no library left both indexes are -1, so code using them must check before looking
    // anything up.
    EXPECT_EQ(form->LibraryIndex(), -1);
    EXPECT_EQ(form->PageIndex(), -1);
    EXPECT_EQ(form->ChildSet().count(), 0);
    qor::TMultiDoc saved;
    saved.SetActive(true);
    saved.Load(libFile);
    EXPECT_EQ(saved.PageNames(), QStringList({"Comp", "Компонент1"}));
}

TEST_F(Librarian, NewLibraryOverAnExistingFileIsAskedFor) {
    auto form = open();
    // The two answers are used in order: the first call is refused and leaves "Comp" in place, the
    // second replaces the library with one holding the single page "Компонент0".
    questions.answer(rtl::mrCancel).answer(rtl::mrOk);
    EXPECT_FALSE(form->NewLib(libFile));
    EXPECT_EQ(lib().PageNames(), QStringList{"Comp"});
    EXPECT_TRUE(form->NewLib(libFile));
    EXPECT_EQ(questions.questions()[0].text, "Создать чистую библиотеку поверх " + libFile + "?");
    EXPECT_EQ(form->CompList().item(0)->text(), "Компонент0");
}

TEST_F(Librarian, NewLibraryThroughTheSaveDialog) {
    auto form = open();
    form->LibraryFolder = path("C/PROG");
    vcl::ScriptedDialogs user;
    // The name is typed without an extension; ".PPL" is added, and because the file lies in
    // resource folder 0 its reference becomes "@NEW.PPL".
    user.type(path("C/PROG/NEW"));
    form->NewLib();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, "Создание библиотеки");
    EXPECT_EQ(library.GetReference(1), "@NEW.PPL");
    EXPECT_EQ(form->LibraryIndex(), 1);
    EXPECT_TRUE(QFile::exists(GetResource("@NEW.PPL")));
}

TEST_F(Librarian, OpeningALibraryThroughThePicker) {
    writeLibrary(path("C/PROG/B.PPL"), "Other");
    auto form = open();
    vcl::ScriptedDialogs user;
    user.press("Отмена").pick(0, "Выбрать");  // the libraries of folder 0: B.PPL, LIB.PPL
    // The first call uses up the cancelled picker and must leave the count at 1; the second picks
    // row 0 and selects the newly opened library.
    form->OpenLib();
    EXPECT_EQ(library.GetCount(), 1);
    form->OpenLib();
    EXPECT_EQ(library.GetReference(1), "@B.PPL");
    EXPECT_EQ(form->ChildSet().count(), 2);
    EXPECT_EQ(form->LibraryIndex(), 1);
    EXPECT_EQ(form->CompList().item(0)->text(), "Other");
}

TEST_F(Librarian, LibraryFolderIsChosenAndKeptInTheSettings) {
    vcl::ScriptedDialogs user;
    user.type(path("C/LIBS"));  // a new folder
    QString chosen;
    {
        auto form = open();
        form->ChooseFolder();
        // Copied out because the form is destroyed at the end of this block. The form opened at
        // the end of the test is a new one, so it can know the folder only from the settings.
        chosen = form->LibraryFolder;
    }
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(chosen.endsWith("LIBS")) << chosen.toStdString();
    EXPECT_EQ(win::IniFile("DADID.ini").readString("Library", "Path", ""), chosen);
    EXPECT_EQ(open()->LibraryFolder, chosen);
}

TEST_F(Librarian, DraggingTheSizeStripResizesTheSelectedPreview) {
    auto form = open();
    form->resize(500, 400);
    form->show();
    QWidget& strip = form->SizeStrip();
    const int height = form->PreviewList().GetPreviews(0)->height();
    // Positions are local to the strip. Pressing at y = 10 and moving to y = 40 is a drag of 30,
    // which is added to the preview's height. The release carries no pressed buttons, as in a real
    // Qt release event.
    const auto mouse = [&](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(5, y), strip.mapToGlobal(QPointF(5, y)), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&strip, &e);
    };
    mouse(QEvent::MouseButtonPress, 10, Qt::LeftButton);
    mouse(QEvent::MouseMove, 40, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 40, Qt::NoButton);
    EXPECT_EQ(form->PreviewList().GetPreviews(0)->height(), height + 30);
}

// Works the librarian as a user would: runs the check while it is open, then presses the button.
class LibrarianUser : public vcl::DialogDriver {
  public:
    // Installs itself as the dialog driver and keeps the former one for the destructor to put
    // back, so nested drivers must be destroyed in reverse order.
    LibrarianUser() : previous_(vcl::setDialogDriver(this)) {}
    ~LibrarianUser() override { vcl::setDialogDriver(previous_); }
    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        titles.push_back(record.title);
        // Runs before the button is looked for, so changes made here are part of what the button
        // then takes. The cast is unchecked: the driver may be installed only where the librarian
        // form is the dialog that opens.
        if (whileOpen)
            whileOpen(static_cast<qor::TChildLibraryForm&>(dialog));
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
            if (b->text() == button) {
                b->click();
                return;
            }
        // Without a button of exactly that caption the dialog is cancelled.
        dialog.reject();
    }
    QString takeFailure() override { return {}; }

    // Compared with the whole button text, so it must match the caption letter for letter.
    QString button;
    std::function<void(qor::TChildLibraryForm&)> whileOpen;
    QStringList titles;

  private:
    vcl::DialogDriver* previous_;
};

TEST_F(Librarian, EditingAChildFieldInThePageViewOpensTheLibrarian) {
    auto page = makeDoc({{"C", At(10, 10, 40, 40,
                                  {{"Type", I(qor::ftChild)},
                                   {"Enable", I(1)},
                                   {"Parent", S("@LIB.PPL:Comp")},
                                   {"F1.BrushColor", I(vcl::clRed)}})}});
    qor::TSelection selection;
    qor::TPPUPreview view;
    view.Selection = &selection;
    view.SetChildLibrary(&library);
    view.SetDoc(page.get());
    view.resize(200, 200);
    view.show();
    childField();  // a child of the same component in another view
    LibrarianUser user;
    user.button = "Взять";
    user.whileOpen = [&](qor::TChildLibraryForm& form) {
        EXPECT_TRUE(library.Editing());
        // The field's overrides are in the component now, and mark its library.
        EXPECT_EQ(lib().GetDoc("Comp")->GetDocFld("F1")->GetInteger("BrushColor", 0), vcl::clRed);
        EXPECT_TRUE(library.GetModified(0));
        EXPECT_EQ(form.PageIndex(), 0);
        // The rig's child shows the same component, but while the library is being edited it draws
        // nothing.
        Paint([&] { Fd().Draw(); });
        EXPECT_FALSE(Inked(0, 0, 45, 45));
        // F1 has no "Caption" in the file, so this new property must come back as an additional
        // override.
        lib().GetDoc("Comp")->GetDocFld("F1")->CreateString("Caption", "x");
    };
    view.EditField(0);
    ASSERT_EQ(user.titles, QStringList{"Библиотекарь компонентов"});
    EXPECT_FALSE(library.Editing());
    const qor::TDocFld& c = *page->GetDocFld("C");
    EXPECT_EQ(overrides(c), QStringList({"F1.BrushColor", "F1.Caption"}));
    // The size stays the page field's own 40 x 40 and is not replaced by the component's 20 x 20.
    EXPECT_EQ(c.GetInteger("Width", 0), 40);
    EXPECT_EQ(c.GetInteger("Height", 0), 40);
    EXPECT_EQ(c.GetString("Parent", ""), "@LIB.PPL:Comp");
    // The library is back as its file, and children draw again.
    Paint([&] { Fd().Draw(); });
    EXPECT_EQ(Pixel(10, 10), vcl::clBlack);
    view.SetDoc(nullptr);
}

}  // namespace
