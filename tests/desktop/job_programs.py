# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""Job files, and running programs of the job window in a private X session.

Each Program is a separate process of the real program; its windows are
found by its process id and title, and keys go to them as a person types.
"""

import glob
import json
import os
import signal
import subprocess
import time

ROOMS = [
    {"name": "客厅", "room_length": "6.7", "room_width": "4.6", "doors": "1",
     "board_width": "95", "board_length": "910", "direction": "vertical", "pattern": "random"},
    {"name": "主卧", "room_length": "4.2", "room_width": "3.6", "doors": "1",
     "board_width": "125", "board_length": "900", "direction": "horizontal", "pattern": "1/3"},
]


def write_job(path, name):
    with open(path, "w", encoding="utf-8") as out:
        json.dump({"format": "ostrivane-job", "version": 1, "job_name": name, "rooms": ROOMS},
                  out, ensure_ascii=False)


def read_job(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def recovery_files(data):
    return sorted(glob.glob(os.path.join(data, "Ostrivane", "ostrivane", "recovery",
                                         "*.ostrivane-recovery")))


def recovered_job(path):
    with open(path, encoding="utf-8") as file:
        file.readline()  # where it came from
        return json.loads(file.read())


def wait_until(what, check, timeout=10):
    deadline = time.monotonic() + timeout
    while not check():
        if time.monotonic() > deadline:
            raise AssertionError("not seen: " + what)
        time.sleep(0.1)
    print("ok:", what)


class Program:
    """One running program in the session, its windows found by its process id."""

    def __init__(self, session, program, *arguments):
        self.session = session
        self.process = subprocess.Popen([program, *arguments], env=session.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.process.pid), "--name", f"^{title}$"],
                                   env=self.session.env, capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.split():
                return int(found.stdout.split()[0])
            if self.process.poll() is not None:
                raise RuntimeError(f"the program ended early with {self.process.returncode}")
            time.sleep(0.1)
        raise TimeoutError(f"no window named {title}")

    def has_window(self, title):
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", f"^{title}$"],
                               env=self.session.env, capture_output=True, text=True)
        return found.returncode == 0 and bool(found.stdout.split())

    def type_into_room_length(self, text):
        """The job has opened with its first room in the main window's boxes."""
        self.window("工程 - .*")
        main = self.window("地板用量计算")
        self.session.xdotool("windowfocus", "--sync", main)
        self.session.xdotool("type", "--delay", "50", text)

    def keys(self, window, *keys):
        self.session.xdotool("windowfocus", "--sync", window)
        self.session.xdotool("key", "--clearmodifiers", *keys)

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=10)
