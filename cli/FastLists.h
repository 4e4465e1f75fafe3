// The series lists as larviks-series writes them, a million pairs a second:
// the entries of a list written straight into the output buffer in the output
// encoding, and a list kept between pairs so that the next one is a copy with
// its affix written in. The rule itself is the core's (core/Series.h); this
// only writes what it gives, fast, and the tests hold the two equal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/Encoding.h"

// The entries of one list, in list order: each letter of its alphabet with
// the affix (the prefix, or the private-series suffix) before or after it,
// every character in the form that `forms` gives it. The entries refer to the
// affix, which must outlive them.
class TSeriesEntries {
 public:
  // The most the writers below write past the end of their text: entries are
  // stored a whole word or vector at a time, not byte by byte.
  static constexpr std::size_t Slack = 64;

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

 private:
  friend class TFramedLists;
  friend TSeriesEntries StateSeriesEntries(std::string_view, bool, const TCharForms&);
  friend TSeriesEntries PrivateSeriesEntries(std::string_view, const TCharForms&);
  TSeriesEntries(std::string_view letters, bool affixFirst, std::string_view affix,
                 const TCharForms& forms)
      : Letters_(letters), AffixFirst_(affixFirst), Forms_(&forms), Affix_(affix) {}
  char* Frame(std::size_t first, std::size_t last, std::string_view before, std::string_view after,
              char* out) const;

  std::string_view Letters_;
  bool AffixFirst_;
  const TCharForms* Forms_;
  std::string_view Affix_;
};

// The entries of BuildStateSeries: `prefix` followed by each third letter in
// the case that `lowercase` selects.
TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase, const TCharForms& forms);
// The entries of BuildPrivateSeries: each small leading letter followed by
// `suffix`, which is PrivateCapitals of the prefix.
TSeriesEntries PrivateSeriesEntries(std::string_view suffix, const TCharForms& forms);

// Lists of one kind framed alike for pair after pair, as a run writes them:
// the last list's text is kept, and the next list whose affix takes as many
// bytes is that text with its own affix written in, since only the affix
// differs between the lists of two pairs.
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
