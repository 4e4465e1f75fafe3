// Prints the texts of a window and of its visible children, one a line in
// UTF-8, so that a test under wine can wait for what a page of a wizard says.
//   window_texts TITLE      (the start of the title; exit status 1 while no
//                            visible window has such a title)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// WM_GETTEXT, not GetWindowText, which gives another program's controls'
// captions only, not what an edit box holds.
void Print(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &copied);
  char utf8[4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  if (*utf8) std::printf("%s\n", utf8);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  if (IsWindowVisible(child)) Print(child);
  return TRUE;
}

struct TSearch {
  const wchar_t* Title;
  HWND Found;
};

// The first visible one: a program may keep hidden windows of the same title,
// and a wizard adds to its title on some pages.
BOOL CALLBACK FindVisible(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<TSearch*>(lParam);
  wchar_t title[1024] = {};
  GetWindowTextW(window, title, 1024);
  if (!IsWindowVisible(window) ||
      std::wcsncmp(title, search->Title, std::wcslen(search->Title)) != 0)
    return TRUE;
  search->Found = window;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::printf("usage: window_texts TITLE\n");
    return 2;
  }
  TSearch search{argv[1], nullptr};
  EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
  HWND window = search.Found;
  if (!window) return 1;
  Print(window);
  EnumChildWindows(window, PrintChild, 0);
  return 0;
}
