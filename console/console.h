#pragma once

#include <csignal>

#include "text/control_codes.h"

namespace console {

using text::Char;

/// The size of a text channel's buffer: READBUF fills one, WRITEBUF shows
/// from the start of one.
inline constexpr int kChannelBufferSize = 128;

/// A text channel's buffer, as WRITEBUF is given it: whole, so that a
/// console may read all of it whatever the count.
using ChannelBuffer = Char[kChannelBufferSize];

/// Everything the calculator needs of its platform. The core talks to the
/// console only through this interface and never learns which console it is.
class Console {
 public:
  /// WINDOWTITLE: take the program file's full path as the console's title.
  virtual void TakeTitle() = 0;

  /// READBUF: wait for the user to end a line and store it in `buffer`, at
  /// most `size` - 2 typed characters followed by CR LF. Returns the count,
  /// line end included. May stop the program (break keys, closing).
  virtual int ReadBuf(Char* buffer, int size) = 0;

  /// WRITEBUF: show the first `count` characters of a channel's buffer at
  /// the console's cursor. The stream console reads 16 or 32 of them
  /// whatever `count` is, to scan a short drain as vectors: the type makes
  /// every caller pass a whole buffer.
  virtual void WriteBuf(const ChannelBuffer& chars, int count) = 0;

  /// Process pending window events after a drain that showed characters.
  /// May stop the program (break keys, closing). A console whose events
  /// all come as signals costs nothing here while none has come.
  void ProcessEvents() {
    if (*events_flag_ != 0) HandleEvents();
  }

  /// The console's exit procedure after an orderly end or a break: show
  /// itself inactive and wait until the user closes it. Returns at once when
  /// the console has no window (never created, closed, or none at all).
  virtual void RunInactive() = 0;

  /// The error box: show the report text and wait until it is dismissed.
  virtual void ShowErrorBox(const char* text) = 0;

  /// End the process with `code` as its exit code.
  [[noreturn]] virtual void EndProcess(int code) = 0;

 protected:
  ~Console() = default;

  /// The console's event processing.
  virtual void HandleEvents() = 0;

  /// For a console whose events all come as signals: the flag their
  /// handlers set, so that HandleEvents runs only once it is set.
  void TakeEventsFrom(const volatile std::sig_atomic_t& flag) { events_flag_ = &flag; }

 private:
  // Set for good, for a console that processes events after every drain.
  static constexpr volatile std::sig_atomic_t kEveryDrain = 1;
  const volatile std::sig_atomic_t* events_flag_ = &kEveryDrain;
};

}  // namespace console
