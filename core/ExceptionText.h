// The text of the box that shows an exception escaping a handler, on every
// desktop front-end: the message, with a full stop appended when it is not
// empty and its last character's Windows-1251 code lies above the full stop's
// (so ".", "!", ",", "-" and a space get none).
#pragma once

#include <string>
#include <string_view>

std::u16string ExceptionBoxText(std::u16string_view message);

// The message shown for an exception that carries none (not a std::exception).
inline constexpr std::u16string_view UnknownExceptionMessage = u"Неизвестная ошибка";
