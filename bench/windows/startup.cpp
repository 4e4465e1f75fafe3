// Start-up figures of Windows programs, run under wine with its server warm:
// from CreateProcess to the first showing of the program's window, that is
// its window visible and its message loop answering. The programs take turns,
// round after round, each round in another order, so that a slow moment of the
// machine falls on all of them; the first is set against each of the others
// by the median of its ratios to them round by round.
//   windows_startup ROUNDS PROGRAM TITLE PROGRAM TITLE...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The process's visible window titled `title` once it answers, or null.
HWND Shown(DWORD process, const wchar_t* title) {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, title));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    DWORD_PTR answer;
    if (owner == process && IsWindowVisible(window) &&
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
      return window;
  }
  return nullptr;
}

// Milliseconds to the first showing; negative when the window never showed,
// with why on the standard error.
double Run(const wchar_t* program, const wchar_t* title) {
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start, shown;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return -1;
  HWND window = nullptr;
  for (int i = 0; i < 20000 && !window; ++i) {
    window = Shown(process.dwProcessId, title);
    if (!window) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
      Sleep(1);
    }
  }
  QueryPerformanceCounter(&shown);
  DWORD code = STILL_ACTIVE;
  if (!window && GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE)
    std::fwprintf(stderr, L"%ls ended with exit code %lu before its window showed\n", program,
                  code);
  else if (!window)
    std::fwprintf(stderr, L"%ls showed no window titled %ls\n", program, title);
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return window ? 1000 * Seconds(start, shown) : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::wstring Name(const wchar_t* path) {
  const std::wstring p(path);
  return p.substr(p.find_last_of(L"\\/") + 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 6 || argc % 2) {
    std::fwprintf(stderr, L"usage: windows_startup ROUNDS PROGRAM TITLE PROGRAM TITLE...\n");
    return 2;
  }
  const int rounds = std::max(1, _wtoi(argv[1]));
  const auto programs = static_cast<std::size_t>((argc - 2) / 2);
  const auto program = [argv](std::size_t k) { return argv[2 + 2 * k]; };
  const auto title = [argv](std::size_t k) { return argv[3 + 2 * k]; };
  // One of each first, not counted: files in the cache.
  for (std::size_t k = 0; k < programs; ++k) Run(program(k), title(k));
  std::vector<std::vector<double>> times(programs);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t turn = 0; turn < programs; ++turn) {
      const std::size_t k = (static_cast<std::size_t>(round) + turn) % programs;
      const double ms = Run(program(k), title(k));
      if (ms < 0) return 1;
      times[k].push_back(ms);
    }
  }
  std::printf("first showing, median of %d rounds (ms):\n", rounds);
  for (std::size_t k = 0; k < programs; ++k)
    std::printf("  %-24ls %7.1f\n", Name(program(k)).c_str(), Median(times[k]));
  // Each round's ratio: a slow spell of the machine cancels out.
  for (std::size_t k = 1; k < programs; ++k) {
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(rounds));
    for (int round = 0; round < rounds; ++round)
      ratios.push_back(times[0][static_cast<std::size_t>(round)] /
                       times[k][static_cast<std::size_t>(round)]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %ls / %ls: %.3f (median of the rounds' ratios; middle half %.3f-%.3f)\n",
                Name(program(0)).c_str(), Name(program(k)).c_str(), Median(ratios),
                ratios[ratios.size() / 4], ratios[ratios.size() * 3 / 4]);
  }
  return 0;
}
