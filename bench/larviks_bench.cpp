// Figures for the series logic and the update cycle; not a pass/fail test.
#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "AllocationCounter.h"
#include "Application.h"
#include "MemoryForm.h"
#include "Series.h"
#include "Unit1.h"

namespace {

const std::string Pair = "\xEC\xEE";    // "мо"
const std::string Prefix = "\xCC\xCE";  // "МО"

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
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

// A key typed into the real window's prefix box (offscreen): "о" after "М",
// so the cycle runs to the end and writes both lists.
void BM_TypeIntoMainWindow(benchmark::State& state) {
  TForm1 form;
  form.show();
  const QString first = QString::fromUtf8("М");
  const QString second = QString::fromUtf8("о");
  const long before = AllocationCount();
  for (auto _ : state) {
    state.PauseTiming();
    form.Edit1->setText(first);
    form.Edit1->end(false);
    state.ResumeTiming();
    QKeyEvent press(QEvent::KeyPress, second.toUpper()[0].unicode(), Qt::NoModifier, second);
    QCoreApplication::sendEvent(form.Edit1, &press);
  }
  CountAllocations(state, before);
  if (form.Edit3->text().size() != 133) state.SkipWithError("the lists were not written");
}
BENCHMARK(BM_TypeIntoMainWindow);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
