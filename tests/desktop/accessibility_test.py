# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""Ostrivane through a screen reader's eyes: the AT-SPI tree of the window.

Usage (inside a private D-Bus session): accessibility_test.py PROGRAM
Reads every control's role, name and text, checks the initial result row,
sets the room length through EditableText, selects a pattern through
Action, and reads the new results back, as assistive technology does.
"""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from x11_session import X11Session  # noqa: E402

# The *_iface getters are the ones this version of the bindings offers.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# Names a screen reader announces for the inputs.
EXPECTED_NAMES = {
    "text": ["房间长度(米)：", "房间宽度(米)：", "门的个数(个)：", "地板长度(mm)", "地板宽度(mm)"],
    "radio button": ["910", "900", "750", "600", "自定义长度", "95", "92", "125", "120",
                     "自定义宽度", "竖拼", "横拼", "1/2 错缝", "1/3 错缝", "1/4 错缝", "随机错缝"],
}
COLUMNS = ["地板面积", "地板数量", "地板利用率", "压边条长度", "木工板用量"]
QUOTE_FIELDS = ["客户/工程", "每包块数", "备用 %", "单价 元/平方米"]


def nodes(accessible):
    yield accessible
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def text_of(accessible):
    text = accessible.get_text_iface()
    if text is not None:
        return text.get_text(0, text.get_character_count())
    return accessible.get_name()


def cell_text(accessible):
    # An empty label is named after its group frame, as Qt names any control
    # without a text of its own.
    name = accessible.get_name()
    return "" if name == "计算结果" else name


def find_application(name, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                # The tree fills in shortly after the application registers.
                if any(n.get_role_name() == "push button" or n.get_role_name() == "radio button"
                       for n in nodes(app)):
                    return app
        time.sleep(0.1)
    raise TimeoutError("the application never appeared on the accessibility bus")


class Window:
    def __init__(self, app):
        self.app = app

    def all(self):
        return list(nodes(self.app))

    def named(self, role, name):
        for node in self.all():
            if node.get_role_name() == role and node.get_name() == name:
                return node
        raise AssertionError(f"no {role} named {name!r}")

    def wait_for_names(self, role, names, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            seen = [n.get_name() for n in self.all() if n.get_role_name() == role]
            missing = [name for name in names if name not in seen]
            if not missing:
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"no {role} named {missing}; seen {seen}")
            time.sleep(0.1)

    def row(self, pattern_caption):
        """The five result texts of a row, found by their descriptions."""
        cells = {}
        for node in self.all():
            description = node.get_description() or ""
            for column in COLUMNS:
                if description == f"{pattern_caption} {column}":
                    cells[column] = cell_text(node)
        assert len(cells) == 5, f"cells of {pattern_caption}: {sorted(cells)}"
        return [cells[c] for c in COLUMNS]

    def wait_for_row(self, caption, expected, timeout=10):
        deadline = time.monotonic() + timeout
        while self.row(caption) != expected:
            if time.monotonic() > deadline:
                raise AssertionError(f"{caption}: {self.row(caption)} != {expected}")
            time.sleep(0.1)
        print("ok:", caption, expected)


def main(program):
    session = X11Session(extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                    "QT_ACCESSIBILITY": "1"})
    try:
        session.launch(program)
        session.find_window("地板用量计算")
        Atspi.init()
        window = Window(find_application("ostrivane"))

        seen = {}
        for node in window.all():
            seen.setdefault(node.get_role_name(), []).append(node.get_name())
            print(f"  {node.get_role_name():14} {node.get_name()!r:28} {text_of(node)!r}")
        for role, names in EXPECTED_NAMES.items():
            missing = [n for n in names if n not in seen.get(role, [])]
            assert not missing, f"{role}s without these names: {missing}"
        unnamed = [role for role, names in seen.items()
                   if role in ("text", "radio button") and "" in names]
        assert not unnamed, f"unnamed controls: {unnamed}"
        picture = [n for n in window.all() if n.get_name() == "地板铺设图"]
        assert picture and picture[0].get_description(), "the plan has a name and a description"
        print("ok: every input has a name a screen reader can announce")

        window.wait_for_row("随机错缝", ["30.78 平方", " 356 块", "99.78%", " 21.85 米", " 11 张"])
        for caption in ("1/2 错缝", "1/3 错缝", "1/4 错缝"):
            assert window.row(caption) == [""] * 5, f"{caption} starts empty"

        length = window.named("text", "房间长度(米)：")
        assert length.get_editable_text_iface().set_text_contents("5")
        window.wait_for_row("随机错缝", ["22.91 平方", " 265 块", "99.98%", " 18.45 米", " 8 张"])

        half = window.named("radio button", "1/2 错缝")
        actions = half.get_action_iface()
        names = [actions.get_action_name(i) for i in range(actions.get_n_actions())]
        actions.do_action(names.index("press") if "press" in names else 0)
        window.wait_for_row("1/2 错缝", ["23.34 平方", " 270 块", "98.13%", " 18.45 米", " 8 张"])
        assert window.row("随机错缝")[1] == " 265 块", "the random stagger row keeps its texts"

        # The quote sheet, reached through its button by name, and its fields.
        quote = window.named("push button", "打印报价单")
        quote.get_action_iface().do_action(0)
        window.wait_for_names("text", QUOTE_FIELDS)
        print("ok: the quote dialog's fields have names:", QUOTE_FIELDS)
    finally:
        session.stop()


if __name__ == "__main__":
    main(sys.argv[1])
