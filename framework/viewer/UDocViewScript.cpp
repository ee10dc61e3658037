// The viewer's side of its scripts: the host function's commands, the commands left to run after the
// script returned (alias changes and closing cannot happen under the running script), and the events the
// window raises for the open base's script.
#include "framework/viewer/UDocView.h"

#include "framework/appframe/UqOrApp.h"
#include "framework/bufferstubs/UDBRecVars.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/document/DocCompare.h"
#include "framework/document/Udocfld.h"
#include "framework/engine/DSSegment.h"
#include "framework/engine/uqoreng.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/scripthost/Ujx7app.h"
#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Dataset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>

#include <cmath>

#include <malloc.h>

namespace {

// Connects the viewer with its scripts in both directions. LordFunc answers a script's calls by
// name: most run at once, while those that would close the base or the window go through Defer,
// which stores the command and starts CmdTimer, and CmdTimerTimer carries it out later. NewAlias
// also passes its two arguments on CommandStack. In the other direction, window events become
// script text that DoAutomatedEvent hands to ScriptHost.
void showMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

// The time as a fraction of the day, from 0 up to but not including 1: noon is 43,200,000 /
// 86,400,000 = 0.5. It starts again from 0 at midnight.
double timeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
}

// The script's named segment; a name it lacks is the engine's "Неопределен источник данных".
TVarSegment& segmentVars(TQorEngine& engine, const QString& name) {
    return *engine.Segment->cmdDSByName(name)->Vars;
}

}  // namespace

// Copies the current key into the script's segment, each field with its name, type and value. The
// segment is cleared first, so without a key the script finds it empty instead of holding the
// previous key.
void TDocViewForm::FillFromCurKey(TQorEngine& engine, const QString& segment) {
    TVarSegment& vars = segmentVars(engine, segment);
    vars.cmdClearVarSegment();
    const std::unique_ptr<qor::TDocFld> key = LQ ? LQ->GetKey() : nullptr;
    if (!key)
        return;
    for (int i = 0; i < key->cmdFPC(); ++i)
        vars.cmdConst(key->cmdFPN(i), key->cmdHFPT(i), *key->cmdHGFP(i, nullptr));
}

// There is one slot: a second command before the timer fires replaces the first and starts the 100
// ms wait again.
void TDocViewForm::Defer(const QString& command) {
    DeferredCommand = command;
    CmdTimer->start();
}

// Compares the name with each command in turn. handled is set at the start and withdrawn only in
// the last branch, so a new command needs no line for it. result is filled only through text and
// integer; the other commands leave it untouched.
void TDocViewForm::LordFunc(TQorEngine& engine, const QString&, const QString& funcName, TVarStack& stack,
                            std::unique_ptr<TVarValue>& result, bool& handled) {
    handled = true;
    const auto is = [&](const char* name) { return CompareNames(funcName, QLatin1String(name)); };
    const auto text = [&](const QString& value) {
        result = std::make_unique<TVarValue>(typString);
        result->WAsString(value);
    };
    const auto integer = [&](int32_t value) {
        result = std::make_unique<TVarValue>(typInteger);
        result->WAsInteger(value);
    };
    TLinkedQuery* master = LQ ? LQ->MasterQuery : nullptr;

    if (is("ParamStr")) {
        // value() gives an empty string for an index outside the list, so a script may ask for an
        // argument that was not passed.
        text(QCoreApplication::arguments().value(stack.cmdParam(0)->RAsInteger()));
    } else if (is("ShowMem")) {
        showMessage(QString::number(mallinfo2().uordblks));
    } else if (is("StartTimer")) {
        TimerStart = timeOfDay();
    } else if (is("StopTimer")) {
        TimerElapsed = timeOfDay() - TimerStart;
        // The divisor is roughly one second as a fraction of a day, so the message shows
        // approximate seconds: an interval of 10 s is about 0.00011574 and is shown as about 9.98.
        showMessage(rtl::floatToStr(TimerElapsed / 0.0000116));
    } else if (is("getprojectdir")) {
        text(QFileInfo(programFile_).path() + u'/');
    } else if (is("GetProfilName") || is("GetDBPath")) {
        text(QString());
    } else if (is("GetDocName")) {
        text(LQ ? LQ->GetDocName() : QString());
    } else if (is("ShowAbout")) {
        if (qOrApplication)
            qOrApplication->AboutShow();
    } else if (is("GetDBManagerHandle")) {
        integer(Manager_ ? Manager_->Handle() : 0);
    } else if (is("Refresh")) {
        cmdRefresh(false);
    } else if (is("RefreshAfterDel")) {
        cmdRefresh(true);
    } else if (is("GetCurKey")) {
        FillFromCurKey(engine, stack.cmdParam(0)->RAsString());
    } else if (is("cmdLocate")) {
        QString names;
        QVariant values;
        PrepareLocate(segmentVars(engine, stack.cmdParam(0)->RAsString()), names, values);
        cmdLocate(names, values);
    } else if (is("GetDebug")) {
        // The script host's own mode decides when there is a host; DebugFlag() counts only without
        // one.
        integer(ScriptHost ? (ScriptHost->DebugMode() ? 1 : 0) : (DebugFlag() ? 1 : 0));
    } else if (is("cmdPrintCurBlank")) {
        if (LQ)
            LQ->PrintCurBlank();
    } else if (is("cmdSelRecCount")) {
        // With no marked rows the current record counts as one, provided the master is open and
        // not empty; Eof and Bof together mean an empty set. Three marks give 3, no marks on a
        // filled table 1, and an empty table 0.
        const int selected = int(MasterGrid->SelectedBookmarks().size());
        integer(selected > 0                                                               ? selected
                : master && master->GetActive() && !(master->GetEof() && master->GetBof()) ? 1
                                                                                           : 0);
    } else if (is("cmdGetSelRecKey")) {
        const int i = stack.cmdParam(0)->RAsInteger();
        const QString segment = stack.cmdParam(1)->RAsString();
        const QList<vcl::Bookmark> selected = MasterGrid->SelectedBookmarks();
        // Matches cmdSelRecCount: when nothing is marked, index 0 stands for the current record,
        // so a script can loop from 0 to the count less one in both cases. An index out of range
        // leaves the segment as it was.
        if (i == 0 && selected.isEmpty()) {
            FillFromCurKey(engine, segment);
        } else if (i >= 0 && i < selected.size()) {
            segmentVars(engine, segment).cmdClearVarSegment();
            if (master) {
                // The key is read from the current record, so the master is moved to the marked
                // row first, and it stays there afterwards.
                master->GotoBookMark(selected[i]);
                FillFromCurKey(engine, segment);
            }
        }
    } else if (is("cmdSelectMaster")) {
        if (TLinkedQuery* q = LQ ? LQ->GetAutoQueryes(stack.cmdParam(0)->RAsString()) : nullptr) {
            cmdSelectMaster(q);
            // The switch is already made, and the combo and the tabs only have to show it; Quiet
            // is held while their change signals fire. Both use the same index as GetQueryes.
            const FlagScope quiet(Quiet);
            for (int i = 0; i < LQ->Count(); ++i)
                if (LQ->GetQueryes(i) == q) {
                    AliasesCombo->setCurrentIndex(i);
                    tsAliases->setCurrentIndex(i);
                }
        }
    } else if (is("cmdSelectQuery")) {
        if (TLinkedQuery* q = LQ ? LQ->GetAutoQueryes(stack.cmdParam(0)->RAsString()) : nullptr) {
            cmdSelectQuery(q);
            // The master stays the same here, so only the tab follows and AliasesCombo is left
            // alone.
            const FlagScope quiet(Quiet);
            for (int i = 0; i < LQ->Count(); ++i)
                if (LQ->GetQueryes(i) == q)
                    tsAliases->setCurrentIndex(i);
        }
    } else if (is("cmdShowDirLog") || is("cmdCloseDirLog")) {
    } else if (is("curMasterTbl")) {
        text(master ? master->GetName() : QString());
    } else if (is("curDetailTbl")) {
        text(LQ && LQ->DetailQuery ? LQ->DetailQuery->GetName() : QString());
    } else if (is("CurAliasName")) {
        text(Manager_ && Center_ ? Center_->GetCurrentAlias() : QString());
    } else if (is("AddToCaption")) {
        // The first call keeps the original text, and later calls build on that copy, so additions
        // replace each other: "A" and then "B" leave the original followed by "B".
        if (SaveDescription.isEmpty())
            SaveDescription = lblAppDescription->text();
        lblAppDescription->setText(SaveDescription + u' ' + stack.cmdParam(0)->RAsString());
    } else if (is("CurAliasSetup") || is("RefreshAlias") || is("Close")) {
        Defer(funcName);
    } else if (is("NewAlias")) {
        const QString alias = stack.cmdParam(0)->RAsString();
        const QString profile = stack.cmdParam(1)->RAsString();
        // The profile goes first so that the alias lies on top, the order in which CmdTimerTimer
        // takes them off.
        CommandStack->PushString(profile);
        CommandStack->PushString(alias);
        Defer(funcName);
    } else {
        handled = false;
    }
}

// After a deletion, or while the master has records, a normal refresh is enough. An empty master
// is selected anew through its tab instead. The count is updated in both cases.
void TDocViewForm::cmdRefresh(bool afterDelete) {
    if (!LQ || !LQ->MasterQuery)
        return;
    TLinkedQuery* master = LQ->MasterQuery;
    if (!afterDelete && master->GetEof() && master->GetBof()) {
        for (int i = 0; i < LQ->Count(); ++i)
            if (LQ->GetQueryes(i) == master) {
                {
                    // The tab is moved under Quiet, and the handler is called once the scope has
                    // ended. It thus runs even when the tab was already current, a case in which
                    // Qt emits no signal.
                    const FlagScope quiet(Quiet);
                    tsAliases->setCurrentIndex(i);
                }
                tsAliasesChange();
            }
    } else {
        LQ->Refresh(afterDelete);
    }
    SetViewCount();
}

void TDocViewForm::cmdLocate(const QString& names, const QVariant& values) {
    if (LQ && LQ->MasterQuery)
        LQ->MasterQuery->Locate(names, values, 0);
}

void TDocViewForm::CmdTimerTimer() {
    // The timer repeats, so it is stopped before anything else. The command is copied and its slot
    // cleared before it runs, so a command deferred meanwhile is not wiped out afterwards.
    CmdTimer->stop();
    const QString command = DeferredCommand;
    DeferredCommand.clear();
    const auto is = [&](const char* name) { return CompareNames(command, QLatin1String(name)); };
    if (is("RefreshAlias")) {
        if (Manager_) {
            // The name is taken before CloseBD so that the same base can be opened again.
            const QString alias = Center_->GetCurrentAlias();
            CloseBD();
            OpenBD(alias);
        }
    } else if (is("Close")) {
        close();
    } else if (is("CurAliasSetup")) {
        // The base is reopened only when Setup reports true; otherwise it stays open untouched.
        if (Manager_ && Manager_->Setup()) {
            const QString alias = Center_->GetCurrentAlias();
            CloseBD();
            OpenBD(alias);
        }
    } else if (is("NewAlias")) {
        // The alias name was pushed last.
        QString alias, profile;
        // With fewer than two values the alias stays empty and nothing is added. The stack is
        // cleared in every case, so leftovers cannot reach the next NewAlias.
        if (CommandStack->cmdSizeOfVarSegment() >= 2) {
            alias = CommandStack->cmdTopValue()->RAsString();
            CommandStack->cmdPop();
            profile = CommandStack->cmdTopValue()->RAsString();
        }
        CommandStack->cmdClearVarSegment();
        if (!alias.isEmpty() && Center_->AddAlias(alias, profile)) {
            DocBanksBar->addItem(alias);
            // The new item is the last one, and making it current fires currentItemChanged, which
            // leads to DocBanksBarChangeSelectedItem just as a click would.
            DocBanksBar->setCurrentRow(DocBanksBar->count() - 1);
        }
    }
}

// ------------------------------------------------------------------------------------ events

void TDocViewForm::DoAutomatedEvent(const QString& text) {
    // Without a script host the event is dropped silently, so callers need not check for one.
    if (ScriptHost)
        ScriptHost->DoAutomatedEvent(text);
}

void TDocViewForm::CheckBtnClick() {
    DoAutomatedEvent(QStringLiteral("Lord.OnCheck()"));
}

void TDocViewForm::MasterGridDblClick() {
    if (LQ && LQ->MasterQuery)
        DoAutomatedEvent(QStringLiteral("Lord.OnDefaultAction()"));
}

void TDocViewForm::DirLogEdit(QObject*, const QString& fileName) {
    // A file that no longer exists is reported to the user and the script is not called.
    if (!dbpaths::fileExists(fileName)) {
        showMessage(QStringLiteral("Проверенный документ не найден"));
        return;
    }
    // The name as a script string: a quote in it must not end the text.
    DoAutomatedEvent(QStringLiteral("Lord.OnDirLogEdit(") + qor::QuotedName(fileName) + u')');
}
