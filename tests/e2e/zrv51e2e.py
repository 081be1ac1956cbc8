"""End-to-end harness: runs the shipped program the way a user meets it.

Every run gets an X server of its own (Xvfb, display number picked by the server), a
home folder of its own (the single-instance lock and the settings live there) and, when
the simulated ZRV51 is built, the simulated device in place of the HID library. Input
goes in as real X events (xdotool); what the user sees comes back as screenshots
(ImageMagick's import), readable pixel by pixel.

    from zrv51e2e import VirtualDisplay, Program

    with VirtualDisplay() as display, Program(display) as program:
        window = program.wait_for_window()
        window.click(40, 22)                      # window-relative, real X events
        shot = window.screenshot("after-click")   # saved under the artifacts folder
        r, g, b = shot.pixel(10, 10)

The framework's single-instance lock is machine-wide on Linux (/var/tmp/juceAppLock_<name>),
so a run started while any other copy of the program is up would exit at once. Where it
can (as root, with util-linux's unshare), each run therefore gets a private /var/tmp kept
in its home folder: runs that share a home share the lock, as one user's starts do, and
nothing else on the machine interferes. Otherwise runs see each other.

Every start also unpacks the updater into the folder next to the executable, so each
test process runs a private copy of the program in a temporary folder of its own
(app_path): test processes running side by side (ctest -j) never share that folder.

Input and waiting: every step that follows a user action waits on what the program
shows, never on a fixed pause, since test machines are busy. With the program's
visible-state report attached (Window.report), a move of the pointer returns once the
program has handled it and a click once the program has handled its release; checks of
pixels poll screenshots until they hold (Window.screenshot_when) or until the picture
stops changing (Window.settled_screenshot). A check of what a quick run of input does
(one send after a debounce) sends it while the program is held (Program.input_in_one_batch),
so that a loaded machine cannot spread its handling out; a program slow to see input is
woken with a pointer nudge or, where moving the pointer would disturb what it checks (a
drag), with an X event that moves nothing (Window.wake).

Settings (environment): ZRV51_APP, the program as built (default build/bin/...);
ZRV51_SIM_LIBRARY, the simulated device (default build/sim/libzrv51sim.so);
ZRV51_E2E_ARTIFACTS, where screenshots and logs go (default build/e2e-artifacts);
ZRV51_E2E_TIME_SCALE, how many times longer every wait may take (default 1; the sanitizer
builds, which slow the program down several times, set it).
Standard library only; run it with Debian's /usr/bin/python3.
"""

import atexit
import contextlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WINDOW_TITLE = "ZRV51 Noise Cancellation Tool"


def built_app_path():
    """The program as the build made it (ZRV51_APP)."""
    return Path(os.environ.get("ZRV51_APP") or ROOT / "build" / "bin" / WINDOW_TITLE)


_installation = None


def app_path():
    """The program this test process starts: a private copy of the built one, made at the
    first call in a folder of this process next to it and removed when it exits. Every
    start unpacks the updater into the folder next to the executable (ZRV51/pack), so
    test processes running side by side would otherwise rewrite each other's updater;
    the starts of one process share their copy, as one installation's starts do."""
    global _installation
    if _installation is None:
        built = built_app_path()
        if not built.is_file():
            raise FileNotFoundError(f"the program is not built: {built}")
        # Beside the built one, so that it is a hard link (one file system) and not a
        # copy of a large binary in a temporary folder that may be small.
        folder = Path(tempfile.mkdtemp(prefix="zrv51-e2e-install-", dir=built.parent))
        atexit.register(shutil.rmtree, folder, ignore_errors=True)
        copy = folder / built.name
        try:
            os.link(built, copy)
        except OSError:
            shutil.copy2(built, copy)
        _installation = copy
    return _installation


def sim_library_path():
    return Path(os.environ.get("ZRV51_SIM_LIBRARY") or ROOT / "build" / "sim" / "libzrv51sim.so")


def artifacts_folder():
    folder = Path(os.environ.get("ZRV51_E2E_ARTIFACTS") or ROOT / "build" / "e2e-artifacts")
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def time_scale():
    """How many times longer than on a plain build the program may take for anything."""
    return max(1.0, float(os.environ.get("ZRV51_E2E_TIME_SCALE") or 1))


def sanitizer_runtime(program):
    """The sanitizer runtime that program links, if it is a sanitizer build, else None.
    A library preloaded into such a program must come after it in the preload list."""
    try:
        listing = subprocess.run(["ldd", str(program)], capture_output=True, text=True, timeout=30).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    for line in listing.splitlines():
        name, _, rest = line.strip().partition(" => ")
        if name.startswith(("libasan.so", "libtsan.so")) and rest:
            return rest.split()[0]
    return None


# What a sanitizer prints when it finds a fault, and what a debug build of the framework
# prints when one of its rules is broken or objects are still alive at exit.
FAULT_REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: ThreadSanitizer",
                      "ThreadSanitizer: reported", "runtime error: ",
                      "JUCE Assertion failure", "Leaked objects detected")


def fault_reports(output):
    """The lines of a program's output in which a sanitizer or the framework reported a fault."""
    return [line for line in output.splitlines() if any(mark in line for mark in FAULT_REPORT_MARKS)]


# How long a step waits for the program to handle an input event. Generous: the wait ends
# as soon as the program has handled it, and a busy machine can take seconds.
INPUT_TIMEOUT = 20

# After this long without the program handling an input event, the pointer is nudged.
# The framework's X11 event loop handles events when the X connection becomes readable;
# events that Xlib has already read into its queue during a synchronous call of the
# program (a pointer query, a repaint's sync) wait there until the next X event arrives.
# A user's hand is never still, so the next event comes at once; a test's pointer is
# still, so it gets a small move (one pixel and back), which wakes the loop and lets the
# program handle what it has already received. It never replaces a lost event: a click
# the program did not receive is not handled because of a nudge.
NUDGE_AFTER = 3


def wait_until(condition, timeout, interval=0.05, what="condition"):
    """Polls condition() until it gives something true, and returns that; raises on timeout.
    The time-out is stretched by time_scale()."""
    timeout *= time_scale()
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def wait_for_input(handled, nudge, what, on_timeout=None):
    """Waits until handled() holds after an input event, nudging the pointer (nudge())
    each NUDGE_AFTER seconds it does not, up to INPUT_TIMEOUT in all: a nudge's own events
    can be read into Xlib's queue by a synchronous call too. On time-out, on_timeout() may
    add to the error's text (what the program shows)."""
    deadline = time.monotonic() + INPUT_TIMEOUT * time_scale()
    nudges = 0
    while True:
        try:
            wait_until(handled, min(NUDGE_AFTER, max(deadline - time.monotonic(), 0.1) / time_scale()), what=what)
            return
        except TimeoutError:
            if time.monotonic() >= deadline:
                message = f"timed out after {nudges} nudges waiting for the program to handle {what}"
                raise TimeoutError(f"{message}{on_timeout() if on_timeout else ''}") from None
        nudges += 1
        print(f"(nudged the pointer waiting for {what})", file=sys.stderr, flush=True)
        nudge()


def end_process(process, timeout):
    """Ends a child process: SIGTERM, and SIGKILL if it has not ended within timeout seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# ---------------------------------------------------------------------------------------
class VirtualDisplay:
    """An Xvfb server of its own; `name` is its display (":N").

    window_manager=True also runs a small window manager (openbox) on it, as a desktop
    has one: windows can then be minimised, restored and given the focus the way a
    user's desktop does it. Without it nothing iconifies a window.
    """

    def __init__(self, width=1280, height=1024, depth=24, window_manager=False):
        self.size = (width, height)
        self.depth = depth
        self.process = None
        self.name = None
        self.window_manager = window_manager
        self.wm_process = None

    def start(self):
        read_end, write_end = os.pipe()
        width, height = self.size
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{self.depth}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        if self.window_manager:
            self._start_window_manager()
        return self

    def _start_window_manager(self):
        if not shutil.which("openbox"):
            raise FileNotFoundError("openbox is not installed (scripts/setup installs it)")
        self.wm_process = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.name),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A running manager announces itself on the root window.
        wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                   10, what="the window manager")

    def stop(self):
        # The window manager first: it is a client of the server.
        for attribute in ("wm_process", "process"):
            process = getattr(self, attribute)
            if process is not None:
                end_process(process, 5)
                setattr(self, attribute, None)

    def env(self):
        return {"DISPLAY": self.name}

    def run(self, *command, check=True, timeout=30):
        """Runs an X client (xdotool, import ...) on this display; gives its standard output.
        ImageMagick runs on one thread: its thread team, each waiting for the slowest,
        takes many times longer for a screenshot on a loaded machine."""
        env = dict(os.environ, DISPLAY=self.name, MAGICK_THREAD_LIMIT="1")
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError(f"{command[0]} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def screenshot(self, name):
        """The whole screen as a Screenshot, also saved as artifacts/NAME.png."""
        path = artifacts_folder() / f"{name}.png"
        self.run("import", "-window", "root", f"png24:{path}")
        return Screenshot(path)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


# ---------------------------------------------------------------------------------------
class Program:
    """One run of the program on a display, with a home folder of its own.

    simulated: None uses the simulated ZRV51 when it is built, True requires it, False
    runs against the real HID library. sim_state, sim_trace and sim_control become the
    simulator's ZRV51_SIM_STATE, ZRV51_SIM_TRACE and ZRV51_SIM_CONTROL. home: reuse a
    folder (a second run of the same user); by default a new one is made and removed.
    """

    def __init__(self, display, home=None, simulated=None, sim_state=None, sim_trace=None,
                 sim_control=None, env=None, args=(), name="program"):
        self.display = display
        self.own_home = home is None
        self.home = Path(home) if home else Path(tempfile.mkdtemp(prefix="zrv51-e2e-home-"))
        self.name = name
        self.args = list(args)
        self.extra_env = dict(env or {})
        self.simulated = simulated
        self.sim_settings = {"ZRV51_SIM_STATE": sim_state, "ZRV51_SIM_TRACE": sim_trace,
                             "ZRV51_SIM_CONTROL": sim_control}
        self.process = None
        self.faults_checked = False
        self.log_path = artifacts_folder() / f"{name}.log"

    @property
    def config_folder(self):
        """The roaming application-data folder of this run (settings, progress file)."""
        return self.home / ".config"

    def _environment(self):
        env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "DISPLAY")}
        env.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.config_folder), DISPLAY=self.display.name)
        library = sim_library_path()
        use_sim = library.exists() if self.simulated is None else self.simulated
        if use_sim:
            if not library.exists():
                raise FileNotFoundError(f"the simulated ZRV51 is not built: {library}")
            runtime = sanitizer_runtime(app_path())
            env["LD_PRELOAD"] = f"{runtime}:{library}" if runtime else str(library)
            env.update({k: str(v) for k, v in self.sim_settings.items() if v is not None})
        self.uses_simulator = use_sim
        env.update(self.extra_env)
        return env

    def _command(self):
        command = [str(app_path()), *self.args]
        if os.geteuid() == 0 and shutil.which("unshare"):
            # A mount namespace of its own with /var/tmp bound to a folder of the home: the
            # single-instance lock then belongs to this home only. The shell execs the
            # program, so the process started here is the program itself.
            lock_folder = self.home / ".var-tmp"
            lock_folder.mkdir(exist_ok=True)
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" /var/tmp && exec "$@"', str(lock_folder), *command]
        return command

    def start(self):
        self.config_folder.mkdir(parents=True, exist_ok=True)
        self._log = open(self.log_path, "wb")
        self.faults_checked = False
        self.process = subprocess.Popen(self._command(), env=self._environment(),
                                        stdout=self._log, stderr=subprocess.STDOUT)
        return self

    def is_running(self):
        return self.process is not None and self.process.poll() is None

    def wait(self, timeout):
        """Waits for the program to exit; gives its exit code (raises on timeout)."""
        return self.process.wait(timeout)

    @contextlib.contextmanager
    def input_in_one_batch(self):
        """Holds the program (SIGSTOP) while the block sends input and lets it go on
        (SIGCONT) after it. What the X server sends the program meanwhile waits in its
        connection, and the program takes all of it in one go when it goes on, before any
        of its timers or paints: input that comes faster than the program handles it, as
        from a quick hand on a busy machine. For checks of what a quick run of input does
        (one send after a debounce) that must not depend on how far apart a loaded
        machine happens to handle the events. Block only X input inside: nothing that
        waits for the program."""
        os.kill(self.process.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self.process.pid, signal.SIGCONT)

    def output(self):
        """Everything the program wrote to standard output and error so far."""
        self._log.flush()
        return self.log_path.read_text(errors="replace")

    def wait_for_window(self, title=WINDOW_TITLE, timeout=20, settle=0.75):
        """The program's visible top-level window, once it is mapped and stays the same
        window for `settle` seconds (the framework may replace a window just after
        showing it, for instance when it becomes non-opaque)."""
        def find():
            if not self.is_running():
                hint = ("\n(exit code 0 before any window: another instance of the program is probably "
                        "running on this machine)") if self.process.returncode == 0 else ""
                raise RuntimeError(f"the program exited ({self.process.returncode}):\n{self.output()}{hint}")
            ids = self.visible_windows(title)
            if not ids:
                return None
            time.sleep(settle * time_scale())
            return ids[0] if self.visible_windows(title) == ids else None
        window_id = wait_until(find, timeout, interval=0.1, what=f"the window \"{title}\"")
        return Window(self.display, window_id)

    def visible_windows(self, title=WINDOW_TITLE):
        return self.display.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$", check=False).split()

    def stop(self, timeout=10):
        """Ends the program (SIGTERM, then SIGKILL) and gives its exit code."""
        if self.process is None:
            return None
        end_process(self.process, timeout * time_scale())
        self._log.close()
        if not self.faults_checked:
            # Once per run: what a sanitizer or the framework reported fails the test.
            self.faults_checked = True
            reports = fault_reports(self.log_path.read_text(errors="replace"))
            if reports:
                raise AssertionError(f"the program reported faults in {self.log_path}:\n" + "\n".join(reports))
        return self.process.returncode

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        try:
            self.stop()
        finally:
            if self.own_home:
                shutil.rmtree(self.home, ignore_errors=True)


# ---------------------------------------------------------------------------------------
class Window:
    """A top-level window; positions are relative to its top-left corner.

    report: the program's VisibleState, when its report is on. Then move_mouse, click and
    drag wait until the program has handled the input (its "pointer" and
    "pointerReleases" keys); without it they return once the X server has the events."""

    def __init__(self, display, window_id, report=None):
        self.display = display
        self.id = window_id
        self.report = report
        self._size = None

    def title(self):
        return self.display.run("xdotool", "getwindowname", self.id).strip()

    def geometry(self):
        """(x, y, width, height) on the screen."""
        values = {}
        for line in self.display.run("xdotool", "getwindowgeometry", "--shell", self.id).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def _inside(self, x, y):
        if self._size is None:
            self._size = self.geometry()[2:]
        return 0 <= x < self._size[0] and 0 <= y < self._size[1]

    def _releases(self):
        return int(self.report.read().get("pointerReleases") or 0)

    def wake(self):
        """Sets a property of no meaning on the window: one X event for the program,
        which wakes its event loop like the pointer nudge (see NUDGE_AFTER) but moves
        nothing, so that it cannot disturb a drag or a hover in progress."""
        self.display.run("xprop", "-id", self.id, "-f", "_ZRV51_E2E_WAKE", "32c", "-set", "_ZRV51_E2E_WAKE",
                         str(time.monotonic_ns() % 1000000), check=False)

    def _nudge(self, x, y):
        self.display.run("xdotool", "mousemove", "--sync", "--window", self.id, str(x + 1 if x == 0 else x - 1), str(y),
                         "mousemove", "--sync", "--window", self.id, str(x), str(y))

    def _wait_handled(self, handled, x, y, what):
        """Waits until handled() holds, nudging the pointer at (x, y) once (see NUDGE_AFTER)."""
        def shows():
            # What the screen showed then, for whoever looks into it.
            shot = f"input-not-handled-{self.id}-{x}-{y}"
            self.display.run("import", "-window", "root", f"png24:{artifacts_folder() / shot}.png", check=False)
            return f"; it shows {self.report.read()} (screen: {shot}.png)"
        wait_for_input(handled, lambda: self._nudge(x, y), what, shows)

    def _wait_for_pointer(self, x, y):
        if self.report is not None and self._inside(x, y):
            self._wait_handled(lambda: self.report.read().get("pointer") == f"{x},{y}", x, y, f"the move to {x}, {y}")

    def _wait_for_releases(self, count, x, y, what):
        if self.report is not None:
            self._wait_handled(lambda: self._releases() >= count, x, y, what)

    def move_mouse(self, x, y):
        self.display.run("xdotool", "mousemove", "--sync", "--window", self.id, str(x), str(y))
        self._wait_for_pointer(x, y)

    def click(self, x, y, button=1, repeat=1, wait=True):
        """Clicks at a window position. wait=False for a click that may end the program:
        it only nudges the pointer (see NUDGE_AFTER) while the window is still there."""
        self.move_mouse(x, y)
        before = self._releases() if self.report is not None else 0
        self.display.run("xdotool", "click", "--repeat", str(repeat), str(button))
        if not self._inside(x, y) or self.report is None:
            return
        if wait:
            self._wait_for_releases(before + repeat, x, y, f"the click at {x}, {y}")
            return
        try:
            wait_until(lambda: self._releases() >= before + repeat, NUDGE_AFTER)
        except TimeoutError:
            if self.display.run("xdotool", "getwindowname", self.id, check=False):
                for command in (("mousemove", "--window", self.id, str(x - 1), str(y)),
                                ("mousemove", "--window", self.id, str(x), str(y))):
                    self.display.run("xdotool", *command, check=False)

    def press(self, x, y, button=1):
        self.move_mouse(x, y)
        self.display.run("xdotool", "mousedown", str(button))

    def release(self, x, y, button=1):
        self.move_mouse(x, y)
        before = self._releases() if self.report is not None else 0
        self.display.run("xdotool", "mouseup", str(button))
        self._wait_for_releases(before + 1, x, y, f"the release at {x}, {y}")

    def drag(self, start, end, steps=10, button=1):
        """Presses at start, moves in steps to end and releases there, in one go (one
        xdotool run), as quickly as a hand would."""
        before = self.send_drag(start, end, steps, button)
        self.wait_for_drag(end, before)

    def send_drag(self, start, end, steps=10, button=1):
        """The input of drag without waiting for the program to handle it (for instance
        inside Program.input_in_one_batch); gives what wait_for_drag needs."""
        before = self._releases() if self.report is not None else 0
        command = ["xdotool", "mousemove", "--sync", "--window", self.id, str(start[0]), str(start[1]),
                   "mousedown", str(button)]
        for i in range(1, steps + 1):
            command += ["mousemove", "--sync", "--window", self.id,
                        str(round(start[0] + (end[0] - start[0]) * i / steps)),
                        str(round(start[1] + (end[1] - start[1]) * i / steps))]
        command += ["mouseup", str(button)]
        self.display.run(*command)
        return before

    def wait_for_drag(self, end, releases_before):
        """Waits until the program has handled a drag sent with send_drag."""
        self._wait_for_pointer(*end)
        self._wait_for_releases(releases_before + 1, *end, "the drag's release")

    def state(self):
        """The window's ICCCM state as its window manager set it: "Normal", "Iconic",
        "Withdrawn", or "" when no manager manages it."""
        text = self.display.run("xprop", "-id", self.id, "WM_STATE", check=False)
        for line in text.splitlines():
            if "window state:" in line:
                return line.split(":", 1)[1].strip()
        return ""

    def activate(self):
        """Brings the window back and gives it the focus, as a click on its taskbar entry
        does (needs a window manager)."""
        self.display.run("xdotool", "windowactivate", "--sync", self.id)

    def key(self, *keys):
        """Key presses by X key name ("Return", "BackSpace", "ctrl+a")."""
        self.display.run("xdotool", "key", "--window", self.id, *keys)

    def type(self, text):
        self.display.run("xdotool", "type", "--delay", "20", text)

    def screenshot(self, name):
        """The window's area of the screen as a Screenshot, also saved as artifacts/NAME.png."""
        x, y, width, height = self.geometry()
        path = artifacts_folder() / f"{name}.png"
        self.display.run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                         f"png24:{path}")
        return Screenshot(path)

    def screenshot_when(self, name, condition, timeout=10):
        """Screenshots until condition(shot) holds (the program paints a moment after it
        has handled an event); gives that shot, or the last one when the time is up (it
        is stretched by time_scale()), for the caller's own check to report."""
        deadline = time.monotonic() + timeout * time_scale()
        while True:
            shot = self.screenshot(name)
            if condition(shot) or time.monotonic() > deadline:
                return shot

    def screenshots_in_background(self, name):
        """Screenshots of the window one after another in the background, from now until
        the returned function is called, which gives the distinct pictures among them in
        order (saved as artifacts/NAME-<n>.png). For a sight that lasts a moment, such as
        a toast: it is among them however late the test sees it come and go."""
        stop = threading.Event()
        shots = []

        def take():
            while not stop.is_set():
                # The window alone, as quickly as it can be had: no cropping of the screen.
                path = artifacts_folder() / f"{name}-{len(shots)}.png"
                self.display.run("import", "-window", self.id, f"png24:{path}")
                shot = Screenshot(path)
                if not shots or not shot.same_picture(shots[-1]):
                    shots.append(shot)

        thread = threading.Thread(target=take, daemon=True)
        thread.start()

        def result():
            stop.set()
            thread.join()
            return shots
        return result

    def settled_screenshot(self, name, timeout=5):
        """A screenshot once two in a row show the same picture: the program has painted
        what it handled (or when the time, stretched by time_scale(), is up). Two blank
        pictures are not that: a new window on a slow machine is blank until its first
        paint."""
        previous = self.screenshot(name)
        deadline = time.monotonic() + timeout * time_scale()
        while True:
            shot = self.screenshot(name)
            if (shot.same_picture(previous) and not shot.is_blank()) or time.monotonic() > deadline:
                return shot
            previous = shot


# ---------------------------------------------------------------------------------------
class Screenshot:
    """A PNG read back for checks: size and (r, g, b) pixels. 8-bit RGB or RGBA only,
    which is what the screenshots above are."""

    def __init__(self, path):
        self.path = Path(path)
        self.data = self.path.read_bytes()
        self._decoded = None

    def _decode(self):
        # Decoding in Python takes a while: only when pixels are asked for.
        if self._decoded is None:
            self._decoded = _read_png(self.data)
        return self._decoded

    @property
    def width(self):
        return self._decode()[0]

    @property
    def height(self):
        return self._decode()[1]

    @property
    def channels(self):
        return self._decode()[2]

    @property
    def rows(self):
        return self._decode()[3]

    def same_picture(self, other):
        """True when both hold the same pixels (their image data, not their dates)."""
        return _image_data(self.data) == _image_data(other.data)

    def is_blank(self):
        """True when the picture is one colour all over (nothing painted): its filtered
        pixel data then holds only a handful of distinct byte values."""
        return len(set(_image_data(self.data))) < 16

    def pixel(self, x, y):
        row = self.rows[y]
        i = x * self.channels
        return tuple(row[i:i + 3])

    def region_colours(self, left, top, width, height):
        """The set of distinct colours in a rectangle."""
        return {self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)}


def _image_data(data):
    """A PNG's pixel data, still filtered: equal for equal pictures."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return zlib.decompress(idat)


def _read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour_type}, interlace {interlace})")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


# ---------------------------------------------------------------------------------------
class SimTrace:
    """The simulated ZRV51's packet trace (its ZRV51_SIM_TRACE file): one line per packet,
    "<ms since the simulator started> <'>' to the device or '<' from it> <hex bytes>"."""

    def __init__(self, path):
        self.path = Path(path)

    def packets(self):
        """All packets so far as (ms, direction, hex) tuples, in order."""
        try:
            lines = self.path.read_text().splitlines()
        except FileNotFoundError:
            return []
        packets = []
        for line in lines:
            ms, _, rest = line.partition(" ")
            direction, _, hex_bytes = rest.partition(" ")
            if ms.isdigit() and direction in (">", "<"):
                packets.append((int(ms), direction, hex_bytes.strip()))
        return packets

    def to_device(self, start=0):
        """(ms, hex) of the packets the program wrote, from the start-th of them on."""
        return [(ms, hex_bytes) for ms, direction, hex_bytes in self.packets() if direction == ">"][start:]


class SimControl:
    """The simulated ZRV51's control file (its ZRV51_SIM_CONTROL): the simulator follows it
    like "tail -f", so each line appended is run once ("plug", "unplug", "report <hex>",
    "set nc=0,gain=20", ...)."""

    def __init__(self, path):
        self.path = Path(path)
        self.path.write_text("")

    def send(self, line):
        with open(self.path, "a") as f:
            f.write(line + "\n")


class VisibleState:
    """What the program reports it shows (its ZRV51_VISIBLE_STATE file, a test hook that is
    off unless that variable names a file): "key=value" lines such as status=Linked,
    firmware=Firmware 1.0.9, noiseCancelling=on, toast=..., rewritten when they change."""

    def __init__(self, path):
        self.path = Path(path)

    def read(self):
        try:
            text = self.path.read_text()
        except FileNotFoundError:
            return {}
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def wait_for(self, timeout=10, **expected):
        """Waits until every given key shows its value; gives the whole state then."""
        def matches():
            state = self.read()
            return state if all(state.get(k) == v for k, v in expected.items()) else None
        try:
            return wait_until(matches, timeout, what=f"the window to show {expected}")
        except TimeoutError as e:
            raise TimeoutError(f"{e}; it shows {self.read()}") from None

    def watch_for(self, timeout=10, **expected):
        """wait_for in the background, for timing a change while the test looks at the
        screen meanwhile; gives a function that waits for the end and returns the
        time.monotonic() at which the state was seen (or raises what the wait raised)."""
        outcome = {}

        def watch():
            try:
                self.wait_for(timeout, **expected)
                outcome["at"] = time.monotonic()
            except Exception as e:      # handed to the caller
                outcome["error"] = e

        thread = threading.Thread(target=watch, daemon=True)
        thread.start()

        def result():
            thread.join()
            if "error" in outcome:
                raise outcome["error"]
            return outcome["at"]
        return result
