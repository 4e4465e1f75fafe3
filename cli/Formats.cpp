#include "Formats.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "Windows1251.h"

namespace {

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// A typed pair and its prefix are at most two bytes, so an entry at most three.
constexpr std::size_t MaxEntry = 3;

// Entry `i` of a list, written into `buffer`.
std::string_view Entry(const TSeriesEntries& entries, std::size_t i,
                       std::array<char, MaxEntry>& buffer) {
  if (entries.EntryLength() > buffer.size()) std::abort();  // a typed pair is two characters
  const char* end = entries.PutEntry(i, buffer.data());
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

char* PutHex4(char* out, unsigned value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = Digits[(value >> shift) & 0xF];
  return out;
}

}  // namespace

void TSeriesWriter::WriteHeader() {
  if (Format_ == TFormat::Csv) Output_.Write("pair,prefix,kind,series\r\n");
  if (Format_ == TFormat::Tsv) Output_.Write("pair\tprefix\tkind\tseries\n");
}

void TSeriesWriter::WritePair(std::string_view pair) {
  const std::string prefix = NormalisePrefix(pair, Options_.Lowercase);
  const TSeriesEntries state = StateSeriesEntries(prefix, Options_.Lowercase);
  const TSeriesEntries priv = PrivateSeriesEntries(prefix, Options_.Lowercase);
  char* out = Output_.Reserve(TOutput::MaxReserve);
  switch (Format_) {
    case TFormat::Text:
      out = PutLists(out, state, priv);
      break;
    case TFormat::Csv:
    case TFormat::Tsv: {
      const char sep = Format_ == TFormat::Csv ? ',' : '\t';
      std::array<char, 64> head{};
      char* h = PutField(head.data(), pair);
      *h++ = sep;
      h = PutField(h, prefix);
      *h++ = sep;
      out = PutRows(out, std::string_view(head.data(), static_cast<std::size_t>(h - head.data())),
                    state, priv);
      break;
    }
    case TFormat::Json:
      out = PutJson(out, pair, prefix, state, priv);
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
    default:  // tabs and line breaks never reach a pair, so TSV needs no escapes
      return PutText(out, bytes);
  }
}

// RFC 4180: a field holding a quote, a comma or a line break is quoted, and
// its quotes are doubled.
char* TSeriesWriter::PutCsvField(char* out, std::string_view bytes) const {
  if (bytes.find_first_of("\",\r\n") == std::string_view::npos) return PutText(out, bytes);
  *out++ = '"';
  for (const char c : bytes) {
    if (c == '"') *out++ = '"';
    out = PutText(out, std::string_view(&c, 1));
  }
  *out++ = '"';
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

char* TSeriesWriter::PutLists(char* out, const TSeriesEntries& state,
                              const TSeriesEntries& priv) const {
  const std::string_view separator = ListSeparator(Options_.NoCommas);
  for (const TSeriesEntries* entries : {&state, &priv}) {
    if (Encoding_ == TEncoding::Windows1251) {
      out = entries->Join(separator, out);
    } else {
      std::array<char, 3 * MaxEntry * 28> list{};
      const char* end = entries->Join(separator, list.data());
      out = Cp1251PutUtf8(out, std::string_view(list.data(), static_cast<std::size_t>(end - list.data())));
    }
    *out++ = '\n';
  }
  return out;
}

char* TSeriesWriter::PutRows(char* out, std::string_view head, const TSeriesEntries& state,
                             const TSeriesEntries& priv) const {
  const bool csv = Format_ == TFormat::Csv;
  const std::string_view end = csv ? "\r\n" : "\n";
  for (const TSeriesEntries* entries : {&state, &priv}) {
    const std::string_view kind = entries == &state ? (csv ? "state," : "state\t")
                                                    : (csv ? "private," : "private\t");
    for (std::size_t i = 0; i < entries->Count(); ++i) {
      out = Put(Put(out, head), kind);
      std::array<char, MaxEntry> entry{};
      out = Put(PutField(out, Entry(*entries, i, entry)), end);
    }
  }
  return out;
}

char* TSeriesWriter::PutJson(char* out, std::string_view pair, std::string_view prefix,
                             const TSeriesEntries& state, const TSeriesEntries& priv) const {
  out = PutField(Put(out, "{\"pair\":"), pair);
  out = PutField(Put(out, ",\"prefix\":"), prefix);
  for (const TSeriesEntries* entries : {&state, &priv}) {
    out = Put(out, entries == &state ? ",\"state\":[" : "],\"private\":[");
    for (std::size_t i = 0; i < entries->Count(); ++i) {
      if (i != 0) *out++ = ',';
      std::array<char, MaxEntry> entry{};
      out = PutField(out, Entry(*entries, i, entry));
    }
  }
  return Put(out, "]}\n");
}
