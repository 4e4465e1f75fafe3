// Text between Qt and the series logic: Windows-1251 bytes in std::string.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/Windows1251.h"

// A character with no Windows-1251 byte becomes '?', as in an ANSI edit box.
std::string ToCp1251(QStringView text);
QString FromCp1251(std::string_view bytes);
