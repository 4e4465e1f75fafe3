// The application object: its own window, which carries the program's one
// task-bar button under the application title and owns the forms; the forms it
// creates and destroys, the last created first; the message loop with the
// dialog keys; the terminate request; the exception box; the shell's link call,
// with COM begun for it at the first.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "win/Form.h"
#include "win/FormHost.h"

class TApplication final : public IFormHost {
 public:
  explicit TApplication(HINSTANCE instance);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  HINSTANCE Instance() const override { return Instance_; }
  HWND Handle() const override { return Handle_; }
  void SetTitle(const std::wstring& title);

  // The first form created is the main form.
  template <class TF>
  void CreateForm(TF*& reference) {
    auto form = std::make_unique<TF>(*this);
    reference = form.get();
    if (!Main_) Main_ = form.get();
    Forms_.push_back(std::move(form));
  }

  // Shows the main form with the show command the process was started with,
  // then runs the message loop until a terminate request. Gives the exit code.
  int Run(int show);
  // Handles the messages waiting, as the loop does; false once the loop would end.
  bool ProcessMessages();
  // Posts the quit message: the loop ends when it reaches it.
  void Terminate();

  void ShowException(HWND owner, const std::wstring& message) noexcept override;
  void Minimise() override;
  void Activated(TForm& form) override {
    if (!Ending_) LastActive_ = &form;
  }
  [[noreturn]] void EndSession() override;
  void Open(const std::wstring& address) override;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  void Dispatch(MSG& message);
  void ActivateForm();
  void End();

  HINSTANCE Instance_;
  HWND Handle_ = nullptr;
  std::wstring Title_;
  HMODULE Ole_ = nullptr;  // COM, loaded and begun at the first link call
  bool ComInitialised_ = false;
  std::vector<std::unique_ptr<TForm>> Forms_;
  TForm* Main_ = nullptr;
  TForm* LastActive_ = nullptr;
  bool MainPending_ = false;  // started minimised: the main form shows on restore
  bool Ending_ = false;       // the forms are being destroyed
};
