// The series rule: pure operations on single-byte Windows-1251 texts, and the
// facts of the rule that every front-end asks for (letters, counts, entries).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The entries of each list.
inline constexpr std::size_t StateSeriesCount = StateSeriesLetters.size();
inline constexpr std::size_t PrivateSeriesCount = PrivateSeriesLetters.size();

// Every capital of the code page, А to Я (bytes 0xC0-0xDF): what a pair's
// letters may be, Й, Ъ, Ы and Ь included.
inline constexpr std::string_view Capitals =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";

// The letters that series are written in: the third letters, capitals.
inline constexpr std::string_view SeriesLetters = StateSeriesLetters;

// Letters are the bytes 0xC0-0xDF (capitals) and 0xE0-0xFF (small); a
// letter's other case is 0x20 away. Ё and ё (0xA8, 0xB8) are no letters.
constexpr bool IsCapital(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xC0 && b <= 0xDF;
}
constexpr bool IsSmall(char c) { return static_cast<unsigned char>(c) >= 0xE0; }
constexpr char ToSmall(char capital) {
  return static_cast<char>(static_cast<unsigned char>(capital) + 0x20);
}
constexpr char ToCapital(char small) {
  return static_cast<char>(static_cast<unsigned char>(small) - 0x20);
}

// A third letter of the state series, in either case.
constexpr bool IsStateSeriesLetter(char c) {
  return (IsCapital(c) || IsSmall(c)) &&
         StateSeriesLetters.find(IsSmall(c) ? ToCapital(c) : c) != std::string_view::npos;
}
// A leading letter of the private series (small only).
constexpr bool IsPrivateSeriesLetter(char c) {
  return PrivateSeriesLetters.find(c) != std::string_view::npos;
}

// The typed pair brought into the case that `lowercase` selects: left as typed
// when it holds a letter of that case, else its other-case letters converted.
// A position missing from a text shorter than two counts as no letter.
std::string NormalisePrefix(std::string_view pair, bool lowercase);

// What follows each leading letter of the private series: the prefix itself,
// or with `lowercase` the capitals of its small letters.
std::string PrivateCapitals(std::string_view prefix, bool lowercase);

// The text between two entries of a list: ", ", or " " with `noCommas`.
std::string_view ListSeparator(bool noCommas);

// The entries of each list, in list order: the prefix followed by each third
// letter in the target case; each small leading letter followed by
// PrivateCapitals of the prefix.
std::vector<std::string> StateSeriesEntries(std::string_view prefix, bool lowercase);
std::vector<std::string> PrivateSeriesEntries(std::string_view prefix, bool lowercase);

// The entries of a list joined by ListSeparator.
std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options);
std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options);
