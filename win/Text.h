// Texts between the core's Windows-1251 bytes, the settings' UTF-8 and the
// UTF-16 of the W functions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromCp1251(std::string_view bytes);
// A character with no Windows-1251 byte becomes '?', as in an ANSI edit box.
std::string Cp1251FromWide(std::wstring_view text);

std::wstring WindowText(HWND window);

// The core's ExceptionBoxText over wchar_t, a UTF-16 unit on Windows.
std::wstring ExceptionBoxText(std::wstring_view message);
// The message of the exception being handled; called only inside a catch.
std::wstring CurrentExceptionMessage();
