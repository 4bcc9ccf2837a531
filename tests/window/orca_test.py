#!/usr/bin/env python3
"""calc16-window as a person hears it through Orca, the screen reader: on
an X server of its own, with Orca's speech going to a sound device that
plays nothing, and what Orca says read from its debug log, in order. Each
step waits for what Orca says, never for a time.

Cases: a cycle and the stop command, the break, the error box and its
dismissal, and Orca started while calc16-window is already open.

Usage: orca_test.py CALC16-WINDOW
It runs itself again in a session bus of its own, with a home and a
runtime folder of its own: Orca's and the speech server's settings and
sockets are never the user's, and two runs never share them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.dont_write_bytecode = True  # no cache of it in the source tree
from desktop_session import start_display, switch_on_accessibility  # noqa: E402

PATIENCE_S = 30  # only a fault waits this long
program = os.path.realpath(sys.argv[1])

if "CALC16_ORCA_SESSION" not in os.environ:
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work, CALC16_ORCA_SESSION=work)
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "SPEECHD_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        environment.pop(name, None)
    try:
        code = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program], env=environment,
                              stderr=subprocess.DEVNULL).returncode
    finally:
        subprocess.run(["pkill", "-f", "-u", str(os.getuid()), "speech-dispatcher.*" + work], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(code)

work = os.environ["CALC16_ORCA_SESSION"]
processes = []
failures = []

# Orca's debug log goes to a terminal of the test's own: Python writes a
# file in blocks, which come only when Orca ends, but a terminal line by
# line, as Orca says each thing.
log_master, log_slave = os.openpty()
tty.setraw(log_slave)
log = bytearray()
log_lock = threading.Lock()


def read_log():
    while True:
        try:
            got = os.read(log_master, 65536)
        except OSError:
            return
        with log_lock:
            log.extend(got)


threading.Thread(target=read_log, daemon=True).start()

# What Orca's log gives for each utterance: the text between quotes, then
# the voice it is spoken in.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]", re.S)


def spoken():
    """All that Orca has said so far, each utterance with its blanks closed up."""
    with log_lock:
        said = UTTERANCE.findall(log.decode(errors="replace"))
    return [" ".join(utterance.split()) for utterance in said]


def hears(mark, *expected):
    """Waits until Orca, after its first `mark` utterances, has said each of
    `expected` in order, each an utterance that starts with it; False, and
    the failure noted with what it did say, after the patience."""
    deadline = time.monotonic() + PATIENCE_S
    while True:
        said = spoken()[mark:]
        at = 0
        for utterance in said:
            if at < len(expected) and utterance.startswith(expected[at]):
                at += 1
        if at == len(expected):
            return True
        if time.monotonic() > deadline:
            failures.append(f"Orca did not say {expected[at]!r} (after {list(expected[:at])!r}); it said {said!r}")
            return False
        time.sleep(0.05)


# What the window says once the program has ended.
ENDED = "calc16 ended: close the window to end"


def quiet_speech():
    """The speech server as installed, its sound to libao's null device."""
    config = os.path.join(work, ".config", "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", config)
    with open(os.path.join(config, "speechd.conf"), "a") as conf:
        conf.write('\nAudioOutputMethod "libao"\n')
    with open(os.path.join(work, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")


ORCA_SETTINGS = """{"general": {"enableSpeech": true, "enableBraille": false, "enableSound": false,
 "firstStart": false, "profile": ["Default", "default"], "activeProfile": ["Default", "default"],
 "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "keybindings": {}, "pronunciations": {}}"""


def start_orca():
    prefs = os.path.join(work, "orca")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
        settings.write(ORCA_SETTINGS)
    mark = len(spoken())
    orca = subprocess.Popen(["orca", "-u", prefs, "--debug", "--debug-file=" + os.ttyname(log_slave)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(orca)
    return orca, mark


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


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def end(calc):
    if calc.poll() is None:
        calc.terminate()
    calc.wait()


# Orca runs once for each user, and the test never stops one in use.
others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout.split()
if others:
    print(f"orca test: FAILED: an Orca of this user runs already (process {', '.join(others)}), and Orca runs only "
          "once for each user; run the test as another user")
    sys.exit(1)

try:
    start_display(processes)
    quiet_speech()
    switch_on_accessibility()
    orca, mark = start_orca()
    if not hears(mark, "Screen reader on."):
        raise SystemExit

    # A cycle, then the stop command: each prompt, each key, the result,
    # and the end, which names the window anew.
    mark = len(spoken())
    calc = start_calc()
    if activate(calc) and hears(mark, program + " frame", "x ="):
        keys("3", "Return")
        hears(mark, "3", "y =")
        keys("4", "Return", "plus", "Return")
        hears(mark, "4", "Operation:", "Resultat = 7", "x =")
        keys("0", "Return", "0", "Return", "S", "Return")
        hears(mark, "Resultat = 7", "x =", "y =", "Operation:", ENDED)
    end(calc)

    # The break.
    mark = len(spoken())
    calc = start_calc()
    if activate(calc) and hears(mark, "x ="):
        keys("ctrl+c")
        hears(mark, ENDED)
    end(calc)

    # The error box: read as an alert with its report and its button, and
    # Enter dismisses it, which ends the program.
    mark = len(spoken())
    calc = start_calc()
    if activate(calc) and hears(mark, "x ="):
        keys("1", "Return", "0", "Return", "slash", "Return")
        if hears(mark, "Operation:", "alert Runtime error 200 at 0001:00B4.", "OK push button"):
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
    orca.terminate()
    orca.wait()
    calc = start_calc()
    if activate(calc):
        orca, mark = start_orca()
        if hears(mark, "Screen reader on.", program + " frame", "x ="):
            keys("5")
            hears(mark, "5")
    end(calc)
finally:
    # Orca may take its time to shut its speech down: it is not what is tested.
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

if failures:
    # Orca's whole log, for what it did with each event.
    with open("orca_test.log", "wb") as kept, log_lock:
        kept.write(log)
    print("orca test: FAILED (Orca's log: " + os.path.realpath("orca_test.log") + ")\n- " + "\n- ".join(failures))
    sys.exit(1)
print("orca test: passed")
