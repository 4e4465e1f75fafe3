// Rounds of a long session in the main window, run through the event loop as the program
// runs: in each box floods of keys with undo and redo, and pastes of a 10 MB text over
// what it holds. Once the first rounds have filled Qt's caches, the memory the process
// holds must not grow from round to round: the bytes allocated are counted, which a
// loaded machine does not change, not the time or the resident pages.
#include <QClipboard>
#include <QLineEdit>
#include <cstddef>
#include <vector>

#include "tests/support/GuiTest.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizers' allocator interface (sanitizer/allocator_interface.h, which GCC does not
// install): the bytes its allocator holds for the program.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// What the heap holds, in bytes: the sanitizer's allocator counts its own.
std::size_t HeldBytes() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

constexpr int Rounds = 6, Warm = 2;  // rounds in all; those that fill Qt's caches
constexpr std::size_t AllowedGrowth = std::size_t{4} << 20;

// Keys as a user floods a box: letters, undo, redo, deletion; the event loop runs
// between them as it does between a keyboard's events.
void Flood(QLineEdit* box, int keys) {
  const QString letters = QStringLiteral("МОЛАЙЫ");
  for (int k = 0; k < keys; ++k) {
    switch (k % 5) {
      case 0:
      case 1:
        Type(box, letters.mid(k % letters.size(), 1));
        break;
      case 2:
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        break;
      case 3:
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        break;
      default:
        QTest::keyClick(box, Qt::Key_Backspace);
        break;
    }
    if (k % 50 == 0) QCoreApplication::processEvents();
  }
}

// The clipboard's text pasted over all the box holds.
void PasteOver(QLineEdit* box, int times) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
}

// Runs the rounds, each after the event loop has caught up, and fails when a round after
// the warm ones holds more than they did.
template <class TRound>
void ExpectFlat(TRound round) {
  std::vector<std::size_t> held;
  for (int r = 0; r < Rounds; ++r) {
    round();
    QCoreApplication::processEvents();
    held.push_back(HeldBytes());
    qInfo("round %d: %zu KiB held", r + 1, held.back() / 1024);
  }
  for (int r = Warm; r < Rounds; ++r)
    QVERIFY2(held[r] <= held[Warm - 1] + AllowedGrowth,
             qPrintable(QStringLiteral("round %1 holds %2 KiB, round %3 held %4 KiB")
                            .arg(r + 1)
                            .arg(held[r] / 1024)
                            .arg(Warm)
                            .arg(held[Warm - 1] / 1024)));
}

}  // namespace

class TestSoakMemory : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ResetForms();
    QApplication::clipboard()->setText(QString(10'000'000, QChar(u'Ж')));
  }
  void prefixFloods();
  void listsPastedOver();
};

// The prefix box: a paste, then capitals, which the cycle writes back unchanged, so that
// only the box's own history records them.
void TestSoakMemory::prefixFloods() {
  ExpectFlat([] {
    Form1->Edit1->setFocus();
    PasteOver(Form1->Edit1, 1);
    Flood(Form1->Edit1, 20000);
  });
}

// The lists, which the user may edit and which nothing rewrites while the prefix stays:
// each paste fills them to their 32,767 characters.
void TestSoakMemory::listsPastedOver() {
  ExpectFlat([] {
    for (QLineEdit* box : {Form1->Edit2, Form1->Edit3}) {
      box->setFocus();
      PasteOver(box, 4);
      Flood(box, 100);
    }
  });
}

LARVIKS_GUI_TEST_MAIN(TestSoakMemory)
#include "tst_soak_memory.moc"
