/*
 * Builds lists of short letter groups, each pairing one letter of a fixed alphabet with a given
 * affix, from text that holds one byte per letter. The two Build functions set up a TSeriesEntries
 * with the alphabet, the case shift and the side the affix stands on, and then join its entries
 * into one string. The constructor converts the affix once through the table of character forms;
 * Frame converts the letters as it writes entries between a leading and a trailing text. Its quick
 * path stores fixed-size blocks that overlap, so the output buffer needs spare room behind the
 * text. NormalisePrefix stands apart: the Build functions take the prefix as given.
 */
#include "Series.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// size() counts bytes, and the loops below take each byte as one letter.
static_assert(StateSeriesLetters.size() == 28 && PrivateSeriesLetters.size() == 27);

// Capitals and small letters fill two adjacent blocks of 32 codes, so this distance changes case:
// 0xC0 becomes 0xE0 and 0xDF becomes 0xFF. Codes below 0xC0 count as neither case.
constexpr unsigned char CaseShift = 0x20;
constexpr unsigned char NoShift = 0;

bool IsCapital(unsigned char c) { return c >= 0xC0 && c <= 0xDF; }
bool IsSmall(unsigned char c) { return c >= 0xE0; }

bool IsTargetCase(unsigned char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }
bool IsOtherCase(unsigned char c, bool lowercase) { return lowercase ? IsCapital(c) : IsSmall(c); }

// The first two positions of a text; a missing one reads as 0, which is no letter.
unsigned char At(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

}  // namespace

std::string NormalisePrefix(std::string_view pair, bool lowercase) {
  const unsigned char first = At(pair, 0);
  const unsigned char second = At(pair, 1);
  // One letter already in the wanted case is enough to keep the whole text unchanged, including a
  // second character of the other case or no letter at all.
  if (IsTargetCase(first, lowercase) || IsTargetCase(second, lowercase)) return std::string(pair);
  char prefix[2];
  std::size_t length = 0;
  for (unsigned char c : {first, second}) {
    // Characters that are not letters are dropped, so the result may be shorter or empty: 0xE0
    // followed by a digit gives just 0xC0 when capitals are wanted.
    if (IsOtherCase(c, lowercase))
      prefix[length++] = static_cast<char>(lowercase ? c + CaseShift : c - CaseShift);
  }
  return std::string(prefix, length);
}

std::string PrivateCapitals(std::string_view prefix, bool lowercase) {
  if (!lowercase) return std::string(prefix);
  char suffix[2];
  std::size_t length = 0;
  for (unsigned char c : {At(prefix, 0), At(prefix, 1)}) {
    // In lowercase mode only small letters pass, so a capital in the prefix is left out of the
    // suffix.
    if (IsSmall(c)) suffix[length++] = static_cast<char>(c - CaseShift);
  }
  return std::string(suffix, length);
}

std::string_view ListSeparator(bool noCommas) {
  return noCommas ? std::string_view(" ") : std::string_view(", ");
}

// The affix is copied in converted form and may be a temporary, but the table is kept by pointer
// and must outlive the object.
TSeriesEntries::TSeriesEntries(std::string_view letters, unsigned char shift, bool affixFirst,
                               std::string_view affix, const TCharForms& forms)
    : Letters_(letters), Shift_(shift), AffixFirst_(affixFirst), Forms_(&forms) {
  // Each step copies four bytes but advances by the form's length, at most three. For two
  // characters the last copy starts by offset 3 and ends by 7, which fits because the size must
  // exceed 6.
  if (affix.size() * 3 < ShortAffix_.size()) {
    char* out = ShortAffix_.data();
    for (const char c : affix) {
      const auto& form = forms[static_cast<unsigned char>(c)];
      std::memcpy(out, form.data(), 4);
      out += FormLength(form);
    }
    ShortAffixSize_ = static_cast<std::size_t>(out - ShortAffix_.data());
    return;
  }
  for (const char c : affix) {
    const auto& form = forms[static_cast<unsigned char>(c)];
    LongAffix_.append(form.data(), FormLength(form));
  }
}

namespace {

// One entry's letter and affix, and the texts around it, in registers.
struct TEntryFrame {
  std::uint64_t Affix, After;
  std::size_t AffixLength, AfterLength;
};
constexpr std::size_t WordSize = sizeof(std::uint64_t);

char* PutWord(char* out, std::uint64_t word, std::size_t length) {
  // Eight bytes are stored whatever the length; the next store must begin at the returned position
  // to cover the surplus.
  std::memcpy(out, &word, sizeof word);
  return out + length;
}

// The bytes of `text` (at most eight) as they lie in memory, assembled in a
// register: a copy through memory would stall the load that reads it back.
std::uint64_t Word(std::string_view text) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Going from the last byte to the first leaves text[0] in the lowest byte, which a
    // little-endian store puts first: "ab" becomes 0x6261.
    for (std::size_t i = text.size(); i-- > 0;)
      word = (word << 8) | static_cast<unsigned char>(text[i]);
  } else {
    std::memcpy(&word, text.data(), text.size());
  }
  return word;
}

// Each shape of entry and size of the text before it gets a loop of its own,
// with nothing left to test inside and each text written with one store.
template <bool AffixFirst, std::size_t BeforeSize>
char* FrameEntries(char* out, std::string_view letters, unsigned char shift,
                   const TCharForms& forms, const std::array<char, BeforeSize>& before,
                   std::size_t beforeLength, TEntryFrame f) {
  // Where each entry starts depends on the one before only through one
  // addition; everything inside an entry is written off that chain.
  const std::size_t fixedLength = beforeLength + f.AffixLength + f.AfterLength;
  for (const char l : letters) {
    // The outer cast keeps the sum within one byte before it indexes the table.
    const auto& form = forms[static_cast<unsigned char>(static_cast<unsigned char>(l) + shift)];
    std::uint32_t letter = 0;
    std::memcpy(&letter, form.data(), sizeof letter);
    const auto letterLength = FormLength(form);
    // The stores must run from front to back, since each one's surplus bytes are overwritten by
    // the next.
    if constexpr (BeforeSize != 0) std::memcpy(out, before.data(), BeforeSize);
    char* p = out + beforeLength;
    if constexpr (AffixFirst) {
      PutWord(p, f.Affix, f.AffixLength);
      std::memcpy(p + f.AffixLength, &letter, sizeof letter);
    } else {
      std::memcpy(p, &letter, sizeof letter);
      PutWord(p + letterLength, f.Affix, f.AffixLength);
    }
    PutWord(p + f.AffixLength + letterLength, f.After, f.AfterLength);
    out += fixedLength + letterLength;
  }
  return out;
}

template <std::size_t BeforeSize>
char* FrameEntries(char* out, bool affixFirst, std::string_view letters, unsigned char shift,
                   const TCharForms& forms, std::string_view before, TEntryFrame f) {
  std::array<char, BeforeSize> padded{};
  if constexpr (BeforeSize != 0) std::copy(before.begin(), before.end(), padded.begin());
  return affixFirst ? FrameEntries<true>(out, letters, shift, forms, padded, before.size(), f)
                    : FrameEntries<false>(out, letters, shift, forms, padded, before.size(), f);
}

}  // namespace

char* TSeriesEntries::Frame(std::size_t first, std::size_t last, std::string_view before,
                            std::string_view after, char* out) const {
  // A `first` beyond the alphabet makes substr throw, while a `last` beyond it is cut to the end.
  const std::string_view letters = Letters_.substr(first, last - first);
  if (letters.empty()) return out;
  const std::string_view affix = Affix();
  if (affix.size() <= WordSize && after.size() <= WordSize && before.size() <= Slack) {
    const TEntryFrame f{Word(affix), Word(after), affix.size(), after.size()};
    const auto frame = [&]<std::size_t BeforeSize>() {
      return FrameEntries<BeforeSize>(out, AffixFirst_, letters, Shift_, *Forms_, before, f);
    };
    if (before.empty()) return frame.template operator()<0>();
    // The block is the smallest that holds the text: 20 bytes take the 32-byte copy, and the entry
    // then overwrites from byte 20 on.
    if (before.size() <= 16) return frame.template operator()<16>();
    if (before.size() <= 32) return frame.template operator()<32>();
    return frame.template operator()<Slack>();
  }
  // A long prefix, which only the series logic's own callers pass.
  for (const char l : letters) {
    const auto& form =
        (*Forms_)[static_cast<unsigned char>(static_cast<unsigned char>(l) + Shift_)];
    const std::string_view letter(form.data(), FormLength(form));
    // These copies have exact lengths, so this path writes nothing past the returned end.
    for (const std::string_view part :
         {before, AffixFirst_ ? affix : letter, AffixFirst_ ? letter : affix, after})
      out = std::copy(part.begin(), part.end(), out);
  }
  return out;
}

TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase,
                                  const TCharForms& forms) {
  return {StateSeriesLetters, lowercase ? CaseShift : NoShift, true, prefix, forms};
}

TSeriesEntries PrivateSeriesEntries(std::string_view prefix, bool lowercase,
                                    const TCharForms& forms) {
  // The alphabet is not shifted here; lowercase only affects how the suffix is taken from the
  // prefix.
  return {PrivateSeriesLetters, NoShift, false, PrivateCapitals(prefix, lowercase), forms};
}

namespace {

// Builds the list in one allocation, of its length and the join's slack.
std::string Joined(const TSeriesEntries& entries, TSeriesOptions options) {
  const std::string_view separator = ListSeparator(options.NoCommas);
  std::string list(entries.Room({}, separator), '\0');
  // Join returns the end of the text it wrote, and the resize cuts off the unused room behind it.
  list.resize(static_cast<std::size_t>(entries.Join(separator, list.data()) - list.data()));
  return list;
}

}  // namespace

std::string BuildStateSeries(std::string_view prefix, TSeriesOptions options) {
  return Joined(StateSeriesEntries(prefix, options.Lowercase), options);
}

std::string BuildPrivateSeries(std::string_view prefix, TSeriesOptions options) {
  return Joined(PrivateSeriesEntries(prefix, options.Lowercase), options);
}
