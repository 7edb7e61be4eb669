// Text benchmarks: finding the links of a text whose link is followed by a long run of closing brackets.
#include "platform/text/LinkDetector.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

void linkFollowedByClosingBrackets(benchmark::State &state)
{
    const auto detector = platform::LinkDetector::make();
    const QString text = QStringLiteral("(https://example.com/a_(b)") + QString(qsizetype(state.range(0)), QLatin1Char(')'));
    for (auto _ : state)
        benchmark::DoNotOptimize(detector->matches(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(linkFollowedByClosingBrackets)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
