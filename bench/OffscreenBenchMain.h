// The main of the benchmark programs that open windows: offscreen unless the caller chose a platform,
// and no dialog left waiting (bench/BenchDisplay.h).
#pragma once

#include "bench/BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    benchdisplay::choosePlatform();
    QApplication app(argc, argv);
    const benchdisplay::UnansweredDialogs unanswered;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
