# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""A private X server and the program in it, used by the desktop tests.

Starts Xvfb on a free display, launches a program there as a separate
process, and offers what a person does at the desk: find the window, type,
click, look at the screen, close the window. Everything started here is
stopped by its own process id.
"""

import ctypes
import os
import subprocess
import time


class X11Session:
    def __init__(self, width=1024, height=768, extra_env=None):
        read_end, write_end = os.pipe()
        # -displayfd picks a free display and tells us which.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{width}x{height}x24"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        QT_QPA_PLATFORM="xcb")
        self.env.update(extra_env or {})
        self.app = None

    def launch(self, *command):
        self.app = subprocess.Popen(list(command), env=self.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
        return self.app

    def xdotool(self, *args, timeout=20):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                                capture_output=True, text=True, timeout=timeout)
        return result.stdout

    def find_window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   env=self.env, capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.split():
                return int(found.stdout.split()[0])
            if self.app and self.app.poll() is not None:
                raise RuntimeError("the program exited early:\n" + self.app.stdout.read().decode())
            time.sleep(0.05)
        raise TimeoutError(f"no window named {title}")

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).split():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def screenshot(self, path):
        """The whole screen as an RGB image; also saved as a PNG at path."""
        raw = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             check=True, capture_output=True, timeout=30).stdout
        subprocess.run(["convert", "ppm:-", path], input=raw, check=True, timeout=30)
        return Image.from_ppm(raw)

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]

        event = ClientMessage(type=33, window=window, message_type=protocols, format=32)
        event.data[0] = delete
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def exit_code_after_closing(self, window, timeout=10):
        """Closes the window as its close button does; the program's exit code."""
        self.close_window(window)
        return self.app.wait(timeout=timeout)

    def stop(self):
        for process in (self.app, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Image:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_ppm(raw):
        # P6, width, height, maximum, then the bytes; the header may hold comments.
        fields, position = [], 0
        while len(fields) < 4:
            while raw[position:position + 1].isspace():
                position += 1
            if raw[position:position + 1] == b"#":
                position = raw.index(b"\n", position) + 1
                continue
            end = position
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[position:end])
            position = end
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, raw[position + 1:position + 1 + width * height * 3])

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.pixels[at:at + 3])

    def region(self, left, top, width, height):
        return [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]

    def rows_with(self, colour, left, top, width, height):
        """The screen rows in the region holding at least one pixel of colour."""
        return sorted({y for y in range(top, top + height)
                       for x in range(left, left + width) if self.pixel(x, y) == colour})
