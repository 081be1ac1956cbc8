"""Choosing the language with the mouse, keeping it in the settings file, and starting in
it again; the settings file as the program writes it."""

import shutil
import signal
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from test_control_panel import ControlPanelRun

SETTINGS_FILE = "ZRV51 Noise Cancellation Tool.settings"

LANGUAGE_BUTTON = (400, 30)
CHINESE_ENTRY = (395, 58)
ENGLISH_ENTRY = (395, 85)
BELOW_THE_MENU = (300, 250)


def stored_settings(home):
    """The settings file's keys and values, in the file's order."""
    root = ElementTree.parse(Path(home) / ".config" / SETTINGS_FILE).getroot()
    assert root.tag == "PROPERTIES", root.tag
    return [(value.get("name"), value.get("val")) for value in root.iter("VALUE")]


class Language(unittest.TestCase):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="zrv51-e2e-language-"))
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def run_program(self, name, sim_state="fw=1.0.9,model=0x3130"):
        return ControlPanelRun(self, sim_state, home=self.home, name=name)

    def choose(self, run, entry, screenshot=None):
        """Hovers the language button (the drop-down opens by itself), then clicks an entry."""
        run.window.move_mouse(*LANGUAGE_BUTTON)
        run.state.wait_for(timeout=5, languageMenu="open")
        run.window.move_mouse(*entry)
        time.sleep(0.3)
        if screenshot:
            run.window.screenshot(screenshot)
        run.window.click(*entry)

    def test_chinese_chosen_with_the_mouse_is_kept_for_the_next_start(self):
        run = self.run_program("language-english")
        run.state.wait_for(timeout=10, status="Linked", language="English", title="Noise Cancelling",
                           resetCaption="Factory Reset")
        run.window.screenshot("language-english-linked")

        # Hover opens the drop-down; moving away over the window closes it again.
        run.window.move_mouse(*LANGUAGE_BUTTON)
        run.state.wait_for(timeout=5, languageMenu="open")
        run.window.screenshot("language-menu-open")
        run.window.move_mouse(*BELOW_THE_MENU)
        run.state.wait_for(timeout=5, languageMenu="closed", language="English")

        self.choose(run, CHINESE_ENTRY, screenshot="language-menu-chinese-highlighted")
        # Every text at once, and the link status without waiting for a tick.
        run.state.wait_for(timeout=3, language="简体中文", languageMenu="closed", status="已连接", title="降噪",
                           switchLabel="开", resetCaption="恢复默认")
        run.window.move_mouse(*BELOW_THE_MENU)
        time.sleep(0.3)
        run.window.screenshot("language-chinese-linked")

        self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())
        self.assertEqual(stored_settings(self.home), [("lan", "0"), ("onopen", "0"), ("firstopen", "1")])

        # The next start is in Chinese from its first frame.
        again = self.run_program("language-chinese-again", sim_state="plugged=0")
        again.state.wait_for(timeout=10, status="未连接", language="简体中文", title="降噪", resetCaption="恢复默认")
        again.window.screenshot("language-chinese-unlinked")

        # And back to English, written at Ctrl+C as at a normal exit.
        self.choose(again, ENGLISH_ENTRY)
        again.state.wait_for(timeout=3, language="English", status="No Link", title="Noise Cancelling")
        again.program.process.send_signal(signal.SIGINT)
        self.assertEqual(again.program.wait(8), 0)
        self.assertEqual(stored_settings(self.home), [("lan", "1"), ("onopen", "0"), ("firstopen", "1")])

    def test_an_unreadable_settings_file_starts_in_english_and_is_rewritten(self):
        config = self.home / ".config"
        config.mkdir(parents=True)
        (config / SETTINGS_FILE).write_bytes(b"\x00\x01 not a settings file <PROPERTIES")

        run = self.run_program("language-unreadable-settings", sim_state="plugged=0")
        run.state.wait_for(timeout=10, status="No Link", language="English")
        self.assertEqual(run.program.stop(), 0)
        self.assertEqual(stored_settings(self.home), [("lan", "1"), ("onopen", "0"), ("firstopen", "1")])


if __name__ == "__main__":
    unittest.main()
