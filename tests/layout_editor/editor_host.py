"""A run of one of the layout editor's test hosts (layout_editor_host, plugin_editor_host)
on a display of its own, with a home folder of its own (the tool box keeps its properties
file there), driven with real X input (xdotool).

The host reports what it shows in a state file, "key=value" lines: screen rectangles as
"x y w h", the windows it shows ("windows"), the pointer's last handled position
("pointer"), the number of handled button releases ("pointerReleases") and, while a text
editor has the keyboard focus, the row it belongs to ("focus") and its text ("focusText").
Every step waits on that, never on a fixed pause."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from zrv51e2e import VirtualDisplay, artifacts_folder, end_process, wait_for_input, wait_until


class EditorHost:
    def __init__(self, test, host, files, arguments, ready, what):
        """Writes FILES (name: text) into the run's home folder, starts HOST with the paths
        of ARGUMENTS (names of files in that folder) and waits until READY(state) holds.
        The state file is "state.txt" there."""
        self.display = VirtualDisplay().start()
        test.addCleanup(self.display.stop)
        self._pointer = None
        self.home = Path(tempfile.mkdtemp(prefix="layout-editor-e2e-"))
        test.addCleanup(shutil.rmtree, self.home, True)
        for name, text in files.items():
            (self.home / name).write_text(text)
        self.state_file = self.home / "state.txt"
        env = dict(os.environ, DISPLAY=self.display.name, HOME=str(self.home),
                   XDG_CONFIG_HOME=str(self.home / ".config"))
        self.log = open(artifacts_folder() / f"{test.id().split('.')[-1]}-host.log", "wb")
        test.addCleanup(self.log.close)
        # Run in the home folder: a file dialog without a location starts in the working
        # folder, and nothing the host does may write beside the tests.
        self.process = subprocess.Popen([host] + [str(self.home / name) for name in arguments], env=env,
                                        cwd=self.home, stdout=self.log, stderr=subprocess.STDOUT)
        test.addCleanup(self._stop)
        self.wait_for(ready, what)

    def _stop(self):
        end_process(self.process, 10)

    # -- what the host shows ------------------------------------------------------------
    def state(self):
        try:
            text = self.state_file.read_text()
        except FileNotFoundError:
            return {}
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def wait_for(self, condition, what, timeout=20):
        def check():
            if self.process.poll() is not None:
                raise RuntimeError(f"the host exited ({self.process.returncode})")
            state = self.state()
            return state if state and condition(state) else None
        try:
            return wait_until(check, timeout, what=what)
        except TimeoutError as e:
            raise TimeoutError(f"{e}; it shows {self.state()}") from None

    def rect(self, key, state=None):
        return tuple(int(v) for v in (state or self.state())[key].split())

    def centre(self, key, state=None):
        x, y, w, h = self.rect(key, state)
        return x + w // 2, y + h // 2

    def windows(self, state=None):
        text = (state or self.state()).get("windows", "")
        return [tuple(int(v) for v in rect.split()) for rect in text.split(";") if rect]

    def screenshot(self, name):
        """Saves the host's windows as artifacts/NAME.png (for looking at, not read back:
        decoding a whole screen in Python takes seconds)."""
        boxes = self.windows()
        left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
        right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
        path = artifacts_folder() / f"{name}.png"
        self.display.run("import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                         "+repage", f"png24:{path}")
        return path

    # -- real input -------------------------------------------------------------------
    # Each step waits until the host has handled it (its "pointer" and "pointerReleases"),
    # nudging a still pointer as the program's tests do (see zrv51e2e.NUDGE_AFTER).
    def _on_host(self, x, y):
        return any(left <= x < left + w and top <= y < top + h for left, top, w, h in self.windows())

    def _releases(self):
        return int(self.state().get("pointerReleases") or 0)

    def _wait_handled(self, handled, x, y, what):
        nudge = lambda: self.display.run("xdotool", "mousemove", "--sync", str(x - 1), str(y),
                                         "mousemove", "--sync", str(x), str(y))
        wait_for_input(handled, nudge, what, lambda: f"; it shows {self.state()}")

    def move(self, x, y):
        # Only this run moves the pointer on its display; xdotool's --sync would wait
        # for ever for a move to where the pointer already is.
        if self._pointer != (x, y):
            self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))
            self._pointer = (x, y)
        if self._on_host(x, y):
            self._wait_handled(lambda: self.state().get("pointer") == f"{x},{y}", x, y, f"the move to {x}, {y}")

    def _release(self, x, y, command):
        before = self._releases()
        self.display.run("xdotool", command, "1")
        if self._on_host(x, y):
            self._wait_handled(lambda: self._releases() > before, x, y, f"the release at {x}, {y}")

    def click(self, point):
        """A click, over once the host has handled its release."""
        self.move(*point)
        self._release(*point, "click")

    def wheel_down(self, point):
        """One step of the mouse wheel down over POINT (the scrolled view's answer is for
        the caller to wait on)."""
        self.move(*point)
        self.display.run("xdotool", "click", "5")

    def drag(self, start, end, steps=12):
        """Presses at start, moves in steps to end and releases there."""
        self.move(*start)
        self.display.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            self.move(round(start[0] + (end[0] - start[0]) * i / steps),
                      round(start[1] + (end[1] - start[1]) * i / steps))
        self._release(*end, "mouseup")

    def key(self, keys, handled, what):
        """Presses KEYS (xdotool key names, such as "Delete" or "ctrl+z") once, and waits
        until handled(state) holds, nudging the pointer while it does not (the key may sit
        unread until the next X event). Keys are never pressed again: a second undo or
        delete is another edit."""
        self.display.run("xdotool", "key", "--clearmodifiers", keys)
        x, y = self._pointer
        self._wait_handled(lambda: handled(self.state()), x, y, what)
        return self.state()

    def choose(self, entry, what):
        """Clicks the entry of the menu that shows, and returns the state once the menu is
        gone. The framework's menu ignores a release too soon after it opened; only then,
        while the entry still shows after its release was handled, is the click repeated
        (it lands on the same entry)."""
        for attempt in range(5):
            self.click(self.centre("menu." + entry))
            state = self.state()
            if "menu." + entry not in state:
                return state
        raise TimeoutError(f"the menu entry {entry!r} never took a click ({what}); it shows {self.state()}")

    def click_until(self, point, condition, what, attempts=3):
        """Clicks until the host shows what the click is for; only for clicks whose
        repetition does no harm (selecting, switching to a state). A click is repeated
        only when the host has handled it and still does not show its effect: now and
        then a click right after one in another window gets no reaction on a bare X
        server."""
        for attempt in range(attempts):
            self.click(point)
            try:
                return self.wait_for(condition, what, timeout=4 if attempt + 1 < attempts else 15)
            except TimeoutError:
                if attempt + 1 == attempts:
                    raise

    def type_into(self, row, point, text):
        """Clicks the text row ROW (at POINT) and types TEXT over what it holds, then
        Return: each key goes once the host shows the one before it taken."""
        self.click_until(point, lambda s: s.get("focus") == row and s.get("focusWindow") == "1",
                         f"the {row} row's text editor focused")
        self.display.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
        self.wait_for(lambda s: s.get("focus") == row, f"the {row} row still focused")
        self.display.run("xdotool", "type", "--delay", "0", text)
        self.wait_for(lambda s: s.get("focusText") == text, f"{text!r} typed into the {row} row")
        self.display.run("xdotool", "key", "Return")
