// libFuzzer target for larviks-series as a whole: its main (cli/main.cpp, built here
// with main renamed) over fuzzed arguments and standard input, in one of three locales.
// The input is the locale's number, then up to 16 arguments each ended by a NUL, an
// empty one (or the input's end) ending the list, then standard input. Arguments with
// a '/' are passed over, so that an option naming a file can write only into the
// scratch folder the target runs in. Standard output goes to /dev/null; run with
// -close_fd_mask=2 so that the messages do too. Build with the "fuzz" preset; run
// build/fuzz/cli/fuzz_cli_main. Other builds run it a little (tests/fuzz/replay.cpp).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <getopt.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int LarviksSeriesMain(int argc, char** argv);

namespace {

constexpr const char* Locales[] = {"C.UTF-8", "ru_RU.UTF-8", "ru_RU.CP1251"};
constexpr std::size_t MaxArguments = 16;
int Input = -1;  // a memory file that standard input reads
char Scratch[] = "/tmp/fuzz_cli_main.XXXXXX";

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch, ignored);
}

}  // namespace

// Runs before libFuzzer reads its own arguments: the corpus folders and the crash
// files' prefix are made absolute, since the target then works in a scratch folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, 1) < 0) std::abort();
  close(null);
  Input = memfd_create("larviks-series-input", 0);
  char* here = getcwd(nullptr, 0);
  if (Input < 0 || here == nullptr) std::abort();
  static std::vector<std::string> given;
  bool prefixGiven = false;
  for (int k = 0; k < *argc; ++k) {
    std::string argument = (*argv)[k];
    if (k > 0 && !argument.empty() && argument[0] != '-' && argument[0] != '/')
      argument.insert(0, std::string(here) + "/");
    prefixGiven = prefixGiven || argument.rfind("-artifact_prefix=", 0) == 0;
    given.push_back(argument);
  }
  if (!prefixGiven) given.push_back(std::string("-artifact_prefix=") + here + "/");
  static std::vector<char*> pointers;
  pointers.reserve(given.size() + 1);
  for (std::string& argument : given) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(given.size());
  *argv = pointers.data();
  std::free(here);
  if (mkdtemp(Scratch) == nullptr || chdir(Scratch) != 0) std::abort();
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* locale = Locales[data[0] % 3];
  std::size_t i = 1;
  std::vector<std::string> arguments{"larviks-series"};
  while (i < size && arguments.size() <= MaxArguments) {
    // Without a NUL the rest is the last argument, and standard input is empty.
    const void* end = std::memchr(data + i, 0, size - i);
    const std::size_t length =
        end != nullptr ? static_cast<const std::uint8_t*>(end) - (data + i) : size - i;
    if (length == 0) {
      ++i;
      break;
    }
    arguments.emplace_back(reinterpret_cast<const char*>(data + i), length);
    if (arguments.back().find('/') != std::string::npos) return 0;
    i = end != nullptr ? i + length + 1 : size;
  }

  if (ftruncate(Input, 0) != 0 || pwrite(Input, data + i, size - i, 0) != ssize_t(size - i) ||
      lseek(Input, 0, SEEK_SET) != 0 || dup2(Input, 0) < 0)
    std::abort();
  setenv("LC_ALL", locale, 1);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  optind = 0;  // getopt_long starts afresh, as in a new process
  LarviksSeriesMain(static_cast<int>(argv.size() - 1), argv.data());
  return 0;
}
