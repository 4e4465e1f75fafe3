// A fuzz target run without libFuzzer, in every build that is not the fuzz preset's: each
// seed of the target's corpus, then a fixed number of inputs made from a seed number, of
// pieces the targets' inputs are made of (options, letters in both encodings, NULs,
// control and stray UTF-8 bytes) and random bytes. Not libFuzzer's search, but each
// target keeps working, its seeds and the faults found before run under the sanitizers
// of the asan build. A failure aborts: the input it failed on, and its messages with any
// sanitizer report, are in the two files named at the start, beside the target in the
// build folder, and the fuzz preset's target replays the input.
//   TARGET COUNT [SEED] [CORPUS-FOLDER]
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
                                   "--check-series",
                                   "--rejected=r",
                                   "МОА",
                                   "аМО",
                                   "моа",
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
    std::fprintf(stderr, "usage: %s COUNT [SEED] [CORPUS-FOLDER]\n", argv[0]);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  unsigned long long seed = 20261219;
  std::vector<std::string> seeds;
  for (int k = 2; k < argc; ++k) {
    const std::string_view given = argv[k];
    if (given.find_first_not_of("0123456789") == std::string_view::npos) {
      seed = std::strtoull(argv[k], nullptr, 10);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(given)) {
      std::ifstream file(entry.path(), std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string name = self.filename().string();
  const std::string inputPath = (self.parent_path() / (name + ".last-input")).string();
  const std::string logPath = (self.parent_path() / (name + ".last-messages")).string();
  const int inputFile = open(inputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int logFile = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (inputFile < 0 || logFile < 0) {
    std::perror("replay");
    return 2;
  }
  std::fprintf(stderr,
               "%s: %zu seeds, then %lu inputs of seed %llu; each is written to %s, its "
               "messages to %s\n",
               name.c_str(), seeds.size(), count, seed, inputPath.c_str(), logPath.c_str());
  std::fflush(stderr);
  if (dup2(logFile, 2) < 0) return 2;
  int initArgc = 1;
  char** initArgv = argv;  // the target's own arguments are not libFuzzer's
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&initArgc, &initArgv);

  std::mt19937_64 random(seed);
  for (std::size_t i = 0; i < seeds.size() + count; ++i) {
    const std::string input = i < seeds.size() ? seeds[i] : Input(random);
    if (ftruncate(inputFile, 0) != 0 || pwrite(inputFile, input.data(), input.size(), 0) < 0 ||
        ftruncate(2, 0) != 0 || lseek(2, 0, SEEK_SET) != 0)
      return 2;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  return 0;
}
