#!/usr/bin/env python3
"""calc16-window as a person hears it through Orca, the screen reader: on
an X server of its own, with Orca's speech going to a sound device that
plays nothing, and what Orca says read from its debug log, in order. Each
step waits for what Orca says, never for a time.

Cases: a cycle and the stop command, the break, the error box and its
dismissal, and Orca started while calc16-window is already open.

Usage: orca_test.py CALC16-WINDOW
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache of them in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "desktop"))
from desktop_session import start_display, switch_on_accessibility  # noqa: E402
from orca import PATIENCE_S, Listener, end, keys, own_session, refuse_a_second_orca  # noqa: E402

program = os.path.realpath(sys.argv[1])
work = own_session()
processes = []
failures = []

# What the window says once the program has ended.
ENDED = "calc16 ended: close the window to end"


def start_calc():
    calc = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"), stderr=subprocess.DEVNULL)
    processes.append(calc)
    return calc


def activate(calc):
    """Gives calc16's window the keyboard, as a click on it would."""
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(calc.pid)],
                               capture_output=True, text=True).stdout.split()
        if found and subprocess.run(["xdotool", "windowactivate", "--sync", found[0]],
                                    capture_output=True).returncode == 0:
            return True
        time.sleep(0.05)
    failures.append("calc16's window never took the keyboard")
    return False


def cases():
    start_display(processes)
    switch_on_accessibility()
    mark = listener.mark()
    listener.start()
    if not listener.hears(mark, "Screen reader on."):
        return

    # A cycle, then the stop command: each prompt, each key, the result,
    # and the end, which names the window anew.
    mark = listener.mark()
    calc = start_calc()
    if activate(calc) and listener.hears(mark, program + " frame", "x ="):
        keys("3", "Return")
        listener.hears(mark, "3", "y =")
        keys("4", "Return", "plus", "Return")
        listener.hears(mark, "4", "Operation:", "Resultat = 7", "x =")
        keys("0", "Return", "0", "Return", "S", "Return")
        listener.hears(mark, "Resultat = 7", "x =", "y =", "Operation:", ENDED)
    end(calc)

    # The break.
    mark = listener.mark()
    calc = start_calc()
    if activate(calc) and listener.hears(mark, "x ="):
        keys("ctrl+c")
        listener.hears(mark, ENDED)
    end(calc)

    # The error box: read as an alert with its report and its button, and
    # Enter dismisses it, which ends the program.
    mark = listener.mark()
    calc = start_calc()
    if activate(calc) and listener.hears(mark, "x ="):
        keys("1", "Return", "0", "Return", "slash", "Return")
        if listener.hears(mark, "Operation:", "alert Runtime error 200 at 0001:00B4.", "OK push button"):
            keys("Return")
            try:
                code = calc.wait(PATIENCE_S)
                if code != 200:
                    failures.append(f"after the error box calc16-window ended with {code}, not 200")
            except subprocess.TimeoutExpired:
                failures.append("Enter did not dismiss the error box")
    end(calc)

    # Orca started while calc16-window is open and has the keyboard: it
    # finds the window and reads where the cursor is.
    listener.stop()
    calc = start_calc()
    if activate(calc):
        mark = listener.mark()
        listener.start()
        if listener.hears(mark, "Screen reader on.", program + " frame", "x ="):
            keys("5")
            listener.hears(mark, "5")
    end(calc)


refuse_a_second_orca("orca test")
listener = Listener(work, failures)
try:
    cases()
finally:
    listener.stop()
    for process in reversed(processes):
        end(process)

sys.exit(listener.report("orca test"))
