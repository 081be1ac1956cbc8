"""A loose cable on a busy machine: the simulated ZRV51 is unplugged and plugged back
many times at random gaps while a few busy processes load every core, and the gain on
the microphone must stay the user's: nothing the program does because the link went
down may reach the device."""

import os
import random
import subprocess
import sys
import time
import unittest

from test_control_panel import ON_CONNECT
from test_gain_control import GainRun

DEVICE_GAIN = 57
BOUNCES = 30


class BusyMachine:
    """One busy process per core for at most `seconds` (they end by themselves even if
    the test is killed), so that the program's threads wait for the processor."""

    def __init__(self, seconds):
        self.seconds = seconds
        self.processes = []

    def __enter__(self):
        loop = f"import time\nend = time.monotonic() + {self.seconds}\nwhile time.monotonic() < end: pass\n"
        self.processes = [subprocess.Popen([sys.executable, "-c", loop]) for _ in range(os.cpu_count() or 2)]
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            process.terminate()
        for process in self.processes:
            process.wait()


class LooseCable(unittest.TestCase):
    def test_bounces_at_random_gaps_never_change_the_device_gain(self):
        seed = int(os.environ.get("ZRV51_E2E_SEED") or time.time())
        rng = random.Random(seed)
        run = GainRun(self, f"nc=1,gain={DEVICE_GAIN}", name="loose-cable")
        start = run.settle(DEVICE_GAIN)

        with BusyMachine(seconds=90):
            for _ in range(BOUNCES):
                run.control.send("unplug")
                # Gaps around the scanner's 560 ms pass and the heartbeat's 700 ms period,
                # so that some bounces are seen as a lost link and some are not.
                time.sleep(rng.uniform(0.05, 1.6))
                run.control.send("plug")
                time.sleep(rng.uniform(0.05, 2.0))
                if any(g != DEVICE_GAIN for g in run.gain_sets_after(start)):
                    break

        run.state.wait_for(timeout=20, status="Linked", gain=str(DEVICE_GAIN))
        time.sleep(0.5)
        sent = run.gain_sets_after(start)
        self.assertTrue(all(g == DEVICE_GAIN for g in sent),
                        f"seed {seed}: gains sent to the device: {sent}")
        # Each connect reads the firmware version three times.
        connects = run.requests_after(start).count(ON_CONNECT[0]) // 3
        self.assertGreaterEqual(connects, 3, f"seed {seed}: the bounces were seen as lost links")
        run.window.screenshot("loose-cable-after-bounces")
        self.assertEqual(run.program.stop(), 0)


if __name__ == "__main__":
    unittest.main()
