// larviks-series' main (cli/main.cpp, built with main renamed) run inside a fuzz target as
// a process would run it: given arguments, any standard input, a locale, and standard
// output captured or thrown away. The targets work in a scratch folder of their own
// beside the executable, in the build folder, removed at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

int LarviksSeriesMain(int argc, char** argv);

// From LLVMFuzzerInitialize, before libFuzzer reads its arguments: the corpus folders
// and the crash files' prefix are made absolute, as the target then works elsewhere.
void PrepareCliRuns(int* argc, char*** argv);

// The three locales a run may take: UTF-8 in English and in Russian, and Windows-1251.
inline constexpr const char* CliLocales[] = {"C.UTF-8", "ru_RU.UTF-8", "ru_RU.CP1251"};

struct TCliRun {
  int Status = 0;
  std::string Output;  // standard output, when kept
};
// Runs main with `arguments` (the program's name is added) over `input`.
TCliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
               const char* locale, bool keepOutput);

// A file the last run wrote into the scratch folder; empty when there is none.
std::string ScratchFile(const char* name);

// Up to `most` arguments, each ended by a NUL, from `data` at `at`: an empty one (or
// the data's end) ends the list; `at` is left where standard input begins.
std::vector<std::string> SplitArguments(const std::uint8_t* data, std::size_t size, std::size_t& at,
                                        std::size_t most);

// `text` cut at each `separator`: one piece more than there are separators.
std::vector<std::string_view> Split(std::string_view text, char separator);
// A field of the tsv format and the rejected file: \\, \t, \r and \n back to their
// characters; false where a backslash starts no escape or a tab, CR or LF stands bare.
bool Unescape(std::string_view field, std::string& text);
