// What a pair is and what a series is: the checks' verdicts, with the reason
// and its place, for pairs and non-pairs, series and non-series; and every
// series that the lists hold classifies back to its pair and kind.
#include <string>
#include <string_view>
#include <vector>

#include "core/Checks.h"
#include "core/Series.h"
#include "tests/support/Check.h"

namespace {

using enum TRejection;

// Turns a verdict into a word, so that a failed comparison prints a readable reason. The
// enumerator's value is the index, so the names must stay in the order of TRejection.
std::string Name(TRejection kind) {
  constexpr std::string_view Names[] = {
      "None",   "Blank",         "Utf16",           "InvalidUtf8", "TooLong",
      "Length", "Control",       "NoWindows1251",   "Latin",       "NotALetter",
      "Yo",     "NoThirdLetter", "NoLeadingLetter", "Case",        "Count"};
  return std::string(Names[static_cast<std::size_t>(kind)]);
}

// Position counts from one in the text as given, leading blanks included, and is 0 where the
// verdict names no place. Characters are counted, but for InvalidUtf8 it is bytes: in "М\xd0" the
// letter takes bytes 1 and 2, so the fault is at 3.
struct TCase {
  const char* Text;  // UTF-8
  TRejection Kind;
  std::size_t Position;
  const char* Result;  // the pair, or the series' pair; empty when none
};

}  // namespace

TEST_CASE(pairs) {
  // With the third argument false, blanks around the pair are dropped and both characters must be
  // letters that a series can have. The case of the letters is kept: " \tЙы\t " gives Йы.
  const TCase strict[] = {
      {"МО", None, 0, "МО"},
      {"мо", None, 0, "мо"},
      {" \tЙы\t ", None, 0, "Йы"},
      {"", Blank, 0, ""},
      {" \t ", Blank, 0, ""},
      {"М", Length, 0, ""},
      {"МОА", Length, 0, ""},
      {"М 1", Length, 2, ""},
      {"MО", Latin, 1, ""},
      {"Мy", Latin, 2, ""},
      {"М1", NotALetter, 2, ""},
      {"ZО", NotALetter, 1, ""},
      {"ЁЖ", Yo, 1, ""},
      {"жё", Yo, 2, ""},
      {"М\x01", Control, 2, ""},
      {"\x7f", Control, 1, ""},
      {" М\xc2\x85", Control, 3, ""},
      {"М\xd0", InvalidUtf8, 3, ""},
      {"\xc0\x80", InvalidUtf8, 1, ""},
  };
  for (const TCase& c : strict) {
    const check::TRow row(c.Text);
    TPair pair{};
    const TVerdict verdict = CheckPair(c.Text, TEncoding::Utf8, false, pair);
    CHECK_EQ(Name(verdict.Kind), Name(c.Kind));
    CHECK_EQ(verdict.Position, c.Position);
    // The pair is compared for accepted texts alone; a refused row's Result is empty and is not
    // looked at.
    if (c.Kind == None) CHECK_EQ(std::string(pair.data(), 2), W(c.Result));
  }
  // With the third argument true, two characters of the code page make a pair, whatever they are.
  // Blanks then count as characters, so " М" is accepted whole and "М" alone has the wrong length,
  // while a control character is still refused.
  const TCase any[] = {
      {"12", None, 0, "12"},        {" М", None, 0, " М"}, {"ЁЖ", None, 0, "ЁЖ"},
      {"М😀", NoWindows1251, 2, ""}, {"М", Length, 0, ""},  {"", Length, 0, ""},
      {"\tМ", Control, 1, ""},
  };
  for (const TCase& c : any) {
    const check::TRow row(std::string("any pair ") + c.Text);
    TPair pair{};
    const TVerdict verdict = CheckPair(c.Text, TEncoding::Utf8, true, pair);
    CHECK_EQ(Name(verdict.Kind), Name(c.Kind));
    CHECK_EQ(verdict.Position, c.Position);
    if (c.Kind == None) CHECK_EQ(std::string(pair.data(), 2), W(c.Result));
  }
  // Windows-1251 lines: the same verdicts from the code page's bytes.
  TPair pair{};
  CHECK_EQ(Name(CheckPair(W("мО"), TEncoding::Windows1251, false, pair).Kind), Name(None));
  CHECK_EQ(std::string(pair.data(), 2), W("мО"));
  CHECK_EQ(Name(CheckPair(W(" ЁЖ"), TEncoding::Windows1251, false, pair).Kind), Name(Yo));
  // Byte 0x98 has no character in the code page; it is decoded to U+0098, which lies among the
  // control characters, hence this verdict.
  CHECK_EQ(Name(CheckPair("\x98\xC0", TEncoding::Windows1251, false, pair).Kind), Name(Control));
}

TEST_CASE(lookAlikes) {
  for (const TLookAlike& l : LookAlikes) {
    const check::TRow row(EncodeUtf8(l.Latin));
    // The Latin side must be ASCII and the Cyrillic side a letter, and the lookup must find the
    // same partner as the table's row.
    CHECK(l.Latin < 0x80);
    CHECK(IsCyrillicLetter(l.Cyrillic));
    CHECK_EQ(CyrillicLookAlike(l.Latin), l.Cyrillic);
  }
  // Zero means no look-alike: Z resembles no Cyrillic letter in the table, and the lookup goes
  // from Latin to Cyrillic, so a Cyrillic М finds nothing either.
  CHECK_EQ(CyrillicLookAlike(U'Z'), char32_t(0));
  CHECK_EQ(CyrillicLookAlike(U'М'), char32_t(0));
}

// Letter case decides which end of the three letters holds the pair. МОА and моа are a pair with a
// third letter after it, kind State; аМО is a small letter before a pair of capitals, kind
// Private. Other mixtures, such as МоА, are refused as Case. The pair is reported in capitals even
// for моа.
TEST_CASE(series) {
  struct TSeriesCase {
    const char* Text;
    std::size_t Position;
    const char* Pair;
    TRejection Kind;
    TSeriesKind Series;
  };
  constexpr TSeriesKind State = TSeriesKind::State, Private = TSeriesKind::Private;
  // Refused rows carry State merely to fill the field; the loop leaves them before it compares the
  // kind.
  const TSeriesCase cases[] = {
      {"МОА", 0, "МО", None, State},
      {"моа", 0, "МО", None, State},
      {" аМО\t", 0, "МО", None, Private},
      {"ЙЫЯ", 0, "ЙЫ", None, State},
      {"яЪЬ", 0, "ЪЬ", None, Private},
      {"МОЫ", 3, "", NoThirdLetter, State},
      {"моы", 3, "", NoThirdLetter, State},
      {"МОЁ", 3, "", NoThirdLetter, State},
      {"ёМО", 1, "", NoLeadingLetter, State},
      {"щМО", 1, "", NoLeadingLetter, State},
      {"ЁМА", 1, "", Yo, State},
      {"аМЁ", 3, "", Yo, State},
      {"МоА", 0, "", Case, State},
      {"аМо", 0, "", Case, State},
      {"МОAА", 3, "", Length, State},
      {"МО", 0, "", Length, State},
      {"MОА", 1, "", Latin, State},
      {"М1А", 2, "", NotALetter, State},
      {"М\x01А", 2, "", Control, State},
      {"  ", 0, "", Blank, State},
  };
  for (const TSeriesCase& c : cases) {
    const check::TRow row(c.Text);
    TSeries series;
    const TVerdict verdict = CheckSeries(c.Text, TEncoding::Utf8, series);
    CHECK_EQ(Name(verdict.Kind), Name(c.Kind));
    CHECK_EQ(verdict.Position, c.Position);
    if (c.Kind != None) continue;
    CHECK_EQ(std::string(series.Pair.data(), 2), W(c.Pair));
    // Letters holds the series without the blanks around it but in its own case. The expected text
    // is cut the same way: " аМО\t" loses its leading space here and its tab below, which leaves
    // аМО. A text without a tab stays whole, as find then gives npos.
    std::string_view text(c.Text);
    while (text.front() == ' ') text.remove_prefix(1);
    CHECK_EQ(std::string(series.Letters.data(), 3), W(text.substr(0, text.find('\t'))));
    CHECK(series.Kind == c.Series);
  }
}

// Every entry of the lists of every pair of capitals, in both cases, is a
// series of that pair and of its list's kind.
TEST_CASE(everySeriesBackToItsPair) {
  for (const char first : Capitals) {
    for (const char second : Capitals) {
      const std::string pair{first, second};
      for (const bool lowercase : {false, true}) {
        // The lists are built from the normalised prefix, yet the series must lead back to the
        // capitals in pair. With lowercase on, МО gives моа in the state list and яМО in the
        // private list, and both belong to МО.
        const std::string prefix = NormalisePrefix(pair, lowercase);
        for (const TSeriesKind kind : {TSeriesKind::State, TSeriesKind::Private}) {
          const std::vector<std::string> entries = kind == TSeriesKind::State
                                                       ? StateSeriesEntries(prefix, lowercase)
                                                       : PrivateSeriesEntries(prefix, lowercase);
          for (const std::string& entry : entries) {
            TSeries series;
            // The entries are the core's own Windows-1251 bytes, so they are checked in that
            // encoding without a conversion.
            const TVerdict verdict = CheckSeries(entry, TEncoding::Windows1251, series);
            if (verdict.Kind != None || series.Kind != kind ||
                std::string(series.Pair.data(), 2) != pair ||
                std::string(series.Letters.data(), 3) != entry) {
              const check::TRow row(entry);
              CHECK_EQ(Name(verdict.Kind), Name(None));
              CHECK_EQ(std::string(series.Pair.data(), 2), pair);
              CHECK(series.Kind == kind);
            }
          }
        }
      }
    }
  }
}
