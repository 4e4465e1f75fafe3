// A small runner for the tests that need no toolkit: cases registered with
// TEST_CASE, checks that say where and what failed and go on, and table rows
// named by a TRow in scope. Each test executable links Check.cpp for its main.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace check {

using TCase = void (*)();
bool Register(const char* name, TCase run);
void Fail(const char* file, int line, const std::string& what);

// Names the table row that the checks made while it lives belong to.
class TRow {
 public:
  explicit TRow(std::string name);
  ~TRow();
  TRow(const TRow&) = delete;
  TRow& operator=(const TRow&) = delete;
};

// A value as a failure shows it. Texts are the series logic's Windows-1251
// bytes, shown in UTF-8 with control bytes escaped.
std::string Show(std::string_view bytes);
inline std::string Show(const std::string& bytes) { return Show(std::string_view(bytes)); }
inline std::string Show(const char* bytes) { return Show(std::string_view(bytes)); }
inline std::string Show(bool value) { return value ? "true" : "false"; }
template <class T>
requires std::is_arithmetic_v<T> std::string Show(T value) { return std::to_string(value); }
// Two long texts: where they part, and a stretch of each from a little before.
std::string ShowDifference(std::string_view a, std::string_view b);

template <class A, class B>
void Equal(const A& a, const B& b, const char* as, const char* bs, const char* file, int line) {
  if (a == b) return;
  if constexpr (std::is_convertible_v<A, std::string_view> &&
                std::is_convertible_v<B, std::string_view>) {
    Fail(file, line, std::string(as) + " == " + bs + "\n" + ShowDifference(std::string_view(a), b));
  } else {
    Fail(file, line, std::string(as) + " == " + bs + "\n    " + Show(a) + "\n != " + Show(b));
  }
}

// A UTF-8 literal as Windows-1251 bytes.
std::string W(std::string_view utf8);

}  // namespace check

using check::W;

#define TEST_CASE(name)                                                               \
  static void name();                                                                 \
  [[maybe_unused]] static const bool name##Registered = check::Register(#name, name); \
  static void name()

#define CHECK(condition) \
  ((condition) ? void() : check::Fail(__FILE__, __LINE__, "CHECK(" #condition ")"))
#define CHECK_EQ(a, b) check::Equal((a), (b), #a, #b, __FILE__, __LINE__)
