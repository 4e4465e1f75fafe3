#include "tests/fuzz/CliRun.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

int Input = -1;   // a memory file that standard input reads
int Output = -1;  // a memory file that standard output writes, when kept
int Null = -1;    // standard output otherwise
std::string Scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch, ignored);
}

void Expect(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

void PrepareCliRuns(int* argc, char*** argv) {
  Input = memfd_create("larviks-series-input", 0);
  Output = memfd_create("larviks-series-output", 0);
  Null = open("/dev/null", O_WRONLY);
  Expect(Input >= 0 && Output >= 0 && Null >= 0);
  const std::filesystem::path here = std::filesystem::current_path();
  static std::vector<std::string> given;
  bool prefixGiven = false;
  for (int k = 0; k < *argc; ++k) {
    std::string argument = (*argv)[k];
    if (k > 0 && !argument.empty() && argument[0] != '-' && argument[0] != '/')
      argument = (here / argument).string();
    prefixGiven = prefixGiven || argument.starts_with("-artifact_prefix=");
    given.push_back(argument);
  }
  if (!prefixGiven) given.push_back("-artifact_prefix=" + here.string() + "/");
  static std::vector<char*> pointers;
  pointers.reserve(given.size() + 1);
  for (std::string& argument : given) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(given.size());
  *argv = pointers.data();

  // Beside the executable: in the build folder, one of its own for each run of the target.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  std::string folder = (self.parent_path() / (self.filename().string() + ".scratch.XXXXXX"));
  Expect(mkdtemp(folder.data()) != nullptr);
  Scratch = folder;
  Expect(chdir(Scratch.c_str()) == 0);
  std::atexit(RemoveScratch);
}

TCliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
               const char* locale, bool keepOutput) {
  Expect(ftruncate(Input, 0) == 0 &&
         pwrite(Input, input.data(), input.size(), 0) == static_cast<ssize_t>(input.size()) &&
         lseek(Input, 0, SEEK_SET) == 0 && dup2(Input, 0) >= 0);
  Expect(ftruncate(Output, 0) == 0 && lseek(Output, 0, SEEK_SET) == 0 &&
         dup2(keepOutput ? Output : Null, 1) >= 0);
  setenv("LC_ALL", locale, 1);
  std::vector<std::string> all{"larviks-series"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  optind = 0;  // getopt_long starts afresh, as in a new process
  TCliRun run;
  run.Status = LarviksSeriesMain(static_cast<int>(all.size()), argv.data());
  if (keepOutput) {
    const off_t size = lseek(Output, 0, SEEK_END);
    Expect(size >= 0);
    run.Output.resize(static_cast<std::size_t>(size));
    Expect(pread(Output, run.Output.data(), run.Output.size(), 0) == size);
  }
  return run;
}

std::string ScratchFile(const char* name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SplitArguments(const std::uint8_t* data, std::size_t size, std::size_t& at,
                                        std::size_t most) {
  std::vector<std::string> arguments;
  while (at < size && arguments.size() < most) {
    const void* end = std::memchr(data + at, 0, size - at);
    const std::size_t length =
        end != nullptr ? static_cast<const std::uint8_t*>(end) - (data + at) : size - at;
    if (length == 0) {
      ++at;
      break;
    }
    arguments.emplace_back(reinterpret_cast<const char*>(data + at), length);
    at = end != nullptr ? at + length + 1 : size;
  }
  return arguments;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

bool Unescape(std::string_view field, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\t' || c == '\r' || c == '\n') return false;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i == field.size()) return false;
    constexpr std::string_view Letters = "\\trn", Escaped = "\\\t\r\n";
    const std::size_t at = Letters.find(field[i]);
    if (at == std::string_view::npos) return false;
    text += Escaped[at];
  }
  return true;
}
