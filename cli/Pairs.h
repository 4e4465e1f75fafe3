// What larviks-series takes as a pair, and as a series, is the core's
// (core/Checks.h), and so is their wording (core/Reasons.h); here it is in
// the program's language.
#pragma once

#include <string>

#include "core/Checks.h"

// The verdict's reason in words, translated: "character 1 is Latin M in place
// of Cyrillic М". `series`: the text was checked as a series, not a pair.
std::string Explain(const TVerdict& verdict, bool series = false);
