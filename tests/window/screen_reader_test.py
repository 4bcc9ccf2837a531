#!/usr/bin/env python3
"""calc16-window as a screen reader meets it: on an X server of its own,
with the accessibility bus switched on as a screen reader switches it on,
read through AT-SPI. The terminal object's text is the screen and its
caret the cursor; a cycle's result comes as one insert of exactly its text;
no insert after the first key carries more than a row; the stop renames
the window; the error box is an alert named by its report.

Usage: screen_reader_test.py CALC16-WINDOW
It runs itself again in a session bus of its own, with a runtime folder of
its own, where the accessibility bus puts its socket: two runs side by side
never share one.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi
sys.dont_write_bytecode = True  # no cache of it in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "desktop"))
from desktop_session import start_display, switch_on_accessibility  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PATIENCE_S = 30  # only a fault waits this long
program = os.path.realpath(sys.argv[1])

if "CALC16_SCREEN_READER_SESSION" not in os.environ:
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=work, CALC16_SCREEN_READER_SESSION=work)
    try:
        code = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program], env=environment).returncode
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(code)

failures = []
work = os.environ["CALC16_SCREEN_READER_SESSION"]
processes = []


def fail(what):
    failures.append(what)


def until(ready, what):
    """Runs the event loop until ready() holds; False after the patience."""
    deadline = time.monotonic() + PATIENCE_S
    context = GLib.MainContext.default()
    while not ready():
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
            return False
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)
    return True


def find(root, role, depth=0):
    """The first object of `role` under root, depth first."""
    if root is None or depth > 12:
        return None
    try:
        if root.get_role() == role:
            return root
        for i in range(root.get_child_count()):
            found = find(root.get_child_at_index(i), role, depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        return None
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == calc.pid:
                return app
        except GLib.Error:
            pass
    return None


def activate():
    """Gives calc16's window the keyboard, as a click on it would."""
    def activated():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(calc.pid)],
                               capture_output=True, text=True).stdout.split()
        return bool(found) and subprocess.run(["xdotool", "windowactivate", "--sync", found[0]],
                                              capture_output=True).returncode == 0
    until(activated, "calc16's window taking the keyboard")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "20", *names], check=True)


def typed(text):
    """xdotool's names of the keys of `text`; Enter for each line end."""
    names = {"\r": "Return", "+": "plus", "/": "slash", " ": "space", "S": "S"}
    return [names.get(character, character) for character in text]


def text_of(terminal):
    return Atspi.Text.get_text(terminal, 0, Atspi.Text.get_character_count(terminal))


events = []


def on_event(event):
    events.append((event.type, event.source, event.detail1, event.any_data))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:text-changed:insert", "object:text-changed:delete", "object:property-change:accessible-name"):
    listener.register(kind)


def start_calc():
    started = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    processes.append(started)
    return started


try:
    start_display(processes)
    switch_on_accessibility()

    # A cycle, read through the terminal object, then the stop.
    calc = start_calc()
    app = None
    terminal = None

    def have_terminal():
        global app, terminal
        app = app or application()
        terminal = find(app, Atspi.Role.TERMINAL) if app is not None else None
        return terminal is not None and text_of(terminal).startswith(" x = ")

    if until(have_terminal, "calc16-window's terminal object with the first prompt"):
        screen = text_of(terminal)
        if len(screen) != 25 * 81 or screen.count("\n") != 25:
            fail(f"the terminal's text is not the 25 rows of 80: {len(screen)} characters")
        if Atspi.Text.get_caret_offset(terminal) != 5:
            fail(f"the caret is at {Atspi.Text.get_caret_offset(terminal)}, not after ' x = '")
        activate()
        # The window is a frame, and only the terminal has the focus: a
        # screen reader that looks for the focus finds the terminal.
        frame = app.get_child_at_index(0)
        if frame.get_role() != Atspi.Role.FRAME:
            fail(f"the window is a {frame.get_role_name()}, not a frame")
        until(lambda: terminal.get_state_set().contains(Atspi.StateType.FOCUSED), "the terminal focused")
        above = terminal.get_parent()
        while above is not None and above.get_role() != Atspi.Role.APPLICATION:
            if above.get_state_set().contains(Atspi.StateType.FOCUSED):
                fail(f"the terminal's ancestor, a {above.get_role_name()}, says it is focused")
            above = above.get_parent()
        first_key = len(events)
        keys(*typed("3\r4\r+\r"))
        inserted = lambda: [e[3] for e in events[first_key:] if e[0] == "object:text-changed:insert"]
        until(lambda: "Resultat = 7" in inserted(), "the result as one insert")
        if inserted()[0] != "3":
            fail(f"the first key is told as {inserted()[0]!r}, not alone")
        row_of = lambda text: text.replace("\n", "")
        if any(len(row_of(text)) > 80 or text.count("\n") > 1 for text in inserted()):
            fail(f"an insert after the first key carries more than a row: {inserted()!r}")
        if Atspi.Text.get_caret_offset(terminal) != 4 * 81 + 5:
            fail(f"after the cycle the caret is at {Atspi.Text.get_caret_offset(terminal)}")
        renamed = lambda: [e[1].get_name() for e in events if e[0] == "object:property-change:accessible-name"]
        keys(*typed("0\r0\rS\r"))
        until(lambda: any(str(name).startswith("(Inactive ") for name in renamed()),
              "the window renamed (Inactive ...)")
        calc.terminate()
        calc.wait()

    # The error box: an alert named by the report.
    calc = start_calc()
    app = None
    terminal = None
    if until(have_terminal, "the second run's first prompt"):
        activate()
        keys(*typed("1\r0\r/\r"))
        box = None

        def have_box():
            global box
            box = find(application(), Atspi.Role.ALERT)
            return box is not None

        if until(have_box, "the error box as an alert"):
            if box.get_name() != "Runtime error 200 at 0001:00B4.":
                fail(f"the alert is named {box.get_name()!r}")
        calc.terminate()
        calc.wait()
finally:
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            process.wait()

if failures:
    print("screen reader test: FAILED\n- " + "\n- ".join(failures))
    sys.exit(1)
print("screen reader test: passed")
