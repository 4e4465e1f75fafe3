// Output encodings for larviks-series: the form each Windows-1251 byte takes
// in the output, looked up in a table so that text is written straight into
// its output encoding, a store a character.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/Windows1251.h"

// The form in which a byte is written: up to three bytes, then their count.
using TCharForm = std::array<char, 4>;
using TCharForms = std::array<TCharForm, 256>;
inline std::size_t FormLength(const TCharForm& form) { return static_cast<unsigned char>(form[3]); }
const TCharForms& Cp1251Forms();      // each byte as itself
const TCharForms& Cp1251Utf8Forms();  // each byte's character in UTF-8

// The letters, bytes 0xC0 to 0xFF, have forms of one length in either table
// (one byte, or two): the list writers rely on it to place letters by offset.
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

// Cp1251ToUtf8 into a buffer as PutForms's, without a string for each field; gives the end.
inline char* Cp1251PutUtf8(char* out, std::string_view bytes) {
  return PutForms(out, bytes, Cp1251Utf8Forms());
}
