#include "cli/Formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "cli/Encoding.h"
#include "core/Windows1251.h"

namespace {

// Only the typed pair can bring a character that a format must quote or
// escape: every letter the alphabets add is Cyrillic, above ASCII.
constexpr bool AboveAscii(std::string_view letters) {
  return std::ranges::all_of(letters, [](char c) { return static_cast<unsigned char>(c) >= 0xC0; });
}
static_assert(AboveAscii(StateSeriesLetters) && AboveAscii(PrivateSeriesLetters));

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* PutHex4(char* out, unsigned value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = Digits[(value >> shift) & 0xF];
  return out;
}

}  // namespace

namespace {

// What the lists that TFramedLists keep are framed by.
std::string_view ListBefore(TFormat format) { return format == TFormat::Json ? "\"" : ""; }
std::string_view ListAfter(TFormat format, TSeriesOptions options, std::string_view lineEnd) {
  if (format == TFormat::Json) return "\",";
  if (format == TFormat::List) return lineEnd;
  return ListSeparator(options.NoCommas);
}

// The table that SQL writes into; its columns are CSV's and TSV's, and the
// key lets a second run over the same pairs add nothing.
constexpr std::string_view SqlTable =
    "CREATE TABLE IF NOT EXISTS series (pair TEXT NOT NULL, prefix TEXT NOT NULL, "
    "kind TEXT NOT NULL, series TEXT NOT NULL, PRIMARY KEY (pair, kind, series));\n";
constexpr std::string_view SqlColumns = "INTO series (pair, prefix, kind, series) VALUES";

// What each dialect writes before the rows, and how its INSERT begins and ends.
struct TSqlForm {
  std::string_view Header, Insert, InsertEnd;
};
TSqlForm SqlForm(TSqlDialect dialect) {
  switch (dialect) {
    case TSqlDialect::PostgreSql:
      // The script's encoding stated, whatever the database's and the client's locale.
      return {"SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\nBEGIN;\n",
              "INSERT ", "\nON CONFLICT DO NOTHING;"};
    case TSqlDialect::Sqlite:
      return {"BEGIN;\n", "INSERT OR IGNORE ", ";"};
    case TSqlDialect::MySql:
      // An index takes no TEXT column, and the binary collation keeps МО and Мо
      // apart; CREATE TABLE commits by itself, so it comes before the transaction.
      return {
          "SET NAMES utf8mb4;\n"
          "CREATE TABLE IF NOT EXISTS series (pair VARCHAR(2) NOT NULL, "
          "prefix VARCHAR(2) NOT NULL, kind VARCHAR(7) NOT NULL, series VARCHAR(3) NOT NULL, "
          "PRIMARY KEY (pair, kind, series)) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\n"
          "BEGIN;\n",
          "INSERT IGNORE ", ";"};
    case TSqlDialect::Standard:
      break;
  }
  return {"BEGIN;\n", "INSERT ", "\nON CONFLICT DO NOTHING;"};
}

}  // namespace

TSeriesWriter::TSeriesWriter(TOutput& output, TFormat format, TEncoding encoding,
                             TSeriesOptions options, TLayout layout)
    : Output_(output),
      Format_(format),
      // SQLite reads only UTF-8 scripts; JSON is ASCII in Windows-1251.
      Encoding_(format == TFormat::Sql ? TEncoding::Utf8 : encoding),
      Options_(options),
      Layout_(layout),
      LineEnd_(layout.Crlf || format == TFormat::Csv ? "\r\n" : "\n"),
      StateLists_(ListBefore(format), ListAfter(format, options, LineEnd_)),
      PrivateLists_(ListBefore(format), ListAfter(format, options, LineEnd_)),
      Affixes_(std::size_t{256} * 256) {
  if (layout.Unique) PrefixWritten_.resize(std::size_t{256} * 256 + 256 + 1);
}

void TSeriesWriter::WriteHeader() {
  if (Format_ == TFormat::Sql) {
    const auto write = [&](std::string_view text) {
      for (const char c : text) c == '\n' ? Output_.Write(LineEnd_) : Output_.Write({&c, 1});
    };
    write(SqlForm(Layout_.Dialect).Header);
    if (Layout_.Dialect != TSqlDialect::MySql) write(SqlTable);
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

bool TSeriesWriter::Plain(std::string_view pair) const {
  switch (Format_) {
    case TFormat::Csv:
      return pair.find_first_of("\",\r\n") == std::string_view::npos;
    case TFormat::Tsv:
      return pair.find_first_of("\\\t\r\n") == std::string_view::npos;
    case TFormat::Sql:
      return pair.find_first_of(Layout_.Dialect == TSqlDialect::MySql ? "'\\" : "'") ==
             std::string_view::npos;
    case TFormat::Json:
      return Encoding_ == TEncoding::Utf8 && std::ranges::none_of(pair, [](char c) {
               return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
             });
    default:
      return true;
  }
}

const TSeriesWriter::TAffixes& TSeriesWriter::AffixesOf(std::string_view pair) {
  TAffixes& affixes =
      Affixes_[static_cast<unsigned char>(pair[0]) * 256u + static_cast<unsigned char>(pair[1])];
  if (affixes.Known) return affixes;
  // A pair's prefix has at most two characters, and its suffix at most the prefix's.
  const std::string prefix = NormalisePrefix(pair, Options_.Lowercase);
  const std::string suffix = PrivateCapitals(prefix, Options_.Lowercase);
  affixes.Known = true;
  affixes.PrefixLength = static_cast<unsigned char>(prefix.copy(affixes.Prefix.data(), 2));
  affixes.SuffixLength = static_cast<unsigned char>(suffix.copy(affixes.Suffix.data(), 2));
  // Two bytes, one byte or none: keys that never meet.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(prefix[i]); };
  affixes.Key = prefix.size() == 2   ? byte(0) * 256u + byte(1)
                : prefix.size() == 1 ? 65536u + byte(0)
                                     : 65536u + 256u;
  return affixes;
}

void TSeriesWriter::WritePair(std::string_view pair) {
  if (pair.size() != 2) return;  // only pairs come here: the caller checks every line
  const TAffixes& affixes = AffixesOf(pair);
  if (Layout_.Unique) {
    if (PrefixWritten_[affixes.Key]) return;
    PrefixWritten_[affixes.Key] = true;
  }
  const std::string_view prefix(affixes.Prefix.data(), affixes.PrefixLength);
  const std::string_view suffix(affixes.Suffix.data(), affixes.SuffixLength);
  // Entries that need no quoting are written straight in the output
  // encoding; the others as Windows-1251, field by field through PutField.
  const bool plain = Plain(pair);
  const TCharForms& forms =
      plain && Encoding_ == TEncoding::Utf8 ? Cp1251Utf8Forms() : Cp1251Forms();
  const TSeriesEntries state = StateSeriesEntries(prefix, Options_.Lowercase, forms);
  const TSeriesEntries priv = PrivateSeriesEntries(suffix, forms);
  char* out = Output_.Reserve(TOutput::MaxReserve);
  switch (Format_) {
    case TFormat::Text: {
      const std::size_t separator = ListSeparator(Options_.NoCommas).size();
      if (Writes(TKind::State)) out = Put(StateLists_.Frame(state, out) - separator, LineEnd_);
      if (Writes(TKind::Private)) out = Put(PrivateLists_.Frame(priv, out) - separator, LineEnd_);
      break;
    }
    case TFormat::List:
      if (Writes(TKind::State)) out = StateLists_.Frame(state, out);
      if (Writes(TKind::Private)) out = PrivateLists_.Frame(priv, out);
      break;
    case TFormat::Csv:
    case TFormat::Tsv:
    case TFormat::Sql:
      out = PutRows(out, pair, prefix, plain, state, priv);
      break;
    case TFormat::Json:
      out = PutJson(out, pair, prefix, plain, state, priv);
      break;
  }
  Output_.Commit(out);
}

char* TSeriesWriter::PutText(char* out, std::string_view bytes) const {
  return Encoding_ == TEncoding::Utf8 ? Cp1251PutUtf8(out, bytes) : Put(out, bytes);
}

char* TSeriesWriter::PutField(char* out, std::string_view bytes) const {
  switch (Format_) {
    case TFormat::Csv:
      return PutCsvField(out, bytes);
    case TFormat::Json:
      return PutJsonString(out, bytes);
    case TFormat::Tsv:
      return PutTsvField(out, bytes);
    case TFormat::Sql:
      return PutSqlString(out, bytes);
    default:
      return PutText(out, bytes);
  }
}

// Entry `i` as a field of its own, from Windows-1251 entries.
char* TSeriesWriter::PutEntryField(char* out, const TSeriesEntries& entries, std::size_t i) const {
  std::array<char, 64> entry{};
  const char* end = entries.PutEntry(i, entry.data());
  return PutField(out,
                  std::string_view(entry.data(), static_cast<std::size_t>(end - entry.data())));
}

// RFC 4180: a field holding a quote, a comma or a line break is quoted, and
// its quotes are doubled. An empty field is quoted too: PostgreSQL reads an
// unquoted one as NULL.
char* TSeriesWriter::PutCsvField(char* out, std::string_view bytes) const {
  if (!bytes.empty() && bytes.find_first_of("\",\r\n") == std::string_view::npos)
    return PutText(out, bytes);
  *out++ = '"';
  for (const char c : bytes) {
    if (c == '"') *out++ = '"';
    out = PutText(out, std::string_view(&c, 1));
  }
  *out++ = '"';
  return out;
}

// The text format of PostgreSQL's COPY and MySQL's LOAD DATA: a backslash,
// a tab, a CR and an LF escaped with a backslash.
char* TSeriesWriter::PutTsvField(char* out, std::string_view bytes) const {
  for (const char c : bytes) {
    constexpr std::string_view Escaped = "\\\t\r\n", Letters = "\\trn";
    if (const std::size_t at = Escaped.find(c); at != std::string_view::npos) {
      *out++ = '\\';
      *out++ = Letters[at];
    } else {
      out = PutText(out, std::string_view(&c, 1));
    }
  }
  return out;
}

// An SQL string literal: in single quotes, each quote doubled. Backslashes
// are plain characters in standard SQL, as SQLite and PostgreSQL read it.
char* TSeriesWriter::PutSqlString(char* out, std::string_view bytes) const {
  // MySQL reads a backslash as an escape unless its sql_mode says otherwise:
  // a text that holds one is written in hexadecimal, the same in either mode.
  if (Layout_.Dialect == TSqlDialect::MySql && bytes.find('\\') != std::string_view::npos) {
    std::array<char, 64> utf8{};
    const char* end = PutText(utf8.data(), bytes);
    out = Put(out, "_utf8mb4 X'");
    for (const char* c = utf8.data(); c != end; ++c) {
      constexpr std::string_view Digits = "0123456789ABCDEF";
      *out++ = Digits[static_cast<unsigned char>(*c) >> 4];
      *out++ = Digits[static_cast<unsigned char>(*c) & 0xF];
    }
    *out++ = '\'';
    return out;
  }
  *out++ = '\'';
  for (const char c : bytes) {
    if (c == '\'') *out++ = '\'';
    out = PutText(out, std::string_view(&c, 1));
  }
  *out++ = '\'';
  return out;
}

// JSON is UTF-8 by definition: in Windows-1251 mode every character beyond
// ASCII is written as \uXXXX, so that the output is ASCII and reads the
// same in either encoding.
char* TSeriesWriter::PutJsonString(char* out, std::string_view bytes) const {
  *out++ = '"';
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      *out++ = '\\';
      *out++ = c;
    } else if (b < 0x20) {
      constexpr std::string_view Short = "btnvfr";  // \b \t \n, no \v in JSON, \f \r
      if (b >= '\b' && b <= '\r' && b != '\v') {
        *out++ = '\\';
        *out++ = Short[b - '\b'];
      } else {
        out = PutHex4(Put(out, "\\u"), b);
      }
    } else if (b >= 0x80 && Encoding_ == TEncoding::Windows1251) {
      out = PutHex4(Put(out, "\\u"), Cp1251Char(b));
    } else {
      out = PutText(out, std::string_view(&c, 1));
    }
  }
  *out++ = '"';
  return out;
}

char* TSeriesWriter::PutRows(char* out, std::string_view pair, std::string_view prefix, bool plain,
                             const TSeriesEntries& state, const TSeriesEntries& priv) const {
  const bool sql = Format_ == TFormat::Sql;
  const char sep = Format_ == TFormat::Tsv ? '\t' : ',';
  // SQL's rows are the tuples of one INSERT, a comma after each but the
  // last; a plain entry's quotes frame it, as they frame no other.
  const bool quoteEntries = sql && plain;
  std::array<char, 8> endBytes{};
  char* e = Put(endBytes.data(), quoteEntries ? "')," : sql ? ")," : "");
  e = Put(e, LineEnd_);
  const std::string_view end(endBytes.data(), static_cast<std::size_t>(e - endBytes.data()));
  const TSqlForm form = SqlForm(Layout_.Dialect);
  if (sql) out = Put(Put(Put(out, form.Insert), SqlColumns), LineEnd_);
  for (const TSeriesEntries* entries : {&state, &priv}) {
    const bool isState = entries == &state;
    if (!Writes(isState ? TKind::State : TKind::Private)) continue;
    // What every row of the list begins with: pair, prefix and kind.
    std::array<char, 96> head{};
    char* h = head.data();
    if (sql) *h++ = '(';
    h = PutField(h, pair);
    *h++ = sep;
    h = PutField(h, prefix);
    *h++ = sep;
    h = sql ? PutSqlString(h, isState ? "state" : "private")
            : Put(h, isState ? "state" : "private");
    *h++ = sep;
    if (quoteEntries) *h++ = '\'';
    const std::string_view rowStart(head.data(), static_cast<std::size_t>(h - head.data()));
    if (plain) {
      out = entries->Frame(rowStart, end, out);
    } else {
      for (std::size_t i = 0; i < entries->Count(); ++i)
        out = Put(PutEntryField(Put(out, rowStart), *entries, i), end);
    }
  }
  if (sql) {
    out -= 1 + LineEnd_.size();  // the last row's comma and line end
    for (const char c : form.InsertEnd) out = c == '\n' ? Put(out, LineEnd_) : Put(out, {&c, 1});
    out = Put(out, LineEnd_);
  }
  return out;
}

char* TSeriesWriter::PutJson(char* out, std::string_view pair, std::string_view prefix, bool plain,
                             const TSeriesEntries& state, const TSeriesEntries& priv) {
  // Plain texts need no escapes: the quotes around them and their UTF-8 are all.
  const auto field = [&](char* o, std::string_view bytes) {
    if (!plain) return PutField(o, bytes);
    *o++ = '"';
    o = PutText(o, bytes);
    *o++ = '"';
    return o;
  };
  out = field(Put(out, "{\"pair\":"), pair);
  out = field(Put(out, ",\"prefix\":"), prefix);
  for (const TSeriesEntries* entries : {&state, &priv}) {
    if (!Writes(entries == &state ? TKind::State : TKind::Private)) continue;
    out = Put(out, entries == &state ? ",\"state\":[" : ",\"private\":[");
    if (plain) {
      TFramedLists& lists = entries == &state ? StateLists_ : PrivateLists_;
      out = lists.Frame(*entries, out) - 1;  // no comma after the last
    } else {
      for (std::size_t i = 0; i < entries->Count(); ++i) {
        if (i != 0) *out++ = ',';
        out = PutEntryField(out, *entries, i);
      }
    }
    *out++ = ']';
  }
  return Put(Put(out, "}"), LineEnd_);
}
