#include <QTest>
#include <string>

#include "core/Series.h"
#include "tests/support/FinalStates.h"
#include "tests/support/MemoryForm.h"
#include "tests/support/TestText.h"

Q_DECLARE_METATYPE(std::string)

namespace {

// Types a pair as a user does: the first character, then the second.
void TypePair(TMemoryForm& form, const std::string& pair) {
  form.TypeEdit1(pair.substr(0, 1));
  form.TypeEdit1(pair);
}

}  // namespace

class TestCycle : public QObject {
  Q_OBJECT
 private slots:
  void finalStates_data();
  void finalStates();
  void writeBackNesting_data();
  void writeBackNesting();
  void shortTexts();
  void toggles();
  void everyBytePair();
};

void TestCycle::finalStates_data() {
  QTest::addColumn<std::string>("typed");
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<bool>("noCommas");
  QTest::addColumn<std::string>("edit1");
  QTest::addColumn<std::string>("edit2Start");
  QTest::addColumn<std::string>("edit2End");
  QTest::addColumn<int>("edit2Length");
  QTest::addColumn<std::string>("edit3Start");
  QTest::addColumn<std::string>("edit3End");
  QTest::addColumn<int>("edit3Length");
  for (const TFinalState& row : FinalStates())
    QTest::newRow(qPrintable(row.Name))
        << ToCp1251(row.Typed) << row.Lowercase << row.NoCommas << ToCp1251(row.Edit1)
        << ToCp1251(row.Edit2Start) << ToCp1251(row.Edit2End) << row.Edit2Length
        << ToCp1251(row.Edit3Start) << ToCp1251(row.Edit3End) << row.Edit3Length;
}

void TestCycle::finalStates() {
  QFETCH(std::string, typed);
  QFETCH(bool, lowercase);
  QFETCH(bool, noCommas);
  QFETCH(std::string, edit1);
  QFETCH(std::string, edit2Start);
  QFETCH(std::string, edit2End);
  QFETCH(int, edit2Length);
  QFETCH(std::string, edit3Start);
  QFETCH(std::string, edit3End);
  QFETCH(int, edit3Length);
  TMemoryForm form;
  form.CheckBox1 = lowercase;
  form.CheckBox2 = noCommas;
  TypePair(form, typed);
  QCOMPARE(form.Edit1, edit1);
  QVERIFY(form.Edit2.starts_with(edit2Start) && form.Edit2.ends_with(edit2End));
  QCOMPARE(int(form.Edit2.size()), edit2Length);
  QVERIFY(form.Edit3.starts_with(edit3Start) && form.Edit3.ends_with(edit3End));
  QCOMPARE(int(form.Edit3.size()), edit3Length);
  QVERIFY(form.DeepestCycle() <= 2);
}

// A write-back raises a change only when normalisation changed the pair, and
// the cycle it raises never raises another.
void TestCycle::writeBackNesting_data() {
  QTest::addColumn<std::string>("typed");
  QTest::addColumn<bool>("lowercase");
  QTest::addColumn<int>("changes");
  QTest::addColumn<int>("deepest");
  QTest::newRow("МО stays") << W("МО") << false << 2 << 1;
  QTest::newRow("мо raised") << W("мо") << false << 3 << 2;
  QTest::newRow("Мо stays") << W("Мо") << false << 2 << 1;
  QTest::newRow("Мо stays lowercase") << W("Мо") << true << 2 << 1;
  QTest::newRow("М1 shortened") << W("М1") << true << 3 << 2;
  QTest::newRow("12 emptied") << W("12") << false << 3 << 2;
}

void TestCycle::writeBackNesting() {
  QFETCH(std::string, typed);
  QFETCH(bool, lowercase);
  QFETCH(int, changes);
  QFETCH(int, deepest);
  TMemoryForm form;
  form.CheckBox1 = lowercase;
  TypePair(form, typed);
  QCOMPARE(form.Edit1Changes, changes);
  QCOMPARE(form.DeepestCycle(), deepest);
}

void TestCycle::shortTexts() {
  TMemoryForm form;
  form.CheckBox1 = true;
  form.TypeEdit1(W("М"));  // one character is left as typed
  QCOMPARE(form.Edit1, W("М"));
  QVERIFY(form.Edit2.empty() && form.Edit3.empty());

  form.TypeEdit1(W("МО"));
  QCOMPARE(form.Edit1, W("мо"));
  form.TypeEdit1(W("м"));  // deleting the second character empties both lists
  QVERIFY(form.Edit2.empty() && form.Edit3.empty());
  form.TypeEdit1("");  // and deleting the last one too
  QCOMPARE(form.Edit1, std::string());
  QVERIFY(form.Edit2.empty() && form.Edit3.empty());

  // Text left in the output boxes by hand is replaced by the next cycle.
  form.Edit2 = "typed by the user";
  form.ClickCheckBox2();
  QVERIFY(form.Edit2.empty());
}

void TestCycle::toggles() {
  TMemoryForm form;
  TypePair(form, W("МО"));
  form.ClickCheckBox1();
  QCOMPARE(form.Edit1, W("мо"));
  QCOMPARE(form.Edit2, BuildStateSeries(W("мо"), {true, false}));
  QCOMPARE(form.Edit3, BuildPrivateSeries(W("МО"), {false, false}));
  form.ClickCheckBox1();
  QCOMPARE(form.Edit1, W("МО"));
  QCOMPARE(form.Edit2, BuildStateSeries(W("МО"), {false, false}));

  form.ClickCheckBox2();  // the separator changes, the prefix stays
  QCOMPARE(form.Edit1, W("МО"));
  QCOMPARE(form.Edit2, BuildStateSeries(W("МО"), {false, true}));
  QCOMPARE(form.Edit3, BuildPrivateSeries(W("МО"), {false, true}));

  // "12" leaves the lists of the empty prefix; a toggle then finds an empty
  // box and empties both lists.
  form.TypeEdit1("1");
  TypePair(form, "12");
  QCOMPARE(form.Edit1, std::string());
  QCOMPARE(int(form.Edit2.size()), 55);
  form.ClickCheckBox1();
  QCOMPARE(form.Edit1, std::string());
  QVERIFY(form.Edit2.empty() && form.Edit3.empty());
}

// Every byte pair, every option: the cycle ends one level deep at most and
// leaves exactly what a direct computation gives.
void TestCycle::everyBytePair() {
  for (int options = 0; options < 4; ++options) {
    const TSeriesOptions o{(options & 1) != 0, (options & 2) != 0};
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        const std::string pair{char(a), char(b)};
        TMemoryForm form;
        form.CheckBox1 = o.Lowercase;
        form.CheckBox2 = o.NoCommas;
        form.Edit1 = pair.substr(0, 1);
        form.TypeEdit1(pair);
        const std::string prefix = NormalisePrefix(pair, o.Lowercase);
        QVERIFY(form.DeepestCycle() <= 2);
        QCOMPARE(form.Edit1, prefix);
        QCOMPARE(form.Edit2, BuildStateSeries(prefix, o));
        QCOMPARE(form.Edit3, BuildPrivateSeries(prefix, o));
      }
    }
  }
}

QTEST_APPLESS_MAIN(TestCycle)
#include "tst_cycle.moc"
