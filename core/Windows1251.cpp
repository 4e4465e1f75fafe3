/*
 * Converts text between Windows-1251, UTF-16 and UTF-8. Cp1251Char and Cp1251Code map single
 * characters, and the string functions loop over them, with NextUtf8 as the one reader of UTF-8
 * and AppendUtf8 as its one writer. A character that the code page lacks becomes '?' and
 * conversion goes on, while malformed UTF-8 ends it, keeping what was decoded before and the
 * offset of the bad sequence. The only shared data is the constant table.
 */
#include "core/Windows1251.h"

#include <array>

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
// A real question mark has this code too, so a caller that must tell them apart also looks at the
// source character.
constexpr unsigned char Unmapped = '?';

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char16_t CharOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return High[byte - 0x80];
  // For example, 0xE0 gives 0x410 + 0x20 = U+0430, the small а.
  return static_cast<char16_t>(CyrillicA + (byte - 0xC0));
}

// One character from `text` at `pos`, advancing `pos` past it; nothing for an
// invalid sequence, `pos` left where it began.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // `pos` must lie inside the text; the callers' loops test that first.
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80;   // the second byte's range narrows for overlongs,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong ones, and 0xF5
  // upwards would pass U+10FFFF, so all of them fall to the last branch.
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
  // Must come before the loop, which reads up to `length` - 1 bytes past the lead.
  if (text.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return std::nullopt;
    // Each further byte adds six bits: 0xD0 0x90 gives 0x10 << 6 | 0x10 = U+0410.
    c = (c << 6) | (next & 0x3F);
  }
  pos += length;
  return c;
}

// The size of `c` picks one to four bytes, the lead byte's high bits telling how many: U+0410
// becomes 0xD0 0x90.
void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

unsigned char Cp1251Code(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= CyrillicA && c < CyrillicA + 64)
    return static_cast<unsigned char>(0xC0 + (c - CyrillicA));
  // What is left is looked up by value, its index giving the byte: Ё, U+0401, stands at 40, so
  // 0x80 + 40 = 0xA8.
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
    // A surrogate pair is one character, so it yields one '?' and its second half is skipped; a
    // lone surrogate yields one as well. The bound is tested before the next unit is read.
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

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);  // Cyrillic letters take two bytes each
  for (const char b : bytes) AppendUtf8(text, Cp1251Char(static_cast<unsigned char>(b)));
  return text;
}

TUtf8Decoded Cp1251FromUtf8(std::string_view utf8) {
  TUtf8Decoded result;
  result.Bytes.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, pos);
    if (!c) {
      // NextUtf8 leaves `pos` unmoved on failure, so this is the offset, from 0, where the bad
      // sequence begins.
      result.Malformed = pos;
      break;
    }
    const unsigned char code = Cp1251Code(*c);
    // Counts characters lost to '?', but not a question mark that was in the input.
    if (code == Unmapped && *c != Unmapped) ++result.Unmapped;
    result.Bytes += static_cast<char>(code);
  }
  return result;
}

std::optional<char32_t> DecodeUtf8Char(std::string_view utf8, std::size_t& pos) {
  return NextUtf8(utf8, pos);
}

TUtf32Decoded DecodeUtf8(std::string_view utf8) {
  TUtf32Decoded result;
  // Enough for any input, since each character takes at least one byte.
  result.Chars.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, pos);
    if (!c) {
      result.Malformed = pos;
      break;
    }
    result.Chars += *c;
  }
  return result;
}

std::string EncodeUtf8(char32_t character) {
  std::string text;
  AppendUtf8(text, character);
  return text;
}
