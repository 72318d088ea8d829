#!/usr/bin/python3
"""The demo driver's scene player (demo/scenes.py) against a fake run: what
a person does early, during a pause or before a step listens, counts; a
long wait tells the person what the tour waits for."""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
import scenes  # noqa: E402


class FakeRun:
    """Counts the person's clicks per action; each pause runs the next thing
    the person does meanwhile (`during_pause`)."""

    def __init__(self, lasts=30):
        self.ends = time.monotonic() + lasts  # the person quits then
        self.clicks = {}
        self.reached = []
        self.last_hint = ""
        self.shows_at_enter = 0
        self.during_pause = []
        self.states = set()

    def client_gone(self):
        return time.monotonic() >= self.ends

    def wait_until(self, done, timeout):
        # A pause waits for the client's end: the person acts meanwhile.
        if done == self.client_gone and self.during_pause:
            self.during_pause.pop(0)()
        end = time.monotonic() + (timeout if timeout is not None else 30)
        while not done():
            if time.monotonic() >= end:
                return done()
            time.sleep(0.01)
        return True

    def home_shows(self):
        return 0


def counted(name):
    return lambda run: run.clicks.get(name, 0)


class ScenePlayer(unittest.TestCase):
    def setUp(self):
        self.saved = dict(scenes.DOES), dict(scenes.WAITS)
        self.lines = []
        scenes.DOES["answer"] = scenes.Do("click the answer", lambda run: False, counted("answer"))
        scenes.DOES["open"] = scenes.Do("open the window", lambda run: False,
                                        lambda run: 1 if "open" in run.states else 0, state=True)
        scenes.WAITS["summary"] = lambda run: run.clicks.get("answer", 0) >= 3

    def tearDown(self):
        scenes.DOES.clear()
        scenes.DOES.update(self.saved[0])
        scenes.WAITS.clear()
        scenes.WAITS.update(self.saved[1])

    def play(self, run, steps, timeout=5):
        return scenes.play(run, {"steps": steps}, self.lines.append, False, timeout)

    def click(self, run, name):
        return lambda: run.clicks.__setitem__(name, run.clicks.get(name, 0) + 1)

    def test_a_click_during_a_pause_counts_for_the_step_after_it(self):
        run = FakeRun()
        steps = [{"pause": 0.01}, {"do": "answer"}, {"pause": 0.01}, {"do": "answer"},
                 {"pause": 0.01}, {"do": "answer"}, {"wait": "summary"}]
        # Each answer comes while the tour pauses (the person is quicker than
        # the tour).
        run.during_pause = [self.click(run, "answer") for _ in range(3)]
        started = time.monotonic()
        self.assertTrue(self.play(run, steps))
        self.assertLess(time.monotonic() - started, 3)
        self.assertEqual(run.reached, ["pause", "do:answer", "pause", "do:answer", "pause",
                                       "do:answer", "wait:summary"])

    def test_a_state_reached_before_its_step_listens_is_done(self):
        run = FakeRun()
        run.states.add("open")
        self.assertTrue(self.play(run, [{"do": "open"}]))

    def test_each_click_counts_once(self):
        run = FakeRun(lasts=1)
        run.during_pause = [self.click(run, "answer")]
        # One click: the second step is not done, and the person hears what
        # the tour waits for until they quit.
        self.assertFalse(self.play(run, [{"pause": 0.01}, {"do": "answer"}, {"do": "answer"}],
                                   timeout=0.2))
        self.assertEqual(run.reached, ["pause", "do:answer"])
        self.assertTrue(any(line.startswith("still waiting for you to click the answer")
                            for line in self.lines), self.lines)

    def test_a_long_wait_names_what_it_waits_for(self):
        run = FakeRun()

        def later():
            time.sleep(0.5)
            run.clicks["answer"] = 3
        import threading
        threading.Thread(target=later, daemon=True).start()
        self.assertTrue(self.play(run, [{"wait": "summary"}], timeout=0.1))
        self.assertTrue(any(line.startswith("still waiting for summary") for line in self.lines),
                        self.lines)


if __name__ == "__main__":
    unittest.main()
