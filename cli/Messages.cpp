#include "cli/Messages.h"

#include <vector>

#ifdef LARVIKS_NLS
#include <libintl.h>
#else
#include <cstdlib>
#include <unordered_map>

#include "cli/Catalogues.h"
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace {
#ifdef LARVIKS_NLS
constexpr const char* Domain = "larviks-series";
#else
// The catalogue compiled in that the user's language selects, by key.
const TCatalogue* Catalogue = nullptr;
std::unordered_map<std::string_view, const TCatalogueEntry*> Entries;

// The language of messages as gettext finds it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set names the locale, and LANGUAGE, unless
// that locale is C, the language; on Windows without them, the user's own.
std::string Language() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
  const char* language = std::getenv("LANGUAGE");
  if (language != nullptr && *language != '\0')
    return std::string(language).substr(0, std::string(language).find(':'));
#ifdef _WIN32
  if (locale.empty() && PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN) return "ru";
#endif
  return locale;
}

const TCatalogueEntry* Find(const char* key) {
  const auto found = Entries.find(key);
  return found == Entries.end() ? nullptr : found->second;
}
#endif
}  // namespace

void UseCatalogue([[maybe_unused]] const std::string& localeFolder) {
#ifdef LARVIKS_NLS
  bindtextdomain(Domain, localeFolder.c_str());
  // The program converts what it writes to the locale's encoding itself,
  // together with the characters of the input that messages quote.
  bind_textdomain_codeset(Domain, "UTF-8");
#else
  // ru_RU.UTF-8 and ru both select ru.
  const std::string language = Language();
  const std::string code = language.substr(0, language.find_first_of("_.@"));
  for (std::size_t i = 0; i < BuiltinCatalogueCount; ++i) {
    if (code != BuiltinCatalogues[i].Language) continue;
    Catalogue = &BuiltinCatalogues[i];
    for (std::size_t k = 0; k < Catalogue->Count; ++k)
      Entries.emplace(Catalogue->Entries[k].Key, &Catalogue->Entries[k]);
  }
#endif
}

const char* Tr(const char* english) {
#ifdef LARVIKS_NLS
  return dgettext(Domain, english);
#else
  const TCatalogueEntry* entry = Find(english);
  return entry != nullptr ? entry->Forms[0] : english;
#endif
}

const char* TrN(const char* one, const char* many, std::uint64_t n) {
  // gettext takes an unsigned long: a larger count takes the form of its last digits.
  const auto count = static_cast<unsigned long>(n % 1000000000);
#ifdef LARVIKS_NLS
  return dngettext(Domain, one, many, count);
#else
  const TCatalogueEntry* entry = Find(one);
  if (entry == nullptr) return n == 1 ? one : many;
  const unsigned long form = Catalogue->Plural(count);
  return form < entry->FormCount ? entry->Forms[form] : entry->Forms[0];
#endif
}

const char* TrC(const char* context, const char* english) {
  // A text with a context is stored as the context, EOT and the text.
  const std::string key = std::string(context) + '\004' + english;
#ifdef LARVIKS_NLS
  const char* translated = Tr(key.c_str());
  return translated == key.c_str() ? english : translated;
#else
  const TCatalogueEntry* entry = Find(key.c_str());
  return entry != nullptr ? entry->Forms[0] : english;
#endif
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    std::size_t j = i + 1;
    std::size_t index = next;
    if (pattern[j] >= '1' && pattern[j] <= '9') {
      std::size_t n = 0;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
        n = n * 10 + static_cast<std::size_t>(pattern[j++] - '0');
      if (j < pattern.size() && pattern[j] == '$') {
        index = n - 1;
        ++j;
      } else {
        j = i + 1;
      }
    }
    if (pattern[j] == 's') {
      if (index < values.size()) text += values[index];
      next = index + 1;
      i = j;
    } else {
      text += '%';
      if (pattern[j] == '%') i = j;
    }
  }
  return text;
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
