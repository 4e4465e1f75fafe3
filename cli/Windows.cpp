#include "cli/Windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::string Encoded(const std::wstring& text, UINT codePage) {
  // UTF-8 takes no default character; another code page takes no best fit.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

bool IsConsole(DWORD stream) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

TWindowsConsole::TWindowsConsole(int& argc, char**& argv) {
  for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return;
  for (int i = 0; i < count; ++i) {
    Wide_.emplace_back(wide[i]);
    Arguments_.push_back(Encoded(Wide_.back(), CP_UTF8));
  }
  LocalFree(wide);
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
    if (!InputCodePage_) InputCodePage_ = GetConsoleCP();
    SetConsoleCP(codePage);
  }
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    if (!OutputCodePage_) OutputCodePage_ = GetConsoleOutputCP();
    SetConsoleOutputCP(codePage);
  }
}

bool TWindowsConsole::ArgumentsIn(unsigned codePage) {
  if (Wide_.empty()) return false;
  for (std::size_t i = 0; i < Wide_.size(); ++i) {
    Arguments_[i] = Encoded(Wide_[i], codePage);
    Argv_[i] = Arguments_[i].data();
  }
  return true;
}
