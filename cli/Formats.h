// The output formats of larviks-series: the window's two list lines, one
// series a line, CSV, TSV, JSON Lines and SQL, in UTF-8 or Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Streams.h"
#include "core/Checks.h"
#include "core/Series.h"
#include "core/Windows1251.h"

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
  // What the writer keeps of the pairs it has met, at most: a run over any
  // number of distinct pairs stays within it.
  static constexpr std::size_t MaxCache = std::size_t{8} << 20;

  TSeriesWriter(TOutput& output, TFormat format, TEncoding encoding, TSeriesOptions options,
                TLayout layout = {}, std::size_t maxCache = MaxCache);

  // What comes before the first pair: the header row of the table formats,
  // SQL's table and transaction; nothing for the others.
  void WriteHeader();
  // The series of one typed pair (Windows-1251 bytes, exactly two), as
  // the window's update cycle makes them: the pair normalised into the
  // prefix, and the two lists of that prefix.
  void WritePair(std::string_view pair);
  // What ends a complete output: SQL's commit.
  void WriteFooter();

  // The check of series, a row each, in place of the lists: the header (the
  // table formats' columns number, series, pair, kind, reason; SQL's table
  // checked_series and its transaction), then each line or argument, numbered
  // from 1: a series with its pair and kind, or a text that is none
  // (Windows-1251 bytes) with the reason and where it stood ("line 2") in
  // words (UTF-8); WriteFooter ends it.
  void WriteCheckHeader();
  void WriteSeries(std::size_t number, const TSeries& series);
  void WriteNoSeries(std::string_view where, std::size_t number, std::string_view text,
                     std::string_view reason);

 private:
  // What a pair writes, made from the core's lists, kept by the pair's two bytes.
  struct TSlot {
    bool Known = false;
    std::uint32_t Offset = 0, Length = 0;  // of its text in Cache_
    std::uint32_t PrefixKey = 0;           // the prefix as a number, for --unique
  };
  void Remember(std::string_view pair, TSlot& slot);
  std::string Text(std::string_view pair, std::string_view prefix) const;

  bool Writes(TKind kind) const { return Layout_.Kind == TKind::Both || Layout_.Kind == kind; }
  // Windows-1251 `bytes` in the output encoding.
  void AppendText(std::string& out, std::string_view bytes) const;
  // Windows-1251 `bytes` as one field, quoted or escaped as the format needs.
  void AppendField(std::string& out, std::string_view bytes) const;
  void AppendCsvField(std::string& out, std::string_view bytes) const;
  void AppendTsvField(std::string& out, std::string_view bytes) const;
  void AppendSqlString(std::string& out, std::string_view bytes) const;
  void AppendJsonString(std::string& out, std::string_view bytes) const;
  void AppendRows(std::string& out, std::string_view pair, std::string_view prefix) const;
  void AppendJson(std::string& out, std::string_view pair, std::string_view prefix) const;
  // One row of the check: the fields that are empty for it left out (NULL in SQL).
  void WriteCheckRow(std::size_t number, std::string_view series, std::string_view pair,
                     std::string_view kind, std::string_view reason, std::string_view where);
  // The fields of a row of the check: series, pair, kind, reason.
  using TCheckFields = std::array<std::string_view, 4>;
  void AppendCheckLine(std::string& out, const TCheckFields& fields, std::string_view where) const;
  void AppendCheckFields(std::string& out, std::size_t number, const TCheckFields& fields) const;
  void AppendCheckJson(std::string& out, std::size_t number, const TCheckFields& fields) const;
  void AppendCheckSql(std::string& out, std::size_t number, const TCheckFields& fields) const;

  TOutput& Output_;
  TFormat Format_;
  TEncoding Encoding_;
  TSeriesOptions Options_;
  TLayout Layout_;
  std::string_view LineEnd_;
  std::size_t MaxCache_;
  std::vector<TSlot> Slots_;         // by the pair's two bytes
  std::string Cache_;                // emptied, and every slot forgotten, when full
  std::vector<bool> PrefixWritten_;  // by TSlot::PrefixKey, for --unique
};
