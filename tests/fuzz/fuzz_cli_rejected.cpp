// libFuzzer target for larviks-series --rejected: over any pairs and standard input, the
// rejected file holds a header and one well-formed row for each rejected line or argument,
// its text as it was read, and the exit status agrees with it and with what was written.
// The input is a byte of options (locale, encoding, --any-pair, --ignore-rejected, the
// kind of list), up to 4 arguments each ended by a NUL (an empty one ends the list; "-"
// reads standard input there), then standard input. The other formats are
// fuzz_cli_main's. Build with the "fuzz" preset; run build/fuzz/cli/fuzz_cli_rejected.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/CliRun.h"

namespace {

constexpr const char* Kinds[] = {"--kind=state", "--kind=private", "--crlf", "--no-commas"};
constexpr std::string_view Header = "input\tnumber\treason\ttext";

[[noreturn]] void Fail(const char* what, std::string_view row) {
  std::fprintf(stderr, "fuzz_cli_rejected: %s: %.*s\n", what, static_cast<int>(row.size()),
               row.data());
  std::abort();
}

// A line as the reader gives it: the last cut at a Ctrl-Z, the end-of-file mark; without
// its CR, and in UTF-8 without a byte-order mark.
bool ReadAs(std::string_view raw, bool last, bool utf8, std::string_view text) {
  if (last) raw = raw.substr(0, raw.find('\x1A'));
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  if (utf8 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  return raw == text;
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
  std::size_t at = 1;
  const std::vector<std::string> pairs = SplitArguments(data, size, at, 4);
  const std::string_view input(reinterpret_cast<const char*>(data + at), size - at);
  std::vector<std::string> arguments{"--rejected=rejected.tsv", "-f", "list",
                                     Kinds[(options >> 5) % 4],
                                     utf8 ? "-eutf-8" : "-ewindows-1251"};
  if ((options & 8) != 0) arguments.emplace_back("--any-pair");
  if (ignore) arguments.emplace_back("--ignore-rejected");
  arguments.emplace_back("--");
  arguments.insert(arguments.end(), pairs.begin(), pairs.end());
  const char* locale = CliLocales[(options & 3) % 3];
  const TCliRun run = RunCli(arguments, input, locale, true);

  const std::string file = ScratchFile("rejected.tsv");
  if (!file.ends_with('\n')) Fail("no line end at the end", file);
  const std::vector<std::string_view> rows =
      Split(std::string_view(file).substr(0, file.size() - 1), '\n');
  if (rows.front() != Header) Fail("no header", rows.front());
  std::vector<std::string_view> lines = Split(input, '\n');
  if (lines.back().empty()) lines.pop_back();  // the line end of the last line
  std::size_t lastLine = 0, lastArgument = 0;
  std::string text;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string_view> fields = Split(rows[r], '\t');
    if (fields.size() != 4) Fail("not four fields", rows[r]);
    const bool line = fields[0] == "line";
    if (!line && fields[0] != "argument") Fail("neither a line nor an argument", rows[r]);
    const std::string_view digits = fields[1];
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      Fail("no number", rows[r]);
    const std::size_t number = std::stoul(std::string(digits));
    std::size_t& last = line ? lastLine : lastArgument;
    if (number <= last) Fail("numbers out of order", rows[r]);
    last = number;
    if (fields[2].empty() || !Unescape(fields[2], text)) Fail("no reason", rows[r]);
    if (!Unescape(fields[3], text)) Fail("a text escaped wrongly", rows[r]);
    if (line) {
      if (number > lines.size()) Fail("no such line", rows[r]);
      // An over-long line is never kept: its text is empty.
      if (!text.empty() && !ReadAs(lines[number - 1], number == lines.size(), utf8, text))
        Fail("not the line as read", rows[r]);
    } else if (number > pairs.size()) {
      Fail("no such argument", rows[r]);
    } else if (utf8 && std::string_view(locale).ends_with("UTF-8") && pairs[number - 1] != text) {
      Fail("not the argument as given", rows[r]);  // elsewhere converted, as messages are
    }
  }
  // No pair at all fails; rejections fail unless ignored.
  const bool rejected = rows.size() > 1, accepted = !run.Output.empty();
  if (run.Status != (!accepted || (rejected && !ignore) ? 1 : 0))
    Fail("an exit status that the rows and the lists do not give", std::to_string(run.Status));
  return 0;
}
