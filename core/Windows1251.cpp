#include "core/Windows1251.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Bytes 0x80 to 0xBF; from 0xC0 on, А..я follow U+0410 in byte order.
// clang-format off
constexpr std::array<char16_t, 64> High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

constexpr char32_t CyrillicA = 0x0410;
constexpr unsigned char Unmapped = '?';

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char16_t CharOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return High[byte - 0x80];
  return static_cast<char16_t>(CyrillicA + (byte - 0xC0));
}

constexpr TCharForms Utf8Forms = [] {
  TCharForms forms{};
  for (std::size_t b = 0; b < forms.size(); ++b) {
    const char16_t c = CharOf(static_cast<unsigned char>(b));
    auto& f = forms[b];
    if (c < 0x80) {
      f = {static_cast<char>(c), 0, 0, 1};
    } else if (c < 0x800) {
      f = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0, 2};
    } else {
      f = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F)), 3};
    }
  }
  return forms;
}();

constexpr TCharForms BytesForms = [] {
  TCharForms forms{};
  for (std::size_t b = 0; b < forms.size(); ++b) forms[b] = {static_cast<char>(b), 0, 0, 1};
  return forms;
}();

// What LetterFormLength promises.
constexpr bool LettersOfOneLength(const TCharForms& forms) {
  for (std::size_t b = 0xC0; b < forms.size(); ++b)
    if (forms[b][3] != forms[0xC0][3] || forms[b][3] > 2) return false;
  return true;
}
static_assert(LettersOfOneLength(BytesForms) && LettersOfOneLength(Utf8Forms));

// One character from `text` at `pos`, advancing `pos` past it; nothing for an
// invalid sequence, `pos` left where it began.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80;   // the second byte's range narrows for overlongs,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  if (text.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  pos += length;
  return c;
}

}  // namespace

unsigned char Cp1251Code(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= CyrillicA && c < CyrillicA + 64)
    return static_cast<unsigned char>(0xC0 + (c - CyrillicA));
  for (std::size_t i = 0; i < High.size(); ++i)
    if (High[i] == c) return static_cast<unsigned char>(0x80 + i);
  return Unmapped;
}

char16_t Cp1251Char(unsigned char byte) { return CharOf(byte); }

std::string Cp1251FromUtf16(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) ++i;
    bytes += static_cast<char>(pair || IsSurrogate(c) ? Unmapped : Cp1251Code(c));
  }
  return bytes;
}

std::u16string Cp1251ToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    text[i] = Cp1251Char(static_cast<unsigned char>(bytes[i]));
  return text;
}

const TCharForms& Cp1251Forms() { return BytesForms; }
const TCharForms& Cp1251Utf8Forms() { return Utf8Forms; }

char* Cp1251PutUtf8(char* out, std::string_view bytes) { return PutForms(out, bytes, Utf8Forms); }

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string text(bytes.size() * 3 + 1, '\0');
  text.resize(static_cast<std::size_t>(Cp1251PutUtf8(text.data(), bytes) - text.data()));
  return text;
}

char* Cp1251PutFromUtf8(char* out, std::string_view utf8, TUtf8Faults& faults) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, pos);
    if (!c) {
      faults.Malformed = pos;
      break;
    }
    const unsigned char code = Cp1251Code(*c);
    if (code == Unmapped && *c != Unmapped) ++faults.Unmapped;
    *out++ = static_cast<char>(code);
  }
  return out;
}

TUtf8Decoded Cp1251FromUtf8(std::string_view utf8) {
  TUtf8Decoded result;
  result.Bytes.resize(utf8.size());
  result.Bytes.resize(static_cast<std::size_t>(
      Cp1251PutFromUtf8(result.Bytes.data(), utf8, result) - result.Bytes.data()));
  return result;
}
