"""The firmware download and the automatic update offer, with the shipped program, the
simulated ZRV51 and a firmware server on this machine."""

import signal
import time
import unittest

from firmware_server import IMAGE_FILE_NAME, IMAGE_PATH, FirmwareServer, image_with_version, unused_base_url
from test_control_panel import ControlPanelRun
from zrv51e2e import wait_until

# Ticks are 200 ms apart: this many seconds of linked display is ten comparison ticks.
TEN_TICKS = 2.0

MIB = 1024 * 1024


def server_env(base_url):
    return {"ZRV51_FIRMWARE_BASE_URL": base_url}


class FirmwareDownload(unittest.TestCase):
    def stored_image(self, run):
        return run.program.config_folder / IMAGE_FILE_NAME

    def test_the_image_is_kept_with_its_version_until_the_program_ends(self):
        image = image_with_version(1, 0, 9, size=70000)
        with FirmwareServer(image=image) as server:
            run = ControlPanelRun(self, "fw=1.0.9,model=0x3130", env=server_env(server.base_url))
            run.state.wait_for(timeout=15, imageVersion="1.0.9", status="Linked")

            self.assertEqual(server.paths, [IMAGE_PATH])
            self.assertEqual(self.stored_image(run).read_bytes(), image)
            self.assertIn("downloaded ok", run.program.output())

            # Device and image both at 1.0.9: nothing newer, no offer.
            time.sleep(TEN_TICKS)
            self.assertEqual(run.state.read()["updatePanelRequests"], "0")

            # A desktop logout sends SIGTERM: the program ends as by its close button.
            self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())
            self.assertFalse(self.stored_image(run).exists())
            self.assertTrue((run.program.config_folder / "ZRV51 Noise Cancellation Tool.settings").is_file())

    def test_old_firmware_is_offered_the_update_once_per_connection(self):
        with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
            run = ControlPanelRun(self, "fw=1.0.6,model=0x3130", env=server_env(server.base_url))
            run.state.wait_for(timeout=15, status="Linked", imageVersion="1.0.9", updatePanelRequests="1")

            time.sleep(TEN_TICKS)
            self.assertEqual(run.state.read()["updatePanelRequests"], "1", "offered again on the same connection")

            run.control.send("unplug")
            run.state.wait_for(status="No Link")
            time.sleep(TEN_TICKS)
            self.assertEqual(run.state.read()["updatePanelRequests"], "1", "offered while unplugged")

            run.control.send("plug")
            run.state.wait_for(timeout=10, status="Linked", updatePanelRequests="2")
            time.sleep(TEN_TICKS)
            self.assertEqual(run.state.read()["updatePanelRequests"], "2")

            # The offer's diagnostic line: the device's three numbers run together.
            self.assertEqual(run.program.output().splitlines().count("106"), 2, run.program.output())
            self.assertEqual(run.program.stop(), 0)

    def test_a_failed_download_gives_no_offer_and_does_not_delay_the_exit(self):
        cases = [
            ("not found", dict(image=image_with_version(1, 0, 9), status=404)),
            ("truncated body", dict(image=image_with_version(1, 0, 9, size=8000), truncate=3000)),
            ("never answers", dict(hang=True)),
            ("too short to be an image", dict(image=bytes(90))),
            ("connection refused", None),
        ]
        for what, server_settings in cases:
            with self.subTest(what):
                server = FirmwareServer(**server_settings) if server_settings is not None else None
                base_url = server.__enter__().base_url if server else unused_base_url()
                run = None
                try:
                    run = ControlPanelRun(self, "fw=1.0.6,model=0x3130", env=server_env(base_url),
                                          name=f"download-failure-{what.replace(' ', '-')}")
                    run.state.wait_for(timeout=15, status="Linked")
                    if server:
                        wait_until(lambda: server.paths, 10, what="the download request")
                    else:
                        wait_until(lambda: "downloadtask could not be created" in run.program.output(), 10,
                                   what="a failed attempt")
                    time.sleep(TEN_TICKS)

                    self.assertEqual(run.state.read()["updatePanelRequests"], "0", run.program.output())
                    self.assertFalse(self.stored_image(run).exists())

                    # Ctrl+C: a clean exit (not the harness's kill after its wait).
                    run.program.process.send_signal(signal.SIGINT)
                    self.assertEqual(run.program.wait(8), 0, run.program.output())
                    self.assertFalse(self.stored_image(run).exists())
                finally:
                    # Only one instance runs at a time: end this one before the next case.
                    if run is not None:
                        run.program.stop()
                    if server:
                        server.__exit__(None, None, None)

    def test_an_image_past_the_size_limit_is_stopped_deleted_and_not_offered(self):
        # The build's limit is 16 MiB: an honest image four times that, and a body that
        # never ends.
        image = image_with_version(1, 0, 9)
        cases = [
            ("a 64 MiB image", dict(image=image, length=64 * MIB), "the server announces 67108864 bytes"),
            ("an endless chunked body", dict(image=image, endless=True), "the body runs on past the limit"),
        ]
        for what, server_settings, why in cases:
            with self.subTest(what), FirmwareServer(**server_settings) as server:
                run = ControlPanelRun(self, "fw=1.0.6,model=0x3130", env=server_env(server.base_url),
                                      name=f"download-too-large-{what.split()[1]}")
                run.state.wait_for(timeout=15, status="Linked")
                wait_until(lambda: "firmware download stopped" in run.program.output(), 30,
                           what="the download to be stopped")
                self.assertIn(why, run.program.output())
                # The program lets go of the connection rather than reading on (what the
                # server got sent includes what the sockets buffered on the way).
                wait_until(server.client_gone.is_set, 10, what="the program to drop the connection")
                self.assertLess(server.sent, 32 * MIB)

                # Nothing kept (not even the partial file), nothing offered.
                run.state.wait_for(imageVersion="0.0.0")
                time.sleep(TEN_TICKS)
                self.assertEqual(run.state.read()["updatePanelRequests"], "0", run.program.output())
                self.assertEqual(sorted(p.name for p in run.program.config_folder.glob("*.bin*")), [])
                self.assertIn("download failed", run.program.output())
                self.assertEqual(run.program.stop(), 0, run.program.log_path.read_text())


if __name__ == "__main__":
    unittest.main()
