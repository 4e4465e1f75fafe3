#include "cli/Messages.h"

#include <vector>

#ifdef LARVIKS_NLS
#include <libintl.h>
#endif

namespace {
constexpr const char* Domain = "larviks-series";
}

void UseCatalogue([[maybe_unused]] const std::string& localeFolder) {
#ifdef LARVIKS_NLS
  bindtextdomain(Domain, localeFolder.c_str());
  // The program converts what it writes to the locale's encoding itself,
  // together with the characters of the input that messages quote.
  bind_textdomain_codeset(Domain, "UTF-8");
#endif
}

const char* Tr(const char* english) {
#ifdef LARVIKS_NLS
  return dgettext(Domain, english);
#else
  return english;
#endif
}

const char* TrN(const char* one, const char* many, std::uint64_t n) {
#ifdef LARVIKS_NLS
  // gettext takes an unsigned long: a larger count takes the form of its last digits.
  return dngettext(Domain, one, many, static_cast<unsigned long>(n % 1000000000));
#else
  return n == 1 ? one : many;
#endif
}

const char* TrC(const char* context, const char* english) {
#ifdef LARVIKS_NLS
  // A text with a context is stored as the context, EOT and the text.
  const std::string key = std::string(context) + '\004' + english;
  const char* translated = Tr(key.c_str());
  return translated == key.c_str() ? english : translated;
#else
  static_cast<void>(context);
  return english;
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
