// Windows-1251, the single-byte code page of the series logic, to and from
// Unicode (UTF-8 and UTF-16).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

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

// The form in which each byte is written: up to three bytes, then their count.
// Tables of forms let text be built straight into its output encoding.
using TCharForm = std::array<char, 4>;
using TCharForms = std::array<TCharForm, 256>;
inline std::size_t FormLength(const TCharForm& form) { return static_cast<unsigned char>(form[3]); }
const TCharForms& Cp1251Forms();      // each byte as itself
const TCharForms& Cp1251Utf8Forms();  // each byte's character in UTF-8

// The letters, bytes 0xC0 to 0xFF, have forms of one length in either table:
// one byte, or two.
inline std::size_t LetterFormLength(const TCharForms& forms) { return FormLength(forms[0xC0]); }

// Writes `bytes` in their forms into a buffer with room for three bytes a
// byte and one more; gives the end.
inline char* PutForms(char* out, std::string_view bytes, const TCharForms& forms) {
  // Four bytes stored whatever the form's length: one store a character, no branch.
  for (const char b : bytes) {
    const TCharForm& form = forms[static_cast<unsigned char>(b)];
    std::memcpy(out, form.data(), form.size());
    out += FormLength(form);
  }
  return out;
}

// Cp1251ToUtf8 into a buffer as PutForms's; gives the end.
char* Cp1251PutUtf8(char* out, std::string_view bytes);

struct TUtf8Faults {
  std::size_t Unmapped = 0;              // characters that became '?'
  std::optional<std::size_t> Malformed;  // offset of the first invalid sequence
};
struct TUtf8Decoded : TUtf8Faults {
  std::string Bytes;  // one byte per character, '?' where none
};

// Strict UTF-8: overlong forms, surrogates, code points beyond U+10FFFF,
// truncated sequences and stray continuation bytes are invalid. Decoding stops
// at the first one; `Bytes` then holds what came before it.
TUtf8Decoded Cp1251FromUtf8(std::string_view utf8);

// Cp1251FromUtf8 into a buffer with room for a byte per byte of `utf8`; gives
// the end of the bytes.
char* Cp1251PutFromUtf8(char* out, std::string_view utf8, TUtf8Faults& faults);
