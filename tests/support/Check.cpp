#include "tests/support/Check.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/Windows1251.h"

namespace check {

namespace {

struct TState {
  std::vector<std::pair<const char*, TCase>> Cases;
  std::vector<std::string> Rows;  // the rows in scope, outermost first
  std::size_t Failures = 0;       // in the case that runs
};

TState& State() {
  static TState state;
  return state;
}

// Past this many failures a case is surely broken: the rest are only counted.
constexpr std::size_t ShownFailures = 10;

}  // namespace

bool Register(const char* name, TCase run) {
  State().Cases.emplace_back(name, run);
  return true;
}

void Fail(const char* file, int line, const std::string& what) {
  TState& state = State();
  if (++state.Failures > ShownFailures) return;
  std::string row;
  for (const std::string& r : state.Rows) row += (row.empty() ? "[" : " / ") + r;
  if (!row.empty()) row += "] ";
  std::fprintf(stderr, "%s:%d: %s%s\n", file, line, row.c_str(), what.c_str());
}

TRow::TRow(std::string name) { State().Rows.push_back(std::move(name)); }
TRow::~TRow() { State().Rows.pop_back(); }

namespace {

// `bytes` quoted, control bytes escaped; the others as UTF-8 text already is,
// or as Windows-1251 converted.
std::string Quoted(std::string_view bytes, bool utf8) {
  std::string shown = "\"";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == '"' || b == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, b == '"' || b == '\\' ? "\\%c" : "\\x%02X", b);
      shown += escaped;
    } else {
      shown += utf8 ? std::string(1, c) : Cp1251ToUtf8(std::string_view(&c, 1));
    }
  }
  return shown + "\"";
}

bool IsUtf8(std::string_view text) { return !Cp1251FromUtf8(text).Malformed; }

// Moved back to the start of a UTF-8 character.
std::size_t CharStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string Show(std::string_view bytes) { return Quoted(bytes, false); }

std::string ShowDifference(std::string_view a, std::string_view b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Texts that are both UTF-8 are shown as such, cut at characters.
  const bool utf8 = IsUtf8(a) && IsUtf8(b);
  constexpr std::size_t Before = 20, Stretch = 60;
  std::size_t from = at > Before ? at - Before : 0;
  if (utf8) from = CharStart(a, from);
  const auto stretch = [&](std::string_view text) {
    const std::size_t end = std::min(text.size(), from + Stretch);
    return Quoted(text.substr(from, (utf8 ? CharStart(text, end) : end) - from), utf8);
  };
  return "    sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(at) + ", shown from byte " +
         std::to_string(from) + ":\n    " + stretch(a) + "\n != " + stretch(b);
}

std::string W(std::string_view utf8) {
  const TUtf8Decoded decoded = Cp1251FromUtf8(utf8);
  if (decoded.Malformed || decoded.Unmapped != 0) Fail(__FILE__, __LINE__, "W() of a bad text");
  return decoded.Bytes;
}

}  // namespace check

// Runs every case, or those whose names hold the first argument.
int main(int argc, char** argv) {
  using namespace check;
  const std::string_view filter = argc > 1 ? argv[1] : "";
  std::size_t failed = 0, run = 0;
  for (const auto& [name, test] : State().Cases) {
    if (std::string_view(name).find(filter) == std::string_view::npos) continue;
    ++run;
    State().Failures = 0;
    test();
    const std::size_t failures = State().Failures;
    if (failures > ShownFailures)
      std::fprintf(stderr, "... and %zu more failures\n", failures - ShownFailures);
    std::printf("%s %s\n", failures == 0 ? "PASS" : "FAIL", name);
    if (failures != 0) ++failed;
  }
  std::printf("%zu of %zu cases passed\n", run - failed, run);
  return failed == 0 && run != 0 ? 0 : 1;
}
