// Start-up figures of Windows programs, run under wine with its server warm:
// from CreateProcess to the first showing of the program's window, that is
// the window visible and its message loop answering. The programs take turns,
// run after run, so that a slow moment of the machine falls on both.
//   windows_startup RUNS PROGRAM TITLE PROGRAM TITLE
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

// Milliseconds to the first showing; negative when the window never showed.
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
    HWND found = FindWindowW(nullptr, title);
    DWORD_PTR answer;
    if (found && IsWindowVisible(found) &&
        SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
      window = found;
    else
      Sleep(1);
  }
  QueryPerformanceCounter(&shown);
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fwprintf(stderr, L"usage: windows_startup RUNS PROGRAM TITLE PROGRAM TITLE\n");
    return 2;
  }
  const int runs = std::max(1, _wtoi(argv[1]));
  std::vector<double> times[2];
  Run(argv[2], argv[3]);  // one of each first, not counted: files in the cache
  Run(argv[4], argv[5]);
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int which = (i + k) % 2;
      const double ms = Run(argv[2 + 2 * which], argv[3 + 2 * which]);
      if (ms < 0) {
        std::fwprintf(stderr, L"%ls showed no window\n", argv[2 + 2 * which]);
        return 1;
      }
      times[which].push_back(ms);
    }
  }
  // Each run's ratio to its neighbour's: a slow spell of the machine cancels out.
  std::vector<double> ratios;
  ratios.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) ratios.push_back(times[0][i] / times[1][i]);
  std::printf("first showing, median of %d runs each (ms):\n", runs);
  std::printf("  %-24s %7.1f\n", "program", Median(times[0]));
  std::printf("  %-24s %7.1f\n", "yardstick", Median(times[1]));
  std::printf("  ratio, median of the runs' %5.2f\n", Median(ratios));

  return 0;
}
