#!/usr/bin/env python3
"""Runs a command several times and prints its median CPU time (user + system, from the
kernel's resource usage of the child, microsecond resolution), its median wall time and
its largest Max RSS, as "cpu_seconds wall_seconds max_rss_kb". Output of the command is
discarded; a failing run stops with its status. OUTPUT, when given, is removed before each
run, so no run pays for deleting the file of the one before.

    measure_command.py RUNS [--output OUTPUT] COMMAND [ARGS...]
"""
import os
import statistics
import subprocess
import sys
import time


def run_once(command, output):
    if output and os.path.exists(output):
        os.remove(output)
        os.sync()
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed with status {os.waitstatus_to_exitcode(status)}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss


def main():
    runs, command, output = int(sys.argv[1]), sys.argv[2:], None
    if command[0] == "--output":
        output, command = command[1], command[2:]
    results = [run_once(command, output) for _ in range(runs)]
    print(f"{statistics.median(r[0] for r in results):.4f} "
          f"{statistics.median(r[1] for r in results):.4f} {max(r[2] for r in results)}")


if __name__ == "__main__":
    main()
