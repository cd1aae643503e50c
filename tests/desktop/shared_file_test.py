# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""One job file open in two running programs, as real processes.

Usage: shared_file_test.py PROGRAM
The first program to open a job file holds it. A second one opening it says
so and offers it only to read: its Save asks for a new name and never writes
over the first one's file. When the first saves, the second offers to load
what it wrote. Once the first program is gone, its hold is gone with it.
"""

import os
import sys
import tempfile

from job_programs import Program, read_job, wait_until, write_job
from x11_session import X11Session


def file_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def second_program_reads_only_and_never_writes_over_the_first(program, folder, session):
    job = os.path.join(folder, "home.ostrivane")
    write_job(job, "王女士")
    written = file_bytes(job)
    first = Program(session, program, job)
    first.window(r"工程 - home\.ostrivane")

    second = Program(session, program, job)
    second.keys(second.window("工程已打开"), "Return")  # 只读打开, the default
    second.window(r"工程 - home\.ostrivane \[只读\]")
    print("ok: a second program says the file is open elsewhere and opens it only to read")
    second.type_into_room_length("5")
    jobs = second.window(r"工程 - home\.ostrivane \[只读\]\*")
    second.keys(jobs, "ctrl+s")
    second.keys(second.window("工程另存为"), "Escape")
    assert file_bytes(job) == written, "the second program wrote over the file"
    print("ok: its Save asks for a new name; the file stays as the first one has it")

    first.type_into_room_length("7")
    first.keys(first.window(r"工程 - home\.ostrivane\*"), "ctrl+s")
    wait_until("the first program saves its change",
               lambda: read_job(job)["rooms"][0]["room_length"] == "6.77")
    second.keys(second.window("文件已被修改"), "Return")  # 重新载入
    second.keys(second.window("工程未保存"), "alt+n")  # its own change is let go
    second.window(r"工程 - home\.ostrivane \[只读\]")
    print("ok: the second program offers the first one's save and loads it, still only to read")

    first.kill()
    third = Program(session, program, job)
    third.window(r"工程 - home\.ostrivane")
    assert not third.has_window("工程已打开"), "the hold of a program gone is gone"
    print("ok: once the first program is gone, the file opens to be saved again")
    third.kill()
    second.kill()


def main(program):
    with tempfile.TemporaryDirectory() as home:
        session = X11Session(extra_env={"XDG_DATA_HOME": os.path.join(home, "data"),
                                        "XDG_CONFIG_HOME": os.path.join(home, "config"),
                                        "XDG_RUNTIME_DIR": home})
        try:
            second_program_reads_only_and_never_writes_over_the_first(program, home, session)
        finally:
            session.stop()


if __name__ == "__main__":
    main(sys.argv[1])
