#include "console/window/start_window_task.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "console/system/signal_watch.h"
#include "console/system/standard_files.h"
#include "console/window/window_console.h"

namespace console {

namespace {

// What Qt said while the application was being initialised: only worth
// showing if the initialisation gives up.
QStringList* start_messages = nullptr;

// Qt gives up on a display it cannot open with a fatal message, advice
// that does not fit, and an abort of its own; the start-up failure prints
// one line with the reason Qt gave first and ends with 255 instead.
void HoldStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    start_messages->append(message);
    return;
  }
  const QString reason = start_messages->isEmpty() ? message : start_messages->first();
  std::fprintf(stderr, "calc16-window: cannot open the display: %s\n", qPrintable(reason.trimmed()));
  std::_Exit(kStartFailed);
}

WindowConsole* running = nullptr;

// Qt ends the process with exit() when its display connection breaks; we
// never call exit() ourselves, so this is the window going away with it.
void EndWithLostDisplay() { std::_Exit(running->CodeWhenGone()); }

void EndNow(int code) { std::_Exit(code); }

}  // namespace

Console& StartWindowTask(int& argc, char** argv) {
  ClosedStandardFiles closed;
  if (!OpenStandardFiles(closed)) std::_Exit(kStartFailed);
  QStringList messages;
  start_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
  static QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  start_messages = nullptr;
  for (const QString& message : messages) std::fprintf(stderr, "%s\n", qPrintable(message));
  if (!WatchSignals()) std::_Exit(kStartFailed);
  static WindowConsole console(EndNow);
  running = &console;
  std::atexit(EndWithLostDisplay);
  return console;
}

}  // namespace console
