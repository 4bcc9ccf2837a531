#pragma once

#include <cstdint>

namespace console {

/// A character of the system character set, as the channels hold it.
using Char = std::uint8_t;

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

  /// WRITEBUF: show `count` characters at the console's cursor.
  virtual void WriteBuf(const Char* chars, int count) = 0;

  /// Process pending window events after a drain that showed characters.
  /// May stop the program (break keys, closing).
  virtual void ProcessEvents() = 0;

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
};

}  // namespace console
