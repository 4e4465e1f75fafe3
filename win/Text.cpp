#include "win/Text.h"

#include <exception>

#include "core/ExceptionText.h"
#include "core/Windows1251.h"

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::wstring WideFromCp1251(std::string_view bytes) {
  const std::u16string text = Cp1251ToUtf16(bytes);
  return {text.begin(), text.end()};
}

std::string Cp1251FromWide(std::wstring_view text) {
  return Cp1251FromUtf16(std::u16string(text.begin(), text.end()));
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ExceptionBoxText(std::wstring_view message) {
  const std::u16string text = ExceptionBoxText(std::u16string(message.begin(), message.end()));
  return {text.begin(), text.end()};
}

std::wstring CurrentExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& error) {
    return WideFromUtf8(error.what());
  } catch (...) {
    return {UnknownExceptionMessage.begin(), UnknownExceptionMessage.end()};
  }
}
