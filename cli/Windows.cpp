/*
 * Replaces main's arguments with UTF-8 copies and switches the console's code pages until the
 * destructor restores them. The new argv points into the object, so the object must outlive its
 * use.
 */
#include "cli/Windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::string Utf8(const std::wstring& text) {
  const int length = static_cast<int>(text.size());
  // The first call only measures; the explicit length keeps a terminating null out of the count.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

bool IsConsole(DWORD stream) {
  DWORD mode;
  // The mode query fails for a pipe or file.
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

TWindowsConsole::TWindowsConsole(int& argc, char**& argv) {
  for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return;
  for (int i = 0; i < count; ++i) Arguments_.push_back(Utf8(wide[i]));
  LocalFree(wide);
  // Pointers are taken once the vector is complete, since growth could move the strings.
  for (std::string& argument : Arguments_) Argv_.push_back(argument.data());
  Argv_.push_back(nullptr);
  argc = count;
  argv = Argv_.data();
}

TWindowsConsole::~TWindowsConsole() {
  if (InputCodePage_) SetConsoleCP(InputCodePage_);
  if (OutputCodePage_) SetConsoleOutputCP(OutputCodePage_);
}

void TWindowsConsole::UseCodePage(unsigned codePage) {
  if (IsConsole(STD_INPUT_HANDLE)) {
    // Saved once: after 65001, then 1251, the original page is still kept.
    if (!InputCodePage_) InputCodePage_ = GetConsoleCP();
    SetConsoleCP(codePage);
  }
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    if (!OutputCodePage_) OutputCodePage_ = GetConsoleOutputCP();
    SetConsoleOutputCP(codePage);
  }
}
