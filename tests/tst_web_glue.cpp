// The C interface that the web page's script calls: what it writes in, what it
// reads back, and the short cut it takes for long texts.
#include <QString>
#include <QTest>
#include <algorithm>

#include "core/Series.h"
#include "core/Windows1251.h"
#include "web/src/LarviksWeb.h"

namespace {

struct TResult {
  bool Rewritten;
  QString Box, State, Private;
  QStringList Entries;
};

QString Read(int which) {
  return QString::fromUtf16(LarviksText(which), static_cast<qsizetype>(LarviksTextLength(which)));
}

// The bit of an option, by the name the interface gives it.
unsigned Bit(const QString& name) {
  const auto at = Read(0).split(u' ').indexOf(name);
  return at < 0 ? 0 : 1U << at;
}

// What the page's script does with a box text: at most the capacity written
// in, the whole length passed.
TResult Update(const QString& text, bool lowercase, bool noCommas = false) {
  const auto length = static_cast<std::size_t>(text.size());
  const std::size_t given = std::min(length, LarviksInputCapacity());
  std::copy_n(text.utf16(), given, LarviksInput());
  const unsigned options =
      (lowercase ? Bit(u"lowercase"_qs) : 0) | (noCommas ? Bit(u"noCommas"_qs) : 0);
  const bool rewritten = LarviksUpdate(length, options) == 1;
  QStringList entries;
  const QString all = Read(4);
  for (std::size_t i = 0, start = 0; i < LarviksEntryCount(); start = LarviksEntryEnds()[i++])
    entries << all.mid(static_cast<qsizetype>(start),
                       static_cast<qsizetype>(LarviksEntryEnds()[i] - start));
  return {rewritten, rewritten ? Read(1) : text, Read(2), Read(3), entries};
}

// The core's own entries of the prefix the box shows.
QStringList CoreEntries(const QString& box, bool lowercase) {
  const std::string prefix = Cp1251FromUtf16(std::u16string_view(
      reinterpret_cast<const char16_t*>(box.utf16()), static_cast<std::size_t>(box.size())));
  QStringList entries;
  for (const auto& list :
       {StateSeriesEntries(prefix, lowercase), PrivateSeriesEntries(prefix, lowercase)}) {
    for (const std::string& entry : list) {
      const std::u16string text = Cp1251ToUtf16(entry);
      entries << QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
  }
  return entries;
}

}  // namespace

class TestWebGlue : public QObject {
  Q_OBJECT
 private slots:
  void cycle_data();
  void cycle();
  void nothingCarriesOver();
  void options();
};

void TestWebGlue::cycle_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<bool>("rewritten");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("stateStart");
  QTest::addColumn<int>("stateLength");
  QTest::addColumn<QString>("privateStart");

  const QString smile = QStringLiteral("\U0001F600");
  QTest::newRow("pair normalised")
      << u"мо"_qs << false << true << u"МО"_qs << u"МОА, МОБ"_qs << 138 << u"аМО, бМО"_qs;
  QTest::newRow("pair left as typed")
      << u"Мо"_qs << true << false << u"Мо"_qs << u"Моа, Моб"_qs << 138 << u"аО, бО"_qs;
  QTest::newRow("one character") << u"М"_qs << true << false << u"М"_qs << QString() << 0
                                 << QString();
  QTest::newRow("no Windows-1251 bytes")
      << u"αβ"_qs << true << true << QString() << u"а, б"_qs << 82 << u"а, б"_qs;
  // A character beyond 16 bits is one '?' to the logic, as in the window.
  QTest::newRow("letter and a wide character")
      << (u"М"_qs + smile) << false << false << (u"М"_qs + smile) << u"М?А, М?Б"_qs << 138
      << u"аМ?"_qs;
  QTest::newRow("two wide characters")
      << (smile + smile) << false << true << QString() << u"А, Б"_qs << 82 << u"а, б"_qs;
  QTest::newRow("four wide characters, the capacity")
      << smile.repeated(4) << false << false << smile.repeated(4) << QString() << 0 << QString();
  QTest::newRow("beyond the capacity") << u"мо"_qs.repeated(1000) << false << false
                                       << u"мо"_qs.repeated(1000) << QString() << 0 << QString();
}

void TestWebGlue::cycle() {
  QFETCH(QString, text);
  QFETCH(bool, lowercase);
  QFETCH(bool, rewritten);
  QFETCH(QString, box);
  QFETCH(QString, stateStart);
  QFETCH(int, stateLength);
  QFETCH(QString, privateStart);
  const TResult result = Update(text, lowercase);
  QCOMPARE(result.Rewritten, rewritten);
  QCOMPARE(result.Box, box);
  QVERIFY2(result.State.startsWith(stateStart), qPrintable(result.State));
  QCOMPARE(result.State.size(), stateLength);
  QVERIFY2(result.Private.startsWith(privateStart), qPrintable(result.Private));
  QCOMPARE(result.Private.isEmpty(), privateStart.isEmpty());
  // The entries are the core's for the prefix the box shows, none without lists.
  QCOMPARE(result.Entries,
           result.State.isEmpty() ? QStringList() : CoreEntries(result.Box, lowercase));
}

// Each call is a box typed afresh: the lists of the last one are gone.
void TestWebGlue::nothingCarriesOver() {
  QVERIFY(!Update(u"мо"_qs, false, true).State.isEmpty());
  const TResult next = Update(u"м"_qs, false);
  QVERIFY(next.State.isEmpty() && next.Private.isEmpty());
  QCOMPARE(Update(u"мо"_qs, true).State.left(8), u"моа, моб"_qs);
  QVERIFY(Update(u"М"_qs, false).Entries.isEmpty());
}

// Each option's bit, found by its name, sets that option alone.
void TestWebGlue::options() {
  const TResult both = Update(u"МО"_qs, true, true);
  QCOMPARE(both.State.left(7), u"моа моб"_qs);
  QCOMPARE(both.Entries.first(), u"моа"_qs);
  QCOMPARE(Update(u"МО"_qs, false, true).State.left(7), u"МОА МОБ"_qs);
}

QTEST_APPLESS_MAIN(TestWebGlue)
#include "tst_web_glue.moc"
