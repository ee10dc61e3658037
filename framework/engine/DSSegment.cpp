/*
 * Manages the data sources of a program, each with its variables, functions and driver, and
 * translates between the ways of addressing what they hold. An item is known by a pair of names, a
 * pair of indexes, one packed global index or one global name such as "Global.F()"; the typed
 * lookups reduce these to a pair of indexes and then ask the data source. Source indexes are
 * checked in cmdDSByIndex, which also turns the -1 of an unknown source name into an error.
 * Indexes are positions in the list and move when an earlier source is dropped, while handles do
 * not.
 */
#include "framework/engine/DSSegment.h"

#include "framework/engine/DSDrivers.h"
#include "framework/engine/Parser.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

// The position in this table is the index that cmdFuncDualIndexByDefaultName gives for a
// statement, so "If" is 2; reordering the names renumbers the statements.
const char* const kStatements[17] = {"Let",   "Block",    "If",    "While", "Var",     "Const",
                                     "Use",   "Debug",    "Value", "Run",   "Convert", "Func",
                                     "Param", "SelfName", "Stop",  "Try",   "DropVar"};

namespace {

[[noreturn]] void expected(const char* what) {
    throw rtl::Exception(QStringLiteral("Ожидается %1").arg(QString::fromUtf8(what)));
}

}  // namespace

void throwUndefinedDS() {
    throw rtl::Exception(QStringLiteral("Неопределен источник данных"));
}

// ---- TDS

TDS::TDS(int driverKind, TParser* parser, TNotifyLordEvent callBack, TRunEvent eventHook, TDSSegment* segment,
         int index)
    : Index(index),
      Parser(parser),
      Segment(segment),
      CallBack(std::move(callBack)),
      EventHook(std::move(eventHook)) {
    // The kind of storage is settled here for good: a later change of driver keeps the variables.
    // They must exist before SetDriver, since the stack driver takes them as its Target.
    if (driverKind == dkStack)
        Vars = std::make_unique<TVarStack>();
    else
        Vars = std::make_unique<TVarSegment>();
    SetDriver(driverKind);
}

// The driver goes first: a class driver's stubs hold events into this data source.
TDS::~TDS() {
    Driver.reset();
}

// Gives nullptr for a data source not created with the stack driver.
TVarStack* TDS::Stack() const {
    return dynamic_cast<TVarStack*>(Vars.get());
}

// The range test relies on dkStack being the lowest kind and dkClass the highest. A source without
// a stack cannot be switched to the stack driver. The new driver is complete before the old one is
// replaced, so a failure leaves the driver and DriverKind as they were.
void TDS::SetDriver(int kind) {
    if (kind < dkStack || kind > dkClass || (kind == dkStack && !Stack()))
        throw rtl::Exception(QStringLiteral("Неизвестный драйвер"));
    std::unique_ptr<TDSDriver> next = CreateDriver(kind, *this);
    Driver = std::move(next);
    DriverKind = kind;
}

// Passes a stub's event on with this source's index; without a hook there is no result.
std::unique_ptr<TVarValue> TDS::RunClassEvent(const QString& event) {
    return EventHook ? EventHook(Index, event) : nullptr;
}

// ---- TDSSegment: the list

TDSSegment::~TDSSegment() {
    cmdClearDSSegment();
}

// The data source is built before the list changes, so an invalid kind adds nothing. Names are not
// checked for duplicates. The list owns the result, and its address stays the same as the list
// grows.
TDS* TDSSegment::cmdDS(const QString& name, int driverKind) {
    auto ds = std::make_unique<TDS>(driverKind, Parser, CallBack, EventHook, this, cmdSizeOfDSSegment());
    ds->Handle = ++lastHandle_;
    items_.push_back({name, std::move(ds)});
    return items_.back().ds.get();
}

// Searches from the end, so of several sources with one name the latest added is found: with "A"
// at 1 and 4 the answer is 4. The comparison is exact, letter case included.
int TDSSegment::cmdDSIndexByName(const QString& name) const {
    for (int i = cmdSizeOfDSSegment() - 1; i >= 0; --i)
        if (items_[size_t(i)].name == name)
            return i;
    return -1;
}

TDS* TDSSegment::cmdDSByIndex(int index) const {
    if (index < 0 || index >= cmdSizeOfDSSegment())
        throwUndefinedDS();
    return items_[size_t(index)].ds.get();
}

QString TDSSegment::cmdDSNameByIndex(int index) const {
    // Called only for its range check, which must come before the list is read.
    cmdDSByIndex(index);
    return items_[size_t(index)].name;
}

TDS* TDSSegment::cmdDSByName(const QString& name) const {
    return cmdDSByIndex(cmdDSIndexByName(name));
}

// The driver is changed first, so a refused kind leaves the old name too. The variables and
// functions stay.
void TDSSegment::cmdDefineDSByIndex(int index, const QString& newName, int driverKind) {
    cmdDSByIndex(index)->SetDriver(driverKind);
    items_[size_t(index)].name = newName;
}

void TDSSegment::cmdDefineDSByName(const QString& name, const QString& newName, int driverKind) {
    cmdDefineDSByIndex(cmdDSIndexByName(name), newName, driverKind);
}

void TDSSegment::cmdDropDSByIndex(int index) {
    const TDS* ds = cmdDSByIndex(index);
    // A source counted as busy, or whose variables are the parser's current stack, has to stay:
    // destroying it would leave Parser->Stack pointing at freed memory.
    if (ds->Busy > 0 || (Parser && ds->Vars.get() == Parser->Stack))
        throw rtl::Exception(
            QStringLiteral("Источник данных \"%1\" используется").arg(items_[size_t(index)].name));
    dropAt(index);
}

// The source is moved out and its entry erased before it is destroyed at the end of the function,
// so its destructor runs with the list already consistent. Later sources move down by one: after
// dropping 1, the former 2 is 1, and global indexes taken earlier no longer fit.
void TDSSegment::dropAt(int index) {
    std::unique_ptr<TDS> ds = std::move(items_[size_t(index)].ds);
    items_.erase(items_.begin() + index);
}

void TDSSegment::cmdDropDSByName(const QString& name) {
    cmdDropDSByIndex(cmdDSIndexByName(name));
}

// Drops the sources from the front without the check for use that cmdDropDSByIndex makes.
void TDSSegment::cmdClearDSSegment() {
    while (!items_.empty())
        dropAt(0);
}

// ---- names

void TDSSegment::cmdVarDualIndexByDefaultName(const QString& name, int& ds, int& index) const {
    // "Self" lies in no data source and is reported as the pair -1, 0. A caller has to handle it
    // before using the pair, as cmdDSByIndex raises on -1.
    if (CompareNames(name, QStringLiteral("Self"))) {
        ds = -1;
        index = 0;
        return;
    }
    // Goes from the first source up, so a variable in an earlier source hides one of the same name
    // in a later source.
    for (int d = 0; d < cmdSizeOfDSSegment(); ++d) {
        const int at = items_[size_t(d)].ds->Vars->cmdVarIndexByName(name);
        if (at >= 0) {
            ds = d;
            index = at;
            return;
        }
    }
    throw rtl::Exception(QStringLiteral("Переменная не определена \"%1\"").arg(name));
}

void TDSSegment::cmdFuncDualIndexByDefaultName(const QString& name, int& ds, int& index) const {
    // Statements are tried first, so a function with a statement's name is not reached by its
    // plain name. The source index -1 marks the result as a statement.
    for (int n = 0; n < int(std::size(kStatements)); ++n) {
        if (CompareNames(name, QLatin1String(kStatements[n]))) {
            ds = -1;
            index = n;
            return;
        }
    }
    for (int d = 0; d < cmdSizeOfDSSegment(); ++d) {
        const int at = items_[size_t(d)].ds->Funcs.cmdFuncIndexByName(name);
        if (at >= 0) {
            ds = d;
            index = at;
            return;
        }
    }
    throw rtl::Exception(QStringLiteral("Неизвестная функция \"%1\"").arg(name));
}

// Packs source, kind and item into one number. Function 5 of source 2 is 2 * 65536 + 32768 + 5 =
// 163845. The item's index has to stay below 32768, or it would run into the function mark.
int TDSSegment::cmdGlobalIndexByDualIndex(bool isFunc, int ds, int index) {
    // Wraps as 32-bit arithmetic does, for data-source indexes the packing does not hold.
    return int(uint32_t(int64_t(ds) * 65536 + (isFunc ? 32768 : 0) + index));
}

// Undoes the packing for non-negative numbers: 163845 gives source 2 and rest 32773, which is a
// function with index 5.
void TDSSegment::cmdDualIndexByGlobalIndex(int global, bool& isFunc, int& index, int& ds) {
    ds = global / 65536;
    const int rest = global % 65536;
    isFunc = rest / 32768 != 0;
    index = rest % 32768;
}

QString TDSSegment::cmdGlobalNameByDualName(bool isFunc, const QString& dsName, const QString& name) {
    return dsName + u'.' + name + (isFunc ? QStringLiteral("()") : QString());
}

// Splits at the first dot: "Global.F()" gives the function F of "Global", and "A.b.c" the variable
// "b.c" of "A". Without a dot the source name is empty.
void TDSSegment::cmdDualNameByGlobalName(const QString& global, bool& isFunc, QString& name,
                                         QString& dsName) {
    QString text = global;
    isFunc = text.contains(QLatin1String("()"));
    if (isFunc)
        text.chop(2);
    const qsizetype dot = text.indexOf(u'.');
    dsName = dot < 0 ? QString() : text.left(dot);
    name = dot < 0 ? text : text.mid(dot + 1);
}

void TDSSegment::cmdVarDualNameByDualIndex(int ds, int index, QString& name, QString& dsName) const {
    name = cmdDSByIndex(ds)->Vars->cmdVarNameByIndex(index);
    dsName = cmdDSNameByIndex(ds);
}

void TDSSegment::cmdFuncDualNameByDualIndex(int ds, int index, QString& name, QString& dsName) const {
    name = cmdDSByIndex(ds)->Funcs.cmdFuncNameByIndex(index);
    dsName = cmdDSNameByIndex(ds);
}

// An unknown source raises here, but an unknown variable comes back as a negative index. The
// outputs are index then ds, the reverse of the ByDefaultName methods, and as both are int the
// compiler will not catch a swap.
void TDSSegment::cmdVarDualIndexByDualName(const QString& dsName, const QString& name, int& index,
                                           int& ds) const {
    ds = cmdDSIndexByName(dsName);
    index = cmdDSByIndex(ds)->Vars->cmdVarIndexByName(name);
}

void TDSSegment::cmdFuncDualIndexByDualName(const QString& dsName, const QString& name, int& index,
                                            int& ds) const {
    ds = cmdDSIndexByName(dsName);
    index = cmdDSByIndex(ds)->Funcs.cmdFuncIndexByName(name);
}

// The "()" in the name decides whether functions or variables are searched, and the same flag goes
// into the packed number.
int TDSSegment::cmdGlobalIndexByGlobalName(const QString& global) const {
    bool isFunc = false;
    QString name, dsName;
    cmdDualNameByGlobalName(global, isFunc, name, dsName);
    int index = -1, ds = -1;
    if (isFunc)
        cmdFuncDualIndexByDualName(dsName, name, index, ds);
    else
        cmdVarDualIndexByDualName(dsName, name, index, ds);
    return cmdGlobalIndexByDualIndex(isFunc, ds, index);
}

QString TDSSegment::cmdGlobalNameByGlobalIndex(int global) const {
    bool isFunc = false;
    int index = 0, ds = 0;
    cmdDualIndexByGlobalIndex(global, isFunc, index, ds);
    QString name, dsName;
    if (isFunc)
        cmdFuncDualNameByDualIndex(ds, index, name, dsName);
    else
        cmdVarDualNameByDualIndex(ds, index, name, dsName);
    return cmdGlobalNameByDualName(isFunc, dsName, name);
}

// ---- typed access

TVarValue* TDSSegment::cmdVarByDualIndex(int ds, int index) const {
    return cmdDSByIndex(ds)->Vars->cmdVarByIndex(index);
}

TVarValue* TDSSegment::cmdVarByDualName(const QString& dsName, const QString& name) const {
    int index = -1, ds = -1;
    cmdVarDualIndexByDualName(dsName, name, index, ds);
    return cmdVarByDualIndex(ds, index);
}

TVarValue* TDSSegment::cmdVarByGlobalName(const QString& global) const {
    bool isFunc = false;
    QString name, dsName;
    cmdDualNameByGlobalName(global, isFunc, name, dsName);
    // A function's name must not go on to the variable lookup, which would search Vars for it.
    if (isFunc)
        expected("переменная");
    return cmdVarByDualName(dsName, name);
}

TVarValue* TDSSegment::cmdVarByGlobalIndex(int global) const {
    bool isFunc = false;
    int index = 0, ds = 0;
    cmdDualIndexByGlobalIndex(global, isFunc, index, ds);
    // Functions and variables are numbered separately, so without this test a function's index
    // would fetch an unrelated variable.
    if (isFunc)
        expected("переменная");
    return cmdVarByDualIndex(ds, index);
}

TFuncDef* TDSSegment::cmdFuncByDualIndex(int ds, int index) const {
    return cmdDSByIndex(ds)->Funcs.cmdFuncByIndex(index);
}

TFuncDef* TDSSegment::cmdFuncByDualName(const QString& dsName, const QString& name) const {
    int index = -1, ds = -1;
    cmdFuncDualIndexByDualName(dsName, name, index, ds);
    return cmdFuncByDualIndex(ds, index);
}

TFuncDef* TDSSegment::cmdFuncByGlobalName(const QString& global) const {
    bool isFunc = false;
    QString name, dsName;
    cmdDualNameByGlobalName(global, isFunc, name, dsName);
    // The reverse test: a name without "()" means a variable and is refused.
    if (!isFunc)
        expected("функция");
    return cmdFuncByDualName(dsName, name);
}

TFuncDef* TDSSegment::cmdFuncByGlobalIndex(int global) const {
    bool isFunc = false;
    int index = 0, ds = 0;
    cmdDualIndexByGlobalIndex(global, isFunc, index, ds);
    if (!isFunc)
        expected("функция");
    return cmdFuncByDualIndex(ds, index);
}

// Resolves to indexes rather than to the variable itself, because the owning data source does the
// dropping and takes an index.
void TDSSegment::cmdDropVarByGlobalName(const QString& global) {
    bool isFunc = false;
    QString name, dsName;
    cmdDualNameByGlobalName(global, isFunc, name, dsName);
    if (isFunc)
        expected("переменная");
    int index = -1, ds = -1;
    cmdVarDualIndexByDualName(dsName, name, index, ds);
    cmdDSByIndex(ds)->Vars->cmdDropVarByIndex(index);
}

void TDSSegment::cmdDropVarByGlobalIndex(int global) {
    bool isFunc = false;
    int index = 0, ds = 0;
    cmdDualIndexByGlobalIndex(global, isFunc, index, ds);
    if (isFunc)
        expected("переменная");
    cmdDSByIndex(ds)->Vars->cmdDropVarByIndex(index);
}
