#include "cli/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

// Windows has no SIGPIPE: a write to a closed pipe fails, and the program ends
// with its write error.
void EndQuietlyOnClosedOutput() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_DFL);
#endif
}

#ifdef _WIN32
// The C runtime keeps the descriptors 0 to 2 of missing standard handles reserved.
void HoldStandardDescriptors() {}
#else
void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}
#endif

bool SameFile(const TFileIdentity& a, const TFileIdentity& b) {
#ifdef _WIN32
  // Wine gives the standard handles no volume serial number.
  const bool sameDevice = a.Device == b.Device || a.Device == 0 || b.Device == 0;
#else
  const bool sameDevice = a.Device == b.Device;
#endif
  return a.Known && b.Known && sameDevice && a.Node == b.Node;
}

void TOutput::Write(std::string_view text) {
  while (!text.empty()) {
    const std::size_t part = text.size() < MaxReserve ? text.size() : MaxReserve;
    char* out = Reserve(part);
    std::memcpy(out, text.data(), part);
    Commit(out + part);
    text.remove_prefix(part);
  }
}

int WriteFully(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n >= 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

namespace {

#ifdef _WIN32
std::wstring Wide(const std::string& utf8) {
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}
#endif

std::string Codeset;  // the locale's encoding, once UseEnvironmentLocale has read it

// Both name what iconv and the C library call ASCII and UTF-8 alike.
bool TakesUtf8AsItIs() {
  return Codeset.empty() || Codeset == "UTF-8" || Codeset == "ANSI_X3.4-1968";
}

#ifdef _WIN32
// Windows: messages are UTF-8 on every stream, and a console is set to show it
// (cli/Windows.cpp), so there is nothing to convert.
bool Convert(const char*, const char*, std::string_view, std::string&) { return false; }
#else
// `text` from one encoding to another; false where a character has no form there.
bool Convert(const char* to, const char* from, std::string_view text, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT: iconv's own failure value
  out.clear();
  std::string in(text);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  bool ok = true;
  while (ok && inLeft != 0) {
    char buffer[256];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t n = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (n == static_cast<std::size_t>(-1) && errno != E2BIG) ok = false;
  }
  iconv_close(cd);
  return ok;
}
#endif

}  // namespace

std::string ErrorText(int error) { return LocaleToUtf8OrAsIs(std::strerror(error)); }

void UseEnvironmentLocale() {
#ifdef _WIN32
  Codeset = "UTF-8";
#else
  // Only these two: numbers and the rest keep the C library's plain forms.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  Codeset = nl_langinfo(CODESET);
#endif
}

bool LocaleToUtf8(std::string_view text, std::string& utf8) {
  if (TakesUtf8AsItIs()) {
    utf8.assign(text);
    return true;
  }
  return Convert("UTF-8", Codeset.c_str(), text, utf8);
}

std::string LocaleToUtf8OrAsIs(std::string_view text) {
  std::string utf8;
  return LocaleToUtf8(text, utf8) ? utf8 : std::string(text);
}

std::string Utf8ToLocale(std::string_view utf8) {
  std::string text;
  // A character the locale lacks is written in an approximation, or as '?'.
  if (TakesUtf8AsItIs() || !Convert((Codeset + "//TRANSLIT").c_str(), "UTF-8", utf8, text))
    return std::string(utf8);
  return text;
}

int WriteMessage(int fd, std::string_view text) {
#ifdef _WIN32
  const HANDLE handle = GetStdHandle(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (fd >= 1 && fd <= 2 && GetConsoleMode(handle, &mode) != 0) {
    const std::wstring wide = Wide(std::string(text));
    DWORD written = 0;
    for (std::size_t at = 0; at < wide.size(); at += written) {
      const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 4096));
      if (WriteConsoleW(handle, wide.data() + at, part, &written, nullptr) == 0 || written == 0)
        return EIO;
    }
    return 0;
  }
#endif
  return WriteFully(fd, Utf8ToLocale(text));
}

std::string ProgramFolder() {
#ifdef _WIN32
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string folder(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), folder.data(), size, nullptr, nullptr);
  return folder.substr(0, folder.find_last_of("\\/"));
#else
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) == sizeof path) return {};
  std::string folder(path, static_cast<std::size_t>(n));
  return folder.substr(0, folder.rfind('/'));
#endif
}

#ifdef _WIN32
bool IsFile(const std::string& path) {
  struct _stat64 status;
  return !path.empty() && _wstat64(Wide(path).c_str(), &status) == 0;
}

int OpenForWriting(const std::string& path, int& error) {
  const int fd =
      _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  error = fd < 0 ? errno : 0;
  return fd;
}
namespace {
// A file on a disk, by its volume and id: the C runtime's stat gives no inode.
TFileIdentity IdentityOfHandle(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return {};
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != 0) {
    TFileIdentity identity{true, id.VolumeSerialNumber, {}};
    std::memcpy(identity.Node.data(), id.FileId.Identifier, sizeof id.FileId.Identifier);
    return identity;
  }
  // Where the 128-bit id is not known: the 64-bit index, the same for NTFS.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return {};
  return {true,
          info.dwVolumeSerialNumber,
          {(std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, 0}};
}
}  // namespace

TFileIdentity IdentityOf(int fd) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives handles as integers
  return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

TFileIdentity IdentityOf(const std::string& path) {
  // Opened for no access at all: only its identity is read.
  const HANDLE handle =
      CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const TFileIdentity identity = IdentityOfHandle(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return identity;
}
#else
namespace {
TFileIdentity IdentityOfStatus(const struct stat& status) {
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) && !S_ISBLK(status.st_mode)) return {};
  return {true,
          static_cast<std::uint64_t>(status.st_dev),
          {static_cast<std::uint64_t>(status.st_ino), 0}};
}
}  // namespace

TFileIdentity IdentityOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? IdentityOfStatus(status) : TFileIdentity{};
}

TFileIdentity IdentityOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? IdentityOfStatus(status) : TFileIdentity{};
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

int OpenForWriting(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  error = fd < 0 ? errno : 0;
  return fd;
}
#endif

int CloseFile(int fd) {
#ifdef _WIN32
  return _close(fd) == 0 ? 0 : errno;
#else
  // Linux closes the descriptor even when close fails, EINTR included: never retried.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
#endif
}

bool TOutput::Flush() {
  if (Error_ == 0 && Used_ != 0) Error_ = WriteFully(Fd_, std::string_view(Buffer_, Used_));
  Used_ = 0;
  return Error_ == 0;
}

bool TLineReader::Next(TLine& line) {
  for (;;) {
    const char* start = Buffer_ + Begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', End_ - Begin_));
    const char* end = newline != nullptr ? newline : Buffer_ + End_;
    const bool last = newline == nullptr && Eof_;
    // A Ctrl-Z, the end-of-file mark of DOS and Windows files, ends the input
    // where it stands on the last line; on another line it is a control character.
    // Whether a line that holds one is the last is known only once more is read.
    const auto length = static_cast<std::size_t>(end - start);
    const bool ctrlZ = !Skipping_ && length <= MaxLine + 1 && std::memchr(start, 0x1A, length);
    const bool atEnd = newline == nullptr || newline + 1 == Buffer_ + End_;
    const bool readOn = ctrlZ && atEnd && !Eof_ && Error_ == 0;
    if (!readOn && (newline != nullptr || (last && (Begin_ != End_ || Skipping_)))) {
      Begin_ = newline != nullptr ? static_cast<std::size_t>(newline - Buffer_) + 1 : End_;
      std::string_view text(start, length);
      if (ctrlZ && atEnd && Eof_) {
        text = text.substr(0, text.find('\x1A'));
        if (text.empty() || text == "\r") return false;
      }
      ++Number_;
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      line.TooLong = Skipping_ || text.size() > MaxLine;
      line.Text = line.TooLong ? std::string_view() : text;
      Skipping_ = false;
      return true;
    }
    if (Eof_ || Error_ != 0) return false;

    // No line end in the buffer: keep a short start of a line, drop a long one.
    if (Skipping_ || (newline == nullptr && End_ - Begin_ > MaxLine)) {
      Skipping_ = true;
      Begin_ = End_ = 0;
    } else {
      std::memmove(Buffer_, Buffer_ + Begin_, End_ - Begin_);
      End_ -= Begin_;
      Begin_ = 0;
    }
    Output_.Flush();
    const ssize_t n = ::read(Fd_, Buffer_ + End_, Capacity - End_);
    if (n > 0) {
      End_ += static_cast<std::size_t>(n);
    } else if (n == 0) {
      Eof_ = true;
    } else if (errno != EINTR) {
      Error_ = errno;
    }
  }
}
