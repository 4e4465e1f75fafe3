// larviks-series: the state and private series of many pairs at once, in the
// window's list form or as CSV, TSV, JSON Lines or SQL, for scripts and databases.
#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Formats.h"
#include "cli/Messages.h"
#include "cli/Pairs.h"
#include "cli/Streams.h"
#include "core/Series.h"
#include "core/Windows1251.h"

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
  WriteMessage(2, line);
}

int UsageError(std::string_view message) {
  Complain(message);
  WriteMessage(2, Format(Tr("Try '%s --help' for more information."), {Program}) + "\n");
  return ExitUsage;
}

// Help and version: a failed write is the one error there.
int Print(std::string_view text) {
  const int error = WriteMessage(1, text);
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
enum : int {
  VersionId = 256,
  AnyPairId,
  UniqueId,
  NoHeaderId,
  CrlfId,
  IgnoreRejectedId,
  RejectedId,
  DialectId,
  SeriesLettersId,
  CheckSeriesId
};
constexpr std::array<TOption, 17> Options = {{
    {'a', "all", nullptr, N_("every pair of two capitals, АА to ЯЯ (1,024 pairs)"), 'a'},
    {0, "series-letters", nullptr,
     N_("with --all, the pairs of the 28 letters that series use (784 pairs)"), SeriesLettersId},
    {0, "check-series", nullptr,
     N_("read series, not pairs: write each with its pair and kind, or why it is none"),
     CheckSeriesId},
    {'l', "lowercase", nullptr, N_("write the prefix and the third letters small"), 'l'},
    {'n', "no-commas", nullptr, N_("separate text entries by a space instead of \", \""), 'n'},
    {'f', "format", "FORMAT", N_("text (the default), list, csv, tsv, json or sql"), 'f'},
    {'k', "kind", "KIND", N_("state or private: write that list alone"), 'k'},
    {0, "dialect", "DIALECT",
     N_("of sql: standard (the default; also duckdb), postgresql, sqlite or mysql (also "
        "mariadb)"),
     DialectId},
    {'e', "encoding", "ENCODING",
     N_("of standard input and output: utf-8 (the default) or windows-1251"), 'e'},
    {0, "any-pair", nullptr, N_("take any two characters as a pair, as the window does"),
     AnyPairId},
    {0, "unique", nullptr, N_("write the series of each prefix once"), UniqueId},
    {0, "no-header", nullptr, N_("leave out the header row of csv and tsv"), NoHeaderId},
    {0, "crlf", nullptr, N_("end lines with CR LF, for Windows (csv always does)"), CrlfId},
    {0, "ignore-rejected", nullptr, N_("exit with 0 when lines were only rejected"),
     IgnoreRejectedId},
    {0, "rejected", "FILE",
     N_("write each rejected line to FILE as it was read, with its number and reason"), RejectedId},
    {'h', "help", nullptr, N_("display this help and exit"), 'h'},
    {0, "version", nullptr, N_("output version information and exit"), VersionId},
}};

// The columns a UTF-8 text takes on a terminal: one a character.
std::size_t Columns(std::string_view utf8) { return DecodeUtf8(utf8).Chars.size(); }

// An option line of --help: the names, then the description from column 27,
// wrapped at word breaks so that no line is wider than 79 columns.
std::string Wrapped(std::string names, std::string_view description) {
  constexpr std::size_t Indent = 27, Width = 79;
  std::string text = names.size() + 2 > Indent ? names + "\n" : std::string();
  if (!text.empty()) names.clear();
  names.resize(Indent, ' ');
  std::string line = names;
  bool first = true;
  while (!description.empty()) {
    const std::size_t end = description.find(' ');
    const std::string_view word = description.substr(0, end);
    if (!first && Columns(line) + 1 + Columns(word) > Width) {
      text += line + "\n";
      line.assign(Indent, ' ');
      first = true;
    }
    line.append(first ? "" : " ").append(word);
    first = false;
    description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
  }
  return text + line + "\n";
}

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
    help += Wrapped(names, Tr(option.Description));
  }
  help +=
      Tr("\n"
         "A pair is two Cyrillic letters А–Я or а–я, in any case; spaces and tabs\n"
         "around it are dropped, and blank lines are skipped. Any other line or\n"
         "argument is reported with its number and the reason, and skipped; after\n"
         "ten of one kind the rest are only counted (--rejected keeps every one,\n"
         "a tab-separated row each, in the encoding of -e). --any-pair takes any\n"
         "two characters that Windows-1251 has, as the window does. Control\n"
         "characters are refused either way. A Ctrl-Z on the last line ends the\n"
         "input there.\n"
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
         "         a pair that adds no row twice, as SQLite, PostgreSQL and DuckDB\n"
         "         read it whatever their settings; --dialect=postgresql states the\n"
         "         client encoding, and mysql (MariaDB) keys VARCHAR columns and\n"
         "         uses INSERT IGNORE\n"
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
         "With --ignore-rejected, rejected lines give 0 as well. When no line or\n"
         "argument was a pair, empty or blank input too, the status is 1 all the\n"
         "same and SQL is not committed, so that a load fails rather than leaving\n"
         "an empty table.\n"
         "\n"
         "Examples:\n"
         "  $ larviks-series МО\n"
         "  $ printf 'мо\\nМ1\\n' | larviks-series -l -f json\n"
         "  $ larviks-series --all -f sql | sqlite3 plates.db\n"
         "  $ larviks-series --all -f sql --dialect=mariadb | mariadb plates\n");
  return help;
}

// Text from the command line or the system, for a message: UTF-8, with every
// control character (which could set a terminal's title or clear its screen)
// and every byte that is no UTF-8 written as its code, as pair messages name them.
std::string Printable(std::string_view text) {
  const std::string utf8 = LocaleToUtf8OrAsIs(text);
  constexpr std::string_view Digits = "0123456789ABCDEF";
  const auto hex = [&](std::string_view lead, unsigned value) {
    std::string code(lead);
    for (int shift = value > 0xFF ? 12 : 4; shift >= 0; shift -= 4)
      code += Digits[(value >> shift) & 0xF];
    return "<" + code + ">";
  };
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const std::optional<char32_t> c = DecodeUtf8Char(utf8, i);
    if (!c) {
      out += hex("0x", static_cast<unsigned char>(utf8[i++]));
    } else if (IsControlCharacter(*c)) {
      out += hex("U+00", static_cast<unsigned>(*c));
    } else {
      out.append(utf8, start, i - start);
    }
  }
  return out;
}

// Each rejected line or argument as it was read, a row of tab-separated
// fields: where it came from, its number, the reason, and its text, with a
// backslash, tab, CR and LF escaped as in the tsv format. The file is in the
// encoding of standard input and output, every column: a line's text as it
// was read, an argument's and the reason converted into it.
class TRejectedFile {
 public:
  TRejectedFile(int fd, std::string path, TEncoding encoding)
      : Fd_(fd),
        Output_(std::make_unique<TOutput>(fd)),
        Path_(std::move(path)),
        Encoding_(encoding) {
    Output_->Write("input\tnumber\treason\ttext\n");
  }
  TRejectedFile(const TRejectedFile&) = delete;
  TRejectedFile& operator=(const TRejectedFile&) = delete;
  ~TRejectedFile() { Close(); }
  // `line`: a line of standard input, else an argument in the locale's encoding.
  void Write(bool line, std::size_t number, std::string_view reason, std::string_view text) {
    const auto escaped = [](std::string_view field) {
      std::string out;
      for (const char c : field) {
        constexpr std::string_view Escaped = "\\\t\r\n", Letters = "\\trn";
        if (const std::size_t at = Escaped.find(c); at != std::string_view::npos)
          out.append(1, '\\').append(1, Letters[at]);
        else
          out += c;
      }
      return out;
    };
    std::string converted;
    if (!line && LocaleToUtf8(text, converted)) {
      converted = Encoded(converted);
      text = converted;
    }
    Output_->Write(std::string(line ? "line" : "argument") + "\t" + std::to_string(number) + "\t" +
                   escaped(Encoded(reason)) + "\t" + escaped(text) + "\n");
  }
  // Writes out the rows and closes the file; the errno of a failed write, or 0.
  int Close() {
    if (Fd_ < 0) return Error_;
    Output_->Flush();
    const int closed = CloseFile(Fd_);
    Error_ = Output_->Error() != 0 ? Output_->Error() : closed;
    Fd_ = -1;
    return Error_;
  }
  const std::string& Path() const { return Path_; }

 private:
  // UTF-8 `text` in the file's encoding.
  std::string Encoded(std::string_view text) const {
    return Encoding_ == TEncoding::Utf8 ? std::string(text) : Cp1251FromUtf8(text).Bytes;
  }

  int Fd_;
  int Error_ = 0;
  std::unique_ptr<TOutput> Output_;
  std::string Path_;
  TEncoding Encoding_;
};

// The messages of rejected lines and arguments: a handful of each kind, then
// a count, so that a file of ten million bad lines gives a few lines to read.
class TReport {
 public:
  static constexpr std::size_t Shown = 10;

  TReport(TOutput& output, TRejectedFile* file) : Output_(output), File_(file) {}

  // A rejected line (`line`) or argument, numbered `number`, whose text was `text`.
  void Reject(bool line, std::size_t number, std::string_view text, const TVerdict& verdict,
              std::string_view reason = {}) {
    ++Rejected_;
    if (line) ++RejectedLines_;
    std::size_t& shown = ShownOfKind_[static_cast<std::size_t>(verdict.Kind)];
    if (verdict.Kind == TRejection::Utf16) Utf16Named_ = true;
    const bool show = shown < Shown;
    if (!show) ++(line ? MoreLines_ : MoreArguments_);
    if (!show && File_ == nullptr) return;
    const std::string why(reason.empty() ? Explain(verdict) : std::string(reason));
    if (File_ != nullptr) File_->Write(line, number, why, text);
    if (!show) return;
    ++shown;
    Output_.Flush();  // the lines before it reach the reader before the message
    const std::string where =
        Format(line ? Tr("line %s") : Tr("argument %s"), {std::to_string(number)});
    Complain(Format(Tr("%1$s: %2$s"), {where, why}));
  }
  void Line(std::string_view text) {
    ++Lines_;
    if (text.find('\0') != std::string_view::npos) ++NulLines_;
  }
  // A rejected line that would be a pair in the other encoding.
  void PairInOtherEncoding() { ++OtherEncodingPairs_; }
  // A rejected argument that names a file.
  void FileArgument(std::string_view name) {
    if (FileNamed_.empty()) FileNamed_ = name;
  }

  // The counts of what was not shown, and a hint when most lines would be
  // pairs in the other encoding, or look like UTF-16.
  void Finish(TEncoding encoding) const {
    if (MoreLines_ != 0)
      Complain(Format(TrN("…and %s more line rejected", "…and %s more lines rejected", MoreLines_),
                      {Grouped(MoreLines_)}));
    if (MoreArguments_ != 0)
      Complain(Format(
          TrN("…and %s more argument rejected", "…and %s more arguments rejected", MoreArguments_),
          {Grouped(MoreArguments_)}));
    const bool most = RejectedLines_ * 2 > Lines_ && OtherEncodingPairs_ * 2 > RejectedLines_;
    if (most && encoding == TEncoding::Utf8)
      Complain(
          Tr("most lines are not UTF-8: if the input is in Windows-1251, "
             "try -e windows-1251"));
    if (most && encoding == TEncoding::Windows1251)
      Complain(
          Tr("most lines are pairs in UTF-8: if the input is in UTF-8, "
             "leave out -e windows-1251"));
    if (NulLines_ * 2 > Lines_ && !Utf16Named_)
      Complain(
          Tr("most lines hold NUL bytes: if the input is UTF-16, convert it first "
             "(iconv -f UTF-16 -t UTF-8)"));
    if (!FileNamed_.empty())
      Complain(Format(Tr("'%1$s' is a file: to read its pairs, give it as standard input "
                         "(larviks-series < '%1$s')"),
                      {Printable(FileNamed_)}));
  }

  bool Rejected() const { return Rejected_ != 0; }

 private:
  TOutput& Output_;
  TRejectedFile* File_;
  std::array<std::size_t, static_cast<std::size_t>(TRejection::Count)> ShownOfKind_{};
  std::uint64_t Rejected_ = 0, RejectedLines_ = 0, MoreLines_ = 0, MoreArguments_ = 0;
  std::uint64_t Lines_ = 0, NulLines_ = 0, OtherEncodingPairs_ = 0;
  bool Utf16Named_ = false;
  std::string FileNamed_;
};

class TRun {
 public:
  // `checkSeries`: the lines and arguments are series to check, not pairs.
  TRun(TSeriesWriter& writer, TOutput& output, TReport& report, TEncoding encoding, bool anyPair,
       bool checkSeries)
      : Writer_(writer),
        Output_(output),
        Report_(report),
        Encoding_(encoding),
        AnyPair_(anyPair),
        CheckSeries_(checkSeries) {}

  // An argument, in the locale's encoding.
  void Argument(std::size_t number, std::string_view text) {
    std::string utf8;
    if (CheckSeries_) {
      // As a line: a text longer than a series' column takes is not kept.
      if (text.size() > TLineReader::MaxLine)
        NoSeries(false, number, {}, TEncoding::Utf8,
                 Explain({TRejection::TooLong, 0, TLineReader::MaxLine}, true));
      else if (LocaleToUtf8(text, utf8))
        Classify(false, number, utf8, TEncoding::Utf8);
      else
        NoSeries(false, number, text, TEncoding::Utf8, Tr("not valid in the locale's encoding"));
      return;
    }
    if (!LocaleToUtf8(text, utf8)) {
      Report_.Reject(false, number, text, {TRejection::InvalidUtf8},
                     Tr("not valid in the locale's encoding"));
      return;
    }
    TVerdict verdict = CheckPair(utf8, TEncoding::Utf8, AnyPair_, Pair_);
    if (verdict.Kind == TRejection::Blank) verdict = {TRejection::Length};  // no characters
    if (verdict.Kind == TRejection::None) {
      Write();
      return;
    }
    Report_.Reject(false, number, text, verdict);
    if (IsFile(std::string(text))) Report_.FileArgument(text);
  }

  // Standard input, one pair a line; false on a read error.
  bool Input() {
    TLineReader reader(0, Output_);
    TLineReader::TLine line;
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    while (!Failed() && reader.Next(line)) {
      const std::size_t number = reader.Number();
      // A byte-order mark that Windows editors write, also where cat joined files;
      // dropped once here, and a Windows-1251 reader names it as a reason.
      const bool bom = line.Text.starts_with(Bom);
      const std::string_view unmarked = bom ? line.Text.substr(Bom.size()) : line.Text;
      if (Encoding_ == TEncoding::Utf8) line.Text = unmarked;
      if (line.Text.empty() && !line.TooLong) continue;
      if (CheckSeries_) {
        if (line.TooLong)
          NoSeries(true, number, {}, Encoding_,
                   Explain({TRejection::TooLong, 0, TLineReader::MaxLine}, true));
        else
          Classify(true, number, line.Text, Encoding_);
        continue;
      }
      if (line.TooLong) {
        Report_.Line({});
        Report_.Reject(true, number, {}, {TRejection::TooLong, 0, TLineReader::MaxLine});
        continue;
      }
      const TVerdict verdict = Check(line.Text, number);
      if (verdict.Kind == TRejection::Blank) continue;
      Report_.Line(line.Text);
      if (verdict.Kind == TRejection::None) {
        Write();
        continue;
      }
      // The same line in the other encoding: a pair there is a hint.
      const TEncoding other =
          Encoding_ == TEncoding::Utf8 ? TEncoding::Windows1251 : TEncoding::Utf8;
      TPair unused{};
      if ((Encoding_ == TEncoding::Windows1251 || verdict.Kind == TRejection::InvalidUtf8) &&
          CheckPair(unmarked, other, AnyPair_, unused).Kind == TRejection::None)
        Report_.PairInOtherEncoding();
      // Two reasons that only a Windows-1251 reader gives.
      std::string reason;
      if (bom && Encoding_ == TEncoding::Windows1251)
        reason = Tr("a UTF-8 byte-order mark: the input is UTF-8, leave out -e windows-1251");
      else if (Encoding_ == TEncoding::Windows1251 && verdict.Kind == TRejection::Control &&
               verdict.Character == 0x98)  // the codec keeps the undefined byte as U+0098
        reason = Format(Tr("character %s is byte 0x98, which is no character of Windows-1251"),
                        {std::to_string(verdict.Position)});
      Report_.Reject(true, number, line.Text, verdict, reason);
    }
    if (reader.Error() != 0) {
      Output_.Flush();
      Complain(Format(Tr("read error: %s"), {ErrorText(reader.Error())}));
      return false;
    }
    return true;
  }

  bool Failed() const { return Output_.Error() != 0; }
  std::uint64_t Accepted() const { return Accepted_; }
  std::uint64_t NoSeries() const { return NoSeries_; }

 private:
  // A series to check: written with its pair and kind, or with why it is none.
  void Classify(bool line, std::size_t number, std::string_view text, TEncoding encoding) {
    TSeries series;
    const TVerdict verdict = CheckSeries(text, encoding, series);
    if (verdict.Kind == TRejection::Blank && line) return;
    if (verdict.Kind == TRejection::None) {
      ++Accepted_;
      Writer_.WriteSeries(number, series);
      return;
    }
    NoSeries(line, number, text, encoding, Explain(verdict, true));
  }

  // A line or argument that is no series, its text as Windows-1251 has it:
  // '?' for a character it lacks, a control character or a byte of invalid UTF-8.
  void NoSeries(bool line, std::size_t number, std::string_view text, TEncoding encoding,
                const std::string& reason) {
    ++NoSeries_;
    std::string bytes;
    if (encoding == TEncoding::Utf8) {
      for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = DecodeUtf8Char(text, at);
        bytes += c ? static_cast<char>(Cp1251Code(*c)) : '?';
        if (!c) ++at;
      }
    } else {
      bytes = text;
    }
    for (char& c : bytes)
      if (IsControlCharacter(Cp1251Char(static_cast<unsigned char>(c)))) c = '?';
    const std::string where =
        Format(line ? Tr("line %s") : Tr("argument %s"), {std::to_string(number)});
    Writer_.WriteNoSeries(where, number, bytes, reason);
  }

  void Write() {
    ++Accepted_;
    Writer_.WritePair({Pair_.data(), Pair_.size()});
  }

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
  bool CheckSeries_;
  TPair Pair_{};
  std::uint64_t Accepted_ = 0, NoSeries_ = 0;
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

bool ParseDialect(std::string_view value, TSqlDialect& dialect) {
  constexpr std::array<std::pair<std::string_view, TSqlDialect>, 6> Names = {
      {{"standard", TSqlDialect::Standard},
       {"postgresql", TSqlDialect::PostgreSql},
       {"sqlite", TSqlDialect::Sqlite},
       {"mysql", TSqlDialect::MySql},
       {"mariadb", TSqlDialect::MySql},
       {"duckdb", TSqlDialect::Standard}}};
  const std::string v = Lower(value);
  const auto* known = std::ranges::find(Names, v, &std::pair<std::string_view, TSqlDialect>::first);
  if (known == Names.end()) return false;
  dialect = known->second;
  return true;
}

struct TCommandLine {
  bool All = false, Lowercase = false, NoCommas = false, Help = false, Version = false;
  bool AnyPair = false, Unique = false, NoHeader = false, Crlf = false, IgnoreRejected = false;
  bool SeriesLetters = false, CheckSeries = false;
  std::string_view Format = "text", Encoding = "utf-8", Dialect = "standard";
  std::optional<std::string_view> Kind, Rejected;
  std::vector<std::string_view> Pairs;
};

// Reads the options; gives the usage error's message, empty when there is none.
// getopt_long's own messages are off: these are worded as the other messages are,
// and name each option as it was typed. A long name may be cut short where no
// other begins so, as getopt_long allows.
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
  const auto unknown = [](std::string_view typed) {
    return Format(Tr("unknown option '%s'"), {Printable(typed)});
  };
  for (;;) {
    const int id = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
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
      case RejectedId:
        line.Rejected = optarg;
        break;
      case DialectId:
        line.Dialect = optarg;
        break;
      case SeriesLettersId:
        line.SeriesLetters = true;
        break;
      case CheckSeriesId:
        line.CheckSeries = true;
        break;
      case ':':  // only the last argument can lack its value: that is the option
        return Format(Tr("missing value after '%s'"), {Printable(argv[argc - 1])});
      default: {
        // An unknown short option is the character getopt_long names.
        const bool isShort =
            optopt != 0 && std::ranges::find(Options, optopt, &TOption::Id) == Options.end();
        if (isShort) return unknown(std::string("-") + static_cast<char>(optopt));
        // A long option: the argument just read, without its value.
        const std::string_view given = argv[optind - 1];
        const std::string_view typed = given.substr(0, given.find('='));
        if (optopt != 0) return Format(Tr("unexpected value after '%s'"), {Printable(typed)});
        std::string names;
        for (const TOption& o : Options) {
          if (!std::string_view(o.Long).starts_with(typed.substr(2))) continue;
          names.append(names.empty() ? "" : ", ").append("--").append(o.Long);
        }
        if (names.find(',') != std::string::npos)
          return Format(Tr("ambiguous option '%1$s': %2$s"), {Printable(typed), names});
        return unknown(typed);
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
  HoldStandardDescriptors();
  EndQuietlyOnClosedOutput();
  UseEnvironmentLocale();
  UseCatalogue(LocaleFolder());

  TCommandLine line;
  if (const std::string error = ParseCommandLine(argc, argv, line); !error.empty())
    return UsageError(error);
  if (line.Help) return Print(HelpText());
  if (line.Version) {
    return Print("larviks-series " LARVIKS_VERSION "\n" +
                 Format(Tr("Copyright (C) %s The Larviks developers.\n"
                           "License: MIT <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n"),
                        {LARVIKS_COPYRIGHT_YEAR}));
  }

  TFormat format = TFormat::Text;
  TEncoding encoding = TEncoding::Utf8;
  TLayout layout;
  if (!ParseFormat(line.Format, format))
    return UsageError(Format(Tr("invalid format '%s': text, list, csv, tsv, json or sql"),
                             {Printable(line.Format)}));
  if (!ParseEncoding(line.Encoding, encoding))
    return UsageError(
        Format(Tr("invalid encoding '%s': utf-8 or windows-1251"), {Printable(line.Encoding)}));
#ifdef _WIN32
  if (encoding == TEncoding::Windows1251) console.UseCodePage(1251);
#endif
  if (line.Kind && !ParseKind(*line.Kind, layout.Kind))
    return UsageError(Format(Tr("invalid kind '%s': state or private"), {Printable(*line.Kind)}));
  if (!ParseDialect(line.Dialect, layout.Dialect))
    return UsageError(
        Format(Tr("invalid dialect '%s': standard, postgresql, sqlite, mysql, mariadb or duckdb"),
               {Printable(line.Dialect)}));
  if (line.All && !line.Pairs.empty()) return UsageError(Tr("--all takes no pairs"));
  if (line.SeriesLetters && !line.All) return UsageError(Tr("--series-letters goes with --all"));
  if (line.CheckSeries && (line.All || line.AnyPair))
    return UsageError(Tr("--check-series takes neither --all nor --any-pair"));
  if (line.Rejected && line.Rejected->empty())
    return UsageError(Tr("--rejected needs a file name"));
  layout.Header = !line.NoHeader;
  layout.Unique = line.Unique;
  layout.Crlf = line.Crlf;

  // A file written while it is read, or by two writers at once, is lost: refused
  // before anything is opened for writing.
  const bool readsInput =
      !line.All && (line.Pairs.empty() || std::ranges::count(line.Pairs, "-") != 0);
  const TFileIdentity inputFile = readsInput ? IdentityOf(0) : TFileIdentity{};
  const TFileIdentity outputFile = IdentityOf(1);
  if (SameFile(inputFile, outputFile)) {
    Complain(
        Tr("standard output is the file that standard input reads: it would be "
           "overwritten as it is read"));
    return ExitUsage;
  }
  if (line.Rejected) {
    const TFileIdentity file = IdentityOf(std::string(*line.Rejected));
    const char* clash = SameFile(file, inputFile)
                            ? N_("--rejected='%s' is the file that standard input reads")
                        : SameFile(file, outputFile)
                            ? N_("--rejected='%s' is the file that standard output writes to")
                            : nullptr;
    if (clash != nullptr) {
      Complain(Format(Tr(clash), {Printable(*line.Rejected)}));
      return ExitUsage;
    }
  }

  std::unique_ptr<TRejectedFile> rejected;
  if (line.Rejected) {
    const std::string path(*line.Rejected);
    int error = 0;
    const int fd = OpenForWriting(path, error);
    if (fd < 0) {
      Complain(Format(Tr("cannot write to '%1$s': %2$s"), {Printable(path), ErrorText(error)}));
      return ExitFailed;
    }
    rejected = std::make_unique<TRejectedFile>(fd, path, encoding);
  }

  TOutput output(1);
  TSeriesWriter writer(output, format, encoding, {line.Lowercase, line.NoCommas}, layout);
  TReport report(output, rejected.get());
  TRun run(writer, output, report, encoding, line.AnyPair, line.CheckSeries);
  if (line.CheckSeries)
    writer.WriteCheckHeader();
  else
    writer.WriteHeader();
  bool readOk = true;
  if (line.All) {
    const std::string_view letters = line.SeriesLetters ? SeriesLetters : Capitals;
    for (std::size_t first = 0; first < letters.size() && !run.Failed(); ++first) {
      for (const char second : letters) writer.WritePair(std::string{letters[first], second});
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
  // No pair (no series to check) at all, from empty input, blank lines or only
  // rejections: a load that would succeed with an empty table fails instead, and
  // SQL is not committed, as it is not after an input cut short by an error.
  const bool none =
      !line.All && (line.CheckSeries ? run.Accepted() + run.NoSeries() == 0 : run.Accepted() == 0);
  // The rejected lines are written out first: a load whose rejected lines were lost
  // is not committed either.
  const int rejectedError = rejected ? rejected->Close() : 0;
  if (readOk && !none && rejectedError == 0) writer.WriteFooter();
  output.Flush();
  report.Finish(encoding);
  bool failed = !readOk || rejectedError != 0;
  if (output.Error() != 0) {
    Complain(Format(Tr("write error: %s"), {ErrorText(output.Error())}));
    failed = true;
  }
  if (rejectedError != 0)
    Complain(Format(Tr("%1$s: %2$s"), {Printable(rejected->Path()),
                                       Format(Tr("write error: %s"), {ErrorText(rejectedError)})}));
  if (failed) return ExitFailed;
  if (none) {
    Complain(line.CheckSeries    ? Tr("standard input held no series to check: no row written")
             : report.Rejected() ? Tr("every line and argument was rejected: no series written")
                                 : Tr("standard input held no pair: no series written"));
    return ExitRejected;
  }
  if (line.CheckSeries) return run.NoSeries() != 0 && !line.IgnoreRejected ? ExitRejected : 0;
  if (!report.Rejected()) return 0;
  return line.IgnoreRejected ? 0 : ExitRejected;
}
