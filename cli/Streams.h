// Standard input and output for larviks-series: large buffers, no allocation
// per line, and a line reader that never holds more than a pair's worth of an
// over-long line; and the locale's encoding. The program's calls of the operating
// system are here (with Windows' own in cli/Windows.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Checks.h"

// A reader that stops early (| head) ends the program quietly, as it ends cat.
void EndQuietlyOnClosedOutput();

// Opens /dev/null on each standard descriptor (0, 1, 2) that was closed, so that no file
// opened later takes its number: an output held read-only and the input write-only, so
// that using one still fails as using a closed descriptor does.
void HoldStandardDescriptors();

// Which file a descriptor or a path is, to tell when two are one. Only files that a
// second writer or a reader-and-writer would spoil are known: regular files, FIFOs and
// disks, not terminals, /dev/null or sockets, which many streams share by design.
struct TFileIdentity {
  bool Known = false;
  std::uint64_t Device = 0;             // Windows: the volume's serial number, 0 if none given
  std::array<std::uint64_t, 2> Node{};  // Windows' file ids have 128 bits
};
TFileIdentity IdentityOf(int fd);
// Unknown when `path` (UTF-8 on Windows) names nothing yet.
TFileIdentity IdentityOf(const std::string& path);
bool SameFile(const TFileIdentity& a, const TFileIdentity& b);

// Writes all of `text`, retrying after signals; 0, or the errno of the failure.
int WriteFully(int fd, std::string_view text);

// Writes the UTF-8 `text` of a message or of --help as the reader shows it: in
// the locale's encoding, or on a Windows console as characters, whatever code
// page the console and the streams are in. 0, or the errno of the failure.
int WriteMessage(int fd, std::string_view text);

// The system's text for an errno value, in UTF-8.
std::string ErrorText(int error);

// Takes the character type and the language of messages from the environment
// (LC_ALL, LC_CTYPE, LC_MESSAGES, LANG), and with them the locale's encoding.
void UseEnvironmentLocale();
// Text in the locale's encoding to UTF-8 and back; false where a character
// has no form in the other. The C locale's ASCII and UTF-8 take UTF-8 as it is.
bool LocaleToUtf8(std::string_view text, std::string& utf8);
std::string Utf8ToLocale(std::string_view utf8);
// For a message: the text in UTF-8, or as it is where it has no UTF-8 form.
std::string LocaleToUtf8OrAsIs(std::string_view text);

// The folder of the running program, empty when the system cannot say.
std::string ProgramFolder();

// True when `path` (UTF-8 on Windows, as the arguments are) names a file or folder.
bool IsFile(const std::string& path);
// Opens `path` for writing, emptied or made; the descriptor, or -1 with `error` set.
int OpenForWriting(const std::string& path, int& error);
// Closes a descriptor that OpenForWriting gave; 0, or the errno of the failure (a
// network file system may report a failed write only here).
int CloseFile(int fd);

// Buffered writes to a file descriptor. After the first failed write it
// writes nothing more and keeps the error.
class TOutput {
 public:
  static constexpr std::size_t Capacity = std::size_t{64} * 1024;
  // The most one call of Reserve may ask for.
  static constexpr std::size_t MaxReserve = std::size_t{16} * 1024;

  explicit TOutput(int fd) : Fd_(fd) {}
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  // Room for `size` bytes (at most MaxReserve) at the returned pointer;
  // Commit then says where the written bytes end.
  char* Reserve(std::size_t size) {
    if (Capacity + MaxReserve - Used_ < size || Used_ >= Capacity) Flush();
    return Buffer_ + Used_;
  }
  void Commit(const char* end) { Used_ = static_cast<std::size_t>(end - Buffer_); }
  void Write(std::string_view text);

  // Writes out what is buffered; false once any write has failed.
  bool Flush();
  int Error() const { return Error_; }  // errno of the failed write, else 0

 private:
  int Fd_;
  int Error_ = 0;
  std::size_t Used_ = 0;
  char Buffer_[Capacity + MaxReserve];
};

// Lines from a file descriptor, without their line feed and one carriage
// return before it; a Ctrl-Z that ends the input, or a last line of a Ctrl-Z
// alone, is dropped. A line longer than MaxLine bytes is
// not kept: it comes back empty with TooLong set, once its end has been read.
class TLineReader {
 public:
  static constexpr std::size_t MaxLine = MaxCheckedBytes;

  // `output` is flushed before every read that may wait, so that what the
  // lines read so far gave reaches the reader first.
  TLineReader(int fd, TOutput& output) : Fd_(fd), Output_(output) {}
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  struct TLine {
    std::string_view Text;
    bool TooLong = false;
  };
  // False at the end of the input or on a read error.
  bool Next(TLine& line);
  std::size_t Number() const { return Number_; }  // of the last line given, from 1
  int Error() const { return Error_; }            // errno of a failed read, else 0

 private:
  static constexpr std::size_t Capacity = std::size_t{64} * 1024;

  int Fd_;
  TOutput& Output_;
  std::size_t Number_ = 0;
  std::size_t Begin_ = 0, End_ = 0;
  bool Skipping_ = false;  // inside an over-long line, its start dropped
  bool Eof_ = false;
  int Error_ = 0;
  char Buffer_[Capacity];
};
