#pragma once

// What the window's tests share: a console over Qt's offscreen platform,
// typed at from the event loop, and a process end that unwinds back into
// the test.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculator/program.h"
#include "console/window/console_window.h"
#include "console/window/window_console.h"
#include "tests/run_state.h"

namespace calc16_window_test {

using console::Screen;
using console::WindowConsole;

struct ProcessEnded {
  int code;
};
[[noreturn]] inline void ThrowEnd(int code) { throw ProcessEnded{code}; }

inline std::string Row(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < Screen::kColumns; ++column) text += static_cast<char>(screen.cell(row, column));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// As a drain does: from a channel's buffer, a buffer's worth at a time.
inline void Write(WindowConsole& console, const std::string& text) {
  for (std::size_t at = 0; at < text.size(); at += console::kChannelBufferSize) {
    console::Char buffer[console::kChannelBufferSize] = {};
    const std::size_t count = std::min(text.size() - at, sizeof buffer);
    std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), count, buffer);
    console.WriteBuf(buffer, static_cast<int>(count));
  }
}

inline std::string ReadLine(WindowConsole& console) {
  console::Char buffer[128];
  const int count = console.ReadBuf(buffer, sizeof buffer);
  return std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(count));
}

// Types `keys` into the console's window, a key at a time: "\b" is
// Backspace, "\t" Tab and "\r" Enter; the rest is typed text.
inline void Type(WindowConsole& console, const QString& keys) {
  QWidget* view = &console.window()->view();
  for (const QChar key : keys) {
    if (key == '\b') {
      QTest::keyClick(view, Qt::Key_Backspace);
    } else if (key == '\t') {
      QTest::keyClick(view, Qt::Key_Tab);
    } else if (key == '\r') {
      QTest::keyClick(view, Qt::Key_Return);
    } else {
      QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
  }
}

// Runs the whole program over `console`; `drive` runs from the event loop
// every 10 ms until it returns true. Returns the exit code.
inline int RunProgram(WindowConsole& console, std::function<bool()> drive) {
  calc16_test::ResetRunState();
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (drive()) driver.stop();
  });
  driver.start(10);
  try {
    calculator::RunProgram(console);
  } catch (const ProcessEnded& ended) {
    return ended.code;
  }
}

// Steps run in turn, each once the step before it has returned true.
inline std::function<bool()> Steps(std::vector<std::function<bool()>> steps) {
  auto next = std::make_shared<std::size_t>(0);
  return [steps, next] {
    if (*next < steps.size() && steps[*next]()) ++*next;
    return *next == steps.size();
  };
}

inline QMessageBox* Box() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

/// The copy, paste, zoom and accessibility tests; the count that failed.
int RunCopyPasteTests(int argc, char** argv);

}  // namespace calc16_window_test
