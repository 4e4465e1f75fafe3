#include "cli/Pairs.h"

#include "cli/Messages.h"
#include "core/Reasons.h"

std::string Explain(const TVerdict& verdict, bool series) {
  return Explain(verdict, series, Translator());
}
