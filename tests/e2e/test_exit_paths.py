"""How a run ends when it is not closed by its own button: no display at all, the X
server going away, a closed terminal or Ctrl+Backslash (SIGHUP, SIGQUIT) and a kill
outright, each in the middle of a firmware update after the user chose a language. The
settings must be written, the image deleted and the updater ended; what a killed run
leaves behind goes at the next start."""

import signal
import unittest
from pathlib import Path

from firmware_server import IMAGE_FILE_NAME, FirmwareServer, image_with_version, unused_base_url
from test_language import CHINESE_ENTRY, LANGUAGE_BUTTON, stored_settings
from test_update_panel import OLD_DEVICE, PANEL_CLOSE, UPDATE_BUTTON, UpdateRun, updater_processes
from zrv51e2e import Program, VirtualDisplay, wait_until


class NoServer:
    """A display name that no X server answers."""

    def __init__(self):
        number = 4321
        while Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
            number += 1
        self.name = f":{number}"


def choose_chinese(run):
    run.window.move_mouse(*LANGUAGE_BUTTON)
    run.state.wait_for(timeout=5, languageMenu="open")
    run.window.move_mouse(*CHINESE_ENTRY)
    # The click chooses the entry under the highlight.
    run.state.wait_for(languageHighlight="简体中文")
    run.window.click(*CHINESE_ENTRY)
    run.state.wait_for(timeout=5, language="简体中文", languageMenu="closed")


def start_updating_in_chinese(test, server, name):
    """A run in English whose user chose Chinese, then started the update that was
    offered; the stand-in updater keeps running (it stalls)."""
    run = UpdateRun(test, server, OLD_DEVICE, mode="stall", duration_ms=60000, name=name)
    run.wait_for_offer()
    run.window.click(*PANEL_CLOSE)
    run.state.wait_for(timeout=5, updatePanel="closed")
    choose_chinese(run)
    run.window.click(*UPDATE_BUTTON)
    run.state.wait_for(timeout=5, updatePanel="open", updateButton="updatebtn_repare")
    run.upgrade()
    wait_until(lambda: run.progress_file.exists(), 5, what="the updater's first line")
    test.assertTrue(updater_processes(run), "the updater runs")
    test.assertFalse(settings_file(run).exists(), "nothing has written the settings yet")
    return run


def settings_file(run):
    return run.program.config_folder / "ZRV51 Noise Cancellation Tool.settings"


def image_file(run):
    return run.program.config_folder / IMAGE_FILE_NAME


class NoDisplay(unittest.TestCase):
    def test_without_a_display_it_says_so_and_exits_with_an_error(self):
        program = Program(NoServer(), simulated=True, name="no-display")
        self.addCleanup(program.__exit__, None, None, None)
        program.start()
        code = program.wait(30)
        self.assertEqual(code, 1, program.output())
        self.assertIn(f'cannot open the X display "{program.display.name}"', program.output())

    def test_losing_the_x_server_writes_the_settings_deletes_the_image_and_ends_the_updater(self):
        with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
            run = start_updating_in_chinese(self, server, "display-lost")
            self.assertTrue(image_file(run).exists())

            run.display.stop()
            self.assertEqual(run.program.wait(20), 1, run.program.output())
            self.assertIn("lost the connection to the X display", run.program.output())

            self.assertEqual(dict(stored_settings(run.program.home)), {"lan": "0", "onopen": "0", "firstopen": "1"})
            self.assertFalse(image_file(run).exists())
            self.assertEqual(updater_processes(run), [])
            self.assertFalse(run.progress_file.exists())


class EndingSignals(unittest.TestCase):
    def test_a_hangup_or_a_quit_ends_the_run_as_its_close_button_does(self):
        for signal_number in (signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal_number.name), FirmwareServer(image=image_with_version(1, 0, 9)) as server:
                run = start_updating_in_chinese(self, server, f"ended-by-{signal_number.name}")

                run.program.process.send_signal(signal_number)
                self.assertEqual(run.program.wait(15), 0, run.program.output())

                self.assertEqual(dict(stored_settings(run.program.home))["lan"], "0", "the choice is kept")
                self.assertFalse(image_file(run).exists())
                self.assertEqual(updater_processes(run), [])
                self.assertFalse(run.progress_file.exists())
                run.display.stop()

    def test_a_killed_run_takes_its_updater_along_and_the_next_start_clears_what_it_left(self):
        with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
            run = start_updating_in_chinese(self, server, "killed")
            run.program.process.kill()
            run.program.wait(10)
            wait_until(lambda: not updater_processes(run), 5, what="the updater to end with the program")

            # What the killed run could not clean up, and a download it never finished.
            partial = image_file(run).with_name(IMAGE_FILE_NAME + ".part")
            partial.write_bytes(b"half an image")
            left = [run.progress_file, image_file(run), partial]
            self.assertTrue(all(f.exists() for f in left), [str(f) for f in left if not f.exists()])
            run.display.stop()

        # The same user starts again, with no firmware server to download from.
        with VirtualDisplay() as display, Program(display, home=run.program.home, simulated=True,
                                                   env={"ZRV51_FIRMWARE_BASE_URL": unused_base_url()},
                                                   name="after-the-kill") as again:
            again.wait_for_window()
            wait_until(lambda: not any(f.exists() for f in left), 5,
                       what="the leftovers to go: " + ", ".join(f.name for f in left if f.exists()))
            self.assertEqual(again.stop(), 0)


if __name__ == "__main__":
    unittest.main()
