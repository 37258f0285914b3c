"""Seeded touch-storm scripts that still play whole games.

A script plays GAMES games: the taps that advance each screen (the title's start, an answer,
the result screen's next button once its slide is over, the final panels) with random storms
of presses, moves, releases, cancels and waits in between. Every tap is by coordinates, never
by name, so a storm that moves the game on early (it may answer, tap next or close a panel)
leaves the script running: the later taps then land on whatever screen is showing, and
nothing in the game goes backwards, so the games still finish.
"""

import json
import random


def content_size(width, height):
    """The content area for a screen of width x height pixels, by the game's whole-number rule
    (src/app/config.cpp; tests/fixtures/display/screens.json holds both to one table)."""
    content_width = 800 if 2 * height > 3 * width else -(-1200 * width // height)
    content_height = 1200 if 2 * height < 3 * width else -(-800 * height // width)
    return content_width, content_height


class Layout:
    """Centres of the buttons the game puts on screen, in content units."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.start = (w / 2, h - 250)
        self.title_review = (w / 2, h - 120)
        # Answers 1 to 4: 700 x 100, tops 750, 600, 450 and 300 up from the bottom.
        self.answers = [(w / 2, h - top + 50) for top in (750, 600, 450, 300)]
        self.hint = (w / 2 - 25, h - 120)
        self.next = (w / 2, h - 235)  # once its slide is over
        self.yes = (w / 2, h - 190)
        self.no = (w / 2, h - 85)
        self.reward_no = (w / 2, h - 130)
        self.buttons = [self.start, self.title_review, *self.answers, self.hint, self.next,
                        self.yes, self.no, self.reward_no]


def right_answers(game_file):
    """Right answers to questions 1 to 50, from the game folder's game.json."""
    answers = json.load(open(game_file, encoding="utf-8")).get("rightAnswers")
    if not isinstance(answers, list) or len(answers) != 50 or \
            not all(isinstance(a, int) and 1 <= a <= 4 for a in answers):
        raise ValueError(f"{game_file}: not fifty right answers from 1 to 4")
    return answers


class Storm:
    def __init__(self, rng, layout, lines):
        self.rng, self.layout, self.lines = rng, layout, lines

    def point(self):
        r, lay = self.rng, self.layout
        if r.random() < 0.55:  # near a button, where touches do something
            x, y = r.choice(lay.buttons)
            return x + r.gauss(0, 60), y + r.gauss(0, 30)
        if r.random() < 0.05:  # off the content area, as a letterbox bar gives
            return r.uniform(-50, lay.w + 50), r.uniform(-50, lay.h + 50)
        return r.uniform(0, lay.w), r.uniform(0, lay.h)

    def at(self, verb, p):
        self.lines.append(f"{verb} {round(p[0], 1):g} {round(p[1], 1):g}")

    def wait(self, ms):
        self.lines.append(f"wait {ms}")

    def pause(self):
        r = self.rng.random()
        if r < 0.3:
            return 0
        if r < 0.8:
            return self.rng.randint(1, 60)
        return self.rng.randint(60, 700)

    def touch(self):
        """One touch: a press, a few moves, then a release (on the spot or elsewhere), a
        cancel, or nothing (the next press begins another touch)."""
        r = self.rng
        p = self.point()
        self.at("press", p)
        for _ in range(r.choice((0, 0, 1, 2, 5))):
            if r.random() < 0.5:
                p = (p[0] + r.gauss(0, 25), p[1] + r.gauss(0, 25))
            else:
                p = self.point()
            self.wait(self.pause())
            self.at("move", p)
        self.wait(self.pause())
        end = r.random()
        if end < 0.45:
            self.at("release", p)
        elif end < 0.75:
            self.at("release", self.point())
        elif end < 0.9:
            self.lines.append("cancel")
            if r.random() < 0.3:
                self.at("release", p)  # a release after the cancel goes nowhere
        # else: left pressed

    def press_and_cancel(self, p, presses):
        """A long storm on one button: presses, each taken away by the system."""
        for _ in range(presses):
            self.at("press", p)
            self.lines.append("cancel")

    def run(self, budget_ms):
        """Touches and waits for about budget_ms of virtual time."""
        spent = 0
        while spent < budget_ms:
            if self.rng.random() < 0.1:  # a burst of presses with no release between
                p = self.point()
                for _ in range(self.rng.randint(2, 12)):
                    self.at("press", p)
            else:
                self.touch()
            ms = self.pause()
            self.wait(ms)
            spent += ms + 1


# Presses on one result screen's next button in a long storm: past the thousands it once
# took for the button, growing without a cap, to leave the screen.
LONG_STORM_PRESSES = 4000


def game(rng, layout, right, lines, shots, long_storms=()):
    """One whole game, from the title to the title; the questions in long_storms end in a
    long storm on the next button."""
    storm = Storm(rng, layout, lines)

    def tap(p):
        storm.at("tap", p)

    def maybe_storm(chance, budget):
        if rng.random() < chance:
            storm.run(rng.randint(0, budget))

    def maybe_shot():
        if rng.random() < 0.03:
            lines.append(f"screenshot {shots()}")

    lines.append("# the title")
    maybe_storm(0.5, 1500)
    lines.append("wait 600")  # any fade into the title is over
    tap(layout.start)
    lines.append("wait 300")  # the 200 ms fade into question 1
    for n in range(1, 51):
        lines.append(f"# question {n}")
        maybe_storm(0.7, 2500)
        maybe_shot()
        if rng.random() < 0.25:
            tap(layout.hint)
            lines.append(f"wait {rng.randint(0, 200)}")
        answer = right[n - 1] if rng.random() < 0.75 else rng.choice([1, 2, 3, 4])
        tap(layout.answers[answer - 1])
        lines.append("wait 1300")  # a wrong answer's result screen comes 1200 ms later
        maybe_storm(0.6, 1500)
        maybe_shot()
        lines.append("wait 1100")  # the next button's 1000 ms slide
        if n in long_storms:
            storm.press_and_cancel(layout.next, LONG_STORM_PRESSES)
        tap(layout.next)
        lines.append("wait 600")  # the 500 ms fade
    lines.append("# the final panels")
    maybe_storm(0.6, 3000)
    lines.append("wait 4100")  # their buttons come after 4000 ms
    maybe_storm(0.5, 800)
    tap(layout.yes if rng.random() < 0.5 else layout.no)
    lines.append("wait 100")
    maybe_storm(0.6, 1500)
    maybe_shot()
    tap(layout.reward_no)
    lines.append("wait 700")


def script(seed, games, screen, right, shot_dir, long_storms=0):
    """The script's text for one seed: `games` games on a screen of `screen` = (w, h) pixels,
    the first with long storms on the next button of `long_storms` questions. Long storms
    draw from a random source of their own, so the rest of a seed's script stays the same."""
    rng = random.Random(seed)
    stormed = set(random.Random(f"long {seed}").sample(range(1, 51), long_storms))
    layout = Layout(*content_size(*screen))
    lines = [f"# storm seed {seed}, {games} games at {screen[0]}x{screen[1]}", "wait 100"]
    count = [0]

    def shots():
        count[0] += 1
        return f"{shot_dir}/shot-{count[0]}.png"

    for k in range(games):
        game(rng, layout, right, lines, shots, stormed if k == 0 else ())
    # The run got this far: its last line leaves a mark.
    lines.append(f"screenshot {shot_dir}/end.png")
    return "\n".join(lines) + "\n"
