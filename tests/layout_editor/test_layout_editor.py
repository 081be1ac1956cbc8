"""The layout editor as its user meets it: a window showing a layout with the tool box
docked beside it (the test host, layout_editor_host), on a display of its own, driven with
real X input (see editor_host). Screenshots go to the artifacts folder."""

import os
import re
import unittest
from pathlib import Path

from editor_host import EditorHost

LAYOUT = (Path(__file__).resolve().parent / "edited-layout.xml").read_text()

# A second layout to load, with a Style of its own that styles labels only.
LABEL_LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <Styles>
    <Style name="labels">
      <Types>
        <Label background-color="ff2060a0"/>
      </Types>
    </Style>
  </Styles>
  <View id="loaded" display="contents" background-color="ff203040">
    <Label id="fresh" text="loaded" pos-x="20" pos-y="20" pos-width="120" pos-height="30"/>
  </View>
</layout>
"""


def host_path():
    return os.environ.get("ZRV51_EDITOR_HOST") or str(Path(__file__).resolve().parents[2] / "build" / "tests"
                                                      / "layout_editor" / "layout_editor_host")


class HostRun(EditorHost):
    def __init__(self, test):
        super().__init__(test, host_path(), {"layout.xml": LAYOUT, "labels.xml": LABEL_LAYOUT},
                         ["layout.xml", "state.txt"],
                         lambda s: "toolbox" in s and "row.root" in s, "the host with its tool box")

    def node(self, node_id, state=None):
        """The attributes of a node of the shown layout, by id (None when it is not there)."""
        layout = (state or self.state()).get("layout", "")
        match = re.search(r'<(\w+)((?:\s+[\w-]+="[^"]*")*?\s+id="%s"(?:\s+[\w-]+="[^"]*")*)\s*/?>' % re.escape(node_id),
                          layout)
        if not match:
            return None
        return dict(re.findall(r'([\w-]+)="([^"]*)"', match.group(2)), element=match.group(1))

    def drag_and_drop(self, start, end):
        """A drag of the tool box's drag and drop (palette or tree rows), over once its
        drag image is gone: a new drag from the same source cannot start before that, so
        the user's next drag comes after it."""
        ended = int(self.state()["dragsEnded"])
        self.drag(start, end)
        self.wait_for(lambda s: int(s["dragsEnded"]) > ended, "the drag to end")

    def select(self, item_id, point=None):
        return self.click_until(point or self.centre("item." + item_id), lambda s: s["selected"] == item_id,
                                f"{item_id} selected")

    def rows(self, state):
        return sorted(key for key in state if key.startswith("row."))

    def file_menu(self, entry):
        """Picks an entry of the tool box's file menu."""
        self.click(self.centre("button.File"))
        self.wait_for(lambda s: "menu." + entry in s, "the file menu")
        return self.choose(entry, f"the file menu's {entry!r}")

    def switch_edit_on(self):
        self.click(self.centre("button.Edit"))      # a switch: a second click would turn it off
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

    def test_a_loaded_layout_brings_its_style_and_drops_the_old_nodes(self):
        host = HostRun(self)
        state = host.click_until(host.centre("row.root"), lambda s: s["shown"] == "root", "the root view's properties")
        types = lambda state: [entry for entry in state["styleMenu"].split("|") if entry.startswith("Type: ")]
        self.assertNotEqual(types(state), ["Type: Label"])

        host.file_menu("Load XML")
        state = host.wait_for(lambda s: "dialog.filename" in s, "the load dialog")
        host.type_into("filename", host.centre("dialog.filename", state), "labels.xml")
        state = host.wait_for(lambda s: 'id="loaded"' in s.get("layout", "") and "dialog" not in s, "the loaded layout")
        host.screenshot("editor-loaded")

        # The properties editor edits the loaded document: its Style's entries in the
        # menu, and no node of the layout that was replaced (edits there would be lost).
        self.assertEqual(types(state), ["Type: Label"])
        self.assertTrue(state["shown"] == "" or state["shownInDocument"] == "1",
                        f"the properties editor still shows {state['shown']!r} of the old layout")
        self.assertEqual(state["selected"], "")
        self.assertIn("row.loaded", state)

    def test_undoing_the_deleted_root_view_shows_its_rows_again(self):
        host = HostRun(self)
        host.click_until(host.centre("row.root"), lambda s: s["selected"] == "root" and s.get("treeFocused") == "1",
                         "the root view's row selected")
        state = host.key("Right", lambda s: "row.panel" in s and "row.flex" in s, "the root view's row opened")
        rows = host.rows(state)

        state = host.key("Delete", lambda s: "layout" not in s, "the root view deleted")
        self.assertEqual(host.rows(state), [])

        host.key("ctrl+z", lambda s: "layout" in s, "the delete undone")
        state = host.wait_for(lambda s: host.rows(s) == rows, "the restored view's rows in the tree pane")
        self.assertIn('id="root"', state["layout"])
        self.assertEqual(state.get("selectedRow"), "root")
        host.screenshot("editor-delete-undone")

    def test_saving_over_a_file_asks_first(self):
        host = HostRun(self)
        layout_file = host.home / "layout.xml"
        original = layout_file.read_bytes()

        # The dialog starts at the layout being edited; saving there would replace it.
        host.file_menu("Save XML")
        state = host.wait_for(lambda s: "dialog.accept" in s, "the save dialog")
        host.click(host.centre("dialog.accept", state))
        state = host.wait_for(lambda s: s.get("alert") == "File already exists", "the question before overwriting")
        self.assertIn("alert.button.Overwrite", state)
        host.screenshot("editor-overwrite-question")

        # No: the file stays as it was, and the dialog stays open for another name.
        host.click(host.centre("alert.button.Cancel", state))
        state = host.wait_for(lambda s: "alert" not in s, "the question answered no")
        self.assertIn("dialog.accept", state)
        self.assertEqual(layout_file.read_bytes(), original)

        # Yes: the layout replaces it, and the dialog closes.
        host.click(host.centre("dialog.accept", state))
        state = host.wait_for(lambda s: s.get("alert") == "File already exists", "the question asked again")
        host.click(host.centre("alert.button.Overwrite", state))
        host.wait_for(lambda s: "alert" not in s and "dialog" not in s, "the layout saved and the dialog closed")
        saved = layout_file.read_bytes()
        self.assertNotEqual(saved, original)
        self.assertTrue(saved.endswith(b"\0"))
        self.assertIn(b'<View id="root"', saved)
        self.assertIn(b"<Styles>", saved)


if __name__ == "__main__":
    unittest.main()
