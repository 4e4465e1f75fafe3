// larviks-series' messages and help in the user's language, through gettext
// where the build has it (LARVIKS_NLS); without it every text stays English.
// The catalogue is cli/po/; its texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "core/Messages.h"

// Marks a text for the catalogue where it is defined; Tr translates it where used.
#define N_(text) text

// Binds the catalogue in `localeFolder` (share/locale); the locale itself is
// taken from the environment beforehand (UseEnvironmentLocale).
void UseCatalogue(const std::string& localeFolder);

// `english` in the user's language.
const char* Tr(const char* english);
// The form of `one` or `many` that the user's language gives the number `n`.
const char* TrN(const char* one, const char* many, std::uint64_t n);
// `english` as a text of `context`, for short texts that mean more than one thing.
const char* TrC(const char* context, const char* english);

// Tr and TrN as a translator, for the texts that the core words (core/Reasons.h).
const TTranslator& Translator();

// `n` in digits grouped by thousands as the user's language groups them: 9,999,990.
std::string Grouped(std::uint64_t n);
