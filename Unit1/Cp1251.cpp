#include "Cp1251.h"

#include <array>

namespace {

// Bytes 0x80 to 0xBF; 0x98 has no character and keeps its C1 code point.
// clang-format off
constexpr std::array<char16_t, 64> High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

constexpr char16_t CyrillicA = 0x0410;  // А..я follow in byte order from 0xC0

}  // namespace

unsigned char Cp1251Code(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= CyrillicA && c < CyrillicA + 64)
    return static_cast<unsigned char>(0xC0 + (c - CyrillicA));
  for (std::size_t i = 0; i < High.size(); ++i)
    if (High[i] == c) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

std::string ToCp1251(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // a character beyond the 16-bit range: one '?' for the pair
      bytes += '?';
    } else {
      bytes += static_cast<char>(c.isSurrogate() ? '?' : Cp1251Code(c.unicode()));
    }
  }
  return bytes;
}

QString FromCp1251(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    *out++ = QChar(c < 0x80   ? char16_t(c)
                   : c < 0xC0 ? High[c - 0x80]
                              : char16_t(CyrillicA + (c - 0xC0)));
  }
  return text;
}
