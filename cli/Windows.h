// What larviks-series needs of Windows to read and write as it does on Linux:
// its arguments as typed, in UTF-8 as a UTF-8 locale gives them on Linux (the
// narrow ones are in the ANSI code page, where "МО" may arrive as "??"), standard streams in binary
// mode (no CR added before LF, no stop at a Ctrl-Z byte), and a console that shows the output's
// encoding. Built on Windows only.
#pragma once

#include <string>
#include <vector>

class TWindowsConsole {
 public:
  // Replaces argv with the wide command line in UTF-8, and sets the streams binary.
  TWindowsConsole(int& argc, char**& argv);
  // The console's code pages as they were.
  ~TWindowsConsole();
  TWindowsConsole(const TWindowsConsole&) = delete;
  TWindowsConsole& operator=(const TWindowsConsole&) = delete;

  // A console on the standard streams reads and shows `codePage` (65001 for
  // UTF-8, 1251); a pipe or a file is left as it is.
  void UseCodePage(unsigned codePage);

 private:
  std::vector<std::string> Arguments_;
  std::vector<char*> Argv_;
  unsigned InputCodePage_ = 0;
  unsigned OutputCodePage_ = 0;
};
