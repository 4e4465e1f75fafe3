// larviks-series' fast writers against the plain series rule: every byte pair
// that a line can hold, in every format, both encodings and every option set,
// written pair after pair as a run writes them, equals what the core's lists
// give, quoted and escaped by the formats' own rules.
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Encoding.h"
#include "cli/Formats.h"
#include "cli/Streams.h"
#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/support/Check.h"

namespace {

// The entries of a list that the core built: all of one length, so cut by position.
std::vector<std::string> Entries(const std::string& list, std::size_t count, bool noCommas) {
  const std::size_t separator = ListSeparator(noCommas).size();
  const std::size_t length = (list.size() - (count - 1) * separator) / count;
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back(list.substr(i * (length + separator), length));
  return entries;
}

// The reference writer: plain code over the core's lists.
class TReference {
 public:
  TReference(TFormat format, TEncoding encoding, TSeriesOptions options, TLayout layout = {})
      : Format_(format),
        Encoding_(format == TFormat::Sql ? TEncoding::Utf8 : encoding),
        Options_(options),
        Layout_(layout),
        End_(layout.Crlf || format == TFormat::Csv ? "\r\n" : "\n") {}

  std::string Header() const {
    if (Format_ == TFormat::Sql)
      return "BEGIN;" + End_ +
             "CREATE TABLE IF NOT EXISTS series (pair TEXT NOT NULL, prefix TEXT NOT NULL, "
             "kind TEXT NOT NULL, series TEXT NOT NULL, PRIMARY KEY (pair, kind, series));" +
             End_;
    if (!Layout_.Header) return {};
    if (Format_ == TFormat::Csv) return "pair,prefix,kind,series\r\n";
    if (Format_ == TFormat::Tsv) return "pair\tprefix\tkind\tseries" + End_;
    return {};
  }
  std::string Footer() const { return Format_ == TFormat::Sql ? "COMMIT;" + End_ : ""; }

  // Appends what a run writes for `pair`.
  void Pair(const std::string& pair, std::string& text) {
    const std::string prefix = NormalisePrefix(pair, Options_.Lowercase);
    if (Layout_.Unique && !Prefixes_.insert(prefix).second) return;
    const std::string state = BuildStateSeries(prefix, Options_);
    const std::string priv = BuildPrivateSeries(prefix, Options_);
    const bool kinds[] = {Layout_.Kind != TKind::Private, Layout_.Kind != TKind::State};
    const std::string lines[] = {state, priv};
    if (Format_ == TFormat::Text) {
      for (int k = 0; k < 2; ++k) {
        if (!kinds[k]) continue;
        Encode(lines[k], text);
        text += End_;
      }
      return;
    }
    const std::vector<std::string> lists[] = {Entries(state, 28, Options_.NoCommas),
                                              Entries(priv, 27, Options_.NoCommas)};
    const char* kindNames[] = {"state", "private"};
    if (Format_ == TFormat::List) {
      for (int k = 0; k < 2; ++k) {
        for (const std::string& entry : lists[k]) {
          if (!kinds[k]) continue;
          Encode(entry, text);
          text += End_;
        }
      }
      return;
    }
    if (Format_ == TFormat::Json) {
      text += "{\"pair\":";
      Json(pair, text);
      text += ",\"prefix\":";
      Json(prefix, text);
      for (int k = 0; k < 2; ++k) {
        if (!kinds[k]) continue;
        text.append(",\"").append(kindNames[k]).append("\":[");
        for (const std::string& entry : lists[k]) {
          Json(entry, text);
          text += ',';
        }
        text.back() = ']';
      }
      text += "}" + End_;
      return;
    }
    if (Format_ == TFormat::Sql) {
      std::vector<std::string> rows;
      std::string start = "(";
      start.append(Sql(pair)).append(",").append(Sql(prefix)).append(",'");
      for (int k = 0; k < 2; ++k) {
        if (!kinds[k]) continue;
        for (const std::string& entry : lists[k]) {
          std::string row = start;
          row.append(kindNames[k]).append("',").append(Sql(entry)).append(")");
          rows.push_back(row);
        }
      }
      text += "INSERT INTO series (pair, prefix, kind, series) VALUES" + End_;
      for (std::size_t i = 0; i < rows.size(); ++i)
        text.append(rows[i]).append(i + 1 < rows.size() ? "," : "").append(End_);
      text += "ON CONFLICT DO NOTHING;" + End_;
      return;
    }
    const bool csv = Format_ == TFormat::Csv;
    const char sep = csv ? ',' : '\t';
    const auto field = [&](const std::string& bytes) {
      std::string f;
      csv ? Csv(bytes, f) : Tsv(bytes, f);
      return f;
    };
    // What every row of the pair begins with, made once.
    const std::string start = field(pair) + sep + field(prefix) + sep;
    for (int k = 0; k < 2; ++k) {
      if (!kinds[k]) continue;
      for (const std::string& entry : lists[k]) {
        text.append(start).append(kindNames[k]) += sep;
        text.append(field(entry)).append(End_);
      }
    }
  }

 private:
  void Encode(std::string_view bytes, std::string& text) const {
    if (Encoding_ == TEncoding::Utf8)
      text += Cp1251ToUtf8(bytes);
    else
      text += bytes;
  }
  // RFC 4180: quoted when it holds a quote, a comma or a line break, or is
  // empty (no database then reads NULL); quotes doubled.
  void Csv(const std::string& bytes, std::string& text) const {
    if (!bytes.empty() && bytes.find_first_of("\",\r\n") == std::string::npos)
      return Encode(bytes, text);
    std::string quoted = "\"";
    for (const char c : bytes) quoted += c == '"' ? "\"\"" : std::string(1, c);
    Encode(quoted + "\"", text);
  }
  // PostgreSQL's and MySQL's text format: backslash, tab, CR and LF escaped.
  void Tsv(const std::string& bytes, std::string& text) const {
    std::string escaped;
    for (const char c : bytes) {
      if (c == '\\')
        escaped += "\\\\";
      else if (c == '\t')
        escaped += "\\t";
      else if (c == '\r')
        escaped += "\\r";
      else if (c == '\n')
        escaped += "\\n";
      else
        escaped += c;
    }
    Encode(escaped, text);
  }
  // SQL: in single quotes, each doubled; UTF-8.
  std::string Sql(const std::string& bytes) const {
    std::string quoted = "'";
    for (const char c : bytes) quoted += c == '\'' ? "''" : std::string(1, c);
    std::string text;
    Encode(quoted + "'", text);
    return text;
  }
  static char ShortEscape(char c) {
    switch (c) {
      case '\b':
        return 'b';
      case '\f':
        return 'f';
      case '\n':
        return 'n';
      case '\r':
        return 'r';
      case '\t':
        return 't';
      default:
        return 0;
    }
  }
  // JSON: quotes, backslashes and control characters escaped; with
  // Windows-1251 every character beyond ASCII as \uXXXX.
  void Json(const std::string& bytes, std::string& text) const {
    text += '"';
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        text.append(1, '\\') += c;
      } else if (const char letter = ShortEscape(c); letter != 0) {
        text.append(1, '\\') += letter;
      } else if (b < 0x20 || (b >= 0x80 && Encoding_ == TEncoding::Windows1251)) {
        const unsigned c16 = Cp1251Char(b);
        text += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
          text += "0123456789abcdef"[(c16 >> shift) & 0xF];
      } else {
        Encode(std::string_view(&c, 1), text);
      }
    }
    text += '"';
  }

  TFormat Format_;
  TEncoding Encoding_;
  TSeriesOptions Options_;
  TLayout Layout_;
  std::string End_;
  std::set<std::string> Prefixes_;
};

}  // namespace

// The tables of forms are the core's codec, and every letter's form is as
// long as every other's in each table: the writers place letters by offset.
TEST_CASE(forms) {
  for (int b = 0; b < 256; ++b) {
    const check::TRow row("byte " + std::to_string(b));
    const std::string one(1, char(b));
    const TCharForm& bytes = Cp1251Forms()[std::size_t(b)];
    const TCharForm& utf8 = Cp1251Utf8Forms()[std::size_t(b)];
    CHECK_EQ(std::string(bytes.data(), FormLength(bytes)), one);
    CHECK_EQ(std::string(utf8.data(), FormLength(utf8)), Cp1251ToUtf8(one));
    if (b >= 0xC0) {
      CHECK_EQ(FormLength(bytes), LetterFormLength(Cp1251Forms()));
      CHECK_EQ(FormLength(utf8), LetterFormLength(Cp1251Utf8Forms()));
    }
  }
}

// The written text of a run's output so far, read back from its file.
class TWritten {
 public:
  TWritten() : File_(std::tmpfile()) {
    if (File_ == nullptr) check::Fail(__FILE__, __LINE__, "no temporary file");
  }
  ~TWritten() {
    if (File_ != nullptr) std::fclose(File_);
  }
  TWritten(const TWritten&) = delete;
  TWritten& operator=(const TWritten&) = delete;

  int Fd() const { return File_ != nullptr ? fileno(File_) : -1; }
  // What was written since the last call.
  std::string New() {
    std::string text;
    char buffer[1 << 16];
    for (ssize_t n; (n = pread(Fd(), buffer, sizeof buffer, Read_)) > 0; Read_ += n)
      text.append(buffer, std::size_t(n));
    return text;
  }

 private:
  std::FILE* File_;
  off_t Read_ = 0;
};

// One byte of each kind that the writers or the rule treat apart.
const std::vector<char> KindsOfByte = {'\0',   '\x01', '\b',   '\f',   '\x1F', ' ',    '"',
                                       '\'',   ',',    '1',    'A',    '\\',   '\x7F', '\x80',
                                       '\x88', '\x98', '\xA0', '\xA8', '\xB8', '\xB9', '\xC0',
                                       '\xC9', '\xCC', '\xDF', '\xE0', '\xE9', '\xEC', '\xFF'};

// The bytes of the pairs: every byte that a line can hold (no tab, CR or LF)
// when optimised; an unoptimised build, the sanitizers' among them, takes
// the kinds alone, to stay quick.
std::vector<char> PairBytes() {
#ifdef NDEBUG
  std::vector<char> bytes;
  for (int b = 0; b < 256; ++b)
    if (b != '\t' && b != '\r' && b != '\n') bytes.push_back(char(b));
  return bytes;
#else
  return KindsOfByte;
#endif
}

// Every pair of those bytes, in byte order, written by one writer as a run
// writes them and compared with the reference after each first byte's pairs;
// then the pairs of the kinds once more, which the writer has met before.
TEST_CASE(everyPairEveryFormat) {
  const std::vector<char> allBytes = PairBytes();
  const std::pair<TFormat, const char*> formats[] = {
      {TFormat::Text, "text"}, {TFormat::Csv, "csv"},   {TFormat::Tsv, "tsv"},
      {TFormat::Json, "json"}, {TFormat::List, "list"}, {TFormat::Sql, "sql"}};
  for (const auto& [format, formatName] : formats) {
    // The list quotes nothing, and SQL only the quote: their writers are the
    // others' with other frames, so the kinds of byte suffice for them.
    const bool few = format == TFormat::List || format == TFormat::Sql;
    const std::vector<char>& bytes = few ? KindsOfByte : allBytes;
    for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Windows1251}) {
      for (int o = 0; o < 4; ++o) {
        const TSeriesOptions options{(o & 1) != 0, (o & 2) != 0};
        // The separator shapes only the text lines (a test of the program
        // holds the other formats to that): for them, both options or neither.
        if (format != TFormat::Text && options.Lowercase != options.NoCommas) continue;
        const check::TRow row(
            std::string(formatName) + (encoding == TEncoding::Utf8 ? " utf-8" : " windows-1251") +
            (options.Lowercase ? " lowercase" : "") + (options.NoCommas ? " no-commas" : ""));
        TWritten written;
        TOutput output(written.Fd());
        TSeriesWriter writer(output, format, encoding, options);
        TReference reference(format, encoding, options);
        writer.WriteHeader();
        std::string expected = reference.Header();
        for (const std::vector<char>* firsts : {&bytes, &KindsOfByte}) {
          const std::vector<char>& seconds = firsts == &bytes ? bytes : KindsOfByte;
          for (const char a : *firsts) {
            for (const char b : seconds) {
              const std::string pair{a, b};
              writer.WritePair(pair);
              reference.Pair(pair, expected);
            }
            CHECK(output.Flush());
            const std::string text = written.New();
            CHECK_EQ(text, expected);
            if (text != expected) break;  // the rest would differ by the same fault
            expected.clear();
          }
        }
      }
    }
  }
}

// The layouts: one list, no header, CR LF, each prefix once; in every format,
// over the pairs of the kinds, which a run meets twice. SQL's commit ends it.
TEST_CASE(layouts) {
  const std::pair<TFormat, const char*> formats[] = {
      {TFormat::Text, "text"}, {TFormat::Csv, "csv"},   {TFormat::Tsv, "tsv"},
      {TFormat::Json, "json"}, {TFormat::List, "list"}, {TFormat::Sql, "sql"}};
  const std::pair<TLayout, const char*> layouts[] = {
      {{TKind::State, true, false, false}, "state"},
      {{TKind::Private, true, false, false}, "private"},
      {{TKind::Both, false, false, false}, "no header"},
      {{TKind::Both, true, false, true}, "crlf"},
      {{TKind::Both, true, true, false}, "unique"},
      {{TKind::Private, false, true, true}, "private, no header, unique, crlf"},
  };
  for (const auto& [format, formatName] : formats) {
    for (const auto& [layout, layoutName] : layouts) {
      for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Windows1251}) {
        for (const bool lowercase : {false, true}) {
          const check::TRow row(std::string(formatName) + ", " + layoutName +
                                (encoding == TEncoding::Utf8 ? ", utf-8" : ", windows-1251") +
                                (lowercase ? ", lowercase" : ""));
          TWritten written;
          TOutput output(written.Fd());
          TSeriesWriter writer(output, format, encoding, {lowercase, false}, layout);
          TReference reference(format, encoding, {lowercase, false}, layout);
          writer.WriteHeader();
          std::string expected = reference.Header();
          for (int round = 0; round < 2; ++round) {
            for (const char a : KindsOfByte) {
              for (const char b : KindsOfByte) {
                const std::string pair{a, b};
                writer.WritePair(pair);
                reference.Pair(pair, expected);
              }
            }
          }
          writer.WriteFooter();
          expected += reference.Footer();
          CHECK(output.Flush());
          CHECK_EQ(written.New(), expected);
        }
      }
    }
  }
}
