"""The firmware update from the user's side, with the shipped program, the simulated ZRV51,
a firmware server on this machine and the stand-in updater: the automatic offer, the
upgrade with its progress, the success and failure screens, the heartbeat's pause, the
panel opened by hand, in English and in Chinese."""

import shutil
import tempfile
import time
import unittest
from pathlib import Path

from firmware_server import IMAGE_FILE_NAME, FirmwareServer, image_with_version
from test_control_panel import HEARTBEAT, ControlPanelRun
from zrv51e2e import wait_until

SETTINGS_FILE = "ZRV51 Noise Cancellation Tool.settings"

# Window positions: the panel lies at 149, 93; its five buttons share one 210 x 32 cell.
UPGRADE_BUTTON = (149 + 137, 93 + 157 + 16)
PANEL_CLOSE = (395 + 8, 105 + 8)
UPDATE_BUTTON = (459 + 13, 17 + 13)

OLD_DEVICE = "fw=1.0.6,model=0x3130"
CURRENT_DEVICE = "fw=1.0.9,model=0x3130"

TEXTS = {
    "english": {"new": "New version:", "latest": "Latest version:", "success": "update success!",
                "failed": "Upgrade Failed!", "retry": "Please unplug and try again"},
    "chinese": {"new": "发现最新版本：", "latest": "当前为最新版本:", "success": "升级成功！请拔插设备后体验",
                "failed": "升级失败", "retry": "请拔插后重试"},
}


def updater_processes(run):
    """The process ids of updaters started by this run (their argument is in its home)."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            command = (entry / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if command and command[0].endswith(b"RV51.exe") and any(str(run.program.home).encode() in a for a in command[1:]):
            found.append(int(entry.name))
    return found


class UpdateRun(ControlPanelRun):
    """One run with the firmware server, the stand-in updater in a given mode, and the
    arguments the updater receives written into the home folder."""

    def __init__(self, test, server, sim_state, mode="success", duration_ms=3000, language="english", name=None):
        home = Path(tempfile.mkdtemp(prefix="zrv51-e2e-update-"))
        test.addCleanup(shutil.rmtree, home, ignore_errors=True)
        if language == "chinese":
            (home / ".config").mkdir(parents=True)
            (home / ".config" / SETTINGS_FILE).write_text(
                '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
                '  <VALUE name="firstopen" val="1"/>\n  <VALUE name="lan" val="0"/>\n'
                '  <VALUE name="onopen" val="0"/>\n</PROPERTIES>\n')
        self.arguments_file = home / "updater-arguments.txt"
        env = {"ZRV51_FIRMWARE_BASE_URL": server.base_url, "ZRV51_UPDATER_MODE": mode,
               "ZRV51_UPDATER_DURATION_MS": str(duration_ms), "ZRV51_UPDATER_FAIL_AT": "35",
               "ZRV51_UPDATER_ARGS_FILE": str(self.arguments_file)}
        super().__init__(test, sim_state, env=env, home=home, name=name)
        self.texts = TEXTS[language]

    @property
    def progress_file(self):
        return self.program.config_folder / "RV51" / "RV51_bin.txt"

    def heartbeats_after(self, start):
        return sum(1 for _, h in self.trace.to_device(start) if h == HEARTBEAT)

    def heartbeat_pause_ms(self, running_from):
        """How long the heartbeat paused around the running_from-th packet: from the last
        heartbeat before it to the first after it, in the device's own timestamps. (The
        window reports a result a moment after the heartbeat resumed with it, so counting
        heartbeats up to what the report shows would count that moment too.)"""
        wait_until(lambda: self.heartbeats_after(running_from) > 0, 10, what="the heartbeat to come back")
        sent = self.trace.to_device()
        before = [ms for ms, h in sent[:running_from] if h == HEARTBEAT]
        after = [ms for ms, h in sent[running_from:] if h == HEARTBEAT]
        return after[0] - before[-1]

    def wait_for_offer(self):
        return self.state.wait_for(timeout=20, status=self.linked_text(), updatePanel="open",
                                   updateButton="updatebtn_repare", updateVersion="1.0.9")

    def linked_text(self):
        return "Linked" if self.texts is TEXTS["english"] else "已连接"

    def upgrade(self):
        """Clicks the upgrade (or retry) button; gives the trace position once the
        upgrade runs, which is after the heartbeat's pause."""
        self.window.click(*UPGRADE_BUTTON)
        # The click returns once the program has handled it, which includes the pause
        # before the updater starts.
        self.state.wait_for(updateButton="updatebtn_ing")
        return len(self.trace.to_device())


class AutomaticOfferAndUpgrade(unittest.TestCase):
    def run_upgrade_to_success(self, language):
        with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
            run = UpdateRun(self, server, OLD_DEVICE, language=language, name=f"update-success-{language}")
            shown = run.wait_for_offer()
            self.assertEqual(shown["updateCaption"], run.texts["new"])
            run.window.settled_screenshot(f"update-offer-{language}")

            # Stale progress from an earlier run must not count.
            run.progress_file.parent.mkdir(parents=True, exist_ok=True)
            run.progress_file.write_text("success -1\n")

            running_from = run.upgrade()
            progress = set()
            halfway_shot = []

            def finished():
                state = run.state.read()
                percent = int(state.get("updateProgress") or 0)
                progress.add(percent)
                if 30 <= percent <= 70 and not halfway_shot:
                    halfway_shot.append(run.window.screenshot(f"update-progress-{language}"))
                return state.get("updateResult") == run.texts["success"] and state

            state = wait_until(finished, 30, what="the success screen")

            self.assertEqual(state["updateButton"], "updatebtn_no")
            self.assertEqual(state["updateDetail"], "Please unplug and experience the device" if language == "english" else "")
            self.assertTrue(any(0 < p < 100 for p in progress), f"the bar moved: {sorted(progress)}")
            self.assertTrue(halfway_shot, "a screenshot while the bar was halfway")
            # The updater runs 3 s: no heartbeat meanwhile.
            self.assertGreaterEqual(run.heartbeat_pause_ms(running_from), 3000, "no heartbeat while the updater runs")
            self.assertFalse(run.progress_file.exists(), "the progress file is deleted after the result")
            self.assertEqual(run.arguments_file.read_text().splitlines(),
                             [str(run.program.config_folder / IMAGE_FILE_NAME)])

            run.window.settled_screenshot(f"update-success-{language}")

            # After the success, losing the device closes the panel.
            run.control.send("unplug")
            run.state.wait_for(updatePanel="closed")
            self.assertEqual(run.program.stop(), 0)

    def test_old_firmware_is_offered_and_upgraded_in_english(self):
        self.run_upgrade_to_success("english")

    def test_old_firmware_is_offered_and_upgraded_in_chinese(self):
        self.run_upgrade_to_success("chinese")


class FailedUpgrades(unittest.TestCase):
    def test_every_failing_updater_ends_on_the_failure_screen_with_an_active_retry(self):
        for mode, language in (("fail", "english"), ("stall", "english"), ("crash", "chinese")):
            with self.subTest(mode), FirmwareServer(image=image_with_version(1, 0, 9)) as server:
                # 4 s from 0 to 100 %: a run that fails at 35 % still outlasts two heartbeat periods.
                run = UpdateRun(self, server, OLD_DEVICE, mode=mode, duration_ms=4000, language=language,
                                name=f"update-{mode}")
                run.wait_for_offer()
                running_from = run.upgrade()
                state = run.state.wait_for(timeout=30, updateResult=run.texts["failed"])

                self.assertEqual(state["updateDetail"], run.texts["retry"])
                self.assertEqual(state["updateButton"], "updatebtn_again", "retry is active while linked")
                self.assertGreaterEqual(run.heartbeat_pause_ms(running_from), 0.35 * 4000,
                                        "no heartbeat while the updater runs")
                self.assertFalse(run.progress_file.exists())
                time.sleep(0.5)     # it stays: nothing to wait for
                self.assertEqual(run.state.read()["updateButton"], "updatebtn_again", "the screen stays")
                run.window.settled_screenshot(f"update-failed-{mode}-{language}")

                if mode == "fail":
                    # The retry runs the updater again, and it fails again.
                    run.upgrade()
                    run.state.wait_for(timeout=30, updateResult=run.texts["failed"], updateButton="updatebtn_again")

                    # Unplugged, the retry button turns inactive.
                    run.control.send("unplug")
                    run.state.wait_for(status="No Link", updateButton="updatebtn_again_no")
                    run.window.settled_screenshot("update-failed-unlinked")

                self.assertEqual(run.program.stop(), 0)
                run.display.stop()

    def test_closing_the_panel_during_an_upgrade_ends_the_updater(self):
        with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
            run = UpdateRun(self, server, OLD_DEVICE, mode="stall", duration_ms=60000)
            run.wait_for_offer()
            running_from = run.upgrade()
            running_since = time.monotonic()
            wait_until(lambda: run.progress_file.exists(), 30, what="the updater's first line")

            closing_at = time.monotonic()
            run.window.click(*PANEL_CLOSE)
            run.state.wait_for(updatePanel="closed", updateDot="1")
            self.assertFalse(run.progress_file.exists())
            self.assertGreaterEqual(run.heartbeat_pause_ms(running_from), (closing_at - running_since) * 1000,
                                    "no heartbeat until the panel was closed")
            time.sleep(1.0)     # long enough for a live updater's next line
            self.assertFalse(run.progress_file.exists(), "the updater is gone and writes no more")

            # The orange dot opens the panel again, with the offer.
            run.window.click(480 + 3, 17 + 3)
            run.state.wait_for(updatePanel="open", updateButton="updatebtn_repare")

            # Ending the program during an upgrade ends the updater too.
            run.upgrade()
            wait_until(lambda: run.progress_file.exists(), 30, what="the updater's first line")
            self.assertTrue(updater_processes(run), "the updater runs")
            self.assertEqual(run.program.stop(), 0)
            self.assertEqual(updater_processes(run), [])
            self.assertFalse(run.progress_file.exists())


class NothingNewer(unittest.TestCase):
    def test_current_firmware_gets_no_offer_and_the_panel_shows_the_latest_version(self):
        for language in ("english", "chinese"):
            with self.subTest(language), FirmwareServer(image=image_with_version(1, 0, 9)) as server:
                run = UpdateRun(self, server, CURRENT_DEVICE, language=language, name=f"update-latest-{language}")
                run.state.wait_for(timeout=20, status=run.linked_text(), imageVersion="1.0.9")
                time.sleep(2.0)     # ten ticks without an offer
                self.assertEqual(run.state.read()["updatePanel"], "closed", "no offer")
                self.assertEqual(run.state.read()["updateDot"], "0")

                run.window.click(*UPDATE_BUTTON)
                state = run.state.wait_for(updatePanel="open")
                self.assertEqual(state["updateButton"], "updatebtn_no")
                self.assertEqual(state["updateCaption"], run.texts["latest"])
                self.assertEqual(state["updateVersion"], "1.0.9")
                run.window.settled_screenshot(f"update-latest-{language}")

                # The inactive button does nothing; the close button closes the panel.
                run.window.click(*UPGRADE_BUTTON)
                self.assertEqual(run.state.read()["updateButton"], "updatebtn_no")
                run.window.click(*PANEL_CLOSE)
                run.state.wait_for(updatePanel="closed")
                self.assertEqual(run.program.stop(), 0)
                run.display.stop()


if __name__ == "__main__":
    unittest.main()
