"""The main window as a desktop user meets it, on a display with a window manager: its own
title bar (picture minimise and close buttons, no frame, moved by dragging its title
area), the language drop-down, the restore button and its toast, and the USB-cable hint
of the update panel. Real X input throughout; screenshots go to the artifacts folder."""

import shutil
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from test_control_panel import wait_for_reporting_window
from zrv51e2e import (INPUT_TIMEOUT, NUDGE_AFTER, Program, SimControl, VirtualDisplay, VisibleState, time_scale,
                      wait_for_input, wait_until)

# Window positions of the title bar's controls.
MINIMISE = (519, 31)
CLOSE = (547, 31)
TITLE_AREA = (180, 12)          # bare title bar: no control there
CONTENT = (300, 300)            # inside the control panel
LANGUAGE_BUTTON = (400, 30)
CHINESE_ENTRY = (395, 58)
ENGLISH_ENTRY = (395, 85)
RESTORE_CAPTION = {"English": (490, 94), "Chinese": (510, 94)}
UPDATE_BUTTON = (472, 30)
QUESTION_MARK = (375, 113)
PANEL_CLOSE = (403, 113)
SETTINGS_FILE = "ZRV51 Noise Cancellation Tool.settings"


class WindowRun:
    """One run of the program with the simulated device on a display of its own with a
    window manager; the visible-state report and the device's control file in its home."""

    def __init__(self, test, sim_state="", home=None):
        self.display = VirtualDisplay(window_manager=True).start()
        test.addCleanup(self.display.stop)
        self.program = Program(self.display, sim_state=sim_state or None, simulated=True, home=home,
                               name=test.id().split(".")[-1])
        self.control = SimControl(self.program.home / "control.txt")
        self.state = VisibleState(self.program.home / "visible-state.txt")
        self.program.sim_settings["ZRV51_SIM_CONTROL"] = self.control.path
        self.program.extra_env["ZRV51_VISIBLE_STATE"] = str(self.state.path)
        self.program.start()
        test.addCleanup(self.program.__exit__, None, None, None)
        self.window = wait_for_reporting_window(self.program, self.state)

    def screen_mouse(self, x, y):
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))

    def drag_on_screen(self, start, end, steps=12):
        """A press, a move in steps and a release, in screen coordinates, with the window
        following the pointer: the press is on the window, which each step moves by as
        much as the pointer. Each step waits until the window is where that step puts it,
        as a hand follows what it drags: the framework turns a move into a screen position
        with the window's position as it last knew it, so a move handled while an earlier
        one is still being carried out lands the window off by that earlier step."""
        x0, y0 = self.window.geometry()[:2]
        releases = self.window._releases()
        self.screen_mouse(*start)
        self.display.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            x = round(start[0] + (end[0] - start[0]) * i / steps)
            y = round(start[1] + (end[1] - start[1]) * i / steps)
            self.screen_mouse(x, y)
            self.wait_for_window_at(x0 + x - start[0], y0 + y - start[1], (x, y))
        self.display.run("xdotool", "mouseup", "1")
        # The pointer is where the press was, on the window that moved along.
        self.window._wait_for_releases(releases + 1, start[0] - x0, start[1] - y0, "the drag's release")

    def wait_for_window_at(self, x, y, pointer):
        """Waits until the window's top left corner is at x, y on the screen, with the
        pointer held at `pointer`. If it is not there soon (see NUDGE_AFTER in the
        harness), the program may not have seen the move yet, and is woken; or it has
        taken the move while its idea of where the window stood was still the last step's
        (the window manager had not yet confirmed that step), so that the window stayed
        where it was: then only a further move helps, as a hand moves on when the
        window lags. The pointer goes a pixel aside and back, waiting for the window
        each time (a quick pixel aside and back could land it a pixel off in the same
        way)."""
        def at(position):
            return lambda: self.window.geometry()[:2] == position

        def reached(position, timeout):
            try:
                wait_until(at(position), timeout, what=f"the window to move to {position}")
                return True
            except TimeoutError:
                return False

        if reached((x, y), NUDGE_AFTER):
            return
        deadline = time.monotonic() + INPUT_TIMEOUT * time_scale()
        while time.monotonic() < deadline:
            print(f"(woke the program and moved the pointer aside and back waiting for the window to move to {x}, {y})",
                  file=sys.stderr, flush=True)
            self.window.wake()
            if reached((x, y), 1):
                return
            self.screen_mouse(pointer[0] - 1, pointer[1])
            reached((x - 1, y), NUDGE_AFTER)
            self.screen_mouse(*pointer)
            if reached((x, y), NUDGE_AFTER):
                return
        raise TimeoutError(f"the window did not move to {x}, {y}; it is at {self.window.geometry()[:2]}")


def stored_settings(home):
    root = ElementTree.parse(Path(home) / ".config" / SETTINGS_FILE).getroot()
    return {value.get("name"): value.get("val") for value in root.iter("VALUE")}


def is_orange(rgb):
    r, g, b = rgb
    return r > 190 and 110 < g < 210 and b < 100


def orange_pixels(shot, left, top, width, height):
    return sum(1 for y in range(top, top + height) for x in range(left, left + width) if is_orange(shot.pixel(x, y)))


def brightness(rgb):
    return sum(rgb) / 3


def mean_brightness(shot, left, top, width, height):
    pixels = [shot.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]
    return sum(brightness(p) for p in pixels) / len(pixels)


class TitleBar(unittest.TestCase):
    def test_buttons_minimise_and_close_and_the_title_area_moves_the_window(self):
        run = WindowRun(self)
        run.state.wait_for(timeout=10, status="Linked")
        window, display = run.window, run.display

        # No frame from the window manager: the window is exactly its own size.
        x0, y0, width, height = window.geometry()
        self.assertEqual((width, height), (575, 462))
        extents = display.run("xprop", "-id", window.id, "_NET_FRAME_EXTENTS", check=False)
        self.assertIn("= 0, 0, 0, 0", extents)

        # Two picture buttons; each lights up under the pointer.
        window.move_mouse(*CONTENT)
        resting = window.settled_screenshot("window-title-bar")
        for name, (bx, by) in (("minimise", MINIMISE), ("close", CLOSE)):
            window.move_mouse(bx, by)
            lit = lambda shot: (mean_brightness(shot, bx - 8, by - 8, 16, 16)
                                > mean_brightness(resting, bx - 8, by - 8, 16, 16) + 20)
            hovered = window.screenshot_when(f"window-title-{name}-hover", lit)
            self.assertTrue(lit(hovered), name)
        # Where a maximise button would be, the title bar stays bare.
        self.assertLess(mean_brightness(resting, 475, 23, 16, 16), 60)

        # Minimise: the window manager iconifies it; the taskbar (here: activation) brings it back.
        window.click(*MINIMISE)
        wait_until(lambda: window.state() == "Iconic", 5, what="the window to be minimised")
        self.assertEqual(run.program.visible_windows(), [])
        window.activate()
        wait_until(lambda: window.state() == "Normal" and run.program.visible_windows(), 5,
                   what="the window to come back")
        run.state.wait_for(status="Linked")

        # Dragging the bare title area moves the window by the drag; a double click on it
        # maximises nothing.
        run.drag_on_screen((x0 + TITLE_AREA[0], y0 + TITLE_AREA[1]), (x0 + TITLE_AREA[0] - 150, y0 + TITLE_AREA[1] + 90))
        wait_until(lambda: window.geometry()[:2] == (x0 - 150, y0 + 90), 5, what="the window to move")
        window.click(*TITLE_AREA, repeat=2)
        time.sleep(0.5)     # nothing to wait for: a maximise would come from the window manager
        self.assertEqual(window.geometry(), (x0 - 150, y0 + 90, 575, 462))

        # Close, with the window inactive (the desktop was clicked): one click quits.
        run.screen_mouse(1270, 1015)
        display.run("xdotool", "click", "1")
        wait_until(lambda: display.run("xdotool", "getactivewindow", check=False).strip() != window.id, 10,
                   what="the window to lose the focus")
        window.click(*CLOSE, wait=False)
        self.assertEqual(run.program.wait(10), 0)
        self.assertTrue((run.program.config_folder / "ZRV51 Noise Cancellation Tool.settings").exists(),
                        "closing writes the settings")



class LanguageAndRestore(unittest.TestCase):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="zrv51-e2e-window-"))
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def open_menu(self, run):
        run.window.move_mouse(*LANGUAGE_BUTTON)
        return run.state.wait_for(languageMenu="open")

    def choose(self, run, entry):
        self.open_menu(run)
        run.window.move_mouse(*entry)
        run.state.wait_for(languageHighlight="English" if entry == ENGLISH_ENTRY else "简体中文")
        run.window.click(*entry)

    def restore_and_see_the_toast(self, run, language, caption):
        """Restores the defaults with a click on the caption; gives a screenshot of the
        toast once it has come and gone (None if none showed its text). It stays until
        the window's next tick, which the toast puts two seconds away (timed from here,
        a busy machine would make that look longer or shorter)."""
        shots = run.window.screenshots_in_background(f"window-toast-{language.lower()}")
        shown = run.state.watch_for(toast=caption, tickMs="2000")
        run.window.click(*RESTORE_CAPTION[language])
        shown()
        run.state.wait_for(toast="", tickMs="200")
        drawn = lambda shot: (255, 255, 255) in shot.region_colours(171 + 40, 201 + 10, 180, 30)
        return next((shot for shot in shots() if drawn(shot)), None)

    def test_drop_down_language_switch_restore_toast_and_the_saved_choice(self):
        run = WindowRun(self, home=self.home)
        run.state.wait_for(timeout=10, status="Linked", language="English")
        run.window.move_mouse(*CONTENT)
        closed = run.window.settled_screenshot("window-linked")

        # The drop-down: the box picture under the button, the two entries, the highlight.
        self.open_menu(run)
        run.window.move_mouse(*ENGLISH_ENTRY)
        run.state.wait_for(languageHighlight="English")
        box_shown = lambda shot: mean_brightness(shot, 380, 55, 40, 8) > mean_brightness(closed, 380, 55, 40, 8) + 6
        highlighted = lambda shot: mean_brightness(shot, 370, 76, 70, 18) > mean_brightness(shot, 370, 49, 70, 18)
        menu = run.window.screenshot_when("window-language-menu", lambda shot: box_shown(shot) and highlighted(shot))
        self.assertTrue(box_shown(menu), "the drop-down box covers the window below the button")
        self.assertTrue(highlighted(menu), "the highlight lies under the English entry")
        run.window.move_mouse(*CONTENT)
        run.state.wait_for(languageMenu="closed")

        # The restore button's picture is bright while linked: the toast confirms in English.
        toast = self.restore_and_see_the_toast(run, "English", "Recovery was successful")
        self.assertIsNotNone(toast, "the toast's white text was on the screen")
        self.assertGreater(orange_pixels(toast, 171 + 20, 201 + 16, 16, 16), 40, "the tick on the English toast")

        # Chinese: every text at once, the restore button narrows to its Chinese picture.
        self.choose(run, CHINESE_ENTRY)
        run.state.wait_for(language="简体中文", languageMenu="closed", status="已连接", title="降噪",
                           resetCaption="恢复默认")
        run.window.move_mouse(*CONTENT)
        narrowed = lambda shot: brightness(closed.pixel(445, 81)) > brightness(shot.pixel(445, 81)) + 10
        chinese = run.window.screenshot_when("window-linked-chinese", narrowed)
        self.assertTrue(narrowed(chinese), "the English restore picture starts at 430, the Chinese one at 457")

        toast = self.restore_and_see_the_toast(run, "Chinese", "恢复默认成功")
        self.assertIsNotNone(toast, "the toast's white text was on the screen")
        self.assertGreater(orange_pixels(toast, 209 + 20, 201 + 16, 16, 16), 40, "the tick on the Chinese toast")

        # Unlinked: the restore picture fades to 40 %.
        run.control.send("unplug")
        run.state.wait_for(status="未连接", restoreEnabled="0")
        run.window.move_mouse(*CONTENT)
        fade = lambda shot: mean_brightness(chinese, 470, 81, 60, 1) > mean_brightness(shot, 470, 81, 60, 1) + 8
        self.assertTrue(fade(run.window.screenshot_when("window-unlinked-chinese", fade)))

        # The close button ends the program and the choice is kept for the next start.
        run.window.click(*CLOSE, wait=False)
        self.assertEqual(run.program.wait(10), 0)
        self.assertEqual(stored_settings(self.home)["lan"], "0")

        again = WindowRun(self, sim_state="plugged=0", home=self.home)
        again.state.wait_for(timeout=10, status="未连接", language="简体中文", title="降噪")
        again.window.move_mouse(*CONTENT)
        again.window.settled_screenshot("window-unlinked-chinese-next-start")

        # The desktop's own close (the window manager's Alt+F4) ends it like its button.
        again.window.click(*CONTENT)
        display = again.display
        wait_until(lambda: display.run("xdotool", "getactivewindow", check=False).strip() == again.window.id, 5,
                   what="the window to have the focus")
        display.run("xdotool", "key", "alt+F4")
        # The window manager's close request is one X event: wake the program if it has
        # not taken it yet (see zrv51e2e.NUDGE_AFTER).
        wait_for_input(lambda: not again.program.is_running(), again.window.wake, "the program to end after Alt+F4")
        self.assertEqual(again.program.wait(10), 0)
        self.assertEqual(stored_settings(self.home)["lan"], "0")


class UsbHint(unittest.TestCase):
    HINT_ACCENT = (238, 145, 8, 90)      # the orange bar down the hint picture's left side

    def hover_question_mark(self, run, language, condition):
        run.window.move_mouse(*QUESTION_MARK)
        run.state.wait_for(usbHint=language)
        return run.window.screenshot_when(f"window-usb-hint-{'english' if language == 'English' else 'chinese'}",
                                          condition)

    def test_the_question_mark_of_the_update_panel_shows_the_hint_while_hovered(self):
        run = WindowRun(self)
        run.state.wait_for(timeout=10, status="Linked")
        run.window.click(*UPDATE_BUTTON)
        try:
            run.state.wait_for(questionIcon="shown")
        except TimeoutError:
            self.skipTest("this build has no update panel to show the question mark")

        long_hint = lambda shot: (orange_pixels(shot, *self.HINT_ACCENT) > 100
                                  and (255, 255, 255) in shot.region_colours(253, 200, 230, 40))
        shot = self.hover_question_mark(run, "English", long_hint)
        self.assertGreater(orange_pixels(shot, *self.HINT_ACCENT), 100, "the hint picture over the panel")
        self.assertIn((255, 255, 255), shot.region_colours(253, 200, 230, 40), "the hint's lower lines")

        run.window.move_mouse(*CONTENT)
        run.state.wait_for(usbHint="")
        no_hint = lambda shot: orange_pixels(shot, *self.HINT_ACCENT) == 0
        self.assertTrue(no_hint(run.window.screenshot_when("window-update-panel", no_hint)))

        # In Chinese the hint is the short one.
        run.window.click(*PANEL_CLOSE)
        run.state.wait_for(updatePanel="closed")
        run.window.move_mouse(*LANGUAGE_BUTTON)
        run.state.wait_for(languageMenu="open")
        run.window.move_mouse(*CHINESE_ENTRY)
        run.state.wait_for(languageHighlight="简体中文")
        run.window.click(*CHINESE_ENTRY)
        run.state.wait_for(language="简体中文", languageMenu="closed")
        run.window.click(*UPDATE_BUTTON)
        run.state.wait_for(questionIcon="shown")
        short_hint = lambda shot: orange_pixels(shot, 238, 145, 8, 40) > 40 and orange_pixels(shot, 238, 200, 8, 30) == 0
        shot = self.hover_question_mark(run, "简体中文", short_hint)
        self.assertGreater(orange_pixels(shot, 238, 145, 8, 40), 40)
        self.assertEqual(orange_pixels(shot, 238, 200, 8, 30), 0, "64 pixels high, not 133")

        # A lost link closes the panel under the pointer, and the hint with it.
        run.control.send("unplug")
        run.state.wait_for(updatePanel="closed", questionIcon="hidden", usbHint="")


if __name__ == "__main__":
    unittest.main()
