/*
 * Closes a message with a full stop, judging its last character by Windows-1251 code.
 */
#include "core/ExceptionText.h"

#include "core/Windows1251.h"

std::u16string ExceptionBoxText(std::u16string_view message) {
  constexpr unsigned char FullStop = 0x2E;
  std::u16string text(message);
  if (!text.empty() && Cp1251Code(text.back()) > FullStop) text += u'.';
  return text;
}
