// The output formats of larviks-series: the window's two list lines, CSV,
// TSV and JSON Lines, in UTF-8 or Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/FastLists.h"
#include "cli/Streams.h"
#include "core/Series.h"

enum class TFormat { Text, Csv, Tsv, Json };
enum class TEncoding { Utf8, Windows1251 };

class TSeriesWriter {
 public:
  TSeriesWriter(TOutput& output, TFormat format, TEncoding encoding, TSeriesOptions options);

  // The header row of the table formats; nothing for the others.
  void WriteHeader();
  // The series of one typed pair (Windows-1251 bytes, exactly two), as
  // the window's update cycle makes them: the pair normalised into the
  // prefix, and the two lists of that prefix.
  void WritePair(std::string_view pair);

 private:
  // True when no character of the pair needs quoting or escaping in the format.
  bool Plain(std::string_view pair) const;
  // Writes Windows-1251 `bytes` as one field, quoted or escaped as the
  // format needs; gives the end.
  char* PutField(char* out, std::string_view bytes) const;
  char* PutEntryField(char* out, const TSeriesEntries& entries, std::size_t i) const;
  char* PutText(char* out, std::string_view bytes) const;
  char* PutJsonString(char* out, std::string_view bytes) const;
  char* PutCsvField(char* out, std::string_view bytes) const;
  char* PutRows(char* out, std::string_view pair, std::string_view prefix, bool plain,
                const TSeriesEntries& state, const TSeriesEntries& priv) const;
  char* PutJson(char* out, std::string_view pair, std::string_view prefix, bool plain,
                const TSeriesEntries& state, const TSeriesEntries& priv);

  // The prefix and the private suffix of a pair, as the core makes them.
  struct TAffixes {
    bool Known = false;
    unsigned char PrefixLength = 0, SuffixLength = 0;
    std::array<char, 2> Prefix{}, Suffix{};
  };
  const TAffixes& AffixesOf(std::string_view pair);

  TOutput& Output_;
  TFormat Format_;
  TEncoding Encoding_;
  TSeriesOptions Options_;
  // The text lines, and JSON's arrays of plain entries, framed pair after pair.
  TFramedLists StateLists_, PrivateLists_;
  // Each pair's affixes kept from its first sight, by its two bytes: a run
  // meets at most 65,536 pairs, most of them again and again.
  std::vector<TAffixes> Affixes_;
};
