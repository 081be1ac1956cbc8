"""The layout editor as its user meets it: a window showing a layout with the tool box
docked beside it (the test host, layout_editor_host), on a display of its own, driven with
real X input (xdotool). The host reports what it shows in a state file; every step waits
on that, never on a fixed pause. Screenshots go to the artifacts folder."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from zrv51e2e import VirtualDisplay, artifacts_folder, wait_for_input, wait_until

LAYOUT = (Path(__file__).resolve().parent / "edited-layout.xml").read_text()


def host_path():
    return os.environ.get("ZRV51_EDITOR_HOST") or str(Path(__file__).resolve().parents[2] / "build" / "tests"
                                                      / "layout_editor" / "layout_editor_host")


class HostRun:
    """One run of the test host on a display of its own, with a home folder of its own
    (the tool box keeps its properties file there)."""

    def __init__(self, test):
        self.test = test
        self.display = VirtualDisplay().start()
        test.addCleanup(self.display.stop)
        self.home = Path(tempfile.mkdtemp(prefix="layout-editor-e2e-"))
        test.addCleanup(shutil.rmtree, self.home, True)
        layout = self.home / "layout.xml"
        layout.write_text(LAYOUT)
        self.state_file = self.home / "state.txt"
        env = dict(os.environ, DISPLAY=self.display.name, HOME=str(self.home),
                   XDG_CONFIG_HOME=str(self.home / ".config"))
        self.log = open(artifacts_folder() / f"{test.id().split('.')[-1]}-host.log", "wb")
        test.addCleanup(self.log.close)
        self.process = subprocess.Popen([host_path(), str(layout), str(self.state_file)], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        test.addCleanup(self._stop)
        self.wait_for(lambda s: "toolbox" in s and "row.root" in s, "the host with its tool box")

    def _stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # -- what the host shows ------------------------------------------------------------
    def state(self):
        try:
            text = self.state_file.read_text()
        except FileNotFoundError:
            return {}
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def wait_for(self, condition, what, timeout=15):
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

    def node(self, node_id, state=None):
        """The attributes of a node of the shown layout, by id (None when it is not there)."""
        layout = (state or self.state()).get("layout", "")
        match = re.search(r'<(\w+)((?:\s+[\w-]+="[^"]*")*?\s+id="%s"(?:\s+[\w-]+="[^"]*")*)\s*/?>' % re.escape(node_id),
                          layout)
        if not match:
            return None
        return dict(re.findall(r'([\w-]+)="([^"]*)"', match.group(2)), element=match.group(1))

    # -- real input -------------------------------------------------------------------
    # Each step waits until the host has handled it (its "pointer" and "pointerReleases"),
    # nudging a still pointer as the program's tests do (see zrv51e2e.NUDGE_AFTER).
    def _on_host(self, x, y):
        state = self.state()
        return any(left <= x < left + w and top <= y < top + h
                   for left, top, w, h in (self.rect(key, state) for key in ("toolbox", "window") if key in state))

    def _releases(self):
        return int(self.state().get("pointerReleases") or 0)

    def _wait_handled(self, handled, x, y, what):
        nudge = lambda: self.display.run("xdotool", "mousemove", "--sync", str(x - 1), str(y),
                                         "mousemove", "--sync", str(x), str(y))
        wait_for_input(handled, nudge, what, lambda: f"; it shows {self.state()}")

    def move(self, x, y):
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))
        if self._on_host(x, y):
            self._wait_handled(lambda: self.state().get("pointer") == f"{x},{y}", x, y, f"the move to {x}, {y}")

    def _release(self, x, y, command):
        before = self._releases()
        self.display.run("xdotool", command, "1")
        if self._on_host(x, y):
            self._wait_handled(lambda: self._releases() > before, x, y, f"the release at {x}, {y}")

    def click(self, point):
        self.move(*point)
        self._release(*point, "click")

    def drag(self, start, end, steps=12):
        """Presses at start, moves in steps to end and releases there."""
        self.move(*start)
        self.display.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            self.move(round(start[0] + (end[0] - start[0]) * i / steps),
                      round(start[1] + (end[1] - start[1]) * i / steps))
        self._release(*end, "mouseup")

    def drag_and_drop(self, start, end):
        """A drag of the tool box's drag and drop (palette or tree rows), over once its
        drag image is gone: a new drag from the same source cannot start before that, so
        the user's next drag comes after it."""
        ended = int(self.state()["dragsEnded"])
        self.drag(start, end)
        self.wait_for(lambda s: int(s["dragsEnded"]) > ended, "the drag to end")

    def screenshot(self, name):
        """Saves the tool box and the window as artifacts/NAME.png (for looking at, not
        read back: decoding a whole screen in Python takes seconds)."""
        state = self.state()
        boxes = [self.rect(key, state) for key in ("toolbox", "window") if key in state]
        left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
        right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
        path = artifacts_folder() / f"{name}.png"
        self.display.run("import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                         "+repage", f"png24:{path}")
        return path

    def click_until(self, point, condition, what, attempts=3):
        """Clicks until the host shows what the click is for; only for clicks whose
        repetition does no harm (selecting, switching to a state). Now and then a click
        right after one in the other window gets no reaction on a bare X server."""
        for attempt in range(attempts):
            self.click(point)
            try:
                return self.wait_for(condition, what, timeout=4 if attempt + 1 < attempts else 15)
            except TimeoutError:
                if attempt + 1 == attempts:
                    raise

    def select(self, item_id, point=None):
        return self.click_until(point or self.centre("item." + item_id), lambda s: s["selected"] == item_id,
                                f"{item_id} selected")

    def switch_edit_on(self):
        self.click_until(self.centre("button.Edit"), lambda s: s["edit"] == "1", "edit mode")


class LayoutEditorTest(unittest.TestCase):

    def test_tool_box_docks_left_of_the_edited_window(self):
        host = HostRun(self)
        state = host.wait_for(lambda s: host.rect("toolbox", s)[0] == host.rect("window", s)[0] - 280,
                              "the tool box docked left")
        wx, wy, ww, wh = host.rect("window", state)
        self.assertEqual(host.rect("toolbox", state), (wx - 280, wy, 280, round(wh * 0.9)))
        host.screenshot("editor-docked")

    def test_edit_mode_selects_drags_and_undoes(self):
        host = HostRun(self)
        gain_before = host.state()["value.gain"]

        # Out of edit mode a click operates the widget.
        gx, gy, gw, gh = host.rect("item.gain")
        host.click((gx + 3 * gw // 4, gy + gh // 2))
        host.wait_for(lambda s: s["value.gain"] != gain_before, "the slider to follow the click")
        gain_value = host.state()["value.gain"]

        # In edit mode it selects the item instead.
        host.switch_edit_on()
        host.select("gain", (gx + gw // 5, gy + gh // 2))
        self.assertEqual(host.state()["value.gain"], gain_value)

        # A selected item in a "contents" view drags; its pixels stay pixels.
        state = host.select("pixels")
        before = host.rect("item.pixels", state)
        host.screenshot("editor-selected")
        start = host.centre("item.pixels", state)
        host.drag(start, (start[0] + 30, start[1] + 20))
        state = host.wait_for(lambda s: host.node("pixels", s).get("pos-x") == "130"
                              and host.node("pixels", s).get("pos-y") == "120", "the label moved")
        self.assertEqual(host.rect("item.pixels", state), (before[0] + 30, before[1] + 20, before[2], before[3]))
        self.assertEqual(host.node("pixels", state)["pos-width"], "80")
        host.screenshot("editor-dragged")

        # One undoable change. (A harmless first press in the tool box, see click_until.)
        host.click_until(host.centre("palette.View"), lambda s: s["paletteSelected"] == "View",
                         "the palette row selected")
        host.click(host.centre("button.Undo"))
        state = host.wait_for(lambda s: host.node("pixels", s).get("pos-x") == "100", "the move undone")
        self.assertEqual(host.node("pixels", state)["pos-y"], "100")
        self.assertEqual(host.rect("item.pixels", state), before)


if __name__ == "__main__":
    unittest.main()
