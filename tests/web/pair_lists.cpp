// Prints what the update cycle makes of every byte pair given to an empty
// prefix box, under each of the four option sets: one JSON array a line,
// [pair, lowercase, no_commas, Edit1, Edit2, Edit3], texts as UTF-8 and
// escaped exactly as JavaScript's JSON.stringify escapes them, so the browser
// test can compare the web page's output with this one line for line. A box
// takes a text up to its first line break, so a pair is typed up to there.
// With --entries, the core's own entries of each text's lists instead, one
// JSON array a line, [state entries, private entries], none without lists.
//   larviks_pair_lists [FIRST-BYTE]    only the pairs that begin with that byte
//   larviks_pair_lists --entries LOWERCASE TEXT...   texts as UTF-8, LOWERCASE 0 or 1
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/support/MemoryForm.h"

namespace {

std::string Json(const std::string& bytes) {
  static constexpr std::string_view Escaped = "\b\f\n\r\t\"\\";
  static constexpr std::string_view Letters = "bfnrt\"\\";
  static constexpr std::string_view Hex = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : Cp1251ToUtf8(bytes)) {
    const auto u = static_cast<unsigned char>(c);
    if (const std::size_t at = Escaped.find(c); at != std::string_view::npos) {
      out += '\\';
      out += Letters[at];
    } else if (u < 0x20) {
      out += "\\u00";
      out += Hex[u >> 4];
      out += Hex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

void PrintPairs(int first) {
  for (int second = 0; second < 256; ++second) {
    const std::string pair{static_cast<char>(first), static_cast<char>(second)};
    for (int options = 0; options < 4; ++options) {
      TMemoryForm form;
      form.CheckBox1 = (options & 1) != 0;
      form.CheckBox2 = (options & 2) != 0;
      form.TypeEdit1(pair.substr(0, pair.find_first_of("\r\n")));
      std::string line = "[";
      line += Json(pair);
      line += options & 1 ? ",1" : ",0";
      line += options >> 1 ? ",1," : ",0,";
      line += Json(form.Edit1) + ',' + Json(form.Edit2) + ',' + Json(form.Edit3) + "]\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  }
}

std::string JsonList(const std::vector<std::string>& entries) {
  std::string out = "[";
  for (const std::string& entry : entries) {
    if (out.size() > 1) out += ',';
    out += Json(entry);
  }
  out += ']';
  return out;
}

// The entries of the lists a text typed into an empty box leaves.
void PrintEntries(bool lowercase, const char* text) {
  TMemoryForm form;
  form.CheckBox1 = lowercase;
  form.TypeEdit1(Cp1251FromUtf8(text).Bytes);
  const bool lists = !form.Edit2.empty();
  std::string line = "[";
  line += JsonList(lists ? StateSeriesEntries(form.Edit1, lowercase) : std::vector<std::string>{});
  line += ',';
  line +=
      JsonList(lists ? PrivateSeriesEntries(form.Edit1, lowercase) : std::vector<std::string>{});
  line += "]\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string_view(argv[1]) == "--entries") {
    for (int i = 3; i < argc; ++i) PrintEntries(std::string_view(argv[2]) == "1", argv[i]);
  } else if (argc > 1) {
    char* end = nullptr;
    const long first = std::strtol(argv[1], &end, 0);
    if (*end != '\0' || first < 0 || first > 255) {
      std::fprintf(stderr, "usage: larviks_pair_lists [FIRST-BYTE]\n");
      return 2;
    }
    PrintPairs(static_cast<int>(first));
  } else {
    for (int first = 0; first < 256; ++first) PrintPairs(first);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
