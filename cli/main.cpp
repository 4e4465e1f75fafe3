// larviks-series: the state and private series of many pairs at once, in the
// window's list form or as CSV, TSV or JSON Lines, for scripts and databases.
#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Formats.h"
#include "cli/Streams.h"
#include "core/Series.h"
#include "core/Windows1251.h"

namespace {

constexpr std::string_view Program = "larviks-series";
constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;

void Complain(std::string_view message) {
  std::string line(Program);
  line.append(": ").append(message).append("\n");
  WriteFully(2, line);
}

int UsageError(std::string_view message) {
  Complain(message);
  std::string line("Try '");
  line.append(Program).append(" --help' for more information.\n");
  WriteFully(2, line);
  return ExitUsage;
}

// Help and version: a failed write is the one error there.
int Print(std::string_view text) {
  const int error = WriteFully(1, text);
  if (error == 0) return 0;
  Complain(std::string("write error: ") + std::strerror(error));
  return ExitRejected;
}

// The options, as getopt_long reads them and as --help lists them.
struct TOption {
  char Short;  // 0: a long name only
  const char* Long;
  const char* Value;  // the value's name in --help; none for a flag
  const char* Description;
  int Id;  // what getopt_long gives for it
};
enum : int { VersionId = 256 };
constexpr std::array<TOption, 7> Options = {{
    {'a', "all", nullptr, "every pair of two capitals, АА to ЯЯ (1,024 pairs)", 'a'},
    {'l', "lowercase", nullptr, "write the prefix and the third letters small", 'l'},
    {'n', "no-commas", nullptr, "separate text entries by a space instead of \", \"", 'n'},
    {'f', "format", "FORMAT", "text (the default), csv, tsv or json", 'f'},
    {'e', "encoding", "ENCODING", "of input and output: utf-8 (the default) or windows-1251", 'e'},
    {'h', "help", nullptr, "display this help and exit", 'h'},
    {0, "version", nullptr, "output version information and exit", VersionId},
}};

// GNU-style help, its option lines made from the options getopt_long reads;
// help2man makes the manual page from it.
std::string HelpText() {
  std::string help =
      "Usage: larviks-series [OPTION]... [PAIR]...\n"
      "Write the Soviet number-plate series of each PAIR of letters: the 28 state\n"
      "series that begin with it and the 27 private series that end with it, as\n"
      "the Larviks window lists them, normalised in the same way.\n"
      "\n"
      "With no PAIR, or when PAIR is -, read pairs from standard input, one a line.\n"
      "A carriage return before a line feed is dropped and blank lines are skipped.\n"
      "\n"
      "Options:\n";
  for (const TOption& option : Options) {
    std::string names = "  ";
    if (option.Short != 0) names.append("-").append(1, option.Short).append(", ");
    if (names.size() == 2) names += "    ";
    names.append("--").append(option.Long);
    if (option.Value != nullptr) names.append("=").append(option.Value);
    names.resize(std::max<std::size_t>(names.size() + 2, 27), ' ');
    help += names + option.Description + "\n";
  }
  help +=
      "\n"
      "Formats:\n"
      "  text   for each pair two lines: its state series, then its private series\n"
      "  csv    RFC 4180 with CRLF line ends: a header pair,prefix,kind,series, then\n"
      "         one row per series, 55 a pair in list order; kind is state or private\n"
      "  tsv    the same rows separated by tabs, with LF line ends\n"
      "  json   JSON Lines, one object a pair: {\"pair\": ..., \"prefix\": ...,\n"
      "         \"state\": [28 series], \"private\": [27 series]}\n"
      "--no-commas changes only the text format. With windows-1251, text, csv and\n"
      "tsv are written in that code page; JSON stays ASCII, every other character\n"
      "written as \\uXXXX.\n"
      "\n"
      "A line or argument that is not two characters, is not valid UTF-8, holds a\n"
      "character that Windows-1251 lacks, a tab or a line break, is reported with\n"
      "its number and skipped; the rest goes on.\n"
      "\n"
      "Exit status:\n"
      "  0  every pair was written\n"
      "  1  some lines or arguments were rejected, or reading or writing failed\n"
      "  2  the command line was wrong\n"
      "\n"
      "Examples:\n"
      "  $ larviks-series МО\n"
      "  $ printf 'мо\\nМ1\\n' | larviks-series -l -f json\n"
      "  $ larviks-series --all -f csv | sqlite3 plates.db '.import --csv /dev/stdin series'\n";
  return help;
}

// A pair's Windows-1251 bytes.
using TPair = std::array<char, 2>;

// Checks one line or argument; gives the pair's Windows-1251 bytes, or the
// reason it is no pair.
bool ReadPair(std::string_view text, TEncoding encoding, TPair& pair, std::string& reason) {
  // A pair's few bytes of UTF-8 decode into a string held inside: no allocation.
  // In Windows-1251 every byte is a character.
  const TUtf8Decoded decoded =
      encoding == TEncoding::Utf8 ? Cp1251FromUtf8(text) : TUtf8Decoded{std::string(text), 0, {}};
  const std::string_view bytes = decoded.Bytes;
  const TUtf8Decoded& faults = decoded;
  if (faults.Malformed) {
    reason = "invalid UTF-8 at byte " + std::to_string(*faults.Malformed + 1);
  } else if (bytes.size() != 2) {
    reason = std::to_string(bytes.size()) + (bytes.size() == 1 ? " character" : " characters") +
             ", not a pair";
  } else if (faults.Unmapped != 0) {
    reason = "a character with no Windows-1251 byte";
  } else if (std::ranges::any_of(bytes,
                                 [](char c) { return c == '\t' || c == '\r' || c == '\n'; })) {
    // No table row or list line can hold them, and the window's one-line box takes neither.
    reason = "a tab or line break in a pair";
  } else {
    std::ranges::copy(bytes, pair.begin());
    return true;
  }
  return false;
}

class TRun {
 public:
  TRun(TSeriesWriter& writer, TOutput& output, TEncoding encoding)
      : Writer_(writer), Output_(output), Encoding_(encoding) {}

  // Writes the series of one line or argument, or says why it has none;
  // `where` names it.
  template <class TWhere>
  void Pair(std::string_view text, const TWhere& where) {
    if (ReadPair(text, Encoding_, Pair_, Reason_)) {
      Writer_.WritePair({Pair_.data(), Pair_.size()});
    } else {
      Reject(where(), Reason_);
    }
  }

  void Reject(std::string_view where, std::string_view reason) {
    Output_.Flush();  // the lines before it reach the reader before the message
    Rejected_ = true;
    Complain(std::string(where) + ": " + std::string(reason));
  }

  // Standard input, one pair a line; false on a read error.
  bool Input() {
    TLineReader reader(0, Output_);
    TLineReader::TLine line;
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    while (!Failed() && reader.Next(line)) {
      const auto where = [&] { return "line " + std::to_string(reader.Number()); };
      if (reader.Number() == 1 && Encoding_ == TEncoding::Utf8 && line.Text.starts_with(Bom))
        line.Text.remove_prefix(Bom.size());  // a byte-order mark that Windows editors write
      if (line.TooLong) {
        Reject(where(), "over " + std::to_string(TLineReader::MaxLine) + " bytes, not a pair");
      } else if (!line.Text.empty()) {
        Pair(line.Text, where);
      }
    }
    if (reader.Error() != 0) {
      Output_.Flush();
      Complain(std::string("read error: ") + std::strerror(reader.Error()));
      return false;
    }
    return true;
  }

  bool Failed() const { return Output_.Error() != 0; }
  bool Rejected() const { return Rejected_; }

 private:
  TSeriesWriter& Writer_;
  TOutput& Output_;
  TEncoding Encoding_;
  TPair Pair_{};
  std::string Reason_;
  bool Rejected_ = false;
};

// Format and encoding names in any case, as the ASCII names they are.
std::string Lower(std::string_view value) {
  std::string lower(value);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool ParseFormat(std::string_view value, TFormat& format) {
  const std::string v = Lower(value);
  if (v == "text")
    format = TFormat::Text;
  else if (v == "csv")
    format = TFormat::Csv;
  else if (v == "tsv")
    format = TFormat::Tsv;
  else if (v == "json")
    format = TFormat::Json;
  else
    return false;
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

struct TCommandLine {
  bool All = false, Lowercase = false, NoCommas = false, Help = false, Version = false;
  std::string_view Format = "text", Encoding = "utf-8";
  std::vector<std::string_view> Pairs;
};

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
  for (;;) {
    int index = -1;
    const int id = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), &index);
    if (index >= 0) {
      // getopt_long takes a long name cut short; this program takes the whole
      // name only, so that a name added later never makes an old one ambiguous.
      const bool separate = optarg != nullptr && optarg == argv[optind - 1];
      const std::string_view given = argv[optind - 1 - (separate ? 1 : 0)];
      const std::string_view name = given.substr(2, given.find('=') - 2);
      if (name != longOptions[static_cast<std::size_t>(index)].name)
        return "unknown option '" + std::string(name) + "'";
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
      case 'e':
        line.Encoding = optarg;
        break;
      case 'h':
        line.Help = true;
        break;
      case VersionId:
        line.Version = true;
        break;
      case ':':  // only the last argument can lack its value: that is the option
        return "missing value after '" + std::string(argv[argc - 1]) + "'";
      default: {
        // A flag's own id: its long name was given a value.
        const auto known = std::ranges::find(Options, optopt, &TOption::Id);
        if (optopt != 0 && known != Options.end())
          return "unexpected value after '--" + std::string(known->Long) + "'";
        if (optopt != 0)
          return "unknown option '" + std::string(1, static_cast<char>(optopt)) + "'";
        // An unknown long option: the argument just read, without its dashes and value.
        const std::string_view given = argv[optind - 1];
        return "unknown option '" + std::string(given.substr(2, given.find('=') - 2)) + "'";
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  EndQuietlyOnClosedOutput();

  TCommandLine line;
  if (const std::string error = ParseCommandLine(argc, argv, line); !error.empty())
    return UsageError(error);
  if (line.Help) return Print(HelpText());
  if (line.Version) return Print("larviks-series " LARVIKS_VERSION "\n");

  TFormat format = TFormat::Text;
  TEncoding encoding = TEncoding::Utf8;
  if (!ParseFormat(line.Format, format))
    return UsageError("invalid format '" + std::string(line.Format) + "': text, csv, tsv or json");
  if (!ParseEncoding(line.Encoding, encoding))
    return UsageError("invalid encoding '" + std::string(line.Encoding) +
                      "': utf-8 or windows-1251");
  if (line.All && !line.Pairs.empty()) return UsageError("--all takes no pairs");

  TOutput output(1);
  TSeriesWriter writer(output, format, encoding, {line.Lowercase, line.NoCommas});
  TRun run(writer, output, encoding);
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
      if (line.Pairs[i] == "-") {
        readOk = run.Input() && readOk;
      } else {
        run.Pair(line.Pairs[i], [i] { return "argument " + std::to_string(i + 1); });
      }
    }
  }
  output.Flush();
  if (output.Error() != 0) {
    Complain(std::string("write error: ") + std::strerror(output.Error()));
    return ExitRejected;
  }
  return run.Rejected() || !readOk ? ExitRejected : 0;
}
