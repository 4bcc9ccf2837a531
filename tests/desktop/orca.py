"""Orca, the screen reader, as the tests hear it: with its speech server's
sound going to a device that plays nothing, and what it says read from its
debug log, in order. A step waits for what Orca says, never for a time.

A test calls `own_session` first: it runs the test again in a session bus
of its own, with a home and a runtime folder of its own, so that Orca's and
the speech server's settings and sockets are never the user's, and two
runs never share them.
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

PATIENCE_S = 30  # only a fault waits this long
SESSION = "CALC16_ORCA_SESSION"


def own_session():
    """In the test's own session, its folder; otherwise runs the test there
    and exits with its code."""
    if SESSION in os.environ:
        return os.environ[SESSION]
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work, **{SESSION: work})
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "SPEECHD_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        environment.pop(name, None)
    try:
        code = subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=environment,
                              stderr=subprocess.DEVNULL).returncode
    finally:
        subprocess.run(["pkill", "-f", "-u", str(os.getuid()), "speech-dispatcher.*" + work], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(code)


def refuse_a_second_orca(test):
    """Orca runs once for each user, and a test never stops one in use."""
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout
    if others.split():
        print(f"{test}: FAILED: an Orca of this user runs already (process {', '.join(others.split())}), and Orca "
              "runs only once for each user; run the test as another user")
        sys.exit(1)


# What Orca's log gives for each utterance: the text between quotes, then
# the voice it is spoken in.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]", re.S)

SETTINGS = """{"general": {"enableSpeech": true, "enableBraille": false, "enableSound": false,
 "firstStart": false, "profile": ["Default", "default"], "activeProfile": ["Default", "default"],
 "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "keybindings": {}, "pronunciations": {}}"""


class Listener:
    """Orca, started and stopped at will, and everything it has said."""

    def __init__(self, work, failures):
        self.work = work
        self.failures = failures
        self.orca = None
        # The debug log goes to a terminal of the test's own: Python writes
        # a file in blocks, which come only when Orca ends, but a terminal
        # line by line, as Orca says each thing.
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.log = bytearray()
        self.lock = threading.Lock()
        threading.Thread(target=self._read_log, daemon=True).start()
        self._quiet_speech()

    def _read_log(self):
        while True:
            try:
                got = os.read(self.master, 65536)
            except OSError:
                return
            with self.lock:
                self.log.extend(got)

    def _quiet_speech(self):
        """The speech server as installed, its sound to libao's null device."""
        config = os.path.join(self.work, ".config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "libao"\n')
        with open(os.path.join(self.work, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")

    def spoken(self):
        """All that Orca has said so far, each utterance with its blanks closed up."""
        with self.lock:
            said = UTTERANCE.findall(self.log.decode(errors="replace"))
        return [" ".join(utterance.split()) for utterance in said]

    def mark(self):
        """Where what Orca says next begins."""
        return len(self.spoken())

    def hears(self, mark, *expected):
        """Waits until Orca, after its first `mark` utterances, has said each
        of `expected` in order, each an utterance that starts with it; False,
        and the failure noted with what it did say, after the patience."""
        deadline = time.monotonic() + PATIENCE_S
        while True:
            said = self.spoken()[mark:]
            at = 0
            for utterance in said:
                if at < len(expected) and utterance.startswith(expected[at]):
                    at += 1
            if at == len(expected):
                return True
            if time.monotonic() > deadline:
                self.failures.append(f"Orca did not say {expected[at]!r} (after {list(expected[:at])!r}); "
                                     f"it said {said!r}")
                return False
            time.sleep(0.05)

    def hears_each(self, mark, *expected):
        """As `hears`, each of `expected` in any order: for what two live
        regions of a page say at once."""
        return all([self.hears(mark, one) for one in expected])

    def start(self):
        """Starts Orca; what it says first is "Screen reader on."."""
        prefs = os.path.join(self.work, "orca")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            settings.write(SETTINGS)
        self.orca = subprocess.Popen(["orca", "-u", prefs, "--debug", "--debug-file=" + os.ttyname(self.slave)],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        # Orca may take its time to shut its speech down: it is not what is tested.
        if self.orca is not None:
            end(self.orca, grace=5)
            self.orca = None

    def report(self, test):
        """The test's verdict, with what Orca said, and its whole log kept
        when it failed."""
        print(f"{test}: Orca said " + " | ".join(self.spoken()))
        if not self.failures:
            print(f"{test}: passed")
            return 0
        kept = os.path.realpath(test.replace(" ", "_") + ".log")
        with open(kept, "wb") as file, self.lock:
            file.write(self.log)
        print(f"{test}: FAILED (Orca's log: {kept})\n- " + "\n- ".join(self.failures))
        return 1


def keys(*names):
    """Real key events, as a keyboard types them."""
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def end(process, grace=None):
    """Ends a process the test started, gently first."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
    process.wait()
