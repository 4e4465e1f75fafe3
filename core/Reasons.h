// Why a text is no pair or no series, in words: the one wording of the
// verdicts that larviks-series writes and the database functions give, in
// the language of the translator a front-end passes.
#pragma once

#include <string>

#include "core/Checks.h"
#include "core/Messages.h"

// The verdict's reason in words: "character 1 is Latin M in place of Cyrillic
// М". `series`: the text was checked as a series, not a pair. A blank text has
// no characters; a verdict of none has no reason (empty).
std::string Explain(const TVerdict& verdict, bool series, const TTranslator& tr);
