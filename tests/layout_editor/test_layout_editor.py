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

from zrv51e2e import VirtualDisplay, artifacts_folder, wait_until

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
    def move(self, x, y):
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))

    def click(self, point):
        self.move(*point)
        self.display.run("xdotool", "click", "1")

    def drag(self, start, end, steps=12):
        self.move(*start)
        self.display.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            self.move(round(start[0] + (end[0] - start[0]) * i / steps),
                      round(start[1] + (end[1] - start[1]) * i / steps))
        self.display.run("xdotool", "mouseup", "1")

    def screenshot(self, name):
        return self.display.screenshot(name)

    def switch_edit_on(self):
        self.click(self.centre("button.Edit"))
        self.wait_for(lambda s: s["edit"] == "1", "edit mode")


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
        host.click((gx + gw // 5, gy + gh // 2))
        host.wait_for(lambda s: s["selected"] == "gain", "the slider selected")
        self.assertEqual(host.state()["value.gain"], gain_value)

        # A selected item in a "contents" view drags; its pixels stay pixels.
        host.click(host.centre("item.pixels"))
        state = host.wait_for(lambda s: s["selected"] == "pixels", "the label selected")
        before = host.rect("item.pixels", state)
        host.screenshot("editor-selected")
        start = host.centre("item.pixels", state)
        host.drag(start, (start[0] + 30, start[1] + 20))
        state = host.wait_for(lambda s: host.node("pixels", s).get("pos-x") == "130"
                              and host.node("pixels", s).get("pos-y") == "120", "the label moved")
        self.assertEqual(host.rect("item.pixels", state), (before[0] + 30, before[1] + 20, before[2], before[3]))
        self.assertEqual(host.node("pixels", state)["pos-width"], "80")
        host.screenshot("editor-dragged")

        # One undoable change.
        host.click(host.centre("button.Undo"))
        state = host.wait_for(lambda s: host.node("pixels", s).get("pos-x") == "100", "the move undone")
        self.assertEqual(host.node("pixels", state)["pos-y"], "100")
        self.assertEqual(host.rect("item.pixels", state), before)

        # An item in a flexbox gets no frame: dragging it moves nothing.
        host.click(host.centre("item.inflex"))
        state = host.wait_for(lambda s: s["selected"] == "inflex", "the flex item selected")
        before = host.rect("item.inflex", state)
        layout_before = state["layout"]
        start = host.centre("item.inflex", state)
        host.drag(start, (start[0] + 10, start[1] + 15))
        host.click(host.centre("item.deep"))   # a later step, so the drop is over
        state = host.wait_for(lambda s: s["selected"] == "deep", "the deep label selected")
        self.assertEqual(host.rect("item.inflex", state), before)
        self.assertEqual(state["layout"], layout_before)

    def test_palette_and_tree_drops(self):
        host = HostRun(self)
        host.switch_edit_on()

        # Selecting a nested item opens its rows in the tree.
        host.click(host.centre("item.deep"))
        state = host.wait_for(lambda s: s["selected"] == "deep" and "row.deep" in s and "row.flex" in s,
                              "the tree opened down to the deep label")

        # A palette entry dropped onto a "View" row inserts an empty node of its type.
        host.drag(host.centre("palette.ComboBox", state), host.centre("row.flex", state))
        state = host.wait_for(lambda s: "<ComboBox/>" in s["layout"], "the new combo box in the layout")
        self.assertRegex(state["layout"], r'<View id="flex"[^>]*>.*<ComboBox/>.*</View>')
        host.screenshot("editor-palette-drop")

        host.click(host.centre("button.Undo"))
        state = host.wait_for(lambda s: "<ComboBox/>" not in s["layout"], "the inserted combo box undone")

        # A row dragged onto a view row inside it changes nothing ...
        layout_before = state["layout"]
        host.drag(host.centre("row.panel", state), host.centre("row.inner", state))
        state = host.wait_for(lambda s: s["selected"] == "panel", "the panel row selected")
        host.click(host.centre("item.gain"))   # a later step, so the drop is over
        state = host.wait_for(lambda s: s["selected"] == "gain", "the slider selected")
        self.assertEqual(state["layout"], layout_before)
        self.assertIn("row.deep", state)

        # ... and onto another view row moves the node there (selected first, so that the
        # press that starts the drag does not rebuild the properties editor).
        host.click(host.centre("row.pixels", state))
        state = host.wait_for(lambda s: s["selected"] == "pixels", "the label row selected")
        host.drag(host.centre("row.pixels", state), host.centre("row.flex", state))
        state = host.wait_for(lambda s: re.search(r'<View id="flex"[^>]*>.*id="pixels".*</View>', s["layout"]),
                              "the label moved into the flex view")
        self.assertIsNotNone(host.node("pixels", state))
        host.screenshot("editor-tree-move")


if __name__ == "__main__":
    unittest.main()
