#include "core/Reasons.h"

#include "core/Windows1251.h"

namespace {

std::string Hex(char32_t c) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string text = "U+";
  const int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += Digits[(c >> shift) & 0xF];
  return text;
}

// What a character that is no letter of a pair is, in words.
std::string Describe(char32_t c, const TTranslator& tr) {
  if (c == ' ') return tr.Tr("a space");
  if (c == '\t') return tr.Tr("a tab");
  if (c == 0xA0) return tr.Tr("a no-break space");
  if (IsControlCharacter(c)) return Format(tr.Tr("the control character %s"), {Hex(c)});
  if (c >= '0' && c <= '9') return Format(tr.Tr("the digit %s"), {EncodeUtf8(c)});
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
    return Format(tr.Tr("Latin %s"), {EncodeUtf8(c)});
  if (c >= 0x400 && c <= 0x4FF) return Format(tr.Tr("Cyrillic %s"), {EncodeUtf8(c)});
  return Format(tr.Tr("'%1$s' (%2$s)"), {EncodeUtf8(c), Hex(c)});
}

}  // namespace

std::string Explain(const TVerdict& v, bool series, const TTranslator& tr) {
  const std::string position = std::to_string(v.Position);
  switch (v.Kind) {
    case TRejection::None:
    case TRejection::Count:
      break;
    case TRejection::Utf16:
      return tr.Tr(
          "a UTF-16 byte-order mark: the input is UTF-16, convert it first "
          "(iconv -f UTF-16 -t UTF-8)");
    case TRejection::InvalidUtf8:
      return Format(tr.Tr("invalid UTF-8 at byte %s"), {position});
    case TRejection::TooLong:
      return Format(
          series ? tr.Tr("over %s bytes, not a series") : tr.Tr("over %s bytes, not a pair"),
          {std::to_string(v.Length)});
    case TRejection::Blank:
    case TRejection::Length: {
      const std::size_t length = v.Kind == TRejection::Blank ? 0 : v.Length;
      std::string words =
          series
              ? Format(tr.TrN("%s character, not a series", "%s characters, not a series", length),
                       {std::to_string(length)})
              : Format(tr.TrN("%s character, not a pair", "%s characters, not a pair", length),
                       {std::to_string(length)});
      if (v.Kind == TRejection::Blank || v.Position == 0) return words;
      return Format(tr.Tr("%1$s: character %2$s is %3$s"),
                    {words, position, Describe(v.Character, tr)});
    }
    case TRejection::Control:
      return Format(tr.Tr("character %1$s is %2$s"), {position, Describe(v.Character, tr)});
    case TRejection::NoWindows1251:
      return Format(tr.Tr("character %1$s, %2$s, has no Windows-1251 byte"),
                    {position, Describe(v.Character, tr)});
    case TRejection::Latin:
      return Format(
          tr.Tr("character %1$s is Latin %2$s in place of Cyrillic %3$s"),
          {position, EncodeUtf8(v.Character), EncodeUtf8(CyrillicLookAlike(v.Character))});
    case TRejection::NotALetter:
      return Format(tr.Tr("character %1$s is %2$s, not a letter А–Я"),
                    {position, Describe(v.Character, tr)});
    case TRejection::Yo:
      return Format(tr.Tr("character %1$s is %2$s, which no series uses"),
                    {position, EncodeUtf8(v.Character)});
    case TRejection::NoThirdLetter:
      return Format(tr.Tr("%s is no third letter of a state series"), {EncodeUtf8(v.Character)});
    case TRejection::NoLeadingLetter:
      return Format(tr.Tr("%s is no leading letter of a private series"),
                    {EncodeUtf8(v.Character)});
    case TRejection::Case:
      return tr.Tr(
          "the letters' cases fit no series: АБВ and абв are state series, аБВ a private one");
  }
  return {};
}
