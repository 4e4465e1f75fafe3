// The C interface that the web page's script calls: what it writes in, what it
// reads back, and the short cut it takes for long texts.
#include <QString>
#include <QTest>
#include <algorithm>

#include "web/src/LarviksWeb.h"

namespace {

struct TResult {
  bool Rewritten;
  QString Box, State, Private;
};

// What the page's script does with a box text: at most the capacity written
// in, the whole length passed.
TResult Update(const QString& text, bool lowercase, bool noCommas = false) {
  const auto length = static_cast<std::size_t>(text.size());
  const std::size_t given = std::min(length, LarviksInputCapacity());
  std::copy_n(text.utf16(), given, LarviksInput());
  const bool rewritten = LarviksUpdate(length, lowercase ? 1 : 0, noCommas ? 1 : 0) == 1;
  const auto read = [](int which) {
    return QString::fromUtf16(LarviksText(which), static_cast<qsizetype>(LarviksTextLength(which)));
  };
  return {rewritten, rewritten ? read(1) : text, read(2), read(3)};
}

}  // namespace

class TestWebGlue : public QObject {
  Q_OBJECT
 private slots:
  void cycle_data();
  void cycle();
  void nothingCarriesOver();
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
}

// Each call is a box typed afresh: the lists of the last one are gone.
void TestWebGlue::nothingCarriesOver() {
  QVERIFY(!Update(u"мо"_qs, false, true).State.isEmpty());
  const TResult next = Update(u"м"_qs, false);
  QVERIFY(next.State.isEmpty() && next.Private.isEmpty());
  QCOMPARE(Update(u"мо"_qs, true).State.left(8), u"моа, моб"_qs);
}

QTEST_APPLESS_MAIN(TestWebGlue)
#include "tst_web_glue.moc"
