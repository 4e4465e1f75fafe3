#include "core/Checks.h"

#include <string>

#include "core/Series.h"

namespace {

constexpr char32_t CapitalYo = 0x401, SmallYo = 0x451, SmallA = 0x430;

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// The characters of a text and the stretch of them that is checked.
struct TChars {
  std::u32string Chars;
  std::size_t First = 0, Last = 0;

  std::size_t Size() const { return Last - First; }
  char32_t operator[](std::size_t i) const { return Chars[First + i]; }
  std::size_t Position(std::size_t i) const { return First + i + 1; }
};

// Two letters alone, most lines: checked in a few comparisons.
bool QuickPair(std::string_view text, TEncoding encoding, TPair& pair) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  if (encoding == TEncoding::Windows1251) {
    if (text.size() != 2 || b[0] < 0xC0 || b[1] < 0xC0) return false;
    pair = {text[0], text[1]};
    return true;
  }
  const auto letter = [](unsigned char lead, unsigned char next) {
    return (lead == 0xD0 && next >= 0x90 && next <= 0xBF) ||
           (lead == 0xD1 && next >= 0x80 && next <= 0x8F);
  };
  if (text.size() != 4 || !letter(b[0], b[1]) || !letter(b[2], b[3])) return false;
  // U+0410 to U+044F are the bytes 0xC0 to 0xFF, in order.
  const auto byte = [](unsigned char lead, unsigned char next) {
    return static_cast<char>(0xC0 + (((lead & 0x1F) << 6 | (next & 0x3F)) - 0x410));
  };
  pair = {byte(b[0], b[1]), byte(b[2], b[3])};
  return true;
}

// Decodes `text`, drops the spaces and tabs around it when `trim`, and finds
// what makes any text no pair and no series: invalid UTF-8, blankness, a
// control character.
TVerdict Decode(std::string_view text, TEncoding encoding, bool trim, TChars& chars) {
  if (encoding == TEncoding::Utf8) {
    TUtf32Decoded decoded = DecodeUtf8(text);
    if (decoded.Malformed) return {TRejection::InvalidUtf8, *decoded.Malformed + 1};
    chars.Chars = std::move(decoded.Chars);
  } else {
    for (const char b : text) chars.Chars += Cp1251Char(static_cast<unsigned char>(b));
  }
  chars.Last = chars.Chars.size();
  while (trim && chars.First < chars.Last && IsSpace(chars.Chars[chars.First])) ++chars.First;
  while (trim && chars.Last > chars.First && IsSpace(chars.Chars[chars.Last - 1])) --chars.Last;
  if (trim && chars.Size() == 0) return {TRejection::Blank};
  for (std::size_t i = 0; i < chars.Size(); ++i)
    if (IsControlCharacter(chars[i]))
      return {TRejection::Control, chars.Position(i), chars.Size(), chars[i]};
  return {};
}

// A text of the wrong length, with the first character that is no letter.
TVerdict WrongLength(const TChars& chars) {
  TVerdict verdict{TRejection::Length, 0, chars.Size()};
  for (std::size_t i = 0; i < chars.Size(); ++i) {
    if (!IsCyrillicLetter(chars[i])) {
      verdict.Position = chars.Position(i);
      verdict.Character = chars[i];
      break;
    }
  }
  return verdict;
}

// Why a character is no letter of a strict pair.
TRejection NoLetter(char32_t c) {
  if (IsCyrillicLetter(c)) return TRejection::None;
  if (c == CapitalYo || c == SmallYo) return TRejection::Yo;
  return CyrillicLookAlike(c) != 0 ? TRejection::Latin : TRejection::NotALetter;
}

// Why a character is no letter of an any pair.
TRejection NoByte(char32_t c) {
  return Cp1251Code(c) == '?' && c != '?' ? TRejection::NoWindows1251 : TRejection::None;
}

// Of the letters and Ё, ё: а to я, and ё above them.
bool IsSmallLetter(char32_t c) { return c >= SmallA; }

// The shape of a series: its letters' cases, small ones as 's' and capitals as 'C'.
std::string Shape(const TChars& chars) {
  std::string shape;
  for (std::size_t i = 0; i < chars.Size(); ++i) shape += IsSmallLetter(chars[i]) ? 's' : 'C';
  return shape;
}

}  // namespace

char32_t CyrillicLookAlike(char32_t latin) {
  // A loop, not std::ranges::find: the web build's library lacks it.
  for (const TLookAlike& l : LookAlikes)
    if (l.Latin == latin) return l.Cyrillic;
  return 0;
}

TVerdict CheckPair(std::string_view text, TEncoding encoding, bool anyPair, TPair& pair) {
  if (QuickPair(text, encoding, pair)) return {};
  TChars chars;
  if (const TVerdict verdict = Decode(text, encoding, !anyPair, chars);
      verdict.Kind != TRejection::None)
    return verdict;
  if (chars.Size() != 2) return WrongLength(chars);
  for (std::size_t i = 0; i < 2; ++i) {
    const char32_t c = chars[i];
    if (const TRejection kind = anyPair ? NoByte(c) : NoLetter(c); kind != TRejection::None)
      return {kind, chars.Position(i), 2, c};
    pair[i] = static_cast<char>(Cp1251Code(c));
  }
  return {};
}

TVerdict CheckSeries(std::string_view text, TEncoding encoding, TSeries& series) {
  TChars chars;
  if (const TVerdict verdict = Decode(text, encoding, true, chars);
      verdict.Kind != TRejection::None)
    return verdict;
  if (chars.Size() != 3) return WrongLength(chars);
  // Ё and ё are letters of the shape here, so that a misplaced one is named
  // for where it stands.
  for (std::size_t i = 0; i < 3; ++i) {
    const char32_t c = chars[i];
    if (const TRejection kind = NoLetter(c); kind != TRejection::None && kind != TRejection::Yo)
      return {kind, chars.Position(i), 3, c};
  }
  const std::string shape = Shape(chars);
  const bool isPrivate = shape == "sCC";
  if (!isPrivate && shape != "CCC" && shape != "sss") return {TRejection::Case, 0, 3};
  const std::size_t pairAt = isPrivate ? 1 : 0;
  const std::size_t letterAt = isPrivate ? 0 : 2;
  const char letter = static_cast<char>(Cp1251Code(chars[letterAt]));
  const bool fits = isPrivate ? IsPrivateSeriesLetter(letter) : IsStateSeriesLetter(letter);
  if (!fits)
    return {isPrivate ? TRejection::NoLeadingLetter : TRejection::NoThirdLetter,
            chars.Position(letterAt), 3, chars[letterAt]};
  for (std::size_t i = 0; i < 3; ++i) series.Letters[i] = static_cast<char>(Cp1251Code(chars[i]));
  for (std::size_t i = pairAt; i < pairAt + 2; ++i) {
    if (!IsCyrillicLetter(chars[i])) return {TRejection::Yo, chars.Position(i), 3, chars[i]};
    const char byte = static_cast<char>(Cp1251Code(chars[i]));
    series.Pair[i - pairAt] = IsSmall(byte) ? ToCapital(byte) : byte;
  }
  series.Kind = isPrivate ? TSeriesKind::Private : TSeriesKind::State;
  return {};
}
