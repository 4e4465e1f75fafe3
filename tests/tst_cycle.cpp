// The update cycle over the in-memory window: the shared final states, the
// write-back's nesting, short texts, toggles, and what every pair leaves.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Series.h"
#include "tests/support/Check.h"
#include "tests/support/FinalStateTable.h"
#include "tests/support/MemoryForm.h"

namespace {

// Types a pair as a user does: the first character, then the second.
void TypePair(TMemoryForm& form, const std::string& pair) {
  form.TypeEdit1(pair.substr(0, 1));
  form.TypeEdit1(pair);
}

bool IsTargetLetter(char c, bool lowercase) { return lowercase ? IsSmall(c) : IsCapital(c); }

}  // namespace

TEST_CASE(finalStates) {
  for (const TFinalStateRow& r : ReadFinalStates()) {
    const check::TRow row(r.Name);
    TMemoryForm form;
    form.CheckBox1 = r.Options.Lowercase;
    form.CheckBox2 = r.Options.NoCommas;
    TypePair(form, W(r.Typed));
    CHECK_EQ(form.Edit1, W(r.Edit1));
    CHECK(form.Edit2.starts_with(W(r.Edit2Start)) && form.Edit2.ends_with(W(r.Edit2End)));
    CHECK_EQ(form.Edit2.size(), std::size_t(r.Edit2Length));
    CHECK(form.Edit3.starts_with(W(r.Edit3Start)) && form.Edit3.ends_with(W(r.Edit3End)));
    CHECK_EQ(form.Edit3.size(), std::size_t(r.Edit3Length));
    CHECK(form.DeepestCycle() <= 2);
  }
}

// The table is read by its columns' names, in any order, and a row that has
// lost or gained a field is refused rather than read into the wrong columns.
TEST_CASE(finalStateTableByColumnName) {
  const auto line = [](const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : "\t") + field;
    return text + "\n";
  };
  // The options first, then the rest in another order than the shared table's.
  std::vector<std::string> header, row(std::size(OptionColumns), "1"), boxes;
  for (const TOptionColumn& option : OptionColumns) {
    header.emplace_back(option.Column);
    boxes.emplace_back(option.CheckBox);
  }
  header.insert(header.end(), {"edit3_length", "name", "typed", "edit1", "edit2_start", "edit2_end",
                               "edit2_length", "edit3_start", "edit3_end"});
  row.insert(row.end(), {"0", "МО", "мо", "мо", "моа", "моя", "111", "", ""});
  std::istringstream good("# a comment\n" + line(header) + line(row));
  const std::vector<TFinalStateRow> rows = ReadFinalStates(good, "good");
  CHECK_EQ(rows.size(), std::size_t(1));
  CHECK_EQ(rows[0].Name, "МО");
  CHECK_EQ(rows[0].Edit1, "мо");
  for (const TOptionColumn& option : OptionColumns) CHECK(rows[0].Options.*option.Option);
  CHECK(rows[0].Ticked == boxes);
  CHECK_EQ(rows[0].Edit2Length, 111);
  CHECK_EQ(rows[0].Edit3Start, "");

  const auto with = [&row](std::size_t at, const char* field) {
    std::vector<std::string> changed = row;
    changed[at] = field;
    return changed;
  };
  std::vector<std::string> shorter = row, longer = row;
  shorter.pop_back();
  longer.emplace_back();
  const struct {
    const char* Name;
    std::string Table;
  } bad[] = {
      {"a field missing", line(header) + line(shorter)},
      {"a field more", line(header) + line(longer)},
      {"a column missing", "name\ttyped\nМО\tмо\n"},
      {"an option neither 0 nor 1", line(header) + line(with(0, "yes"))},
      {"a length not a number", line(header) + line(with(header.size() - 3, "many"))},
      {"no rows", line(header)},
  };
  for (const auto& [name, table] : bad) {
    const check::TRow check(name);
    std::istringstream in(table);
    bool refused = false;
    try {
      ReadFinalStates(in, name);
    } catch (const std::runtime_error&) {
      refused = true;
    }
    CHECK(refused);
  }
}

// A write-back raises a change only when normalisation changed the pair, and
// the cycle it raises never raises another.
TEST_CASE(writeBackNesting) {
  struct TRowData {
    const char* Name;
    const char* Typed;
    bool Lowercase;
    int Changes, Deepest;
  };
  const TRowData rows[] = {
      {"МО stays", "МО", false, 2, 1},    {"мо raised", "мо", false, 3, 2},
      {"Мо stays", "Мо", false, 2, 1},    {"Мо stays lowercase", "Мо", true, 2, 1},
      {"М1 shortened", "М1", true, 3, 2}, {"12 emptied", "12", false, 3, 2},
  };
  for (const TRowData& r : rows) {
    const check::TRow row(r.Name);
    TMemoryForm form;
    form.CheckBox1 = r.Lowercase;
    TypePair(form, W(r.Typed));
    CHECK_EQ(form.Edit1Changes, r.Changes);
    CHECK_EQ(form.DeepestCycle(), r.Deepest);
  }
}

TEST_CASE(shortTexts) {
  TMemoryForm form;
  form.CheckBox1 = true;
  form.TypeEdit1(W("М"));  // one character is left as typed
  CHECK_EQ(form.Edit1, W("М"));
  CHECK(form.Edit2.empty() && form.Edit3.empty());

  form.TypeEdit1(W("МО"));
  CHECK_EQ(form.Edit1, W("мо"));
  form.TypeEdit1(W("м"));  // deleting the second character empties both lists
  CHECK(form.Edit2.empty() && form.Edit3.empty());
  form.TypeEdit1("");  // and deleting the last one too
  CHECK_EQ(form.Edit1, std::string());
  CHECK(form.Edit2.empty() && form.Edit3.empty());

  // Text left in the output boxes by hand is replaced by the next cycle.
  form.Edit2 = "typed by the user";
  form.ClickCheckBox2();
  CHECK(form.Edit2.empty());
}

TEST_CASE(toggles) {
  TMemoryForm form;
  TypePair(form, W("МО"));
  form.ClickCheckBox1();
  CHECK_EQ(form.Edit1, W("мо"));
  CHECK_EQ(form.Edit2, BuildStateSeries(W("мо"), {true, false}));
  CHECK_EQ(form.Edit3, BuildPrivateSeries(W("МО"), {false, false}));
  form.ClickCheckBox1();
  CHECK_EQ(form.Edit1, W("МО"));
  CHECK_EQ(form.Edit2, BuildStateSeries(W("МО"), {false, false}));

  form.ClickCheckBox2();  // the separator changes, the prefix stays
  CHECK_EQ(form.Edit1, W("МО"));
  CHECK_EQ(form.Edit2, BuildStateSeries(W("МО"), {false, true}));
  CHECK_EQ(form.Edit3, BuildPrivateSeries(W("МО"), {false, true}));

  // "12" leaves the lists of the empty prefix; a toggle then finds an empty
  // box and empties both lists.
  form.TypeEdit1("1");
  TypePair(form, "12");
  CHECK_EQ(form.Edit1, std::string());
  CHECK_EQ(form.Edit2.size(), std::size_t(55));
  form.ClickCheckBox1();
  CHECK_EQ(form.Edit1, std::string());
  CHECK(form.Edit2.empty() && form.Edit3.empty());
}

// Every byte pair, every option, what the cycle must leave: nesting one level
// deep at most; a prefix that a second cycle leaves alone; a changed pair
// only ever written back as letters of the target case; and lists as long as
// their prefix and suffix make them.
TEST_CASE(everyBytePair) {
  for (int options = 0; options < 4; ++options) {
    const bool lowercase = (options & 1) != 0, noCommas = (options & 2) != 0;
    const std::size_t sep = noCommas ? 1 : 2;
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        const std::string pair{char(a), char(b)};
        TMemoryForm form;
        form.CheckBox1 = lowercase;
        form.CheckBox2 = noCommas;
        form.Edit1 = pair.substr(0, 1);
        form.TypeEdit1(pair);
        CHECK(form.DeepestCycle() <= 2);
        CHECK(form.Edit1.size() <= 2);
        if (form.Edit1 != pair) {
          for (const char c : form.Edit1) CHECK(IsTargetLetter(c, lowercase));
        }
        // The suffix: the prefix itself, or with lowercase its small letters.
        std::size_t suffix = form.Edit1.size();
        if (lowercase) {
          suffix = 0;
          for (const char c : form.Edit1) suffix += IsSmall(c) ? 1 : 0;
        }
        CHECK_EQ(form.Edit2.size(),
                 StateSeriesCount * (form.Edit1.size() + 1) + (StateSeriesCount - 1) * sep);
        CHECK_EQ(form.Edit3.size(),
                 PrivateSeriesCount * (1 + suffix) + (PrivateSeriesCount - 1) * sep);

        // Edit1 is a fixed point: the next cycle writes nothing back.
        const std::string edit1 = form.Edit1, edit2 = form.Edit2;
        const int changes = form.Edit1Changes;
        if (form.Edit1.size() == 2) {
          form.ClickCheckBox2();
          form.ClickCheckBox2();
          CHECK_EQ(form.Edit1, edit1);
          CHECK_EQ(form.Edit1Changes, changes);
          CHECK_EQ(form.Edit2, edit2);
        }
      }
    }
  }
}
