/*
 * Checks how settings groups and a window exchange values: toForm fills the controls, and fromForm
 * compares them with the settings and stores them only if told to. SettingsForm supplies the named
 * controls, while Hooks replaces the global callbacks with counters, so the side effects of a
 * stored change can be counted. The tests load the groups, show them, change controls by hand and
 * then look at the group values, the global folder paths, the counters or the saved file.
 */
#include "SetGroupsTestSupport.h"
#include "core/settings/SetGroupsHooks.h"
#include "platform/vcl/RadioGroup.h"
#include "core/text/PathText.h"
#include "core/ui/ExtCheckBox.h"
#include "platform/vcl/Component.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

using namespace setgroups_tests;

namespace {

// A settings window built in code: one control of each kind the groups bind, named "set" + key.
struct SettingsForm {
    SettingsForm() {
        useKGTD = make<TExtCheckBox>("setUseKGTD");
        autoSaveTime = make<QComboBox>("setAutoSaveTime");
        autoSaveTime->addItems({"3", "6", "10", "20", "30", "40", "50", "60"});
        sharedDir = make<QLineEdit>("setSharedDir");
        archDir = make<QLineEdit>("setArchDir");
        // The buttons are named with 1 to 3 but kept at 0 to 2, so docCode[2] is
        // setDocCodePrintMode3 and stands for the value "3".
        for (int i = 1; i <= 3; ++i)
            docCode[i - 1] = make<QRadioButton>(("setDocCodePrintMode" + QByteArray::number(i)).constData());
        opisCode = make<TRadioGroup>("setOpisCodeMode");
        opisCode->SetItems({"a", "b", "c", "d"});
        rubCode = make<QComboBox>("setRubCodeKind");
        rubCode->addItems({"810", "643", "643 кроме B", "643 в 22 и 44", "письмо"});
        pk1021 = make<TExtCheckBox>("setPK1021");
        memoLimit = make<TExtCheckBox>("setGTDMemoLimit");
        to54From = make<QListWidget>("setTo54From");
        to54From->addItems({u("1 - Наим. организации-декларанта"), u("2 - Город"), u("3 - Адрес"),
                            u("4 - ФИО"), u("5 - Телефон")});
        to54To = make<QListWidget>("setTo54To");
    }
    template <class T>
    T* make(const char* name) {
        return vcl::create<T>(&form, &form, QString::fromLatin1(name));
    }
    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    QWidget form;
    TExtCheckBox* useKGTD;
    QComboBox* autoSaveTime;
    QLineEdit* sharedDir;
    QLineEdit* archDir;
    QRadioButton* docCode[3];
    TRadioGroup* opisCode;
    QComboBox* rubCode;
    TExtCheckBox* pk1021;
    TExtCheckBox* memoLimit;
    QListWidget* to54From;
    QListWidget* to54To;
};

// Counts what the groups ask of the table layers.
struct Hooks {
    // The callbacks are globals that capture this object, so the destructor has to clear them;
    // otherwise a later test could call into a destroyed Hooks.
    Hooks() {
        ReopenSharedNsiTables = [this](const QString& folder) { reopened << folder; };
        ClearRateCache = [this] { ++cacheCleared; };
        RecodeRubleCodes = [this] { ++recoded; };
    }
    ~Hooks() {
        ReopenSharedNsiTables = nullptr;
        ClearRateCache = nullptr;
        RecodeRubleCodes = nullptr;
    }
    QStringList reopened;
    int cacheCleared = 0;
    int recoded = 0;
};

}  // namespace

TEST_F(SetGroupsFile, FormShowsTheSettingsAndStoresOnlyWhenAsked) {
    // To54=31 names the items by their leading digit and in order: item 3 goes first into the
    // right list, then item 1, and three items stay on the left. The answer 6 is there so that its
    // later clearing can be seen.
    writeWork("[GtdSpecial]\r\nGTDMemoLAnswer=6\r\n[GtdConvert]\r\nTo54=31\r\n");
    Groups g;
    g.load();
    // The global path starts equal to the loaded folder, so storing the unchanged window is
    // expected to reopen nothing.
    SharedFolderPath = AddBackslash(g.Global->SharedDir->Value);
    Hooks hooks;
    SettingsForm w;

    g.toForm(&w.form);
    EXPECT_FALSE(w.useKGTD->isChecked());
    EXPECT_EQ(w.autoSaveTime->currentIndex(), 0) << "the value counts the list's items from 1";
    EXPECT_TRUE(w.docCode[0]->isChecked());
    EXPECT_EQ(w.opisCode->ItemIndex(), 0) << "a radio group counts from 0";
    EXPECT_EQ(w.rubCode->currentIndex(), 2) << "the ruble code kind counts from 0 too";
    EXPECT_EQ(g.Valute->RubCodeKind->Value, u("2")) << "and is given back unraised";
    EXPECT_TRUE(w.pk1021->isChecked());
    EXPECT_EQ(SettingsForm::texts(w.to54To),
              QStringList({u("3 - Адрес"), u("1 - Наим. организации-декларанта")}));
    EXPECT_EQ(w.to54From->count(), 3);
    EXPECT_EQ(w.sharedDir->text(), g.Global->SharedDir->Value);
    // The second argument decides whether to store; the result says whether the window agreed with
    // the settings.
    EXPECT_TRUE(g.fromForm(&w.form, false)) << "an unchanged window shows every value";
    EXPECT_TRUE(g.fromForm(&w.form, true));
    EXPECT_EQ(g.Valute->RubCodeKind->Value, u("2"));
    EXPECT_EQ(hooks.recoded, 0);
    EXPECT_TRUE(hooks.reopened.isEmpty());

    QDir(f.dir.path()).mkpath("shared");
    const QString shared = StoredFolder(f.file("shared"));
    w.useKGTD->setChecked(true);
    // Index 3 is the fourth item, and as this list counts from 1 the stored value will be "4". The
    // radio group and the ruble code list store their index as it is.
    w.autoSaveTime->setCurrentIndex(3);
    w.docCode[2]->setChecked(true);
    w.opisCode->SetItemIndex(2);
    w.rubCode->setCurrentIndex(4);
    w.memoLimit->setChecked(true);
    w.sharedDir->setText(shared);
    w.archDir->setText(u("D:\\ARCH\\"));

    // A call without store only reports the difference: the old values, the remembered answer and
    // the counters must all be untouched.
    EXPECT_FALSE(g.fromForm(&w.form, false));
    EXPECT_FALSE(g.Global->UseKGTD->Value) << "nothing is stored without store";
    EXPECT_EQ(g.Global->AutoSaveTime->Value, u("1"));
    EXPECT_EQ(g.Valute->RubCodeKind->Value, u("2"));
    EXPECT_EQ(g.Special->GTDMemoLAnswer->Value, u("6"));
    EXPECT_EQ(hooks.recoded, 0);

    // The result is false although everything is stored, because it describes the window as it was
    // before the call. Only the next comparison returns true.
    EXPECT_FALSE(g.fromForm(&w.form, true));
    EXPECT_TRUE(g.Global->UseKGTD->Value);
    EXPECT_EQ(g.Global->AutoSaveTime->Value, u("4"));
    EXPECT_EQ(g.Print->DocCodePrintMode->Value, u("3"));
    EXPECT_EQ(g.Print->OpisCodeMode->Value, u("2"));
    EXPECT_EQ(g.Valute->RubCodeKind->Value, u("4"));
    EXPECT_EQ(hooks.recoded, 1) << "a new ruble code kind recodes the user currency table";
    EXPECT_TRUE(g.Special->GTDMemoLimit->Value);
    EXPECT_EQ(g.Special->GTDMemoLAnswer->Value, u(""))
        << "a changed memo limit forgets its remembered answer";
    EXPECT_EQ(g.Global->SharedDir->Value, shared);
    EXPECT_EQ(SharedFolderPath, AddBackslash(shared));
    EXPECT_EQ(ArchiveFolderPath, u("D:\\ARCH\\"));
    EXPECT_EQ(hooks.reopened, QStringList({AddBackslash(shared)}));
    EXPECT_EQ(hooks.cacheCleared, 1);
    EXPECT_TRUE(g.fromForm(&w.form, false)) << "the window and the settings agree again";

    // Upper-case letters make the text differ, hence false, but the folder is the same one, so the
    // counters stay at 1.
    w.sharedDir->setText(shared.toUpper());
    EXPECT_FALSE(g.fromForm(&w.form, true));
    EXPECT_EQ(hooks.reopened.size(), 1) << "the same folder in other letters reopens nothing";
    EXPECT_EQ(hooks.cacheCleared, 1);
    EXPECT_EQ(hooks.recoded, 1);
}

TEST_F(SetGroupsFile, ClassifierOptionIsStoredOffWhileTheClassifierIsOff) {
    Groups g;
    g.load();
    QWidget form;
    auto* use = vcl::create<TExtCheckBox>(&form, &form, QStringLiteral("setUseTNVED"));
    auto* prik = vcl::create<TExtCheckBox>(&form, &form, QStringLiteral("setTNVEDPrikOnly"));
    // The window is filled first, since a later toForm would overwrite the two ticks set by hand.
    g.toForm(&form);
    use->setChecked(false);
    prik->setChecked(true);
    g.fromForm(&form, true);
    g.save();
    // The tick was on in the window, yet False reaches the file, because the option has no meaning
    // without the classifier.
    EXPECT_EQ(work("GtdGlobals", "TNVEDPrikOnly"), u("False"));
}
