// larviks-series: the state and private series of many pairs at once, in the
// window's list form or as CSV, TSV or JSON Lines, for scripts and databases.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/Formats.h"
#include "cli/Streams.h"
#include "core/Series.h"
#include "core/Windows1251.h"

namespace {

constexpr std::string_view Program = "larviks-series";
constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;

// Arguments pass through Qt as Latin-1: every byte stands for itself, so a
// pair reaches the program as the bytes it was given, in either encoding.
QString FromBytes(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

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

struct TOptions {
  QCommandLineOption All{{"a", "all"}, "every pair of two capitals, АА to ЯЯ (1,024 pairs)"};
  QCommandLineOption Lowercase{{"l", "lowercase"}, "write the prefix and the third letters small"};
  QCommandLineOption NoCommas{{"n", "no-commas"},
                              "separate text entries by a space instead of \", \""};
  QCommandLineOption Format{
      {"f", "format"}, "text (the default), csv, tsv or json", "FORMAT", "text"};
  QCommandLineOption Encoding{{"e", "encoding"},
                              "of input and output: utf-8 (the default) or windows-1251",
                              "ENCODING",
                              "utf-8"};
  QCommandLineOption Help{{"h", "help"}, "display this help and exit"};
  QCommandLineOption Version{QStringList{"version"}, "output version information and exit"};

  QList<const QCommandLineOption*> List() const {
    return {&All, &Lowercase, &NoCommas, &Format, &Encoding, &Help, &Version};
  }
};

// GNU-style help, its option lines made from the options the parser reads;
// help2man makes the manual page from it.
std::string HelpText(const TOptions& options) {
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
  for (const QCommandLineOption* option : options.List()) {
    std::string names = "  ";
    for (const QString& name : option->names()) {
      if (name.size() == 1) names.append("-").append(name.toStdString()).append(", ");
    }
    if (names.size() == 2) names += "    ";
    names.append("--").append(option->names().constLast().toStdString());
    if (!option->valueName().isEmpty()) names.append("=").append(option->valueName().toStdString());
    names.resize(std::max<std::size_t>(names.size() + 2, 27), ' ');
    help += names + option->description().toStdString() + "\n";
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
  TUtf8Decoded decoded;
  if (encoding == TEncoding::Utf8)
    decoded = Cp1251FromUtf8(text);
  else
    decoded.Bytes = text;  // in Windows-1251 every byte is a character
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

bool ParseFormat(const QString& value, TFormat& format) {
  const QString v = value.toLower();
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

bool ParseEncoding(const QString& value, TEncoding& encoding) {
  const QString v = value.toLower();
  if (v == "utf-8" || v == "utf8")
    encoding = TEncoding::Utf8;
  else if (v == "windows-1251" || v == "cp1251")
    encoding = TEncoding::Windows1251;
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that stops early (| head) ends the program quietly, as it ends cat.
  std::signal(SIGPIPE, SIG_DFL);

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << FromBytes(argv[i]);
  const TOptions options;
  QCommandLineParser parser;
  for (const QCommandLineOption* option : options.List()) parser.addOption(*option);
  parser.addPositionalArgument("PAIR", "two characters");
  if (!parser.parse(arguments)) {
    // Qt says "Unknown option 'x'."; GNU tools say it in lower case without the full stop.
    std::string message = ToBytes(parser.errorText());
    if (!message.empty() && message.back() == '.') message.pop_back();
    if (!message.empty()) message[0] = static_cast<char>(std::tolower(message[0]));
    return UsageError(message);
  }
  if (parser.isSet(options.Help)) return Print(HelpText(options));
  if (parser.isSet(options.Version)) return Print("larviks-series " LARVIKS_VERSION "\n");

  TFormat format = TFormat::Text;
  TEncoding encoding = TEncoding::Utf8;
  const QString formatValue = parser.value(options.Format);
  const QString encodingValue = parser.value(options.Encoding);
  if (!ParseFormat(formatValue, format))
    return UsageError("invalid format '" + ToBytes(formatValue) + "': text, csv, tsv or json");
  if (!ParseEncoding(encodingValue, encoding))
    return UsageError("invalid encoding '" + ToBytes(encodingValue) + "': utf-8 or windows-1251");
  const QStringList pairs = parser.positionalArguments();
  const bool all = parser.isSet(options.All);
  if (all && !pairs.isEmpty()) return UsageError("--all takes no pairs");

  TOutput output(1);
  TSeriesWriter writer(output, format, encoding,
                       {parser.isSet(options.Lowercase), parser.isSet(options.NoCommas)});
  TRun run(writer, output, encoding);
  writer.WriteHeader();
  bool readOk = true;
  if (all) {
    for (int first = 0xC0; first <= 0xDF && !run.Failed(); ++first) {
      for (int second = 0xC0; second <= 0xDF; ++second)
        writer.WritePair(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
  } else if (pairs.isEmpty()) {
    readOk = run.Input();
  } else {
    for (qsizetype i = 0; i < pairs.size() && !run.Failed(); ++i) {
      if (pairs[i] == "-") {
        readOk = run.Input() && readOk;
      } else {
        run.Pair(ToBytes(pairs[i]), [i] { return "argument " + std::to_string(i + 1); });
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
