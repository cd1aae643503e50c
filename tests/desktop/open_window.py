# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""Opens a program on a private X server, finds its window by title, closes
it as a window manager's close button does and checks a clean exit.

Usage: open_window.py PROGRAM TITLE
"""

import sys

from x11_session import X11Session


def main(program, title):
    session = X11Session()
    try:
        session.launch(program)
        window = session.find_window(title)
        print(f"ok: {program} shows its window {title!r}")
        code = session.exit_code_after_closing(window)
        assert code == 0, f"exit code {code}"
        print("ok: closing the window ends the program cleanly")
    finally:
        session.stop()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
