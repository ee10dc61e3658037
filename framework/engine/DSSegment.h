// Data sources and name resolution. Every variable and user function of a script lives in a named data
// source (TDS): a variable container, a function table and a driver that executes functions on the data
// source's behalf. The data-source segment is the ordered list of one engine's data sources; it resolves
// the names a script uses and translates between a name, a dual index (data-source index and index within
// it) and a global index or global name that a script can hold and pass around.
//   global index: data source x 65536, + 32768 for a function, + the index within (below 32768)
//   global name:  data source "." name, and "()" for a function (Global.X, Lord.OnDestroy())
// Data-source names compare exactly; variable and function names by the framework's name comparison.
#pragma once

#include "framework/engine/FuncSegment.h"

#include "framework/values/Udriver.h"
#include "framework/values/Uparams.h"
#include "framework/values/Uvarseg.h"

#include "platform/rtl/StringList.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class TParser;
class TDSSegment;

// The kinds a driver can be of; SetDriver makes them.
enum TDriverKind {
    dkStack = 0,       // the local function library, on the data source's own stack
    dkMemory = 1,      // no commands
    dkDataModule = 2,  // string lists and data sources
    dkHost = 3,        // every name to the host callback
    dkProvider = 4,    // "Connect", then every name to the host callback with the provider
    dkIni = 5,         // an INI file
    dkData = 6,        // no commands
    dkClass = 7,       // a class stub created by name
};

class TDS {
  public:
    // The container is a stack for kind 0, a plain segment otherwise. "Неизвестный драйвер" for a kind
    // outside 0 to 7.
    TDS(int driverKind, TParser* parser, TNotifyLordEvent callBack, TRunEvent eventHook, TDSSegment* segment,
        int index);
    TDS(const TDS&) = delete;
    TDS& operator=(const TDS&) = delete;
    ~TDS();

    int Index;  // the position at creation; not updated when earlier data sources are dropped
    std::unique_ptr<TVarSegment> Vars;
    TFuncSegment Funcs;
    std::unique_ptr<TDSDriver> Driver;
    int DriverKind = 0;
    TParser* Parser;
    TDSSegment* Segment;
    TNotifyLordEvent CallBack;
    TRunEvent EventHook;
    // A key of this data source that is never given to another one of its segment; a script may hold it.
    int Handle = 0;
    // Functions of it running now: while any runs, the data source (its driver, its function texts) stays.
    int Busy = 0;

    // Replaces the driver. "Неизвестный драйвер" for a kind outside 0 to 7, and for kind 0 when the
    // container is no stack; the present driver stays then.
    void SetDriver(int kind);
    // The container as a stack; nullptr when it is a plain segment.
    TVarStack* Stack() const;
    // The event hook with this data source's Index; what class stubs fire their events into.
    std::unique_ptr<TVarValue> RunClassEvent(const QString& event);
    void DisplayToFile(QIODevice& file) const;
};

class TDSSegment : public rtl::Object {
  public:
    TDSSegment() = default;
    TDSSegment(const TDSSegment&) = delete;
    TDSSegment& operator=(const TDSSegment&) = delete;
    ~TDSSegment() override;

    // Handed to every data source the segment creates.
    TParser* Parser = nullptr;
    TNotifyLordEvent CallBack;
    TRunEvent EventHook;

    // Appends a data source with Index = the present count; a name may be added twice.
    TDS* cmdDS(const QString& name, int driverKind);
    // The last data source of exactly that name; -1 when none.
    int cmdDSIndexByName(const QString& name) const;
    // "Неопределен источник данных" for an index outside the list or a name not in it.
    TDS* cmdDSByIndex(int index) const;
    QString cmdDSNameByIndex(int index) const;
    TDS* cmdDSByName(const QString& name) const;
    void cmdDefineDSByIndex(int index, const QString& newName, int driverKind);
    void cmdDefineDSByName(const QString& name, const QString& newName, int driverKind);
    // The item leaves the list first, then the data source is freed. A data source with a function running,
    // or the one that holds the parser's stack, is not dropped: 'Источник данных "X" используется'.
    void cmdDropDSByIndex(int index);
    void cmdDropDSByName(const QString& name);
    void cmdClearDSSegment();
    int cmdSizeOfDSSegment() const { return int(items_.size()); }

    // A plain name: "Self" gives (-1, 0); otherwise the data sources in index order, each searched from
    // its last item back, the first holder winning. 'Переменная не определена "X"' for none.
    void cmdVarDualIndexByDefaultName(const QString& name, int& ds, int& index) const;
    // The built-in statements first (data source -1), then the data sources' function tables in index
    // order. 'Неизвестная функция "F"' for none.
    void cmdFuncDualIndexByDefaultName(const QString& name, int& ds, int& index) const;

    static int cmdGlobalIndexByDualIndex(bool isFunc, int ds, int index);
    static void cmdDualIndexByGlobalIndex(int global, bool& isFunc, int& index, int& ds);
    static QString cmdGlobalNameByDualName(bool isFunc, const QString& dsName, const QString& name);
    static void cmdDualNameByGlobalName(const QString& global, bool& isFunc, QString& name, QString& dsName);
    void cmdVarDualNameByDualIndex(int ds, int index, QString& name, QString& dsName) const;
    void cmdFuncDualNameByDualIndex(int ds, int index, QString& name, QString& dsName) const;
    // A name the data source does not hold gives index -1.
    void cmdVarDualIndexByDualName(const QString& dsName, const QString& name, int& index, int& ds) const;
    void cmdFuncDualIndexByDualName(const QString& dsName, const QString& name, int& index, int& ds) const;
    int cmdGlobalIndexByGlobalName(const QString& global) const;
    QString cmdGlobalNameByGlobalIndex(int global) const;

    // "Ожидается переменная" for a function's reference, "Ожидается функция" for a variable's; a name the
    // data source does not hold fails with its container's or table's message.
    TVarValue* cmdVarByGlobalName(const QString& global) const;
    TVarValue* cmdVarByGlobalIndex(int global) const;
    TVarValue* cmdVarByDualIndex(int ds, int index) const;
    TVarValue* cmdVarByDualName(const QString& dsName, const QString& name) const;
    TFuncDef* cmdFuncByGlobalName(const QString& global) const;
    TFuncDef* cmdFuncByGlobalIndex(int global) const;
    TFuncDef* cmdFuncByDualIndex(int ds, int index) const;
    TFuncDef* cmdFuncByDualName(const QString& dsName, const QString& name) const;
    void cmdDropVarByGlobalName(const QString& global);
    void cmdDropVarByGlobalIndex(int global);

    // "МОДУЛЬ ДАННЫХ" and every data source's variables and functions, Windows-1251 lines with CR LF.
    void DisplayToFile(QIODevice& file) const;

  private:
    struct Item {
        QString name;
        std::unique_ptr<TDS> ds;
    };
    void dropAt(int index);

    std::vector<Item> items_;
    int lastHandle_ = 0;
};

// The built-in statements in their order of look-up; a statement's number is its place.
extern const char* const kStatements[17];

[[noreturn]] void throwUndefinedDS();
