// The Windows-1251 codec against the C library's own (iconv), byte by byte
// and code point by code point, and strict UTF-8.
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Windows1251.h"
#include "tests/support/Check.h"

namespace {

// `bytes` converted by iconv; nothing where it has no conversion.
std::optional<std::string> Convert(const char* from, const char* to, std::string_view bytes) {
  // iconv_open takes the target encoding first, the reverse of this function's parameters.
  const iconv_t codec = iconv_open(to, from);
  if (reinterpret_cast<std::intptr_t>(codec) == -1) {  // iconv_open fails with (iconv_t)-1
    check::Fail(__FILE__, __LINE__, std::string("iconv lacks ") + from + " to " + to);
    return std::nullopt;
  }
  // Four output bytes for each input byte are enough for UTF-32, the widest target used here, and
  // the 16 are spare room.
  std::string in(bytes), out(16 + bytes.size() * 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const bool ok = iconv(codec, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  // The codec is closed before the result is tested, so a failed conversion does not leak it.
  iconv_close(codec);
  if (!ok) return std::nullopt;
  // iconv lowers outLeft by what it wrote. One Windows-1251 byte to UTF-32LE starts with 20 bytes
  // of room and ends with 16 left, so 4 are kept.
  out.resize(out.size() - outLeft);
  return out;
}

// The four bytes of a code point, lowest first, whatever the machine's own byte order: U+041C
// gives 1C 04 00 00.
std::string Utf32(char32_t c) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = static_cast<char>((c >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Utf8(char32_t c) { return Convert("UTF-32LE", "UTF-8", Utf32(c)).value_or("?"); }

}  // namespace

// Every byte decodes as the system's windows-1251 codec decodes it, and comes
// back unchanged through UTF-16 and UTF-8.
TEST_CASE(everyByte) {
  for (int b = 0; b < 256; ++b) {
    const check::TRow row("byte " + std::to_string(b));
    const std::string one(1, char(b));
    // The cast keeps the upper half of the code page at 128 to 255 where char is signed.
    const char16_t c = Cp1251Char(static_cast<unsigned char>(b));
    if (b != 0x98) {  // no character in the code page
      const std::optional<std::string> system = Convert("CP1251", "UTF-32LE", one);
      CHECK(system.has_value());
      CHECK_EQ(Utf32(c), system.value_or(""));
    }
    // Byte 0x98 skips the comparison with the system codec but not these round trips, so it must
    // survive as U+0098.
    CHECK_EQ(Cp1251Code(c), static_cast<unsigned char>(b));
    CHECK(Cp1251ToUtf16(one) == std::u16string(1, c));
    CHECK_EQ(Cp1251FromUtf16(Cp1251ToUtf16(one)), one);
    const std::string utf8 = Cp1251ToUtf8(one);
    CHECK_EQ(utf8, Utf8(c));
    const TUtf8Decoded back = Cp1251FromUtf8(utf8);
    CHECK_EQ(back.Bytes, one);
    CHECK_EQ(back.Unmapped, std::size_t(0));
    CHECK(!back.Malformed);
  }
}

// Every 16-bit code point gets the system codec's byte, or '?' where the code
// page has none, by all three ways in.
TEST_CASE(everyBmpCodePoint) {
  // The counter is wider than 16 bits, because a char16_t would wrap to 0 after 0xFFFF and the
  // loop would not end.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates: no character alone
    const check::TRow row("U+" + std::to_string(unsigned(c)));
    const std::optional<std::string> system = Convert("UTF-32LE", "CP1251", Utf32(c));
    CHECK(!system || system->size() == 1);
    // U+0098 counts as mapped by this codec's own rule, whatever iconv says. Elsewhere iconv
    // decides: U+041C has byte 0xCC, while U+65E5 has none and is expected as '?'.
    const bool mapped = c == 0x98 || (system && system->size() == 1);
    const unsigned char code = c == 0x98 ? 0x98
                               : mapped  ? static_cast<unsigned char>((*system)[0])
                                         : '?';
    CHECK_EQ(Cp1251Code(c), code);
    CHECK_EQ(Cp1251FromUtf16(std::u16string(1, char16_t(c))), std::string(1, char(code)));
    const TUtf8Decoded decoded = Cp1251FromUtf8(Utf8(c));
    CHECK_EQ(decoded.Bytes, std::string(1, char(code)));
    // The count tells a replacement from a real question mark: both give the byte '?', but U+003F
    // leaves the count at 0.
    CHECK_EQ(decoded.Unmapped, std::size_t(mapped ? 0 : 1));
    CHECK(!decoded.Malformed);
  }
}

// Decoding stops at the first malformed sequence and keeps what came before it. Malformed is the
// zero-based byte offset where that sequence starts, not where it breaks: D0 9C D0 yields CC and
// offset 2. A well-formed character outside the code page is no fault; it becomes '?', is counted,
// and decoding goes on.
TEST_CASE(malformedUtf8) {
  struct TRowData {
    const char* Name;
    std::string_view Utf8;
    std::string_view Before;  // what decodes before the fault
    std::optional<std::size_t> Malformed;
    std::size_t Unmapped;
  };
  const std::optional<std::size_t> none;
  const TRowData rows[] = {
      {"valid two-byte", "\xD0\x9C\xD0\xBE", "\xCC\xEE", none, 0},
      {"valid four-byte", "\xF0\x9F\x98\x80\x41", "?A", none, 1},
      {"a real question mark", "?", "?", none, 0},
      {"overlong two-byte", "A\xC0\x80", "A", 1, 0},
      {"overlong C1", "\xC1\xBF", "", 0, 0},
      {"overlong three-byte", "\xE0\x80\xAF", "", 0, 0},
      {"overlong four-byte", "\xF0\x80\x80\xAF", "", 0, 0},
      {"high surrogate", "\xED\xA0\x80", "", 0, 0},
      {"low surrogate", "\xD0\x9C\xED\xBF\xBF", "\xCC", 2, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "", 0, 0},
      {"lead F5", "\xF5\x80\x80\x80", "", 0, 0},
      {"FE and FF", "\xFE\xFF", "", 0, 0},
      {"truncated at end", "\xD0\x9C\xD0", "\xCC", 2, 0},
      {"truncated three-byte", "\xE2\x82", "", 0, 0},
      {"truncated before ASCII", "\xE2\x82\x41", "", 0, 0},
      {"stray continuation", "\x80", "", 0, 0},
      {"stray after a letter", "\xD0\x9C\xBF", "\xCC", 2, 0},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Name);
    const TUtf8Decoded decoded = Cp1251FromUtf8(r.Utf8);
    CHECK_EQ(decoded.Bytes, r.Before);
    // Comparing the optionals whole also tells a fault at offset 0 from no fault.
    CHECK(decoded.Malformed == r.Malformed);
    CHECK_EQ(decoded.Unmapped, r.Unmapped);
  }
}

// One '?' stands for one character, not for one UTF-16 unit: a surrogate pair gives a single mark.
// A lone surrogate gives one too and does not swallow the letter after it.
TEST_CASE(unmappedBecomesQuestionMark) {
  struct TRowData {
    const char* Name;
    std::u16string_view Text;
    std::string_view Bytes;
  };
  // The zero row states its lengths, because a view made from a bare literal ends at the first
  // zero and would be empty.
  const TRowData rows[] = {
      {"cyrillic", u"Ёж", "\xA8\xE6"},
      {"chinese", u"日本", "??"},
      {"emoji is one character", u"😀М", "?\xCC"},
      {"lone high surrogate", std::u16string_view(u"\xD83D", 1), "?"},
      {"lone low surrogate before a letter", u"\xDE00М", "?\xCC"},
      {"greek", u"αb", "?b"},
      {"zero", std::u16string_view(u"\0", 1), std::string_view("\0", 1)},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Name);
    CHECK_EQ(Cp1251FromUtf16(r.Text), r.Bytes);
  }
}
