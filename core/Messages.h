// Texts in the user's language for the front-ends that word the core's
// verdicts: the translator each gives, the catalogues compiled in (made from
// cli/po by cli/po/catalogue.py), the language the environment names, and
// the patterns' placeholders filled in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

// Texts in one language: gettext's, or a catalogue compiled in.
class TTranslator {
 public:
  TTranslator() = default;
  TTranslator(const TTranslator&) = delete;
  TTranslator& operator=(const TTranslator&) = delete;
  virtual ~TTranslator() = default;

  // `english` in the translator's language.
  virtual const char* Tr(const char* english) const = 0;
  // The form of `one` or `many` that the language gives the number `n`.
  virtual const char* TrN(const char* one, const char* many, std::uint64_t n) const = 0;
};

// gettext takes an unsigned long: a larger count takes the form of its last digits.
constexpr unsigned long PluralCount(std::uint64_t n) {
  return static_cast<unsigned long>(n % 1000000000);
}

struct TCatalogueEntry {
  const char* Key;  // the English text, after its context and EOT where it has one
  const char* Forms[6];
  std::size_t FormCount;
};

struct TCatalogue {
  const char* Language;  // as the locale names it: ru
  const TCatalogueEntry* Entries;
  std::size_t Count;
  unsigned long (*Plural)(unsigned long n);  // the form that a number takes
};

// The catalogues of cli/po, where a program compiles them in.
extern const TCatalogue BuiltinCatalogues[];
extern const std::size_t BuiltinCatalogueCount;

// The catalogue of `language` among `count` compiled ones, as a locale or
// gettext names it (ru_RU.UTF-8, ru@latin and ru all select ru); none for English.
const TCatalogue* FindCatalogue(const TCatalogue* catalogues, std::size_t count,
                                std::string_view language);

// The catalogue of a language among compiled ones; English where none has it.
class TCatalogueTranslator final : public TTranslator {
 public:
  // `language` as FindCatalogue takes it.
  TCatalogueTranslator(const TCatalogue* catalogues, std::size_t count, std::string_view language);

  const char* Tr(const char* english) const override;
  const char* TrN(const char* one, const char* many, std::uint64_t n) const override;
  // `english` as a text of `context`, for short texts that mean more than one thing.
  const char* TrC(const char* context, const char* english) const;
  // The language of the catalogue taken, empty for English.
  std::string_view Language() const;

 private:
  const TCatalogueEntry* Find(std::string_view key) const;

  const TCatalogue* Catalogue_ = nullptr;
  std::unordered_map<std::string_view, const TCatalogueEntry*> Entries_;
};

// The language of messages as gettext finds it in the environment: the first
// of LC_ALL, LC_MESSAGES and LANG that is set names the locale, and LANGUAGE,
// unless that locale is C, the language. "C" for the C locale; empty where
// none of them is set, which leaves the platform's own (C on POSIX).
std::string EnvironmentLanguage();

// `pattern` with its %s (or, where a translation reorders them, %1$s, %2$s...)
// replaced by `args` in order; %% is a percent sign.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
