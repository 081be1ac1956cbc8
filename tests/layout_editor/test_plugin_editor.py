"""The plug-in editor as a designer meets it: a small host (plugin_editor_host) shows the
editor of a test processor with the tool box beside it, on a display of its own, driven
with real X input. An item is selected in the GUI tree, its colour is picked in the colour
panel and its flex-grow typed into the properties editor; the layout follows; the state
is saved, the editor closed and opened again, and the changes are still there; a new
processor given the saved state opens its editor at the saved size."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from zrv51e2e import VirtualDisplay, artifacts_folder, wait_until

LAYOUT = """<layout>
  <View id="root" width="500" height="900" display="flexbox" flex-direction="row">
    <Label id="box" text="box" background-color="ff303030"/>
    <Label id="other" text="other"/>
  </View>
</layout>
"""


def host_path():
    return os.environ.get("ZRV51_PLUGIN_HOST") or str(Path(__file__).resolve().parents[2] / "build" / "tests"
                                                      / "layout_editor" / "plugin_editor_host")


class PluginHost:
    def __init__(self, test):
        self.display = VirtualDisplay().start()
        test.addCleanup(self.display.stop)
        self.home = Path(tempfile.mkdtemp(prefix="plugin-editor-e2e-"))
        test.addCleanup(shutil.rmtree, self.home, True)
        layout = self.home / "layout.xml"
        layout.write_text(LAYOUT)
        self.state_file = self.home / "state.txt"
        self.commands = self.home / "commands.txt"
        self.commands.write_text("")
        env = dict(os.environ, DISPLAY=self.display.name, HOME=str(self.home),
                   XDG_CONFIG_HOME=str(self.home / ".config"))
        self.log = open(artifacts_folder() / f"{test.id().split('.')[-1]}-host.log", "wb")
        test.addCleanup(self.log.close)
        self.process = subprocess.Popen([host_path(), str(layout), str(self.state_file), str(self.commands)],
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)
        test.addCleanup(self.stop)
        self.wait_for(lambda s: "toolbox" in s and "button.Edit" in s, "the editor with its tool box")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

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

    def box(self, state=None):
        layout = (state or self.state()).get("layout", "")
        match = re.search(r'<Label([^>]*\sid="box"[^>]*)/?>', layout)
        return dict(re.findall(r'([\w-]+)="([^"]*)"', match.group(1))) if match else {}

    def command(self, text):
        with open(self.commands, "a") as f:
            f.write(text + "\n")

    def reveal(self, key, over):
        """Scrolls the properties editor with the mouse wheel until a row is in view."""
        self.display.run("xdotool", "mousemove", "--sync", str(over[0]), str(over[1]))
        for _ in range(60):
            state = self.state()
            if key in state:
                return state
            before = state
            self.display.run("xdotool", "click", "5")
            try:
                self.wait_for(lambda s: s != before, "the panel scrolled", timeout=1)
            except TimeoutError:
                pass
        return self.wait_for(lambda s: key in s, key)

    def open_section(self, name, state, opened, what):
        """A section opens on a click by its arrow, at the left end of its header."""
        x, y, w, h = self.rect("section." + name, state)
        return self.click_until((x + 10, y + h // 2), opened, what)

    def click_until(self, point, condition, what, tries=5):
        """Clicks until the host shows the click's effect: on a busy machine the first press
        into a newly shown window can go unanswered. Between clicks it waits long enough
        that a late answer is seen before the next click (which matters for toggles)."""
        for _ in range(tries - 1):
            self.click(point)
            try:
                return self.wait_for(condition, what, timeout=4)
            except TimeoutError:
                if condition(self.state()):
                    return self.state()
        self.click(point)
        return self.wait_for(condition, what)

    def click(self, point):
        self.display.run("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]))
        self.display.run("xdotool", "click", "1")


class PluginEditorTest(unittest.TestCase):

    def test_colour_and_flex_edits_survive_reopening(self):
        host = PluginHost(self)
        width_before = host.rect("item.box")[2]

        # In edit mode a click on the item selects it; the tree opens down to its row.
        host.click_until(host.centre("button.Edit"), lambda s: s.get("edit") == "1", "edit mode")
        host.click_until(host.centre("item.box"), lambda s: "row.box" in s, "the box's row in the tree")
        host.click_until(host.centre("row.other"), lambda s: s.get("shown") == "other", "the other label's properties")
        state = host.click_until(host.centre("row.box"), lambda s: s.get("shown") == "box" and "section.Decorator" in s,
                                 "the box's properties")
        host.display.screenshot("plugin-tool-box")

        state = host.open_section("Decorator", state, lambda s: "prop.caption" in s, "the decorator rows")
        state = host.reveal("prop.background-color", host.centre("prop.caption", state))
        x, y, w, h = host.rect("prop.background-color", state)
        state = host.click_until((x + 8, y + h // 2), lambda s: "colourpanel" in s, "the colour panel")
        host.display.screenshot("plugin-colour-panel")

        px, py, pw, ph = host.rect("colourpanel", state)
        state = host.click_until((px + pw // 2, py + ph // 3),
                                 lambda s: host.box(s).get("background-color", "ff303030") != "ff303030",
                                 "the picked colour in the layout")
        colour = host.box(state)["background-color"]
        self.assertRegex(colour, r"^[0-9a-f]{8}$")
        state = host.click_until(host.centre("colourpanel.close", state), lambda s: "colourpanel" not in s,
                                 "the colour panel closed")

        state = host.reveal("section.Item", host.centre("prop.background-color", state))
        state = host.open_section("Item", state, lambda s: "prop.pos-x" in s, "the item rows")
        state = host.reveal("prop.flex-grow", host.centre("prop.pos-x", state))
        x, y, w, h = host.rect("prop.flex-grow", state)
        grown = lambda s: host.box(s).get("flex-grow") == "3" and host.rect("item.box", s)[2] > width_before
        for attempt in range(3):
            # Typing reaches the row only once its click has been handled: on a busy
            # machine the click and the text go in again (typing "3" twice changes nothing).
            host.click((x + 8, y + h // 2))
            host.display.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
            host.display.run("xdotool", "type", "3")
            host.display.run("xdotool", "key", "Return")
            try:
                state = host.wait_for(grown, "the box grown", timeout=6 if attempt < 2 else 20)
                break
            except TimeoutError:
                if attempt == 2:
                    raise
        width_after = host.rect("item.box", state)[2]
        host.display.screenshot("plugin-editor-edited")

        host.command("save")
        wait_until(lambda: (host.home / "plugin-state.bin").exists(), 10, what="the saved state")
        host.command("close")
        host.wait_for(lambda s: s["editor"] == "0", "the editor closed")
        host.command("open")
        state = host.wait_for(lambda s: s["editor"] == "1" and "item.box" in s and "toolbox" in s, "the editor again")
        self.assertEqual(host.box(state).get("background-color"), colour)
        self.assertEqual(host.box(state).get("flex-grow"), "3")
        self.assertEqual(host.rect("item.box", state)[2], width_after)
        host.display.screenshot("plugin-editor-reopened")

        # The saved state holds the editor's size (the layout lives in the processor, not in
        # its saved state): a new processor given it opens its editor at that size.
        window = host.rect("window", state)
        host.command("restore")
        state = host.wait_for(lambda s: s["restores"] == "1" and s["editor"] == "1" and "toolbox" in s,
                              "the editor of the restored processor")
        self.assertEqual(host.rect("window", state)[2:], window[2:])


if __name__ == "__main__":
    unittest.main()
