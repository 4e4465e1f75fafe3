// A seeded, reproducible random soak of the real main window: any character,
// pastes of any length, deletions, toggles, the About window opened and
// closed; after every action the window must be in a state the user could
// trust. LARVIKS_SOAK_SEED and LARVIKS_SOAK_ACTIONS replay a failure.
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <cstdint>
#include <random>

#include "gui/Cp1251.h"
#include "tests/support/FormChecks.h"
#include "tests/support/GuiTest.h"

namespace {

// Characters a user might type or paste, from every corner that matters.
const QString Alphabet = QString::fromUtf8(
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё"
    "ABCXYZabcxyz0123456789 .,-!?&€№«»—日本語αβγ\u00A0\u0098\u200B\uFFFD");
// Each of these takes two UTF-16 units. They stand apart from Alphabet because that is indexed by
// single units and would hand out half a character.
const QString Emoji[] = {QString::fromUtf8("😀"), QString::fromUtf8("🚗"), QString::fromUtf8("𝔸")};

// The seed decides the whole run. Every draw moves the one engine on, so adding, removing or
// reordering a draw changes all later actions and a recorded seed no longer replays the same
// failure.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : Engine_(seed) {}
  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  int Below(int n) { return int(Engine_() % std::uint64_t(n)); }  // the same on every library

  // One draw in ten gives a character beyond 16 bits, one a control character from U+0000 to
  // U+001F, and the other eight a character of Alphabet.
  QString Character() {
    switch (Below(10)) {
      case 0:
        return Emoji[Below(3)];
      case 1:
        return QString(QChar(char16_t(Below(0x20))));  // control characters
      default:
        return QString(Alphabet[Below(int(Alphabet.size()))]);
    }
  }
  // The length is drawn once, from 0 to maxLength, and counts characters, so the text may be empty
  // or hold up to twice as many UTF-16 units.
  QString Text(int maxLength) {
    QString text;
    for (int i = Below(maxLength + 1); i > 0; --i) text += Character();
    return text;
  }

 private:
  std::mt19937_64 Engine_;
};

// An unset, malformed or too large value gives the fallback. A plain 0 counts as a value: as the
// number of actions it means that none are run.
std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

QString Readable(const QString& text) {
  QString out;
  for (QChar c : text)
    out += c.isPrint() ? QString(c)
                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  return out;
}

}  // namespace

class TestSoak : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetForms(); }
  void randomUserActions();

 private:
  QString Act(TRandom& random);
  QString Broken() const;
};

// One random user action; gives a line that names it for the replay log.
QString TestSoak::Act(TRandom& random) {
  QLineEdit* edit1 = Form1->Edit1;
  // Repeated labels are weights: typing takes 7 of the 20 draws, pasting 2, opening the About
  // window 1.
  switch (random.Below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      const QString c = random.Character();
      Type(edit1, c);
      return QStringLiteral("type '%1'").arg(Readable(c));
    }
    case 7:
    case 8: {
      // One paste in four draws from the long range, up to 300 characters; the others stay near
      // the field's limit of two.
      const QString text = random.Below(4) == 0 ? random.Text(300) : random.Text(4);
      QApplication::clipboard()->setText(text);
      QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
      return QStringLiteral("paste '%1'").arg(Readable(text));
    }
    case 9:
    case 10:
      QTest::keyClick(edit1, Qt::Key_Backspace);
      return QStringLiteral("backspace");
    case 11:
      QTest::keyClick(edit1, Qt::Key_Delete);
      return QStringLiteral("delete");
    case 12:
      QTest::keyClick(edit1, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit1, random.Below(2) ? Qt::Key_X : Qt::Key_Backspace,
                      random.Below(2) ? Qt::ControlModifier : Qt::NoModifier);
      return QStringLiteral("select all, cut or delete");
    case 13:
      QTest::keyClick(edit1, random.Below(2) ? Qt::Key_Home : Qt::Key_Left);
      return QStringLiteral("caret left");
    case 14:
    case 15:
      QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
      return QStringLiteral("click lowercase");
    case 16:
    case 17:
      QTest::keyClick(Form1->CheckBox2, Qt::Key_Space);
      return QStringLiteral("space on no commas");
    case 18:
      Form1->Button2->click();
      return QStringLiteral("About");
    default:
      // Pressed whether or not the About window is open, so closing it twice in a row is tried as
      // well.
      Form2->Button1->click();
      return QStringLiteral("close About");
  }
}

// What is wrong with the window now, or nothing. Qt counts UTF-16 units, so a
// character beyond 16 bits fills Edit1's two places alone.
QString TestSoak::Broken() const {
  const QString edit1 = Form1->Edit1->text();
  // Checked first, on the text as Qt holds it, before any conversion to CP1251.
  if (edit1.size() > 2) return QStringLiteral("Edit1 holds more than two characters");
  return QString::fromStdString(BrokenFormState(
      {ToCp1251(edit1), ToCp1251(Form1->Edit2->text()), ToCp1251(Form1->Edit3->text()),
       Form1->CheckBox1->isChecked(), Form1->CheckBox2->isChecked(), Form1->DeepestCycle()}));
}

void TestSoak::randomUserActions() {
  const std::uint64_t seed = Setting("LARVIKS_SOAK_SEED", 20261218);
  const auto actions = int(Setting("LARVIKS_SOAK_ACTIONS", 20000));
  TRandom random(seed);
  // Keeps every action, not only the latest, because the log written on a failure lists the whole
  // run.
  QStringList done;
  for (int i = 0; i < actions; ++i) {
    // The state is checked after each single action, so a failure belongs to the last line in the
    // list.
    done << Act(random);
    const QString broken = Broken();
    if (broken.isEmpty()) continue;
    const QString log = QDir::temp().filePath(QStringLiteral("larviks-soak-%1.log").arg(seed));
    QFile file(log);
    // If the log cannot be opened, the warning below still gives the seed, the last ten actions
    // and the replay settings.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
      file.write(done.join('\n').toUtf8() + '\n');
    qWarning().noquote() << "soak: after action" << i + 1 << "of seed" << seed << ":" << broken
                         << "\n  Edit1:" << Readable(Form1->Edit1->text())
                         << "\n  last actions:\n   "
                         << done.mid(qMax(0, i - 9)).join(QStringLiteral("\n    "))
                         << "\n  every action:" << log
                         << QStringLiteral(
                                "\n  replay: LARVIKS_SOAK_SEED=%1 LARVIKS_SOAK_ACTIONS=%2")
                                .arg(seed)
                                .arg(i + 1);
    // Returns from the test, so the run ends at the first broken state; i + 1 actions with the
    // same seed lead back to it.
    QFAIL(qPrintable(broken));
  }
}

LARVIKS_GUI_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
