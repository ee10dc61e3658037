/*
 * Checks how the segment turns names and packed numbers into a data source plus a variable or
 * function, and back again. The fixture's layout matters throughout: Local is at position 0,
 * Global at 1, DM at 2 and Lord at 3, and the expected numbers are built from these positions.
 * Lookups by default name search across data sources, while global names state theirs. The last
 * test works on a function table alone, without a segment.
 */
#include "EngineSupport.h"

namespace {

using Names = EngineSegment;

// Adds a function with empty bodies and flag 0, for tests where only its name and position matter.
void func(TDS* ds, const QString& name) {
    ds->Funcs.cmdFunc(name, 0, source(""), source(""), source(""));
}

}  // namespace

TEST_F(Names, GlobalIndexesPackTheDataSourceTheKindAndTheIndex) {
    const struct {
        bool isFunc;
        int ds, index, global;
    } cases[] = {{true, 3, 7, 229383}, {false, 0, 5, 5}, {false, 2, 0, 131072}, {true, 0, 32767, 65535}};
    // The number is ds * 65536, plus 32768 for a function, plus the index: 3 * 65536 + 32768 + 7 =
    // 229383. An index therefore has 15 bits, and 32767 is the largest that leaves the function
    // bit alone.
    for (const auto& c : cases) {
        EXPECT_EQ(TDSSegment::cmdGlobalIndexByDualIndex(c.isFunc, c.ds, c.index), c.global);
        // The outputs start with values that differ from the expected ones, so an output left
        // unset fails the check.
        bool isFunc = !c.isFunc;
        int index = -1, ds = -1;
        TDSSegment::cmdDualIndexByGlobalIndex(c.global, isFunc, index, ds);
        EXPECT_EQ(isFunc, c.isFunc);
        EXPECT_EQ(ds, c.ds);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(Names, GlobalNamesAndTheirParts) {
    const struct {
        const char* global;
        bool isFunc;
        const char* dsName;
        const char* name;
    } cases[] = {
        {"Global.F()", true, "Global", "F"},
        {"Global.X", false, "Global", "X"},
        {"Lord.On.Destroy()", true, "Lord", "On.Destroy"},  // the first "." divides
        {"()Global.X", true, "", "()Global"},               // "()" anywhere; the last two characters go
        {"X", false, "", "X"},
    };
    // In "()Global.X" the brackets mark a function, so the last two characters, ".X", are cut off.
    // What remains has no dot, hence the empty data-source name.
    for (const auto& c : cases) {
        bool isFunc = false;
        QString name, dsName;
        TDSSegment::cmdDualNameByGlobalName(c.global, isFunc, name, dsName);
        EXPECT_EQ(isFunc, c.isFunc) << c.global;
        EXPECT_EQ(dsName, c.dsName) << c.global;
        EXPECT_EQ(name, c.name) << c.global;
    }
    EXPECT_EQ(TDSSegment::cmdGlobalNameByDualName(true, "Lord", "OnDestroy"), "Lord.OnDestroy()");

    TDS* global = seg.cmdDSByName("Global");
    global->Vars->cmdVar("X", typInteger)->WAsInteger(4);
    func(global, "F");
    EXPECT_EQ(seg.cmdVarByGlobalName("Global.x")->RAsInteger(), 4);
    EXPECT_EQ(seg.cmdFuncByGlobalName("Global.F()"), global->Funcs.cmdFuncByIndex(0));
    // Global is at position 1 and F is its function 0, which gives 65536 for the data source and
    // 32768 for the kind.
    EXPECT_EQ(seg.cmdGlobalIndexByGlobalName("Global.F()"), 65536 + 32768);
    EXPECT_EQ(seg.cmdGlobalNameByGlobalIndex(65536), "Global.X");
    EXPECT_EQ(seg.cmdVarByGlobalIndex(65536)->RAsInteger(), 4);
    EXPECT_EQ(seg.cmdDSIndexByName("global"), -1);  // data-source names compare exactly
    seg.cmdDropVarByGlobalName("Global.X");
    EXPECT_EQ(global->Vars->cmdSizeOfVarSegment(), 0);
}

TEST_F(Names, MessagesOfTheResolution) {
    TDS* global = seg.cmdDSByName("Global");
    global->Vars->cmdVar("X", typInteger);
    func(global, "F");
    int ds = 0, index = 0;
    const struct {
        // Kept as a callable so that it throws inside messageOf and not while the table is built.
        std::function<void()> step;
        const char* message;
    } cases[] = {
        {[&] { seg.cmdVarDualIndexByDefaultName("Y", ds, index); }, "Переменная не определена \"Y\""},
        {[&] { seg.cmdFuncDualIndexByDefaultName("G", ds, index); }, "Неизвестная функция \"G\""},
        {[&] { seg.cmdVarByGlobalName("Global.F()"); }, "Ожидается переменная"},
        {[&] { seg.cmdVarByGlobalIndex(65536 + 32768); }, "Ожидается переменная"},
        {[&] { seg.cmdDropVarByGlobalName("Global.F()"); }, "Ожидается переменная"},
        {[&] { seg.cmdFuncByGlobalName("Global.X"); }, "Ожидается функция"},
        {[&] { seg.cmdFuncByGlobalIndex(65536); }, "Ожидается функция"},
        {[&] { seg.cmdVarByGlobalName("X"); }, "Неопределен источник данных"},  // no "."
        {[&] { seg.cmdVarByGlobalName("global.X"); }, "Неопределен источник данных"},
        {[&] { seg.cmdDSByIndex(4); }, "Неопределен источник данных"},
        {[&] { seg.cmdDSNameByIndex(-1); }, "Неопределен источник данных"},
        {[&] { seg.cmdVarByGlobalName("Global.Y"); }, "Переменная отсутствует в сегменте"},
        {[&] { seg.cmdFuncByGlobalName("Global.G()"); }, "Неизвестная функция"},
        {[&] { seg.cmdDS("Bad", 8); }, "Неизвестный драйвер"},
        {[&] { seg.cmdDS("Bad", -1); }, "Неизвестный драйвер"},
    };
    // Index 65536 is Global.X and 65536 + 32768 is Global.F(). Both exist, so those rows fail on
    // the kind of entry and not on a missing one.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.step), QString::fromUtf8(c.message));
    // The two refused cmdDS calls must not leave a half-made data source behind.
    EXPECT_EQ(seg.cmdSizeOfDSSegment(), 4);
}

TEST_F(Names, DefaultNamesTakeTheFirstDataSourceThatHoldsThem) {
    seg.cmdDSByIndex(1)->Vars->cmdVar("X", typString)->WAsString("global");
    seg.cmdDSByIndex(2)->Vars->cmdVar("x", typString)->WAsString("dm");
    // -2 is never an expected result below, whereas -1 is, so the starting values cannot pass for
    // an answer.
    int ds = -2, index = -2;
    seg.cmdVarDualIndexByDefaultName("X", ds, index);
    EXPECT_EQ(ds, 1);
    EXPECT_EQ(index, 0);

    // A local of the running frame hides both, and the stack's own entries are names like any.
    local().cmdEnter();
    local().cmdVar("X", typInteger);
    seg.cmdVarDualIndexByDefaultName("x", ds, index);
    EXPECT_EQ(ds, 0);
    // Position 0 of the stack is the frame's own entry, ENTER1, so the first local is at 1.
    EXPECT_EQ(index, 1);
    local().PushInteger(5);
    local().cmdConst("NULL", typInteger, integer(0));
    local().cmdConst("RESULT", typInteger, integer(3));
    for (const char* name : {"ENTER1", "VAR1", "NULL", "RESULT"}) {
        seg.cmdVarDualIndexByDefaultName(name, ds, index);
        EXPECT_EQ(ds, 0) << name;
        EXPECT_EQ(local().cmdVarNameByIndex(index), name);
    }
    seg.cmdVarDualIndexByDefaultName("self", ds, index);
    // -1 means that the name belongs to no data source; the index then identifies the built-in
    // name itself.
    EXPECT_EQ(ds, -1);
    EXPECT_EQ(index, 0);

    // Statements before any function of that name.
    func(seg.cmdDSByIndex(1), "If");
    func(seg.cmdDSByIndex(2), "F");
    func(seg.cmdDSByIndex(3), "F");
    seg.cmdFuncDualIndexByDefaultName("if", ds, index);
    // Global has a function "If" by now, yet the built-in statement wins, again with -1 as the
    // data source.
    EXPECT_EQ(ds, -1);
    EXPECT_EQ(index, 2);
    seg.cmdFuncDualIndexByDefaultName("dropvar", ds, index);
    EXPECT_EQ(index, 16);
    seg.cmdFuncDualIndexByDefaultName("f", ds, index);
    // DM and Lord both define F, and the lower position wins.
    EXPECT_EQ(ds, 2);
    EXPECT_EQ(index, 0);
}

TEST_F(Names, DroppingShiftsPositionsWhileIndexStays) {
    // Two data sources may share a name. Lookup and dropping by name both take the later one, so
    // the first comes back into view after the drop.
    seg.cmdDS("Twice", dkMemory)->Vars->cmdVar("Which", typString)->WAsString("first");
    seg.cmdDS("Twice", dkMemory)->Vars->cmdVar("Which", typString)->WAsString("second");
    EXPECT_EQ(seg.cmdVarByGlobalName("Twice.Which")->RAsString(), "second");
    seg.cmdDropDSByName("Twice");
    EXPECT_EQ(seg.cmdVarByGlobalName("Twice.Which")->RAsString(), "first");
    seg.cmdDropDSByName("Twice");

    seg.cmdDS("A", dkMemory);
    seg.cmdDS("B", dkMemory)->Vars->cmdVar("V", typString)->WAsString("in B");
    seg.cmdDS("C", dkMemory)->Vars->cmdVar("V", typString)->WAsString("in C");
    // A, B and C are at positions 4, 5 and 6, so B.V packs to 5 * 65536 and C.V to 6 * 65536.
    // Dropping A moves C to 5 and leaves nothing at 6: a stored global index does not survive a
    // drop before it.
    const int oldB = seg.cmdGlobalIndexByGlobalName("B.V");
    const int oldC = seg.cmdGlobalIndexByGlobalName("C.V");
    seg.cmdDropDSByIndex(seg.cmdDSIndexByName("A"));
    EXPECT_EQ(seg.cmdDSByName("B")->Index, 5);  // where it was made
    EXPECT_EQ(seg.cmdDSIndexByName("B"), 4);
    EXPECT_EQ(seg.cmdVarByGlobalIndex(oldB)->RAsString(), "in C");  // names the next data source now
    EXPECT_EQ(messageOf([&] { seg.cmdVarByGlobalIndex(oldC); }), "Неопределен источник данных");

    // Name and driver kind change in place; the position stays 4.
    seg.cmdDefineDSByName("B", "B2", dkData);
    EXPECT_EQ(seg.cmdDSNameByIndex(4), "B2");
    EXPECT_EQ(seg.cmdDSByIndex(4)->DriverKind, dkData);
    seg.cmdClearDSSegment();
    EXPECT_EQ(seg.cmdSizeOfDSSegment(), 0);
}

TEST(FunctionTable, LaterDefinitionsHideEarlierOnes) {
    TFuncSegment f;
    f.cmdFunc("Sum", 0, source("a"), source("b"), source("c"));
    f.cmdFunc("SUM", 1, nullptr, nullptr, nullptr);
    // Names ignore case and the later entry is found first, so "sum" gives 1 although entry 0
    // matches too.
    EXPECT_EQ(f.cmdFuncIndexByName("sum"), 1);
    EXPECT_EQ(f.cmdFuncByName("Sum")->Flag, 1);
    f.cmdDefineFuncByName("sum", "Total", 256);  // only 1 sets the flag
    EXPECT_EQ(f.cmdFuncByIndex(1)->Flag, 0);
    EXPECT_EQ(f.cmdFuncNameByIndex(1), "Total");
    f.cmdDefineFuncByIndex(0, "Sum", 1);
    // Redefining changes name and flag only; the Enter body given at creation is still there.
    EXPECT_EQ(f.cmdFuncByIndex(0)->Enter->GetText(), "a");
    EXPECT_EQ(messageOf([&] { f.cmdFuncByIndex(2); }), "Неизвестная функция");
    EXPECT_EQ(messageOf([&] { f.cmdFuncNameByIndex(-1); }), "Неизвестная функция");
    // The failed search yields -1, which goes on to the list, so the message is the list's own and
    // not the one for an unknown function.
    EXPECT_EQ(messageOf([&] { f.cmdDropFuncByName("Nothing"); }), "List index out of bounds (-1)");
    f.cmdDropFuncByName("Total");
    EXPECT_EQ(f.cmdSizeOfFuncSegment(), 1);
    f.cmdClearFuncSegment();
    EXPECT_EQ(f.cmdSizeOfFuncSegment(), 0);
}
