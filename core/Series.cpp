/*
 * Turns a pair into the state and private series lists, working on Windows-1251 bytes.
 * NormalisePrefix settles the case first, and the list functions take its result as their prefix.
 * Both lists go through TList, which holds an alphabet, an affix and the side it stands on, so
 * single entries and the joined text come from the same AppendEntry.
 */
#include "core/Series.h"

#include <cstddef>

namespace {

bool IsTargetCase(char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }
bool IsOtherCase(char c, bool lowercase) { return lowercase ? IsCapital(c) : IsSmall(c); }
char ToTargetCase(char c, bool lowercase) { return lowercase ? ToSmall(c) : ToCapital(c); }

// Position `i` of a text; a missing one reads as 0, which is no letter.
char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// The two lists, each an alphabet with an affix before or after its letters:
// one writer for the entries and for the joined text.
struct TList {
  std::string_view Letters;
  std::string Affix;
  bool AffixFirst;
  bool SmallLetters;

  void AppendEntry(std::string& text, char letter) const {
    if (AffixFirst) text += Affix;
    // ToSmall only adds 0x20, so the flag may be set only for an alphabet of capitals.
    text += SmallLetters ? ToSmall(letter) : letter;
    if (!AffixFirst) text += Affix;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries(Letters.size());
    for (std::size_t i = 0; i < Letters.size(); ++i) AppendEntry(entries[i], Letters[i]);
    return entries;
  }
  std::string Joined(bool noCommas) const {
    const std::string_view separator = ListSeparator(noCommas);
    std::string text;
    // The exact size: 28 letters with a two-byte prefix and ", " need 28 * 3 + 27 * 2 = 138 bytes.
    // Neither alphabet is empty, so the subtraction cannot wrap.
    text.reserve(Letters.size() * (Affix.size() + 1) + (Letters.size() - 1) * separator.size());
    for (const char letter : Letters) {
      if (!text.empty()) text += separator;
      AppendEntry(text, letter);
    }
    return text;
  }
};

TList StateList(std::string_view prefix, bool lowercase) {
  return {StateSeriesLetters, std::string(prefix), true, lowercase};
}
TList PrivateList(std::string_view prefix, bool lowercase) {
  return {PrivateSeriesLetters, PrivateCapitals(prefix, lowercase), false, false};
}

}  // namespace

std::string NormalisePrefix(std::string_view pair, bool lowercase) {
  const char first = At(pair, 0);
  const char second = At(pair, 1);
  // One letter in the target case keeps the whole text, even a mixed pair; otherwise "а1" becomes
  // "А", shorter than it was.
  if (IsTargetCase(first, lowercase) || IsTargetCase(second, lowercase)) return std::string(pair);
  std::string prefix;
  for (const char c : {first, second})
    if (IsOtherCase(c, lowercase)) prefix += ToTargetCase(c, lowercase);
  return prefix;
}

std::string PrivateCapitals(std::string_view prefix, bool lowercase) {
  if (!lowercase) return std::string(prefix);
  std::string suffix;
  // Capitals are dropped, not copied: with `lowercase`, "аБ" gives just "А".
  for (const char c : {At(prefix, 0), At(prefix, 1)})
    if (IsSmall(c)) suffix += ToCapital(c);
  return suffix;
}

std::string_view ListSeparator(bool noCommas) {
  return noCommas ? std::string_view(" ") : std::string_view(", ");
}

std::vector<std::string> StateSeriesEntries(std::string_view prefix, bool lowercase) {
  return StateList(prefix, lowercase).Entries();
}

std::vector<std::string> PrivateSeriesEntries(std::string_view prefix, bool lowercase) {
  return PrivateList(prefix, lowercase).Entries();
}

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options) {
  return StateList(prefix, options.Lowercase).Joined(options.NoCommas);
}

std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options) {
  return PrivateList(prefix, options.Lowercase).Joined(options.NoCommas);
}
