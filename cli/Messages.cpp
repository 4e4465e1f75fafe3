#include "cli/Messages.h"

#ifdef LARVIKS_NLS
#include <libintl.h>
#else
#include <memory>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace {
#ifdef LARVIKS_NLS
constexpr const char* Domain = "larviks-series";
#else
// The catalogue compiled in that the user's language selects; English until then.
std::unique_ptr<TCatalogueTranslator> Catalogue =
    std::make_unique<TCatalogueTranslator>(nullptr, 0, "");
#endif

class TMessages final : public TTranslator {
 public:
  const char* Tr(const char* english) const override { return ::Tr(english); }
  const char* TrN(const char* one, const char* many, std::uint64_t n) const override {
    return ::TrN(one, many, n);
  }
};
const TMessages Messages;
}  // namespace

void UseCatalogue([[maybe_unused]] const std::string& localeFolder) {
#ifdef LARVIKS_NLS
  bindtextdomain(Domain, localeFolder.c_str());
  // The program converts what it writes to the locale's encoding itself,
  // together with the characters of the input that messages quote.
  bind_textdomain_codeset(Domain, "UTF-8");
#else
  std::string language = EnvironmentLanguage();
#ifdef _WIN32
  // Without the variables, the language that the user's Windows speaks.
  if (language.empty() && PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN)
    language = "ru";
#endif
  Catalogue =
      std::make_unique<TCatalogueTranslator>(BuiltinCatalogues, BuiltinCatalogueCount, language);
#endif
}

const TTranslator& Translator() { return Messages; }

const char* Tr(const char* english) {
#ifdef LARVIKS_NLS
  return dgettext(Domain, english);
#else
  return Catalogue->Tr(english);
#endif
}

const char* TrN(const char* one, const char* many, std::uint64_t n) {
#ifdef LARVIKS_NLS
  return dngettext(Domain, one, many, PluralCount(n));
#else
  return Catalogue->TrN(one, many, n);
#endif
}

const char* TrC(const char* context, const char* english) {
#ifdef LARVIKS_NLS
  // A text with a context is stored as the context, EOT and the text.
  const std::string key = std::string(context) + '\004' + english;
  const char* translated = Tr(key.c_str());
  return translated == key.c_str() ? english : translated;
#else
  return Catalogue->TrC(context, english);
#endif
}

std::string Grouped(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  const std::string separator = TrC("thousands separator", ",");
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}
