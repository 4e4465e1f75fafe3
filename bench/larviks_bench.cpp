// Figures for the series logic and the update cycle; not a pass/fail test.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "MemoryForm.h"
#include "Series.h"

namespace {

const std::string Pair = "\xEC\xEE";    // "мо"
const std::string Prefix = "\xCC\xCE";  // "МО"

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      double(AllocationCount() - before) / double(state.iterations()));
}

void BM_CopyFinishedList(benchmark::State& state) {
  const std::string list = BuildStateSeries(Prefix, {});  // 138 bytes
  const long before = AllocationCount();
  for (auto _ : state) {
    std::string copy = list;
    benchmark::DoNotOptimize(copy.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_CopyFinishedList);

void BM_NormalisePrefix(benchmark::State& state) {
  const long before = AllocationCount();
  for (auto _ : state) {
    std::string prefix = NormalisePrefix(Pair, false);
    benchmark::DoNotOptimize(prefix.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_NormalisePrefix);

void BM_BuildStateSeries(benchmark::State& state) {
  const long before = AllocationCount();
  for (auto _ : state) {
    std::string list = BuildStateSeries(Prefix, {});
    benchmark::DoNotOptimize(list.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_BuildStateSeries);

void BM_BuildPrivateSeries(benchmark::State& state) {
  const long before = AllocationCount();
  for (auto _ : state) {
    std::string list = BuildPrivateSeries(Prefix, {});
    benchmark::DoNotOptimize(list.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_BuildPrivateSeries);

// "мо" typed with Lowercase off: the write-back to "МО" raises a nested cycle.
void BM_CycleWithNestedWriteBack(benchmark::State& state) {
  TMemoryForm form;
  const long before = AllocationCount();
  for (auto _ : state) {
    form.Edit1 = Pair;
    form.Edit1Change();
    benchmark::DoNotOptimize(form.Edit3.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_CycleWithNestedWriteBack);

}  // namespace

BENCHMARK_MAIN();
