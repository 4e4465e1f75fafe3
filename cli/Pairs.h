// What larviks-series takes as a pair. By default two Cyrillic letters А–Я or
// а–я in any case, spaces and tabs around them dropped; with --any-pair any
// two characters that Windows-1251 has, as the window takes them. Control
// characters are refused in both: databases cut values at NUL or reject them.
// Anything else is rejected with the reason in words.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/Encoding.h"

// Why a line or argument is no pair; the message cap counts each kind apart.
enum class TRejection : unsigned char {
  None,
  Blank,          // nothing but spaces and tabs: a blank line, skipped
  Utf16,          // the first line starts with a UTF-16 byte-order mark
  Utf8Bom,        // a UTF-8 byte-order mark read as Windows-1251
  InvalidUtf8,    // Position: the byte
  TooLong,        // over TLineReader::MaxLine bytes, never kept
  Length,         // Length characters; Position and Character: the first that is no letter, if any
  Control,        // Position and Character: the first control character
  No1251Char,     // Position: byte 0x98, which is no character of Windows-1251
  NoWindows1251,  // --any-pair: a character that the code page lacks
  Latin,          // a Latin letter that looks like a Cyrillic one
  NotALetter,     // a digit, a space, another Latin letter, punctuation...
  Yo,             // Ё or ё, which no series uses
  Count
};

struct TVerdict {
  TRejection Kind = TRejection::None;
  std::size_t Position = 0;  // from 1: a character, or for invalid UTF-8 a byte
  std::size_t Length = 0;    // in characters
  char32_t Character = 0;
};

// A pair's two Windows-1251 bytes.
using TPair = std::array<char, 2>;

// Checks one line or argument in `encoding`; gives the pair when it is one.
TVerdict CheckPair(std::string_view text, TEncoding encoding, bool anyPair, TPair& pair);

// The verdict's reason in words, translated: "character 1 is Latin M in place
// of Cyrillic М".
std::string Explain(const TVerdict& verdict);

// A code point in UTF-8.
std::string Utf8(char32_t character);
