// libFuzzer target for the Windows-1251 codec: its UTF-16 and UTF-8 sides and its
// table agree on any text. The input is read three ways: as code-page bytes, as
// UTF-16 (two bytes a unit, lone surrogates included) and as UTF-8.
// Build with the "fuzz" preset; run build/fuzz/fuzz_codec.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Windows1251.h"

namespace {

void Expect(bool condition) {
  if (!condition) std::abort();
}

// UTF-8 of one code point that is no surrogate.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Code-page bytes: each byte is its table character on both sides, and comes back.
  const std::u16string utf16 = Cp1251ToUtf16(bytes);
  Expect(utf16.size() == bytes.size());
  std::string utf8;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    Expect(utf16[k] == Cp1251Char(byte));
    Expect(Cp1251Code(utf16[k]) == byte);
    AppendUtf8(utf8, utf16[k]);
  }
  Expect(Cp1251ToUtf8(bytes) == utf8);
  Expect(Cp1251FromUtf16(utf16) == bytes);
  const TUtf8Decoded fromUtf8 = Cp1251FromUtf8(utf8);
  Expect(!fromUtf8.Malformed && fromUtf8.Unmapped == 0 && fromUtf8.Bytes == bytes);

  // UTF-16 units: each character is the table's byte, '?' beyond the table, and a lone
  // surrogate is one '?'; without lone surrogates the same text as UTF-8 decodes alike.
  std::u16string units;
  for (std::size_t k = 0; k + 1 < size; k += 2)
    units += static_cast<char16_t>(data[k] | (data[k + 1] << 8));
  std::string expected;
  std::string asUtf8;
  std::size_t unmapped = 0;
  bool lone = false;
  for (std::size_t k = 0; k < units.size(); ++k) {
    char32_t c = units[k];
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
        units[k + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++k] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      expected += '?';
      lone = true;
      continue;
    }
    const unsigned char code = Cp1251Code(c);
    expected += static_cast<char>(code);
    if (code == '?' && c != U'?') ++unmapped;
    AppendUtf8(asUtf8, c);
  }
  Expect(Cp1251FromUtf16(units) == expected);
  if (!lone) {
    const TUtf8Decoded decoded = Cp1251FromUtf8(asUtf8);
    Expect(!decoded.Malformed && decoded.Bytes == expected && decoded.Unmapped == unmapped);
  }

  // Any bytes as UTF-8: what decodes before the first bad sequence decodes alike on its
  // own, and its bytes go the UTF-16 way and back unchanged.
  const TUtf8Decoded decoded = Cp1251FromUtf8(bytes);
  Expect(!decoded.Malformed || *decoded.Malformed < bytes.size());
  const TUtf8Decoded valid = Cp1251FromUtf8(bytes.substr(0, decoded.Malformed.value_or(size)));
  Expect(!valid.Malformed && valid.Bytes == decoded.Bytes && valid.Unmapped == decoded.Unmapped);
  Expect(Cp1251FromUtf16(Cp1251ToUtf16(decoded.Bytes)) == decoded.Bytes);
  return 0;
}
