// Windows-1251, the single-byte code page of the series logic, to and from
// Unicode (UTF-8 and UTF-16); and UTF-8 itself, decoded and encoded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The encodings that text comes in and goes out in.
enum class TEncoding : unsigned char { Utf8, Windows1251 };

// The byte of a character; '?' where the code page has none, as in an ANSI edit box.
unsigned char Cp1251Code(char32_t character);

// The character of a byte. 0x98 has none in the code page and keeps its C1
// code point, so every byte survives the way there and back.
char16_t Cp1251Char(unsigned char byte);

// A lone surrogate, and a pair standing for a character beyond 16 bits, each
// become one '?'.
std::string Cp1251FromUtf16(std::u16string_view text);
std::u16string Cp1251ToUtf16(std::string_view bytes);

std::string Cp1251ToUtf8(std::string_view bytes);

struct TUtf8Decoded {
  std::string Bytes;                     // one byte per character, '?' where none
  std::size_t Unmapped = 0;              // characters that became '?'
  std::optional<std::size_t> Malformed;  // offset of the first invalid sequence
};

// Strict UTF-8: overlong forms, surrogates, code points beyond U+10FFFF,
// truncated sequences and stray continuation bytes are invalid. Decoding stops
// at the first one; `Bytes` then holds what came before it.
TUtf8Decoded Cp1251FromUtf8(std::string_view utf8);

struct TUtf32Decoded {
  std::u32string Chars;
  std::optional<std::size_t> Malformed;  // offset of the first invalid sequence
};

// One character of strict UTF-8 at `pos`, which it moves past it; nothing for
// an invalid sequence, `pos` left where it began.
std::optional<char32_t> DecodeUtf8Char(std::string_view utf8, std::size_t& pos);

// The characters of strict UTF-8, as Cp1251FromUtf8 reads it.
TUtf32Decoded DecodeUtf8(std::string_view utf8);

// A code point in UTF-8 (one to four bytes).
std::string EncodeUtf8(char32_t character);
