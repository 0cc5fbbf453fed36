#pragma once

#include "platform/MessageBox.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

// The machine's speed drifts between runs: every figure is the best of several repetitions
// ("_min").
inline double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
#define KV_BENCH(f)                                                                                \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", Least)

// Every question answered Yes, nothing shown.
struct Quiet : MessageBox {
    Answer show(const QString&, Icon, const QString&, Buttons, DefaultButton) override {
        return AnswerYes;
    }
};
