// The series rule: pure operations on single-byte Windows-1251 texts.
#pragma once

#include <string>
#include <string_view>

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

// What follows each leading letter of the private series: the prefix itself,
// or with `lowercase` the capitals of its small letters.
std::string PrivateCapitals(std::string_view prefix, bool lowercase);

// The text between two entries of a list: ", ", or " " with `noCommas`.
std::string_view ListSeparator(bool noCommas);

// The prefix followed by each third letter in the target case, joined.
std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options);
// Each small leading letter followed by PrivateCapitals of the prefix, joined.
std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options);
