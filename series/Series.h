// Series generation: pure operations on single-byte Windows-1251 texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

struct TSeriesOptions {
  bool Lowercase = false;  // prefix and third letters written small
  bool NoCommas = false;   // entries separated by " " instead of ", "
};

// Third letters of the state series, capitals: А-И, К-Щ, Э-Я.
inline constexpr std::string_view StateSeriesLetters =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xCA\xCB\xCC\xCD\xCE"
    "\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDD\xDE\xDF";

// Leading letters of the private series, always small: а-и, к-ш, э-я.
inline constexpr std::string_view PrivateSeriesLetters =
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xEA\xEB\xEC\xED\xEE"
    "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xFD\xFE\xFF";

// The typed pair brought into the case that `lowercase` selects: left as typed
// when it holds a letter of that case, else its other-case letters converted.
// A position missing from a text shorter than two counts as no letter.
std::string NormalisePrefix(std::string_view pair, bool lowercase);

// What follows each leading letter of the private series.
std::string PrivateCapitals(std::string_view prefix, bool lowercase);

// The text between two entries of a list: ", ", or " " with `noCommas`.
std::string_view ListSeparator(bool noCommas);

// The entries of one list, in list order: each letter of its alphabet in its
// case, with the affix (the prefix, or the private-series suffix) before or
// after it. The list texts are these entries joined; front-ends that need the
// entries one by one (tables, JSON) take them from here.
class TSeriesEntries {
 public:
  std::size_t Count() const { return Letters_.size(); }
  std::size_t EntryLength() const { return Affix_.size() + 1; }
  // Writes entry `i` (EntryLength() bytes) at `out`; gives the end.
  char* PutEntry(std::size_t i, char* out) const;
  std::size_t JoinedLength(std::string_view separator) const {
    return EntryLength() * Count() + separator.size() * (Count() - 1);
  }
  // Writes the entries with `separator` between neighbours (JoinedLength()
  // bytes) at `out`; gives the end.
  char* Join(std::string_view separator, char* out) const;

 private:
  friend TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase);
  friend TSeriesEntries PrivateSeriesEntries(std::string_view prefix, bool lowercase);
  TSeriesEntries(std::string_view letters, unsigned char shift, bool affixFirst, std::string affix)
      : Letters_(letters), Shift_(shift), AffixFirst_(affixFirst), Affix_(std::move(affix)) {}

  std::string_view Letters_;
  unsigned char Shift_;
  bool AffixFirst_;
  std::string Affix_;
};

// The prefix followed by each third letter in the target case.
TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase);
// Each small leading letter followed by PrivateCapitals of the prefix.
TSeriesEntries PrivateSeriesEntries(std::string_view prefix, bool lowercase);

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options);
std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options);

namespace series_detail {
char* PutLong(char* out, std::string_view text);

// Writes a short text with plain byte stores: a copy call per entry would
// cost more than the whole entry.
inline char* PutShort(char* out, std::string_view text) {
  if (text.size() > 2) return PutLong(out, text);
  if (!text.empty()) {
    out[0] = text.front();
    out[text.size() - 1] = text.back();
  }
  return out + text.size();
}
}  // namespace series_detail

inline char* TSeriesEntries::PutEntry(std::size_t i, char* out) const {
  const auto letter = static_cast<char>(static_cast<unsigned char>(Letters_[i]) + Shift_);
  if (!AffixFirst_) *out++ = letter;
  out = series_detail::PutShort(out, Affix_);
  if (AffixFirst_) *out++ = letter;
  return out;
}
