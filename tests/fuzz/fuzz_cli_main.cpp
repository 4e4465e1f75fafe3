// libFuzzer target for larviks-series as a whole: its main over fuzzed arguments and
// standard input, in one of three locales, ending with an exit status of its table.
// The input is the locale's number, then up to 16 arguments each ended by a NUL, an
// empty one (or the input's end) ending the list, then standard input. Arguments with
// a '/' are passed over, so that an option naming a file can write only into the
// scratch folder the target runs in. Build with the "fuzz" preset; run
// build/fuzz/cli/fuzz_cli_main with -close_fd_mask=2, or the messages fill the terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/CliRun.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareCliRuns(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t at = 1;
  const std::vector<std::string> arguments = SplitArguments(data, size, at, 16);
  for (const std::string& argument : arguments)
    if (argument.find('/') != std::string::npos) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + at), size - at);
  const TCliRun run = RunCli(arguments, input, CliLocales[data[0] % 3], false);
  if (run.Status < 0 || run.Status > 3) std::abort();
  return 0;
}
