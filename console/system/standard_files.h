#pragma once

namespace console {

/// The exit code of a task start-up that failed.
inline constexpr int kStartFailed = 255;

/// Which of the standard files the process was started without.
struct ClosedStandardFiles {
  bool input = false;
  bool output = false;
  bool error = false;
};

/// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so
/// that no descriptor the console opens later can land on one of them and
/// be taken for the keyboard or the screen. Runs before anything else opens
/// a descriptor. False when /dev/null cannot be opened.
bool OpenStandardFiles(ClosedStandardFiles& closed);

/// Whether the standard input and output are both a terminal: a person
/// types at the keyboard and reads the screen.
bool InputAndOutputAreATerminal();

}  // namespace console
