"""The plug-in editor as a designer meets it: a small host (plugin_editor_host) shows the
editor of a test processor with the tool box beside it, on a display of its own, driven
with real X input. An item is selected in the GUI tree, its colour is picked in the colour
panel and its flex-grow typed into the properties editor; the layout follows; the state
is saved, the editor closed and opened again, and the changes are still there; a new
processor given the saved state opens its editor at the saved size."""

import os
import re
import unittest
from pathlib import Path

from editor_host import EditorHost
from zrv51e2e import wait_until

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


class PluginHost(EditorHost):
    def __init__(self, test):
        super().__init__(test, host_path(), {"layout.xml": LAYOUT, "commands.txt": ""},
                         ["layout.xml", "state.txt", "commands.txt"],
                         lambda s: "toolbox" in s and "button.Edit" in s, "the editor with its tool box")
        self.commands = self.home / "commands.txt"

    def box(self, state=None):
        layout = (state or self.state()).get("layout", "")
        match = re.search(r'<Label([^>]*\sid="box"[^>]*)/?>', layout)
        return dict(re.findall(r'([\w-]+)="([^"]*)"', match.group(1))) if match else {}

    def command(self, text):
        with open(self.commands, "a") as f:
            f.write(text + "\n")

    def reveal(self, key, over):
        """Scrolls the properties editor with the mouse wheel until a row is in view."""
        for _ in range(60):
            state = self.state()
            if key in state:
                return state
            before = state
            self.wheel_down(over)
            try:
                self.wait_for(lambda s: s != before, "the panel scrolled", timeout=1)
            except TimeoutError:
                pass
        return self.wait_for(lambda s: key in s, key)

    def open_section(self, name, state, opened, what):
        """A section opens on a click by its arrow, at the left end of its header."""
        x, y, w, h = self.rect("section." + name, state)
        self.click((x + 10, y + h // 2))
        return self.wait_for(opened, what)


class PluginEditorTest(unittest.TestCase):

    def test_colour_and_flex_edits_survive_reopening(self):
        host = PluginHost(self)
        width_before = host.rect("item.box")[2]

        # Each click is over once the host has handled it (editor_host), so only clicks whose
        # repetition does no harm are repeated. In edit mode a click on the item selects
        # it; the tree opens down to its row.
        host.click(host.centre("button.Edit"))
        host.wait_for(lambda s: s.get("edit") == "1", "edit mode")
        host.click_until(host.centre("item.box"), lambda s: "row.box" in s, "the box's row in the tree")
        host.click_until(host.centre("row.other"), lambda s: s.get("shown") == "other", "the other label's properties")
        state = host.click_until(host.centre("row.box"), lambda s: s.get("shown") == "box" and "section.Decorator" in s,
                                 "the box's properties")
        host.display.screenshot("plugin-tool-box")

        state = host.open_section("Decorator", state, lambda s: "prop.caption" in s, "the decorator rows")
        state = host.reveal("prop.background-color", host.centre("prop.caption", state))
        x, y, w, h = host.rect("prop.background-color", state)
        host.click((x + 8, y + h // 2))
        state = host.wait_for(lambda s: "colourpanel" in s, "the colour panel")
        host.display.screenshot("plugin-colour-panel")

        px, py, pw, ph = host.rect("colourpanel", state)
        state = host.click_until((px + pw // 2, py + ph // 3),
                                 lambda s: host.box(s).get("background-color", "ff303030") != "ff303030",
                                 "the picked colour in the layout")
        colour = host.box(state)["background-color"]
        self.assertRegex(colour, r"^[0-9A-F]{8}$")
        host.click(host.centre("colourpanel.close", state))
        state = host.wait_for(lambda s: "colourpanel" not in s, "the colour panel closed")

        state = host.reveal("section.Item", host.centre("prop.background-color", state))
        state = host.open_section("Item", state, lambda s: "prop.pos-x" in s, "the item rows")
        state = host.reveal("prop.flex-grow", host.centre("prop.pos-x", state))
        x, y, w, h = host.rect("prop.flex-grow", state)
        host.type_into("flex-grow", (x + 8, y + h // 2), "3")
        state = host.wait_for(lambda s: host.box(s).get("flex-grow") == "3" and host.rect("item.box", s)[2] > width_before,
                              "the box grown")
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
