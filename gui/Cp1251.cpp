/*
 * Bridges Qt strings and Windows-1251 bytes through UTF-16, QString's own encoding.
 */
#include "gui/Cp1251.h"

std::string ToCp1251(QStringView text) {
  return Cp1251FromUtf16(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

QString FromCp1251(std::string_view bytes) {
  const std::u16string text = Cp1251ToUtf16(bytes);
  // With the size given, a zero character doesn't end the text.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
