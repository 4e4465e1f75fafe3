// The final-state table of the update cycle, read from the data file that the
// tests of every front-end share. Fields are found by their column's name, and
// a row with more or fewer fields than the header is refused, so a new column
// can never merge silently into another. Texts stay UTF-8.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Series.h"

// The table's option columns: the option each sets, and the main window's
// check box that holds it, which a test of a window ticks before typing.
struct TOptionColumn {
  const char* Column;
  bool TSeriesOptions::*Option;
  const char* CheckBox;
};
inline constexpr TOptionColumn OptionColumns[] = {
    {"lowercase", &TSeriesOptions::Lowercase, "CheckBox1"},
    {"no_commas", &TSeriesOptions::NoCommas, "CheckBox2"},
};

struct TFinalStateRow {
  std::string Name, Typed;
  TSeriesOptions Options;
  std::vector<std::string> Ticked;  // the check boxes of the options on, in column order
  std::string Edit1, Edit2Start, Edit2End;
  int Edit2Length = 0;
  std::string Edit3Start, Edit3End;
  int Edit3Length = 0;
};

inline std::vector<std::string> TabSeparated(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// `source` names the table in messages.
inline std::vector<TFinalStateRow> ReadFinalStates(std::istream& in, const std::string& source) {
  const auto bad = [&source](const std::string& what) {
    return std::runtime_error(source + ": " + what);
  };
  std::vector<std::string> header;
  std::vector<TFinalStateRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    const std::vector<std::string> fields = TabSeparated(line);
    if (header.empty()) {
      header = fields;
      continue;
    }
    if (fields.size() != header.size())
      throw bad(std::to_string(fields.size()) + " fields where the header has " +
                std::to_string(header.size()) + ": " + line);
    const auto field = [&](std::string_view column) -> const std::string& {
      const auto at = std::find(header.begin(), header.end(), column);
      if (at == header.end()) throw bad("no column " + std::string(column));
      return fields[static_cast<std::size_t>(at - header.begin())];
    };
    const auto number = [&](std::string_view column) {
      const std::string& text = field(column);
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw bad(std::string(column) + " is no length: " + line);
      return std::stoi(text);
    };
    TFinalStateRow row;
    row.Name = field("name");
    row.Typed = field("typed");
    for (const TOptionColumn& option : OptionColumns) {
      const std::string& on = field(option.Column);
      if (on != "0" && on != "1") throw bad(std::string(option.Column) + " is not 0 or 1: " + line);
      row.Options.*option.Option = on == "1";
      if (on == "1") row.Ticked.emplace_back(option.CheckBox);
    }
    row.Edit1 = field("edit1");
    row.Edit2Start = field("edit2_start");
    row.Edit2End = field("edit2_end");
    row.Edit2Length = number("edit2_length");
    row.Edit3Start = field("edit3_start");
    row.Edit3End = field("edit3_end");
    row.Edit3Length = number("edit3_length");
    rows.push_back(std::move(row));
  }
  if (rows.empty()) throw bad("no rows");
  return rows;
}

inline std::vector<TFinalStateRow> ReadFinalStates(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return ReadFinalStates(file, path);
}

#ifdef LARVIKS_TEST_DATA
inline std::vector<TFinalStateRow> ReadFinalStates() {
  return ReadFinalStates(LARVIKS_TEST_DATA "/final_states.tsv");
}
#endif
