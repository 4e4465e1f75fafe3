#include "gui/Guard.h"

#include <exception>
#include <utility>

#include "core/ExceptionText.h"

namespace {

TExceptionReporter Reporter;
int Depth = 0;                 // guards entered on the GUI thread, one inside another
std::exception_ptr FromInner;  // what an inner guard handed to the outer ones

QString Message(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QString::fromStdU16String(std::u16string(UnknownExceptionMessage));
  }
}

}  // namespace

void SetExceptionReporter(TExceptionReporter reporter) { Reporter = std::move(reporter); }

void GuardDetail::Enter() { ++Depth; }

void GuardDetail::Leave(std::exception_ptr error) {
  if (--Depth > 0) {
    if (error && !FromInner) FromInner = error;
    return;
  }
  // The outermost guard: the first exception of its handler, its own or an inner one's.
  if (FromInner) error = std::exchange(FromInner, nullptr);
  if (!error || !Reporter) return;
  // The report's own message loop runs handlers of its own, each the outermost again.
  const QString message = Message(error);
  Reporter(message);
}

void RethrowFromInner() {
  if (Depth > 0 && FromInner) std::rethrow_exception(std::exchange(FromInner, nullptr));
}
