#include "console/window/start_window_task.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "console/window/window_console.h"

namespace console {

namespace {

constexpr int kStartFailed = 255;

// Qt gives up on a platform it cannot initialise with a fatal message and
// an abort of its own; the start-up failure ends with 255 instead.
void EndOnFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type == QtFatalMsg) std::_Exit(kStartFailed);
}

void EndNow(int code) { std::_Exit(code); }

}  // namespace

Console& StartWindowTask(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(EndOnFatal);
  static QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  static WindowConsole console(EndNow);
  return console;
}

}  // namespace console
