#include "cli/Encoding.h"

#include <string>

#include "core/Windows1251.h"

namespace {

TCharForms MakeForms(bool utf8) {
  TCharForms forms{};
  for (std::size_t b = 0; b < forms.size(); ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string form = utf8 ? Cp1251ToUtf8(byte) : byte;  // the core's codec, tabulated
    std::memcpy(forms[b].data(), form.data(), form.size());
    forms[b][3] = static_cast<char>(form.size());
  }
  return forms;
}

// Made before main from the core's constant tables; plain globals, so that a
// lookup a field costs no guard of a function's static.
const TCharForms BytesForms = MakeForms(false);
const TCharForms Utf8Forms = MakeForms(true);

}  // namespace

const TCharForms& Cp1251Forms() { return BytesForms; }
const TCharForms& Cp1251Utf8Forms() { return Utf8Forms; }
