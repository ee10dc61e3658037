// The document-base center on a program folder of its own: its settings file, the profile folder
// "Profs" with the type "gtd.eda", and the manager package the settings load.
#include "BaseSupport.h"
#include "framework/dbmanager/FAddAlias.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using dbtest::asked;
using dbtest::readProfile;
using dbtest::writeProfile;

// One program folder per test: the settings, two base types and the document profile that "gtd"
// names. The member order matters, since settings is initialised from dir.
struct Center {
    testsupport::TempDir dir;
    std::string settings = dir.file("center.ini");

    // extraTypeKeys lands at the end of [Root] in gtd.eda, so it must be whole lines such as
    // "SetupResult=0\n". A null packages gives the default pair, a package that cannot load
    // followed by the tests' own; an empty but non-null string leaves [DBPacks] without entries.
    explicit Center(const QString& extraTypeKeys = QString(), const QString& packages = QString()) {
        QDir().mkpath(QString::fromStdString(dir.file("Profs")));
        writeProfile(dir.file("Profs/doc.edp"), QString());
        writeProfile(dir.file("Profs/gtd.eda"),
                     QStringLiteral("[Root]\nDBManClass=TPackTestManager\nDBManPicIndex=3\nDocProfil=doc\n") +
                         extraTypeKeys);
        // This type has no DBManPicIndex, which the picture tests rely on, and a class that no
        // manager can be made for, which makes AddAlias fail.
        writeProfile(dir.file("Profs/bad.eda"), QStringLiteral("[Root]\nDBManClass=TNoSuchManager\n"));
        writeProfile(
            settings,
            QStringLiteral("[Init]\nProfilDir=Profs\n[Aliases]\nZeta=\nalpha=\n[DBPacks]\n") +
                (packages.isNull() ? QStringLiteral("missing.bpl=\n" TEST_MANAGER_PACKAGE "=\n") : packages));
    }
    QString folder() const { return QString::fromStdString(dir.path()) + u'/'; }
    std::unique_ptr<TQorDBCenter> make() const {
        return std::make_unique<TQorDBCenter>(QString::fromStdString(settings), folder());
    }
    bool edd(const char* base) const {
        return QFile::exists(QString::fromStdString(dir.file("Profs/")) + base + ".edd");
    }
    QString text() const { return readProfile(settings); }
};

QStringList aliases(const TQorDBCenter& c) {
    QStringList list;
    c.LoadDBAliases(list);
    return list;
}

}  // namespace

TEST(TQorDBCenter, ReadsItsSettingsAndWritesTheInitKeysAtOnce) {
    Center f;
    auto c = f.make();
    EXPECT_EQ(c->GetProfilDir(), f.folder() + QStringLiteral("Profs"));
    // The expected name joins folder and base with a backslash, and is given although no base "x"
    // exists.
    EXPECT_EQ(c->ProfFileByName(QStringLiteral("x")), f.folder() + QStringLiteral("Profs\\x.edd"));
    // This is the order of the file, since sorting would put alpha first. The types below do come
    // sorted: gtd.eda was written before bad.eda.
    EXPECT_EQ(aliases(*c), (QStringList{"Zeta", "alpha"}));
    QStringList types;
    c->LoadAbstractProfiles(types);
    EXPECT_EQ(types, (QStringList{"bad", "gtd"}));
    // Neither view key is in the settings yet, so these are the values for absent keys.
    EXPECT_TRUE(c->GetViewAliases());
    EXPECT_EQ(c->GetTitleViewMode(), 0);
    c->SetCurrentAlias(QStringLiteral("alpha"));
    c->SetViewAliases(false);
    c->SetViewerPanelOrient(1);
    c->SetTitleViewMode(2);
    // Read while c is still alive, so the setters themselves must have written the keys, not the
    // destructor.
    const QString text = f.text();
    for (const char* line : {"CurAlias=alpha", "ViewAliases=0", "PanelDiv=1", "TitleViewMode=2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    TQorDBCenter again(QString::fromStdString(f.settings), f.folder());
    EXPECT_EQ(again.GetCurrentAlias(), QStringLiteral("alpha"));
    EXPECT_FALSE(again.GetViewAliases());
    EXPECT_EQ(again.GetViewerPanelOrient(), 1);
    EXPECT_EQ(again.GetTitleViewMode(), 2);
}

TEST(TQorDBCenter, APackageThatFailsToLoadIsSkipped) {
    Center f;
    auto c = f.make();
    // Packages keeps a slot for each [DBPacks] line in file order, so missing.bpl leaves a null
    // pointer at 0 and the tests' package stays at 1.
    ASSERT_EQ(c->Packages.size(), 2u);
    EXPECT_FALSE(c->Packages[0]);
    ASSERT_TRUE(c->Packages[1]);
    EXPECT_TRUE(c->Packages[1]->isLoaded());
}

TEST(TQorDBCenter, AddAliasMakesTheBaseWhenItsManagerSetsUp) {
    Center f;
    auto c = f.make();
    EXPECT_TRUE(c->AddAlias(QStringLiteral("Base1"), QStringLiteral("gtd")));
    EXPECT_TRUE(f.edd("Base1"));
    EXPECT_EQ(aliases(*c), (QStringList{"Zeta", "alpha", "Base1"}));
    EXPECT_EQ(c->GetDocProfNameByName(QStringLiteral("Base1")), QStringLiteral("doc"));
    const QString edd = readProfile(f.dir.file("Profs/Base1.edd"));
    EXPECT_TRUE(edd.contains(QStringLiteral("DBManPicIndex=3")));
    EXPECT_TRUE(edd.contains(QStringLiteral("SetupCalls=1")));
    // Editing runs the setup again on the same profile, so the count goes from 1 to 2; a profile
    // made afresh would show 1.
    EXPECT_TRUE(c->EditAlias(QStringLiteral("Base1")));
    EXPECT_TRUE(readProfile(f.dir.file("Profs/Base1.edd")).contains(QStringLiteral("SetupCalls=2")));
    EXPECT_FALSE(c->EditAlias(QStringLiteral("NoSuch")));
    EXPECT_NE(c->GetDBManager(QStringLiteral("Base1")), nullptr);
}

// Two failures after the name is accepted: the manager is made but its setup answers no, or the
// type's class yields no manager. Both must leave no .edd and the settings text unchanged as a
// whole.
TEST(TQorDBCenter, AddAliasRemovesTheBaseWhenSetupFailsOrNoManagerIsMade) {
    Center f(QStringLiteral("SetupResult=0\n"));
    auto c = f.make();
    const QString before = f.text();
    EXPECT_FALSE(c->AddAlias(QStringLiteral("Base1"), QStringLiteral("gtd")));
    EXPECT_FALSE(f.edd("Base1"));
    EXPECT_EQ(f.text(), before);
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk);
    EXPECT_FALSE(c->AddAlias(QStringLiteral("Base2"), QStringLiteral("bad")));
    EXPECT_EQ(asked(q), QStringList{QStringLiteral("Oшибка при создании банка данных")});
    EXPECT_FALSE(f.edd("Base2"));
    EXPECT_EQ(f.text(), before);
}

TEST(TQorDBCenter, WithoutItsPackageNoManagerIsMade) {
    // The type "gtd", which succeeds with the package, now has nothing to supply its class. If the
    // tests share a process, this also needs the classes from packages of earlier centers to be
    // gone.
    Center f(QString(), QStringLiteral(""));
    auto c = f.make();
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk);
    EXPECT_FALSE(c->AddAlias(QStringLiteral("Base1"), QStringLiteral("gtd")));
    EXPECT_EQ(asked(q), QStringList{QStringLiteral("Oшибка при создании банка данных")});
}

TEST(TQorDBCenter, RefusedNamesLeaveEveryFileAndKeyAsTheyWere) {
    // ALPHA differs from the alias alpha in case alone, and Kept has an .edd but no alias.
    // Slashes, the colon and double dots would affect the path, while =, [ and ; have a meaning in
    // an ini file. The last name is blank.
    const QStringList names{"ALPHA", "Kept", "a\\b",   "a/b", "c:x", "..",
                            "x..y",  "a=b",  "[Init]", ";x",  "   "};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Center f;
        writeProfile(f.dir.file("Profs/Kept.edd"), QStringLiteral("[Root]\nDocProfil=kept\n"));
        auto c = f.make();
        const QString before = f.text();
        rtl::ScriptedQuestioner q;
        // One answer more than the two questions expected, so an extra question would be answered
        // and then show up in the count.
        q.answer(rtl::mrOk).answer(rtl::mrOk).answer(rtl::mrOk);
        EXPECT_FALSE(c->AddAlias(name, QStringLiteral("gtd")));
        // Index 0 is Zeta, so ALPHA collides with the other alias and not with the one being
        // renamed.
        EXPECT_FALSE(c->ReNameAlias(0, name));
        ASSERT_EQ(q.questions().size(), 2u);
        EXPECT_FALSE(q.questions()[0].text.isEmpty());
        EXPECT_EQ(f.text(), before);
        EXPECT_EQ(readProfile(f.dir.file("Profs/Kept.edd")), QStringLiteral("[Root]\r\nDocProfil=kept\r\n"));
        // These are doc.edp, gtd.eda, bad.eda and Kept.edd; a fifth file would be left over from a
        // refused base.
        EXPECT_EQ(QDir(QString::fromStdString(f.dir.file("Profs"))).entryList(QDir::Files).size(), 4);
    }
}

TEST(TQorDBCenter, ReNameKeepsThePlaceAndDeleteRemovesAKeyWithoutItsFile) {
    Center f;
    auto c = f.make();
    // Zeta gets a profile file and alpha does not, which gives the rename a file to move and the
    // delete a key without one.
    writeProfile(f.dir.file("Profs/Zeta.edd"), QStringLiteral("[Root]\nDocProfil=z\n"));
    EXPECT_TRUE(c->ReNameAlias(0, QStringLiteral("Omega")));
    EXPECT_EQ(aliases(*c), (QStringList{"Omega", "alpha"}));
    EXPECT_TRUE(f.edd("Omega"));
    EXPECT_FALSE(f.edd("Zeta"));
    EXPECT_EQ(c->GetDocProfNameByName(QStringLiteral("Omega")), QStringLiteral("z"));
    EXPECT_TRUE(c->ReNameAlias(0, QStringLiteral("OMEGA")));  // its own name in other case
    EXPECT_EQ(aliases(*c), (QStringList{"OMEGA", "alpha"}));
    EXPECT_EQ(c->GetDocProfNameByName(QStringLiteral("alpha")), QString());
    c->DeleteAlias(QStringLiteral("alpha"));
    EXPECT_EQ(aliases(*c), QStringList{"OMEGA"});
}

TEST(TQorDBCenter, GridSetupDirIsMadeForABaseThatNamesOne) {
    Center f;
    auto c = f.make();
    const QString grids = QString::fromStdString(f.dir.file("grids/a"));
    writeProfile(f.dir.file("Profs/alpha.edd"), QStringLiteral("[Visual]\nGridSetupDir=%1\n").arg(grids));
    // Zeta has no profile and falls back to the program folder. alpha names grids/a, of which
    // neither level exists, so the getter has to create the whole path.
    EXPECT_EQ(c->GetGridSetupDir(QStringLiteral("Zeta")), f.folder());
    EXPECT_EQ(c->GetGridSetupDir(QStringLiteral("alpha")), grids);
    EXPECT_TRUE(QDir(grids).exists());
}

TEST(TAddAliasForm, ChecksTheNameAndKeepsWhatTheUserTyped) {
    Center f;
    auto c = f.make();
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk).answer(rtl::mrOk);
    form_script::FormScript script;
    // The steps are set up before AddAliasVisual, because that call returns once the dialog has
    // closed. They run on the open dialog and have to end with a click that closes it.
    script.act([&](QDialog& d) {
        auto& form = *qobject_cast<TAddAliasForm*>(&d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Добавление новой базы документов"));
        ASSERT_EQ(form.LVProfiles->count(), 2);
        EXPECT_EQ(TAddAliasForm::PicIndexOf(*form.LVProfiles->item(0)), 0);
        EXPECT_EQ(TAddAliasForm::PicIndexOf(*form.LVProfiles->item(1)), 3);
        // The name of the selected type is proposed for the base and follows the selection until
        // the user types a name.
        EXPECT_EQ(form.AliasNameEd->text(), QStringLiteral("bad"));
        form.LVProfiles->setCurrentRow(1);
        EXPECT_EQ(form.AliasNameEd->text(), QStringLiteral("gtd"));
        form.AliasNameEd->clear();
        // Key presses and not setText, because QLineEdit emits textEdited for user edits but not
        // for setText.
        QTest::keyClicks(form.AliasNameEd, QStringLiteral("ZETA"));
        // Row 1 is already current, so the selection has to leave it and return to cause a change
        // that could overwrite the typed name.
        form.LVProfiles->setCurrentRow(0);
        form.LVProfiles->setCurrentRow(1);
        EXPECT_EQ(form.AliasNameEd->text(), QStringLiteral("ZETA"));
        form.OkBtn->click();
        EXPECT_EQ(asked(q), QStringList{QStringLiteral("База документов с именем ZETA уже есть")});
        form.AliasNameEd->setText(QStringLiteral("  "));
        form.OkBtn->click();
        EXPECT_EQ(asked(q).value(1), QStringLiteral("Не задано имя профиля"));
        EXPECT_TRUE(d.isVisible());
        // The spaces around the name are dropped: the base, its file and its alias are all
        // expected as New.
        form.AliasNameEd->setText(QStringLiteral(" New "));
        form.OkBtn->click();
    });
    QString base;
    EXPECT_TRUE(c->AddAliasVisual(base));
    EXPECT_EQ(base, QStringLiteral("New"));
    EXPECT_TRUE(f.edd("New"));
    EXPECT_EQ(aliases(*c).last(), QStringLiteral("New"));
}

TEST(TAddAliasForm, EachTypeShowsThePictureItsFileNames) {
    Center f;
    writeProfile(f.dir.file("Profs/far.eda"), QStringLiteral("[Root]\nDBManPicIndex=99\n"));
    auto c = f.make();
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        auto& form = *qobject_cast<TAddAliasForm*>(&d);
        ASSERT_EQ(form.LVProfiles->count(), 3);  // bad, far, gtd
        ASSERT_GT(form.LargeImages.size(), 3);
        const QListWidgetItem& bad = *form.LVProfiles->item(0);
        const QListWidgetItem& gtd = *form.LVProfiles->item(2);
        EXPECT_FALSE(form.LargeImages[0].isNull());
        // Copies of one QIcon share a cacheKey, so equality shows that the item took its picture
        // from that place in LargeImages.
        EXPECT_EQ(bad.icon().cacheKey(), form.LargeImages[0].cacheKey());  // no "DBManPicIndex": the first
        EXPECT_EQ(gtd.icon().cacheKey(), form.LargeImages[3].cacheKey());
        // Different cache keys could still stand for the same drawing, so the rendered pixels are
        // compared too.
        EXPECT_NE(form.LargeImages[0].pixmap(32).toImage(), form.LargeImages[3].pixmap(32).toImage());
        EXPECT_TRUE(form.LVProfiles->item(1)->icon().isNull());  // a picture the list lacks
        form.CancelBtn->click();
    });
    QString base;
    EXPECT_FALSE(c->AddAliasVisual(base));
}

TEST(TAddAliasForm, RefusedNamesAreShownAndTheDialogStaysOpenWithNothingMade) {
    Center f;
    writeProfile(f.dir.file("Profs/Kept.edd"), QStringLiteral("[Root]\nDocProfil=kept\n"));
    auto c = f.make();
    const QString before = f.text();
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"alpha", "База документов с именем alpha уже есть"},
        {"KEPT", "База документов с именем KEPT уже есть"},  // its .edd is there
        {"a\\b", "Недопустимое имя базы документов a\\b"},
        {"a/b", "Недопустимое имя базы документов a/b"},
        {"c:x", "Недопустимое имя базы документов c:x"},
        {"..", "Недопустимое имя базы документов .."},
        {"a=b", "Недопустимое имя базы документов a=b"},
        {"[Init]", "Недопустимое имя базы документов [Init]"},
        {";x", "Недопустимое имя базы документов ;x"},
    };
    rtl::ScriptedQuestioner q;
    for (size_t i = 0; i < std::size(cases); ++i)
        q.answer(rtl::mrOk);
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        auto& form = *qobject_cast<TAddAliasForm*>(&d);
        // This is gtd, whose manager can be made, so a refusal comes from the name and not from
        // the type.
        form.LVProfiles->setCurrentRow(1);
        // Inside the loop c is the case and hides the center of the same name.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            form.AliasNameEd->setText(QString::fromUtf8(c.name));
            form.OkBtn->click();
            // This looks at the latest question; if none was asked, value(-1) gives an empty
            // string and the comparison fails.
            EXPECT_EQ(asked(q).value(asked(q).size() - 1), QString::fromUtf8(c.message));
            EXPECT_TRUE(d.isVisible());
        }
        form.CancelBtn->click();
    });
    QString base;
    EXPECT_FALSE(c->AddAliasVisual(base));
    // Nine names give nine questions, one each, and Cancel adds none.
    EXPECT_EQ(asked(q).size(), qsizetype(std::size(cases)));
    EXPECT_EQ(f.text(), before);
    EXPECT_EQ(readProfile(f.dir.file("Profs/Kept.edd")), QStringLiteral("[Root]\r\nDocProfil=kept\r\n"));
    EXPECT_EQ(QDir(QString::fromStdString(f.dir.file("Profs"))).entryList(QDir::Files).size(), 4);
}
