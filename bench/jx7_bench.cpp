// The expression language read straight from its text: a While of 100,000 passes, each calling a user
// function whose body is read again on every call. Measures the parser's reading, name resolution through
// the data sources and the stack frames of the calls.
#include <benchmark/benchmark.h>

#include "framework/engine/uqoreng.h"

#include "framework/values/Uvarstck.h"

#include <stdexcept>

namespace {

void BM_WhileCallingAUserFunction(benchmark::State& state) {
    TQorEngine engine;
    QString heard;
    engine.SetOnDebug([&](const QString& msg, bool) {
        heard = msg;
        return false;
    });
    engine.SetSource(
        QStringLiteral("Block(Var('I', 1, 'Global'), Var('S', 1, 'Global'), "
                       "Func('Step', 'Global', 0, Param('N', 1), , N * 2 + 1))"));
    engine.Run();
    TVarStack& stack = *engine.Segment->cmdDSByIndex(0)->Stack();
    stack.cmdPop();
    for (auto _ : state) {
        engine.SetSource(QStringLiteral(
            "Block(Let(#I, 0), Let(#S, 0), While(I < 100000, Block(Let(#S, Step(I)), Let(#I, I + 1))))"));
        engine.Run();
        if (!heard.isEmpty())
            throw std::runtime_error("the loop failed: " + heard.toStdString());
        stack.cmdPop();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_WhileCallingAUserFunction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
