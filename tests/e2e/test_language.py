"""Choosing the language with the mouse, keeping it in the settings file, and starting in
it again; the settings file as the program writes it."""

import os
import shutil
import signal
import tempfile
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
        """Hovers the language button (the drop-down opens by itself), then the entry (its
        highlight shows), then clicks it."""
        run.window.move_mouse(*LANGUAGE_BUTTON)
        run.state.wait_for(languageMenu="open")
        run.window.move_mouse(*entry)
        run.state.wait_for(languageHighlight="English" if entry == ENGLISH_ENTRY else "简体中文")
        if screenshot:
            run.window.settled_screenshot(screenshot)
        run.window.click(*entry)

    def test_chinese_chosen_with_the_mouse_is_kept_for_the_next_start(self):
        run = self.run_program("language-english")
        run.state.wait_for(timeout=10, status="Linked", language="English", title="Noise Cancelling",
                           resetCaption="Factory Reset")
        run.window.settled_screenshot("language-english-linked")

        # Hover opens the drop-down; moving away over the window closes it again.
        run.window.move_mouse(*LANGUAGE_BUTTON)
        run.state.wait_for(languageMenu="open")
        run.window.settled_screenshot("language-menu-open")
        run.window.move_mouse(*BELOW_THE_MENU)
        run.state.wait_for(languageMenu="closed", language="English")

        self.choose(run, CHINESE_ENTRY, screenshot="language-menu-chinese-highlighted")
        # Every text at once, and the link status without waiting for a tick.
        run.state.wait_for(language="简体中文", languageMenu="closed", status="已连接", title="降噪",
                           switchLabel="开", resetCaption="恢复默认")
        run.window.move_mouse(*BELOW_THE_MENU)
        run.window.settled_screenshot("language-chinese-linked")

        self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())
        self.assertEqual(stored_settings(self.home), [("lan", "0"), ("onopen", "0"), ("firstopen", "1")])

        # The next start is in Chinese from its first frame.
        again = self.run_program("language-chinese-again", sim_state="plugged=0")
        again.state.wait_for(timeout=10, status="未连接", language="简体中文", title="降噪", resetCaption="恢复默认")
        again.window.settled_screenshot("language-chinese-unlinked")

        # And back to English, written at Ctrl+C as at a normal exit.
        self.choose(again, ENGLISH_ENTRY)
        again.state.wait_for(language="English", status="No Link", title="Noise Cancelling")
        again.program.process.send_signal(signal.SIGINT)
        self.assertEqual(again.program.wait(8), 0)
        self.assertEqual(stored_settings(self.home), [("lan", "1"), ("onopen", "0"), ("firstopen", "1")])

    def test_a_settings_file_that_cannot_be_read_does_not_stop_the_start(self):
        """Each such file gives the defaults, lets the program start and end as always, and
        is replaced by a clean file at exit."""
        nested = b"<PROPERTIES>" + b"<VALUE>" * 1_000_000 + b"</VALUE>" * 1_000_000 + b"</PROPERTIES>"
        many_values = (b"<PROPERTIES>" + b"".join(b'<VALUE name="k%d" val="1"/>' % i for i in range(300_000))
                       + b"</PROPERTIES>")
        cases = [
            ("junk", lambda path: path.write_bytes(b"\x00\x01 not a settings file <PROPERTIES")),
            ("nested a million deep", lambda path: path.write_bytes(nested)),
            ("a FIFO", lambda path: os.mkfifo(path)),
            ("many megabytes", lambda path: path.write_bytes(many_values)),
            # Entities from a document type outside the file, here one that never ends.
            ("external entities", lambda path: (os.mkfifo(path.with_name("entities")), path.write_bytes(
                b'<?xml version="1.0"?><!DOCTYPE PROPERTIES SYSTEM "entities">'
                b'<PROPERTIES><VALUE name="firstopen" val="1"/><VALUE name="lan" val="&x;"/></PROPERTIES>'))),
        ]
        for what, make in cases:
            with self.subTest(what):
                # A home of its own: a run that hangs cannot hold the next case's lock.
                home = self.home / what.replace(" ", "-")
                settings = home / ".config" / SETTINGS_FILE
                settings.parent.mkdir(parents=True)
                make(settings)
                run = ControlPanelRun(self, "plugged=0", home=home, name=f"language-settings-{home.name}")
                run.state.wait_for(timeout=10, status="No Link", language="English")
                self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())
                self.assertTrue(settings.is_file(), "not replaced by a regular file")
                self.assertEqual(stored_settings(home), [("lan", "1"), ("onopen", "0"), ("firstopen", "1")])

    def test_keys_given_twice_or_in_another_case_are_cleaned_at_exit(self):
        cases = [
            ("given twice", '<VALUE name="firstopen" val="1"/><VALUE name="lan" val="0"/>'
                            '<VALUE name="onopen" val="0"/><VALUE name="lan" val="0"/>'),
            ("in another case", '<VALUE name="firstopen" val="1"/><VALUE name="lan" val="0"/>'
                                '<VALUE name="ONOPEN" val="1"/>'),
        ]
        for what, values in cases:
            with self.subTest(what):
                home = self.home / what.replace(" ", "-")
                settings = home / ".config" / SETTINGS_FILE
                settings.parent.mkdir(parents=True)
                settings.write_text(f'<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>{values}</PROPERTIES>\n')

                # The keys as they are written are read: Chinese.
                run = ControlPanelRun(self, "plugged=0", home=home, name=f"language-settings-{home.name}")
                run.state.wait_for(timeout=10, status="未连接", language="简体中文")
                self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())
                self.assertEqual(stored_settings(home), [("lan", "0"), ("onopen", "0"), ("firstopen", "1")])

if __name__ == "__main__":
    unittest.main()
