// The list window of a conversion: its lines all ticked when shown and their ticks the identities'
// chosen flags, the show box over the setting, the checks at closing (kinds a declaration holds once,
// documents asked twice) with the user's answers, and the choice of the output: drives A and B when they
// are there, any folder by the kind of device it lies on.
#include "ChoiceFixture.h"
#include "core/settings/SetGroupsPrint.h"
#include "platform/win/DriveTypes.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Registry.h"
#include "support/FormScript.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

using choicetest::ChoiceTest;

// Each call makes a separate object, so two lines for the same slot and record are equal in
// content only, as the tests of repeated documents need.
TIdentPtr ident(int slot, int record) {
    auto made = std::make_shared<TIdent>(slot);
    made->RecordNo = record;
    return made;
}

class ChoiceLinkedDocsTest : public ChoiceTest {
  protected:
    // The hook is global, and one test sets it to a lambda that refers to a local variable. Left
    // in place, it would be called after that variable is gone.
    ~ChoiceLinkedDocsTest() override { DriveTypeHook() = nullptr; }
    // A declaration's line, or a linked document's under it.
    static void line(TfrmChoiceLinkedDocs& form, int slot, int record, bool linked = true) {
        TArchSlot s;
        ArchiveSlots().GetSlot(slot, s);
        form.AddLine(
            (linked ? u" ... "_s : QString()) + s.Title + u" с номером: "_s + QString::number(record),
            ident(slot, record));
    }
    static QList<bool> ticks(const TfrmChoiceLinkedDocs& form) {
        QList<bool> out;
        for (int row = 0; row < form.cListDocs->count(); ++row)
            out << (form.cListDocs->item(row)->checkState() == Qt::Checked);
        return out;
    }
    // Call this before the form under test is built, as the drive test does. The folder need not
    // exist: a mapped letter without a folder plays a drive with no disk in it.
    static void mapDrive(const char* letter, const QString& folder) {
        win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(),
                                   QString::fromLatin1(letter), folder);
    }
    // The folder dialog answered with the folder.
    static std::function<void(QDialog&)> pick(const QString& folder) {
        // The folder is captured by value, because the script runs the step later. accept() is
        // called through the QDialog reference, since QFileDialog makes its own override
        // protected.
        return [folder](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            files.setDirectory(folder);
            files.selectFile(folder);
            d.accept();
        };
    }
};

TEST_F(ChoiceLinkedDocsTest, LinesAreTickedWhenShownTheirTicksChooseAndTheShowBoxIsTheSetting) {
    Settings()->SetConvert->ShowECopy->Value = false;
    TfrmChoiceLinkedDocs form;
    EXPECT_EQ(form.Mode(), 0);
    EXPECT_FALSE(form.pnlConvert->isHidden());
    EXPECT_TRUE(form.pnlOther->isHidden());
    EXPECT_EQ(form.OutputFolder, Settings()->SetConvert->SetConvDefPath->Value);
    line(form, 0, 1, false);
    line(form, 21, 7);
    // Both start with the opposite of what is expected, so the test also fails if the script step
    // never runs.
    bool shownTicked = false, shownBox = true;
    form_script::FormScript user;
    // The lines are looked at while the window is open, because it is the showing that ticks them;
    // nothing here ticked them before.
    user.act([&](QDialog&) {
        shownTicked = ticks(form) == QList<bool>{true, true};
        shownBox = form.cbShowECopy->isChecked();
        form.cListDocs->item(1)->setCheckState(Qt::Unchecked);
        form.cbShowECopy->setChecked(true);
        // The window is given up, yet the show box must still reach the setting and the settings
        // file.
        form.bnCancelConvert->click();
    });
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
    EXPECT_TRUE(shownTicked);
    EXPECT_FALSE(shownBox);
    EXPECT_TRUE(Settings()->SetConvert->ShowECopy->Value);
    EXPECT_EQ(win::IniFile(WorkDir + u"TALVIR.INI"_s).readString(u"FormConvert"_s, u"ShowECopy"_s, {}),
              u"True"_s);
    // The form's own window is counted among the dialogs the script met, so entry 0 is the form
    // and its buttons, and any question comes after it.
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].buttons,
              (QStringList{u"Диск A"_s, u"Диск B"_s, u"Произвольный диск"_s, u"Отмена"_s}));
}

TEST_F(ChoiceLinkedDocsTest, ALinesTickIsItsIdentitysChoice) {
    TfrmChoiceLinkedDocs form;
    // The test keeps its pointer to the identity it gives away, so it sees the flag change as soon
    // as the line does, with no closing needed.
    const TIdentPtr own = ident(0, 1);
    form.AddLine(u"ГТД с номером: 1"_s, own);
    form.cListDocs->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(own->Ticked);
    form.cListDocs->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(own->Ticked);
}

TEST_F(ChoiceLinkedDocsTest, AKindOnceADeclarationIsAskedAboutUnlessItMayRepeat) {
    const struct {
        const char* name;
        int slot;
        const char* answer;
        bool mayClose;
    } cases[] = {
        {"two corrections pass", 14, nullptr, true},
        {"two value declarations, corrected", 21, "Да", false},
        {"two value declarations, kept", 21, "Нет", true},
        {"two value declarations, given up", 21, "Отмена", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmChoiceLinkedDocs form;
        // Rows 1 and 2 lie under the same declaration and have the same kind but different
        // records, 7 and 8. So it is the kind that repeats and not the document, and only the
        // question about the kind can come up.
        line(form, 0, 1, false);
        line(form, c.slot, 7);
        line(form, c.slot, 8);
        line(form, 0, 2, false);
        // The form is not shown here, so the test ticks the lines itself, as showing would have
        // done.
        for (int row = 0; row < form.cListDocs->count(); ++row)
            form.cListDocs->item(row)->setCheckState(Qt::Checked);
        form_script::FormScript user;
        if (c.answer)
            user.press(QString::fromUtf8(c.answer));
        EXPECT_EQ(form.CheckDuplicates(), c.mayClose);
        if (c.answer) {
            ASSERT_EQ(user.asked().size(), 1u);
            EXPECT_EQ(user.asked()[0].title, u"Повтор документа"_s);
            EXPECT_EQ(user.asked()[0].text, u"ДТС1 не может встречаться дважды\rЖелаете исправить?"_s);
            // The first of the two repeated lines, row 1, is made current, so that the user lands
            // on what to correct.
            EXPECT_EQ(form.cListDocs->currentRow(), 1);
        }
    }
}

TEST_F(ChoiceLinkedDocsTest, ADocumentAskedTwiceIsUntickedKeptOrStopsTheClosingAndOneClosingAsksForEach) {
    // Row 3 repeats row 1 and "Да" unticks it. Row 6 repeats it again and "Пропустить" leaves it
    // ticked. Row 7 repeats row 4 and "Нет" stops the check there, which is why row 7 ends up
    // current and the result is false. Each repeat lies under another declaration, so the question
    // about kinds held once does not mix in.
    TfrmChoiceLinkedDocs form;
    line(form, 0, 1, false);
    line(form, 21, 7);
    line(form, 0, 2, false);
    line(form, 21, 7);
    line(form, 14, 5);
    line(form, 0, 3, false);
    line(form, 21, 7);
    line(form, 14, 5);
    for (int row = 0; row < form.cListDocs->count(); ++row)
        form.cListDocs->item(row)->setCheckState(Qt::Checked);
    form_script::FormScript user;
    user.press(u"Да"_s).press(u"Пропустить"_s).press(u"Нет"_s);
    EXPECT_FALSE(form.CheckDuplicates());
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[0].text, u"Дважды указан ДТС1, запись № 7\rЖелаете отменить повторный запрос?"_s);
    EXPECT_EQ(user.asked()[2].text, u"Дважды указан КТС, запись № 5\rЖелаете отменить повторный запрос?"_s);
    EXPECT_EQ(ticks(form), (QList<bool>{true, true, true, false, true, true, true, true}));
    EXPECT_EQ(form.cListDocs->currentRow(), 7);

    // Closing with OK runs the checks; Cancel there closes the window with Cancel.
    form_script::FormScript closing;
    closing.act([&](QDialog& d) { static_cast<TfrmChoiceLinkedDocs&>(d).done(QDialog::Accepted); })
        .press(u"Отмена"_s);
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
}

TEST_F(ChoiceLinkedDocsTest, TheOtherModeClosesAtOnce) {
    TfrmChoiceLinkedDocs form;
    form.SetMode(1);
    EXPECT_TRUE(form.pnlConvert->isHidden());
    EXPECT_FALSE(form.pnlOther->isHidden());
    line(form, 0, 1, false);
    line(form, 21, 7);
    line(form, 21, 7);
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_EQ(form.ShowModal(), QDialog::Accepted);
    // The two equal lines would bring up a question in the conversion mode. Here the window is the
    // only dialog met, so this mode closes without the checks.
    EXPECT_EQ(user.asked().size(), 1u);
}

TEST_F(ChoiceLinkedDocsTest, DrivesAAndBAreOfferedWhenThereAndTakenWithADiskThatTakesFiles) {
    {
        // Built while neither letter is mapped; the form further down is built after both are.
        TfrmChoiceLinkedDocs none;
        EXPECT_FALSE(none.btnDiskA->isEnabled());
        EXPECT_FALSE(none.btnDiskB->isEnabled());
    }
    QDir(root()).mkpath(u"floppy"_s);
    mapDrive("A", root() + u"/floppy"_s);
    // This folder is never created. The letter is known, so the button is enabled, but choosing it
    // leads to a question instead of closing the window.
    mapDrive("B", root() + u"/nodisk"_s);
    TfrmChoiceLinkedDocs form;
    EXPECT_TRUE(form.btnDiskA->isEnabled());
    EXPECT_TRUE(form.btnDiskB->isEnabled());
    form_script::FormScript user;
    // B has no disk: the user gives up on it; A is taken.
    user.act([&](QDialog&) { form.btnDiskB->click(); }).press(u"Отмена"_s).act([&](QDialog&) {
        form.btnDiskA->click();
    });
    EXPECT_EQ(form.ShowModal(), QDialog::Accepted);
    // The output folder keeps the drive letter, not the folder that the letter is mapped to.
    EXPECT_EQ(form.OutputFolder, u"A:\\"_s);
}

TEST_F(ChoiceLinkedDocsTest, AnyFolderIsTakenByTheKindOfDeviceItLiesOn) {
    const QString folder = root() + u"/copy"_s;
    QDir(root()).mkpath(u"copy"_s);
    TDriveType type = TDriveType::Removable;
    // The hook holds type by reference, so each case below sets what every path is reported to lie
    // on.
    DriveTypeHook() = [&type](const QString&) { return type; };
    const struct {
        const char* name;
        TDriveType type;
        QString folder;
        const char* answer;  // to the root's question or the refusal
        bool taken;
    } cases[] = {
        {"removable", TDriveType::Removable, folder, nullptr, true},
        {"fixed folder", TDriveType::Fixed, folder, nullptr, true},
        {"network folder", TDriveType::Remote, folder, nullptr, true},
        {"fixed root, kept", TDriveType::Fixed, u"/dev/shm"_s, "Да", true},
        {"fixed root, not", TDriveType::Fixed, u"/dev/shm"_s, "Нет", false},
        {"compact disc", TDriveType::CdRom, folder, "OK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether /dev/shm is a root depends on the machine the tests run on. Where it is not, the
        // two cases about a fixed root are skipped, as the question they wait for would not be
        // asked.
        if (!c.folder.startsWith(root()) && !IsDriveRoot(StoredPath(c.folder)))
            continue;
        type = c.type;
        TfrmChoiceLinkedDocs form;
        form_script::FormScript user;
        // The order of the steps fixes the numbering in asked(): 0 is the window, 1 the folder
        // dialog, 2 the question or the refusal, if there is one.
        user.act([&](QDialog&) { form.btnAnyDisk->click(); }).act(pick(c.folder));
        if (c.answer)
            user.press(QString::fromUtf8(c.answer));
        // A folder that is not taken leaves the window open, so the script has to cancel it, or
        // ShowModal would not return.
        if (!c.taken)
            user.act([&](QDialog&) { form.bnCancelConvert->click(); });
        EXPECT_EQ(form.ShowModal(), c.taken ? QDialog::Accepted : QDialog::Rejected);
        if (c.taken) {
            EXPECT_EQ(form.OutputFolder, StoredFolder(c.folder));
        }
        // "OK" is the answer to the refusal alone, so it tells which of the two texts to expect.
        // The Cyrillic answers come out garbled from fromLatin1, but they cannot turn into "OK".
        if (c.answer && QString::fromLatin1(c.answer) == u"OK"_s) {
            EXPECT_EQ(user.asked()[2].text,
                      u"Выгрузка элетронной копии на\r\nуказанное устройство невозможно!"_s);
        } else if (c.answer) {
            EXPECT_EQ(user.asked()[2].text,
                      u"Вы указали в качестве выходного\r\nкорневой каталог фиксированного "
                      u"диска.\r\nПеред выгрузкой каталог будет очищен.\r\nПродолжить выгрузку?"_s);
        }
        // The folder dialog starts from the output folder, or from the work folder.
        EXPECT_EQ(user.asked()[1].title, u"Сохранить электронную копию в каталоге"_s);
    }
}

}  // namespace
