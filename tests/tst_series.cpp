#include <QTest>
#include <algorithm>
#include <string>
#include <string_view>

#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/support/TestText.h"

Q_DECLARE_METATYPE(std::string)

class TestSeries : public QObject {
  Q_OBJECT
 private slots:
  void normalise_data();
  void normalise();
  void shortAndLongTexts();
  void fullLists_data();
  void fullLists();
  void lengths_data();
  void lengths();
  void listShapes_data();
  void listShapes();
  void everyBytePair();
  void entries_data();
  void entries();
  void framedLists();
};

void TestSeries::normalise_data() {
  QTest::addColumn<std::string>("pair");
  QTest::addColumn<std::string>("upperPrefix");
  QTest::addColumn<std::string>("upperSuffix");
  QTest::addColumn<std::string>("lowerPrefix");
  QTest::addColumn<std::string>("lowerSuffix");
  struct Row {
    const char *pair, *up, *us, *lp, *ls;
  };
  const Row rows[] = {
      {"МО", "МО", "МО", "мо", "МО"}, {"мо", "МО", "МО", "мо", "МО"},
      {"Мо", "Мо", "Мо", "Мо", "О"},  {"мО", "мО", "мО", "мО", "М"},
      {"М1", "М1", "М1", "м", "М"},   {"м1", "М", "М", "м1", "М"},
      {"1М", "1М", "1М", "м", "М"},   {"12", "", "", "", ""},
      {"ЁЖ", "ЁЖ", "ЁЖ", "ж", "Ж"},   {"ёж", "Ж", "Ж", "ёж", "Ж"},
      {"ЙЫ", "ЙЫ", "ЙЫ", "йы", "ЙЫ"}, {"М ", "М ", "М ", "м", "М"},
      {"AB", "", "", "", ""},         {"Ёё", "", "", "", ""},
      {"ъь", "ЪЬ", "ЪЬ", "ъь", "ЪЬ"}, {"я!", "Я", "Я", "я!", "Я"},
  };
  for (const Row& r : rows)
    QTest::newRow(r.pair) << W(r.pair) << W(r.up) << W(r.us) << W(r.lp) << W(r.ls);
}

void TestSeries::normalise() {
  QFETCH(std::string, pair);
  QFETCH(std::string, upperPrefix);
  QFETCH(std::string, upperSuffix);
  QFETCH(std::string, lowerPrefix);
  QFETCH(std::string, lowerSuffix);
  const std::string up = NormalisePrefix(pair, false);
  const std::string low = NormalisePrefix(pair, true);
  QCOMPARE(up, upperPrefix);
  QCOMPARE(PrivateCapitals(up, false), upperSuffix);
  QCOMPARE(low, lowerPrefix);
  QCOMPARE(PrivateCapitals(low, true), lowerSuffix);
}

// Texts of other lengths than two never fault: a missing position is no letter.
void TestSeries::shortAndLongTexts() {
  QCOMPARE(NormalisePrefix("", false), std::string());
  QCOMPARE(NormalisePrefix(W("м"), false), W("М"));
  QCOMPARE(NormalisePrefix(W("м"), true), W("м"));
  QCOMPARE(NormalisePrefix("1", true), std::string());
  QCOMPARE(NormalisePrefix(W("моа"), false), W("МО"));
  QCOMPARE(NormalisePrefix(W("Моа"), false), W("Моа"));
  QCOMPARE(PrivateCapitals("", true), std::string());
  QCOMPARE(PrivateCapitals(W("м"), true), W("М"));
  QCOMPARE(PrivateCapitals(W("ммм"), true), W("ММ"));
  const std::string longList = BuildStateSeries(W("моа"), {false, false});
  QVERIFY(longList.starts_with(W("моаА, моаБ, ")) && longList.ends_with(W(", моаЯ")));
  QCOMPARE(longList.size(), std::size_t(28 * 4 + 27 * 2));
  QCOMPARE(BuildPrivateSeries(W("МОА"), {false, true}).substr(0, 9), W("аМОА бМОА"));
  // A zero byte is a character like any other, not the end of the text.
  QCOMPARE(NormalisePrefix(std::string("\0\xEC", 2), false), W("М"));
}

void TestSeries::fullLists_data() {
  QTest::addColumn<std::string>("pair");
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<bool>("noCommas");
  QTest::addColumn<std::string>("state");
  QTest::addColumn<std::string>("priv");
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
  const char* priv =
      "аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, оМО, "
      "пМО, рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО";
  const char* privSpaced =
      "аМО бМО вМО гМО дМО еМО жМО зМО иМО кМО лМО мМО нМО оМО пМО рМО сМО "
      "тМО уМО фМО хМО цМО чМО шМО эМО юМО яМО";
  for (const char* pair : {"МО", "мо"}) {
    const QByteArray tag(pair);
    QTest::newRow(tag + " plain") << W(pair) << false << false << W(upper) << W(priv);
    QTest::newRow(tag + " no commas")
        << W(pair) << false << true << W(upperSpaced) << W(privSpaced);
    QTest::newRow(tag + " lowercase") << W(pair) << true << false << W(lower) << W(priv);
    QTest::newRow(tag + " both") << W(pair) << true << true << W(lowerSpaced) << W(privSpaced);
  }
}

void TestSeries::fullLists() {
  QFETCH(std::string, pair);
  QFETCH(bool, lowercase);
  QFETCH(bool, noCommas);
  QFETCH(std::string, state);
  QFETCH(std::string, priv);
  const TSeriesOptions options{lowercase, noCommas};
  const std::string prefix = NormalisePrefix(pair, lowercase);
  QCOMPARE(BuildStateSeries(prefix, options), state);
  QCOMPARE(BuildPrivateSeries(prefix, options), priv);
}

void TestSeries::lengths_data() {
  QTest::addColumn<std::string>("prefix");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("stateSpaced");
  QTest::addColumn<int>("priv");
  QTest::addColumn<int>("privSpaced");
  // With Lowercase off the suffix is the prefix, so its length is the prefix's.
  QTest::newRow("2") << W("МО") << 138 << 111 << 133 << 107;
  QTest::newRow("1") << W("М") << 110 << 83 << 106 << 80;
  QTest::newRow("0") << std::string() << 82 << 55 << 79 << 53;
}

void TestSeries::lengths() {
  QFETCH(std::string, prefix);
  QFETCH(int, state);
  QFETCH(int, stateSpaced);
  QFETCH(int, priv);
  QFETCH(int, privSpaced);
  QCOMPARE(int(BuildStateSeries(prefix, {false, false}).size()), state);
  QCOMPARE(int(BuildStateSeries(prefix, {false, true}).size()), stateSpaced);
  QCOMPARE(int(BuildPrivateSeries(prefix, {false, false}).size()), priv);
  QCOMPARE(int(BuildPrivateSeries(prefix, {false, true}).size()), privSpaced);
}

void TestSeries::listShapes_data() {
  QTest::addColumn<std::string>("prefix");
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<std::string>("stateStart");
  QTest::addColumn<std::string>("stateEnd");
  QTest::addColumn<std::string>("privStart");
  QTest::addColumn<std::string>("privEnd");
  QTest::addColumn<int>("stateLength");
  QTest::addColumn<int>("privLength");
  QTest::newRow("м lowercase") << W("м") << true << W("ма, мб, мв") << W("мщ, мэ, мю, мя")
                               << W("аМ, бМ") << W("шМ, эМ, юМ, яМ") << 110 << 106;
  QTest::newRow("Мо lowercase") << W("Мо") << true << W("Моа, Моб") << W("Мою, Моя") << W("аО, бО")
                                << W("юО, яО") << 138 << 106;
  QTest::newRow("Мо") << W("Мо") << false << W("МоА, МоБ") << W("МоЮ, МоЯ") << W("аМо, бМо")
                      << W("юМо, яМо") << 138 << 133;
  QTest::newRow("empty") << std::string() << false << W("А, Б, В") << W("Щ, Э, Ю, Я")
                         << W("а, б, в") << W("ш, э, ю, я") << 82 << 79;
  QTest::newRow("empty lowercase") << std::string() << true << W("а, б, в") << W("щ, э, ю, я")
                                   << W("а, б, в") << W("ш, э, ю, я") << 82 << 79;
  QTest::newRow("М1") << W("М1") << false << W("М1А, М1Б") << W("М1Ю, М1Я") << W("аМ1, бМ1")
                      << W("юМ1, яМ1") << 138 << 133;
}

void TestSeries::listShapes() {
  QFETCH(std::string, prefix);
  QFETCH(bool, lowercase);
  QFETCH(std::string, stateStart);
  QFETCH(std::string, stateEnd);
  QFETCH(std::string, privStart);
  QFETCH(std::string, privEnd);
  QFETCH(int, stateLength);
  QFETCH(int, privLength);
  const std::string state = BuildStateSeries(prefix, {lowercase, false});
  const std::string priv = BuildPrivateSeries(prefix, {lowercase, false});
  QVERIFY(state.starts_with(stateStart));
  QVERIFY(state.ends_with(stateEnd));
  QVERIFY(priv.starts_with(privStart));
  QVERIFY(priv.ends_with(privEnd));
  QCOMPARE(int(state.size()), stateLength);
  QCOMPARE(int(priv.size()), privLength);
}

// Every byte pair in both modes: the properties the update cycle rests on.
void TestSeries::everyBytePair() {
  auto isTargetLetter = [](unsigned char c, bool lowercase) {
    return lowercase ? c >= 0xE0 : (c >= 0xC0 && c <= 0xDF);
  };
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string pair{char(a), char(b)};
      for (bool lowercase : {false, true}) {
        const std::string prefix = NormalisePrefix(pair, lowercase);
        QVERIFY(prefix.size() <= 2);
        if (prefix != pair) {
          for (char c : prefix) QVERIFY(isTargetLetter(static_cast<unsigned char>(c), lowercase));
        }
        if (prefix.size() == 2) QCOMPARE(NormalisePrefix(prefix, lowercase), prefix);
        const std::string suffix = PrivateCapitals(prefix, lowercase);
        QVERIFY(suffix.size() <= prefix.size());
        for (bool noCommas : {false, true}) {
          const std::size_t sep = noCommas ? 1 : 2;
          QCOMPARE(BuildStateSeries(prefix, {lowercase, noCommas}).size(),
                   28 * (prefix.size() + 1) + 27 * sep);
          QCOMPARE(BuildPrivateSeries(prefix, {lowercase, noCommas}).size(),
                   27 * (1 + suffix.size()) + 26 * sep);
        }
      }
    }
  }
}

void TestSeries::entries_data() {
  QTest::addColumn<std::string>("prefix");
  QTest::addColumn<bool>("lowercase");
  for (bool lowercase : {false, true}) {
    const QByteArray mode = lowercase ? " lowercase" : "";
    QTest::newRow("МО" + mode) << W("МО") << lowercase;
    QTest::newRow("Мо" + mode) << W("Мо") << lowercase;
    QTest::newRow("м" + mode) << W("м") << lowercase;
    QTest::newRow("empty" + mode) << std::string() << lowercase;
    QTest::newRow("quote and NUL" + mode) << std::string("\"\0", 2) << lowercase;
    // Longer than one word of the writer, in both code pages: the slow way.
    QTest::newRow("twelve characters" + mode) << W("ЖЖЖЖЖЖЖЖЖЖЖЖ") << lowercase;
  }
}

// The entries, framed or joined, in either code page, are the list texts'
// entries: the lists split at their separator, converted where the forms say.
void TestSeries::entries() {
  QFETCH(std::string, prefix);
  QFETCH(bool, lowercase);
  for (const TCharForms* forms : {&Cp1251Forms(), &Cp1251Utf8Forms()}) {
    const auto encode = [&](const std::string& bytes) {
      return forms == &Cp1251Forms() ? bytes : Cp1251ToUtf8(bytes);
    };
    for (bool state : {true, false}) {
      const TSeriesEntries entries = state ? StateSeriesEntries(prefix, lowercase, *forms)
                                           : PrivateSeriesEntries(prefix, lowercase, *forms);
      const std::string list = state ? BuildStateSeries(prefix, {lowercase, false})
                                     : BuildPrivateSeries(prefix, {lowercase, false});
      QCOMPARE(entries.Count(), std::size_t(state ? 28 : 27));
      const std::string first = state ? prefix + (lowercase ? "\xE0" : "\xC0")
                                      : "\xE0" + PrivateCapitals(prefix, lowercase);
      QVERIFY(list.starts_with(first + ", "));
      for (const std::string_view separator : {", ", " ", ""}) {
        std::string joined(entries.Room({}, separator), '#');
        joined.resize(std::size_t(entries.Join(separator, joined.data()) - joined.data()));
        std::string expected = list;
        for (std::size_t at = 0; (at = expected.find(", ", at)) != std::string::npos;)
          expected.replace(at, 2, separator), at += separator.size();
        QCOMPARE(joined, encode(expected));
      }
      // Each entry framed, and each alone: the list's entries one by one.
      const std::string before(40, '<');
      std::string framed(entries.Room(before, ">\n"), '#');
      framed.resize(std::size_t(entries.Frame(before, ">\n", framed.data()) - framed.data()));
      std::string expected, entry(entries.Room({}, {}), '#');
      for (std::size_t i = 0, start = 0; i < entries.Count(); ++i) {
        const std::size_t end = std::min(list.find(", ", start), list.size());
        expected += before + encode(list.substr(start, end - start)) + ">\n";
        QCOMPARE(std::string(entry.data(), entries.PutEntry(i, entry.data())),
                 encode(list.substr(start, end - start)));
        start = end + 2;
      }
      QCOMPARE(framed, expected);
    }
  }
}

// Lists framed one after another, as a run writes them, are each what framing
// that list alone writes: when the affix changes length or kind, when it comes
// back, and when it is too long to be kept.
void TestSeries::framedLists() {
  const std::string prefixes[] = {W("МО"), W("ЖЯ"), W("М"),    std::string(), W("МО"),
                                  "1?",    W("Ё1"), W("моаб"), W("мо"),       W("ЁЁ")};
  for (const TCharForms* forms : {&Cp1251Forms(), &Cp1251Utf8Forms()}) {
    for (bool lowercase : {false, true}) {
      for (bool state : {true, false}) {
        TFramedLists lists("<", ">,");
        for (const std::string& prefix : prefixes) {
          const TSeriesEntries entries = state ? StateSeriesEntries(prefix, lowercase, *forms)
                                               : PrivateSeriesEntries(prefix, lowercase, *forms);
          std::string expected(entries.Room("<", ">,"), '#');
          expected.resize(std::size_t(entries.Frame("<", ">,", expected.data()) - expected.data()));
          std::string framed(entries.Room("<", ">,"), '#');
          framed.resize(std::size_t(lists.Frame(entries, framed.data()) - framed.data()));
          QCOMPARE(framed, expected);
        }
      }
    }
  }
}

QTEST_APPLESS_MAIN(TestSeries)
#include "tst_series.moc"
