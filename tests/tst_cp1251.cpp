#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <optional>

#include "core/Windows1251.h"
#include "gui/Cp1251.h"

Q_DECLARE_METATYPE(std::optional<std::size_t>)

class TestCp1251 : public QObject {
  Q_OBJECT
 private slots:
  void everyByte();
  void everyBmpCodePoint();
  void malformedUtf8_data();
  void malformedUtf8();
  void unmappedBecomesQuestionMark_data();
  void unmappedBecomesQuestionMark();
};

// Every byte decodes as the system's windows-1251 codec decodes it, and comes
// back unchanged through UTF-16 and UTF-8.
void TestCp1251::everyByte() {
  QStringDecoder system("windows-1251");
  QVERIFY(system.isValid());
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    const std::string_view one(&byte, 1);
    if (b != 0x98)  // no character in the code page
      QCOMPARE(FromCp1251(one), system.decode(QByteArrayView(&byte, 1)));
    QCOMPARE(Cp1251Code(Cp1251Char(static_cast<unsigned char>(b))), static_cast<unsigned char>(b));
    QCOMPARE(Cp1251FromUtf16(Cp1251ToUtf16(one)), std::string(one));
    const std::string utf8 = Cp1251ToUtf8(one);
    QCOMPARE(QString::fromStdString(utf8), FromCp1251(one));
    const TUtf8Decoded back = Cp1251FromUtf8(utf8);
    QCOMPARE(back.Bytes, std::string(one));
    QCOMPARE(back.Unmapped, std::size_t(0));
    QVERIFY(!back.Malformed);
  }
}

// Every 16-bit code point gets the system codec's byte, or '?' where the code
// page has none, by all three ways in.
void TestCp1251::everyBmpCodePoint() {
  QStringEncoder system("windows-1251");
  QVERIFY(system.isValid());
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates: no character alone
    const QString text{QChar(char16_t(c))};
    const QByteArray expected = system.encode(text);
    QVERIFY(expected.size() <= 1);
    // The system codec writes 0x1A for a character it cannot encode, and
    // nothing for an ignorable one such as U+034F.
    const bool mapped = c == 0x1A || c == 0x98 || (expected.size() == 1 && expected[0] != '\x1A');
    const unsigned char code = c == 0x98 ? 0x98
                               : mapped  ? static_cast<unsigned char>(expected[0])
                                         : '?';
    QCOMPARE(Cp1251Code(c), code);
    QCOMPARE(ToCp1251(text), std::string(1, char(code)));
    const TUtf8Decoded decoded = Cp1251FromUtf8(text.toStdString());
    QCOMPARE(decoded.Bytes, std::string(1, char(code)));
    QCOMPARE(decoded.Unmapped, std::size_t(mapped ? 0 : 1));
    QVERIFY(!decoded.Malformed);
  }
}

void TestCp1251::malformedUtf8_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<QByteArray>("before");  // what decodes before the fault
  QTest::addColumn<std::optional<std::size_t>>("malformed");
  QTest::addColumn<int>("unmapped");
  const auto at = [](std::size_t offset) { return std::optional<std::size_t>(offset); };
  QTest::newRow("valid two-byte") << QByteArray("\xD0\x9C\xD0\xBE") << QByteArray("\xCC\xEE")
                                  << std::optional<std::size_t>() << 0;
  QTest::newRow("valid four-byte") << QByteArray("\xF0\x9F\x98\x80\x41") << QByteArray("?A")
                                   << std::optional<std::size_t>() << 1;
  QTest::newRow("a real question mark")
      << QByteArray("?") << QByteArray("?") << std::optional<std::size_t>() << 0;
  QTest::newRow("overlong two-byte") << QByteArray("A\xC0\x80") << QByteArray("A") << at(1) << 0;
  QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << QByteArray() << at(0) << 0;
  QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << QByteArray() << at(0) << 0;
  QTest::newRow("overlong four-byte")
      << QByteArray("\xF0\x80\x80\xAF") << QByteArray() << at(0) << 0;
  QTest::newRow("high surrogate") << QByteArray("\xED\xA0\x80") << QByteArray() << at(0) << 0;
  QTest::newRow("low surrogate") << QByteArray("\xD0\x9C\xED\xBF\xBF") << QByteArray("\xCC")
                                 << at(2) << 0;
  QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray() << at(0) << 0;
  QTest::newRow("lead F5") << QByteArray("\xF5\x80\x80\x80") << QByteArray() << at(0) << 0;
  QTest::newRow("FE and FF") << QByteArray("\xFE\xFF") << QByteArray() << at(0) << 0;
  QTest::newRow("truncated at end")
      << QByteArray("\xD0\x9C\xD0") << QByteArray("\xCC") << at(2) << 0;
  QTest::newRow("truncated three-byte") << QByteArray("\xE2\x82") << QByteArray() << at(0) << 0;
  QTest::newRow("truncated before ASCII")
      << QByteArray("\xE2\x82\x41") << QByteArray() << at(0) << 0;
  QTest::newRow("stray continuation") << QByteArray("\x80") << QByteArray() << at(0) << 0;
  QTest::newRow("stray after a letter")
      << QByteArray("\xD0\x9C\xBF") << QByteArray("\xCC") << at(2) << 0;
}

void TestCp1251::malformedUtf8() {
  QFETCH(QByteArray, utf8);
  QFETCH(QByteArray, before);
  QFETCH(std::optional<std::size_t>, malformed);
  QFETCH(int, unmapped);
  const TUtf8Decoded decoded = Cp1251FromUtf8(utf8.toStdString());
  QCOMPARE(QByteArray::fromStdString(decoded.Bytes), before);
  QCOMPARE(decoded.Malformed, malformed);
  QCOMPARE(int(decoded.Unmapped), unmapped);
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
