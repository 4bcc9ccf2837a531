"""The desktop the window's screen-reader tests run calc16-window on: an X
server on a display of its own, a window manager, and the accessibility
bus switched on as the desktop switches it on for a screen-reader user."""
import os
import subprocess


def start_display(processes):
    """Xvfb on a display it picks, and a window manager; both go into
    `processes`, and DISPLAY names the display."""
    display_read, display_write = os.pipe()
    processes.append(subprocess.Popen(
        ["Xvfb", "-displayfd", str(display_write), "-screen", "0", "1024x640x24", "-nolisten", "tcp"],
        pass_fds=(display_write,), stderr=subprocess.DEVNULL))
    os.close(display_write)
    with os.fdopen(display_read) as numbers:
        os.environ["DISPLAY"] = ":" + numbers.readline().strip()
    processes.append(subprocess.Popen(["matchbox-window-manager", "-use_titlebar", "no"],
                                      stderr=subprocess.DEVNULL))


def switch_on_accessibility():
    """The accessibility bus says a screen reader is there."""
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:" + name,
                        "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
