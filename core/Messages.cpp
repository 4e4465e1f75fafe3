#include "core/Messages.h"

#include <cstdlib>
#include <vector>

const TCatalogue* FindCatalogue(const TCatalogue* catalogues, std::size_t count,
                                std::string_view language) {
  const std::string_view code = language.substr(0, language.find_first_of("_.@"));
  for (std::size_t i = 0; i < count; ++i)
    if (code == catalogues[i].Language) return &catalogues[i];
  return nullptr;
}

TCatalogueTranslator::TCatalogueTranslator(const TCatalogue* catalogues, std::size_t count,
                                           std::string_view language)
    : Catalogue_(FindCatalogue(catalogues, count, language)) {
  for (std::size_t k = 0; Catalogue_ != nullptr && k < Catalogue_->Count; ++k)
    Entries_.emplace(Catalogue_->Entries[k].Key, &Catalogue_->Entries[k]);
}

const TCatalogueEntry* TCatalogueTranslator::Find(std::string_view key) const {
  const auto found = Entries_.find(key);
  return found == Entries_.end() ? nullptr : found->second;
}

const char* TCatalogueTranslator::Tr(const char* english) const {
  const TCatalogueEntry* entry = Find(english);
  return entry != nullptr ? entry->Forms[0] : english;
}

const char* TCatalogueTranslator::TrN(const char* one, const char* many, std::uint64_t n) const {
  const TCatalogueEntry* entry = Find(one);
  if (entry == nullptr) return n == 1 ? one : many;
  const unsigned long form = Catalogue_->Plural(PluralCount(n));
  return form < entry->FormCount ? entry->Forms[form] : entry->Forms[0];
}

const char* TCatalogueTranslator::TrC(const char* context, const char* english) const {
  // A text with a context is stored as the context, EOT and the text.
  const TCatalogueEntry* entry = Find(std::string(context) + '\004' + english);
  return entry != nullptr ? entry->Forms[0] : english;
}

std::string_view TCatalogueTranslator::Language() const {
  return Catalogue_ != nullptr ? Catalogue_->Language : "";
}

std::string EnvironmentLanguage() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale.empty()) return {};
  // As gettext: C.UTF-8 is a locale of its own, whose LANGUAGE counts.
  if (locale == "C" || locale == "POSIX") return "C";
  const char* language = std::getenv("LANGUAGE");
  if (language != nullptr && *language != '\0') {
    const std::string_view list(language);
    return std::string(list.substr(0, list.find(':')));
  }
  return locale;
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
    if (j < pattern.size() && pattern[j] == 's') {
      if (index < values.size()) text += values[index];
      next = index + 1;
      i = j;
    } else {
      text += '%';
      if (j < pattern.size() && pattern[j] == '%') i = j;
    }
  }
  return text;
}
