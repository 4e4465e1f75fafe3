// larviks-series: the state and private series of many pairs at once, in the
// window's list form or as CSV, TSV, JSON Lines or SQL, for scripts and databases.
#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Formats.h"
#include "cli/Messages.h"
#include "cli/Pairs.h"
#include "cli/Streams.h"
#include "core/Series.h"

#ifdef _WIN32
#include "cli/Windows.h"
#endif

namespace {

constexpr std::string_view Program = "larviks-series";
// Distinct, so that a script tells rejected lines from a broken pipeline.
constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;
constexpr int ExitFailed = 3;

// Messages are UTF-8 inside and in the locale's encoding on the terminal.
void Complain(std::string_view message) {
  std::string line(Program);
  line.append(": ").append(message).append("\n");
  WriteFully(2, Utf8ToLocale(line));
}

int UsageError(std::string_view message) {
  Complain(message);
  WriteFully(2,
             Utf8ToLocale(Format(Tr("Try '%s --help' for more information."), {Program}) + "\n"));
  return ExitUsage;
}

// Help and version: a failed write is the one error there.
int Print(std::string_view text) {
  const int error = WriteFully(1, Utf8ToLocale(text));
  if (error == 0) return 0;
  Complain(Format(Tr("write error: %s"), {ErrorText(error)}));
  return ExitFailed;
}

// The options, as getopt_long reads them and as --help lists them.
struct TOption {
  char Short;  // 0: a long name only
  const char* Long;
  const char* Value;  // the value's name in --help; none for a flag
  const char* Description;
  int Id;  // what getopt_long gives for it
};
enum : int { VersionId = 256, AnyPairId, UniqueId, NoHeaderId, CrlfId, IgnoreRejectedId };
constexpr std::array<TOption, 13> Options = {{
    {'a', "all", nullptr, N_("every pair of two capitals, АА to ЯЯ (1,024 pairs)"), 'a'},
    {'l', "lowercase", nullptr, N_("write the prefix and the third letters small"), 'l'},
    {'n', "no-commas", nullptr, N_("separate text entries by a space instead of \", \""), 'n'},
    {'f', "format", "FORMAT", N_("text (the default), list, csv, tsv, json or sql"), 'f'},
    {'k', "kind", "KIND", N_("state or private: write that list alone"), 'k'},
    {'e', "encoding", "ENCODING",
     N_("of standard input and output: utf-8 (the default) or windows-1251"), 'e'},
    {0, "any-pair", nullptr, N_("take any two characters as a pair, as the window does"),
     AnyPairId},
    {0, "unique", nullptr, N_("write the series of each prefix once"), UniqueId},
    {0, "no-header", nullptr, N_("leave out the header row of csv and tsv"), NoHeaderId},
    {0, "crlf", nullptr, N_("end lines with CR LF, for Windows (csv always does)"), CrlfId},
    {0, "ignore-rejected", nullptr, N_("exit with 0 when lines were only rejected"),
     IgnoreRejectedId},
    {'h', "help", nullptr, N_("display this help and exit"), 'h'},
    {0, "version", nullptr, N_("output version information and exit"), VersionId},
}};

// GNU-style help, its option lines made from the options getopt_long reads;
// help2man makes the manual page from the English one.
std::string HelpText() {
  std::string help =
      Tr("Usage: larviks-series [OPTION]... [PAIR]...\n"
         "Write the Soviet number-plate series of each PAIR of letters: the 28 state\n"
         "series that begin with it and the 27 private series that end with it, as\n"
         "the Larviks window lists them, normalised in the same way.\n"
         "\n"
         "With no PAIR, or when PAIR is -, read pairs from standard input, one a line.\n"
         "\n"
         "Options:\n");
  for (const TOption& option : Options) {
    std::string names = "  ";
    if (option.Short != 0) names.append("-").append(1, option.Short).append(", ");
    if (names.size() == 2) names += "    ";
    names.append("--").append(option.Long);
    if (option.Value != nullptr) names.append("=").append(option.Value);
    names.resize(std::max<std::size_t>(names.size() + 2, 27), ' ');
    help += names + Tr(option.Description) + "\n";
  }
  help +=
      Tr("\n"
         "A pair is two Cyrillic letters А–Я or а–я, in any case; spaces and tabs\n"
         "around it are dropped, and blank lines are skipped. Any other line or\n"
         "argument is reported with its number and the reason, and skipped; after\n"
         "ten of one kind the rest are only counted. --any-pair takes any two\n"
         "characters that Windows-1251 has, as the window does. Control characters\n"
         "are refused either way.\n"
         "\n"
         "Formats:\n"
         "  text   for each pair two lines: its state series, then its private series\n"
         "  list   one series a line\n"
         "  csv    RFC 4180 with CRLF line ends: a header pair,prefix,kind,series, then\n"
         "         one row per series, 55 a pair in list order; kind is state or private\n"
         "  tsv    the same rows separated by tabs; a backslash, tab, CR or LF written\n"
         "         as \\\\, \\t, \\r or \\n, as PostgreSQL's and MySQL's text formats expect\n"
         "  json   JSON Lines, one object a pair: {\"pair\": ..., \"prefix\": ...,\n"
         "         \"state\": [28 series], \"private\": [27 series]}\n"
         "  sql    one transaction: CREATE TABLE IF NOT EXISTS series, then an INSERT\n"
         "         a pair that adds no row twice; for SQLite and PostgreSQL\n"
         "--no-commas changes only the text format. With windows-1251, standard\n"
         "input is read in that code page and text, list, csv and tsv are written in\n"
         "it; JSON stays ASCII, every other character written as \\uXXXX, and SQL\n"
         "UTF-8. Arguments are read in the locale's encoding.\n"
         "\n"
         "Exit status:\n"
         "  0  every line and argument was a pair, and every series was written\n"
         "  1  some lines or arguments were rejected; the others were written\n"
         "  2  the command line was wrong; nothing was written\n"
         "  3  reading or writing failed\n"
         "With --ignore-rejected, rejected lines give 0 as well.\n"
         "\n"
         "Examples:\n"
         "  $ larviks-series МО\n"
         "  $ printf 'мо\\nМ1\\n' | larviks-series -l -f json\n"
         "  $ larviks-series --all -f sql | sqlite3 plates.db\n");
  return help;
}

// The messages of rejected lines and arguments: a handful of each kind, then
// a count, so that a file of ten million bad lines gives a few lines to read.
class TReport {
 public:
  static constexpr std::size_t Shown = 10;

  explicit TReport(TOutput& output) : Output_(output) {}

  void Reject(std::string_view where, const TVerdict& verdict, bool line,
              std::string_view reason = {}) {
    ++Rejected_;
    if (line && verdict.Kind == TRejection::InvalidUtf8) ++InvalidUtf8Lines_;
    std::size_t& shown = ShownOfKind_[static_cast<std::size_t>(verdict.Kind)];
    if (shown == Shown) {
      ++(line ? MoreLines_ : MoreArguments_);
      return;
    }
    ++shown;
    Output_.Flush();  // the lines before it reach the reader before the message
    Complain(Format(Tr("%1$s: %2$s"), {where, reason.empty() ? Explain(verdict) : reason}));
  }
  void Line() { ++Lines_; }
  // A line that is no UTF-8 but a pair in Windows-1251.
  void Cp1251Pair() { ++Cp1251Pairs_; }

  // The counts of what was not shown, and a hint when most lines were not
  // UTF-8 and would be pairs in Windows-1251.
  void Finish(TEncoding encoding) const {
    if (MoreLines_ != 0)
      Complain(Format(TrN("…and %s more line rejected", "…and %s more lines rejected", MoreLines_),
                      {Grouped(MoreLines_)}));
    if (MoreArguments_ != 0)
      Complain(Format(
          TrN("…and %s more argument rejected", "…and %s more arguments rejected", MoreArguments_),
          {Grouped(MoreArguments_)}));
    if (encoding == TEncoding::Utf8 && InvalidUtf8Lines_ * 2 > Lines_ &&
        Cp1251Pairs_ * 2 > InvalidUtf8Lines_)
      Complain(
          Tr("most lines are not UTF-8: if the input is in Windows-1251, "
             "try -e windows-1251"));
  }

  bool Rejected() const { return Rejected_ != 0; }

 private:
  TOutput& Output_;
  std::array<std::size_t, static_cast<std::size_t>(TRejection::Count)> ShownOfKind_{};
  std::uint64_t Rejected_ = 0, MoreLines_ = 0, MoreArguments_ = 0;
  std::uint64_t Lines_ = 0, InvalidUtf8Lines_ = 0, Cp1251Pairs_ = 0;
};

class TRun {
 public:
  TRun(TSeriesWriter& writer, TOutput& output, TReport& report, TEncoding encoding, bool anyPair)
      : Writer_(writer), Output_(output), Report_(report), Encoding_(encoding), AnyPair_(anyPair) {}

  // An argument, in the locale's encoding.
  void Argument(std::size_t number, std::string_view text) {
    const std::string where = Format(Tr("argument %s"), {std::to_string(number)});
    std::string utf8;
    if (!LocaleToUtf8(text, utf8)) {
      Report_.Reject(where, {TRejection::InvalidUtf8}, false,
                     Tr("not valid in the locale's encoding"));
      return;
    }
    TVerdict verdict = CheckPair(utf8, TEncoding::Utf8, AnyPair_, Pair_);
    if (verdict.Kind == TRejection::Blank) verdict = {TRejection::Length};  // no characters
    if (verdict.Kind == TRejection::None)
      Writer_.WritePair({Pair_.data(), Pair_.size()});
    else
      Report_.Reject(where, verdict, false);
  }

  // Standard input, one pair a line; false on a read error.
  bool Input() {
    TLineReader reader(0, Output_);
    TLineReader::TLine line;
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    const auto where = [&] { return Format(Tr("line %s"), {std::to_string(reader.Number())}); };
    while (!Failed() && reader.Next(line)) {
      // A byte-order mark that Windows editors write, also where cat joined files.
      if (Encoding_ == TEncoding::Utf8 && line.Text.starts_with(Bom))
        line.Text.remove_prefix(Bom.size());
      if (line.Text.empty() && !line.TooLong) continue;
      if (line.TooLong) {
        Report_.Line();
        Report_.Reject(where(), {TRejection::TooLong, 0, TLineReader::MaxLine}, true);
        continue;
      }
      const TVerdict verdict = Check(line.Text, reader.Number());
      if (verdict.Kind == TRejection::Blank) continue;
      Report_.Line();
      if (verdict.Kind == TRejection::None) {
        Writer_.WritePair({Pair_.data(), Pair_.size()});
        continue;
      }
      TPair unused{};
      if (verdict.Kind == TRejection::InvalidUtf8 &&
          CheckPair(line.Text, TEncoding::Windows1251, AnyPair_, unused).Kind == TRejection::None)
        Report_.Cp1251Pair();
      Report_.Reject(where(), verdict, true);
    }
    if (reader.Error() != 0) {
      Output_.Flush();
      Complain(Format(Tr("read error: %s"), {ErrorText(reader.Error())}));
      return false;
    }
    return true;
  }

  bool Failed() const { return Output_.Error() != 0; }

 private:
  TVerdict Check(std::string_view text, std::size_t number) {
    // Notepad's "Unicode": every line would be rejected for its NULs, and
    // none would say why.
    if (number == 1 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) &&
        (Encoding_ == TEncoding::Utf8 || text.find('\0') != std::string_view::npos))
      return {TRejection::Utf16};
    return CheckPair(text, Encoding_, AnyPair_, Pair_);
  }

  TSeriesWriter& Writer_;
  TOutput& Output_;
  TReport& Report_;
  TEncoding Encoding_;
  bool AnyPair_;
  TPair Pair_{};
};

// Format and encoding names in any case, as the ASCII names they are.
std::string Lower(std::string_view value) {
  std::string lower(value);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool ParseFormat(std::string_view value, TFormat& format) {
  constexpr std::array<std::pair<std::string_view, TFormat>, 6> Names = {{{"text", TFormat::Text},
                                                                          {"list", TFormat::List},
                                                                          {"csv", TFormat::Csv},
                                                                          {"tsv", TFormat::Tsv},
                                                                          {"json", TFormat::Json},
                                                                          {"sql", TFormat::Sql}}};
  const std::string v = Lower(value);
  const auto* known = std::ranges::find(Names, v, &std::pair<std::string_view, TFormat>::first);
  if (known == Names.end()) return false;
  format = known->second;
  return true;
}

bool ParseEncoding(std::string_view value, TEncoding& encoding) {
  const std::string v = Lower(value);
  if (v == "utf-8" || v == "utf8")
    encoding = TEncoding::Utf8;
  else if (v == "windows-1251" || v == "cp1251")
    encoding = TEncoding::Windows1251;
  else
    return false;
  return true;
}

bool ParseKind(std::string_view value, TKind& kind) {
  const std::string v = Lower(value);
  if (v == "state")
    kind = TKind::State;
  else if (v == "private")
    kind = TKind::Private;
  else
    return false;
  return true;
}

struct TCommandLine {
  bool All = false, Lowercase = false, NoCommas = false, Help = false, Version = false;
  bool AnyPair = false, Unique = false, NoHeader = false, Crlf = false, IgnoreRejected = false;
  std::string_view Format = "text", Encoding = "utf-8", Kind;
  std::vector<std::string_view> Pairs;
};

// An option's name or value, from the command line, for a message.
std::string Quoted(std::string_view text) { return LocaleToUtf8OrAsIs(text); }

// Reads the options; gives the usage error's message, empty when there is none.
// getopt_long's own messages are off: these are worded as the other messages are.
std::string ParseCommandLine(int argc, char** argv, TCommandLine& line) {
  std::string shortOptions = ":";  // ':' tells a missing value from an unknown option
  std::vector<option> longOptions;
  for (const TOption& o : Options) {
    if (o.Short != 0) shortOptions.append(1, o.Short).append(o.Value != nullptr ? ":" : "");
    longOptions.push_back(
        {o.Long, o.Value != nullptr ? required_argument : no_argument, nullptr, o.Id});
  }
  longOptions.push_back({});
  opterr = 0;
  const auto unknown = [](std::string_view name) {
    return Format(Tr("unknown option '%s'"), {Quoted(name)});
  };
  for (;;) {
    int index = -1;
    const int id = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), &index);
    if (index >= 0) {
      // getopt_long takes a long name cut short; this program takes the whole
      // name only, so that a name added later never makes an old one ambiguous.
      const bool separate = optarg != nullptr && optarg == argv[optind - 1];
      const std::string_view given = argv[optind - 1 - (separate ? 1 : 0)];
      const std::string_view name = given.substr(2, given.find('=') - 2);
      if (name != longOptions[static_cast<std::size_t>(index)].name) return unknown(name);
    }
    switch (id) {
      case -1:
        for (int i = optind; i < argc; ++i) line.Pairs.emplace_back(argv[i]);
        return {};
      case 'a':
        line.All = true;
        break;
      case 'l':
        line.Lowercase = true;
        break;
      case 'n':
        line.NoCommas = true;
        break;
      case 'f':
        line.Format = optarg;
        break;
      case 'k':
        line.Kind = optarg;
        break;
      case 'e':
        line.Encoding = optarg;
        break;
      case 'h':
        line.Help = true;
        break;
      case VersionId:
        line.Version = true;
        break;
      case AnyPairId:
        line.AnyPair = true;
        break;
      case UniqueId:
        line.Unique = true;
        break;
      case NoHeaderId:
        line.NoHeader = true;
        break;
      case CrlfId:
        line.Crlf = true;
        break;
      case IgnoreRejectedId:
        line.IgnoreRejected = true;
        break;
      case ':':  // only the last argument can lack its value: that is the option
        return Format(Tr("missing value after '%s'"), {Quoted(argv[argc - 1])});
      default: {
        // A flag's own id: its long name was given a value.
        const auto* known = std::ranges::find(Options, optopt, &TOption::Id);
        if (optopt != 0 && known != Options.end())
          return Format(Tr("unexpected value after '--%s'"), {known->Long});
        if (optopt != 0) return unknown(std::string(1, static_cast<char>(optopt)));
        // An unknown long option: the argument just read, without its dashes and value.
        const std::string_view given = argv[optind - 1];
        return unknown(given.substr(2, given.find('=') - 2));
      }
    }
  }
}

// Where the translations are: share/locale beside the program's bin/, so that
// the build tree and any installed prefix find their own.
std::string LocaleFolder() {
  const std::string folder = ProgramFolder();
  return folder.empty() ? std::string(LARVIKS_LOCALEDIR)
                        : folder + "/" + LARVIKS_LOCALEDIR_FROM_BINDIR;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  TWindowsConsole console(argc, argv);
  console.UseCodePage(65001);
#endif
  EndQuietlyOnClosedOutput();
  UseEnvironmentLocale();
  UseCatalogue(LocaleFolder());

  TCommandLine line;
  if (const std::string error = ParseCommandLine(argc, argv, line); !error.empty())
    return UsageError(error);
  if (line.Help) return Print(HelpText());
  if (line.Version) return Print("larviks-series " LARVIKS_VERSION "\n");

  TFormat format = TFormat::Text;
  TEncoding encoding = TEncoding::Utf8;
  TLayout layout;
  if (!ParseFormat(line.Format, format))
    return UsageError(Format(Tr("invalid format '%s': text, list, csv, tsv, json or sql"),
                             {Quoted(line.Format)}));
  if (!ParseEncoding(line.Encoding, encoding))
    return UsageError(
        Format(Tr("invalid encoding '%s': utf-8 or windows-1251"), {Quoted(line.Encoding)}));
#ifdef _WIN32
  if (encoding == TEncoding::Windows1251) console.UseCodePage(1251);
#endif
  if (!line.Kind.empty() && !ParseKind(line.Kind, layout.Kind))
    return UsageError(Format(Tr("invalid kind '%s': state or private"), {Quoted(line.Kind)}));
  if (line.All && !line.Pairs.empty()) return UsageError(Tr("--all takes no pairs"));
  layout.Header = !line.NoHeader;
  layout.Unique = line.Unique;
  layout.Crlf = line.Crlf;

  TOutput output(1);
  TSeriesWriter writer(output, format, encoding, {line.Lowercase, line.NoCommas}, layout);
  TReport report(output);
  TRun run(writer, output, report, encoding, line.AnyPair);
  writer.WriteHeader();
  bool readOk = true;
  if (line.All) {
    for (int first = 0xC0; first <= 0xDF && !run.Failed(); ++first) {
      for (int second = 0xC0; second <= 0xDF; ++second)
        writer.WritePair(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
  } else if (line.Pairs.empty()) {
    readOk = run.Input();
  } else {
    for (std::size_t i = 0; i < line.Pairs.size() && !run.Failed(); ++i) {
      if (line.Pairs[i] == "-")
        readOk = run.Input() && readOk;
      else
        run.Argument(i + 1, line.Pairs[i]);
    }
  }
  // An input cut short by an error is not committed: SQL then loads nothing.
  if (readOk) writer.WriteFooter();
  output.Flush();
  report.Finish(encoding);
  if (output.Error() != 0) {
    Complain(Format(Tr("write error: %s"), {ErrorText(output.Error())}));
    return ExitFailed;
  }
  if (!readOk) return ExitFailed;
  return report.Rejected() && !line.IgnoreRejected ? ExitRejected : 0;
}
