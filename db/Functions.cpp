#include "db/Functions.h"

#include <locale.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/Checks.h"
#include "core/Messages.h"
#include "core/Reasons.h"
#include "core/Series.h"
#include "core/Windows1251.h"

// A language handle is the translator itself.
struct larviks_language {
  explicit larviks_language(std::string_view name)
      : Translator(BuiltinCatalogues, BuiltinCatalogueCount, name) {}
  TCatalogueTranslator Translator;
};

namespace {

TEncoding Encoding(larviks_encoding encoding) {
  return encoding == LARVIKS_WIN1251 ? TEncoding::Windows1251 : TEncoding::Utf8;
}

// Windows-1251 bytes in `encoding`.
std::string InEncoding(std::string_view bytes, larviks_encoding encoding) {
  return encoding == LARVIKS_WIN1251 ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

// The rule's texts are a few characters, three bytes each at most in UTF-8.
void Fill(larviks_field& field, std::string_view bytes) {
  field.size = std::min(bytes.size(), sizeof field.bytes);
  std::memcpy(field.bytes, bytes.data(), field.size);
}

// A text too long to check gives what a line of larviks-series over its limit gives.
TVerdict Check(std::string_view text, larviks_encoding encoding, TSeries& series) {
  if (text.size() > MaxCheckedBytes) return {TRejection::TooLong, 0, MaxCheckedBytes};
  return CheckSeries(text, Encoding(encoding), series);
}

// English, which needs no catalogue and no memory.
class TEnglish final : public TTranslator {
 public:
  const char* Tr(const char* english) const override { return english; }
  const char* TrN(const char* one, const char* many, std::uint64_t n) const override {
    return n == 1 ? one : many;
  }
};
const TEnglish English;

// One handle for each catalogue, made at the first call, and English after them.
const std::vector<std::unique_ptr<larviks_language>>& Languages() {
  static const std::vector<std::unique_ptr<larviks_language>> languages = [] {
    std::vector<std::unique_ptr<larviks_language>> made;
    for (std::size_t i = 0; i < BuiltinCatalogueCount; ++i)
      made.push_back(std::make_unique<larviks_language>(BuiltinCatalogues[i].Language));
    made.push_back(std::make_unique<larviks_language>(""));
    return made;
  }();
  return languages;
}

}  // namespace

extern "C" {

size_t larviks_max_checked_bytes(void) { return MaxCheckedBytes; }

int larviks_text_check(const char* text, size_t size, larviks_encoding encoding,
                       larviks_field* pair) {
  try {
    TSeries series;
    if (Check({text, size}, encoding, series).Kind != TRejection::None) return LARVIKS_NO_SERIES;
    if (pair != nullptr)
      Fill(*pair, InEncoding({series.Pair.data(), series.Pair.size()}, encoding));
    return series.Kind == TSeriesKind::State ? LARVIKS_STATE : LARVIKS_PRIVATE;
  } catch (...) {
    return -1;
  }
}

const char* larviks_kind_name(int kind) {
  return SeriesKindName(kind == LARVIKS_PRIVATE ? TSeriesKind::Private : TSeriesKind::State).data();
}

const larviks_language* larviks_language_named(const char* name, size_t size) {
  try {
    const auto& languages = Languages();
    const TCatalogue* catalogue =
        FindCatalogue(BuiltinCatalogues, BuiltinCatalogueCount, {name, size});
    // Made in the catalogues' order, English last.
    return languages[catalogue != nullptr ? catalogue - BuiltinCatalogues : languages.size() - 1]
        .get();
  } catch (...) {
    return nullptr;
  }
}

const larviks_language* larviks_environment_language(void) {
  try {
    // gettext speaks the language of a locale that setlocale takes, and none other.
    const locale_t locale = newlocale(LC_MESSAGES_MASK, "", nullptr);
    if (locale == nullptr) return larviks_language_named("C", 1);
    freelocale(locale);
    const std::string name = EnvironmentLanguage();
    return name.empty() ? larviks_language_named("C", 1)
                        : larviks_language_named(name.data(), name.size());
  } catch (...) {
    return nullptr;
  }
}

long larviks_text_reason(const char* text, size_t size, larviks_encoding encoding,
                         const larviks_language* language, char* out, size_t capacity) {
  try {
    TSeries series;
    const TVerdict verdict = Check({text, size}, encoding, series);
    if (verdict.Kind == TRejection::None) return 0;
    const TTranslator& tr =
        language != nullptr ? static_cast<const TTranslator&>(language->Translator) : English;
    std::string reason = Explain(verdict, true, tr);
    if (encoding == LARVIKS_WIN1251) reason = Cp1251FromUtf8(reason).Bytes;
    // A counted text, as the databases take it: no NUL after it.
    std::copy_n(reason.data(), std::min(reason.size(), capacity), out);
    return static_cast<long>(reason.size());
  } catch (...) {
    return -1;
  }
}

int larviks_series_of(const char* typed, size_t size, larviks_encoding encoding, int lowercase,
                      larviks_row rows[LARVIKS_ROWS]) {
  try {
    TPair pair{};
    if (size > MaxCheckedBytes ||
        CheckPair({typed, size}, Encoding(encoding), false, pair).Kind != TRejection::None)
      return 0;
    const std::string_view bytes(pair.data(), pair.size());
    const std::string prefix = NormalisePrefix(bytes, lowercase != 0);
    const std::string pairText = InEncoding(bytes, encoding);
    const std::string prefixText = InEncoding(prefix, encoding);
    int n = 0;
    for (const TSeriesKind kind : {TSeriesKind::State, TSeriesKind::Private}) {
      const std::vector<std::string> entries = kind == TSeriesKind::State
                                                   ? StateSeriesEntries(prefix, lowercase != 0)
                                                   : PrivateSeriesEntries(prefix, lowercase != 0);
      for (const std::string& entry : entries) {
        larviks_row& row = rows[n++];
        Fill(row.pair, pairText);
        Fill(row.prefix, prefixText);
        Fill(row.series, InEncoding(entry, encoding));
        row.kind = kind == TSeriesKind::State ? LARVIKS_STATE : LARVIKS_PRIVATE;
      }
    }
    return n;
  } catch (...) {
    return -1;
  }
}

size_t larviks_pair_count(int series_letters) {
  const std::string_view letters = series_letters != 0 ? SeriesLetters : Capitals;
  return letters.size() * letters.size();
}

void larviks_pair_at(int series_letters, size_t index, larviks_encoding encoding,
                     larviks_field* pair) {
  const std::string_view letters = series_letters != 0 ? SeriesLetters : Capitals;
  const std::size_t first = index / letters.size() % letters.size();
  const char bytes[2] = {letters[first], letters[index % letters.size()]};
  try {
    Fill(*pair, InEncoding({bytes, 2}, encoding));
  } catch (...) {
    pair->size = 0;
  }
}

}  // extern "C"
