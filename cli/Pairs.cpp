#include "cli/Pairs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cli/Messages.h"
#include "core/Windows1251.h"

namespace {

constexpr char32_t CapitalA = 0x410, SmallYa = 0x44F;
constexpr char32_t CapitalYo = 0x401, SmallYo = 0x451;

bool Letter(char32_t c) { return c >= CapitalA && c <= SmallYa; }  // А–Я, а–я
bool Control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool Space(char32_t c) { return c == ' ' || c == '\t'; }

// The Latin letters that a Cyrillic one looks like: the twelve capitals that
// plates share with the Latin alphabet, and the small letters alike in print.
char32_t CyrillicTwin(char32_t c) {
  constexpr std::string_view Latin = "ABCEHKMOPTXYaceopxy";
  constexpr std::u32string_view Cyrillic = U"АВСЕНКМОРТХУасеорху";
  const std::size_t at = c < 0x80 ? Latin.find(static_cast<char>(c)) : std::string_view::npos;
  return at == std::string_view::npos ? 0 : Cyrillic[at];
}

// The characters of valid UTF-8 (the core's strict decoder has checked it).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
}

std::string Hex(char32_t c) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string text = "U+";
  const int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += Digits[(c >> shift) & 0xF];
  return text;
}

// What a character that is no letter of a pair is, in words.
std::string Describe(char32_t c) {
  if (c == ' ') return Tr("a space");
  if (c == '\t') return Tr("a tab");
  if (c == 0xA0) return Tr("a no-break space");
  if (Control(c)) return Format(Tr("the control character %s"), {Hex(c)});
  if (c >= '0' && c <= '9') return Format(Tr("the digit %s"), {Utf8(c)});
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Format(Tr("Latin %s"), {Utf8(c)});
  if (c >= 0x400 && c <= 0x4FF) return Format(Tr("Cyrillic %s"), {Utf8(c)});
  return Format(Tr("'%1$s' (%2$s)"), {Utf8(c), Hex(c)});
}

}  // namespace

std::string Utf8(char32_t c) {
  std::string text;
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
  return text;
}

TVerdict CheckPair(std::string_view text, TEncoding encoding, bool anyPair, TPair& pair) {
  // Most lines are two letters alone: checked in a few comparisons.
  if (encoding == TEncoding::Utf8 && text.size() == 4) {
    const auto letter = [](unsigned char lead, unsigned char next) {
      return (lead == 0xD0 && next >= 0x90 && next <= 0xBF) ||
             (lead == 0xD1 && next >= 0x80 && next <= 0x8F);
    };
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    if (letter(b[0], b[1]) && letter(b[2], b[3])) {
      // U+0410 to U+044F are the bytes 0xC0 to 0xFF, in order.
      pair[0] = static_cast<char>(0xC0 + (((b[0] & 0x1F) << 6 | (b[1] & 0x3F)) - CapitalA));
      pair[1] = static_cast<char>(0xC0 + (((b[2] & 0x1F) << 6 | (b[3] & 0x3F)) - CapitalA));
      return {};
    }
  } else if (encoding == TEncoding::Windows1251 && text.size() == 2 &&
             static_cast<unsigned char>(text[0]) >= 0xC0 &&
             static_cast<unsigned char>(text[1]) >= 0xC0) {
    std::ranges::copy(text, pair.begin());
    return {};
  }

  TVerdict verdict;
  std::vector<char32_t> chars;
  if (encoding == TEncoding::Utf8) {
    const TUtf8Decoded decoded = Cp1251FromUtf8(text);
    if (decoded.Malformed) {
      verdict.Kind = TRejection::InvalidUtf8;
      verdict.Position = *decoded.Malformed + 1;
      return verdict;
    }
    DecodeUtf8(text, chars);
  } else {
    for (const char b : text) chars.push_back(Cp1251Char(static_cast<unsigned char>(b)));
  }

  // Positions count from the start of the line, spaces before the pair included.
  std::size_t first = 0, last = chars.size();
  if (!anyPair) {
    while (first < last && Space(chars[first])) ++first;
    while (last > first && Space(chars[last - 1])) --last;
    if (first == last) {
      verdict.Kind = TRejection::Blank;
      return verdict;
    }
  }
  const auto at = [&](std::size_t i) { return i + 1; };
  for (std::size_t i = first; i < last; ++i) {
    if (Control(chars[i])) {
      // The codec keeps 0x98 as U+0098, but it is no character of the code page.
      const bool none = encoding == TEncoding::Windows1251 && chars[i] == 0x98;
      verdict = {none ? TRejection::No1251Char : TRejection::Control, at(i), last - first, chars[i]};
      return verdict;
    }
  }
  verdict.Length = last - first;
  if (verdict.Length != 2) {
    verdict.Kind = TRejection::Length;
    for (std::size_t i = first; i < last; ++i) {
      if (!Letter(chars[i])) {
        verdict.Position = at(i);
        verdict.Character = chars[i];
        break;
      }
    }
    return verdict;
  }
  for (std::size_t i = first; i < last; ++i) {
    const char32_t c = chars[i];
    const unsigned char byte = Cp1251Code(c);
    if (anyPair ? byte == '?' && c != '?' : !Letter(c)) {
      verdict.Position = at(i);
      verdict.Character = c;
      verdict.Kind = anyPair                          ? TRejection::NoWindows1251
                     : c == CapitalYo || c == SmallYo ? TRejection::Yo
                     : CyrillicTwin(c) != 0           ? TRejection::Latin
                                                      : TRejection::NotALetter;
      return verdict;
    }
    pair[i - first] = static_cast<char>(byte);
  }
  return {};
}

std::string Explain(const TVerdict& v) {
  const std::string position = std::to_string(v.Position);
  switch (v.Kind) {
    case TRejection::None:
    case TRejection::Blank:
    case TRejection::Count:
      break;
    case TRejection::Utf16:
      return Tr(
          "a UTF-16 byte-order mark: the input is UTF-16, convert it first "
          "(iconv -f UTF-16 -t UTF-8)");
    case TRejection::Utf8Bom:
      return Tr("a UTF-8 byte-order mark: the input is UTF-8, leave out -e windows-1251");
    case TRejection::No1251Char:
      return Format(Tr("character %s is byte 0x98, which is no character of Windows-1251"),
                    {position});
    case TRejection::InvalidUtf8:
      return Format(Tr("invalid UTF-8 at byte %s"), {position});
    case TRejection::TooLong:
      return Format(Tr("over %s bytes, not a pair"), {std::to_string(v.Length)});
    case TRejection::Length: {
      std::string length =
          Format(TrN("%s character, not a pair", "%s characters, not a pair", v.Length),
                 {std::to_string(v.Length)});
      if (v.Position == 0) return length;
      return Format(Tr("%1$s: character %2$s is %3$s"), {length, position, Describe(v.Character)});
    }
    case TRejection::Control:
      return Format(Tr("character %1$s is %2$s"), {position, Describe(v.Character)});
    case TRejection::NoWindows1251:
      return Format(Tr("character %1$s, %2$s, has no Windows-1251 byte"),
                    {position, Describe(v.Character)});
    case TRejection::Latin:
      return Format(Tr("character %1$s is Latin %2$s in place of Cyrillic %3$s"),
                    {position, Utf8(v.Character), Utf8(CyrillicTwin(v.Character))});
    case TRejection::NotALetter:
      return Format(Tr("character %1$s is %2$s, not a letter А–Я"),
                    {position, Describe(v.Character)});
    case TRejection::Yo:
      return Format(Tr("character %1$s is %2$s, which no series uses"),
                    {position, Utf8(v.Character)});
  }
  return {};
}
