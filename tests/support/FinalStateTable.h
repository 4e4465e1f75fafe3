// The final-state table of the update cycle, read from the data file that the
// tests of every front-end share. Texts stay UTF-8.
#pragma once

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Holds one data row, its members in the order of the file's eleven columns, because
// ReadFinalStates fills it by position.
struct TFinalStateRow {
  std::string Name, Typed;
  bool Lowercase = false, NoCommas = false;
  std::string Edit1, Edit2Start, Edit2End;
  int Edit2Length = 0;
  std::string Edit3Start, Edit3End;
  int Edit3Length = 0;
};

inline std::vector<TFinalStateRow> ReadFinalStates(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<TFinalStateRow> rows;
  bool header = true;
  for (std::string line; std::getline(file, line);) {
    // Empty lines and # lines are skipped before the header test, so notes may stand above the
    // header.
    if (line.empty() || line.starts_with('#')) continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> f;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      // At the last field tab is npos, so the count is huge and substr stops at the line's end; a
      // trailing tab adds an empty field.
      f.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (f.size() != 11) throw std::runtime_error("bad final-state row: " + line);
    // A flag is true for exactly "1"; std::stoi throws on a length without digits.
    rows.push_back({f[0], f[1], f[2] == "1", f[3] == "1", f[4], f[5], f[6], std::stoi(f[7]), f[8],
                    f[9], std::stoi(f[10])});
  }
  return rows;
}

#ifdef LARVIKS_TEST_DATA
inline std::vector<TFinalStateRow> ReadFinalStates() {
  return ReadFinalStates(LARVIKS_TEST_DATA "/final_states.tsv");
}
#endif
