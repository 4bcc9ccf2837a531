// The real calc16 at a keyboard, in a pseudo-terminal of its own.
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/session_fixture.h"
#include "tests/sanitizers.h"

namespace calc16_test {
namespace {

std::string Title() {
  char path[PATH_MAX];
  if (realpath(CALC16_PATH, path) == nullptr) return "";
  return std::string(path).substr(0, 79);
}

std::string TitleSequence(const std::string& title) { return "\x1b]2;" + title + "\x1b\\"; }

// The screen's text as a pipe would show it: the console's own sequences
// taken out, CR LF as LF.
std::string AsTranscript(const std::string& out) {
  std::string text = std::regex_replace(out, std::regex("\x1b\\][^\x1b]*\x1b\\\\|\x1b\\[[0-9;?]*[A-Za-z]"), "");
  text = std::regex_replace(text, std::regex("\r\n"), "\n");
  return text;
}

TEST(Terminal, ShowsACycleWithItsTitleAndLeavesTheTerminalAsItWas) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("3\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  calc.Type("4\r+\r0\r0\rS\r");
  ASSERT_TRUE(calc.WaitFor(TitleSequence("(Inactive " + Title() + ")")));
  EXPECT_NE(std::string::npos, calc.output().find(" x = 3\r\n y = 4\r\n Operation: +\r\n Resultat = 7\r\n"
                                                  " x = 0\r\n y = 0\r\n Operation: S\r\n Resultat = 7\r\n"));
  // The title is set with the first prompt, after the terminal's own is saved.
  // Bracketed paste on, the terminal's own title saved, then ours.
  EXPECT_EQ(0u, calc.output().find("\x1b[?2004h\x1b[22;0t" + TitleSequence(Title()) + " x = "));
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
  EXPECT_TRUE(calc.output().ends_with("\x1b[23;0t"));
}

// The widest row the terminal shows from `from` on: its characters,
// control sequences left out.
std::size_t WidestRow(const std::string& output, std::size_t from) {
  std::size_t widest = 0;
  std::size_t width = 0;
  for (std::size_t i = from; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if (byte == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
      for (i += 2; i < output.size() && (output[i] < 0x40 || output[i] > 0x7e);) ++i;
    } else if (byte == '\n') {
      width = 0;
    } else if (byte >= 0x20 && (byte & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

// The error box is as wide as the terminal lets it be, and no wider than
// on an 80-column screen: a narrow terminal breaks the report into rows.
TEST(Terminal, TheErrorBoxFitsTheTerminalsWidth) {
  const struct {
    int columns;
    std::size_t widest;
  } cases[] = {{0, 45}, {1, 24}, {40, 34}, {100, 45}};  // 0: a terminal that does not know
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    PtySession calc(CALC16_PATH);
    calc.Resize(c.columns);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type("1\r0\r/\r");
    const std::size_t box = calc.WaitPast(0, " Operation: /\r\n");
    ASSERT_NE(std::string::npos, box);
    ASSERT_TRUE(calc.WaitFor("[  OK  ]"));
    EXPECT_EQ(c.widest, WidestRow(calc.output(), box));
    calc.Type("\r");
    EXPECT_EQ(200, calc.ExitCode());
  }
}

TEST(Terminal, EditsTheLineAndDropsEscapeSequencesWhole) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // Erase key and Backspace; Backspace on an empty line never erases the prompt.
  calc.Type(
      "\x7f\b45\x7f"
      "6\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  calc.Type("1\t2\x1b[D\x1b[1;5H\x1bOP\x1b[200~\x1b[201~\r");  // Tab, arrow, Home, F1, an empty paste
  ASSERT_TRUE(calc.WaitFor(" Operation: "));
  calc.Type("+\r");
  ASSERT_TRUE(calc.WaitFor(" Resultat = 58\r\n"));
  EXPECT_NE(std::string::npos, calc.output().find(" x = 45\b \b6\r\n y = 12\r\n"));
}

TEST(Terminal, TypedUtf8BecomesTheSystemCharacterAndShowsAsItself) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("1\r1\r\xc3\xa9\r");  // é; all but the first line are typed ahead
  ASSERT_TRUE(calc.WaitFor(" Resultat = 0\r\n"));
  EXPECT_NE(std::string::npos, calc.output().find(" Operation: \xc3\xa9\r\n"));
}

TEST(Terminal, EightiethColumnEndsTheRow) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type(std::string(100, ' ') + "7\r");
  ASSERT_TRUE(calc.WaitFor(" y = "));
  EXPECT_NE(std::string::npos,
            calc.output().find(" x = " + std::string(75, ' ') + "\r\n" + std::string(25, ' ') + "7\r\n"));
}

// Keys written in one go right after the prompt are keys typed at the
// prompt, however many: none of a burst may be lost, whatever the timing.
TEST(Terminal, BurstRightAfterThePromptIsTypedAtThePrompt) {
  constexpr int kCycles = 100;
  PtySession calc(CALC16_PATH);
  std::size_t at = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    at = calc.WaitPast(at, " x = ");
    ASSERT_NE(std::string::npos, at) << "cycle " << cycle;
    calc.Type(std::string(100, ' ') + "7\r");
    at = calc.WaitPast(at, " y = ");
    ASSERT_NE(std::string::npos, at) << "cycle " << cycle << ": the burst was cut";
    calc.Type("1\r");
    at = calc.WaitPast(at, " Operation: ");
    ASSERT_NE(std::string::npos, at) << "cycle " << cycle;
    calc.Type("+\r");
    at = calc.WaitPast(at, " Resultat = 8\r\n");
    ASSERT_NE(std::string::npos, at) << "cycle " << cycle;
  }
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// Typed while calc16 is busy (its output held): more keys than the
// type-ahead holds, and none of them lost.
TEST(Terminal, KeysTypedDuringAHeldOutputAreAllTaken) {
  std::string lines = "2\r+\r";
  for (int i = 1; i <= 40; ++i) lines += std::to_string(i) + "\r" + std::to_string(i) + "\r*\r";
  lines += "0\r0\rS\r";
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("1");
  ASSERT_TRUE(calc.WaitFor(" x = 1"));
  calc.HoldOutput(true);
  calc.Type("\r");
  ASSERT_TRUE(calc.WaitBlockedWriting());  // the Enter was read; its echo waits
  calc.Type(lines);
  calc.HoldOutput(false);
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  const ProgramRun piped = RunCalc16("1\r" + lines);
  const std::string screen = AsTranscript(calc.output());
  const std::size_t first = screen.find(" x = ");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(piped.out, screen.substr(first, piped.out.size()));
}

// The break key behind more keys than the type-ahead holds still acts at
// once: the keys before it go, none of their cycles is run.
TEST(Terminal, BreakKeyBehindAFullTypeAheadActsAtOnce) {
  std::string lines = "2\r+\r";
  for (int i = 1; i <= 20; ++i) lines += std::to_string(i) + "\r1\r+\r";
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("1");
  ASSERT_TRUE(calc.WaitFor(" x = 1"));
  calc.HoldOutput(true);
  calc.Type("\r");
  ASSERT_TRUE(calc.WaitBlockedWriting());
  calc.Type(lines + "\x03");
  calc.HoldOutput(false);
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_EQ(std::string::npos, calc.output().find(" Resultat = "));
}

TEST(Terminal, NoScreenMemoryIsRunTimeError203InTheConsole) {
  PtySession calc(CALC16_NO_SCREEN_MEMORY_PATH);
  ASSERT_TRUE(calc.WaitFor("Runtime error 203 at 0002:0012."));
  EXPECT_EQ(std::string::npos, calc.output().find(" x = "));
  calc.Type(" ");
  EXPECT_EQ(203, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

// Without a UTF-8 locale a code shows as its byte, typed at the terminal
// or read from a pipe with the terminal as the output only.
TEST(Terminal, WithoutUtf8HighCodesShowAsBytesButNeverAsControlCodes) {
  for (const auto start : {PtySession::Start::kForeground, PtySession::Start::kPipedInput}) {
    const bool piped = start == PtySession::Start::kPipedInput;
    PtySession calc(CALC16_PATH, "C", start);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type(piped ? "1\n1\n\xe9\n0\n0\nS\n" : "1\r1\r\xe9\r");
    ASSERT_TRUE(calc.WaitFor(" Resultat = 0\r\n")) << piped;
    EXPECT_NE(std::string::npos, calc.output().find(" Operation: \xe9\r\n")) << piped << ": " << calc.output();
    if (!piped) calc.Type("\x04");
    EXPECT_EQ(piped ? 0 : 255, calc.ExitCode()) << piped;
  }
}

// A terminal it cannot take: behind the foreground it is left alone; one
// that is not its controlling terminal gets the reason.
TEST(Terminal, ATerminalThatCannotBeTakenEndsAt255) {
  const struct {
    PtySession::Start start;
    const char* said;
  } cases[] = {
      {PtySession::Start::kBackground, ""},
      {PtySession::Start::kNotControlling,
       "calc16: cannot take the terminal: it is not this process's controlling terminal "
       "(calc16 was started without one, by su -c or setsid, say)\r\n"},
  };
  for (const auto& c : cases) {
    PtySession calc(CALC16_PATH, "C.UTF-8", c.start);
    EXPECT_EQ(255, calc.ExitCode()) << c.said;
    EXPECT_EQ(c.said, calc.output());
    EXPECT_TRUE(calc.SettingsRestored()) << c.said;
  }
}

constexpr std::string_view kRestoreTitle = "\x1b[23;0t";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kEraseHint = "\x1b[B\x1b[2K\x1b[A";

// What every end leaves: the inactive hint erased, if it was shown, the
// cursor at the start of a fresh line, bracketed paste off, then the
// terminal's own title back.
bool EndsWithTheClosingBytes(std::string_view out) {
  if (!out.ends_with(kRestoreTitle)) return false;
  out.remove_suffix(kRestoreTitle.size());
  if (!out.ends_with(kPasteOff)) return false;
  out.remove_suffix(kPasteOff.size());
  if (out.ends_with("\r\n")) return true;
  if (out.ends_with(kEraseHint)) out.remove_suffix(kEraseHint.size());
  // The hint went back to the cursor's column: the first one is a fresh line.
  return out.ends_with("\r\n") || out.ends_with("\x1b[1G");
}

// Every end in every state, as the README's table has it: what does
// nothing there does nothing (calc16 takes it and waits on, showing
// nothing), and each end gives its code, the terminal's settings back and
// the closing bytes.
TEST(Terminal, EveryEndInEveryState) {
  struct Action {
    const char* keys;   // typed, or
    int signal_number;  // sent when there are no keys
  };
  struct State {
    const char* name;
    Action reach;         // brings the state, from the first prompt
    const char* waiting;  // shows it has been reached
    std::vector<Action> ignored;
    std::vector<Action> ends;
    int code;
  };
  const Action ctrl_d{"\x04", 0}, term{"", SIGTERM}, hup{"", SIGHUP}, quit{"", SIGQUIT}, intr{"", SIGINT};
  // More than one read takes: some are still in the terminal's queue.
  const std::string enters_ahead_of_the_box = "1\rabc" + std::string(400, '\r');
  const State states[] = {
      {"the dialogue", {"", 0}, " x = ", {}, {ctrl_d, {"\x04x", 0}, term, hup, quit}, 255},
      {"inactive after the stop command",
       {"1\r1\rS\r", 0},
       "(Inactive ",
       {{"\x03", 0}, {"12\r", 0}, intr},
       {ctrl_d, {"\x04x", 0}, term, hup, quit},
       0},
      {"inactive after the break key",
       {"\x03", 0},
       "(Inactive ",
       {{"\x03", 0}, {"12\r", 0}, intr},
       {ctrl_d, term, hup, quit},
       255},
      {"inactive after SIGINT", intr, "(Inactive ", {intr, {"12\r", 0}}, {ctrl_d, term}, 255},
      // Enters typed ahead of the box are no answer to it.
      {"the error box",
       {enters_ahead_of_the_box.c_str(), 0},
       "[  OK  ]",
       {{"x\x03\x04", 0}, intr},
       {{"\r", 0}, {" ", 0}, {"\x1b", 0}, term, hup, quit},
       106},
  };
  const auto act = [](PtySession& calc, const Action& action) {
    if (action.keys[0] != '\0') {
      calc.Type(action.keys);
    } else if (action.signal_number != 0) {
      calc.Signal(action.signal_number);
    }
  };
  for (const State& state : states) {
    for (const Action& end : state.ends) {
      const std::string name =
          std::string(state.name) + ", ended by " + (end.keys[0] != '\0' ? "keys" : strsignal(end.signal_number));
      SCOPED_TRACE(name);
      PtySession calc(CALC16_PATH);
      ASSERT_TRUE(calc.WaitFor(" x = "));
      act(calc, state.reach);
      ASSERT_TRUE(calc.WaitFor(state.waiting));
      ASSERT_TRUE(calc.WaitIdle());
      const std::size_t shown = calc.output().size();
      for (const Action& ignored : state.ignored) {
        act(calc, ignored);
        ASSERT_TRUE(calc.WaitIdle());
      }
      EXPECT_EQ(shown, calc.output().size()) << "what does nothing there showed something";
      act(calc, end);
      EXPECT_EQ(state.code, calc.ExitCode());
      EXPECT_TRUE(calc.SettingsRestored());
      EXPECT_TRUE(EndsWithTheClosingBytes(calc.output()));
      EXPECT_EQ(std::string(state.name).starts_with("inactive"), calc.output().find("(Inactive ") != std::string::npos);
    }
  }
}

TEST(Terminal, InactiveConsoleShowsHowToCloseAndErasesTheHintWhenClosed) {
  for (const char* typed : {"1\r1\rS\r", "\x03"}) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type(typed);
    ASSERT_TRUE(calc.WaitFor("\x1b[7m calc16 ended: Ctrl+D closes \x1b[m")) << typed;
    const std::size_t shown = calc.output().size();
    calc.Type("12\r");  // typing still shows nothing
    EXPECT_TRUE(calc.WaitIdle());
    EXPECT_EQ(shown, calc.output().size()) << typed;
    calc.Type("\x04");
    calc.ExitCode();
    // The hint's line is erased, and the session's text stays.
    EXPECT_NE(std::string::npos, calc.output().find(kEraseHint, shown)) << typed;
    EXPECT_TRUE(EndsWithTheClosingBytes(calc.output())) << typed;
  }
}

TEST(Terminal, BreakAndCloseInOneBurstBothAct) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x03\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_NE(std::string::npos, calc.output().find("(Inactive "));
  EXPECT_TRUE(calc.SettingsRestored());
}

// A terminal whose output is held keeps calc16 in a write; a SIGINT then
// is still the break, acted on once the write is done, and never taken for
// the terminal going away.
TEST(Terminal, InterruptDuringAStalledWriteIsTheBreak) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.HoldOutput(true);
  calc.Type("5");  // its echo waits
  ASSERT_TRUE(calc.WaitBlockedWriting());
  calc.Signal(SIGINT);
  ASSERT_TRUE(calc.WaitSignalTaken());
  EXPECT_TRUE(calc.WaitBlockedWriting());  // the break waits for the write
  calc.HoldOutput(false);
  ASSERT_TRUE(calc.WaitFor(TitleSequence("(Inactive " + Title() + ")")));
  EXPECT_NE(std::string::npos, calc.output().find(" x = 5"));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

TEST(Terminal, StoppedAndContinuedTakesTheTerminalBack) {
  for (const int stop_signal : {SIGTSTP, SIGSTOP}) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type("4");
    ASSERT_TRUE(calc.WaitFor(" x = 4"));
    calc.Signal(stop_signal);
    ASSERT_TRUE(calc.WaitStopped()) << stop_signal;
    if (stop_signal == SIGTSTP) {
      // Given back before stopping: settings, title and a fresh line.
      EXPECT_TRUE(calc.SettingsRestored());
      EXPECT_TRUE(calc.WaitFor("\r\n\x1b[?2004l\x1b[23;0t"));
    }
    // The shell puts back its own, changed meanwhile where it had them back.
    termios shell = calc.Settings();
    if (stop_signal == SIGTSTP) shell.c_cc[VERASE] = '\b';
    calc.SetSettings(shell);
    const std::size_t before = calc.output().size();
    calc.Signal(SIGCONT);
    // Raw again, the title set again and the current line drawn again.
    ASSERT_TRUE(calc.WaitFor("\r\x1b[2K x = 4")) << stop_signal;
    EXPECT_NE(std::string::npos, calc.output().find(TitleSequence(Title()), before)) << stop_signal;
    // The terminal's own title, given back at SIGTSTP, is saved again; after
    // SIGSTOP it was never given back, and is saved once only.
    EXPECT_EQ(stop_signal == SIGTSTP, calc.output().find("\x1b[?2004h\x1b[22;0t", before) != std::string::npos)
        << stop_signal;
    EXPECT_EQ(0u, calc.Settings().c_lflag & (ICANON | ECHO)) << stop_signal;
    calc.Type("2\r");
    ASSERT_TRUE(calc.WaitFor(" y = "));
    EXPECT_NE(std::string::npos, calc.output().find(" x = 42\r\n")) << "typed keys echoed twice";
    EXPECT_EQ(calc.output().find("\x1b[2K", before), calc.output().rfind("\x1b[2K")) << "the row drawn again twice";
    calc.Type("\x04");  // the close key, not an end of file
    EXPECT_EQ(255, calc.ExitCode()) << stop_signal;
    // The settings given back are those found when the terminal was taken
    // again; the terminal's own title is back.
    if (stop_signal == SIGTSTP) {
      EXPECT_EQ('\b', calc.Settings().c_cc[VERASE]);
    } else {
      EXPECT_TRUE(calc.SettingsRestored());
    }
    EXPECT_TRUE(calc.output().ends_with("\x1b[23;0t")) << stop_signal;
  }
}

// Raw means the same whatever the terminal was set to before: a read
// waits for one key even where the terminal's own reads did not wait.
TEST(Terminal, TakesTheTerminalRawWhateverItsSettingsAtTheStart) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, nullptr));
  termios odd = {};
  tcgetattr(slave, &odd);  // a new terminal's own settings
  close(slave);
  close(master);
  odd.c_cc[VMIN] = 0;
  PtySession calc(CALC16_PATH, "C.UTF-8", PtySession::Start::kForeground, nullptr, &odd);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  EXPECT_EQ(1, calc.Settings().c_cc[VMIN]);
  calc.Type("5\r");
  ASSERT_TRUE(calc.WaitFor(" x = 5\r\n y = "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

// Settings changed behind calc16's back while it waits (another program
// on the terminal, a shell) are found at its next wait: the terminal is
// taken again and the line drawn again.
TEST(Terminal, SettingsChangedWhileItWaitsAreTakenBackAtTheNextWait) {
  const struct {
    const char* what;
    void (*change)(termios&);
  } cases[] = {
      {"input flags", [](termios& t) { t.c_iflag |= ICRNL; }},
      {"output flags", [](termios& t) { t.c_oflag |= OPOST; }},
      {"local flags", [](termios& t) { t.c_lflag |= ECHO; }},
      {"minimum read", [](termios& t) { t.c_cc[VMIN] = 0; }},
  };
  for (const auto& c : cases) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = ")) << c.what;
    ASSERT_TRUE(calc.WaitIdle()) << c.what;  // it waits: it has looked at the settings
    const termios raw = calc.Settings();
    termios changed = raw;
    c.change(changed);
    calc.SetSettings(changed);
    const std::size_t before = calc.output().size();
    calc.Type("5");
    ASSERT_NE(std::string::npos, calc.WaitPast(before, "\r\x1b[2K x = 5")) << c.what;
    const termios now = calc.Settings();
    EXPECT_TRUE(now.c_iflag == raw.c_iflag && now.c_oflag == raw.c_oflag && now.c_lflag == raw.c_lflag &&
                now.c_cc[VMIN] == raw.c_cc[VMIN])
        << c.what;
    calc.Type("\x04");
    EXPECT_EQ(255, calc.ExitCode()) << c.what;
    EXPECT_TRUE(calc.SettingsRestored()) << c.what;
  }
}

// Back from a stop, an inactive console shows its hint again.
TEST(Terminal, ContinuedWhileInactiveShowsTheHintAgain) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x03");
  ASSERT_TRUE(calc.WaitFor(" calc16 ended: Ctrl+D closes "));
  calc.Signal(SIGTSTP);
  ASSERT_TRUE(calc.WaitStopped());
  const std::size_t before = calc.output().size();
  calc.Signal(SIGCONT);
  EXPECT_NE(std::string::npos, calc.WaitPast(before, " calc16 ended: Ctrl+D closes "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

std::string Pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// In a shell, `bg` lets calc16 run on in the background: it stops there
// as soon as it would wait for a key, and a shell's `fg` of
// it continues it. A `fg` of a job that still runs, as one that is working
// through a paste, hands the terminal over with no SIGCONT: calc16 must
// notice and take it back.
TEST(Terminal, BackgroundThenForegroundInAShellTakesTheTerminalBack) {
  struct Step {
    const char* after;  // what the shell shows when it is ready for the line
    const char* line;
  };
  struct Case {
    int stop_signal;
    bool pasting;  // stopped while working through a long paste
    std::vector<Step> steps;
    const char* before = "";  // said to the shell before calc16's path
  };
  const std::string paste = [] {
    std::string lines;
    for (int i = 0; i < 60000; ++i) lines += "1\r1\r+\r";
    return Pasted(lines + "4");
  }();
  for (const auto& [stop_signal, pasting, steps, before] :
       {Case{SIGTSTP, false, {{"AB> ", "bg\r"}, {"Stopped", "fg\r"}}},
        Case{SIGTSTP, false, {{"AB> ", "bg; sleep 0.5; fg\r"}}},
        Case{SIGSTOP, false, {{"AB> ", "bg\r"}, {"Stopped", "fg\r"}}},
        // In the background it works on through the paste, leaves what is
        // typed meanwhile to the shell, and stops only where it would wait
        // for a key.
        Case{SIGSTOP, true, {{"AB> ", "bg\r"}, {"AB> ", "echo typed\r"}, {" x = 4", ""}, {"Stopped", "fg\r"}}},
        // Keys wait for the shell while a command of its own runs: calc16
        // leaves them there.
        Case{SIGSTOP,
             true,
             {{"AB> ", "bg\r"},
              {"AB> ", "echo sleeping; sleep 1000\r"},
              {"sleeping\r\n", "x\r"},
              {" x = 4", "\x03"},
              {"AB> ", "fg\r"}}},
        Case{SIGTSTP, true, {{"AB> ", "fg\r"}}},
        // Where the terminal stops nothing, calc16 looks for it again.
        Case{SIGTSTP, false, {{"AB> ", "bg\r"}, {"AB> ", "fg\r"}}, "trap '' TTOU; "}}) {
    const std::string name =
        std::string(before) + std::to_string(stop_signal) + " " + steps.front().line + (pasting ? " pasting" : "");
    static const char* const kInteractive[] = {"--norc", "--noprofile", "-i", nullptr};
    PtySession shell("/bin/bash", "C.UTF-8", PtySession::Start::kForeground, kInteractive);
    // The prompt shows as "AB> ", its echo does not; a job's stop is told at once.
    shell.Type("PS1='\\101\\102> '; set -b\r");
    std::size_t at = shell.WaitPast(0, "AB> ");
    ASSERT_NE(std::string::npos, at);
    shell.Type(before + std::string(CALC16_PATH) + "\r");
    ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " x = "));
    if (pasting) {
      shell.Type(paste);
      ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " Resultat = 2\r\n x = 1\r\n y = 1")) << name;
    } else {
      shell.Type("4");
      ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "4"));
    }
    shell.SignalForeground(stop_signal);
    ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "Stopped")) << name << shell.output();
    for (const auto& [after, line] : steps) {
      ASSERT_NE(std::string::npos, at = shell.WaitPast(at, after)) << name << shell.output();
      shell.Type(line);
    }
    // The title is set after the settings: once it shows, they are raw.
    const std::string title = TitleSequence(Title());
    const std::size_t resumed = at;
    ASSERT_NE(std::string::npos, at = shell.WaitPast(resumed, title, 60000)) << name << shell.output().substr(resumed);
    EXPECT_EQ(0u, shell.Settings().c_lflag & (ICANON | ECHO)) << name;
    EXPECT_NE(std::string::npos, shell.output().find("\x1b[?2004h", at - title.size() - 64)) << name;
    if (pasting) {
      ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " x = 4")) << name;
      // Taken back at once, not only once the paste is done.
      EXPECT_LT(shell.output().find(title, resumed), shell.output().find(" x = 4", resumed)) << name;
    }
    shell.Type("2\r");
    const std::size_t next = shell.WaitPast(at, " y = ");
    ASSERT_NE(std::string::npos, next) << name << shell.output().substr(at);
    EXPECT_NE(std::string::npos, shell.output().find(" x = 42\r\n", at - 64)) << "typed keys echoed twice: " << name;
    EXPECT_EQ(std::string::npos, shell.output().substr(at, next - at).find(title)) << "taken back again: " << name;
    shell.Type("\x04");  // the close key, not the shell's end of file
    ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " y = \r\n")) << name;
    ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "AB> ")) << name;
    shell.Type("echo \"code $?\"\r");
    EXPECT_NE(std::string::npos, shell.WaitPast(at, "code 255")) << name << shell.output().substr(at);
  }
}

// In the background calc16's output may be held (a terminal that stops
// taking it) while keys wait for the shell: the write that waits leaves
// them there, as every read does. Reading them would stop it (SIGTTIN).
TEST(Terminal, InTheBackgroundAHeldWriteLeavesTheShellsKeysAlone) {
  static const char* const kInteractive[] = {"--norc", "--noprofile", "-i", nullptr};
  PtySession shell("/bin/bash", "C.UTF-8", PtySession::Start::kForeground, kInteractive);
  shell.Type("PS1='\\101\\102> '; set -b\r");
  std::size_t at = shell.WaitPast(0, "AB> ");
  ASSERT_NE(std::string::npos, at);
  shell.Type(std::string(CALC16_PATH) + "\r");
  ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " x = "));
  std::string lines;
  for (int i = 0; i < 60000; ++i) lines += "1\r1\r+\r";
  shell.Type(Pasted(lines + "4"));
  ASSERT_NE(std::string::npos, at = shell.WaitPast(at, " Resultat = 2\r\n x = 1\r\n y = 1"));
  shell.SignalForeground(SIGSTOP);
  ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "Stopped"));
  ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "AB> "));
  shell.Type("bg\r");
  ASSERT_NE(std::string::npos, at = shell.WaitPast(at, "AB> "));
  // The line the shell writes, in one write that calc16's output running on
  // meanwhile cannot split (the echo of what was typed it can).
  shell.Type("echo \"calc16 is\" $(jobs -p) now; sleep 1000\r");
  const std::size_t number = shell.WaitPast(at, "calc16 is ");
  ASSERT_NE(std::string::npos, number);
  ASSERT_NE(std::string::npos, at = shell.WaitPast(number, " now"));
  const pid_t calc = std::stoi(shell.output().substr(number));
  shell.Type("x\r");  // a line for the shell, which waits for its command
  shell.HoldOutput(true);
  EXPECT_TRUE(shell.WaitBlockedWriting(kPatienceMs, calc)) << "calc16 read the shell's keys";
  shell.HoldOutput(false);
  EXPECT_NE(std::string::npos, shell.WaitPast(at, " x = 4"));
}

TEST(Terminal, CrashStillRestoresTheSettingsAndWritesTheClosingBytes) {
  for (const int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Signal(signal_number);
    EXPECT_EQ(-1, calc.ExitCode()) << "not ended by the signal " << signal_number;
    EXPECT_TRUE(calc.SettingsRestored()) << signal_number;
    EXPECT_TRUE(calc.output().ends_with(" x = \r\n\x1b[?2004l\x1b[23;0t"))
        << "no closing bytes after " << signal_number;
  }
  // Without a screen the title was never set, but bracketed paste was.
  PtySession calc(CALC16_NO_SCREEN_MEMORY_PATH);
  ASSERT_TRUE(calc.WaitFor("[  OK  ]"));
  ASSERT_TRUE(calc.WaitIdle());
  calc.Signal(SIGSEGV);
  EXPECT_EQ(-1, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
  EXPECT_TRUE(calc.output().ends_with("\r\n\r\n\x1b[?2004l")) << "no closing bytes at the error box";
}

// Stopped, calc16 has given the terminal back: a crash then (one sent
// while it is stopped comes as it continues) leaves the shell's terminal
// as it is, settings and screen.
TEST(Terminal, CrashAfterTheTerminalWasGivenBackLeavesItAlone) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Signal(SIGTSTP);
  ASSERT_TRUE(calc.WaitStopped());
  ASSERT_TRUE(calc.WaitFor("\r\n\x1b[?2004l\x1b[23;0t"));
  termios shell = calc.Settings();
  shell.c_cc[VERASE] = '\b';
  calc.SetSettings(shell);
  const std::size_t given_back = calc.output().size();
  calc.Signal(SIGSEGV);
  calc.Signal(SIGCONT);
  EXPECT_EQ(-1, calc.ExitCode());
  EXPECT_EQ("", calc.output().substr(given_back));
  EXPECT_EQ('\b', calc.Settings().c_cc[VERASE]);
}

// Standard input a pipe, standard output the terminal: the stream console
// shows characters as the terminal console does, never control codes.
TEST(Terminal, StreamOutputToATerminalPassesNoControlCodes) {
  PtySession calc(CALC16_PATH, "C.UTF-8", PtySession::Start::kPipedInput);
  // The short line with a high code lies well inside what is read at once,
  // where the fast way would take a line as it is.
  calc.Type(
      "1\n2\n\x9b"
      "2J\x1b[31m\x7f\n"
      "1\n2\n\xe9\n"
      "1\n2\n+\n1\n2\n+\n1\n2\n+\n");
  ASSERT_TRUE(calc.WaitFor(" Operation: \xc3\xa9"));  // a short line too shows as characters
  ASSERT_NE(std::string::npos, calc.WaitPast(calc.output().find(" Operation: \xc3\xa9"), " Resultat = 0"));
  ASSERT_TRUE(calc.WaitFor(" Resultat = 3\r\n x = 1\r\n y = 2\r\n Operation: +\r\n Resultat = 3\r\n x = 1"));
  calc.EndInput();
  EXPECT_EQ(255, calc.ExitCode());
  // 0x9B is the system set's single right angle quote, DEL has no character.
  EXPECT_NE(std::string::npos, calc.output().find(" Operation: \u203a"
                                                  "2J[31m\ufffd"));
  for (const char control : {'\x1b', '\x7f', '\x9b'}) {
    EXPECT_EQ(std::string::npos, calc.output().find(control)) << int{control};
  }
}

// A paste is held whole and fed to the lines as the program asks for
// them: none of it is lost, however long it is, and it gives what the same
// lines give through a pipe.
TEST(Terminal, LongPasteGivesWhatThePipeGives) {
  std::string lines;
  for (int i = 0; i < 10000; ++i) {
    lines += std::to_string(i * 7 % 65536 - 32768) + "\r" + std::to_string(i % 200 + 1) + "\r" + "+-*/"[i % 4] + "\r";
  }
  lines += "0\r0\rS\r";
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.TypeWhileReading(Pasted(lines));
  ASSERT_TRUE(calc.WaitFor("(Inactive ", 60000));
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  const ProgramRun piped = RunCalc16(lines);
  ASSERT_EQ(0, piped.exit_code);
  const std::string screen = AsTranscript(calc.output());
  const std::size_t first = screen.find(" x = ");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(piped.out, screen.substr(first, piped.out.size()));
}

// Pastes of 1 MiB back to back, each with one cycle at its end behind a
// line of blanks (the line editor keeps 126 of them): each is taken whole,
// in turn, with the memory bounded by what one paste needs. The first is
// cycles before that, so that the next arrives while it is still being
// typed, the program writing all the while.
TEST(Terminal, PastesOfAMebibyteBackToBackAreAllTakenInBoundedMemory) {
  constexpr int kPastes = 24;
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  std::string pastes, cycles;
  for (int i = 0; i < 20000; ++i) cycles += "0\r0\r+\r";
  for (int i = 0; i < kPastes; ++i) {
    const std::string cycle = "\r" + std::to_string(i) + "\r1\r+\r";
    const std::string lead = i == 0 ? cycles : "";
    std::string paste = lead;
    paste.append((1 << 20) - lead.size() - cycle.size(), ' ').append(cycle);
    pastes += Pasted(paste);
  }
  calc.TypeWhileReading(pastes);
  ASSERT_TRUE(calc.WaitFor(" Resultat = " + std::to_string(kPastes), 60000));
  const long peak_kib = PeakResidentKib(calc.pid());
  calc.Type("0\r0\rS\r");
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  std::size_t at = 0;
  for (int i = 0; i < kPastes; ++i) {
    at = calc.output().find(" Resultat = " + std::to_string(i + 1) + "\r\n", at);
    ASSERT_NE(std::string::npos, at) << "the cycle of paste " << i << " is missing";
  }
  // The pastes' bytes are 24 MiB: a queue without one bound holds them all.
  // AddressSanitizer keeps freed memory aside, so there the figure says
  // nothing.
  if (!kAddressSanitizer) {
    EXPECT_LT(peak_kib, 8 * 1024) << "peak resident memory in KiB";
  }
}

// The session the web page's test also runs, typed at the terminal: the same
// transcript as the pipe's.
TEST(Terminal, SessionShowsWhatThePipeShows) {
  std::string keys = SessionFixture("session.input");
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type(keys);
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(0, calc.ExitCode());
  const std::string screen = AsTranscript(calc.output());
  const std::string expected = SessionFixture("session.expected");
  EXPECT_EQ(expected, screen.substr(screen.find(" x = "), expected.size()));
}

TEST(Terminal, PasteTakesLineBreaksAsEnterAndIgnoresOtherControlCodes) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  // Tab, Ctrl+C, Ctrl+D and a character the set lacks; CR LF is one Enter.
  calc.Type(Pasted("1\t2\r\n3\x03\x04\r+\xe2\x98\x83\n"));
  ASSERT_TRUE(calc.WaitFor(" Resultat = 15\r\n x = "));
  EXPECT_NE(std::string::npos, calc.output().find(" x = 12\r\n y = 3\r\n Operation: +\r\n"));
  EXPECT_TRUE(calc.WaitIdle());
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// A paste ends at its end marker, however long it stalls on the way, as it
// may on a slow link.
TEST(Terminal, PasteThatStallsIsTakenWhole) {
  for (const int stall_ms : {1500, 4000}) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type("\x1b[200~1\r2\r+\r3\r");
    EXPECT_TRUE(calc.StillRunningAfter(stall_ms));  // the stall is the case: nothing to wait for
    calc.Type(
        "4\r*\r\x03\x03"
        "5\r6\r-\r\x1b[201~");
    ASSERT_TRUE(calc.WaitFor(" Resultat = -1\r\n x = ")) << "stall of " << stall_ms << " ms";
    EXPECT_NE(std::string::npos, calc.output().find(" Resultat = 3\r\n x = 3\r\n")) << stall_ms;
    EXPECT_NE(std::string::npos, calc.output().find(" Resultat = 12\r\n")) << stall_ms;
    calc.Type("\x04");
    EXPECT_EQ(255, calc.ExitCode());
  }
}

// A paste whose end never comes is ended by ten seconds of quiet: what came
// of it is taken, and what is typed then is typing.
TEST(Terminal, PasteWhoseEndNeverComesEndsAfterTenSecondsOfQuiet) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x1b[200~1\r2\r+\r");
  ASSERT_TRUE(calc.WaitPolling(9500));  // the quiet is the case
  ASSERT_TRUE(calc.WaitFor(" Resultat = 3\r\n x = "));
  ASSERT_TRUE(calc.WaitIdle());
  calc.Type("\x03");  // typed: the break
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// A paste of more than 1 MiB is refused whole, with a beep: nothing of it
// reaches the dialogue.
TEST(Terminal, PastePastAMebibyteIsRefusedWithABeep) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.TypeWhileReading(Pasted(std::string((1 << 20) + 1, '1')));
  ASSERT_TRUE(calc.WaitFor(" x = \a"));
  calc.Type("5\r");
  ASSERT_TRUE(calc.WaitFor(" x = \a5\r\n y = "));
  // Looked for on the screen only: the title before it is the program's
  // path, which may hold any digits.
  const std::string screen = calc.output().substr(calc.output().find(" x = "));
  EXPECT_EQ(std::string::npos, screen.find("11")) << "some of the paste was taken";
  // The next paste has the whole bound to itself again.
  calc.TypeWhileReading(Pasted("6\r"));
  ASSERT_TRUE(calc.WaitFor(" y = 6\r\n Operation: "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// A paste whose end never comes: a break key typed on its own after a pause
// breaks, as it would at the prompt.
TEST(Terminal, BreakKeyAfterAPauseEndsAPasteThatNeverEnds) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x1b[200~1\r2\r");
  // calc16 has seen the pause once it waits with the longer limit, for the
  // paste's end. Keys of the paste that still come now and then, less
  // than a second apart, keep it open but do not hide the break key.
  ASSERT_TRUE(calc.WaitPolling(9500));
  for (const char* more : {"+", "\r", "3"}) {
    calc.Type(more);
    // Taken, then half a second of quiet again.
    ASSERT_TRUE(calc.WaitPolling(500));
    ASSERT_TRUE(calc.WaitPolling(9500));
  }
  calc.Type("\x03");
  ASSERT_TRUE(calc.WaitFor("(Inactive "));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// A slow link may pause anywhere: inside a paste's markers, inside a
// character, inside a paste. Only a lone ESC outside a paste is settled by
// a pause; everything else waits for its end, however long the pause.
TEST(Terminal, APauseSplitsNoMarkerAndNoCharacter) {
  constexpr int kNoLimit = -1;
  constexpr int kPasteWait = 500;  // inside a paste, the wait for its next byte
  const struct {
    const char* name;
    const char* before;  // typed, then the pause
    int waits;           // how calc16 waits in the pause
    const char* after;
    const char* shown;  // what the session shows then
  } cases[] = {
      {"end marker", "\x1b[200~1\r2\r+\r\x1b[20", kPasteWait, "1~3\r", " Resultat = 3\r\n x = 3\r\n y = "},
      {"end marker after its ESC", "\x1b[200~1\r2\r+\r\x1b", kPasteWait, "[201~3\r",
       " Resultat = 3\r\n x = 3\r\n y = "},
      {"start marker", "\x1b[2", kNoLimit, "00~1\r2\r+\r\x1b[201~",
       " x = 1\r\n y = 2\r\n Operation: +\r\n Resultat = 3"},
      {"start marker after its CSI", "\x1b[", kNoLimit, "200~4\r2\r*\r\x1b[201~",
       " x = 4\r\n y = 2\r\n Operation: *\r\n Resultat = 8"},
      {"a character in a paste", "\x1b[200~1\r2\r+\xc3", kPasteWait, "\xa9\xc3\xa9\r\x1b[201~",
       " Operation: +\xc3\xa9\xc3\xa9\r\n Resultat = 3"},
      {"a typed character", "1\r2\r\xe2\x82", kNoLimit, "\xac\r", " Operation: \xe2\x82\xac\r\n Resultat = 0"},
  };
  for (const auto& c : cases) {
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.Type(c.before);
    ASSERT_TRUE(calc.WaitTypedTaken(c.waits)) << c.name;
    calc.Type(c.after);
    EXPECT_TRUE(calc.WaitFor(c.shown)) << c.name << ": " << calc.output();
    calc.Type("\x04");
    EXPECT_EQ(255, calc.ExitCode()) << c.name;
  }
}

// A key typed while a long paste is still being worked through waits
// behind all of it: every pasted cycle gives its result, and the key shows
// at the prompt after the paste.
TEST(Terminal, AKeyTypedDuringALongPasteWaitsBehindIt) {
  constexpr int kCycles = 3000;
  std::string lines;
  for (int i = 0; i < kCycles; ++i) lines += "1\r1\r+\r";
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.TypeWhileReading(Pasted(lines));
  // Held in the middle of the paste, the key is typed while it waits.
  ASSERT_TRUE(calc.WaitFor(" Resultat = 2\r\n"));
  calc.HoldOutput(true);
  ASSERT_TRUE(calc.WaitBlockedWriting());
  calc.Type("5");
  calc.HoldOutput(false);
  ASSERT_TRUE(calc.WaitFor(" Resultat = 2\r\n x = 5"));
  const std::string& out = calc.output();
  std::size_t results = 0;
  for (std::size_t at = 0; (at = out.find(" Resultat = ", at)) != std::string::npos; ++at) {
    ASSERT_EQ(0u, out.compare(at, 15, " Resultat = 2\r\n")) << out.substr(at, 40);
    ++results;
  }
  EXPECT_EQ(static_cast<std::size_t>(kCycles), results);
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// The terminal holds the output (XOFF): the close key still ends calc16,
// as SIGTERM does, however long the output is held.
TEST(Terminal, CloseKeyWhileTheOutputIsHeldEnds) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.HoldOutput(true);
  calc.Type("5");  // its echo waits
  ASSERT_TRUE(calc.WaitBlockedWriting());
  calc.Type("6\r");  // read meanwhile, they wait their turn and close nothing
  ASSERT_TRUE(calc.WaitTypedTakenWhileWriting());
  calc.HoldOutput(false);
  ASSERT_TRUE(calc.WaitFor(" x = 56\r\n y = "));
  calc.HoldOutput(true);
  calc.Type("7");
  ASSERT_TRUE(calc.WaitBlockedWriting());
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
  EXPECT_TRUE(calc.SettingsRestored());
}

// A start marker inside a paste, and an end marker after its end, change
// nothing: the whole paste is taken.
TEST(Terminal, MarkersInsideAPasteStartNothingNew) {
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.Type("\x1b[200~1\n2\n\x1b[200~+\n5\n6\n*\n\x1b[201~\x1b[201~");
  ASSERT_TRUE(calc.WaitFor(" Resultat = 30\r\n x = "));
  EXPECT_NE(std::string::npos, calc.output().find(" Resultat = 3\r\n x = 5\r\n"));
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

// A paste that fills the keyboard queue leaves no room for the keys typed
// behind it: they wait in what was read. A break among them still acts at
// once; an error box that comes meanwhile takes none of them as its answer.
TEST(Terminal, KeysTypedBehindAFullQueue) {
  constexpr std::size_t kRoom = 64;  // left in the queue's mebibyte by the paste
  const auto filled = [](const std::string& lines, const std::string& filler) {
    std::string body = lines;
    while (body.size() + filler.size() <= (std::size_t{1} << 20) - kRoom) body += filler;
    return body;
  };
  const struct {
    const char* name;
    std::string pasted;
    std::string typed;  // more than the room, in one read
    const char* shows;
    const char* end;  // what ends calc16 then
    int code;
  } cases[] = {
      {"a break", filled("", "1\r2\r+\r"), std::string(200, 'x') + "\x03", "(Inactive ", "\x04", 255},
      {"an error box", filled("1\rabc\r", "\r"), std::string(200, '\r'), "[  OK  ]", "\x1b", 106},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession calc(CALC16_PATH);
    ASSERT_TRUE(calc.WaitFor(" x = "));
    calc.TypeWhileReading("\x1b[200~" + c.pasted);
    ASSERT_TRUE(calc.WaitPolling(9500));  // all of it read: the paste has paused
    calc.Type("\x1b[201~" + c.typed);
    ASSERT_TRUE(calc.WaitFor(c.shows));
    EXPECT_TRUE(calc.WaitIdle());
    EXPECT_EQ(std::string::npos, calc.output().find(" Resultat")) << "the break waited for room";
    calc.Type(c.end);
    EXPECT_EQ(c.code, calc.ExitCode());
  }
}

TEST(Terminal, BreakKeyDuringALongPasteActsAtOnceAndDropsTheRest) {
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "1\r2\r+\r";
  PtySession calc(CALC16_PATH);
  ASSERT_TRUE(calc.WaitFor(" x = "));
  calc.TypeWhileReading(Pasted(lines) + "\x03");
  ASSERT_TRUE(calc.WaitFor("(Inactive ", 30000));
  const std::size_t inactive = calc.output().find("(Inactive ");
  EXPECT_TRUE(calc.WaitIdle());
  EXPECT_EQ(std::string::npos, calc.output().find(" x = ", inactive)) << "the paste went on";
  EXPECT_LT(std::count(calc.output().begin(), calc.output().end(), 'R'), 20000) << "the whole paste was used";
  calc.Type("\x04");
  EXPECT_EQ(255, calc.ExitCode());
}

}  // namespace
}  // namespace calc16_test
