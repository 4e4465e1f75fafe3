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

char* series_detail::PutLong(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

std::string_view ListSeparator(bool noCommas) {
  return noCommas ? std::string_view(" ") : std::string_view(", ");
}

char* TSeriesEntries::Join(std::string_view separator, char* out) const {
  for (std::size_t i = 0; i < Count(); ++i) {
    if (i != 0) out = series_detail::PutShort(out, separator);
    out = PutEntry(i, out);
  }
  return out;
}

TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase) {
  return {StateSeriesLetters, lowercase ? CaseShift : NoShift, true, std::string(prefix)};
}

TSeriesEntries PrivateSeriesEntries(std::string_view prefix, bool lowercase) {
  return {PrivateSeriesLetters, NoShift, false, PrivateCapitals(prefix, lowercase)};
}

namespace {

// Builds the list in one allocation of its exact length.
std::string Joined(const TSeriesEntries& entries, TSeriesOptions options) {
  const std::string_view separator = ListSeparator(options.NoCommas);
  std::string list(entries.JoinedLength(separator), '\0');
  entries.Join(separator, list.data());
  return list;
}

}  // namespace

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options) {
  return Joined(StateSeriesEntries(prefix, options.Lowercase), options);
}

std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options) {
  return Joined(PrivateSeriesEntries(prefix, options.Lowercase), options);
}
