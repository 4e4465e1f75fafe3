#include "cli/Streams.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

void EndQuietlyOnClosedOutput() { std::signal(SIGPIPE, SIG_DFL); }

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

bool TOutput::Flush() {
  if (Error_ == 0 && Used_ != 0) Error_ = WriteFully(Fd_, std::string_view(Buffer_, Used_));
  Used_ = 0;
  return Error_ == 0;
}

bool TLineReader::Next(TLine& line) {
  for (;;) {
    const char* start = Buffer_ + Begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', End_ - Begin_));
    const bool last = newline == nullptr && Eof_;
    if (newline != nullptr || (last && (Begin_ != End_ || Skipping_))) {
      const char* end = newline != nullptr ? newline : Buffer_ + End_;
      Begin_ = newline != nullptr ? static_cast<std::size_t>(newline - Buffer_) + 1 : End_;
      ++Number_;
      std::string_view text(start, static_cast<std::size_t>(end - start));
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      line.TooLong = Skipping_ || text.size() > MaxLine;
      line.Text = line.TooLong ? std::string_view() : text;
      Skipping_ = false;
      return true;
    }
    if (Eof_ || Error_ != 0) return false;

    // No line end in the buffer: keep a short start of a line, drop a long one.
    if (Skipping_ || End_ - Begin_ > MaxLine) {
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
