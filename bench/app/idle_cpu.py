#!/usr/bin/env python3
"""CPU time of the idle program.

Starts the shipped program under a virtual display of its own with the simulated ZRV51
preloaded, waits until the device is linked and the start-up work is over, and measures
the CPU time the whole process (all its threads) uses over a window of quiet seconds.
Then it does the same for a bare window of the same size and background with no device
link behind it, and for the program with no device plugged in (scanning). Each figure is
CPU milliseconds per minute, taken two ways: utime + stime from /proc/<pid>/stat (clock
ticks, 10 ms each) and, in brackets, the threads' run time from the scheduler's own
nanosecond counts (/proc/<pid>/task/*/schedstat). The ratio is linked to bare.

    idle_cpu.py --app PROGRAM --bare BARE_WINDOW --sim LIBZRV51SIM.so [--seconds 20] [--repeat 1]

The figures mean something only on a quiet machine.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HEARTBEAT = "51 C4 0B 00 00 03 00 10 BC 02 60 FE"


def start_display():
    """An Xvfb of its own; gives the process and its DISPLAY value."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def tick_seconds(pid):
    """utime + stime of the whole process, from /proc/<pid>/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the command name, field 3 (state) is index 0: utime (14) is 11, stime (15) is 12.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_seconds(pid):
    """The run time of all the process's threads, from the scheduler's nanosecond counts."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def heartbeats(trace):
    try:
        with open(trace) as f:
            return sum(1 for line in f if " > " in line and HEARTBEAT in line)
    except FileNotFoundError:
        return 0


def measure(label, command, env_extra, seconds, settle, ready=None):
    """(ticks, run time) in CPU ms per minute of one quiet window of the program."""
    home = tempfile.mkdtemp(prefix="zrv51-bench-")
    xvfb, display = start_display()
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZRV51_") and k != "LD_PRELOAD"}
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), DISPLAY=display)
    env.update(env_extra(home))
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if ready is not None:
            deadline = time.monotonic() + 20
            while not ready(home):
                if time.monotonic() > deadline or program.poll() is not None:
                    raise RuntimeError(f"{label}: did not get ready")
                time.sleep(0.1)
        time.sleep(settle)
        ticks, run, started = tick_seconds(program.pid), run_seconds(program.pid), time.monotonic()
        time.sleep(seconds)
        ticks, run = tick_seconds(program.pid) - ticks, run_seconds(program.pid) - run
        elapsed = time.monotonic() - started
        if program.poll() is not None:
            raise RuntimeError(f"{label}: exited during the measurement")
        per_minute = 60.0 * 1000.0 / elapsed
        return ticks * per_minute, run * per_minute
    finally:
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the shipped program")
    parser.add_argument("--bare", required=True, help="the bare window program")
    parser.add_argument("--sim", required=True, help="the shared simulated ZRV51 (libzrv51sim.so)")
    parser.add_argument("--seconds", type=float, default=20.0, help="length of each measuring window")
    parser.add_argument("--settle", type=float, default=5.0, help="quiet time before measuring")
    parser.add_argument("--repeat", type=int, default=1, help="windows per figure (the median is shown)")
    args = parser.parse_args()

    def simulated(plugged):
        def extra(home):
            return {"LD_PRELOAD": args.sim, "ZRV51_SIM_TRACE": os.path.join(home, "trace.txt"),
                    "ZRV51_SIM_STATE": "plugged=1" if plugged else "plugged=0"}
        return extra

    def linked_ready(home):
        return heartbeats(os.path.join(home, "trace.txt")) >= 2

    cases = [
        ("linked program (simulated ZRV51)", [args.app], simulated(True), linked_ready),
        ("bare window, no device link", [args.bare], lambda home: {}, None),
        ("program with no device (scanning)", [args.app], simulated(False), None),
    ]
    results = {}
    for label, command, extra, ready in cases:
        runs = [measure(label, command, extra, args.seconds, args.settle, ready) for _ in range(args.repeat)]
        results[label] = (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))

    print(f"idle CPU time per minute, {args.repeat} window(s) of {args.seconds:.0f} s each "
          f"(stat ticks, [schedstat run time]):")
    for label, (ticks, run) in results.items():
        print(f"  {label:36s} {ticks:8.1f} ms/min   [{run:8.1f} ms/min]")
    linked, bare = results[cases[0][0]], results[cases[1][0]]
    ratio = [a / b if b > 0 else float("inf") for a, b in zip(linked, bare)]
    print(f"  {'ratio linked / bare':36s} {ratio[0]:8.2f}          [{ratio[1]:8.2f}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
