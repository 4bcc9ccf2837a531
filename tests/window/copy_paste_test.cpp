// The window console's own working beyond the dialogue: paste, copy and
// selection, zoom, and what a screen reader learns; offscreen.
#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "console/window/grid_font.h"
#include "tests/e2e/spawn.h"
#include "tests/reference/reference_dialogue.h"
#include "tests/sanitizers.h"
#include "tests/window/window_harness.h"

namespace calc16_window_test {

namespace {

// Valid only once the window exists, so a test first writes something or waits in a step until
// window() is not null.
QWidget* View(WindowConsole& console) { return &console.window()->view(); }

// The middle of the cell, in the view's own coordinates, so that a click never falls on the border
// between two cells.
QPoint CellCentre(WindowConsole& console, int row, int column) {
  return console.window()->view().Cell(row, column).center();
}

// The screen the reference transcript leaves: its last rows, as an 80 x 25
// screen that scrolls shows them (every line here is shorter than 80), or
// its rows from the top and blanks below.
std::vector<std::string> LastRows(const std::string& transcript) {
  std::vector<std::string> lines;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lines.emplace_back();  // the cursor's row
  if (lines.size() > static_cast<std::size_t>(Screen::kRows)) lines.erase(lines.begin(), lines.end() - Screen::kRows);
  lines.resize(Screen::kRows);  // rows not yet written are blank
  return lines;
}

// From here on, the peak resident memory counts from what there is now.
void ForgetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

class CopyPasteTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty clipboard to begin with, so that text copied by an earlier test cannot pass for this
  // one's.
  void init() { QApplication::clipboard()->clear(); }

  // Many lines pasted at once lose nothing to the type-ahead: the run
  // gives what the reference gives for the same lines.
  void paste_of_many_lines_loses_nothing() {
    // The fixed seed gives the same 400 cycles on every run, so a failure can be repeated.
    std::mt19937 random(14);
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
      // x covers the whole signed 16-bit range, from 0 - 32768 = -32768 to 65535 - 32768 = 32767.
      lines.push_back(std::to_string(static_cast<int>(random() % 65536) - 32768));
      // y runs from 1 to 200 and is never 0, so the division among the operations cannot stop the
      // run with an error.
      lines.push_back(std::to_string(static_cast<int>(random() % 200) + 1));
      lines.push_back(std::string(1, "+-*/"[random() % 4]));
    }
    // A last cycle with S ends the program, which the third step below sees by the title. That
    // makes 400 * 3 + 3 = 1203 lines, far more than a screen.
    lines.insert(lines.end(), {"0", "0", "S"});
    QString pasted;
    for (const std::string& line : lines) pasted += QString::fromStdString(line) + "\r\n";
    QApplication::clipboard()->setText(pasted);
    WindowConsole console(ThrowEnd);
    // The steps are polled from the event loop while the program waits for input. A step that only
    // acts returns true after a comma, so that it runs once; a step that tests a condition is
    // tried again until it holds.
    const int code = RunProgram(
        console,
        Steps({
            [&] { return console.window() != nullptr; },
            [&] { return QTest::keyClick(View(console), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier), true; },
            [&] { return console.window()->windowTitle().startsWith("(Inactive "); },
            [&] { return console.window()->close(), true; },
        }));
    QCOMPARE(code, 0);
    const std::vector<std::string> expected = LastRows(calc16_test::ReferenceDialogue(lines).transcript);
    for (int row = 0; row < Screen::kRows; ++row)
      QCOMPARE(Row(*console.screen(), row), expected[static_cast<std::size_t>(row)]);
  }

  // The paste queue holds 1 MiB: a paste of exactly that runs through, one
  // character more is refused whole, and so is a paste that would take
  // what still waits past it.
  void paste_of_a_mebibyte_runs_through_and_more_is_refused() {
    constexpr int kMebibyte = 1 << 20;
    QString cycles;
    // 1048576 / 6 is 174762, less one is 174761 cycles of 6 characters, or 1048566. The 10
    // characters added below make the mebibyte exactly.
    for (int i = 0; i < kMebibyte / 6 - 1; ++i) cycles += QStringLiteral("1\n2\n+\n");
    // The leading zeros occur in no earlier cycle, so seeing these two lines on the screen proves
    // that the paste was read to its very end.
    const QString mebibyte = cycles + QStringLiteral("00007\n008\n");  // 6 and 10 characters
    QCOMPARE(mebibyte.size(), kMebibyte);
    WindowConsole console(ThrowEnd);
    const auto paste = [&](const QString& text) {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(View(console), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    };
    // The cursor's row and the two above it. While the cursor is still in the first two rows there
    // is nothing to compare, and a negative row must not be asked for.
    const auto last_rows = [&] {
      const Screen& screen = *console.screen();
      const int row = screen.row();
      if (row < 2) return std::vector<std::string>{};
      return std::vector<std::string>{Row(screen, row - 2), Row(screen, row - 1), Row(screen, row)};
    };
    QElapsedTimer took;
    // Both flags start at the value that fails, so the test cannot pass if the steps that set them
    // are never reached.
    bool one_more_taken = true;
    bool still_running = false;
    const int code = RunProgram(
        console,
        Steps({
            [&] { return console.window() != nullptr; },
            [&] {
              paste(mebibyte + "1");
              // Row cuts trailing blanks, so the bare prompt reads " x =". Anything more in the
              // row means that the paste was let in.
              one_more_taken = Row(*console.screen(), 0) != " x =";
              // The clock starts after the refused paste, so that only the one that runs through
              // is timed.
              took.start();
              // Both pastes are made in the same step, on the program's own thread, so its reading
              // loop gets no turn between them to empty the queue.
              paste(mebibyte);
              paste(QStringLiteral("+\n0\n0\nS\n"));  // behind a full queue: refused
              return true;
            },
            [&] {
              // Had the last paste been taken, its + would complete the open cycle and its S would
              // end the program. The step therefore also finishes on the inactive title, and the
              // test fails instead of waiting for ever.
              still_running = !console.window()->windowTitle().startsWith("(Inactive ");
              return !still_running || last_rows() == std::vector<std::string>{" x = 00007", " y = 008", " Operation:"};
            },
            [&] {
              qInfo("a paste of 1 MiB ran through in %.1f s", static_cast<double>(took.elapsed()) / 1000);
              return console.window()->close(), true;
            },
        }));
    QVERIFY2(!one_more_taken, "a paste one character past 1 MiB was taken");
    QVERIFY2(still_running, "a paste behind a full queue was taken");
    // The window is closed while the program still waits for an operation, so the code is 255 and
    // not 0.
    QCOMPARE(code, 255);
  }

  void paste_keys_and_menu_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Shift+Insert") << 0;
    QTest::newRow("context menu") << 1;
  }
  void paste_keys_and_menu() {
    QFETCH(int, way);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\n3\u2603\r\n"));
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    if (way == 0) {
      QTest::keyClick(View(console), Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      console.window()->view().Paste();  // what the menu's Paste does
    }
    // Tab is ignored, so is the character the set lacks; CR LF is one Enter.
    QCOMPARE(ReadLine(console), std::string("12\r\n"));
    // The snowman left nothing behind, and the line feed after the CR gave no empty line of its
    // own.
    QCOMPARE(ReadLine(console), std::string("3\r\n"));
  }

  // Keys reach the dialogue in the order they came, and every console takes
  // the same characters: a key typed while a paste waits goes behind it,
  // 126 keys typed at once are all taken, DEL is a character. Each run
  // gives what the reference gives for the same lines.
  void typed_and_pasted_keys_arrive_in_order_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");  // at once, behind the paste
    QTest::addColumn<QString>("lines");  // what the dialogue must have read, LF-ended
    QString cycles;
    for (int i = 0; i < 3000; ++i) cycles += QStringLiteral("32767\n0\n+\n");
    QTest::newRow("a key typed during a paste") << cycles << "5\r0\rS\r" << cycles + "5\n0\nS\n";
    const QString many = QStringLiteral("1\r1\r+\r").repeated(20) + "1\r1\rs\r";
    QTest::newRow("126 keys at once") << QString() << many << QString(many).replace('\r', '\n');
    QTest::newRow("DEL pasted") << QStringLiteral("3\n4\n\x7f+\n1\n1\ns\n") << QString()
                                << QStringLiteral("3\n4\n\x7f+\n1\n1\ns\n");
  }
  void typed_and_pasted_keys_arrive_in_order() {
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, lines);
    WindowConsole console(ThrowEnd);
    QElapsedTimer waited;
    const int code = RunProgram(console, Steps({
                                             [&] { return console.window() != nullptr; },
                                             [&] {
                                               if (!pasted.isEmpty()) console::PasteText(console, pasted);
                                               Type(console, typed);
                                               return true;
                                             },
                                             [&] {
                                               // An error box is a wrong run: dismissed, it ends it. A
                                               // dialogue still waiting after that long lost keys.
                                               if (QMessageBox* box = Box()) box->done(QMessageBox::Ok);
                                               if (!waited.isValid()) waited.start();
                                               return console.window()->windowTitle().startsWith("(Inactive ") ||
                                                      waited.elapsed() > calc16_test::kPatienceMs;
                                             },
                                             [&] { return console.window()->close(), true; },
                                         }));
    QCOMPARE(code, 0);
    std::vector<std::string> read;
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts)) read.push_back(line.toLatin1().toStdString());
    const std::vector<std::string> expected = LastRows(calc16_test::ReferenceDialogue(read).transcript);
    for (int row = 0; row < Screen::kRows; ++row)
      QCOMPARE(Row(*console.screen(), row), expected[static_cast<std::size_t>(row)]);
  }

  // A clipboard far past the bound is refused where it passes it: the
  // window copies none of it, so its memory grows by no more than the
  // bound's worth, whatever the clipboard's size.
  void a_huge_clipboard_is_refused_without_a_copy() {
    const QString huge(64 << 20, QLatin1Char('1'));  // 64 Mi characters, 128 MiB as UTF-16
    WindowConsole console(ThrowEnd);
    long grown_kib = -1;
    const int code = RunProgram(console, Steps({
                                             [&] { return console.window() != nullptr; },
                                             [&] {
                                               ForgetPeak();
                                               const long before = calc16_test::PeakResidentKib(getpid());
                                               console::PasteText(console, huge);
                                               grown_kib = calc16_test::PeakResidentKib(getpid()) - before;
                                               return console.window()->close(), true;
                                             },
                                         }));
    QCOMPARE(code, 255);
    if (calc16_test::kAddressSanitizer) return;
    QVERIFY2(grown_kib >= 0 && grown_kib <= 2L * 1024,
             qPrintable(QString("peak memory grew by %1 KiB").arg(grown_kib)));
  }

  void paste_does_nothing_once_inactive() {
    WindowConsole console(ThrowEnd);
    std::string before;
    const int code =
        RunProgram(console, Steps({
                                [&] { return console.window() != nullptr; },
                                [&] { return Type(console, "1\r2\rS\r"), true; },
                                [&] { return console.window()->windowTitle().startsWith("(Inactive "); },
                                [&] {
                                  // The prompts with 1, 2 and S and the result fill rows 0 to 3,
                                  // so row 4 is the first in which pasted text could show.
                                  before = Row(*console.screen(), 4);
                                  QApplication::clipboard()->setText("5\n6\n+\n");
                                  QTest::keyClick(View(console), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
                                  return true;
                                },
                                [&] { return console.window()->close(), true; },
                            }));
    QCOMPARE(code, 0);
    QCOMPARE(Row(*console.screen(), 4), before);
    QCOMPARE(Row(*console.screen(), 4), std::string());
  }

  void copy_takes_what_the_mouse_selected_data() {
    QTest::addColumn<int>("clicks");  // 1: a drag, 2: a word, 3: a row
    QTest::addColumn<QString>("copied");
    // The drag below goes from cell 1, the x, to cell 5, the 4, and both ends belong to the
    // selection.
    QTest::newRow("drag") << 1 << "x = 4";
    QTest::newRow("double-click selects a word") << 2 << "42";
    // The three blanks written after 42 are not copied, but a whole row brings its line end along.
    QTest::newRow("triple-click selects a row") << 3 << " x = 42\n";
  }
  void copy_takes_what_the_mouse_selected() {
    QFETCH(int, clicks);
    QFETCH(QString, copied);
    WindowConsole console(ThrowEnd);
    Write(console, " x = 42   \r\n y = 7");
    QWidget* view = View(console);
    if (clicks == 1) {
      QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, CellCentre(console, 0, 1));
      // The event is built by hand because a drag must report the left button as held during the
      // move, while no button changes.
      QMouseEvent move(QEvent::MouseMove, CellCentre(console, 0, 5), view->mapToGlobal(CellCentre(console, 0, 5)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view, &move);
      QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, CellCentre(console, 0, 5));
    } else {
      // Cell 6 holds the 2, the last character of the word, so the selection has to grow to the
      // left from there.
      QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, CellCentre(console, 0, 6));
      // A click straight after the double-click counts as the third.
      if (clicks == 3) QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, CellCentre(console, 0, 6));
    }
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
    // Ctrl+Insert copies as well; Ctrl+C stays the break key.
    QApplication::clipboard()->clear();
    // The clipboard was emptied but the selection was not touched: copying must leave it in place
    // for a second copy.
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
  }

  void select_all_copies_every_row() {
    WindowConsole console(ThrowEnd);
    Write(console, " Resultat = 7\r\n x = ");
    console.window()->view().SelectAll();
    console.window()->view().Copy();
    // Each of the 25 rows ends in a line feed, empty ones and the last included: two with text and
    // 23 without.
    QCOMPARE(QApplication::clipboard()->text(), " Resultat = 7\n x =\n" + QString(23, '\n'));
  }

  void zoom_changes_the_cells_and_keeps_the_caret_on_its_cell() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    QWidget* view = View(console);
    const QRect caret = console.window()->view().CaretCell();
    const QSize preferred = console.window()->sizeHint();
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    const QRect larger = console.window()->view().CaretCell();
    QVERIFY(larger.width() > caret.width() && larger.height() > caret.height());
    // The caret's left edge divided by the cell's width gives its column, here 5 after the five
    // characters of the prompt.
    QCOMPARE(larger.left() / larger.width(), 5);  // still the cell after the prompt
    QCOMPARE(view->width(), larger.width() * Screen::kColumns);
    QVERIFY(console.window()->sizeHint().width() >= preferred.width());
    // Ctrl+0 undoes both steps at once, and the caret's cell must match the first one to the
    // pixel.
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(console.window()->view().CaretCell(), caret);
    QCOMPARE(console.window()->backgroundRole(), QPalette::Base);
  }

  // Zoomed in within a small window, the grid keeps the cursor in view.
  void zoom_keeps_the_cursor_in_view() {
    WindowConsole console(ThrowEnd);
    Write(console, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n x = ");
    console.window()->resize(320, 200);
    QWidget* view = View(console);
    for (int i = 0; i < 12; ++i) QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    const QRect caret = console.window()->view().CaretCell();
    QVERIFY2(view->visibleRegion().boundingRect().contains(caret.center()),
             qPrintable(QString("the caret at %1,%2 is out of view").arg(caret.center().x()).arg(caret.center().y())));
  }

  // A desktop font may be sized in pixels (a theme's choice): zoom then
  // steps from its size as shown, in points, as from a font sized in points.
  void zoom_steps_from_a_font_sized_in_points_or_in_pixels() {
    QFont points(QStringLiteral("DejaVu Sans Mono"));
    points.setPointSizeF(10);
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(14);
    for (const QFont& font : {points, pixels}) {
      const double shown = QFontInfo(font).pointSizeF();
      QVERIFY(std::abs(QFontInfo(console::ZoomedFont(font, 1)).pointSizeF() - (shown + 1)) < 0.5);
      QVERIFY(std::abs(QFontInfo(console::ZoomedFont(font, -2)).pointSizeF() - (shown - 2)) < 0.5);
      QCOMPARE(console::ZoomedFont(font, -100).pointSizeF(), 5.0);
      QCOMPARE(console::ZoomedFont(font, 100).pointSizeF(), 72.0);
    }
  }

  void screen_reader_reads_the_screen_and_the_caret() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = 12");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(View(console));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Terminal);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    // A row counts 80 cells and one line end, so the whole text has 25 * 81 = 2025 characters.
    QCOMPARE(text->characterCount(), Screen::kRows * (Screen::kColumns + 1));
    // Seven characters were written; the eighth is a blank cell, which is not cut off here as it
    // is in a copy.
    QCOMPARE(text->text(0, 8), QString(" x = 12 "));
    QCOMPARE(text->text(0, text->characterCount()), console.window()->view().Text());
    QCOMPARE(text->cursorPosition(), 7);
    Write(console, "\r\n y = ");
    // The second row starts at offset 81, after 80 cells and a line end, and the caret stands 5
    // further on, at 86.
    QCOMPARE(text->cursorPosition(), Screen::kColumns + 1 + 5);
    QCOMPARE(text->text(Screen::kColumns + 1, Screen::kColumns + 6), QString(" y = "));
  }

  // A theme may name a proportional font as the system's fixed font: the
  // grid then takes a monospace font of the same size, and the view's
  // cells stay of one width.
  void proportional_fixed_font_still_gives_cells_of_one_width() {
    const QFont proportional(QStringLiteral("DejaVu Sans"), 13);
    QVERIFY(!QFontInfo(proportional).fixedPitch());  // else the case is not made
    const QFont grid = console::GridFont(proportional);
    QVERIFY(QFontInfo(grid).fixedPitch());
    QCOMPARE(grid.pointSizeF(), proportional.pointSizeF());
    const QFontMetrics metrics(grid);
    // A narrow and a wide letter: in a proportional font their advances would differ.
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('M')));
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    const QFontMetrics view(console.window()->view().screen_font());
    // The cell must be as wide as a character of the font the view really draws with, or text and
    // cells would drift apart along the row.
    QCOMPARE(view.horizontalAdvance(QLatin1Char('i')), console.window()->view().Cell(0, 0).width());
  }

  void window_has_the_project_icon() {
    WindowConsole console(ThrowEnd);
    Write(console, " x = ");
    QVERIFY(!console.window()->windowIcon().isNull());
  }
};

int RunCopyPasteTests(int argc, char** argv) {
  CopyPasteTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace calc16_window_test

#include "copy_paste_test.moc"
