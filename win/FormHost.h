// What a form asks of whoever owns it (the application object): the module,
// the window that owns it, the exception box, the program's minimising, the
// end of a session, and the shell's opening of an address. The forms know
// this and nothing more of the application.
#pragma once

#include <windows.h>

#include <string>

class TForm;

class IFormHost {
 public:
  virtual HINSTANCE Instance() const = 0;
  // The owner of every form, which carries the program's task-bar button.
  virtual HWND Handle() const = 0;
  virtual void ShowException(HWND owner, const std::wstring& message) noexcept = 0;
  virtual void Minimise() = 0;
  virtual void Activated(TForm& form) = 0;
  // Logging off or shutting down: the end sequence at once, exit code 0.
  [[noreturn]] virtual void EndSession() = 0;
  // One request to the shell to open `address`; what it makes of it is not examined.
  virtual void Open(const std::wstring& address) = 0;

 protected:
  IFormHost() = default;
  ~IFormHost() = default;
  IFormHost(const IFormHost&) = default;
  IFormHost& operator=(const IFormHost&) = default;
};
