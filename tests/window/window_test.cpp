// The window console in this process, on Qt's offscreen platform; and the
// real exit codes from child processes.
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculator/program.h"
#include "channel/text_channel.h"
#include "console/system/signal_watch.h"
#include "console/window/console_window.h"
#include "console/window/window_console.h"
#include "runtime/stop_program.h"
#include "tests/controllable_screen_memory.h"
#include "tests/window/window_harness.h"

using namespace calc16_window_test;
#include "tests/run_state.h"

// Drives the window console as a user would, with keys, closes and signals, and checks the screen,
// window title, error box and exit code. Most tests build a console whose end handler is ThrowEnd,
// so the end of the program comes back to the test as a code instead of ending the process.
// Scripted steps act while the program runs, since it holds the thread until it ends. Real exit
// codes need a real process: the test starts its own binary again with a scenario name, and main
// then hands over to RunScenario, which exits with the program's code.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row, so a row that made screen
  // memory fail can't affect the next, even if it returned early on a failed check.
  void init() { calc16_test::screen_memory_fails = false; }

  void font_is_fixed_pitch() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    // QFontInfo describes the font the system really matched, which can differ from the one
    // requested.
    const QFontInfo font(console.window()->view().screen_font());
    QVERIFY2(font.fixedPitch(), qPrintable("the system's monospace font is not fixed-pitch: " + font.family()));
  }

  void window_comes_with_the_first_drain() {
    WindowConsole console(ThrowEnd);
    console.TakeTitle();
    // Taking the title creates no window by itself; the write on the next line does.
    QVERIFY(console.window() == nullptr);
    Write(console, " x = ");
    QVERIFY(console.window() != nullptr && console.window()->isVisible());
    // The title is the program's path cut to 79 characters.
    QCOMPARE(console.window()->windowTitle(), QCoreApplication::applicationFilePath().left(79));
    // The whole grid fits: no scroll bars, until the window is made smaller.
    QVERIFY(QTest::qWaitForWindowExposed(console.window(), 30000));
    QVERIFY(!console.window()->horizontalScrollBar()->isVisible());
    QVERIFY(!console.window()->verticalScrollBar()->isVisible());
    console.window()->resize(200, 120);
    // Scroll bars change through the event loop after a resize, so the check is retried while
    // events run.
    QTRY_VERIFY_WITH_TIMEOUT(console.window()->horizontalScrollBar()->isVisible(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(console.window()->verticalScrollBar()->isVisible(), 30000);
  }

  void line_editing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("line");  // in the system character set
    QTest::addColumn<QString>("shown");
    QTest::newRow("typing") << "42\r" << QByteArray("42") << " x = 42";
    QTest::newRow("backspace") << "45\b6\r" << QByteArray("46") << " x = 46";
    // Four backspaces meet an empty entry. If they reached the prompt, the row shown would no
    // longer start with " x = ".
    QTest::newRow("backspace never erases the prompt") << "\b\b\b\b1\r" << QByteArray("1") << " x = 1";
    QTest::newRow("tab is ignored") << "1\t2\r" << QByteArray("12") << " x = 12";
    // Each character becomes one byte, E9 for the accented e and 80 for the euro sign. The empty
    // third column turns off the screen check for this row.
    QTest::newRow("system characters") << QStringLiteral("\u00e9\u20ac\r") << QByteArray("\xe9\x80") << "";
    // The snowman has no byte in the set, so it is dropped from both the line and the screen, with
    // no substitute.
    QTest::newRow("characters the set lacks") << QStringLiteral("1\u2603\r") << QByteArray("1") << " x = 1";
  }
  void line_editing() {
    QFETCH(QString, keys);
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    Type(console, keys);  // before READBUF asks: held as type-ahead
    // The line returned includes the end mark: "45\b6\r" comes back as "46\r\n".
    QCOMPARE(ReadLine(console), line.toStdString() + "\r\n");
    if (!shown.isEmpty()) QCOMPARE(Row(*console.screen(), 0), shown.toStdString());
    QCOMPARE(console.screen()->row(), 1);  // Enter moved to a new line
  }

  void keys_after_enter_belong_to_the_next_line() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    // The timer fires once ReadLine runs the event loop, so both lines arrive in one go during the
    // first read. That read must stop at the first Enter and keep "34\r" for the second.
    QTimer::singleShot(0, [&] { Type(console, "12\r34\r"); });  // one burst while reading
    QCOMPARE(ReadLine(console), std::string("12\r\n"));
    QCOMPARE(ReadLine(console), std::string("34\r\n"));
  }

  void eightieth_column_ends_the_row_and_the_text_moves_up_past_the_last() {
    WindowConsole console(ThrowEnd);
    // With 80 columns, 100 letters fill row 0 and leave 20 on row 1, with no line end written.
    Write(console, std::string(100, 'a'));
    QCOMPARE(Row(*console.screen(), 0), std::string(80, 'a'));
    QCOMPARE(Row(*console.screen(), 1), std::string(20, 'a'));
    for (int line = 0; line < 30; ++line) Write(console, "line " + std::to_string(line) + "\r\n");
    QCOMPARE(Row(*console.screen(), 0), std::string("line 6"));
    QCOMPARE(Row(*console.screen(), Screen::kRows - 2), std::string("line 29"));
  }

  void view_follows_the_cursor() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    console.window()->resize(200, 120);
    QScrollBar* vertical = console.window()->verticalScrollBar();
    QScrollBar* horizontal = console.window()->horizontalScrollBar();
    // Twenty line ends take the cursor below the small view and 75 letters take it past the right
    // edge, so both bars must leave 0.
    Write(console, std::string(20, '\r') + std::string(75, 'b'));
    QVERIFY(vertical->value() > 0);
    QVERIFY(horizontal->value() > 0);
    // The cursor returns to the first column, and the view must scroll back with it.
    Write(console, "\r");
    QCOMPARE(horizontal->value(), 0);
  }

  void break_keys_stop_the_program_and_leave_it_inactive_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("native");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0u;
    QTest::newRow("Ctrl+Break as Key_Cancel") << int(Qt::Key_Cancel) << int(Qt::ControlModifier) << 0u;
    // Qt has no key code for this press, so the console has to recognise it by the native value.
    QTest::newRow("X11 Break key symbol") << int(Qt::Key_unknown) << int(Qt::ControlModifier) << 0xFF6Bu;
  }
  void break_keys_stop_the_program_and_leave_it_inactive() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(quint32, native);
    WindowConsole console(ThrowEnd);
    QString inactive_title;
    const int code = RunProgram(
        console, Steps({
                     [&] { return console.window() != nullptr; },
                     [&] {
                       // The native value goes in as the virtual key, between the scan code and
                       // the modifiers, both 0. keyClick can't set it, hence the hand-made event;
                       // sendEvent delivers it before returning and takes no ownership.
                       QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, native, 0);
                       QApplication::sendEvent(&console.window()->view(), &press);
                       return true;
                     },
                     [&] { return console.window()->windowTitle().startsWith("(Inactive "); },
                     [&] {
                       // Copied now because a later step closes the window.
                       inactive_title = console.window()->windowTitle();
                       QTest::keyClick(&console.window()->view(), Qt::Key_C, Qt::ControlModifier);  // no effect now
                       Type(console, "12\r");
                       return true;
                     },
                     [&] { return console.window()->close(), true; },
                 }));
    QCOMPARE(code, 255);
    // The mark wraps the title after the cut, so the whole can be longer than 79 characters.
    QCOMPARE(inactive_title, "(Inactive " + QCoreApplication::applicationFilePath().left(79) + ")");
    QCOMPARE(Row(*console.screen(), 0), std::string(" x ="));  // nothing typed shows
  }

  void closing_while_reading_ends_at_once() {
    WindowConsole console(ThrowEnd);
    const int code = RunProgram(console, Steps({
                                             [&] { return console.window() != nullptr; },
                                             [&] { return console.window()->close(), true; },
                                         }));
    QCOMPARE(code, 255);
    QVERIFY(console.window() == nullptr);  // gone, and the exit procedure did not wait
  }

  void closing_or_breaking_during_a_write_is_met_after_the_drain() {
    // Both cases run inside one test function, where init doesn't run between them, so each pass
    // resets the run state itself.
    for (const bool close : {true, false}) {
      WindowConsole console(ThrowEnd);
      calc16_test::ResetRunState();
      runtime::InstallConsoleExitProcedure(console);
      Write(console, " x = ");
      if (close) {
        // The request comes while the program isn't reading. It must be remembered, without
        // throwing here, until ProcessEvents acts on it.
        console.window()->close();
      } else {
        QTest::keyClick(&console.window()->view(), Qt::Key_C, Qt::ControlModifier);
        // After a break the exit procedure waits in the inactive window. This timer, fired from
        // that wait, closes it; without it the test would hang.
        QTimer::singleShot(20, [&] { console.window()->close(); });  // leave the inactive window
      }
      try {
        console.ProcessEvents();
        QFAIL("the drain did not stop the program");
      } catch (const ProcessEnded& ended) {
        QCOMPARE(ended.code, 255);
      }
      // A close during the run leaves no window. After a break the console still has its window
      // object, even though closing it ended the wait.
      QCOMPARE(console.window() == nullptr, close);
    }
  }

  void stop_command_leaves_the_window_inactive_until_closed() {
    WindowConsole console(ThrowEnd);
    bool inactive = false;
    // The stop command ends with 0, unlike a break or a close, which give 255. The third step both
    // waits for the inactive title and records that it was seen.
    const int code =
        RunProgram(console, Steps({
                                [&] { return console.window() != nullptr; },
                                [&] { return Type(console, "1\r2\rS\r"), true; },
                                [&] { return inactive = console.window()->windowTitle().startsWith("(Inactive "); },
                                [&] { return console.window()->close(), true; },
                            }));
    QCOMPARE(code, 0);
    QVERIFY(inactive);
  }

  void error_box_reports_the_failed_check_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("no_memory");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("report");
    QTest::newRow("malformed x") << "abc\r" << false << 106 << "Runtime error 106 at 0001:003D.";
    // The 1 is accepted for x; 32768 is one more than a signed 16-bit number can hold, so the
    // check on y fails.
    QTest::newRow("y out of range") << "1\r32768\r" << false << 201 << "Runtime error 201 at 0001:0056.";
    QTest::newRow("no screen memory") << "" << true << 203 << "Runtime error 203 at 0002:0012.";
  }
  void error_box_reports_the_failed_check() {
    QFETCH(QString, keys);
    QFETCH(bool, no_memory);
    QFETCH(int, code);
    QFETCH(QString, report);
    // Set before the console is built, so that the failure is in place whenever screen memory is
    // first asked for.
    calc16_test::screen_memory_fails = no_memory;
    WindowConsole console(ThrowEnd);
    // The starting values differ from the expected ones, so a box that was never examined can't
    // pass.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = "unset", text;
    QList<QAbstractButton*> buttons;
    bool modal = false, owned = true;
    // Without screen memory no window appears, so the first two steps pass at once and the script
    // goes straight to waiting for the box.
    const int ended = RunProgram(console, Steps({
                                              [&] { return no_memory || console.window() != nullptr; },
                                              [&] { return no_memory || (Type(console, keys), true); },
                                              [&] { return Box() != nullptr; },
                                              [&] {
                                                QMessageBox* box = Box();
                                                icon = box->icon();
                                                title = box->windowTitle();
                                                text = box->text();
                                                buttons = box->buttons();
                                                modal = box->windowModality() == Qt::ApplicationModal;
                                                owned = box->parentWidget() != nullptr;
                                                // The click dismisses the box and lets the program
                                                // end, so everything is read from it first. Of the
                                                // button list, just the size is used afterwards.
                                                box->button(QMessageBox::Ok)->click();
                                                return true;
                                              },
                                          }));
    QCOMPARE(ended, code);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(title, QString());
    QCOMPARE(text, report);
    QVERIFY(modal);
    QVERIFY(!owned);
    if (no_memory) QVERIFY(console.window() == nullptr);
  }

  // The real process ends, from this binary run again in a child mode.
  void exit_codes_of_the_real_process_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("code");
    QTest::newRow("stop, then close") << "stop" << 0;
    QTest::newRow("break, then close") << "break" << 255;
    QTest::newRow("close while running") << "close" << 255;
    QTest::newRow("malformed entry, box dismissed") << "malformed" << 106;
    QTest::newRow("out of range, box dismissed") << "range" << 201;
    // Signals from outside, as at a terminal.
    QTest::newRow("SIGTERM while running") << "term" << 255;
    QTest::newRow("SIGINT is the break, then close") << "interrupt" << 255;
    // The program has already ended with 0 when the signal arrives, so the signal closes the
    // window without changing the code. In the next row 106 is kept in the same way.
    QTest::newRow("SIGTERM when inactive after the stop command") << "stop-term" << 0;
    QTest::newRow("SIGQUIT in the error box") << "box-quit" << 106;
  }
  void exit_codes_of_the_real_process() {
    QFETCH(QString, scenario);
    QFETCH(int, code);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--scenario", scenario});
    QVERIFY(child.waitForFinished(20000));
    // A process killed by a signal would report CrashExit, so the signal rows also prove that the
    // signal was caught and turned into an orderly end.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), code);
  }

  // One line of its own with the reason, never the platform's advice.
  void no_display_ends_at_once_with_255_and_says_why() {
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The xcb platform needs an X display, and with DISPLAY removed it can't connect, even when
    // the tests themselves run on a desktop.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    window.setProcessEnvironment(environment);
    window.start(CALC16_WINDOW_PATH, {});
    QVERIFY(window.waitForFinished(20000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 255);
    const QString err = QString::fromLocal8Bit(window.readAllStandardError());
    QVERIFY2(err.startsWith("calc16-window: cannot open the display: ") && err.count('\n') == 1, qPrintable(err));
    // This word belongs to Qt's own message about a platform plugin that fails to load.
    QVERIFY2(!err.contains("Reinstalling"), qPrintable(err));
  }
};

// A child run: the whole program with its real process end, typed at from
// the event loop.
[[noreturn]] void RunScenario(const std::string& scenario) {
  // No scenario expects 125, so a failed setup can't pass for a result.
  if (!console::WatchSignals()) std::_Exit(125);
  // Static, so the lambdas below can use it without capturing it. _Exit ends the process on the
  // spot, with no destructors run.
  static WindowConsole console([](int code) { std::_Exit(code); });
  const std::map<std::string, std::function<bool()>> finish = {
      {"stop", Steps({[] { return Type(console, "1\r2\rS\r"), true; },
                      [] { return console.window()->windowTitle().startsWith("(Inactive "); },
                      [] { return console.window()->close(), true; }})},
      {"break", Steps({[] { return QTest::keyClick(&console.window()->view(), Qt::Key_C, Qt::ControlModifier), true; },
                       [] { return console.window()->windowTitle().startsWith("(Inactive "); },
                       [] { return console.window()->close(), true; }})},
      {"close", [] { return console.window()->close(), true; }},
      {"malformed", Steps({[] { return Type(console, "abc\r"), true; },
                           [] { return Box() != nullptr && (Box()->button(QMessageBox::Ok)->click(), true); }})},
      {"range", Steps({[] { return Type(console, "32768\r"), true; },
                       [] { return Box() != nullptr && (Box()->button(QMessageBox::Ok)->click(), true); }})},
      {"term", [] { return std::raise(SIGTERM), true; }},
      {"interrupt", Steps({[] { return std::raise(SIGINT), true; },
                           [] { return console.window()->windowTitle().startsWith("(Inactive "); },
                           [] { return console.window()->close(), true; }})},
      {"stop-term", Steps({[] { return Type(console, "1\r2\rS\r"), true; },
                           [] { return console.window()->windowTitle().startsWith("(Inactive "); },
                           [] { return std::raise(SIGTERM), true; }})},
      {"box-quit", Steps({[] { return Type(console, "abc\r"), true; },
                          [] { return Box() != nullptr && (std::raise(SIGQUIT), true); }})},
  };
  // Every scenario first waits for the window. Its own steps then count as a single step of the
  // outer script; an unknown name makes at() throw.
  const std::function<bool()> drive = Steps({[] { return console.window() != nullptr; }, finish.at(scenario)});
  static QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [drive] { drive(); });
  // The script is tried every 10 ms from whichever event loop is running, including the error
  // box's, so a step whose condition is still false is simply asked again.
  driver.start(10);
  // Doesn't return: the program's end goes through the console's handler to _Exit, which is what
  // [[noreturn]] relies on.
  calculator::RunProgram(console);
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Comes after the QApplication, which the console's window needs, and before qExec, which would
  // take the scenario arguments for its own.
  if (argc == 3 && std::strcmp(argv[1], "--scenario") == 0) RunScenario(argv[2]);
  WindowTest test;
  const int failed = QTest::qExec(&test, argc, argv);
  // Both parts run even if the first has failures, and the sum is 0 when neither reports one.
  return failed + RunCopyPasteTests(argc, argv);
}

#include "window_test.moc"
