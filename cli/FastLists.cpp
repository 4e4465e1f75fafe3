#include "cli/FastLists.h"

#include <array>
#include <cstring>
#include <utility>

#include "core/Series.h"

namespace {

// The third letters in small, for the lowercase option: each capital's small
// form, 0x20 above it.
constexpr std::array<char, StateSeriesLetters.size()> SmallStateSeriesLetters = [] {
  std::array<char, StateSeriesLetters.size()> small{};
  for (std::size_t i = 0; i < small.size(); ++i)
    small[i] = static_cast<char>(static_cast<unsigned char>(StateSeriesLetters[i]) + 0x20);
  return small;
}();
constexpr std::string_view SmallStateLetters(SmallStateSeriesLetters.data(),
                                             SmallStateSeriesLetters.size());

// Every letter an entry adds is a letter of the code page, whose forms share
// one length (LetterFormLength): so every entry of a list is as long as the first.
constexpr bool Letters(std::string_view letters) {
  for (const char c : letters)
    if (static_cast<unsigned char>(c) < 0xC0) return false;
  return true;
}
static_assert(Letters(StateSeriesLetters) && Letters(PrivateSeriesLetters) &&
              Letters(SmallStateLetters));

char* Put(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The bytes written at once for an entry of `length` bytes: a word, or a
// vector of 16, 32 or 64, so that a copy is one or two stores, not a loop.
constexpr std::size_t CopySize(std::size_t length) {
  return length <= 8 ? 8 : length <= 16 ? 16 : length <= 32 ? 32 : TSeriesEntries::Slack;
}

// The entries of a list differ only in their letter, and every letter's form
// has one length: each entry is a copy of the first, `length` bytes written
// with `Size` (a whole word or vector), and its letter written over the gap.
// Sizes fixed at compile time let the compiler make each copy a few stores.
template <std::size_t Size, std::size_t LetterLength>
char* CopyEntries(char* out, const char* first, std::size_t length, std::size_t letterAt,
                  std::string_view letters, const TCharForms& forms) {
  std::array<char, Size> entry;
  std::memcpy(entry.data(), first, Size);
  // Unrolled: the loop body is a handful of stores, its branch a large share.
#pragma GCC unroll 4
  for (const char l : letters) {
    std::memcpy(out, entry.data(), Size);
    std::memcpy(out + letterAt, forms[static_cast<unsigned char>(l)].data(), LetterLength);
    out += length;
  }
  return out;
}

// The affix of `count` entries `stride` bytes apart, from `at` on; its length
// fixed at compile time, so that each is one store.
template <std::size_t Length>
void PutAffixes(char* at, std::size_t stride, std::size_t count, const char* affix) {
  if constexpr (Length != 0) {
    std::array<char, Length> word;
    std::memcpy(word.data(), affix, Length);
#pragma GCC unroll 4
    for (std::size_t i = 0; i < count; ++i, at += stride) std::memcpy(at, word.data(), Length);
  }
}

// PutAffixes by the length of the affix, up to the longest that TFramedLists
// keeps: a table of functions, one indexed call in place of a switch.
constexpr auto PutAffixesOfLength = []<std::size_t... Length>(std::index_sequence<Length...>) {
  return std::array{&PutAffixes<Length>...};
}
(std::make_index_sequence<TFramedLists::MaxAffix + 1>{});

}  // namespace

TSeriesEntries StateSeriesEntries(std::string_view prefix, bool lowercase,
                                  const TCharForms& forms) {
  return {lowercase ? SmallStateLetters : StateSeriesLetters, true, prefix, forms};
}

TSeriesEntries PrivateSeriesEntries(std::string_view suffix, const TCharForms& forms) {
  return {PrivateSeriesLetters, false, suffix, forms};
}

std::size_t TSeriesEntries::Room(std::string_view before, std::string_view after) const {
  std::size_t length = before.size() + LetterFormLength(*Forms_) + after.size();
  for (const char c : Affix_) length += FormLength((*Forms_)[static_cast<unsigned char>(c)]);
  return length * Count() + CopySize(length);
}

char* TSeriesEntries::Frame(std::size_t first, std::size_t last, std::string_view before,
                            std::string_view after, char* out) const {
  const std::string_view letters = Letters_.substr(first, last - first);
  const TCharForms& forms = *Forms_;
  const std::size_t letterLength = LetterFormLength(forms);
  if (letters.empty()) return out;
  if (before.size() + 3 * Affix_.size() + letterLength + after.size() > Slack) {
    // An entry longer than one copy: written piece by piece.
    for (const char& l : letters) {
      out = Put(out, before);
      out = PutForms(out, AffixFirst_ ? Affix_ : std::string_view(&l, 1), forms);
      out = PutForms(out, AffixFirst_ ? std::string_view(&l, 1) : Affix_, forms);
      out = Put(out, after);
    }
    return out;
  }
  // The first entry without its letter, the place of the letter noted.
  std::array<char, Slack + 3> entry{};  // forms are written four bytes at a time
  char* end = Put(entry.data(), before);
  if (AffixFirst_) end = PutForms(end, Affix_, forms);
  const auto letterAt = static_cast<std::size_t>(end - entry.data());
  end += letterLength;
  if (!AffixFirst_) end = PutForms(end, Affix_, forms);
  const auto length = static_cast<std::size_t>(Put(end, after) - entry.data());

  const auto copy = [&]<std::size_t LetterLength>() {
    const auto entries = [&]<std::size_t Size>() {
      return CopyEntries<Size, LetterLength>(out, entry.data(), length, letterAt, letters, forms);
    };
    switch (CopySize(length)) {
      case 8:
        return entries.template operator()<8>();
      case 16:
        return entries.template operator()<16>();
      case 32:
        return entries.template operator()<32>();
      default:
        return entries.template operator()<Slack>();
    }
  };
  return letterLength == 1 ? copy.template operator()<1>() : copy.template operator()<2>();
}

char* TFramedLists::Frame(const TSeriesEntries& entries, char* out) {
  const TCharForms& forms = *entries.Forms_;
  if (entries.Affix_.size() * 3 > MaxAffix) return entries.Frame(Before_, After_, out);
  std::array<char, MaxAffix + 3> affix{};  // forms are written four bytes at a time
  const auto affixLength =
      static_cast<std::size_t>(PutForms(affix.data(), entries.Affix_, forms) - affix.data());
  // The alphabets are constants of their own, so their addresses tell them
  // apart in one comparison.
  if (entries.Letters_.data() != Letters_.data() || &forms != Forms_ ||
      affixLength != AffixLength_) {
    char* end = entries.Frame(Before_, After_, out);
    Text_.assign(out, end);
    Letters_ = entries.Letters_;
    Forms_ = &forms;
    AffixLength_ = affixLength;
    FirstAffix_ = Before_.size() + (entries.AffixFirst_ ? 0 : LetterFormLength(forms));
    Stride_ = Text_.size() / entries.Count();
    return end;
  }
  std::memcpy(out, Text_.data(), Text_.size());
  PutAffixesOfLength[affixLength](out + FirstAffix_, Stride_, entries.Count(), affix.data());
  return out + Text_.size();
}
