// Handlers of the program's own run under a guard: an exception that escapes one
// never reaches Qt's event loop (which leaves that undefined). The first guard
// entered reports it, and the rest of its handler is skipped; a handler that runs
// inside another (a write that raises a change event) hands its exception to the
// outer one, which rethrows it where the write returns.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Shows the message of an exception that a handler let escape; the program goes on.
using TExceptionReporter = std::function<void(const QString& message)>;

// The application installs the reporter; without one, exceptions are dropped.
void SetExceptionReporter(TExceptionReporter reporter);

namespace GuardDetail {
void Enter();
void Leave(std::exception_ptr error);
}  // namespace GuardDetail

// Runs `handler` under a guard.
template <class THandler>
void Guarded(THandler&& handler) noexcept {
  GuardDetail::Enter();
  std::exception_ptr error;
  try {
    std::forward<THandler>(handler)();
  } catch (...) {
    error = std::current_exception();
  }
  GuardDetail::Leave(error);
}

// Rethrows, in the outer handler, an exception that a handler run inside it let
// escape. Call it after a call into Qt that may have run other handlers.
void RethrowFromInner();
