#include "cli/Formats.h"

#include <algorithm>
#include <array>

namespace {

// The table that SQL writes into; its columns are CSV's and TSV's, and the
// key lets a second run over the same pairs add nothing.
constexpr std::string_view SqlTable =
    "CREATE TABLE IF NOT EXISTS series (pair TEXT NOT NULL, prefix TEXT NOT NULL, "
    "kind TEXT NOT NULL, series TEXT NOT NULL, PRIMARY KEY (pair, kind, series));\n";
constexpr std::string_view SqlColumns = "INTO series (pair, prefix, kind, series) VALUES";

// What a dialect's script states first: its encoding, whatever the database's
// and the client's locale.
std::string_view SqlSettings(TSqlDialect dialect) {
  switch (dialect) {
    case TSqlDialect::PostgreSql:
      return "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n";
    case TSqlDialect::MySql:
      return "SET NAMES utf8mb4;\n";
    case TSqlDialect::Sqlite:
    case TSqlDialect::Standard:
      break;
  }
  return {};
}

// What each dialect writes after its settings, before the rows, and how its
// INSERT begins and what it ends with to add no row twice.
struct TSqlForm {
  std::string_view Header, Insert, Conflict;
};
TSqlForm SqlForm(TSqlDialect dialect) {
  switch (dialect) {
    case TSqlDialect::PostgreSql:
      return {"BEGIN;\n", "INSERT ", "ON CONFLICT DO NOTHING"};
    case TSqlDialect::Sqlite:
      return {"BEGIN;\n", "INSERT OR IGNORE ", {}};
    case TSqlDialect::MySql:
      // An index takes no TEXT column, and the binary collation keeps МО and Мо
      // apart; CREATE TABLE commits by itself, so it comes before the transaction.
      return {
          "CREATE TABLE IF NOT EXISTS series (pair VARCHAR(2) NOT NULL, "
          "prefix VARCHAR(2) NOT NULL, kind VARCHAR(7) NOT NULL, series VARCHAR(3) NOT NULL, "
          "PRIMARY KEY (pair, kind, series)) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\n"
          "BEGIN;\n",
          "INSERT IGNORE ",
          {}};
    case TSqlDialect::Standard:
      break;
  }
  return {"BEGIN;\n", "INSERT ", "ON CONFLICT DO NOTHING"};
}

// `text` with each line feed written as `lineEnd`.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  for (const char c : text) c == '\n' ? out.append(lineEnd) : out.append(1, c);
  return out;
}

void AppendHex4(std::string& out, unsigned value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) out += Digits[(value >> shift) & 0xF];
}

std::size_t PairKey(std::string_view pair) {
  return static_cast<unsigned char>(pair[0]) * std::size_t{256} +
         static_cast<unsigned char>(pair[1]);
}

// Two bytes, one byte or none: keys that never meet.
std::uint32_t PrefixKey(std::string_view prefix) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(prefix[i]); };
  return prefix.size() == 2   ? byte(0) * 256u + byte(1)
         : prefix.size() == 1 ? 65536u + byte(0)
                              : 65536u + 256u;
}

}  // namespace

TSeriesWriter::TSeriesWriter(TOutput& output, TFormat format, TEncoding encoding,
                             TSeriesOptions options, TLayout layout, std::size_t maxCache)
    : Output_(output),
      Format_(format),
      // SQLite reads only UTF-8 scripts; JSON is ASCII in Windows-1251.
      Encoding_(format == TFormat::Sql ? TEncoding::Utf8 : encoding),
      Options_(options),
      Layout_(layout),
      LineEnd_(layout.Crlf || format == TFormat::Csv ? "\r\n" : "\n"),
      MaxCache_(maxCache),
      Slots_(std::size_t{256} * 256) {
  Cache_.reserve(maxCache);
  if (layout.Unique) PrefixWritten_.resize(std::size_t{256} * 256 + 256 + 1);
}

void TSeriesWriter::WriteHeader() {
  if (Format_ == TFormat::Sql) {
    Output_.Write(WithLineEnds(SqlSettings(Layout_.Dialect), LineEnd_));
    Output_.Write(WithLineEnds(SqlForm(Layout_.Dialect).Header, LineEnd_));
    if (Layout_.Dialect != TSqlDialect::MySql) Output_.Write(WithLineEnds(SqlTable, LineEnd_));
    return;
  }
  if (!Layout_.Header) return;
  if (Format_ == TFormat::Csv) Output_.Write("pair,prefix,kind,series\r\n");
  if (Format_ == TFormat::Tsv) {
    Output_.Write("pair\tprefix\tkind\tseries");
    Output_.Write(LineEnd_);
  }
}

void TSeriesWriter::WriteFooter() {
  if (Format_ != TFormat::Sql) return;
  Output_.Write("COMMIT;");
  Output_.Write(LineEnd_);
}

void TSeriesWriter::WritePair(std::string_view pair) {
  if (pair.size() != 2) return;  // only pairs come here: the caller checks every line
  TSlot& slot = Slots_[PairKey(pair)];
  if (!slot.Known) Remember(pair, slot);
  if (Layout_.Unique) {
    if (PrefixWritten_[slot.PrefixKey]) return;
    PrefixWritten_[slot.PrefixKey] = true;
  }
  Output_.Write({Cache_.data() + slot.Offset, slot.Length});
}

// Most runs meet a few thousand pairs again and again: each is made once, and
// after that its text is copied.
void TSeriesWriter::Remember(std::string_view pair, TSlot& slot) {
  const std::string prefix = NormalisePrefix(pair, Options_.Lowercase);
  const std::string text = Text(pair, prefix);
  if (Cache_.size() + text.size() > MaxCache_) {
    std::ranges::fill(Slots_, TSlot{});
    Cache_.clear();
  }
  slot = {true, static_cast<std::uint32_t>(Cache_.size()), static_cast<std::uint32_t>(text.size()),
          PrefixKey(prefix)};
  Cache_ += text;
}

std::string TSeriesWriter::Text(std::string_view pair, std::string_view prefix) const {
  std::string out;
  switch (Format_) {
    case TFormat::Text:
      for (const TKind kind : {TKind::State, TKind::Private}) {
        if (!Writes(kind)) continue;
        AppendText(out, kind == TKind::State ? BuildStateSeries(prefix, Options_)
                                             : BuildPrivateSeries(prefix, Options_));
        out += LineEnd_;
      }
      break;
    case TFormat::List:
      for (const TKind kind : {TKind::State, TKind::Private}) {
        if (!Writes(kind)) continue;
        for (const std::string& entry : kind == TKind::State
                                            ? StateSeriesEntries(prefix, Options_.Lowercase)
                                            : PrivateSeriesEntries(prefix, Options_.Lowercase)) {
          AppendText(out, entry);
          out += LineEnd_;
        }
      }
      break;
    case TFormat::Csv:
    case TFormat::Tsv:
    case TFormat::Sql:
      AppendRows(out, pair, prefix);
      break;
    case TFormat::Json:
      AppendJson(out, pair, prefix);
      break;
  }
  return out;
}

void TSeriesWriter::AppendText(std::string& out, std::string_view bytes) const {
  if (Encoding_ == TEncoding::Utf8)
    out += Cp1251ToUtf8(bytes);
  else
    out += bytes;
}

void TSeriesWriter::AppendField(std::string& out, std::string_view bytes) const {
  switch (Format_) {
    case TFormat::Csv:
      return AppendCsvField(out, bytes);
    case TFormat::Json:
      return AppendJsonString(out, bytes);
    case TFormat::Tsv:
      return AppendTsvField(out, bytes);
    case TFormat::Sql:
      return AppendSqlString(out, bytes);
    default:
      return AppendText(out, bytes);
  }
}

// RFC 4180: a field holding a quote, a comma or a line break is quoted, and
// its quotes are doubled. An empty field is quoted too: PostgreSQL reads an
// unquoted one as NULL.
void TSeriesWriter::AppendCsvField(std::string& out, std::string_view bytes) const {
  if (!bytes.empty() && bytes.find_first_of("\",\r\n") == std::string_view::npos)
    return AppendText(out, bytes);
  out += '"';
  for (const char c : bytes) {
    if (c == '"') out += '"';
    AppendText(out, {&c, 1});
  }
  out += '"';
}

// The text format of PostgreSQL's COPY and MySQL's LOAD DATA: a backslash,
// a tab, a CR and an LF escaped with a backslash.
void TSeriesWriter::AppendTsvField(std::string& out, std::string_view bytes) const {
  for (const char c : bytes) {
    constexpr std::string_view Escaped = "\\\t\r\n", Letters = "\\trn";
    if (const std::size_t at = Escaped.find(c); at != std::string_view::npos) {
      out += '\\';
      out += Letters[at];
    } else {
      AppendText(out, {&c, 1});
    }
  }
}

// An SQL string literal, in single quotes with each quote doubled, that each
// reader of the dialect takes as it stands, whatever its settings. A backslash
// is an escape in PostgreSQL with standard_conforming_strings off and in MySQL
// without NO_BACKSLASH_ESCAPES, so a text that holds one is written otherwise.
void TSeriesWriter::AppendSqlString(std::string& out, std::string_view bytes) const {
  const auto quoted = [&](std::string_view part, std::string_view backslash) {
    out += '\'';
    for (const char c : part) {
      if (c == '\'') out += '\'';
      if (c == '\\')
        out += backslash;
      else
        AppendText(out, {&c, 1});
    }
    out += '\'';
  };
  if (bytes.find('\\') == std::string_view::npos || Layout_.Dialect == TSqlDialect::Sqlite)
    return quoted(bytes, "\\");
  switch (Layout_.Dialect) {
    case TSqlDialect::MySql: {
      // Hexadecimal holds no backslash and reads the same in every sql_mode.
      constexpr std::string_view Digits = "0123456789ABCDEF";
      out += "_utf8mb4 X'";
      for (const char c : Cp1251ToUtf8(bytes)) {
        out += Digits[static_cast<unsigned char>(c) >> 4];
        out += Digits[static_cast<unsigned char>(c) & 0xF];
      }
      out += '\'';
      return;
    }
    case TSqlDialect::PostgreSql:
      // An escape string reads the same whatever standard_conforming_strings says.
      out += 'E';
      return quoted(bytes, "\\\\");
    case TSqlDialect::Sqlite:
    case TSqlDialect::Standard:
      break;
  }
  // No function and no hexadecimal text gives a backslash in SQLite, PostgreSQL and
  // DuckDB alike; but two backslashes are one where a backslash escapes and two where
  // not, and their first is one backslash in every reader.
  bool first = true;
  for (std::size_t at = 0; at <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\\', at), bytes.size());
    if (end != at) {
      out += first ? "" : " || ";
      quoted(bytes.substr(at, end - at), {});
      first = false;
    }
    if (end == bytes.size()) break;
    out += first ? "" : " || ";
    out += "substr('\\\\', 1, 1)";
    first = false;
    at = end + 1;
  }
}

// JSON is UTF-8 by definition: in Windows-1251 mode every character beyond
// ASCII is written as \uXXXX, so that the output is ASCII and reads the
// same in either encoding.
void TSeriesWriter::AppendJsonString(std::string& out, std::string_view bytes) const {
  out += '"';
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    constexpr std::string_view Short = "btnvfr";  // \b \t \n, no \v in JSON, \f \r
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b >= '\b' && b <= '\r' && b != '\v') {
      out += '\\';
      out += Short[b - '\b'];
    } else if (b < 0x20 || (b >= 0x80 && Encoding_ == TEncoding::Windows1251)) {
      out += "\\u";
      AppendHex4(out, Cp1251Char(b));
    } else {
      AppendText(out, {&c, 1});
    }
  }
  out += '"';
}

void TSeriesWriter::AppendRows(std::string& out, std::string_view pair,
                               std::string_view prefix) const {
  const bool sql = Format_ == TFormat::Sql;
  const char sep = Format_ == TFormat::Tsv ? '\t' : ',';
  // SQL's rows are the tuples of one INSERT, a comma after each but the last.
  const TSqlForm form = SqlForm(Layout_.Dialect);
  if (sql) out.append(form.Insert).append(SqlColumns).append(LineEnd_);
  for (const TKind kind : {TKind::State, TKind::Private}) {
    if (!Writes(kind)) continue;
    const std::string_view name =
        SeriesKindName(kind == TKind::State ? TSeriesKind::State : TSeriesKind::Private);
    for (const std::string& entry : kind == TKind::State
                                        ? StateSeriesEntries(prefix, Options_.Lowercase)
                                        : PrivateSeriesEntries(prefix, Options_.Lowercase)) {
      if (sql) out += '(';
      AppendField(out, pair);
      out += sep;
      AppendField(out, prefix);
      out += sep;
      if (sql)
        AppendSqlString(out, name);
      else
        out += name;
      out += sep;
      AppendField(out, entry);
      if (sql) out += "),";
      out += LineEnd_;
    }
  }
  if (sql) {
    out.resize(out.size() - 1 - LineEnd_.size());  // the last row's comma and line end
    if (!form.Conflict.empty()) out.append(LineEnd_).append(form.Conflict);
    out.append(";").append(LineEnd_);
  }
}

void TSeriesWriter::AppendJson(std::string& out, std::string_view pair,
                               std::string_view prefix) const {
  out += "{\"pair\":";
  AppendJsonString(out, pair);
  out += ",\"prefix\":";
  AppendJsonString(out, prefix);
  for (const TKind kind : {TKind::State, TKind::Private}) {
    if (!Writes(kind)) continue;
    out += kind == TKind::State ? ",\"state\":[" : ",\"private\":[";
    bool first = true;
    for (const std::string& entry : kind == TKind::State
                                        ? StateSeriesEntries(prefix, Options_.Lowercase)
                                        : PrivateSeriesEntries(prefix, Options_.Lowercase)) {
      if (!first) out += ',';
      first = false;
      AppendJsonString(out, entry);
    }
    out += ']';
  }
  out += '}';
  out += LineEnd_;
}

namespace {

// The check's table: a row a line or argument, pair, kind and reason NULL where
// they do not apply, keyed so that a second run over the same lines adds nothing.
constexpr std::string_view CheckColumns = "checked_series (number, series, pair, kind, reason)";

std::string CheckTable(TSqlDialect dialect) {
  if (dialect != TSqlDialect::MySql)
    return "CREATE TABLE IF NOT EXISTS checked_series (number INTEGER NOT NULL, "
           "series TEXT NOT NULL, pair TEXT, kind TEXT, reason TEXT, "
           "PRIMARY KEY (number, series));\n";
  // As the series table, so that the two join: VARCHAR for the key, whose text
  // is never longer than a line that is kept, and the same collation.
  return "CREATE TABLE IF NOT EXISTS checked_series (number INTEGER NOT NULL, series VARCHAR(" +
         std::to_string(TLineReader::MaxLine) +
         ") NOT NULL, pair VARCHAR(2), kind VARCHAR(7), reason TEXT, "
         "PRIMARY KEY (number, series)) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\n";
}

}  // namespace

void TSeriesWriter::WriteCheckHeader() {
  if (Format_ == TFormat::Sql) {
    // The table first: MySQL's CREATE TABLE ends a transaction.
    Output_.Write(WithLineEnds(SqlSettings(Layout_.Dialect), LineEnd_));
    Output_.Write(WithLineEnds(CheckTable(Layout_.Dialect), LineEnd_));
    Output_.Write("BEGIN;");
    Output_.Write(LineEnd_);
    return;
  }
  if (!Layout_.Header) return;
  if (Format_ == TFormat::Csv) Output_.Write("number,series,pair,kind,reason\r\n");
  if (Format_ == TFormat::Tsv) {
    Output_.Write("number\tseries\tpair\tkind\treason");
    Output_.Write(LineEnd_);
  }
}

void TSeriesWriter::WriteSeries(std::size_t number, const TSeries& series) {
  WriteCheckRow(number, {series.Letters.data(), series.Letters.size()},
                {series.Pair.data(), series.Pair.size()}, SeriesKindName(series.Kind), {}, {});
}

void TSeriesWriter::WriteNoSeries(std::string_view where, std::size_t number, std::string_view text,
                                  std::string_view reason) {
  WriteCheckRow(number, text, {}, {}, Cp1251FromUtf8(reason).Bytes, Cp1251FromUtf8(where).Bytes);
}

void TSeriesWriter::WriteCheckRow(std::size_t number, std::string_view series,
                                  std::string_view pair, std::string_view kind,
                                  std::string_view reason, std::string_view where) {
  const TCheckFields fields{series, pair, kind, reason};
  std::string out;
  switch (Format_) {
    case TFormat::Text:
    case TFormat::List:
      AppendCheckLine(out, fields, where);
      break;
    case TFormat::Csv:
    case TFormat::Tsv:
      AppendCheckFields(out, number, fields);
      break;
    case TFormat::Json:
      AppendCheckJson(out, number, fields);
      break;
    case TFormat::Sql:
      AppendCheckSql(out, number, fields);
      break;
  }
  out += LineEnd_;
  Output_.Write(out);
}

// A series and its pair and kind; or where the text stood, the text and why.
void TSeriesWriter::AppendCheckLine(std::string& out, const TCheckFields& fields,
                                    std::string_view where) const {
  const bool series = fields[3].empty();
  AppendText(out, series ? fields[0] : where);
  for (const std::string_view field :
       series ? std::array{fields[1], fields[2]} : std::array{fields[0], fields[3]}) {
    out += series ? " " : ": ";
    AppendText(out, field);
  }
}

void TSeriesWriter::AppendCheckFields(std::string& out, std::size_t number,
                                      const TCheckFields& fields) const {
  out += std::to_string(number);
  for (const std::string_view field : fields) {
    out += Format_ == TFormat::Tsv ? '\t' : ',';
    AppendField(out, field);
  }
}

// The fields that apply, by name.
void TSeriesWriter::AppendCheckJson(std::string& out, std::size_t number,
                                    const TCheckFields& fields) const {
  constexpr std::array<std::string_view, 4> Names = {"series", "pair", "kind", "reason"};
  out.append("{\"number\":").append(std::to_string(number));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0 && fields[i].empty()) continue;
    out.append(",\"").append(Names[i]).append("\":");
    AppendJsonString(out, fields[i]);
  }
  out += '}';
}

// NULL for a field that does not apply.
void TSeriesWriter::AppendCheckSql(std::string& out, std::size_t number,
                                   const TCheckFields& fields) const {
  const TSqlForm form = SqlForm(Layout_.Dialect);
  out.append(form.Insert).append("INTO ").append(CheckColumns).append(" VALUES (");
  out.append(std::to_string(number));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += ", ";
    if (i != 0 && fields[i].empty())
      out += "NULL";
    else
      AppendSqlString(out, fields[i]);
  }
  out += ')';
  if (!form.Conflict.empty()) out.append(" ").append(form.Conflict);
  out += ';';
}
