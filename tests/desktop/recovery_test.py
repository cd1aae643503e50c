# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
"""Unsaved work survives a kill, and two programs keep their own, as real processes.

Usage: recovery_test.py PROGRAM
Each program opens a job given on its command line in a private X server;
a key typed into the main window changes the selected room. Killed with
SIGKILL three seconds later, the next start must offer that job back whole;
restored and saved, the file holds the change. Two running programs each
write their own recovery file and never offer or remove the other's.
"""

import glob
import os
import sys
import tempfile
import time

from job_programs import Program, read_job, recovered_job, recovery_files, wait_until, write_job
from x11_session import X11Session


def killed_program_offers_its_change_back_whole(program, folder, session, data):
    job = os.path.join(folder, "home.ostrivane")
    write_job(job, "王女士")
    first = Program(session, program, job)
    first.type_into_room_length("5")
    time.sleep(3)
    first.kill()
    left = recovery_files(data)
    assert len(left) == 1, left
    assert not glob.glob(os.path.join(folder, "*recovery*")), "not beside the job file"
    print("ok: killed three seconds after typing, the change is in a recovery file")

    second = Program(session, program)
    prompt = second.window("恢复工程")
    second.keys(prompt, "Return")  # 恢复, the default
    jobs = second.window(r"工程 - home\.ostrivane\*")  # named as it was, unsaved
    print("ok: the next start offers it back, named as it was and unsaved")
    second.keys(jobs, "ctrl+s")
    wait_until("saved where it came from, with the change and every other room",
               lambda: read_job(job)["rooms"][0]["room_length"] == "6.75")
    saved = read_job(job)
    assert saved["job_name"] == "王女士"
    assert [room["name"] for room in saved["rooms"]] == ["客厅", "主卧"]
    assert saved["rooms"][1]["room_length"] == "4.2"
    wait_until("the recovery file goes with the save", lambda: not recovery_files(data))
    second.kill()


def two_programs_keep_their_own_recovery_files(program, folder, session, data):
    jobs = {}
    programs = {}
    for name, typed in (("one", "1"), ("two", "2")):
        jobs[name] = os.path.join(folder, f"{name}.ostrivane")
        write_job(jobs[name], name)
        programs[name] = Program(session, program, jobs[name])
        programs[name].type_into_room_length(typed)
        wait_until(f"program {name} writes its own recovery file",
                   lambda: len(recovery_files(data)) == len(programs))
        # A program started while another runs offers nothing of it.
        assert not programs[name].has_window("恢复工程")
    files = {recovered_job(file)["job_name"]: file for file in recovery_files(data)}
    assert sorted(files) == ["one", "two"], files
    assert recovered_job(files["one"])["rooms"][0]["room_length"] == "6.71"
    assert recovered_job(files["two"])["rooms"][0]["room_length"] == "6.72"

    # Program two closes, its work discarded: only its own file goes.
    main = programs["two"].window("地板用量计算")
    session.close_window(main)
    prompt = programs["two"].window("工程未保存")
    programs["two"].keys(prompt, "alt+n")
    assert programs["two"].process.wait(timeout=10) == 0
    assert recovery_files(data) == [files["one"]], recovery_files(data)
    assert recovered_job(files["one"])["rooms"][0]["room_length"] == "6.71"
    print("ok: the other program's file stays, whole, when one discards its own")

    third = Program(session, program)
    third.window("地板用量计算")
    time.sleep(2)
    assert not third.has_window("恢复工程"), "a running program's work is not offered"
    assert recovery_files(data) == [files["one"]]
    print("ok: a third program neither offers nor removes a running program's file")
    third.kill()
    programs["one"].kill()


def main(program):
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, "data")
        session = X11Session(extra_env={"XDG_DATA_HOME": data,
                                        "XDG_CONFIG_HOME": os.path.join(home, "config"),
                                        "XDG_RUNTIME_DIR": home})
        try:
            for test in (killed_program_offers_its_change_back_whole,
                         two_programs_keep_their_own_recovery_files):
                folder = os.path.join(home, test.__name__)
                os.mkdir(folder)
                test(program, folder, session, data)
                for file in recovery_files(data):
                    os.remove(file)
        finally:
            session.stop()


if __name__ == "__main__":
    main(sys.argv[1])
