// Figures for the series logic and the update cycle; not a pass/fail test.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <string>

#include "app/Application.h"
#include "bench/AllocationCounter.h"
#include "core/Series.h"
#include "gui/MainWindow.h"
#include "tests/support/MemoryForm.h"

namespace {

const std::string Pair = "\xEC\xEE";    // "мо"
const std::string Prefix = "\xCC\xCE";  // "МО"

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  long Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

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

// One key as a user types it into the real window (offscreen): "о" after "М",
// from the key press that the window system hands Qt to the window repainted,
// with every event it raises processed. The update cycle runs to the end, with
// the nested write-back of "МО", and writes both lists. A second pass, untimed,
// reads each allocation's call stack to tell whose code made it.
void BM_KeyToRepaintedWindow(benchmark::State& state) {
  TForm1 form;
  form.show();
  QWindow* window = form.windowHandle();
  if (!window || !QTest::qWaitForWindowExposed(window)) {
    state.SkipWithError("the window was not shown");
    return;
  }
  form.activateWindow();
  form.Edit1->setFocus();
  PaintCounter painted;
  form.Edit3->installEventFilter(&painted);
  const QString first = QString::fromUtf8("М");
  const QString second = QString::fromUtf8("о");
  const int key = second.toUpper()[0].unicode();
  const auto settle = [&] {
    form.Edit1->setText(first);
    QCoreApplication::processEvents();  // its repaint too
  };
  const auto typeKey = [&] {
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, second);
    QCoreApplication::processEvents();
  };

  long allocations = 0;
  bool repainted = true;
  for (auto _ : state) {
    settle();
    const long paints = painted.Paints;
    const long before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    typeKey();
    const auto end = std::chrono::steady_clock::now();
    allocations += AllocationCount() - before;
    repainted = repainted && painted.Paints > paints;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (form.Edit3->text().size() != 133) state.SkipWithError("the lists were not written");
  if (!repainted) state.SkipWithError("a key left the lists unpainted");

  constexpr int SortedKeys = 20;
  TAllocationSort sort;
  for (int i = 0; i < SortedKeys; ++i) {
    settle();
    StartSorting();
    typeKey();
    const TAllocationSort one = StopSorting();
    sort.All += one.All;
    sort.OwnCode += one.OwnCode;
    sort.InCycle += one.InCycle;
    sort.InRepaint += one.InRepaint;
  }
  const double iterations = double(state.iterations());
  state.counters["allocs/key"] = benchmark::Counter(double(allocations) / iterations);
  state.counters["own code"] = benchmark::Counter(double(sort.OwnCode) / double(SortedKeys));
  state.counters["in cycle"] = benchmark::Counter(double(sort.InCycle) / double(SortedKeys));
  state.counters["in repaint"] = benchmark::Counter(double(sort.InRepaint) / double(SortedKeys));
}
BENCHMARK(BM_KeyToRepaintedWindow)->UseManualTime();
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
