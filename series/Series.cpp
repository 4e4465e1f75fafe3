#include "Series.h"

#include <algorithm>
#include <cstddef>

namespace {

static_assert(StateSeriesLetters.size() == 28 && PrivateSeriesLetters.size() == 27);

constexpr unsigned char CaseShift = 0x20;
constexpr unsigned char NoShift = 0;

bool IsCapital(unsigned char c) { return c >= 0xC0 && c <= 0xDF; }
bool IsSmall(unsigned char c) { return c >= 0xE0; }

bool IsTargetCase(unsigned char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }
bool IsOtherCase(unsigned char c, bool lowercase) { return lowercase ? IsCapital(c) : IsSmall(c); }

// The first two positions of a text; a missing one reads as 0, which is no letter.
unsigned char At(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

std::string_view Separator(TSeriesOptions options) {
  return options.NoCommas ? std::string_view(" ") : std::string_view(", ");
}

// One list's entries: each letter of an alphabet, shifted into its case,
// with the affix (the prefix or the suffix) before or after it.
struct TEntries {
  std::string_view letters;
  unsigned char shift;
  bool affixFirst;
};

// Writes a short text with plain byte stores: a copy call per entry would
// cost more than the whole entry.
char* Put(char* out, std::string_view text) {
  if (text.size() > 2) return std::copy(text.begin(), text.end(), out);
  if (!text.empty()) {
    out[0] = text.front();
    out[text.size() - 1] = text.back();
  }
  return out + text.size();
}

// Builds the list in one allocation of its exact length.
std::string JoinEntries(TEntries entries, std::string_view affix, TSeriesOptions options) {
  const std::string_view sep = Separator(options);
  const std::size_t count = entries.letters.size();
  std::string list((affix.size() + 1) * count + sep.size() * (count - 1), '\0');
  char* out = list.data();
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out = Put(out, sep);
    if (entries.affixFirst) out = Put(out, affix);
    *out++ = static_cast<char>(static_cast<unsigned char>(entries.letters[i]) + entries.shift);
    if (!entries.affixFirst) out = Put(out, affix);
  }
  return list;
}

}  // namespace

std::string NormalisePrefix(std::string_view pair, bool lowercase) {
  const unsigned char first = At(pair, 0);
  const unsigned char second = At(pair, 1);
  if (IsTargetCase(first, lowercase) || IsTargetCase(second, lowercase)) return std::string(pair);
  char prefix[2];
  std::size_t length = 0;
  for (unsigned char c : {first, second}) {
    if (IsOtherCase(c, lowercase))
      prefix[length++] = static_cast<char>(lowercase ? c + CaseShift : c - CaseShift);
  }
  return std::string(prefix, length);
}

std::string PrivateCapitals(std::string_view prefix, bool lowercase) {
  if (!lowercase) return std::string(prefix);
  char suffix[2];
  std::size_t length = 0;
  for (unsigned char c : {At(prefix, 0), At(prefix, 1)}) {
    if (IsSmall(c)) suffix[length++] = static_cast<char>(c - CaseShift);
  }
  return std::string(suffix, length);
}

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options) {
  return JoinEntries({StateSeriesLetters, options.Lowercase ? CaseShift : NoShift, true}, prefix,
                     options);
}

std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options) {
  const std::string suffix = PrivateCapitals(prefix, options.Lowercase);
  return JoinEntries({PrivateSeriesLetters, NoShift, false}, suffix, options);
}
