/*
 * Carries out the standard commands that scripts call by name. RunName wraps Execute in the
 * command guard; Execute compares the name with one command after another, reads the arguments by
 * zero-based position and returns a new value that the caller owns, or nullptr when the command
 * has no result. Commands that copy, rename, delete or create files pass CheckScriptFile before
 * they touch the disk. Variable commands work on the engine's data sources, and qorRunProgram
 * starts a process and talks to the user about its outcome.
 */
#include "framework/engine/UQorStdFuncStub.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/GuardedCommand.h"
#include "framework/engine/Parser.h"
#include "framework/engine/ScriptFiles.h"
#include "framework/engine/qorfileutil.h"

#include "framework/common/UqOrAlias.h"
#include "framework/values/CompareNames.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>
#include <exception>

namespace {

std::unique_ptr<TVarValue> stringValue(const QString& s) {
    auto v = std::make_unique<TVarValue>(typString);
    v->WAsString(s);
    return v;
}

std::unique_ptr<TVarValue> integerValue(int32_t i) {
    auto v = std::make_unique<TVarValue>(typInteger);
    v->WAsInteger(i);
    return v;
}

void showMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

// Splits a memo argument into its lines and drops the empty ones, so a blank line in a list of
// files never becomes an empty path.
QStringList memoLines(const TPPUParams& params, uint16_t index) {
    TVMemo memo;
    memo.SetText(GetString(&params, index));
    QStringList lines;
    for (int i = 0; i < memo.count(); ++i)
        if (!memo.at(i).isEmpty())
            lines << memo.at(i);
    return lines;
}

// Works only with an engine attached; the reference is to the data source's own variables, so
// changes through it are seen by the script.
TVarSegment& varsOf(TParser* engine, const QString& dsName) {
    if (!engine)
        throw rtl::Exception(QStringLiteral("Неопределен источник данных"));
    return *engine->Segment->cmdDSByName(dsName)->Vars;
}

[[noreturn]] void undefinedVariable(const QString& ds, const QString& var) {
    throw rtl::Exception(QStringLiteral("Переменная не определена %1.%2").arg(ds, var));
}

// The index is looked up first so that a missing variable is reported with both its data source
// and its name. The pointer leads to the variable itself, which L relies on to assign in place.
TVarValue* variable(TParser* engine, const QString& ds, const QString& var) {
    TVarSegment& vars = varsOf(engine, ds);
    if (vars.cmdVarIndexByName(var) < 0)
        undefinedVariable(ds, var);
    return vars.cmdVarByName(var);
}

}  // namespace

void qOrStdFunc::Register() {
    // The static makes the registration happen once, at the first call; later calls do nothing.
    static const vcl::ClassRegistration<TQorStdFuncStub> registration;
}

std::unique_ptr<TPPUParam> TQorStdFuncStub::RunName(const QString& name, const TPPUParams& params) {
    // Preparing: the base has freed the previous result before the call.
    return RunGuardedCommand(name, [&] { return Execute(name, params); });
}

std::unique_ptr<TVarValue> TQorStdFuncStub::Execute(const QString& name, const TPPUParams& params) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    const auto number = [&](uint16_t i) { return GetInteger(&params, i); };

    // Id128 leaves out braces and hyphens, so the result is 32 upper-case hexadecimal digits.
    if (is("GetNewID"))
        return stringValue(QUuid::createUuid().toString(QUuid::Id128).toUpper());
    if (is("CopyFile")) {
        // Both paths are checked before the copy starts, so a refused target leaves the disk
        // untouched.
        CheckScriptFile(text(0), TScriptFileAccess::Read);
        CheckScriptFile(text(1), TScriptFileAccess::Write);
        win::copyFile(qOrRealPath(text(0)).toStdString(), qOrRealPath(text(1)).toStdString());
        return nullptr;
    }
    if (is("RenameFile")) {
        // The source needs write access too, since renaming takes its old name away.
        CheckScriptFile(text(0), TScriptFileAccess::Write);
        CheckScriptFile(text(1), TScriptFileAccess::Write);
        QFile::rename(qOrRealPath(text(0)), qOrRealPath(text(1)));
        return nullptr;
    }
    if (is("ForceDirectories")) {
        const QString folder = text(0);
        // An empty name answers 0 before the check and before any path is resolved. A folder that
        // already exists answers 1, as mkpath counts it as success.
        if (folder.isEmpty())
            return integerValue(0);
        CheckScriptFile(folder, TScriptFileAccess::Write);
        return integerValue(QDir().mkpath(qOrRealPath(folder)) ? 1 : 0);
    }
    if (is("VCMP")) {
        const std::unique_ptr<TVarValue> a = GetVarValue(&params, 0);
        const std::unique_ptr<TVarValue> b = GetVarValue(&params, 1);
        if (!a || !b)
            return integerValue(0);
        // The second argument is let into a value of the first one's type before comparing, so the
        // first argument decides the type and swapping the two can matter.
        TVarValue other(a->VarType());
        other.vLet(*b);
        return integerValue(a->CompareCondition(ccEqual, other) ? 1 : 0);
    }
    if (is("V"))
        return std::make_unique<TVarValue>(*variable(Engine, text(0), text(1)));
    if (is("L")) {
        TVarValue* target = variable(Engine, text(0), text(1));
        const std::unique_ptr<TVarValue> value = GetVarValue(&params, 2);
        // A missing or untyped value raises the same error as an undefined variable. The variable
        // must exist beforehand; this command does not create it.
        if (!value || value->VarType() == typAnyType)
            undefinedVariable(text(0), text(1));
        target->vLet(*value);
        return nullptr;
    }
    if (is("Round")) {
        const double x = GetFloat(&params, 0);
        // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4.
        const double rounded = std::nearbyint(x);
        // The range is tested before the cast, which is undefined for values outside int32_t. The
        // negated form also catches NaN, for which both comparisons are false.
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
            rtl::throwNotValid(rtl::floatToStr(x), "integer value");
        return integerValue(int32_t(rounded));
    }
    if (is("FormatFloat")) {
        double value = 0;
        try {
            value = GetFloat(&params, 1);
        } catch (const std::exception&) {
            // A second argument that cannot be read as a number comes back as its own text,
            // without the format.
            return stringValue(text(1));
        }
        return stringValue(rtl::formatFloat(text(0), value));
    }
    if (is("CopyFiles")) {
        const QStringList list = memoLines(params, 0);
        // The whole list is checked before the first copy, so one refused item stops the command
        // with nothing copied.
        for (const QString& item : list)
            CheckScriptFile(item, TScriptFileAccess::Read);
        CheckScriptFile(text(1), TScriptFileAccess::Write);
        qOrCopyFiles(list, text(1), false);
        return nullptr;
    }
    if (is("DeleteFiles")) {
        const QStringList list = memoLines(params, 0);
        // As with CopyFiles, a refusal anywhere in the list comes before the first deletion.
        for (const QString& item : list)
            CheckScriptFile(item, TScriptFileAccess::Write);
        qOrDeleteFiles(list);
        return nullptr;
    }
    if (is("SelectDirectory"))
        return stringValue(qOrSelectDirectory(text(0), text(1)));
    // The argument order differs from the function's: argument 2 is the wait flag, where only 1
    // means wait, and argument 3 is the timeout.
    if (is("RunProgram"))
        return integerValue(qorRunProgram(text(0), text(1), number(3), number(2) == 1) ? 1 : 0);
    if (is("ShowMessage")) {
        showMessage(text(0));
        return nullptr;
    }
    // Only a file counts; an existing folder answers 0.
    if (is("fileexists"))
        return integerValue(QFileInfo(qOrRealPath(text(0))).isFile() ? 1 : 0);
    if (is("StringReplaceDS")) {
        TVarSegment& vars = varsOf(Engine, text(0));
        const QString from = text(1);
        const QString to = text(2);
        for (int i = 0; i < vars.cmdSizeOfVarSegment(); ++i) {
            TVarValue* v = vars.cmdVarByIndex(i);
            // Only string and memo variables are changed; the other types are passed over. The
            // match is case-sensitive.
            if (v->VarType() == typString)
                v->WAsString(v->RAsString().replace(from, to, Qt::CaseSensitive));
            else if (v->VarType() == typMemo)
                v->RASMemo()->SetText(v->RASMemo()->Text().replace(from, to, Qt::CaseSensitive));
        }
        return nullptr;
    }
    if (is("DivInt")) {
        const int32_t divisor = number(1);
        // A zero or negative divisor gives 0 without dividing. Otherwise the quotient is cut
        // toward zero: 7 by 2 gives 3, -7 by 2 gives -3.
        return integerValue(divisor > 0 ? number(0) / divisor : 0);
    }
    if (is("GetResource"))
        return stringValue(UqOrAlias::GetResource(text(0)));
    if (is("ShellExec")) {
        vcl::openHelpFile(text(0));
        return nullptr;
    }
    if (is("ChangeFileExt")) {
        const QString file = text(0);
        const qsizetype dot = file.lastIndexOf(u'.');
        const qsizetype sep =
            std::max(file.lastIndexOf(u'\\'), std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u':')));
        // A dot counts only after the last separator: for "C:\a.b\file" the dot is at 4 and the
        // separator at 6, so ".txt" is appended to the whole name. The new extension is added as
        // given and must bring its own dot.
        return stringValue((dot > sep ? file.left(dot) : file) + text(1));
    }
    throw rtl::Exception(
        QStringLiteral("Неизвестная команда для библиотеки стандартных функций \"%1\"").arg(name));
}

// True means the program started and, if waited for, ended with code 0. Failures are shown to the
// user here, so the caller needs only the flag.
bool qorRunProgram(const QString& commandLine, const QString& folder, int timeout, bool wait) {
    QStringList arguments = rtl::splitCommandLine(commandLine);
    std::shared_ptr<win::ChildProcess> child;
    try {
        // An empty command line is raised as a start error so that it takes the same message path
        // as a program that cannot be started.
        if (arguments.isEmpty())
            throw win::StartError(win::kErrorFileNotFound, ENOENT, win::systemErrorText(ENOENT));
        const QString program = arguments.takeFirst();
        child = win::ChildProcess::start(program, arguments, folder);
    } catch (const win::StartError& e) {
        const QString text = e.text();
        showMessage(text + (text.isEmpty() ? QString() : QStringLiteral(". ")) +
                    QStringLiteral("ErrorCode=%1").arg(e.code()));
        return false;
    }
    if (!wait)
        return true;
    for (;;) {
        // Each pass waits the full timeout again, with a negative one taken as 0. The loop ends
        // when the process exits or the user declines to go on.
        if (child->waitFor(std::max(timeout, 0))) {
            // An exit code that is not available counts as 0, that is, as success.
            const int code = child->exitCode().value_or(0);
            if (code != 0) {
                showMessage(QStringLiteral("Процесс завершен с ошибкой выхода %1").arg(code));
                return false;
            }
            return true;
        }
        // Any answer but Yes terminates the process and reports failure.
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                     QStringLiteral("Процесс не отвечает  Продолжить ожидание?"),
                     rtl::mbYes | rtl::mbNo) != rtl::mrYes) {
            child->terminate();
            return false;
        }
    }
}
