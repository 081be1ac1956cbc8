#!/usr/bin/env python3
"""CPU time of the idle program, side by side with a bare window.

Three cases run at the same time, each on a virtual display of its own with a home
folder of its own:

  - the shipped program with the simulated ZRV51 preloaded and plugged in (linked),
  - a bare window of the same size and background with no device link behind it,
  - the shipped program with the simulated ZRV51 unplugged (scanning).

A round starts all three, waits until the linked program has sent its heartbeats (the
device is linked and its start-up work is over), lets them settle, and then measures all
three over the same seconds, so that whatever else the machine is doing weighs on every
case alike. The ratios to the bare window are what a round gives; the rounds are repeated
and the median and spread (lowest to highest) of each ratio are shown.

Each figure is CPU milliseconds per minute. The ratios use the whole process's time
(utime + stime of /proc/<pid>/stat, which holds the time of every thread, also of those
that ended during the window, such as the firmware download's attempts; it comes in clock
ticks of 10 ms, so the windows should not be too short). Shown beside it: the run time of
the threads alive at both ends of the window, from the scheduler's nanosecond counts
(/proc/<pid>/task/*/schedstat), the difference (threads that ended: one per download
attempt), the download attempts per minute (the program's "downloadtask could not be
created" lines), and the CPU time of each case's X server, which pays for every request
the program sends. Two copies of the program can run at
once only with a /var/tmp of their own each: this needs root (for unshare).

    idle_cpu.py --app PROGRAM --bare BARE_WINDOW --sim LIBZRV51SIM.so
                [--seconds 30] [--settle 5] [--rounds 5]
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


def private_lock_folder(home):
    """The command prefix that gives a program a /var/tmp of its own.

    The framework's single-instance lock lives in /var/tmp, keyed by the program's name, so
    two copies of the program would not run side by side. A mount namespace of its own with
    /var/tmp bound to a folder of the home keeps the lock to that home; the shell execs the
    program, so the process started is the program itself."""
    if os.geteuid() != 0 or not shutil.which("unshare"):
        raise RuntimeError("running two copies of the program side by side needs root and unshare")
    folder = os.path.join(home, ".var-tmp")
    os.makedirs(folder, exist_ok=True)
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c",
            'mount --bind "$0" /var/tmp && exec "$@"', folder]


class Case:
    """One program on a display of its own."""

    def __init__(self, label, command, env_extra, ready=None):
        self.label, self.command, self.env_extra, self.ready = label, command, env_extra, ready
        self.home = self.xvfb = self.program = None

    def start(self):
        self.home = tempfile.mkdtemp(prefix="zrv51-bench-")
        self.xvfb, display = start_display()
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZRV51_") and k != "LD_PRELOAD"}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"), DISPLAY=display)
        env.update(self.env_extra(self.home))
        self.log = open(os.path.join(self.home, "log.txt"), "wb")
        self.program = subprocess.Popen(private_lock_folder(self.home) + self.command, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def is_ready(self):
        if self.program.poll() is not None:
            raise RuntimeError(f"{self.label}: exited")
        return self.ready is None or self.ready(self.home)

    def attempts(self):
        try:
            with open(os.path.join(self.home, "log.txt"), errors="replace") as f:
                return sum(1 for line in f if "downloadtask could not be created" in line)
        except FileNotFoundError:
            return 0

    def sample(self):
        """(whole process, threads alive, X server, download attempts) so far, in seconds."""
        if self.program.poll() is not None:
            raise RuntimeError(f"{self.label}: exited during the measurement")
        return (tick_seconds(self.program.pid), run_seconds(self.program.pid), run_seconds(self.xvfb.pid),
                self.attempts() / 1000.0)   # a count, scaled as the seconds are to a per-minute figure

    def stop(self):
        for process in (self.program, self.xvfb):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if getattr(self, "log", None):
            self.log.close()
            self.log = None
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
        self.home = self.xvfb = self.program = None


def measure_round(cases, seconds, settle):
    """Each case's (whole, alive threads, X server, attempts) per minute over one shared window."""
    try:
        for case in cases:
            case.start()
        deadline = time.monotonic() + 30
        while not all(case.is_ready() for case in cases):
            if time.monotonic() > deadline:
                raise RuntimeError("the programs did not get ready")
            time.sleep(0.1)
        time.sleep(settle)
        before, started = [case.sample() for case in cases], time.monotonic()
        time.sleep(seconds)
        after, elapsed = [case.sample() for case in cases], time.monotonic() - started
        per_minute = 60.0 * 1000.0 / elapsed
        return [tuple((a - b) * per_minute for a, b in zip(end, start)) for start, end in zip(before, after)]
    finally:
        for case in cases:
            case.stop()


def spread(values):
    return f"{statistics.median(values):5.2f} ({min(values):4.2f} to {max(values):4.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the shipped program")
    parser.add_argument("--bare", required=True, help="the bare window program")
    parser.add_argument("--sim", required=True, help="the shared simulated ZRV51 (libzrv51sim.so)")
    parser.add_argument("--seconds", type=float, default=30.0, help="length of each round's measuring window")
    parser.add_argument("--settle", type=float, default=5.0, help="quiet time before measuring")
    parser.add_argument("--rounds", type=int, default=5, help="rounds, each with all cases started afresh")
    args = parser.parse_args()

    def simulated(plugged):
        def extra(home):
            return {"LD_PRELOAD": args.sim, "ZRV51_SIM_TRACE": os.path.join(home, "trace.txt"),
                    "ZRV51_SIM_STATE": "plugged=1" if plugged else "plugged=0"}
        return extra

    def linked_ready(home):
        return heartbeats(os.path.join(home, "trace.txt")) >= 2

    cases = [
        Case("linked (simulated ZRV51)", [args.app], simulated(True), linked_ready),
        Case("bare window", [args.bare], lambda home: {}),
        Case("scanning (no device)", [args.app], simulated(False)),
    ]
    rounds = []
    for number in range(args.rounds):
        figures = measure_round(cases, args.seconds, args.settle)
        rounds.append(figures)
        bare = figures[1][0]
        print(f"round {number + 1}: " + ", ".join(f"{case.label} {f[0]:.0f}" for case, f in zip(cases, figures))
              + f" ms/min; linked/bare {figures[0][0] / bare:.2f}, scanning/bare {figures[2][0] / bare:.2f}",
              flush=True)

    print(f"\nidle CPU time per minute, {args.rounds} round(s) of {args.seconds:.0f} s, the cases side by side "
          f"(medians of the rounds):")
    print(f"  {'':28s} {'process':>9s} {'alive':>9s} {'ended':>9s} {'attempts':>9s} {'X server':>9s}")
    for index, case in enumerate(cases):
        whole, alive, server, attempts = (statistics.median(r[index][k] for r in rounds) for k in range(4))
        ended = statistics.median(r[index][0] - r[index][1] for r in rounds)
        print(f"  {case.label:28s} {whole:9.1f} {alive:9.1f} {ended:9.1f} {attempts:9.1f} {server:9.1f}")
    linked = [r[0][0] / r[1][0] for r in rounds]
    scanning = [r[2][0] / r[1][0] for r in rounds]
    print("ratio to the bare window (whole process), median (lowest to highest):")
    print(f"  linked / bare      {spread(linked)}")
    print(f"  scanning / bare    {spread(scanning)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
