/*
 * Holds the titles and owns the screen, which exists from CreateScreen to DestroyScreen; screen_
 * is null outside that span.
 */
#include "console/screen/screen_session.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/screen/screen_memory.h"
#include "runtime/stop_program.h"

namespace console {

namespace {

// The console's own place for its failures.
constexpr runtime::Place kScreenAllocation{runtime::kConsoleSegment, 0x0012};

}  // namespace

void ScreenSession::TakeTitle(const char* path) {
  std::snprintf(title_, sizeof title_, "%s", path);
  std::snprintf(shown_title_, sizeof shown_title_, "%s", title_);
}

bool ScreenSession::CreateScreen() {
  if (screen_ != nullptr) return false;
  void* const memory = ScreenMemory();
  if (memory == nullptr) runtime::StopProgram(runtime::kNoScreenMemory, kScreenAllocation);
  screen_ = new (memory) Screen;
  return true;
}

void ScreenSession::DestroyScreen() noexcept {
  if (screen_ == nullptr) return;
  screen_->~Screen();
  // Placement new built it in C library memory, so the destructor runs by hand and free follows.
  std::free(screen_);
  screen_ = nullptr;
}

void ScreenSession::MakeInactive() {
  check_break_ = false;
  // Built from title_, so a repeated call adds no second prefix; 10 + 79 + 1 characters just fit.
  std::snprintf(shown_title_, sizeof shown_title_, "(Inactive %s)", title_);
}

void ScreenSession::Close() {
  DestroyScreen();
  runtime::StopAtBreak();
}

}  // namespace console
