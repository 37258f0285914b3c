"""The soak's checker catches each fault it is there for, on a short game's real trace shape:
a clean trace passes, and each broken copy fails naming its fault."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from trace_check import TraceError, check_trace  # noqa: E402

RIGHT = [1] * 50  # answer1 is right for every question here


def game(hint_on=(), wrong=()):
    """The events of one whole game after start-up, as the game traces them."""
    events = ["scene.load start", "scene.enter start", "touch ended 400 1173 -> start",
              "scene.exit start"]
    stock, score = 50, 0
    for n in range(1, 51):
        events += [f"scene.enter ques{n}", f'text hintNumberText "{stock}" font=marker felt size=40']
        if n in hint_on:
            stock -= 1
            events += [f"box.save hints hints={stock}",
                       f'text hintNumberText "{stock}" font=marker felt size=40',
                       'text myTextHints "a hint" font=marker felt size=40']
        answer = 2 if n in wrong else 1
        score += answer == 1
        events += [f"touch ended 400 723 -> answer{answer}", f"scene.exit ques{n}",
                   "scene.enter next", f'text myText "{score} /50 Correct" font=arial size=65',
                   "touch ended 400 1188 -> answer1"]
        if n < 50:
            events.append("scene.exit next")
    events += [f'text myText "{score} /50 Correct" font=marker felt size=85',
               "overlay result_group reward_group(hidden)", "overlay reward_group",
               "touch ended 400 1293 -> NoText", "scene.exit next", "scene.load start",
               "overlay none", "scene.enter start"]
    return events


def trace(events):
    start = ["box.save hints hints=50"]
    return [f"{k * 10} {e}" for k, e in enumerate(start + events)]


def replaced(events, old, new, nth=0):
    """The events with the nth occurrence of `old` replaced by `new` (a list of events)."""
    at = [k for k, e in enumerate(events) if e == old][nth]
    return events[:at] + new + events[at + 1:]


class TraceCheckTest(unittest.TestCase):
    def test_a_clean_game_passes_and_counts(self):
        events = game(hint_on=(3, 9), wrong=(2, 5)) + game(hint_on=(1,))
        checked = check_trace(trace(events), RIGHT)
        self.assertEqual(checked.games, 2)
        self.assertEqual(checked.hints_spent, 3)
        self.assertEqual(checked.last_saved_hints, 49)

    def test_each_fault_is_caught(self):
        clean = game(hint_on=(3,), wrong=(2,))
        cases = {
            "result screen entered 2 times": replaced(
                clean, "scene.enter next", ["scene.enter next", "scene.exit next",
                                            "scene.enter next"], nth=4),
            "question 6 after question 4": replaced(clean, "scene.enter ques5", ["scene.enter ques6"]),
            "question 2 after 0 result screens": replaced(clean, "scene.enter next", [], nth=0),
            # Question 2 was answered wrong, yet the score goes up.
            "score 2 shown, 1 right answers": replaced(
                clean, 'text myText "1 /50 Correct" font=arial size=65',
                ['text myText "2 /50 Correct" font=arial size=65'], nth=1),
            "2 right after 1 questions": replaced(
                clean, 'text myText "1 /50 Correct" font=arial size=65',
                ['text myText "2 /50 Correct" font=arial size=65'], nth=0),
            "2 hints spent on question 3": replaced(
                clean, "box.save hints hints=49",
                ["box.save hints hints=49", "box.save hints hints=48"]),
            "box hints saved as 47 with 50 in stock": replaced(
                clean, "box.save hints hints=49", ["box.save hints hints=47"]),
            # The box says 49 after the hint, but the next question shows another stock.
            "50 hints shown, 49 in stock": replaced(
                clean, 'text hintNumberText "49" font=marker felt size=40',
                ['text hintNumberText "50" font=marker felt size=40'], nth=1),
            "a hint spent on next": replaced(
                clean, 'text myText "2 /50 Correct" font=arial size=65',
                ['text myText "2 /50 Correct" font=arial size=65', "box.save hints hints=48"]),
            "the title entered under a panel: reward_group": replaced(
                clean, "overlay none", []),
            "a panel over the title: result_group": clean + ["overlay result_group"],
            "back on the title after question 7": replaced(
                clean, "scene.enter ques8", ["scene.load start", "scene.enter start"]),
        }
        for why, events in cases.items():
            with self.subTest(why):
                with self.assertRaises(TraceError) as caught:
                    check_trace(trace(events), RIGHT)
                self.assertIn(why, str(caught.exception))

    def test_a_game_cut_short_is_not_counted(self):
        events = game()
        cut = events[: events.index("scene.enter ques30")]
        self.assertEqual(check_trace(trace(cut), RIGHT).games, 0)


if __name__ == "__main__":
    unittest.main()
