// larviks-series' writer: each format's rows for pairs that need quoting and
// escaping, as fixed texts; the text and list formats against the core's own
// lists for every byte pair; and the same output whether a pair's text comes
// from the writer's cache or is made afresh.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Formats.h"
#include "cli/Streams.h"
#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/support/Check.h"

namespace {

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

struct TRun {
  TRun(TFormat format, TEncoding encoding = TEncoding::Utf8, TSeriesOptions options = {},
       TLayout layout = {})
      : Format(format), Encoding(encoding), Options(options), Layout(layout) {}
  TFormat Format;
  TEncoding Encoding;
  TSeriesOptions Options;
  TLayout Layout;
  std::size_t MaxCache = TSeriesWriter::MaxCache;
};

// The whole output of a run over `pairs` (Windows-1251 bytes).
std::string Write(const TRun& run, const std::vector<std::string>& pairs) {
  TWritten written;
  TOutput output(written.Fd());
  TSeriesWriter writer(output, run.Format, run.Encoding, run.Options, run.Layout, run.MaxCache);
  writer.WriteHeader();
  for (const std::string& pair : pairs) writer.WritePair(pair);
  writer.WriteFooter();
  CHECK(output.Flush());
  return written.New();
}

std::vector<std::string> Lines(std::string_view text, std::string_view end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = text.find(end, at);
    lines.emplace_back(text.substr(at, next - at));
    at = next == std::string_view::npos ? text.size() : next + end.size();
  }
  return lines;
}

// One byte of each kind that the formats or the rule treat apart.
constexpr char KindsOfByteText[] =
    "\0\x01\b\t\n\f\r\x1F \"',1A\\\x7F\x80\x88\x98\xA0\xA8\xB8\xB9\xC0\xC9\xCC\xDF\xE0\xE9\xEC\xFF";
constexpr std::string_view KindsOfByte(KindsOfByteText, sizeof KindsOfByteText - 1);

// Every pair of `bytes`, or when empty of every byte.
std::vector<std::string> Pairs(std::string_view bytes = {}) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  if (bytes.empty()) bytes = all;
  std::vector<std::string> pairs;
  for (const char a : bytes)
    for (const char b : bytes) pairs.push_back({a, b});
  return pairs;
}

// Every pair when optimised; an unoptimised build, the sanitizers' among
// them, takes the kinds of byte alone, to stay quick.
std::vector<std::string> EveryPair() {
#ifdef NDEBUG
  return Pairs();
#else
  return Pairs(KindsOfByte);
#endif
}

}  // namespace

// Each format's first and last line and its count of lines, for pairs that
// hold what the format quotes or escapes. Texts are UTF-8 here; a
// Windows-1251 run's are compared as the code page's bytes.
TEST_CASE(fixedOutputs) {
  struct TCase {
    const char* Name;
    TRun Run;
    std::vector<const char*> Pairs;
    const char *First, *Last;
    std::size_t Lines;
  };
  using enum TFormat;
  const TEncoding Cp1251 = TEncoding::Windows1251;
  const TCase cases[] = {
      {"text", TRun(Text), {"мО"}, "мОА, мОБ, мОВ", "юмО, ямО", 2},
      {"text lowercase no-commas",
       TRun(Text, Cp1251, {true, true}),
       {"МО"},
       "моа моб",
       "юМО яМО",
       2},
      {"list", TRun(List), {"12"}, "А", "я", 55},
      {"csv quoted",
       {Csv},
       {"М\""},
       "pair,prefix,kind,series",
       "\"М\"\"\",\"М\"\"\",private,\"яМ\"\"\"",
       56},
      {"csv comma",
       TRun(Csv, Cp1251),
       {"1,"},
       "pair,prefix,kind,series",
       "\"1,\",\"\",private,я",
       56},
      {"tsv escaped",
       {Tsv},
       {"М\\"},
       "pair\tprefix\tkind\tseries",
       "М\\\\\tМ\\\\\tprivate\tяМ\\\\",
       56},
      {"tsv tab",
       {Tsv, Cp1251, {}, {TKind::State, false, false, false}},
       {"\tМ"},
       "\\tМ\t\\tМ\tstate\t\\tМА",
       "\\tМ\t\\tМ\tstate\t\\tМЯ",
       28},
      {"sql quoted", TRun(Sql), {"М'"}, "BEGIN;", "COMMIT;", 60},
      {"json",
       {Json},
       {"мо"},
       "{\"pair\":\"мо\",\"prefix\":\"МО\",\"state\":[\"МОА\",",
       "\"юМО\",\"яМО\"]}",
       1},
      {"json windows-1251",
       {Json, Cp1251, {}, {TKind::Private, true, false, false}},
       {"М\""},
       "{\"pair\":\"\\u041c\\\"\",\"prefix\":\"\\u041c\\\"\",\"private\":[\"\\u0430\\u041c\\\"\",",
       "\"\\u044f\\u041c\\\"\"]}",
       1},
      {"json control",
       {Json},
       {"\x01\b"},
       "{\"pair\":\"\\u0001\\b\",\"prefix\":\"\",\"state\":[\"А\",",
       "\"я\"]}",
       1},
      {"unique",
       {Text, TEncoding::Utf8, {}, {TKind::Both, true, true, false}},
       {"МО", "мо", "МО", "Мо"},
       "МОА, МОБ",
       "юМо, яМо",
       4},
      {"crlf, no header",
       {Csv, TEncoding::Utf8, {}, {TKind::State, false, false, true}},
       {"МО"},
       "МО,МО,state,МОА",
       "МО,МО,state,МОЯ",
       28},
  };
  for (const TCase& c : cases) {
    const check::TRow row(c.Name);
    std::vector<std::string> pairs;
    for (const char* pair : c.Pairs) pairs.push_back(W(pair));
    const std::string text = Write(c.Run, pairs);
    const bool crlf = c.Run.Layout.Crlf || c.Run.Format == Csv;
    CHECK(text.ends_with(crlf ? "\r\n" : "\n"));
    const std::vector<std::string> lines = Lines(text, crlf ? "\r\n" : "\n");
    CHECK_EQ(lines.size(), c.Lines);
    if (lines.empty()) continue;
    const auto bytes = [&](const char* utf8) {
      return c.Run.Encoding == Cp1251 && c.Run.Format != Sql ? W(utf8) : std::string(utf8);
    };
    CHECK(lines.front().starts_with(bytes(c.First)));
    CHECK(lines.back().ends_with(bytes(c.Last)));
  }
  // SQL's rows, one INSERT a pair, quotes doubled.
  const std::vector<std::string> sql = Lines(Write(TRun(TFormat::Sql), {W("М'")}), "\n");
  CHECK_EQ(sql.size(), std::size_t(60));
  if (sql.size() != 60) return;
  CHECK_EQ(sql[2], "INSERT INTO series (pair, prefix, kind, series) VALUES");
  CHECK_EQ(sql[3], "('М''','М''','state','М''А'),");
  CHECK_EQ(sql[57], "('М''','М''','private','яМ''')");
  CHECK_EQ(sql[58], "ON CONFLICT DO NOTHING;");
}

// A backslash in each dialect's form, which every reader of the dialect takes as one
// whatever its settings: the first row of the pair М\ or \' (whose prefix is empty).
TEST_CASE(sqlBackslashes) {
  struct TCase {
    TSqlDialect Dialect;
    const char *Pair, *Row;
  };
  const TCase cases[] = {
      {TSqlDialect::Standard, "М\\",
       R"(('М' || substr('\\', 1, 1),'М' || substr('\\', 1, 1),'state','М' || substr('\\', 1, 1) || 'А'),)"},
      {TSqlDialect::Standard, "\\'", R"((substr('\\', 1, 1) || '''','','state','А'),)"},
      {TSqlDialect::PostgreSql, "М\\", R"((E'М\\',E'М\\','state',E'М\\А'),)"},
      {TSqlDialect::PostgreSql, "\\'", R"((E'\\''','','state','А'),)"},
      {TSqlDialect::Sqlite, "\\'", R"(('\''','','state','А'),)"},
      {TSqlDialect::MySql, "М\\",
       "(_utf8mb4 X'D09C5C',_utf8mb4 X'D09C5C','state',_utf8mb4 X'D09C5CD090'),"},
  };
  for (const TCase& c : cases) {
    const check::TRow row(c.Pair);
    TLayout layout;
    layout.Dialect = c.Dialect;
    const std::string sql = Write(TRun(TFormat::Sql, TEncoding::Utf8, {}, layout), {W(c.Pair)});
    const std::size_t values = sql.find("VALUES\n");
    CHECK(values != std::string::npos);
    if (values == std::string::npos) continue;
    const std::size_t start = values + 7;
    CHECK_EQ(sql.substr(start, sql.find('\n', start) - start), c.Row);
  }
}

// The text lines and the list's lines are the core's lists, for every pair.
TEST_CASE(theCoresLists) {
  for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Windows1251}) {
    for (const bool lowercase : {false, true}) {
      const TSeriesOptions options{lowercase, lowercase};
      const check::TRow row(std::string(encoding == TEncoding::Utf8 ? "utf-8" : "windows-1251") +
                            (lowercase ? " lowercase no-commas" : ""));
      const auto encoded = [&](const std::string& bytes) {
        return encoding == TEncoding::Utf8 ? Cp1251ToUtf8(bytes) : bytes;
      };
      std::string text, list;
      for (const std::string& pair : EveryPair()) {
        const std::string prefix = NormalisePrefix(pair, lowercase);
        text += encoded(BuildStateSeries(prefix, options)) + "\n" +
                encoded(BuildPrivateSeries(prefix, options)) + "\n";
        for (const std::string& entry : StateSeriesEntries(prefix, lowercase))
          list += encoded(entry) + "\n";
        for (const std::string& entry : PrivateSeriesEntries(prefix, lowercase))
          list += encoded(entry) + "\n";
      }
      CHECK_EQ(Write(TRun(TFormat::Text, encoding, options), EveryPair()), text);
      CHECK_EQ(Write(TRun(TFormat::List, encoding, options), EveryPair()), list);
    }
  }
}

// A pair met again is written from the cache; a cache too small for the run
// is emptied and filled again: the output is the same either way.
TEST_CASE(cacheChangesNothing) {
  const std::vector<std::string> once = Pairs(KindsOfByte);
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  for (const TFormat format :
       {TFormat::Text, TFormat::Csv, TFormat::Tsv, TFormat::Json, TFormat::List, TFormat::Sql}) {
    for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Windows1251}) {
      const check::TRow row(std::to_string(int(format)) +
                            (encoding == TEncoding::Utf8 ? "" : " cp1251"));
      const TRun run(format, encoding, {true, false});
      TRun small = run;
      small.MaxCache = 4096;
      const std::string first = Write(run, once);
      const std::string frame = Write(run, {});
      const std::string both = Write(run, twice);
      CHECK_EQ(Write(small, twice), both);
      // The second round repeats the first, the header and footer aside.
      CHECK_EQ(both.size(), 2 * first.size() - frame.size());
    }
  }
}
