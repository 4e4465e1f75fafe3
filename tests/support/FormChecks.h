// What is wrong with a main window's state, or nothing: the checks the soak test
// and the cycle's fuzzer make after every action, one piece of code for both.
#pragma once

#include <string>

#include "core/Series.h"

struct TFormState {
  std::string Edit1;  // Windows-1251 bytes, as the cycle reads and writes them
  std::string Edit2;
  std::string Edit3;
  bool Lowercase = false;
  bool NoCommas = false;
  int DeepestCycle = 0;
};

// Empty when the state is one a user could trust; else what is wrong, in words.
inline std::string BrokenFormState(const TFormState& form) {
  if (form.Edit1.size() > 2) return "Edit1 holds more than two characters";
  if (form.DeepestCycle > 2) return "a cycle nested deeper than one level";
  if (form.Edit2.empty() && form.Edit3.empty())
    return form.Edit1.size() == 2 ? "two characters but no lists" : "";
  const TSeriesOptions options{form.Lowercase, form.NoCommas};
  if (form.Edit2 != BuildStateSeries(form.Edit1, options))
    return "Edit2 is not the state-series list of Edit1";
  if (form.Edit3 != BuildPrivateSeries(form.Edit1, options))
    return "Edit3 is not the private-series list of Edit1";
  return "";
}
