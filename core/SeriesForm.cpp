#include "core/SeriesForm.h"

#include <algorithm>

#include "core/Series.h"

void TSeriesForm::UpdateSeriesLists() {
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d, int& deepest) : depth(d) { deepest = std::max(deepest, ++depth); }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  } guard(CycleDepth_, DeepestCycle_);

  WriteEdit2({});
  WriteEdit3({});
  const std::string typed = Edit1Text();
  if (typed.size() != 2) return;

  TSeriesOptions options;
  options.Lowercase = CheckBox1Checked();
  options.NoCommas = CheckBox2Checked();

  // A changed prefix raises Edit1's change event here, and a nested cycle
  // runs inside the write; a two-character prefix normalises to itself, so
  // the nested cycle's own write-back changes nothing.
  WriteEdit1(NormalisePrefix(typed, options.Lowercase));
  const std::string prefix = Edit1Text();
  WriteEdit2(BuildStateSeries(prefix, options));
  WriteEdit3(BuildPrivateSeries(prefix, options));
}
