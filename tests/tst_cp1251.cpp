#include <QStringDecoder>
#include <QTest>

#include "Cp1251.h"

class TestCp1251 : public QObject {
  Q_OBJECT
 private slots:
  void matchesSystemCodec();
  void unmappedBecomesQuestionMark_data();
  void unmappedBecomesQuestionMark();
};

// Every byte decodes as the system's windows-1251 codec decodes it, and back.
void TestCp1251::matchesSystemCodec() {
  QStringDecoder system("windows-1251");
  QVERIFY(system.isValid());
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // no character in the code page
    const char byte = char(b);
    const QString ours = FromCp1251(std::string_view(&byte, 1));
    QCOMPARE(ours, system.decode(QByteArrayView(&byte, 1)));
    QCOMPARE(ToCp1251(ours), std::string(1, byte));
  }
}

void TestCp1251::unmappedBecomesQuestionMark_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("cyrillic") << QString::fromUtf8("Ёж") << QByteArray("\xA8\xE6");
  QTest::newRow("chinese") << QString::fromUtf8("日本") << QByteArray("??");
  QTest::newRow("emoji is one character") << QString::fromUtf8("😀М") << QByteArray("?\xCC");
  QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
  QTest::newRow("greek") << QString::fromUtf8("αb") << QByteArray("?b");
  QTest::newRow("zero") << QString(QChar(0)) << QByteArray("\0", 1);
}

void TestCp1251::unmappedBecomesQuestionMark() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QCOMPARE(QByteArray::fromStdString(ToCp1251(text)), bytes);
}

QTEST_APPLESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
