# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""Ostrivane as a person meets it: a real X server, real keys and clicks.

Usage: end_to_end_test.py PROGRAM SCREENSHOT_FOLDER
Types into the room length, tabs to the pattern radios and moves them with
the arrow keys, clicks a preset board width, and after each step looks at the
screen: the highlighted grid row, the result cells and the plan's pixels.
"""

import os
import sys
import time

from x11_session import X11Session

# Client-area positions in pixels at 96 dpi (the window has no frame here).
PLAN = (304 + 2, 40 + 2, 273 - 4, 321 - 4)  # inside the sunken border
GRID = (136, 424, 410, 98)                  # the twenty result cells
ROW_TOP = {1: 496, 2: 424, 3: 448, 4: 472}  # result rows by pattern, 25 high
GREEN = (200, 255, 100)
WHOLE, CUT, EDGE = (240, 170, 110), (255, 190, 130), (100, 0, 0)
PRESET_125 = (160 + 16 + 6, 32 + 56 + 8)    # the "125" radio in the width frame


def main(program, folder):
    session = X11Session()
    try:
        session.launch(program)
        window = session.find_window("地板用量计算")
        session.xdotool("windowfocus", "--sync", window)
        left, top, _, _ = session.geometry(window)
        shots = iter(range(1, 100))

        def look(name):
            return session.screenshot(os.path.join(folder, f"{next(shots):02}-{name}.png"))

        def region(image, box):
            x, y, w, h = box
            return image.region(left + x, top + y, w, h)

        def highlighted_rows(image):
            x, y, w, h = GRID
            return {row for row, row_top in ROW_TOP.items()
                    if image.rows_with(GREEN, left + x, top + row_top + 3, w, 19)}

        def strip_lines(image):
            # Runs of outline colour across the plan: about one per strip edge.
            x, y, w, h = PLAN
            best = 0
            for row in range(y + 20, y + h - 20, 7):
                runs, inside = 0, False
                for column in range(x, x + w):
                    edge = image.pixel(left + column, top + row) == EDGE
                    runs += edge and not inside
                    inside = edge
                best = max(best, runs)
            return best

        def wait_for(shot, what, check, timeout=10):
            deadline = time.monotonic() + timeout
            while True:
                image = look(shot)
                if check(image):
                    print("ok:", what)
                    return image
                if time.monotonic() > deadline:
                    raise AssertionError("not seen: " + what)
                time.sleep(0.2)

        start = wait_for("start", "opens with the random stagger row highlighted",
                         lambda i: highlighted_rows(i) == {1})
        plan = region(start, PLAN)
        assert WHOLE in plan and CUT in plan, "the plan shows whole and cut boards"
        assert 45 <= strip_lines(start) <= 53, f"49 strips of 95 mm, saw {strip_lines(start)}"
        row1 = region(start, (GRID[0], ROW_TOP[1], GRID[2], 25))

        session.xdotool("type", "--delay", "50", "5")  # the focus is in the room length
        typed = wait_for("typed", "typing 5 after 6.7 redraws the plan and row 1",
                         lambda i: region(i, PLAN) != plan and
                         region(i, (GRID[0], ROW_TOP[1], GRID[2], 25)) != row1)
        assert highlighted_rows(typed) == {1}

        # Text_W, Rr_0, Text_door, Ll_0, Y_text, X_text, Le, Re, Pic, then p1.
        for _ in range(10):
            session.xdotool("key", "--delay", "30", "Tab")
        session.xdotool("key", "Up")
        wait_for("quarter", "Up from 随机错缝 selects 1/4 错缝", lambda i: highlighted_rows(i) == {4})
        session.xdotool("key", "Up")
        third = wait_for("third", "Up again selects 1/3 错缝", lambda i: highlighted_rows(i) == {3})

        x, y = PRESET_125
        session.xdotool("mousemove", "--sync", left + x, top + y)
        session.xdotool("click", "1")
        wide = wait_for("preset-125", "clicking the 125 preset widens the strips",
                        lambda i: 33 <= strip_lines(i) <= 41)
        assert region(wide, (GRID[0], ROW_TOP[3], GRID[2], 25)) != \
            region(third, (GRID[0], ROW_TOP[3], GRID[2], 25)), "row 3 recomputed"
        assert highlighted_rows(wide) == {3}

        code = session.exit_code_after_closing(window)
        assert code == 0, f"exit code {code}"
        print("ok: closing the window ends the program cleanly")
    finally:
        session.stop()


if __name__ == "__main__":
    os.makedirs(sys.argv[2], exist_ok=True)
    main(sys.argv[1], sys.argv[2])
