#!/usr/bin/env python3
"""The web page as a person hears it through Orca, the screen reader, in
Chromium on an X server of its own: Orca's speech goes to a sound device
that plays nothing, and what it says is read from its debug log, in order.
Each step waits for what Orca says, never for a time.

Cases: a cycle, the stop command and Close, from the keyboard; then Run
again, and the error box and its dismissal, after which no line of the
screen is read again.

Usage: orca_test.py SITE CHROMIUM
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache of them in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "desktop"))
from desktop_session import start_display, switch_on_accessibility  # noqa: E402
from orca import Listener, end, keys, own_session, refuse_a_second_orca  # noqa: E402

site = os.path.realpath(sys.argv[1])
chromium = sys.argv[2]
work = own_session()
processes = []
failures = []

# What the page's status line says.
RUNNING = "calc16 is running."
STOPPED = "The dialogue has ended: Close the console to end calc16."


def ended(code):
    return f"calc16 ended with exit code {code}."


def start_page():
    flags = ["--no-first-run", "--no-default-browser-check", "--disable-gpu", "--force-renderer-accessibility",
             "--user-data-dir=" + tempfile.mkdtemp(dir=work), "--window-size=1000,600"]
    if os.getuid() == 0:
        flags.append("--no-sandbox")  # Chromium will not start as root without it
    page = subprocess.Popen([chromium, *flags, "file://" + site + "/index.html"],
                            env=dict(os.environ, ACCESSIBILITY_ENABLED="1"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(page)


def steps(*typed_then_heard):
    """Types each step's keys once Orca has said what the step before
    waits for: a key typed sooner makes Orca drop what the page has yet to
    say, as typing ahead does for a person."""
    for typed, heard in typed_then_heard:
        mark = listener.mark()
        keys(*typed)
        if not listener.hears(mark, *heard):
            return False
    return True


def cases():
    mark = listener.mark()
    listener.start()
    if not listener.hears(mark, "Screen reader on."):
        return

    # A cycle: each prompt as the program waits at it, each key, the
    # result; the stop command, then Close from the keyboard.
    mark = listener.mark()
    start_page()
    if not listener.hears(mark, "calc16 screen", "x ="):
        return
    if not steps((["3", "Return"], ["3", "y ="]), (["4", "Return"], ["4", "Operation:"]),
                 (["plus", "Return"], ["Resultat = 7 x ="]), (["0", "Return"], ["y ="]),
                 (["0", "Return"], ["Operation:"])):
        return
    # The stop shows the last result again, and the status line changes.
    mark = listener.mark()
    keys("S", "Return")
    if not listener.hears_each(mark, "Resultat = 7", STOPPED):
        return
    mark = listener.mark()
    keys("shift+Tab")
    if not listener.hears(mark, "Close push button"):
        return
    # The status line and the focus on Run again, in either order.
    keys("Return")
    if not listener.hears_each(mark, ended(0), "Run again push button"):
        return

    # Run again; the error box is an alert with its report and its button,
    # and Enter dismisses it: the page then says how calc16 ended, and
    # nothing of the screen again.
    mark = listener.mark()
    keys("Return")
    if not listener.hears(mark, RUNNING, "x ="):
        return
    if not steps((["1", "Return"], ["y ="]), (["0", "Return"], ["Operation:"]),
                 (["slash", "Return"], ["Runtime error 200 at 0001:00B4.", "OK push button"])):
        return
    mark = listener.mark()
    keys("Return")
    if listener.hears(mark, ended(200)):
        again = [said for said in listener.spoken()[mark:] if said.startswith(("x =", "y =", "Operation:"))]
        if again:
            failures.append(f"after the error box Orca read the screen's lines again: {again!r}")


refuse_a_second_orca("page orca test")
listener = Listener(work, failures)
try:
    start_display(processes)
    switch_on_accessibility()
    cases()
finally:
    listener.stop()
    for process in reversed(processes):
        end(process, grace=5)

sys.exit(listener.report("page orca test"))
