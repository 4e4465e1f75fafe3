#include "core/Series.h"

#include <cstddef>

namespace {

// A letter's other case is 0x20 away: capitals 0xC0-0xDF, small letters 0xE0-0xFF.
constexpr unsigned char CaseShift = 0x20;

bool IsCapital(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xC0 && b <= 0xDF;
}
bool IsSmall(char c) { return static_cast<unsigned char>(c) >= 0xE0; }

char ToSmall(char c) { return static_cast<char>(static_cast<unsigned char>(c) + CaseShift); }
char ToCapital(char c) { return static_cast<char>(static_cast<unsigned char>(c) - CaseShift); }

bool IsTargetCase(char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }
bool IsOtherCase(char c, bool lowercase) { return lowercase ? IsCapital(c) : IsSmall(c); }
char ToTargetCase(char c, bool lowercase) { return lowercase ? ToSmall(c) : ToCapital(c); }

// Position `i` of a text; a missing one reads as 0, which is no letter.
char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

std::string NormalisePrefix(std::string_view pair, bool lowercase) {
  const char first = At(pair, 0);
  const char second = At(pair, 1);
  if (IsTargetCase(first, lowercase) || IsTargetCase(second, lowercase)) return std::string(pair);
  std::string prefix;
  for (const char c : {first, second})
    if (IsOtherCase(c, lowercase)) prefix += ToTargetCase(c, lowercase);
  return prefix;
}

std::string PrivateCapitals(std::string_view prefix, bool lowercase) {
  if (!lowercase) return std::string(prefix);
  std::string suffix;
  for (const char c : {At(prefix, 0), At(prefix, 1)})
    if (IsSmall(c)) suffix += ToCapital(c);
  return suffix;
}

std::string_view ListSeparator(bool noCommas) {
  return noCommas ? std::string_view(" ") : std::string_view(", ");
}

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options) {
  const std::string_view separator = ListSeparator(options.NoCommas);
  const std::size_t count = StateSeriesLetters.size();
  std::string list;
  list.reserve(count * (prefix.size() + 1) + (count - 1) * separator.size());
  for (const char letter : StateSeriesLetters) {
    if (!list.empty()) list += separator;
    list += prefix;
    list += options.Lowercase ? ToSmall(letter) : letter;
  }
  return list;
}

std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options) {
  const std::string_view separator = ListSeparator(options.NoCommas);
  const std::string suffix = PrivateCapitals(prefix, options.Lowercase);
  const std::size_t count = PrivateSeriesLetters.size();
  std::string list;
  list.reserve(count * (1 + suffix.size()) + (count - 1) * separator.size());
  for (const char letter : PrivateSeriesLetters) {
    if (!list.empty()) list += separator;
    list += letter;
    list += suffix;
  }
  return list;
}
