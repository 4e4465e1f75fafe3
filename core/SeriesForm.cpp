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

  WriteStateList({});
  WritePrivateList({});
  const std::string typed = PairText();
  if (typed.size() != 2) return;

  TSeriesOptions options;
  options.Lowercase = LowercaseChecked();
  options.NoCommas = NoCommasChecked();

  // A changed prefix raises Edit1's change event here, and a nested cycle
  // runs inside the write; a two-character prefix normalises to itself, so
  // the nested cycle's own write-back changes nothing.
  WritePair(NormalisePrefix(typed, options.Lowercase));
  const std::string prefix = PairText();
  WriteStateList(BuildStateSeries(prefix, options));
  WritePrivateList(BuildPrivateSeries(prefix, options));
}
