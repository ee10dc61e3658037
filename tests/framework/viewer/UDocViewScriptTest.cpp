// The viewer driven by its scripts: the host function's commands as a script calls them, the keys read
// into script segments, the commands run after the script returned, and the events of the window.
#include "WindowSupport.h"

#include "framework/appframe/UqOrApp.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/dbmanager/UQorTableSstub.h"
#include "framework/designer/DesignForms.h"
#include "framework/designer/Fdesign.h"
#include "framework/document/Uunibut.h"
#include "framework/engine/uqoreng.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/render/page/Udetool.h"
#include "framework/scripthost/Ujx7app.h"
#include "framework/values/Uvarstck.h"
#include "support/MadeDemoFolder.h"

#include "platform/rtl/FloatText.h"
#include "platform/vcl/Printer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

using namespace viewertest;

// Fixture with two ways to a command. Run sends it through the script interpreter and shows what a
// script gets; Call goes straight to LordFunc and also shows whether the command was handled and
// whether it set a result at all. Both need the window, and Run needs a base opened by Automated,
// whose script declares the commands.
class ViewerScript : public ViewerWindow {
  protected:
    // Base1 automated: its script keeps the last checked file and has the segment KEY.
    TDocViewForm& Automated(const QString& rootKeys = {}) {
        Write(u"qOrView.res"_s, u"[Setup]\nInitScript="_s + TALV_SOURCE_DIR "/tests/framework/prelude.jx7\n");
        // The viewer's commands are the host's functions of the data source Lord.
        QString commands;
        // Each name becomes a declaration such as "Func('Refresh', 'Lord', 1, , , ), ". A test
        // that calls a further command through Run has to add it here; commands such as
        // cmdSelRecCount and cmdLocate are absent because the tests reach them through Call.
        for (const char* name :
             {"SetLordResult",      "ParamStr",     "getprojectdir",   "GetProfilName",  "GetDBPath",
              "GetDocName",         "curMasterTbl", "curDetailTbl",    "CurAliasName",   "GetDebug",
              "GetDBManagerHandle", "GetCurKey",    "cmdSelectMaster", "cmdSelectQuery", "Refresh",
              "AddToCaption",       "StartTimer",   "StopTimer",       "ShowMem",        "CurAliasSetup",
              "RefreshAlias",       "NewAlias",     "Close",           "ShowAbout",      "cmdPrintCurBlank",
              "LoadPackage"})
            commands += u"Func('"_s + QLatin1String(name) + u"', 'Lord', 1, , , ), "_s;
        // The script declares a global R and the segment KEY besides the commands. Its
        // OnDirLogEdit stores the file name it is given in R, where a later Run can read it.
        Write(u"auto.jx7"_s, u"Block("_s + commands +
                                 u"Var('R', 0, 'Global'), DS('KEY', 1), "
                                 "Func('OnDirLogEdit', 'Lord', 0, Param('F', 0), , Let(#R, F)))"_s);
        // The files must be in place before the window is made and Base1 selected, since opening
        // the base is what brings in its script. rootKeys is appended behind the Script line, so
        // each entry in it has to end with a line break.
        Edd(u"Base1"_s, u"Script="_s + Folder() + u"auto.jx7\n"_s + rootKeys);
        TDocViewForm& v = Window();
        Select(u"Base1"_s);
        return v;
    }
    // What the script gets from the expression.
    QString Run(const QString& expression) {
        w->Host()->RunEvnt(u"Block(Lord.SetLordResult("_s + expression + u"))"_s);
        const TVarValue* r = w->Host()->GetScriptRes();
        return r ? r->RAsString() : u"<none>"_s;
    }
    // The command called as the host calls it; handled and the result (or "<none>").
    std::pair<bool, QString> Call(const QString& name, const QVariantList& params = {},
                                  TQorEngine* engine = nullptr) {
        TVarStack stack;
        // Integers are pushed as integers and everything else as text, in the order given: {1,
        // KEY} puts the number 1 and then the string KEY on the stack.
        for (const QVariant& p : params)
            p.typeId() == QMetaType::Int ? stack.PushInteger(p.toInt()) : stack.PushString(p.toString());
        std::unique_ptr<TVarValue> result;
        bool handled = false;
        TQorEngine fallback;
        // Commands that read or fill a script segment must be given the host's own engine, because
        // that is where Key() finds KEY. For the others an empty throwaway engine will do.
        w->LordFunc(engine ? *engine : fallback, QString(), name, stack, result, handled);
        return {handled, result ? result->RAsString() : u"<none>"_s};
    }
    TVarSegment& Key() { return *w->Host()->Engine()->Segment->cmdDSByName(u"KEY"_s)->Vars; }
    QStringList KeyNames() {
        QStringList names;
        // Lists the segment in index order as NAME=value, so a test can check position, name and
        // text together.
        for (int i = 0; i < Key().cmdSizeOfVarSegment(); ++i)
            names << Key().cmdVarNameByIndex(i) + u'=' + Key().cmdVarByIndex(i)->RAsString();
        return names;
    }
    // The designer binding's package loaded and its stub LX made by class name, with the commands named.
    static QString DesignerBinding(const QStringList& commands) {
        // Returns the inside of a Block without its brackets and without a comma at the end:
        // callers put "Block(" before it and go on with ", LX...". The order matters, as the
        // package has to be loaded and LX declared before LX.Create can make the stub.
        QString text = u"Lord.LoadPackage('"_s + QStringLiteral(PACKAGE_DIR) +
                       u"/qordesstb12.bpl'), DS('Lx', 7), Const('LX', 0, 'Global', 'Lx'), "
                       "Func('Create', 'Lx', 1, , , ), "_s;
        for (const QString& c : commands)
            text += u"Func('"_s + c + u"', 'Lx', 1, , , ), "_s;
        return text + u"LX.Create('TLumidexStub')"_s;
    }
    // The designer windows there are, and the one shown of those made since.
    static QSet<TDesignForm*> DesignForms() {
        // Hidden and embedded designers are included, so the set also holds the viewer's own
        // designer once a base is open. Compare against it; do not use its pointers later, as the
        // windows may be gone.
        QSet<TDesignForm*> forms;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* form = qobject_cast<TDesignForm*>(w))
                forms << form;
        return forms;
    }
    // Looks among top-level windows alone, which leaves out designers embedded in another window.
    // It returns null if no new one is visible, and the last one found if there are several.
    static TDesignForm* ShownSince(const QSet<TDesignForm*>& before) {
        TDesignForm* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TDesignForm*>(w); form && !before.contains(form) && form->isVisible())
                shown = form;
        return shown;
    }
    // Lets the command timer run.
    void Deferred() {
        // Waits in steps of 20 ms, up to 50 times, so for about a second at most. The command may
        // close the viewer, therefore w is tested before each look at its timer.
        for (int i = 0; i < 50 && w && w->CmdTimer->isActive(); ++i)
            QTest::qWait(20);
        // Objects given to deleteLater would otherwise stay until an event loop gets to them;
        // delivering those events here lets a test check right away that the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ViewerScript, TheCommandsAnswersAsTheScriptSeesThem) {
    TDocViewForm& v = Automated();
    ASSERT_NE(v.Host(), nullptr);
    EXPECT_EQ(Run(u"Lord.ParamStr(0)"_s), QCoreApplication::arguments().value(0));
    EXPECT_EQ(Run(u"Lord.getprojectdir()"_s), Folder());
    EXPECT_EQ(Run(u"Lord.GetProfilName()"_s), u""_s);
    EXPECT_EQ(Run(u"Lord.GetDBPath()"_s), u""_s);
    EXPECT_EQ(Run(u"Lord.GetDocName()"_s), v.Queryes()->GetDocName());
    EXPECT_EQ(Run(u"Lord.curMasterTbl()"_s), u"DECL"_s);
    EXPECT_EQ(Run(u"Lord.curDetailTbl()"_s), u""_s);
    EXPECT_EQ(Run(u"Lord.CurAliasName()"_s), u"Base1"_s);
    EXPECT_EQ(Run(u"Lord.GetDebug()"_s), u"0"_s);
    const QString handle = Run(u"Lord.GetDBManagerHandle()"_s);
    EXPECT_NE(handle, u"0"_s);
    // The handle has to stay the same between calls, because a script may pass it on later, as the
    // table stub test does.
    EXPECT_EQ(Run(u"Lord.GetDBManagerHandle()"_s), handle);

    // Names by the framework's rule; an unknown one is not the viewer's; commands without a value leave
    // the result alone.
    EXPECT_EQ(Call(u"CURMASTERTBL"_s), std::pair(true, u"DECL"_s));
    EXPECT_EQ(Call(u"NoSuchCommand"_s).first, false);
    // These commands report themselves handled but leave the result unset, which differs from
    // returning an empty string. The parameter "x" is pushed for all four alike.
    for (const char* command : {"StartTimer", "cmdShowDirLog", "cmdCloseDirLog", "Refresh"})
        EXPECT_EQ(Call(QString::fromLatin1(command), {u"x"_s}), std::pair(true, u"<none>"_s)) << command;
}

TEST_F(ViewerScript, WithoutAnOpenBaseTheCommandsDoNothing) {
    // The window is made without selecting a base, so there is no Queryes object. Each command
    // below must still count as handled, with an empty string or "0" where it has a value to give.
    TDocViewForm& v = Window();
    for (const char* command : {"curMasterTbl", "curDetailTbl", "CurAliasName", "GetDocName"})
        EXPECT_EQ(Call(QString::fromLatin1(command)), std::pair(true, u""_s)) << command;
    EXPECT_EQ(Call(u"GetDBManagerHandle"_s).second, u"0"_s);
    EXPECT_EQ(Call(u"cmdSelRecCount"_s).second, u"0"_s);
    for (const char* command :
         {"cmdPrintCurBlank", "Refresh", "RefreshAfterDel", "cmdSelectMaster", "cmdSelectQuery"})
        EXPECT_TRUE(Call(QString::fromLatin1(command), {u"ROWS"_s}).first) << command;
    EXPECT_EQ(v.Queryes(), nullptr);
    // The debug flag without a host follows the first program parameter.
    EXPECT_EQ(Call(u"GetDebug"_s).second,
              QCoreApplication::arguments().value(1) == u"debug"_s ? u"1"_s : u"0"_s);
}

TEST_F(ViewerScript, TheStartUpScriptRunsBeforeAnyBaseIsOpen) {
    QString script =
        u"Block(Const('LORD', 0, 'Global', 'Lord'), Func('ForceDirectories', 'Local', 1, , , ), "_s;
    for (const char* name : {"cmdSelectMaster", "cmdSelectQuery", "Refresh", "RefreshAfterDel",
                             "cmdPrintCurBlank", "CurAliasName", "curMasterTbl"})
        script += u"Func('"_s + QLatin1String(name) + u"', 'Lord', 1, , , ), "_s;
    // The folder is created last and serves as the probe: it shows that the commands before it did
    // not stop the script, and its name carries the two answers that should be empty.
    script +=
        u"Lord.cmdSelectMaster('rows'), Lord.cmdSelectQuery('rows'), Lord.Refresh(), Lord.RefreshAfterDel(), "
        u"Lord.cmdPrintCurBlank(), "
        "ForceDirectories('"_s +
        Folder() + u"created' + Lord.CurAliasName() + Lord.curMasterTbl()))"_s;
    Write(u"create.jx7"_s, script);
    // The centre must name the script before Window() is called, since it runs while the viewer
    // starts.
    Center(u"OnCreateScript="_s + Folder() + u"create.jx7\n"_s);
    TDocViewForm& v = Window();
    // The alias and the master are empty: the folder's name has nothing after "created".
    EXPECT_TRUE(QDir(Folder() + u"created"_s).exists());
    EXPECT_EQ(v.Queryes(), nullptr);
}

TEST_F(ViewerScript, KeysIntoTheScriptsSegments) {
    TDocViewForm& v = Automated();
    ASSERT_NE(v.Host(), nullptr);
    TQorEngine& engine = *v.Host()->Engine();
    // OLD is put in to see whether the segment is emptied first. The master's key has four values,
    // so a call that merely added to it would leave five.
    Key().cmdCreateString(u"OLD"_s, u"x"_s);
    v.Queryes()->MasterQuery->First();
    Call(u"GetCurKey"_s, {u"KEY"_s}, &engine);
    ASSERT_EQ(KeyNames().size(), 4);
    EXPECT_EQ(KeyNames()[0], u"NUM=A1"_s);
    EXPECT_TRUE(KeyNames()[2].startsWith(u"G072="_s));
    EXPECT_TRUE(KeyNames()[3].startsWith(u"NOTE="_s));
    // The variables keep the type of their key field, a number and a date here, and are not all
    // turned into text.
    EXPECT_EQ(Key().cmdVarByIndex(1)->VarType(), typFloat);
    EXPECT_EQ(Key().cmdVarByIndex(2)->VarType(), typDateTime);

    // Beyond the selection nothing changes; 0 without one reads the current record.
    Key().cmdClearVarSegment();
    Call(u"cmdGetSelRecKey"_s, {1, u"KEY"_s}, &engine);
    EXPECT_EQ(Key().cmdSizeOfVarSegment(), 0);
    Call(u"cmdGetSelRecKey"_s, {0, u"KEY"_s}, &engine);
    EXPECT_EQ(Key().cmdVarByIndex(0)->RAsString(), u"A1"_s);

    // A segment the script lacks.
    try {
        // The call is expected to throw; if it returns, ADD_FAILURE on the next line records that,
        // and the handler checks the message otherwise.
        Call(u"GetCurKey"_s, {u"NOSUCH"_s}, &engine);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Неопределен источник данных");
    }

    // The same through a script.
    Key().cmdClearVarSegment();
    Run(u"Lord.GetCurKey('KEY')"_s);
    EXPECT_EQ(Key().cmdVarByIndex(0)->RAsString(), u"A1"_s);
}

TEST_F(ViewerScript, SelectionCountAndSelectedKeysOfRows) {
    TDocViewForm& v = Automated();
    v.AliasesCombo->setCurrentIndex(2);
    TLinkedQuery& rows = *v.Queryes()->MasterQuery;
    ASSERT_EQ(rows.GetName(), u"ROWS"_s);
    // With no row marked, the current record counts as the selection, hence 1.
    EXPECT_EQ(Call(u"cmdSelRecCount"_s).second, u"1"_s);

    // One variable locates by its plain value, two by an array.
    TQorEngine& engine = *v.Host()->Engine();
    Key().cmdCreateString(u"NAME"_s, u"z"_s);
    // KEY holds NAME=z, which fits the third record alone, so QTY is 3. With KIND=a added and NAME
    // changed to v, the fifth record is found and QTY is 5. NAME is changed in place, since it is
    // already in the segment.
    Call(u"cmdLocate"_s, {u"KEY"_s}, &engine);
    EXPECT_EQ(rows.FieldByName(u"QTY"_s).asString(), u"3"_s);
    Key().cmdCreateString(u"KIND"_s, u"a"_s);
    Key().cmdVarByName(u"NAME"_s)->WAsString(u"v"_s);
    Call(u"cmdLocate"_s, {u"KEY"_s}, &engine);
    EXPECT_EQ(rows.FieldByName(u"QTY"_s).asString(), u"5"_s);

    // Marked rows: their count, and the i-th of them becomes current.
    v.MasterGrid->View()->SetEnableMark(true);
    // Marks count records from 1, while cmdGetSelRecKey counts the marked ones from 0. With
    // records 2 and 4 marked, index 1 goes to QTY 4 and index 0 to QTY 2. Index 2 is past the last
    // mark, so the master stays on QTY 2.
    v.MasterGrid->View()->SetMark(2, true);
    v.MasterGrid->View()->SetMark(4, true);
    EXPECT_EQ(Call(u"cmdSelRecCount"_s).second, u"2"_s);
    Call(u"cmdGetSelRecKey"_s, {1, u"KEY"_s}, &engine);
    EXPECT_EQ(rows.FieldByName(u"QTY"_s).asString(), u"4"_s);
    Call(u"cmdGetSelRecKey"_s, {0, u"KEY"_s}, &engine);
    EXPECT_EQ(rows.FieldByName(u"QTY"_s).asString(), u"2"_s);
    Call(u"cmdGetSelRecKey"_s, {2, u"KEY"_s}, &engine);
    EXPECT_EQ(rows.FieldByName(u"QTY"_s).asString(), u"2"_s);

    // The marks were set before, yet a closed master counts no selection at all.
    rows.SetActive(false);
    EXPECT_EQ(Call(u"cmdSelRecCount"_s).second, u"0"_s);
}

TEST_F(ViewerScript, SelectingQueriesQuietly) {
    TDocViewForm& v = Automated();
    // An unknown name leaves the master where it was and raises no question. Known names are found
    // regardless of case: the scripts say 'rows' and 'goods' for ROWS and GOODS.
    Call(u"cmdSelectMaster"_s, {u"nosuch"_s});
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"DECL"_s);
    Run(u"Lord.cmdSelectMaster('rows')"_s);
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"ROWS"_s);
    EXPECT_EQ(v.AliasesCombo->currentIndex(), 2);
    EXPECT_EQ(v.tsAliases->currentIndex(), 2);
    Call(u"cmdSelectQuery"_s, {u"nosuch"_s});
    EXPECT_EQ(v.Queryes()->DetailQuery, nullptr);
    Run(u"Lord.cmdSelectMaster('decl')"_s);
    Run(u"Lord.cmdSelectQuery('goods')"_s);
    ASSERT_NE(v.Queryes()->DetailQuery, nullptr);
    EXPECT_EQ(v.Queryes()->DetailQuery->GetName(), u"GOODS"_s);
    // GOODS is opened as the detail of DECL, so the tab moves to 1 while the master's combo stays
    // at 0. For ROWS above, chosen as master, both moved to 2.
    EXPECT_EQ(v.tsAliases->currentIndex(), 1);
    EXPECT_EQ(v.AliasesCombo->currentIndex(), 0);

    Call(u"RefreshAfterDel"_s);
    Run(u"Lord.Refresh()"_s);
    EXPECT_EQ(v.StatusText(1), u"Количество записей "_s + QString::number(v.Queryes()->MasterQuery->Count()));
}

TEST_F(ViewerScript, PrintingTheBlankAndTheAboutWindow) {
    // With no system printer reported, the blank goes to the PDF named here. The printer is one
    // shared instance, so the file name is cleared again right after printing and does not reach
    // later tests.
    vcl::Printer::systemHasPrinter() = [] { return false; };
    const QString pdf = Folder() + u"blank.pdf"_s;
    vcl::Printer::instance().setOutputFileName(pdf);
    Automated();
    Run(u"Lord.cmdPrintCurBlank()"_s);
    vcl::Printer::instance().setOutputFileName(QString());
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(read.pageCount(), 1);

    struct App : TqOrApplication {
        void AboutShow() override { ++shown; }
        int shown = 0;
    } app;
    // The global points at a local object, so it is set back to null before app goes out of scope
    // and before the count is checked.
    qOrApplication = &app;
    Run(u"Lord.ShowAbout()"_s);
    qOrApplication = nullptr;
    EXPECT_EQ(app.shown, 1);
}

TEST_F(ViewerScript, CaptionTimerAndMemory) {
    TDocViewForm& v = Automated();
    v.lblAppDescription->setText(u"D"_s);
    Run(u"Lord.AddToCaption('A')"_s);
    Run(u"Lord.AddToCaption('B')"_s);
    // Each call replaces the previous addition and keeps the original text: D becomes "D A" and
    // then "D B", not "D A B".
    EXPECT_EQ(v.lblAppDescription->text(), u"D B"_s);

    // Two answers are queued beforehand, one for the message of StopTimer and one for that of
    // ShowMem. StartTimer shows nothing, so exactly two texts are expected.
    questions.answer(rtl::mrOk);
    questions.answer(rtl::mrOk);
    Run(u"Lord.StartTimer()"_s);
    Run(u"Lord.StopTimer()"_s);
    Run(u"Lord.ShowMem()"_s);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 2);
    // The elapsed time is written as the program writes numbers, with its decimal separator.
    EXPECT_GE(rtl::strToFloatDef(asked[0], -1), 0) << asked[0].toStdString();
    bool ok = false;
    EXPECT_GT(asked[1].toLongLong(&ok), 0);
    EXPECT_TRUE(ok) << asked[1].toStdString();
}

TEST_F(ViewerScript, DeferredAliasCommands) {
    TDocViewForm& v = Automated(u"SetupResult=0\n"_s);
    // Made is a static count that goes on across tests, so it is compared with its value at this
    // point. Each reopening of the base makes one more manager.
    const int made = TViewerTestManager::Made;
    Run(u"Lord.CurAliasSetup()"_s);
    // The script call merely stores the command; the timer carries it out after the script has
    // returned. The name is lowered so that its spelling in the script does not matter.
    EXPECT_EQ(v.DeferredCommand.toLower(), u"curaliassetup"_s);
    Deferred();
    EXPECT_EQ(TViewerTestManager::Made, made);  // the set-up answered False
    EXPECT_TRUE(v.DeferredCommand.isEmpty());

    // The profile is rewritten while the base stays open, and the next set-up call already answers
    // by the new value. A set-up that succeeds reopens the base, so the count rises by one.
    Write(u"Profiles/Base1.edd"_s, EddText(u"Script="_s + Folder() + u"auto.jx7\nSetupResult=1\n"_s));
    Run(u"Lord.CurAliasSetup()"_s);
    Deferred();
    EXPECT_EQ(TViewerTestManager::Made, made + 1);  // reopened
    Run(u"Lord.RefreshAlias()"_s);
    EXPECT_EQ(TViewerTestManager::Made, made + 1);  // not while the script runs
    Deferred();
    EXPECT_EQ(TViewerTestManager::Made, made + 2);
    EXPECT_EQ(v.StatusText(0), u"Base1"_s);

    // A name the centre refuses leaves the bar as it was; a new one is added and opened.
    questions.answer(rtl::mrOk);
    // Base2 exists already, so the centre refuses it with a message, for which the answer is
    // queued above. The stack of parameters must be empty after a refusal as well as after
    // success, or the next command would find leftovers.
    Run(u"Lord.NewAlias('Base2', 'gtd')"_s);
    Deferred();
    EXPECT_EQ(Banks(), (QStringList{u"Base1"_s, u"Base2"_s, u"Bad"_s}));
    EXPECT_EQ(v.CommandStack->cmdSizeOfVarSegment(), 0);
    Run(u"Lord.NewAlias('Base3', 'gtd')"_s);
    Deferred();
    EXPECT_EQ(Banks(), (QStringList{u"Base1"_s, u"Base2"_s, u"Bad"_s, u"Base3"_s}));
    EXPECT_EQ(v.StatusText(0), u"Base3"_s);
    EXPECT_EQ(v.CommandStack->cmdSizeOfVarSegment(), 0);

    Select(u"Base1"_s);
    Run(u"Lord.Close()"_s);
    // Close is deferred like the others: the window outlives the script that asked for it and goes
    // when the timer has run.
    EXPECT_NE(w, nullptr);
    Deferred();
    EXPECT_EQ(w, nullptr);
}

TEST_F(ViewerScript, ATableStubWorksTheOpenBaseByTheIdTheViewerGives) {
    // The stub's class has to be registered before the script makes one by name with TS.Create.
    qortablesstb::Register();
    Automated();
    const int handle = Run(u"Lord.GetDBManagerHandle()"_s).toInt();
    // The stub takes over the viewer's open manager by its number and does not open the base
    // itself. TS is a global constant, so the Run calls below still reach the same object.
    w->Host()->RunEvnt(
        u"Block(DS('TS', 7), Const('TS', 0, 'Global', 'TS'), Func('Create', 'TS', 1, , , ), "
        "Func('ShareManager', 'TS', 1, , , ), Func('OpenTable', 'TS', 1, , , ), "
        "Func('QueryRecCount', 'TS', 1, , , ), Func('TableExists', 'TS', 1, , , ), Func('Eof', 'TS', 1, , , ), "
        "TS.Create('TQorTableSStub'), "
        "TS.ShareManager(Lord.GetDBManagerHandle()), TS.OpenTable('ROWS'))"_s);
    EXPECT_EQ(Run(u"TS.TableExists('ROWS')"_s), u"1"_s);
    EXPECT_EQ(Run(u"TS.Eof('ROWS')"_s), u"0"_s);
    EXPECT_EQ(Run(u"TS.QueryRecCount('ROWS')"_s), u"5"_s);
    ASSERT_NE(TQorDBManager::FindByHandle(handle), nullptr);
    Run(u"Lord.Close()"_s);
    Deferred();
    EXPECT_EQ(w, nullptr);
    // Once the viewer has closed, the number must no longer lead to a manager, so a script that
    // kept it finds nothing.
    EXPECT_EQ(TQorDBManager::FindByHandle(handle), nullptr);
}

TEST_F(ViewerScript, TheCheckedDocumentsEvent) {
    TDocViewForm& v = Automated();
    // The apostrophe is there on purpose: script strings are enclosed in single quotes, and the
    // name must reach the event whole.
    const QString file = Folder() + u"O'Brien.txt"_s;
    Write(u"O'Brien.txt"_s, u"x"_s);
    v.DirLogEdit(nullptr, file);
    EXPECT_EQ(Run(u"R"_s), file);

    questions.answer(rtl::mrOk);
    // For a missing file the viewer shows a message and does not run the event, which is why R
    // still holds the earlier name.
    v.DirLogEdit(nullptr, Folder() + u"none.txt"_s);
    EXPECT_EQ(Asked(), QStringList{u"Проверенный документ не найден"_s});
    EXPECT_EQ(Run(u"R"_s), file);
}

// A script that attaches the viewer's designer through the designer binding and frees it leaves the
// viewer without one: the viewer sees it gone, and moves, prints, switches queries and closes without it.
TEST_F(ViewerScript, ADesignerAScriptFreedIsGoneForTheViewer) {
    vcl::Printer::systemHasPrinter() = [] { return false; };
    const QString pdf = Folder() + u"blank.pdf"_s;
    vcl::Printer::instance().setOutputFileName(pdf);
    TDocViewForm& v = Automated();
    ASSERT_NE(v.Designer(), nullptr);
    ASSERT_FALSE(v.Designer()->isHidden());
    const int handle = v.Designer()->Id();
    // The call to arg belongs to the last literal alone, so a percent sign in the package path is
    // left untouched. The stub attaches to the viewer's designer by its number, and Done frees it.
    v.Host()->RunEvnt(u"Block("_s + DesignerBinding({u"Lumidex"_s, u"Done"_s}) +
                      u", LX.Lumidex(%1), LX.Done())"_s.arg(handle));
    EXPECT_EQ(Asked(), QStringList());
    EXPECT_EQ(FindDesignForm(handle), nullptr);
    EXPECT_EQ(v.Designer(), nullptr);
    // The queries keep a pointer to the designer of their own; it has to be cleared together with
    // the viewer's, as moving the master uses the queries next.
    EXPECT_EQ(v.Queryes()->DesignForm, nullptr);

    v.Queryes()->MasterQuery->Next();
    Run(u"Lord.cmdPrintCurBlank()"_s);
    vcl::Printer::instance().setOutputFileName(QString());
    // Without a designer there is no blank to print, so the command passes quietly and no file
    // appears.
    EXPECT_FALSE(QFile::exists(pdf));
    v.AliasesCombo->setCurrentIndex(2);
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"ROWS"_s);
    EXPECT_EQ(Asked(), QStringList());
    Select(u"Base2"_s);
    EXPECT_EQ(v.StatusText(0), u"Base2"_s);
    EXPECT_EQ(v.Designer(), nullptr);
}

// The road a viewer script takes to the designer: the binding's package loaded by name, the stub made by
// class name, a browser window with the demo's country card, shown beside the viewer.
TEST_F(ViewerScript, AScriptShowsADocumentInADesignerWindowOfItsOwn) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    TDocViewForm& v = Automated();
    // Taken after the base is open, so that the viewer's own designer is in the set and cannot be
    // mistaken for the script's window.
    const QSet<TDesignForm*> before = DesignForms();
    v.Host()->RunEvnt(u"Block("_s + DesignerBinding({u"Browser"_s, u"Load"_s, u"Show"_s}) +
                      u", LX.Browser(), LX.Load('"_s + demo.dir.path() + u"/COUNTRY.ppd'), LX.Show())"_s);
    EXPECT_EQ(Asked(), QStringList());
    TDesignForm* shown = ShownSince(before);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Tool().IsBrowser());
    const qor::TDoc* page = shown->Doc().GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDocFld(u"Title"_s)->GetString(u"Caption"_s, u"?"_s), u"Карточка страны"_s);
    EXPECT_NE(shown, v.Designer());
}

// The road a viewer script takes to the full design tool: the tool's package and the binding's loaded by
// name, "Designer" run on a copy of the demo's printed form; the tool's field list docked in the edit panel
// with the inspector below it, a field made through the list's menu, saved, and there when the file loads
// again.
TEST_F(ViewerScript, ADesignerScriptBringsTheFullToolAndItsChangeIsSaved) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    const QString form = Folder() + u"COUNTRY.ppd"_s;
    // The test saves into the form, so it works on a copy; the demo folder is shared with other
    // tests and must stay as made.
    ASSERT_TRUE(QFile::copy(demo.dir.path() + u"/COUNTRY.ppd"_s, form));
    TDocViewForm& v = Automated();
    const QSet<TDesignForm*> before = DesignForms();
    // The tool's package is loaded ahead of the binding, so the tool is there when LX.Designer
    // asks for it.
    v.Host()->RunEvnt(u"Block(Lord.LoadPackage('"_s + QStringLiteral(PACKAGE_DIR) + u"/qordet12.bpl'), "_s +
                      DesignerBinding({u"Designer"_s, u"Load"_s, u"Show"_s}) + u", LX.Designer(), LX.Load('"_s +
                      form + u"'), LX.Show())"_s);
    EXPECT_EQ(Asked(), QStringList());
    TDesignForm* shown = ShownSince(before);
    ASSERT_NE(shown, nullptr);
    // The class is compared by its name from the meta-object, so this test needs no header of the
    // tool's package.
    EXPECT_EQ(QString::fromLatin1(shown->Tool().metaObject()->className()), u"TQorDesignTool"_s);
    for (QWidget* b : {static_cast<QWidget*>(shown->btnDesign), static_cast<QWidget*>(shown->btnLock),
                       static_cast<QWidget*>(shown->btnDemo)})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    QTest::mouseClick(shown->btnDesign, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown->EditPanel->isHidden());
    auto* fields = shown->EditPanel->findChild<QFrame*>(u"FieldPanel"_s);
    auto* inspector = shown->EditPanel->findChild<QFrame*>(u"PropertyPanel"_s);
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(fields->parentWidget(), shown->EditPanel);
    EXPECT_EQ(inspector->height(), 238);

    auto* list = fields->findChild<QWidget*>(u"FieldControlForm"_s);
    ASSERT_NE(list, nullptr);
    QAction* caption = nullptr;
    for (QAction* a : list->findChild<QMenu*>(u"FullMenu"_s)->actions())
        if (a->text() == u"Строка"_s)
            caption = a;
    ASSERT_NE(caption, nullptr);
    const auto names = [](const qor::TDoc& page) {
        QStringList out;
        for (int i = 0; i < page.cmdDFC(); ++i)
            out << page.cmdDFN(i);
        return out;
    };
    const QStringList old = names(*shown->Doc().GetPage());
    caption->trigger();
    // Starts with all names after the change and takes out each old one once; what is left is the
    // new field, and there must be exactly one.
    QStringList added = names(*shown->Doc().GetPage());
    for (const QString& name : old)
        added.removeOne(name);
    ASSERT_EQ(added.size(), 1);
    // The new field is selected: the inspector shows below the list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_GT(inspector->mapTo(shown, QPoint()).y(), fields->mapTo(shown, QPoint()).y());
    EXPECT_TRUE(shown->Modified);
    shown->cmdSave(form);

    // The file is loaded into a fresh form, so the check sees what was written and not what the
    // first window still holds. The new field must come last, after the old ones in their order,
    // with its own name as caption.
    TDesignForm again;
    again.cmdLoad(form);
    EXPECT_EQ(names(*again.Doc().GetPage()), old + added);
    const qor::TDocFld* made = again.Doc().GetPage()->GetDocFld(added[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetString(u"Caption"_s, u""_s), added[0]);
    EXPECT_EQ(again.Doc().GetPage()->GetDocFld(u"Title"_s)->GetString(u"Caption"_s, u"?"_s), u"Карточка страны"_s);
}

}  // namespace
