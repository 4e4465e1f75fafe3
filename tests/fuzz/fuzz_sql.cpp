// libFuzzer target for the SQL that larviks-series writes: each dialect's output for
// fuzzed pairs and fuzzed lines of a check, read by a small lexer of every database that
// takes the dialect, in each setting that changes how it reads text: psql and PostgreSQL
// with standard_conforming_strings on and off, MariaDB's client and server in each
// sql_mode of NO_BACKSLASH_ESCAPES and ANSI_QUOTES, SQLite and DuckDB. Every reader must
// find the statements the writer means and no other: the frame of a run without rows,
// and between its BEGIN and COMMIT only INSERTs whose values are the texts given, each
// as it was. A comment, a client's command (psql's \!, a variable) or a stray quote
// fails it, wherever it comes from.
// The first byte chooses the dialect and the layout; the rest are pairs (two bytes each)
// or the lines of a check (the step of its number, its text and its reason, each after
// its length), in Windows-1251, the bytes below 0x20 standing for what SQL quotes or escapes.
// Build with the "fuzz" preset; run build/fuzz/fuzz_sql. Other builds run it a little
// (tests/fuzz/replay.cpp).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Formats.h"
#include "cli/Streams.h"
#include "core/Checks.h"
#include "core/Series.h"
#include "core/Windows1251.h"

namespace {

[[noreturn]] void Fail(std::string_view reader, std::string_view why, std::string_view sql) {
  std::fprintf(stderr, "%.*s: %.*s\n--- the SQL:\n%.*s\n", int(reader.size()), reader.data(),
               int(why.size()), why.data(), int(sql.size()), sql.data());
  std::abort();
}

// How one database, in one setting, reads a script.
struct TReader {
  const char* Name;
  bool BackslashInStrings = false;   // '...' takes backslash escapes
  bool MySqlEscapes = false;         // and decodes them as MySQL does, else as PostgreSQL
  bool EscapeStrings = false;        // E'...' (PostgreSQL, DuckDB)
  bool DollarQuotes = false;         // $tag$...$tag$ (PostgreSQL, DuckDB)
  bool DoubleQuotedStrings = false;  // "..." is a string (MySQL without ANSI_QUOTES), else a name
  bool HashComments = false;         // # to the line's end (MySQL)
  bool ClientCommands = false;       // a backslash outside quotes is the client's (psql, mysql)
  bool Variables = false;            // :name is psql's variable
  bool PipesConcatenate = false;     // || joins texts (not MySQL's OR)
  bool Introducers = false;          // _utf8mb4 X'...' (MySQL)
};

constexpr TReader Sqlite{.Name = "SQLite", .PipesConcatenate = true};
// psql and PostgreSQL: a backslash escapes in '...' when standard_conforming_strings is off.
constexpr TReader Postgres(const char* name, bool backslashes) {
  return {.Name = name,
          .BackslashInStrings = backslashes,
          .EscapeStrings = true,
          .DollarQuotes = true,
          .ClientCommands = true,
          .Variables = true,
          .PipesConcatenate = true};
}
constexpr TReader PostgresOn = Postgres("PostgreSQL, standard_conforming_strings on", false);
constexpr TReader PostgresOff = Postgres("PostgreSQL, standard_conforming_strings off", true);
constexpr TReader DuckDb{
    .Name = "DuckDB", .EscapeStrings = true, .DollarQuotes = true, .PipesConcatenate = true};
// MariaDB's client and server: a backslash escapes unless NO_BACKSLASH_ESCAPES, a
// double quote opens a string unless ANSI_QUOTES.
constexpr TReader MySql(const char* name, bool backslashes, bool doubleQuotedStrings) {
  return {.Name = name,
          .BackslashInStrings = backslashes,
          .MySqlEscapes = true,
          .DoubleQuotedStrings = doubleQuotedStrings,
          .HashComments = true,
          .ClientCommands = true,
          .Introducers = true};
}
constexpr TReader MySqlDefault = MySql("MariaDB, default sql_mode", true, true);
constexpr TReader MySqlNoBackslash = MySql("MariaDB, NO_BACKSLASH_ESCAPES", false, true);
constexpr TReader MySqlAnsi = MySql("MariaDB, ANSI_QUOTES", true, false);
constexpr TReader MySqlAnsiNoBackslash =
    MySql("MariaDB, ANSI_QUOTES and NO_BACKSLASH_ESCAPES", false, false);

struct TToken {
  enum TKind { Word, Number, String, Hex, Name, Punct } Kind;
  std::string Text;   // as written
  std::string Value;  // a string's or a hexadecimal's decoded bytes
};
using TStatement = std::vector<TToken>;

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) { out += EncodeUtf8(c); }

// What a backslash and the characters after it stand for; `at` is past the backslash.
void Unescape(const TReader& reader, std::string_view sql, std::size_t& at, std::string& out) {
  const char c = sql[at++];
  if (reader.MySqlEscapes) {
    constexpr std::string_view From = "0'\"bnrtZ\\", To("\0'\"\b\n\r\t\x1A\\", 9);
    if (const std::size_t k = From.find(c); k != std::string_view::npos)
      out += To[k];
    else if (c == '%' || c == '_')
      out.append(1, '\\').append(1, c);  // kept for LIKE
    else
      out += c;
    return;
  }
  constexpr std::string_view From = "bfnrt", To = "\b\f\n\r\t";
  if (const std::size_t k = From.find(c); k != std::string_view::npos) {
    out += To[k];
  } else if (c >= '0' && c <= '7') {
    int value = c - '0';
    for (int n = 0; n < 2 && at < sql.size() && sql[at] >= '0' && sql[at] <= '7'; ++n)
      value = value * 8 + (sql[at++] - '0');
    out += static_cast<char>(value);
  } else if (c == 'x' && at < sql.size() && HexDigit(sql[at]) >= 0) {
    int value = HexDigit(sql[at++]);
    if (at < sql.size() && HexDigit(sql[at]) >= 0) value = value * 16 + HexDigit(sql[at++]);
    out += static_cast<char>(value);
  } else if (c == 'u' || c == 'U') {
    char32_t value = 0;
    for (int n = 0; n < (c == 'u' ? 4 : 8) && at < sql.size() && HexDigit(sql[at]) >= 0; ++n)
      value = value * 16 + static_cast<char32_t>(HexDigit(sql[at++]));
    AppendUtf8(out, value);
  } else {
    out += c;
  }
}

// A quoted text from `at`, at its opening quote, to past its closing one: a doubled
// quote is one, and with `escapes` a backslash takes what follows. False when it never ends.
bool Quoted(const TReader& reader, std::string_view sql, std::size_t& at, char quote, bool escapes,
            std::string& value) {
  for (++at; at < sql.size();) {
    const char c = sql[at++];
    if (c == quote) {
      if (at < sql.size() && sql[at] == quote) {
        value += quote;
        ++at;
        continue;
      }
      return true;
    }
    if (c == '\\' && escapes) {
      if (at == sql.size()) return false;
      Unescape(reader, sql, at, value);
      continue;
    }
    value += c;
  }
  return false;
}

// The script's statements as the reader splits them at semicolons outside quotes; the
// reason in `why` when it reads something the writer never writes.
std::vector<TStatement> Lex(const TReader& reader, std::string_view sql, std::string& why) {
  std::vector<TStatement> statements(1);
  int depth = 0;
  for (std::size_t at = 0; at < sql.size() && why.empty();) {
    const char c = sql[at];
    const auto next = [&](std::size_t k) { return at + k < sql.size() ? sql[at + k] : '\0'; };
    TToken token{TToken::Punct, {}, {}};
    const std::size_t start = at;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      ++at;
      continue;
    }
    if ((c == '-' && next(1) == '-') || (c == '/' && next(1) == '*') ||
        (c == '#' && reader.HashComments)) {
      why = "a comment";
    } else if (c == '\\' && reader.ClientCommands) {
      why = "a command of the client";
    } else if (c == ':' && reader.Variables &&
               (IsWordChar(next(1)) || next(1) == '\'' || next(1) == '"')) {
      why = "a variable of psql";
    } else if (c == '\'') {
      token.Kind = TToken::String;
      if (!Quoted(reader, sql, at, '\'', reader.BackslashInStrings, token.Value))
        why = "a text that never ends";
    } else if ((c == 'E' || c == 'e') && next(1) == '\'' && reader.EscapeStrings) {
      token.Kind = TToken::String;
      ++at;
      if (!Quoted(reader, sql, at, '\'', true, token.Value)) why = "a text that never ends";
    } else if ((c == 'X' || c == 'x') && next(1) == '\'' && reader.Introducers) {
      token.Kind = TToken::Hex;
      ++at;
      std::string digits;
      if (!Quoted(reader, sql, at, '\'', false, digits) || digits.size() % 2 != 0) {
        why = "a hexadecimal text that never ends";
      } else {
        for (std::size_t k = 0; k < digits.size() && why.empty(); k += 2) {
          const int high = HexDigit(digits[k]), low = HexDigit(digits[k + 1]);
          if (high < 0 || low < 0) why = "a hexadecimal text of other characters";
          token.Value += static_cast<char>(high * 16 + low);
        }
      }
    } else if (c == '"' || c == '`' || (c == '[' && !reader.Introducers && !reader.EscapeStrings)) {
      const bool string = c == '"' && reader.DoubleQuotedStrings;
      token.Kind = string ? TToken::String : TToken::Name;
      if (c == '[') {
        const std::size_t end = sql.find(']', at);
        if (end == std::string_view::npos) why = "a name that never ends";
        at = end + 1;
      } else if (!Quoted(reader, sql, at, c, string && reader.BackslashInStrings, token.Value)) {
        why = "a quoted text that never ends";
      }
    } else if (c == '$' && reader.DollarQuotes &&
               (next(1) == '$' || (IsWordChar(next(1)) && !(next(1) >= '0' && next(1) <= '9')))) {
      std::size_t tagEnd = at + 1;
      while (tagEnd < sql.size() && IsWordChar(sql[tagEnd])) ++tagEnd;
      if (tagEnd == sql.size() || sql[tagEnd] != '$') {
        why = "a stray $";
      } else {
        const std::string_view tag = sql.substr(at, tagEnd - at + 1);
        const std::size_t end = sql.find(tag, tagEnd + 1);
        if (end == std::string_view::npos) {
          why = "a dollar-quoted text that never ends";
        } else {
          token.Kind = TToken::String;
          token.Value = sql.substr(tagEnd + 1, end - tagEnd - 1);
          at = end + tag.size();
        }
      }
    } else if (c >= '0' && c <= '9') {
      token.Kind = TToken::Number;
      while (at < sql.size() && sql[at] >= '0' && sql[at] <= '9') ++at;
      if (at < sql.size() && IsWordChar(sql[at])) why = "a number run into a word";
    } else if (IsWordChar(c)) {
      token.Kind = TToken::Word;
      while (at < sql.size() && IsWordChar(sql[at])) ++at;
      if (at < sql.size() && sql[at] == '\'') why = "a word run into a text";
    } else if (c == '|' && next(1) == '|') {
      at += 2;
    } else if (c == '(' || c == ')' || c == ',' || c == ';' || c == '=') {
      ++at;
      depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    } else {
      why = std::string("the character '") + c + "' outside a text";
    }
    if (!why.empty()) break;
    token.Text = sql.substr(start, at - start);
    if (token.Text == ";") {
      // psql ends no statement there, the others do: the writer never writes one.
      if (depth != 0) why = "a semicolon inside parentheses";
      statements.emplace_back();
      continue;
    }
    statements.back().push_back(std::move(token));
  }
  if (why.empty() && !statements.back().empty()) why = "a statement that no semicolon ends";
  statements.pop_back();
  return statements;
}

// Words in any case, as SQL reads keywords and function names.
bool IsWord(const TToken& token, std::string_view word) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  if (token.Kind != TToken::Word || token.Text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upper(token.Text[i]) != upper(word[i])) return false;
  return true;
}

// A value of a row: NULL, a number or a text.
struct TValue {
  enum TKind { Null, Number, String } Kind;
  std::string Text;
  bool operator==(const TValue&) const = default;
};
using TRow = std::vector<TValue>;

// A statement's tokens from `at`, read as the writer may write them.
class TParser {
 public:
  TParser(const TReader& reader, const TStatement& statement)
      : Reader_(reader), Tokens_(statement) {}

  bool Done() const { return At_ == Tokens_.size(); }
  bool Word(std::string_view word) {
    if (Done() || !IsWord(Tokens_[At_], word)) return false;
    ++At_;
    return true;
  }
  bool Punct(std::string_view punct) {
    if (Done() || Tokens_[At_].Kind != TToken::Punct || Tokens_[At_].Text != punct) return false;
    ++At_;
    return true;
  }
  bool Name(std::string& name) {
    if (Done() || Tokens_[At_].Kind != TToken::Word) return false;
    name = Tokens_[At_++].Text;
    return true;
  }

  // NULL, a number, or texts joined: a quoted text, MySQL's _utf8mb4 X'...', or a
  // substr of a quoted text.
  bool Value(TValue& value) {
    if (Word("NULL")) {
      value = {TValue::Null, {}};
      return true;
    }
    if (!Done() && Tokens_[At_].Kind == TToken::Number) {
      value = {TValue::Number, Tokens_[At_++].Text};
      return true;
    }
    value = {TValue::String, {}};
    do {
      if (!Term(value.Text)) return false;
    } while (Reader_.PipesConcatenate && Punct("||"));
    return true;
  }

 private:
  bool Term(std::string& text) {
    if (Done()) return false;
    const TToken& token = Tokens_[At_];
    if (token.Kind == TToken::String) {
      ++At_;
      text += token.Value;
      return true;
    }
    if (Reader_.Introducers && Word("_utf8mb4")) {
      if (Done() || Tokens_[At_].Kind != TToken::Hex) return false;
      text += Tokens_[At_++].Value;
      return true;
    }
    if (Word("substr") && Punct("(") && !Done() && Tokens_[At_].Kind == TToken::String) {
      const std::u32string chars = DecodeUtf8(Tokens_[At_++].Value).Chars;
      std::size_t from = 0, length = 0;
      if (!Punct(",") || !Count(from) || !Punct(",") || !Count(length) || !Punct(")") || from < 1)
        return false;
      for (std::size_t i = from - 1; i < chars.size() && i < from - 1 + length; ++i)
        text += EncodeUtf8(chars[i]);
      return true;
    }
    return false;
  }
  bool Count(std::size_t& count) {
    if (Done() || Tokens_[At_].Kind != TToken::Number || Tokens_[At_].Text.size() > 4) return false;
    count = std::stoul(Tokens_[At_++].Text);
    return true;
  }

  const TReader& Reader_;
  const TStatement& Tokens_;
  std::size_t At_ = 0;
};

// The rows of an INSERT into `table` (`columns` as written) in one of the forms that
// add no row twice; false when it is anything else.
bool InsertRows(const TReader& reader, const TStatement& statement, std::string_view columns,
                std::vector<TRow>& rows) {
  TParser p(reader, statement);
  if (!p.Word("INSERT")) return false;
  if (p.Word("OR") && !p.Word("IGNORE")) return false;
  p.Word("IGNORE");
  std::string written, name;
  if (!p.Word("INTO") || !p.Name(name)) return false;
  written = name + " (";
  if (!p.Punct("(")) return false;
  do {
    if (!p.Name(name)) return false;
    written += name;
    written += ", ";
  } while (p.Punct(","));
  written.resize(written.size() - 2);
  written += ")";
  if (!p.Punct(")") || written != columns || !p.Word("VALUES")) return false;
  do {
    TRow row;
    if (!p.Punct("(")) return false;
    do {
      row.emplace_back();
      if (!p.Value(row.back())) return false;
    } while (p.Punct(","));
    if (!p.Punct(")")) return false;
    rows.push_back(std::move(row));
  } while (p.Punct(","));
  if (p.Word("ON") && !(p.Word("CONFLICT") && p.Word("DO") && p.Word("NOTHING"))) return false;
  return p.Done();
}

bool SameTokens(const TStatement& a, const TStatement& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Kind != b[i].Kind || a[i].Text != b[i].Text) return false;
  return true;
}

// What one reader must find in the script: the frame's statements, and between its
// last two (BEGIN and COMMIT) the INSERTs of `rows`.
void Expect(const TReader& reader, std::string_view sql, std::string_view frameSql,
            std::string_view columns, const std::vector<TRow>& expected) {
  std::string why;
  const std::vector<TStatement> frame = Lex(reader, frameSql, why);
  if (!why.empty() || frame.size() < 2) Fail(reader.Name, "the frame: " + why, frameSql);
  const std::vector<TStatement> statements = Lex(reader, sql, why);
  if (!why.empty()) Fail(reader.Name, why, sql);
  if (statements.size() < frame.size()) Fail(reader.Name, "statements missing", sql);
  const std::size_t inserts = statements.size() - frame.size();
  std::vector<TRow> rows;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const bool insert = i + 1 >= frame.size() && i + 1 < frame.size() + inserts;
    if (insert) {
      if (!InsertRows(reader, statements[i], columns, rows))
        Fail(reader.Name, "a statement that is no INSERT the writer writes", sql);
    } else {
      const TStatement& want = frame[i < frame.size() - 1 ? i : frame.size() - 1];
      if (!SameTokens(statements[i], want)) Fail(reader.Name, "a statement not of the frame", sql);
    }
  }
  if (rows != expected) Fail(reader.Name, "rows other than those written", sql);
}

// Standard output of the writer, caught in a memory file.
class TCaught {
 public:
  TCaught() : Fd_(memfd_create("larviks-sql", 0)) {
    if (Fd_ < 0) std::abort();
  }
  int Fd() const { return Fd_; }
  std::string Take() {
    std::string text;
    char buffer[1 << 16];
    off_t at = 0;
    for (ssize_t n; (n = pread(Fd_, buffer, sizeof buffer, at)) > 0; at += n)
      text.append(buffer, static_cast<std::size_t>(n));
    if (ftruncate(Fd_, 0) != 0 || lseek(Fd_, 0, SEEK_SET) != 0) std::abort();
    return text;
  }

 private:
  int Fd_;
};

// A byte of the input as a Windows-1251 character the writer may be given: the bytes
// below 0x20 stand for what SQL quotes or escapes, a control character never comes.
char Character(std::uint8_t byte) {
  constexpr std::string_view Hostile = "'\\\"`;#-/*$:!.()[]%_ EXNU&,0=|+{}";
  static_assert(Hostile.size() == 0x20);
  if (byte < 0x20) return Hostile[byte];
  if (IsControlCharacter(Cp1251Char(byte))) return '?';
  return static_cast<char>(byte);
}

TValue Text(std::string_view bytes) { return {TValue::String, Cp1251ToUtf8(bytes)}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static TCaught caught;
  const std::uint8_t settings = data[0];
  TLayout layout;
  constexpr TSqlDialect Dialects[] = {TSqlDialect::Standard, TSqlDialect::PostgreSql,
                                      TSqlDialect::Sqlite, TSqlDialect::MySql};
  layout.Dialect = Dialects[settings & 3];
  const bool check = (settings & 4) != 0;
  layout.Crlf = (settings & 8) != 0;
  const bool lowercase = (settings & 16) != 0;
  constexpr TKind Kinds[] = {TKind::Both, TKind::State, TKind::Private, TKind::Both};
  layout.Kind = Kinds[(settings >> 5) & 3];

  std::vector<TRow> expected;
  const auto run = [&](bool withRows) {
    TOutput output(caught.Fd());
    TSeriesWriter writer(output, TFormat::Sql, TEncoding::Utf8, {lowercase, false}, layout);
    check ? writer.WriteCheckHeader() : writer.WriteHeader();
    std::size_t at = 1, number = 0;
    while (withRows && at < size) {
      if (!check) {
        if (at + 2 > size) break;
        const std::string pair{Character(data[at]), Character(data[at + 1])};
        at += 2;
        writer.WritePair(pair);
        const std::string prefix = NormalisePrefix(pair, lowercase);
        for (const TKind kind : {TKind::State, TKind::Private}) {
          if (layout.Kind != TKind::Both && layout.Kind != kind) continue;
          for (const std::string& entry : kind == TKind::State
                                              ? StateSeriesEntries(prefix, lowercase)
                                              : PrivateSeriesEntries(prefix, lowercase))
            expected.push_back({Text(pair),
                                Text(prefix),
                                {TValue::String, kind == TKind::State ? "state" : "private"},
                                Text(entry)});
        }
        continue;
      }
      // A line of the check: how far its number goes up, how long its text is, the
      // text, how long its reason is, the reason.
      number += 1 + data[at++] % 4;
      std::string text, reason;
      for (std::size_t n = at < size ? data[at++] % 128 : 0; n > 0 && at < size; --n)
        text += Character(data[at++]);
      for (std::size_t n = at < size ? data[at++] % 64 : 0; n > 0 && at < size; --n)
        reason += Character(data[at++]);
      TSeries series;
      const TValue numberValue{TValue::Number, std::to_string(number)};
      if (CheckSeries(text, TEncoding::Windows1251, series).Kind == TRejection::None) {
        writer.WriteSeries(number, series);
        const std::string letters(series.Letters.data(), series.Letters.size());
        const std::string pair(series.Pair.data(), series.Pair.size());
        expected.push_back(
            {numberValue,
             Text(letters),
             Text(pair),
             {TValue::String, series.Kind == TSeriesKind::State ? "state" : "private"},
             {TValue::Null, {}}});
      } else {
        writer.WriteNoSeries("line", number, text, Cp1251ToUtf8(reason));
        expected.push_back({numberValue,
                            Text(text),
                            {TValue::Null, {}},
                            {TValue::Null, {}},
                            reason.empty() ? TValue{TValue::Null, {}} : Text(reason)});
      }
    }
    writer.WriteFooter();
    if (!output.Flush()) std::abort();
    return caught.Take();
  };
  const std::string frame = run(false);
  const std::string sql = run(true);
  const std::string_view columns = check ? "checked_series (number, series, pair, kind, reason)"
                                         : "series (pair, prefix, kind, series)";
  switch (layout.Dialect) {
    case TSqlDialect::Standard:
      for (const TReader* reader : {&Sqlite, &PostgresOn, &PostgresOff, &DuckDb})
        Expect(*reader, sql, frame, columns, expected);
      break;
    case TSqlDialect::PostgreSql:
      // Its SET turns the setting on, but a server that reads the script as one query
      // has lexed it all before the SET runs.
      for (const TReader* reader : {&PostgresOn, &PostgresOff})
        Expect(*reader, sql, frame, columns, expected);
      break;
    case TSqlDialect::Sqlite:
      Expect(Sqlite, sql, frame, columns, expected);
      break;
    case TSqlDialect::MySql:
      for (const TReader* reader :
           {&MySqlDefault, &MySqlNoBackslash, &MySqlAnsi, &MySqlAnsiNoBackslash})
        Expect(*reader, sql, frame, columns, expected);
      break;
  }
  return 0;
}
