// The data-module driver: string lists kept in memo variables, named by a global name (Global.L) or a
// global index, the templates of the tools library, and data sources added and dropped by scripts.
#include "framework/engine/DSDrivers.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/DriverValues.h"
#include "framework/engine/ScriptFiles.h"

#include "framework/values/AnsiText.h"
#include "framework/values/CompareNames.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

namespace {

// The path passes through UTF-8 in both directions, so national characters survive the resolving.
QString realPath(const QString& storedPath) {
    return QString::fromStdString(win::resolvePath(storedPath.toStdString()));
}

// The file gate is asked before anything is converted or written. Failures of the file layer are
// rethrown as the run time's exception, which is what scripts are given.
void saveLines(const TVMemo& lines, const QString& fileName) {
    CheckScriptFile(fileName, TScriptFileAccess::Write);
    const QByteArray bytes = qor::toAnsi(lines.Text());
    try {
        win::replaceFile(realPath(fileName).toStdString(),
                         std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::exception& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()));
    }
}

// The list is changed only by the last statement, so a refused, missing or unreadable file leaves
// its lines as they were.
void loadLines(TVMemo& lines, const QString& fileName) {
    CheckScriptFile(fileName, TScriptFileAccess::Read);
    std::optional<std::string> bytes;
    try {
        bytes = win::readFileIfExists(realPath(fileName).toStdString());
    } catch (const std::exception& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()));
    }
    // An empty optional means there is no such file; an existing empty file still gives bytes, of
    // length zero, and loads as empty text.
    if (!bytes)
        throw rtl::Exception(QStringLiteral("Файл \"%1\" не найден").arg(fileName));
    lines.SetText(qor::fromAnsi(QByteArray::fromStdString(*bytes)));
}

}  // namespace

// The cast is unchecked: it relies on CreateDriver having put the data source's segment into
// Target.
TDSSegment& TDSDMDriver::segment() const {
    return *static_cast<TDSSegment*>(Target);
}

// The parameter is a reference to a variable, not the list itself: a string such as "Global.L" is
// looked up as a global name, an integer as a global index. The result is the variable's own memo,
// so commands change it in place.
TVMemo& TDSDMDriver::list(int n) const {
    const TVarValue* ref = Param(n);
    TVarValue* value = nullptr;
    if (ref->VarType() == typString)
        value = segment().cmdVarByGlobalName(ref->RAsString());
    else if (ref->VarType() == typInteger)
        value = segment().cmdVarByGlobalIndex(ref->RAsInteger());
    else
        throw rtl::Exception(QStringLiteral("Неверный тип ссылки"));
    if (!value->RASMemo())
        throw rtl::Exception(QStringLiteral("Ожидается список строк"));
    return *value->RASMemo();
}

// Commands that ask for something return a value from their branch; those that only change a list
// or the segment run on to the end and give nullptr.
std::unique_ptr<TVarValue> TDSDMDriver::RunName(const QString& name) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](int n) { return Param(n)->RAsString(); };
    const auto number = [&](int n) { return Param(n)->RAsInteger(); };

    if (is("GetString"))
        return stringValue(list(0).at(number(1)));
    if (is("PutString")) {
        list(0).setString(number(1), text(2));
    } else if (is("AddString")) {
        list(0).add(text(1));
    } else if (is("InsertString")) {
        list(0).insert(number(1), text(2));
    } else if (is("AddStrings")) {
        // The source is copied before the target is touched, so a list can be added to itself:
        // "a", "b" becomes "a", "b", "a", "b".
        const QStringList source = list(1).toStringList();
        list(0).addStrings(source);
    } else if (is("InsertStrings")) {
        // Copied first for the same reason, as source and target may be one variable.
        const QStringList source = list(2).toStringList();
        TVMemo& target = list(0);
        const int at = number(1);
        for (int k = 0; k < source.size(); ++k)
            target.insert(at + k, source[k]);
    } else if (is("DeleteString")) {
        list(0).removeAt(number(1));
    } else if (is("StringsCount")) {
        return integerValue(list(0).count());
    } else if (is("GetStringValue")) {
        return stringValue(list(0).value(text(1)));
    } else if (is("GetIndexOfString")) {
        return integerValue(list(0).indexOf(text(1)));
    } else if (is("ExchangeStrings")) {
        list(0).exchange(number(1), number(2));
    } else if (is("SaveStrings")) {
        saveLines(list(0), text(1));
    } else if (is("LoadStrings")) {
        loadLines(list(0), text(1));
    } else if (is("ClearStrings")) {
        list(0).clear();
    } else if (is("ReplaceShablon")) {
        // A copy, so the parameters stay fixed while the template is rewritten, even if both
        // references name the same variable.
        const TVMemo params = list(1);
        ReplaceShablon(list(0), params);
    } else if (is("ReplaceString")) {
        return stringValue(ReplaceString(text(0), list(1)));
    } else if (is("GetShablonParams")) {
        // The names are collected before the result is cleared, because the template and the
        // result may be the same list.
        const QStringList names = GetShablonParams(list(0));
        TVMemo& result = list(1);
        result.clear();
        result.addStrings(names);
    } else if (is("DS")) {
        segment().cmdDS(text(0), number(1));
    } else if (is("DropDS")) {
        // This driver may belong to the data source dropped: nothing of it is touched afterwards.
        const TVarValue* ref = Param(0);
        // An integer here is a position in the segment's list of data sources, not a global index
        // as in list().
        if (ref->VarType() == typInteger)
            segment().cmdDropDSByIndex(ref->RAsInteger());
        else if (ref->VarType() == typString)
            segment().cmdDropDSByName(ref->RAsString());
        else
            throw rtl::Exception(QStringLiteral("Неверный тип ссылки на источник данных"));
    } else if (is("DSByName")) {
        // Scripts get the handle, not the index: a handle stays with its data source, while
        // indexes shift when an earlier one is dropped.
        return integerValue(segment().cmdDSByName(text(0))->Handle);
    } else {
        throwUnknownCommand("модуля данных", name);
    }
    return nullptr;
}
