"""The gain control against the simulated ZRV51, driven with real mouse and key events:
a quick drag sends one gain after the debounce, the step buttons move by one inside 1 to
100, a typed gain is sent a second after the last key, and nothing goes out while noise
cancellation is off."""

import time
import unittest

from test_control_panel import ControlPanelRun, in_window, set_request
from zrv51e2e import wait_for_input, wait_until

GAIN = 0x2028

# The slider's cell is x 35, y 285, 500 x 50 in the panel; its 24-pixel thumb keeps the
# value range 12 pixels inside either end.
SLIDER_LEFT, SLIDER_WIDTH, THUMB_RADIUS = 35, 500, 12
SLIDER_MIDDLE_Y = 285 + 25
DECREASE = in_window(164 + 16, 244 + 16)
INCREASE = in_window(377 + 16, 244 + 16)
GAIN_NUMBER = in_window(220 + 66, 207 + 39)


def slider_position(gain):
    span = SLIDER_WIDTH - 2 * THUMB_RADIUS
    return in_window(round(SLIDER_LEFT + THUMB_RADIUS + (gain - 1) / 99 * span), SLIDER_MIDDLE_Y)


class GainRun(ControlPanelRun):
    def gain_sets_after(self, start):
        """The gains sent since the start-th request (of any kind)."""
        prefix = set_request(GAIN, 0)[:24]
        return [int(h.split()[8], 16) | int(h.split()[9], 16) << 8
                for h in self.requests_after(start) if h.startswith(prefix)]

    def settle(self, expected_gain):
        """Waits until the window is linked and the read-back's gain echo has gone out
        (the read-back moves the slider from 1, which sends the gain once)."""
        self.state.wait_for(timeout=10, status="Linked", gain=str(expected_gain))
        wait_until(lambda: expected_gain in self.gain_sets_after(0), 10, what="the read-back's gain echo")
        return len(self.trace.to_device())


class GainControl(unittest.TestCase):
    def test_a_quick_drag_sends_one_gain_after_the_debounce(self):
        run = GainRun(self, "nc=1,gain=10")
        start = run.settle(10)

        # All of the drag reaches the program before it handles any of it: quicker than
        # its 60 ms debounce however busy the machine.
        with run.program.input_in_one_batch():
            releases = run.window.send_drag(slider_position(10), slider_position(40), steps=12)
        run.window.wait_for_drag(slider_position(40), releases)
        wait_until(lambda: run.gain_sets_after(start), 10, what="the gain request")
        time.sleep(0.5)     # no second one

        self.assertEqual(run.gain_sets_after(start), [40])
        run.state.wait_for(gain="40")
        run.window.screenshot("gain-after-drag")

    def test_step_buttons_move_by_one_and_stop_at_the_limits(self):
        for device_gain, button, expected_gain, expected_sets in ((99, INCREASE, 100, [100]),
                                                                 (2, DECREASE, 1, [1])):
            with self.subTest(gain=device_gain):
                run = GainRun(self, f"nc=1,gain={device_gain}")
                start = run.settle(device_gain)

                run.window.click(*button)
                run.state.wait_for(gain=str(expected_gain))
                wait_until(lambda: run.gain_sets_after(start) == expected_sets, 10, what="the gain request")
                run.window.click(*button)      # at the limit: nothing more
                time.sleep(0.5)                # (the click has been handled; no request after it)

                self.assertEqual(run.state.read()["gain"], str(expected_gain))
                self.assertEqual(run.gain_sets_after(start), expected_sets)
                run.program.stop()
                run.display.stop()

    def type_gain(self, run, keys, typed):
        """Types keys into the open number as a quick typist does, and waits until the
        program shows the typed gain. All of the keys reach the program before it handles
        any of them: however busy the machine, it never takes them more than its
        one-second debounce apart (as a slow typist's, whose half-typed gain goes out).
        Gives the time the last key was sent."""
        with run.program.input_in_one_batch():
            run.window.key(*keys)
        last_key = time.monotonic()
        wait_for_input(lambda: run.state.read().get("gain") == str(typed), run.window.wake, f"the typed gain {typed}")
        return last_key

    def test_a_typed_gain_is_sent_a_second_after_the_last_key(self):
        run = GainRun(self, "nc=1,gain=57")
        start = run.settle(57)

        run.window.click(*GAIN_NUMBER)
        # The caret starts in front of the number.
        last_key = self.type_gain(run, ("Delete", "Delete", "4", "2"), 42)
        wait_until(lambda: run.gain_sets_after(start), 10, interval=0.02, what="the typed gain")
        # A lower bound only: the send is seen here after it happened. The framework's
        # timer may count its second from up to a few hundred milliseconds before it was
        # started (from its own thread's last pass, which a busy machine delays).
        self.assertGreater(time.monotonic() - last_key, 0.6, "typing waits a second")
        run.window.key("Return")
        time.sleep(0.3)     # no second request for the same gain
        self.assertEqual(run.gain_sets_after(start), [42])
        run.state.wait_for(gain="42")

        # Over the range: "150" shows as "100" and 100 is sent.
        run.window.click(*GAIN_NUMBER)
        self.type_gain(run, ("Delete", "Delete", "1", "5", "0", "Return"), 100)
        wait_until(lambda: len(run.gain_sets_after(start)) == 2, 10, what="the second typed gain")
        self.assertEqual(run.gain_sets_after(start), [42, 100])
        run.state.wait_for(gain="100")
        run.window.screenshot("gain-typed")

    def test_nothing_is_sent_while_noise_cancellation_is_off(self):
        run = GainRun(self, "nc=0,gain=50")
        start = run.settle(50)

        run.window.drag(slider_position(50), slider_position(80), steps=6)
        run.window.click(*INCREASE)
        run.window.click(*DECREASE)
        run.window.click(*GAIN_NUMBER)
        run.window.key("Delete", "Delete", "7", "Return")
        time.sleep(1.5)     # longer than either debounce: nothing has gone out

        self.assertEqual(run.gain_sets_after(start), [])
        self.assertEqual(run.state.read()["gain"], "50")
        self.assertEqual(run.requests_after(start), [], "nothing at all but the heartbeat")


if __name__ == "__main__":
    unittest.main()
