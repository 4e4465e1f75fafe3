// What a pair is and what a series is, and why a text is neither: the strict
// pair (two Cyrillic letters А–Я or а–я, spaces and tabs around them dropped),
// the window's any pair (two characters that Windows-1251 has), and the rule's
// inverse, a series (МОА, моа, аМО) back to its pair and kind. Control
// characters are refused everywhere: databases cut values at NUL or reject them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/Windows1251.h"

// Why a text is no pair or no series; each front-end words the reasons.
enum class TRejection : unsigned char {
  None,
  Blank,            // nothing but spaces and tabs
  Utf16,            // set by readers: the input starts with a UTF-16 byte-order mark
  InvalidUtf8,      // Position: the byte
  TooLong,          // set by readers: over Length bytes, never kept
  Length,           // Length characters; Position and Character: the first that is no letter
  Control,          // Position and Character: the first control character
  NoWindows1251,    // an any pair: a character that the code page lacks
  Latin,            // a Latin letter that looks like a Cyrillic one (CyrillicLookAlike)
  NotALetter,       // a digit, a space, another Latin letter, punctuation...
  Yo,               // Ё or ё, which no series uses
  NoThirdLetter,    // a series whose last letter ends no state series (Ё, Й, Ъ, Ы, Ь)
  NoLeadingLetter,  // a series whose small first letter begins no private series
  Case,             // a series whose letters' cases fit neither kind (МоА, аМо)
  Count
};

// The longest line or text that is checked, in bytes: a longer one is refused
// as TooLong, however long, without being decoded or kept.
inline constexpr std::size_t MaxCheckedBytes = 256;

struct TVerdict {
  TRejection Kind = TRejection::None;
  std::size_t Position = 0;  // from 1: a character, or for invalid UTF-8 a byte
  std::size_t Length = 0;    // in characters
  char32_t Character = 0;
};

// A pair's two Windows-1251 bytes.
using TPair = std::array<char, 2>;

// Checks one line or argument in `encoding`; gives the pair when it is one.
// Positions count from the start of the text, spaces before the pair included.
TVerdict CheckPair(std::string_view text, TEncoding encoding, bool anyPair, TPair& pair);

enum class TSeriesKind : unsigned char { State, Private };

// A kind as tables and columns name it.
constexpr std::string_view SeriesKindName(TSeriesKind kind) {
  return kind == TSeriesKind::State ? "state" : "private";
}

struct TSeries {
  TSeriesKind Kind = TSeriesKind::State;
  TPair Pair{};                   // its two letters, capitals, as a pair of --all gives it
  std::array<char, 3> Letters{};  // the series itself, as written, in Windows-1251
};

// The inverse of the rule, for a text cleaned as a strict pair is: three
// letters, capitals (МОА) or small (моа) ending in a third letter for a state
// series, or a small leading letter and two capitals (аМО) for a private one.
TVerdict CheckSeries(std::string_view text, TEncoding encoding, TSeries& series);

// A control character, C0 or C1, DEL among them.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A Cyrillic letter of a pair or a series, А to я (Ё and ё are none).
constexpr bool IsCyrillicLetter(char32_t c) { return c >= 0x410 && c <= 0x44F; }

// The Latin letters that a Cyrillic one looks like: the twelve capitals that
// plates share with the Latin alphabet, and the small letters alike in print.
struct TLookAlike {
  char32_t Latin, Cyrillic;
};
inline constexpr std::array<TLookAlike, 19> LookAlikes = {{
    {U'A', U'А'}, {U'B', U'В'}, {U'C', U'С'}, {U'E', U'Е'}, {U'H', U'Н'},
    {U'K', U'К'}, {U'M', U'М'}, {U'O', U'О'}, {U'P', U'Р'}, {U'T', U'Т'},
    {U'X', U'Х'}, {U'Y', U'У'}, {U'a', U'а'}, {U'c', U'с'}, {U'e', U'е'},
    {U'o', U'о'}, {U'p', U'р'}, {U'x', U'х'}, {U'y', U'у'},
}};

// The Cyrillic letter that `latin` looks like; 0 when it looks like none.
char32_t CyrillicLookAlike(char32_t latin);
