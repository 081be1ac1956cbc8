"""The program starts as one instance and shows its window."""

import os
import unittest

from zrv51e2e import WINDOW_TITLE, Program, VirtualDisplay, app_path


def is_orange(rgb):
    r, g, b = rgb
    return r > 200 and 120 < g < 200 and b < 90


class StartUp(unittest.TestCase):
    def test_a_second_start_exits_and_the_first_keeps_its_window(self):
        with VirtualDisplay() as display, Program(display, name="startup-first") as first:
            window = first.wait_for_window()
            self.assertEqual(window.title(), WINDOW_TITLE)

            x, y, width, height = window.geometry()
            self.assertEqual((width, height), (575, 462))
            # Centred on the 1280 x 1024 screen.
            self.assertLessEqual(abs(x - (1280 - 575) // 2), 1)
            self.assertLessEqual(abs(y - (1024 - 462) // 2), 1)

            # Same user (same home folder): the second start hands over and exits.
            second = Program(display, home=first.home, name="startup-second").start()
            self.assertEqual(second.wait(20), 0, second.output())
            second.stop()
            self.assertTrue(first.is_running(), first.output())
            self.assertEqual(len(first.visible_windows()), 1)

            # The window paints a moment after it is mapped: the pixels are polled.
            painted = lambda shot: is_orange(shot.pixel(16, 30)) and all(15 < c < 70 for c in shot.pixel(287, 200))
            shot = window.screenshot_when("startup-window", painted)
            self.assertTrue(is_orange(shot.pixel(16, 30)), f"logo mark at (16, 30) is {shot.pixel(16, 30)}")
            r, g, b = shot.pixel(287, 200)
            self.assertTrue(15 < r < 60 and 15 < g < 60 and 15 < b < 70, f"panel at (287, 200) is {(r, g, b)}")

        # The start-up unpacked the updater next to the program.
        updater = app_path().parent / "ZRV51" / "pack" / "RV51.exe"
        self.assertTrue(updater.is_file())
        self.assertTrue(os.access(updater, os.X_OK))

    def test_the_program_starts_again_after_the_first_instance_ended(self):
        with VirtualDisplay() as display:
            with Program(display, name="run-1") as first:
                first.wait_for_window()
            with Program(display, name="run-2") as again:
                self.assertEqual(again.wait_for_window().geometry()[2:], (575, 462))


if __name__ == "__main__":
    unittest.main()
