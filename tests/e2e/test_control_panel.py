"""The control panel and the main window against the simulated ZRV51, driven with real
mouse clicks: the link status, the read-back at every connect, the heartbeat, the
switches, the device's own reports and the restore of the defaults."""

import time
import unittest

from zrv51e2e import Program, SimControl, SimTrace, VirtualDisplay, VisibleState, wait_until

HEARTBEAT = "51 C4 0B 00 00 03 00 10 BC 02 60 FE"

ON_CONNECT = [
    "51 C4 0B 00 00 06 0B 00 03 00 1D FF",   # read firmware version, 3 values
    "51 C4 0B 00 00 06 27 20 02 00 E2 FE",   # read noise cancellation and gain, 2 values
    "51 C4 0B 00 00 06 0B 00 03 00 1D FF",
    "51 C4 0B 00 00 06 27 20 02 00 E2 FE",
    "51 C4 0B 00 00 06 0B 00 03 00 1D FF",
    "51 C4 0B 00 00 06 27 20 02 00 E2 FE",
    "51 C4 0B 00 00 06 00 00 03 00 28 FF",   # read device information, 3 values
    "51 C4 09 00 00 04 26 20 E9 FE",         # query monitor
    "51 C4 09 00 00 04 2C 20 E3 FE",         # query enhancement
]

# How many heartbeat periods in a row the period is measured over.
RUN_OF_PERIODS = 7

# Window positions (the control panel's content starts at 1, 63 below the title bar).
PANEL = (1, 63)


def in_window(x, y):
    return x + PANEL[0], y + PANEL[1]


SWITCH_LABEL_OFF = in_window(61, 116)     # the OFF label over the left knob
SWITCH_LABEL_ON = in_window(93, 116)      # the ON label over the right knob
TRACK_RIGHT_END = in_window(100, 116)     # the track beside the knob while off
TRACK_LEFT_END = in_window(50, 116)       # the track beside the knob while on
MONITOR = in_window(100, 32)
ENHANCEMENT = in_window(260, 32)
RESTORE_CAPTION = (490, 94)
RESTORE_BUTTON_EDGE = (544, 95)
STATUS_DOT = (263, 43)


def is_orange(rgb):
    r, g, b = rgb
    return r > 190 and 110 < g < 210 and b < 100


def orange_pixels(shot, left, top, width, height):
    return sum(1 for y in range(top, top + height) for x in range(left, left + width) if is_orange(shot.pixel(x, y)))


def set_request(parameter, value):
    """The 12-byte set request, as the trace writes it."""
    body = [0xC4, 0x0B, 0, 0, 3, parameter & 0xFF, parameter >> 8, value & 0xFF, (value >> 8) & 0xFF]
    checksum = (0x10000 - sum(body)) & 0xFFFF
    return " ".join(f"{b:02X}" for b in [0x51, *body, checksum & 0xFF, checksum >> 8])


def report(op, *words):
    """An input report from the device: header, then 16-bit words, low byte first."""
    data = [0x51, 0xC4, 0x0B, 0, 0, op]
    for w in words:
        data += [w & 0xFF, (w >> 8) & 0xFF]
    return "report " + " ".join(f"{b:02X}" for b in data)


def wait_for_reporting_window(program, state):
    """The program's window once its first report is written (the window is built by
    then), with the report attached, so that input waits until the program handled it."""
    wait_until(lambda: state.read() or not program.is_running(), 30, what="the window's first report")
    window = program.wait_for_window()
    window.report = state
    return window


class ControlPanelRun:
    """One run of the program with the simulated device, its trace, its control file and
    the program's visible-state report, all in the run's home folder. env adds to the
    program's environment; home reuses a folder (a later run of the same user)."""

    def __init__(self, test, sim_state, env=None, home=None, name=None):
        self.display = VirtualDisplay().start()
        test.addCleanup(self.display.stop)
        self.program = Program(self.display, sim_state=sim_state, simulated=True, env=env, home=home,
                               name=name or test.id().split(".")[-1])
        home = self.program.home
        self.trace = SimTrace(home / "trace.txt")
        self.control = SimControl(home / "control.txt")
        self.state = VisibleState(home / "visible-state.txt")
        self.state.path.unlink(missing_ok=True)
        self.program.sim_settings.update(ZRV51_SIM_TRACE=self.trace.path, ZRV51_SIM_CONTROL=self.control.path)
        self.program.extra_env["ZRV51_VISIBLE_STATE"] = str(self.state.path)
        self.program.start()
        test.addCleanup(self.program.__exit__, None, None, None)
        self.window = wait_for_reporting_window(self.program, self.state)

    def requests_after(self, start):
        """The requests written since the start-th one, without the heartbeat."""
        return [hex_bytes for _, hex_bytes in self.trace.to_device(start) if hex_bytes != HEARTBEAT]

    def wait_for_requests(self, start, count, timeout=10):
        return wait_until(lambda: len(self.requests_after(start)) >= count and self.requests_after(start),
                          timeout, what=f"{count} requests")


class LinkAndHeartbeat(unittest.TestCase):
    def test_unlinked_window_then_plug_unplug_and_replug(self):
        run = ControlPanelRun(self, "plugged=0")
        state = run.state.wait_for(status="No Link", statusIcon="unlinked")
        self.assertEqual(state["panelEnabled"], "0")
        self.assertEqual(state["restoreEnabled"], "0")
        self.assertEqual(state["firmware"], "")

        unlinked = run.window.settled_screenshot("panel-unlinked")
        self.assertFalse(is_orange(unlinked.pixel(*STATUS_DOT)), "the status dot is not the linked one")

        # Disabled controls: clicks change nothing (and there is no device to send to).
        run.window.click(*MONITOR)
        run.window.click(*SWITCH_LABEL_OFF)
        time.sleep(0.5)
        state = run.state.read()
        self.assertEqual((state["monitor"], state["noiseCancelling"]), ("off", "off"))

        run.control.send("plug")
        state = run.state.wait_for(timeout=10, status="Linked", statusIcon="linked", firmware="Firmware 1.0.9")
        self.assertEqual(state["panelEnabled"], "1")
        self.assertEqual(state["restoreEnabled"], "1")
        wait_until(lambda: len(run.trace.to_device()) >= len(ON_CONNECT) + 8, 15, what="eight heartbeats")

        sent = run.trace.to_device()
        self.assertEqual([h for _, h in sent[:len(ON_CONNECT)]], ON_CONNECT)
        # The read-back moved the gain slider from 1 to the device's 50, which sends it
        # once like any move of the slider; after that only the heartbeat goes out.
        after = sent[len(ON_CONNECT):]
        self.assertEqual([h for _, h in after if h != HEARTBEAT], [set_request(0x2028, 50)])
        # The heartbeat's period, in the device's own time stamps: the program's timer
        # keeps to 700 ms from one beat to the next, but a busy machine delays single
        # beats (the next one comes on time, so the delay evens out over a run of beats),
        # and a beat late by more than the timer's own slack moves the later ones back.
        # So some run of seven periods keeps to 700 ms on average, however busy the
        # machine; a wrong period never does.
        def periods():
            beats = [ms for ms, h in run.trace.to_device(len(ON_CONNECT)) if h == HEARTBEAT]
            return [(b - a) / RUN_OF_PERIODS for a, b in zip(beats, beats[RUN_OF_PERIODS:])]
        try:
            wait_until(lambda: any(abs(period - 700) < 50 for period in periods()), 30,
                       what=f"{RUN_OF_PERIODS} heartbeat periods of 700 ms in a row")
        except TimeoutError as e:
            raise AssertionError(f"{e}; the runs' mean periods: {periods()}") from None
        self.assertGreater(min(periods()), 550, "never more often than every 700 ms")

        linked = run.window.screenshot_when("panel-linked", lambda shot: is_orange(shot.pixel(*STATUS_DOT)))
        self.assertTrue(is_orange(linked.pixel(*STATUS_DOT)), f"status dot is {linked.pixel(*STATUS_DOT)}")

        # The heartbeat finds the device gone (how soon is the unit tests' business: a
        # busy machine makes it any later here).
        run.control.send("unplug")
        state = run.state.wait_for(status="No Link", statusIcon="unlinked")
        self.assertEqual((state["panelEnabled"], state["firmware"]), ("0", ""))

        before_replug = len(run.trace.to_device())
        run.control.send("plug")
        run.state.wait_for(timeout=10, status="Linked", firmware="Firmware 1.0.9")
        self.assertEqual(run.requests_after(before_replug)[:len(ON_CONNECT)], ON_CONNECT)


class SwitchesAndReports(unittest.TestCase):
    def test_clicks_send_set_requests_and_the_display_follows_the_device(self):
        run = ControlPanelRun(self, "nc=0,gain=40,monitor=3000,enh=0")
        run.state.wait_for(timeout=10, status="Linked", noiseCancelling="off", monitor="off", enhancement="off")
        start = len(run.trace.to_device())

        steps = [
            (TRACK_RIGHT_END, set_request(0x2027, 1), {"noiseCancelling": "on", "switchLabel": "ON"}),
            (SWITCH_LABEL_ON, set_request(0x2027, 0), {"noiseCancelling": "off", "switchLabel": "OFF"}),
            (SWITCH_LABEL_OFF, set_request(0x2027, 1), {"noiseCancelling": "on", "switchLabel": "ON"}),
            (TRACK_LEFT_END, set_request(0x2027, 0), {"noiseCancelling": "off", "switchLabel": "OFF"}),
            (MONITOR, set_request(0x2026, 2000), {"monitor": "on"}),
            (MONITOR, set_request(0x2026, 3000), {"monitor": "off"}),
            (ENHANCEMENT, set_request(0x202C, 1), {"enhancement": "on"}),
        ]
        for count, (position, request, shows) in enumerate(steps, start=1):
            run.window.click(*position)
            self.assertEqual(run.wait_for_requests(start, count)[-1], request, f"click at {position}")
            run.state.wait_for(**shows)
        self.assertEqual(run.requests_after(start), [request for _, request, _ in steps])

        run.window.click(*TRACK_RIGHT_END)
        run.state.wait_for(noiseCancelling="on")
        switches_on = lambda shot: (orange_pixels(shot, *in_window(45, 106), 64, 20) > 200
                                    and orange_pixels(shot, *in_window(200, 22), 24, 20) > 8)
        shot = run.window.screenshot_when("panel-switches-on", switches_on)
        self.assertGreater(orange_pixels(shot, *in_window(45, 106), 64, 20), 200, "the track is orange while on")
        self.assertGreater(orange_pixels(shot, *in_window(200, 22), 24, 20), 8, "the enhancement box is ticked")
        self.assertEqual(orange_pixels(shot, *in_window(40, 22), 24, 20), 0, "the monitor box is not ticked")

        # The device's own button: a notification the program did not ask for.
        sent_before = len(run.requests_after(start))
        # A reported gain moves the gain slider like a user's move, so each gain that
        # differs from the slider's goes back to the device once (the slider changed).
        for line, nc, gain in (("set nc=0,gain=20", "off", 20), ("set nc=1,gain=77", "on", 77)):
            run.control.send(line)
            run.state.wait_for(noiseCancelling=nc, gain=str(gain))
            wait_until(lambda: len(run.requests_after(start)) > sent_before, 10, what="the gain sent back")
            self.assertEqual(run.requests_after(start)[sent_before:], [set_request(0x2028, gain)])
            sent_before += 1

        # Replies the device sends by itself, and a gain it should never report.
        run.control.send(report(4, 0x2026, 2000))
        run.state.wait_for(monitor="on")
        run.control.send(report(4, 0x202C, 0))
        run.state.wait_for(enhancement="off")
        run.control.send(report(3, 0x2027, 1, 0x2028, 150))
        run.state.wait_for(gain="100")
        wait_until(lambda: len(run.requests_after(start)) > sent_before, 10, what="the gain sent back")
        self.assertEqual(run.requests_after(start)[sent_before:], [set_request(0x2028, 100)], "kept inside 1 to 100")
        sent_before += 1

        # Malformed reports (wrong marker, unknown operation) change nothing.
        shown = run.state.read()
        run.control.send("report 51 C5 0B 00 00 03 27 20 00 00 28 20 05 00")
        run.control.send("report 51 C4 0B 00 00 05 26 20 B8 0B")
        run.control.send("report 51 C4")
        time.sleep(1.0)
        self.assertEqual(run.state.read(), shown)
        self.assertEqual(len(run.requests_after(start)), sent_before, "other reports are never sent back")


class RestoreDefaults(unittest.TestCase):
    def test_restore_sends_only_the_restore_and_the_toast_comes_and_goes(self):
        run = ControlPanelRun(self, "nc=1,gain=30,monitor=3000,enh=1")
        run.state.wait_for(timeout=10, status="Linked", noiseCancelling="on", enhancement="on")
        start = len(run.trace.to_device())

        shots = run.window.screenshots_in_background("panel-toast")
        clicked = time.monotonic()
        shown_at = run.state.watch_for(toast="Recovery was successful", tickMs="2000")
        # The restore blocks for 1.2 s inside the click: the click returns after it.
        run.window.click(*RESTORE_CAPTION)
        shown = shown_at()
        state = run.state.read()
        self.assertEqual(state["noiseCancelling"], "off")
        self.assertEqual((state["monitor"], state["enhancement"]), ("on", "off"))
        self.assertEqual(run.requests_after(start), [set_request(0x100A, 1)])
        # A lower bound only a fault could break: a busy machine only makes it longer.
        self.assertGreater(shown - clicked, 1.0, "the toast waits for the device's restore")

        # The toast stays until the window's next tick, which it put two seconds away
        # (timed from here, a busy machine would make that look longer or shorter), and
        # then goes. Screenshots were taken all the while: one shows it.
        run.state.wait_for(toast="", tickMs="200")
        toast_drawn = lambda shot: (255, 255, 255) in shot.region_colours(171 + 20, 201 + 10, 190, 30)
        toast = next((shot for shot in shots() if toast_drawn(shot)), None)
        self.assertIsNotNone(toast, "the toast's white text was on the screen")
        self.assertEqual(orange_pixels(toast, *in_window(45, 106), 64, 20), 0, "the switch shows off")

        # The button itself does the same.
        run.window.click(*RESTORE_BUTTON_EDGE)
        run.state.wait_for(toast="Recovery was successful")
        self.assertEqual(run.requests_after(start), [set_request(0x100A, 1)] * 2)

    def test_restore_without_a_device_sends_nothing_and_shows_no_toast(self):
        run = ControlPanelRun(self, "plugged=0")
        run.state.wait_for(status="No Link")
        for position in (RESTORE_CAPTION, RESTORE_BUTTON_EDGE):
            run.window.click(*position)
        time.sleep(2.0)
        self.assertEqual(run.state.read()["toast"], "")
        self.assertEqual(run.trace.to_device(), [])


if __name__ == "__main__":
    unittest.main()
