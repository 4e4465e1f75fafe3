// The series rule: normalisation, the private suffix and the two lists.
#include <string>
#include <string_view>
#include <vector>

#include "core/Series.h"
#include "tests/support/Check.h"

namespace {

// The letter class a mode normalises to. everyBytePair uses it to check that a rewritten prefix
// holds nothing but letters of the wanted case.
bool IsTargetLetter(char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }

}  // namespace

// The rows follow one rule: a pair that already holds a letter of the wanted case stays whole,
// whatever stands beside it; otherwise its letters change case and the rest is dropped. So "М1"
// stays "М1" for capitals but becomes "м" in lowercase, and "12" becomes empty. Ё and ё do not
// count as letters here, which is why "Ёё" gives nothing while "ЁЖ" survives on its Ж.
TEST_CASE(normalise) {
  struct TRowData {
    const char *Pair, *UpperPrefix, *UpperSuffix, *LowerPrefix, *LowerSuffix;
  };
  const TRowData rows[] = {
      {"МО", "МО", "МО", "мо", "МО"}, {"мо", "МО", "МО", "мо", "МО"},
      {"Мо", "Мо", "Мо", "Мо", "О"},  {"мО", "мО", "мО", "мО", "М"},
      {"М1", "М1", "М1", "м", "М"},   {"м1", "М", "М", "м1", "М"},
      {"1М", "1М", "1М", "м", "М"},   {"12", "", "", "", ""},
      {"ЁЖ", "ЁЖ", "ЁЖ", "ж", "Ж"},   {"ёж", "Ж", "Ж", "ёж", "Ж"},
      {"ЙЫ", "ЙЫ", "ЙЫ", "йы", "ЙЫ"}, {"М ", "М ", "М ", "м", "М"},
      {"AB", "", "", "", ""},         {"Ёё", "", "", "", ""},
      {"ъь", "ЪЬ", "ЪЬ", "ъь", "ЪЬ"}, {"я!", "Я", "Я", "я!", "Я"},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Pair);
    const std::string up = NormalisePrefix(W(r.Pair), false);
    const std::string low = NormalisePrefix(W(r.Pair), true);
    CHECK_EQ(up, W(r.UpperPrefix));
    // The suffix is taken from the normalised prefix, not from the raw pair. For capitals it is
    // that prefix unchanged, digits and spaces included.
    CHECK_EQ(PrivateCapitals(up, false), W(r.UpperSuffix));
    CHECK_EQ(low, W(r.LowerPrefix));
    // In lowercase mode only the small letters of the prefix reach the suffix, as capitals: "Мо"
    // gives "О", because its М is already a capital, and "м1" gives "М".
    CHECK_EQ(PrivateCapitals(low, true), W(r.LowerSuffix));
  }
}

// Texts of other lengths than two never fault: a missing position is no letter.
TEST_CASE(shortAndLongTexts) {
  CHECK_EQ(NormalisePrefix("", false), std::string());
  CHECK_EQ(NormalisePrefix(W("м"), false), W("М"));
  CHECK_EQ(NormalisePrefix(W("м"), true), W("м"));
  CHECK_EQ(NormalisePrefix("1", true), std::string());
  // Only the first two positions are converted, so the third letter is lost here. The next text
  // already holds a capital among them and comes back whole, all three characters of it.
  CHECK_EQ(NormalisePrefix(W("моа"), false), W("МО"));
  CHECK_EQ(NormalisePrefix(W("Моа"), false), W("Моа"));
  CHECK_EQ(PrivateCapitals("", true), std::string());
  CHECK_EQ(PrivateCapitals(W("м"), true), W("М"));
  CHECK_EQ(PrivateCapitals(W("ммм"), true), W("ММ"));
  // The list builders do not shorten a prefix. Each entry is three characters and one letter, so
  // the size is 28 * 4 + 27 * 2 = 166.
  const std::string longList = BuildStateSeries(W("моа"), {false, false});
  CHECK(longList.starts_with(W("моаА, моаБ, ")) && longList.ends_with(W(", моаЯ")));
  CHECK_EQ(longList.size(), StateSeriesCount * 4 + (StateSeriesCount - 1) * 2);
  CHECK_EQ(BuildPrivateSeries(W("МОА"), {false, true}).substr(0, 9), W("аМОА бМОА"));
  // A zero byte is a character like any other, not the end of the text.
  CHECK_EQ(NormalisePrefix(std::string("\0\xEC", 2), false), W("М"));
}

TEST_CASE(fullLists) {
  const char* upper =
      "МОА, МОБ, МОВ, МОГ, МОД, МОЕ, МОЖ, МОЗ, МОИ, МОК, МОЛ, МОМ, МОН, МОО, "
      "МОП, МОР, МОС, МОТ, МОУ, МОФ, МОХ, МОЦ, МОЧ, МОШ, МОЩ, МОЭ, МОЮ, МОЯ";
  const char* upperSpaced =
      "МОА МОБ МОВ МОГ МОД МОЕ МОЖ МОЗ МОИ МОК МОЛ МОМ МОН МОО МОП МОР МОС "
      "МОТ МОУ МОФ МОХ МОЦ МОЧ МОШ МОЩ МОЭ МОЮ МОЯ";
  const char* lower =
      "моа, моб, мов, мог, мод, мое, мож, моз, мои, мок, мол, мом, мон, моо, "
      "моп, мор, мос, мот, моу, моф, мох, моц, моч, мош, мощ, моэ, мою, моя";
  const char* lowerSpaced =
      "моа моб мов мог мод мое мож моз мои мок мол мом мон моо моп мор мос "
      "мот моу моф мох моц моч мош мощ моэ мою моя";
  // One pair of private lists serves both modes: the prefix "МО" for capitals and "мо" for
  // lowercase both give the suffix "МО".
  const char* priv =
      "аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, оМО, "
      "пМО, рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО";
  const char* privSpaced =
      "аМО бМО вМО гМО дМО еМО жМО зМО иМО кМО лМО мМО нМО оМО пМО рМО сМО "
      "тМО уМО фМО хМО цМО чМО шМО эМО юМО яМО";
  struct TRowData {
    const char* Name;
    bool Lowercase, NoCommas;
    const char *State, *Private;
  };
  const TRowData rows[] = {
      {"plain", false, false, upper, priv},
      {"no commas", false, true, upperSpaced, privSpaced},
      {"lowercase", true, false, lower, priv},
      {"both", true, true, lowerSpaced, privSpaced},
  };
  // Both spellings must end in the same lists, since normalising removes the difference before
  // anything is built.
  for (const char* pair : {"МО", "мо"}) {
    for (const TRowData& r : rows) {
      const check::TRow row(std::string(pair) + " " + r.Name);
      const TSeriesOptions options{r.Lowercase, r.NoCommas};
      const std::string prefix = NormalisePrefix(W(pair), r.Lowercase);
      CHECK_EQ(BuildStateSeries(prefix, options), W(r.State));
      CHECK_EQ(BuildPrivateSeries(prefix, options), W(r.Private));
    }
  }
}

// With Lowercase off the suffix is the prefix, so its length is the prefix's.
TEST_CASE(lengths) {
  struct TRowData {
    const char* Prefix;
    std::size_t State, StateSpaced, Private, PrivateSpaced;
  };
  // A list of n entries has n - 1 separators, of two characters with commas and one without. For
  // "МО" the state list is 28 * 3 + 27 * 2 = 138, or 28 * 3 + 27 = 111 spaced; the private one is
  // 27 * 3 + 26 * 2 = 133, or 107 spaced.
  const TRowData rows[] = {
      {"МО", 138, 111, 133, 107},
      {"М", 110, 83, 106, 80},
      {"", 82, 55, 79, 53},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Prefix);
    CHECK_EQ(BuildStateSeries(W(r.Prefix), {false, false}).size(), r.State);
    CHECK_EQ(BuildStateSeries(W(r.Prefix), {false, true}).size(), r.StateSpaced);
    CHECK_EQ(BuildPrivateSeries(W(r.Prefix), {false, false}).size(), r.Private);
    CHECK_EQ(BuildPrivateSeries(W(r.Prefix), {false, true}).size(), r.PrivateSpaced);
  }
}

// The prefixes go to the builders without being normalised, so these rows also fix what a mixed or
// empty prefix does. The two ends and the length together pin a list without spelling it out.
TEST_CASE(listShapes) {
  struct TRowData {
    const char* Name;
    const char* Prefix;
    bool Lowercase;
    const char *StateStart, *StateEnd, *PrivateStart, *PrivateEnd;
    std::size_t StateLength, PrivateLength;
  };
  // In "Мо lowercase" the state entries keep the whole prefix and add a small letter, while the
  // private ones keep only "О": 27 * 2 + 26 * 2 = 106 characters against 133 for the same prefix
  // with the option off.
  const TRowData rows[] = {
      {"м lowercase", "м", true, "ма, мб, мв", "мщ, мэ, мю, мя", "аМ, бМ", "шМ, эМ, юМ, яМ", 110,
       106},
      {"Мо lowercase", "Мо", true, "Моа, Моб", "Мою, Моя", "аО, бО", "юО, яО", 138, 106},
      {"Мо", "Мо", false, "МоА, МоБ", "МоЮ, МоЯ", "аМо, бМо", "юМо, яМо", 138, 133},
      {"empty", "", false, "А, Б, В", "Щ, Э, Ю, Я", "а, б, в", "ш, э, ю, я", 82, 79},
      {"empty lowercase", "", true, "а, б, в", "щ, э, ю, я", "а, б, в", "ш, э, ю, я", 82, 79},
      {"М1", "М1", false, "М1А, М1Б", "М1Ю, М1Я", "аМ1, бМ1", "юМ1, яМ1", 138, 133},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Name);
    const std::string state = BuildStateSeries(W(r.Prefix), {r.Lowercase, false});
    const std::string priv = BuildPrivateSeries(W(r.Prefix), {r.Lowercase, false});
    CHECK(state.starts_with(W(r.StateStart)));
    CHECK(state.ends_with(W(r.StateEnd)));
    CHECK(priv.starts_with(W(r.PrivateStart)));
    CHECK(priv.ends_with(W(r.PrivateEnd)));
    CHECK_EQ(state.size(), r.StateLength);
    CHECK_EQ(priv.size(), r.PrivateLength);
  }
}

// The alphabets: no entry adds Ё, Й, Ъ, Ы or Ь, the private one lacks Щ, and
// its letters are small whatever the option says.
TEST_CASE(alphabets) {
  // With an empty prefix each entry is its own letter alone, so the list spells out the alphabet
  // in order.
  CHECK_EQ(BuildStateSeries("", {false, true}),
           W("А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Э Ю Я"));
  CHECK_EQ(BuildStateSeries("", {true, true}),
           W("а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ э ю я"));
  for (const bool lowercase : {false, true}) {
    const check::TRow row(lowercase ? "lowercase" : "capitals");
    CHECK_EQ(BuildPrivateSeries("", {lowercase, true}),
             W("а б в г д е ж з и к л м н о п р с т у ф х ц ч ш э ю я"));
  }
}

// Every byte pair in both modes: the properties the update cycle rests on.
TEST_CASE(everyBytePair) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      // The braces build a string of exactly two characters, so pairs with a zero byte are tested
      // at full length too.
      const std::string pair{char(a), char(b)};
      for (const bool lowercase : {false, true}) {
        const std::string prefix = NormalisePrefix(pair, lowercase);
        CHECK(prefix.size() <= 2);
        // An unchanged pair may still hold other characters, as "М " does; only a rewritten one
        // must consist of letters of the wanted case.
        if (prefix != pair) {
          for (const char c : prefix) CHECK(IsTargetLetter(c, lowercase));
        }
        // A prefix of full length is a fixed point: normalising it again gives it back.
        if (prefix.size() == 2) CHECK_EQ(NormalisePrefix(prefix, lowercase), prefix);
        const std::string suffix = PrivateCapitals(prefix, lowercase);
        // The suffix may be shorter than the prefix, so the private length below is counted from
        // the suffix and the state length from the prefix.
        CHECK(suffix.size() <= prefix.size());
        for (const bool noCommas : {false, true}) {
          const std::size_t sep = noCommas ? 1 : 2;
          CHECK_EQ(BuildStateSeries(prefix, {lowercase, noCommas}).size(),
                   StateSeriesCount * (prefix.size() + 1) + (StateSeriesCount - 1) * sep);
          CHECK_EQ(BuildPrivateSeries(prefix, {lowercase, noCommas}).size(),
                   PrivateSeriesCount * (1 + suffix.size()) + (PrivateSeriesCount - 1) * sep);
        }
      }
    }
  }
}

// The facts the front-ends ask for: the counts, the letter classes, and the
// entries, which joined are the lists.
TEST_CASE(vocabulary) {
  // 28 is the 32 capitals without Й, Ъ, Ы and Ь; the private alphabet also lacks Щ, which leaves
  // 27.
  CHECK_EQ(StateSeriesCount, std::size_t(28));
  CHECK_EQ(PrivateSeriesCount, std::size_t(27));
  CHECK_EQ(Capitals.size(), std::size_t(32));
  // The counter is an int because a char cannot reach 256, and because the range checks below need
  // the byte's value without a sign.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const check::TRow row("byte " + std::to_string(b));
    CHECK_EQ(IsCapital(c), Capitals.find(c) != std::string_view::npos);
    CHECK_EQ(IsSmall(c), b >= 0xE0);
    // 0xF9 is щ in CP1251, the one small letter that the state series has and the private series
    // lacks.
    CHECK_EQ(IsPrivateSeriesLetter(c), IsStateSeriesLetter(c) && IsSmall(c) && b != 0xF9);
  }
  for (const char* pair : {"МО", "Мо", "М1", "12", "ЙЫ"}) {
    for (const bool lowercase : {false, true}) {
      const check::TRow row(std::string(pair) + (lowercase ? " lowercase" : ""));
      const std::string prefix = NormalisePrefix(W(pair), lowercase);
      // The separator goes before every entry but the first, which is told by the text still being
      // empty. That works because an entry always has at least its own letter, even for "12",
      // whose prefix is empty.
      const auto joined = [](const std::vector<std::string>& entries, bool noCommas) {
        std::string text;
        for (const std::string& entry : entries)
          text += (text.empty() ? "" : std::string(ListSeparator(noCommas))) + entry;
        return text;
      };
      for (const bool noCommas : {false, true}) {
        CHECK_EQ(joined(StateSeriesEntries(prefix, lowercase), noCommas),
                 BuildStateSeries(prefix, {lowercase, noCommas}));
        CHECK_EQ(joined(PrivateSeriesEntries(prefix, lowercase), noCommas),
                 BuildPrivateSeries(prefix, {lowercase, noCommas}));
      }
    }
  }
}
