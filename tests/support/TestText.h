// Test texts are written in UTF-8 and compared as the logic's Windows-1251 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>
#include <string>

#include "gui/Cp1251.h"

inline std::string W(const char* utf8) { return ToCp1251(QString::fromUtf8(utf8)); }

// Failures print readable text instead of raw Windows-1251 bytes.
namespace QTest {
template <>
inline char* toString(const std::string& bytes) {
  return qstrdup(FromCp1251(bytes).toUtf8().constData());
}
}  // namespace QTest
