// A fuzz target run without libFuzzer, in every build that is not the fuzz preset's: a
// fixed number of inputs made from a seed, of pieces the targets' inputs are made of
// (options, letters in both encodings, NULs, control and stray UTF-8 bytes) and random
// bytes. Not libFuzzer's search, but each target keeps working and runs under the
// sanitizers of the asan build. A failure aborts: the input it failed on, and its
// messages with any sanitizer report, are in the two files named at the start, and the
// fuzz preset's target replays the input.
//   TARGET COUNT [SEED]
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

const std::string_view Pieces[] = {"--all",
                                   "-f",
                                   "csv",
                                   "tsv",
                                   "json",
                                   "sql",
                                   "list",
                                   "text",
                                   "-e",
                                   "windows-1251",
                                   "utf-8",
                                   "-l",
                                   "-n",
                                   "--kind=state",
                                   "--kind=",
                                   "-k",
                                   "private",
                                   "--unique",
                                   "--no-header",
                                   "--crlf",
                                   "--any-pair",
                                   "--ignore-rejected",
                                   "--help",
                                   "--version",
                                   "-",
                                   "--",
                                   "--form=csv",
                                   "МО",
                                   "мо",
                                   "Мо",
                                   "ЛА",
                                   "ЙЪ",
                                   "Ёё",
                                   "MO",
                                   "М1",
                                   "\xcc\xce",
                                   "\xec\xee",
                                   "\x98",
                                   "\xff",
                                   "\xef\xbb\xbf",
                                   "\xff\xfe",
                                   "\xed\xa0\x80",
                                   "\xf0\x9f\x98\x80",
                                   "\xc0\x80",
                                   "\x1b[2J",
                                   std::string_view("\0", 1),
                                   "\n",
                                   "\r\n",
                                   "\x1a",
                                   "\t",
                                   " ",
                                   ", ",
                                   "?"};

std::string Input(std::mt19937_64& random) {
  std::string input;
  for (auto n = random() % 24; n > 0; --n) {
    if (random() % 3 == 0) {
      input += static_cast<char>(random() & 0xFF);
    } else {
      input += Pieces[random() % std::size(Pieces)];
      if (random() % 2 == 0) input += '\0';  // an argument's end, for the command line's target
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COUNT [SEED]\n", argv[0]);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261219;
  const std::string name = std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1);
  // Beside the program, in its build folder, from wherever it is started.
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string inputPath = folder + "/" + name + ".last-input";
  const std::string logPath = folder + "/" + name + ".last-messages";
  const int inputFile = open(inputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int logFile = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (inputFile < 0 || logFile < 0) {
    std::perror("replay");
    return 2;
  }
  std::fprintf(stderr, "%s: %lu inputs of seed %llu; each is written to %s, its messages to %s\n",
               name.c_str(), count, seed, inputPath.c_str(), logPath.c_str());
  std::fflush(stderr);
  if (dup2(logFile, 2) < 0) return 2;
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

  std::mt19937_64 random(seed);
  for (unsigned long i = 0; i < count; ++i) {
    const std::string input = Input(random);
    if (ftruncate(inputFile, 0) != 0 || pwrite(inputFile, input.data(), input.size(), 0) < 0 ||
        ftruncate(2, 0) != 0 || lseek(2, 0, SEEK_SET) != 0)
      return 2;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  return 0;
}
