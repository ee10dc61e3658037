// A remote-check server answer of many parameters read through the answer reader, as the check window
// reads it on its own thread: the time per parameter must stay the same from 250,000 to 1,000,000, the
// answer's names all distinct, every tenth one repeated in other letter case to replace an earlier value.
#include <benchmark/benchmark.h>

#include "exchange/remotecheck/Package.h"

#include <stdexcept>

namespace {

QByteArray answerOf(int count) {
    QByteArray answer("S-1\r\nOK \r\nSELECT_MODE\r\n");
    answer.reserve(qsizetype(count) * 48);
    for (int i = 0; i < count; ++i) {
        QByteArray name = "id_" + QByteArray::number(i % 10 == 9 ? i - 9 : i);
        if (i % 10 == 9)
            name[0] = 'I';
        const QByteArray value = "декларация " + QByteArray::number(i);
        answer += name + '{' + QByteArray::number(value.size()) + "}=" + value + "\r\n" + PacketSeparator() +
                  "\r\n";
    }
    return answer;
}

void BM_ReadALargeAnswer(benchmark::State& state) {
    const int count = int(state.range(0));
    const QByteArray answer = answerOf(count);
    for (auto _ : state) {
        const TServerPackage package(answer);
        if (package.Damaged() || package.Parameters()->Count() != count - count / 10)
            throw std::runtime_error("the answer was not read whole");
        benchmark::DoNotOptimize(package.Parameters());
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadALargeAnswer)
    ->Arg(250'000)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
