// The output formats of larviks-series: the window's two list lines, one
// series a line, CSV, TSV, JSON Lines and SQL, in UTF-8 or Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"
#include "cli/FastLists.h"
#include "cli/Streams.h"
#include "core/Series.h"

enum class TFormat { Text, Csv, Tsv, Json, List, Sql };
// The lists written: both, or one.
enum class TKind { Both, State, Private };
// The SQL written: the standard form that SQLite, PostgreSQL and DuckDB read,
// or one database's own.
enum class TSqlDialect { Standard, PostgreSql, Sqlite, MySql };

// How the rows and lines are laid out, beyond the window's two options.
struct TLayout {
  TKind Kind = TKind::Both;
  bool Header = true;   // the header row of CSV and TSV
  bool Unique = false;  // each prefix's series once: later pairs that give it are skipped
  bool Crlf = false;    // CR LF line ends (CSV has them always)
  TSqlDialect Dialect = TSqlDialect::Standard;
};

class TSeriesWriter {
 public:
  TSeriesWriter(TOutput& output, TFormat format, TEncoding encoding, TSeriesOptions options,
                TLayout layout = {});

  // What comes before the first pair: the header row of the table formats,
  // SQL's table and transaction; nothing for the others.
  void WriteHeader();
  // The series of one typed pair (Windows-1251 bytes, exactly two), as
  // the window's update cycle makes them: the pair normalised into the
  // prefix, and the two lists of that prefix.
  void WritePair(std::string_view pair);
  // What ends a complete output: SQL's commit.
  void WriteFooter();

 private:
  // True when no character of the pair needs quoting or escaping in the format.
  bool Plain(std::string_view pair) const;
  bool Writes(TKind kind) const { return Layout_.Kind == TKind::Both || Layout_.Kind == kind; }
  // Writes Windows-1251 `bytes` as one field, quoted or escaped as the
  // format needs; gives the end.
  char* PutField(char* out, std::string_view bytes) const;
  char* PutEntryField(char* out, const TSeriesEntries& entries, std::size_t i) const;
  char* PutText(char* out, std::string_view bytes) const;
  char* PutJsonString(char* out, std::string_view bytes) const;
  char* PutCsvField(char* out, std::string_view bytes) const;
  char* PutTsvField(char* out, std::string_view bytes) const;
  char* PutSqlString(char* out, std::string_view bytes) const;
  char* PutRows(char* out, std::string_view pair, std::string_view prefix, bool plain,
                const TSeriesEntries& state, const TSeriesEntries& priv) const;
  char* PutJson(char* out, std::string_view pair, std::string_view prefix, bool plain,
                const TSeriesEntries& state, const TSeriesEntries& priv);

  // The prefix and the private suffix of a pair, as the core makes them.
  struct TAffixes {
    bool Known = false;
    unsigned char PrefixLength = 0, SuffixLength = 0;
    std::array<char, 2> Prefix{}, Suffix{};
    unsigned Key = 0;  // the prefix as a number, for --unique
  };
  const TAffixes& AffixesOf(std::string_view pair);

  TOutput& Output_;
  TFormat Format_;
  TEncoding Encoding_;
  TSeriesOptions Options_;
  TLayout Layout_;
  std::string_view LineEnd_;
  // The text lines, the list's lines and JSON's arrays of plain entries,
  // framed pair after pair.
  TFramedLists StateLists_, PrivateLists_;
  // Each pair's affixes kept from its first sight, by its two bytes: a run
  // meets at most 65,536 pairs, most of them again and again.
  std::vector<TAffixes> Affixes_;
  std::vector<bool> PrefixWritten_;  // by TAffixes::Key, for --unique
};
