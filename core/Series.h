// Series generation: pure operations on single-byte Windows-1251 texts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Windows1251.h"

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
// The same without a string: `pair` itself, or its letters converted into `held`.
std::string_view NormalisePrefix(std::string_view pair, bool lowercase, std::array<char, 2>& held);

// What follows each leading letter of the private series.
std::string PrivateCapitals(std::string_view prefix, bool lowercase);

// The text between two entries of a list: ", ", or " " with `noCommas`.
std::string_view ListSeparator(bool noCommas);

// The entries of one list, in list order: each letter of its alphabet in its
// case, with the affix (the prefix, or the private-series suffix) before or
// after it, every character in the form that `forms` gives it. The list texts
// are these entries joined; front-ends that want the entries one by one, or
// in another encoding, take them from here. The entries refer to the prefix
// they are made from, which must outlive them.
class TSeriesEntries {
 public:
  // The most the writers below write past the end of their text.
  static constexpr std::size_t Slack = 64;

  TSeriesEntries(const TSeriesEntries&) = delete;  // the affix may be held inside
  TSeriesEntries& operator=(const TSeriesEntries&) = delete;

  std::size_t Count() const { return Letters_.size(); }
  // The most bytes that Frame writes with `before` and `after`, slack included.
  std::size_t Room(std::string_view before, std::string_view after) const;
  // Writes entry `i` at `out`; gives its end.
  char* PutEntry(std::size_t i, char* out) const { return Frame(i, i + 1, {}, {}, out); }
  // Writes every entry between `before` and `after`, each written as it is:
  // a row for each entry, say; gives the end.
  char* Frame(std::string_view before, std::string_view after, char* out) const {
    return Frame(0, Count(), before, after, out);
  }
  // Writes the entries with `separator` (written as it is) between
  // neighbours: a list text; gives the end.
  char* Join(std::string_view separator, char* out) const {
    return Frame({}, separator, out) - separator.size();
  }

 private:
  friend class TFramedLists;
  friend TSeriesEntries StateSeriesEntries(std::string_view, bool, const TCharForms&);
  friend TSeriesEntries PrivateSeriesEntries(std::string_view, bool, const TCharForms&);
  TSeriesEntries(bool state, std::string_view prefix, bool lowercase, const TCharForms& forms);
  char* Frame(std::size_t first, std::size_t last, std::string_view before, std::string_view after,
              char* out) const;

  std::string_view Letters_;
  bool AffixFirst_;
  const TCharForms* Forms_;
  std::array<char, 2> HeldAffix_{};  // a private suffix made from the prefix
  std::string_view Affix_;           // the prefix, or HeldAffix_
};

// The prefix followed by each third letter in the target case.
TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase,
                                  const TCharForms& forms = Cp1251Forms());
// Each small leading letter followed by PrivateCapitals of the prefix.
TSeriesEntries PrivateSeriesEntries(std::string_view prefix, bool lowercase,
                                    const TCharForms& forms = Cp1251Forms());

// Lists of one kind framed alike for prefix after prefix, as a command-line
// run writes them: the last list's text is kept, and the next list whose affix
// takes as many bytes is that text with its own affix written in.
class TFramedLists {
 public:
  TFramedLists(std::string_view before, std::string_view after) : Before_(before), After_(after) {}
  // The longest affix kept, in bytes: two characters of three.
  static constexpr std::size_t MaxAffix = 6;

  // Writes what entries.Frame(before, after, out) writes; gives the end.
  char* Frame(const TSeriesEntries& entries, char* out);

 private:
  std::string Before_, After_;
  std::string Text_;  // the last list written
  // What it was made of, and where its affixes lie.
  std::string_view Letters_;
  const TCharForms* Forms_ = nullptr;
  std::size_t AffixLength_ = 0, FirstAffix_ = 0, Stride_ = 0;
};

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options);
std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options);
