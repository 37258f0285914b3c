"""Checks a scripted run's trace, line by line, for what must hold through any storm:

- each question's result screen is entered once, and questions come in order from 1 to 50;
- the score shown ("N /50 Correct") is the count of questions whose first answer was right, so
  it never exceeds the questions played;
- at most one hint is spent per question, only on a question screen, and the box "hints" saved
  then is one less than the stock in memory, which every hint count shown must equal;
- no panel stands on the overlay while the title is shown.

A whole game is counted when the title is entered after question 50's result screen.
"""

import re

SCORE = re.compile(r'^text myText "(\d+) /50 Correct" font=(.*) size=\d+$')
HINT_COUNT = re.compile(r'^text hintNumberText "(-?\d+)"')
HINT_SAVE = re.compile(r"^box\.save hints hints=(-?\d+)$")
ANSWER = re.compile(r"^touch ended \S+ \S+ -> answer([1-4])$")
FULL_STOCK = 50


class TraceError(Exception):
    pass


class Checker:
    def __init__(self, right):
        self.right = right  # right answers to questions 1 to 50
        self.games = 0
        self.hints_spent = 0
        self.last_saved_hints = None
        self.scene = None  # the scene entered and not yet left
        self.overlay = "none"
        self.question = 0  # the question being played or just left; 0 on the title
        self.results = 0  # result screens entered for that question
        self.decided = False
        self.expected_score = 0
        self.hints_here = 0
        self.stock = FULL_STOCK
        self.started = False  # the title has been entered once

    def fail(self, why):
        raise TraceError(why)

    def line(self, event):
        if event.startswith("scene.enter "):
            self.enter(event.split(" ", 1)[1])
        elif event.startswith("scene.exit "):
            self.scene = None
        elif event == "scene.load start":
            # The title's load refills the stock in memory for the next game.
            self.stock = FULL_STOCK
        elif event.startswith("overlay "):
            self.overlay = event.split(" ", 1)[1]
            if self.scene == "start" and self.overlay != "none":
                self.fail(f"a panel over the title: {self.overlay}")
        elif m := ANSWER.match(event):
            if self.scene == f"ques{self.question}" and not self.decided:
                self.decided = True
                if int(m.group(1)) == self.right[self.question - 1]:
                    self.expected_score += 1
        elif m := SCORE.match(event):
            self.score(int(m.group(1)), m.group(2))
        elif m := HINT_SAVE.match(event):
            self.hint_spent(int(m.group(1)))
        elif m := HINT_COUNT.match(event):
            if int(m.group(1)) != self.stock:
                self.fail(f"{m.group(1)} hints shown, {self.stock} in stock")

    def enter(self, scene):
        if scene == "start":
            if self.overlay != "none":
                self.fail(f"the title entered under a panel: {self.overlay}")
            if self.question == 50 and self.results == 1:
                self.games += 1
            elif self.question != 0:
                self.fail(f"back on the title after question {self.question}")
            self.started = True
            self.question, self.results, self.expected_score = 0, 0, 0
        elif scene.startswith("ques"):
            n = int(scene[4:])
            if n != self.question + 1:
                self.fail(f"question {n} after question {self.question}")
            if n > 1 and self.results != 1:
                self.fail(f"question {n} after {self.results} result screens for {n - 1}")
            self.question, self.results, self.decided, self.hints_here = n, 0, False, 0
        elif scene == "next":
            if self.question == 0:
                self.fail("a result screen with no question")
            self.results += 1
            if self.results > 1:
                self.fail(f"result screen entered {self.results} times for question {self.question}")
        self.scene = scene

    def score(self, shown, font):
        if shown > self.question:
            self.fail(f"{shown} right after {self.question} questions")
        if shown != self.expected_score:
            self.fail(f"score {shown} shown, {self.expected_score} right answers given")
        if font == "marker felt" and self.question != 50:  # the final panel's
            self.fail(f"the final score after question {self.question}")

    def hint_spent(self, saved):
        if not self.started:  # the stored default, written at start-up
            self.last_saved_hints = saved
            return
        if self.scene != f"ques{self.question}":
            self.fail(f"a hint spent on {self.scene}")
        self.hints_here += 1
        if self.hints_here > 1:
            self.fail(f"{self.hints_here} hints spent on question {self.question}")
        if saved != self.stock - 1:
            self.fail(f"box hints saved as {saved} with {self.stock} in stock before the hint")
        self.stock = saved
        self.hints_spent += 1
        self.last_saved_hints = saved


def check_trace(lines, right):
    """Checks the trace's lines; returns the checker (games, hints spent, last hints saved).
    Raises TraceError naming the line at fault."""
    checker = Checker(right)
    for number, line in enumerate(lines, 1):
        parts = line.rstrip("\n").split(" ", 1)
        if len(parts) < 2 or not parts[0].isdigit():
            raise TraceError(f"line {number}: not a trace line: {line!r}")
        try:
            checker.line(parts[1])
        except TraceError as e:
            raise TraceError(f"line {number} ({line.strip()}): {e}") from None
    return checker
