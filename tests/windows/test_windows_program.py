"""The Windows program under wine, as a user of it meets it: started from a folder of its
own with the simulated ZRV51 (the hidapi DLL stand-in) beside it, on a virtual display.
It shows its 575 x 462 window with "No Link", then "Linked" once the device is plugged
in, unpacks its updater next to itself, writes its settings file in the roaming
application-data folder, and ends with exit code 0 when its close button is clicked.

A layout holding a "WebBrowserComponent", built as the program builds its panels
(web_view_host), becomes the web view item, whose browser hosts the system's browser
control. wine here has no browser engine: the window must show, with no prompt to
download one and no crash, and close cleanly.

Settings (environment, CTest gives them): ZRV51_WINDOWS_APP, the program (.exe);
ZRV51_WINDOWS_WEB_VIEW_HOST, the web view's host (.exe); ZRV51_WINDOWS_SIM_DLL, the
simulated device's DLL; ZRV51_WINEPREFIX, the wine prefix of the build;
ZRV51_E2E_ARTIFACTS, where screenshots and the logs go.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from zrv51e2e import (ROOT, WINDOW_TITLE, SimControl, VirtualDisplay, VisibleState, Window,  # noqa: E402
                      artifacts_folder, wait_until)

SETTINGS_FILE = "ZRV51 Noise Cancellation Tool.settings"
CLOSE = (547, 31)               # the title bar's close button
LINK_DOT = (264, 45)            # the dot of the link status chip: grey unlinked, orange linked
NC_SWITCH = (60, 180)           # the noise-cancellation switch's track: orange when on
LOGO = (16, 30)
WINE_PREFIX_NOTE = "Wine"       # the window wine shows while it makes or updates a prefix


def windows_path(path):
    """The path as the program sees it under wine (the Unix root is drive Z:)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def is_orange(rgb):
    r, g, b = rgb
    return r > 200 and 120 < g < 200 and b < 90


def start_under_wine(test, program, env, log_name):
    """Starts a program of the Windows build under wine from its own folder, its output in
    the artifacts' log LOG_NAME; the test kills it at its end if it still runs."""
    env = dict(env)
    env.pop("LD_PRELOAD", None)
    log_path = artifacts_folder() / log_name
    with open(log_path, "wb") as log:
        process = subprocess.Popen([str(ROOT / "scripts" / "wine-run"), str(program)],
                                   cwd=program.parent, env=env, stdout=log, stderr=subprocess.STDOUT)

    def end_process():
        if process.poll() is None:
            process.kill()
            process.wait()
    test.addCleanup(end_process)
    return process, log_path


def close_by_clicking(process, click, still_shows=lambda: True):
    """Clicks a window's close button until the program ends and gives its exit code (None
    when it never ends). On a busy machine a click can go unanswered under wine, so the
    close is clicked again while the window still shows (a click on a closing program does
    nothing)."""
    for _ in range(6):
        if process.poll() is not None:
            return process.returncode
        click()
        try:
            return process.wait(15)
        except subprocess.TimeoutExpired:
            if process.poll() is None and not still_shows():
                return process.wait(30)
    return None


class WindowsProgram(unittest.TestCase):
    def setUp(self):
        self.app = Path(os.environ["ZRV51_WINDOWS_APP"])
        self.sim_dll = Path(os.environ["ZRV51_WINDOWS_SIM_DLL"])
        self.prefix = Path(os.environ["ZRV51_WINEPREFIX"])
        self.folder = Path(tempfile.mkdtemp(prefix="zrv51-windows-"))
        self.addCleanup(shutil.rmtree, self.folder, True)

        # The program as installed: its folder holds it and the HID library's DLL, here
        # the simulated device's, which the system loads before any other.
        shutil.copy2(self.app, self.folder / self.app.name)
        shutil.copy2(self.sim_dll, self.folder / self.sim_dll.name)

    def roaming_folders(self):
        users = self.prefix / "drive_c" / "users"
        return [p for p in users.glob("*/AppData/Roaming") if p.parent.parent.name != "Public"]

    def test_starts_links_unpacks_keeps_its_settings_and_exits_cleanly(self):
        for roaming in self.roaming_folders():
            (roaming / SETTINGS_FILE).unlink(missing_ok=True)

        control = SimControl(self.folder / "control.txt")
        state = VisibleState(self.folder / "visible-state.txt")
        display = VirtualDisplay().start()
        self.addCleanup(display.stop)

        env = dict(os.environ, DISPLAY=display.name, ZRV51_WINEPREFIX=str(self.prefix),
                   ZRV51_SIM_STATE="plugged=0",
                   ZRV51_SIM_CONTROL=windows_path(control.path),
                   ZRV51_VISIBLE_STATE=windows_path(state.path),
                   # Nothing is served there: the download fails at once, off the network.
                   ZRV51_FIRMWARE_BASE_URL="http://127.0.0.1:9")
        process, log_path = start_under_wine(self, self.folder / self.app.name, env, "windows-program.log")

        def window():
            if process.poll() is not None:
                raise RuntimeError(f"the program exited ({process.returncode}): {log_path.read_text(errors='replace')}")
            ids = display.run("xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$", check=False).split()
            return ids[0] if ids else None

        # The first start in a new wine prefix also makes the prefix.
        shown = Window(display, wait_until(window, 120, interval=0.2, what="the window"))
        self.assertEqual(shown.geometry()[2:], (575, 462))

        state.wait_for(timeout=30, status="No Link")
        unlinked = wait_until(lambda: (lambda s: s if not is_orange(s.pixel(*LINK_DOT)) and is_orange(s.pixel(*LOGO))
                                       else None)(shown.screenshot("windows-no-link")),
                              10, interval=0.2, what="the unlinked window on the screen")
        self.assertFalse(is_orange(unlinked.pixel(*NC_SWITCH)))

        control.send("plug")
        state.wait_for(timeout=30, status="Linked", firmware="Firmware 1.0.9", noiseCancelling="on")
        # What the window reports it shows is on the screen too.
        linked = wait_until(lambda: (lambda s: s if is_orange(s.pixel(*LINK_DOT)) and is_orange(s.pixel(*NC_SWITCH))
                                     else None)(shown.screenshot("windows-linked")),
                            10, interval=0.2, what="the linked window on the screen")
        self.assertTrue(is_orange(linked.pixel(*LOGO)))

        updater = self.folder / "ZRV51" / "pack" / "RV51.exe"
        self.assertTrue(updater.is_file())
        self.assertEqual(updater.read_bytes()[:2], b"MZ")     # a Windows program

        exit_code = close_by_clicking(process, lambda: shown.click(*CLOSE), window)
        self.assertEqual(exit_code, 0, log_path.read_text(errors="replace"))

        settings = [roaming / SETTINGS_FILE for roaming in self.roaming_folders()
                    if (roaming / SETTINGS_FILE).is_file()]
        self.assertEqual(len(settings), 1, f"no {SETTINGS_FILE} in {self.roaming_folders()}")
        text = settings[0].read_text()
        for key in ("firstopen", "lan", "onopen"):
            self.assertIn(f'name="{key}"', text)


class WindowsWebView(unittest.TestCase):
    HOST_TITLE = "Web view host"

    def test_a_layouts_web_view_hosts_the_systems_browser_without_a_prompt(self):
        host = Path(os.environ["ZRV51_WINDOWS_WEB_VIEW_HOST"])
        prefix = Path(os.environ["ZRV51_WINEPREFIX"])
        display = VirtualDisplay().start()
        self.addCleanup(display.stop)

        env = dict(os.environ, DISPLAY=display.name, ZRV51_WINEPREFIX=str(prefix))
        process, log_path = start_under_wine(self, host, env, "windows-web-view.log")

        def output():
            return log_path.read_text(errors="replace")

        def other_windows():
            """Visible windows other than the host's (a download prompt, a crash dialog),
            leaving out wine's own note while it makes a new prefix."""
            names = display.run("xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@",
                                check=False).splitlines()
            return [n for n in names if n.strip() and n not in (self.HOST_TITLE, WINE_PREFIX_NOTE)]

        def shown():
            if process.poll() is not None:
                raise RuntimeError(f"the host exited ({process.returncode}): {output()}")
            others = other_windows()
            if others:
                display.screenshot("windows-web-view-other-window")
                self.fail(f"a window other than the host's showed: {others}\n{output()}")
            return "close button at" in output()

        # The first start in a new wine prefix also makes the prefix.
        wait_until(shown, 180, interval=0.2, what="the web view's window")
        text = output()
        self.assertIn("item: tavrin::WebBrowserItem\n", text)
        self.assertRegex(text, r"browser: the system's control, open, \d+ x \d+\n")
        self.assertIn("configured again\n", text)

        window_id = display.run("xdotool", "search", "--onlyvisible", "--name", f"^{self.HOST_TITLE}$").split()[0]
        window = Window(display, window_id)
        window.screenshot("windows-web-view")
        self.assertEqual(other_windows(), [])

        # Closed as a user closes it: a click on its close button.
        x, y = (int(v) for v in text.split("close button at ")[1].split()[0].split(","))
        exit_code = close_by_clicking(process, lambda: display.run("xdotool", "mousemove", str(x), str(y), "click", "1"))
        self.assertEqual(exit_code, 0, output())
        self.assertIn("closed\n", output())


if __name__ == "__main__":
    unittest.main()
