// libFuzzer target for larviks-series --check-series: over any series given as arguments or
// standard input, a row for each argument and each line that is not blank, in order; a
// series row names the pair and kind that the rule's inverse gives and that the rule
// itself lists the series under, its text the line's own; a non-series row gives a
// reason; the exit status follows the rows. The input is a byte of options (locale,
// encoding, --ignore-rejected), up to 4 arguments each ended by a NUL (an empty one ends
// the list), then standard input, read when no argument is given. Build with the "fuzz"
// preset; run build/fuzz/cli/fuzz_cli_check_series.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Checks.h"
#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/fuzz/CliRun.h"

namespace {

constexpr std::string_view Header = "number\tseries\tpair\tkind\treason";

[[noreturn]] void Fail(const char* what, std::string_view row) {
  std::fprintf(stderr, "fuzz_cli_check_series: %s: %.*s\n", what, static_cast<int>(row.size()),
               row.data());
  std::abort();
}

// A text in Windows-1251 bytes, from UTF-8 or as it is; false where UTF-8 is malformed.
bool Bytes(std::string_view text, bool utf8, std::string& bytes) {
  if (!utf8) {
    bytes = text;
    return true;
  }
  const TUtf8Decoded decoded = Cp1251FromUtf8(text);
  bytes = decoded.Bytes;
  return !decoded.Malformed;
}

// A line or argument cleaned as the program cleans it: the last line cut at a Ctrl-Z,
// the end-of-file mark, the reader's CR and a UTF-8 byte-order mark, then spaces and tabs
// around it.
std::string_view Cleaned(std::string_view raw, bool last, bool bom) {
  if (last) raw = raw.substr(0, raw.find('\x1A'));
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  if (bom && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  const std::size_t begin = raw.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return raw.substr(begin, raw.find_last_not_of(" \t") - begin + 1);
}

// The entries of a joined list.
bool Lists(const std::string& list, std::string_view series) {
  for (const std::string_view entry : Split(list, ','))
    if (entry == series || (entry.starts_with(' ') && entry.substr(1) == series)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareCliRuns(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const bool utf8 = (options & 4) == 0, ignore = (options & 16) != 0;
  const char* locale = CliLocales[(options & 3) % 3];
  const bool utf8Locale = std::string_view(locale).ends_with("UTF-8");
  std::size_t at = 1;
  const std::vector<std::string> given = SplitArguments(data, size, at, 4);
  for (const std::string& argument : given)
    if (argument == "-") return 0;  // standard input there: numbers of lines among arguments
  const std::string_view input(reinterpret_cast<const char*>(data + at), size - at);
  std::vector<std::string> arguments{"--check-series", "-f", "tsv",
                                     utf8 ? "-eutf-8" : "-ewindows-1251"};
  if (ignore) arguments.emplace_back("--ignore-rejected");
  arguments.emplace_back("--");
  arguments.insert(arguments.end(), given.begin(), given.end());
  const TCliRun run = RunCli(arguments, input, locale, true);

  if (!run.Output.ends_with('\n')) Fail("no line end at the end", run.Output);
  const std::vector<std::string_view> rows =
      Split(std::string_view(run.Output).substr(0, run.Output.size() - 1), '\n');
  if (rows.front() != Header) Fail("no header", rows.front());
  // What the rows stand for: the arguments, or else the lines of standard input.
  std::vector<std::string_view> sources(given.begin(), given.end());
  const bool lines = sources.empty();
  if (lines) {
    sources = Split(input, '\n');
    if (sources.back().empty()) sources.pop_back();
  }
  std::size_t next = 1;  // the first source that has not had its row
  // Only a blank line is passed over: one of spaces, tabs and a CR, after a byte-order
  // mark in UTF-8, the last line up to a Ctrl-Z; never an argument.
  const auto passOver = [&](std::size_t upTo) {
    for (; next < upTo; ++next) {
      std::string_view skipped = sources[next - 1];
      if (lines && next == sources.size()) skipped = skipped.substr(0, skipped.find('\x1A'));
      if (utf8 && skipped.starts_with("\xEF\xBB\xBF")) skipped.remove_prefix(3);
      if (!lines || skipped.find_first_not_of(" \t\r") != std::string_view::npos)
        Fail("a line or argument without its row", sources[next - 1]);
    }
  };
  bool anyNoSeries = false;
  std::string series, pair, reason, bytes;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string_view> fields = Split(rows[r], '\t');
    if (fields.size() != 5) Fail("not five fields", rows[r]);
    const std::string_view digits = fields[0];
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      Fail("no number", rows[r]);
    const std::size_t number = std::stoul(std::string(digits));
    if (number < next || number > sources.size()) Fail("a number out of order", rows[r]);
    passOver(number);
    ++next;
    std::string kind(fields[3]);
    if (!Unescape(fields[1], series) || !Unescape(fields[2], pair) || !Unescape(fields[4], reason))
      Fail("a field escaped wrongly", rows[r]);
    if (kind.empty()) {
      if (!pair.empty() || reason.empty()) Fail("a non-series without its reason", rows[r]);
      anyNoSeries = true;
      continue;
    }
    // A series: its pair and kind as the inverse gives them, and listed by the rule.
    std::string letters, pairBytes;
    if (!reason.empty() || !Bytes(series, utf8, letters) || !Bytes(pair, utf8, pairBytes))
      Fail("a series with a reason, or not in the output's encoding", rows[r]);
    TSeries checked;
    if (CheckSeries(letters, TEncoding::Windows1251, checked).Kind != TRejection::None ||
        std::string_view(checked.Pair.data(), 2) != pairBytes ||
        kind != (checked.Kind == TSeriesKind::State ? "state" : "private"))
      Fail("a series that the inverse classifies otherwise", rows[r]);
    const bool small = IsSmall(letters[0]) && kind == "state";
    const std::string prefix = NormalisePrefix(pairBytes, small);
    const std::string list = kind == "state" ? BuildStateSeries(prefix, {small, false})
                                             : BuildPrivateSeries(prefix, {false, false});
    if (!Lists(list, letters)) Fail("a series that its pair does not list", rows[r]);
    // The text the series came from.
    const std::string_view source = sources[number - 1];
    const bool sourceUtf8 = lines ? utf8 : utf8Locale;
    const bool last = lines && number == sources.size();
    if (!Bytes(Cleaned(source, last, lines && utf8), sourceUtf8, bytes) || bytes != letters)
      Fail("a series that is not its line or argument", rows[r]);
  }
  passOver(sources.size() + 1);
  // Nothing to check at all fails; a non-series fails unless ignored.
  if (run.Status != (rows.size() == 1 || (anyNoSeries && !ignore) ? 1 : 0))
    Fail("an exit status that the rows do not give", std::to_string(run.Status));
  return 0;
}
