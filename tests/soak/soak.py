"""Runs touch-storm games in the game binary and checks each run's trace.

  soak.py GAME SOURCE_DIR [--games N] [--per-run K] [--jobs J] [--seed S] [--work DIR]

Each run plays K games of one seeded storm script (screen sizes taken in turn), in a fresh
data folder, under whatever sanitizers GAME was built with; one more run plays a single game
in which 8 result screens also get a long storm of presses on the next button, each one
cancelled. A run passes when the game exits with status 0 and nothing on standard error, its
script ran to the end, its trace passes trace_check, it finished at least its K games, and
the box "hints" on disk holds the last value saved. A failing run's folder is kept, with the
seed to replay it.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storm  # noqa: E402
import trace_check  # noqa: E402

SCREENS = [(450, 800), (768, 1024), (1080, 1920)]
SCRIPT_CAP = 1 << 20  # the game refuses a longer script
LONG_STORMS = 8  # result screens with a long storm on the next button, in the extra run


def run_one(game, right, seed, games, long_storms, screen, work, env):
    folder = pathlib.Path(work) / f"seed-{seed}"
    folder.mkdir(parents=True)
    shots = folder / "shots"
    shots.mkdir()
    script = folder / "storm.script"
    text = storm.script(seed, games, screen, right, shots, long_storms)
    if len(text.encode()) > SCRIPT_CAP:
        return f"seed {seed}: the script is {len(text.encode())} bytes, over the game's cap"
    script.write_text(text)
    trace = folder / "trace"
    command = [game, "--script", str(script), "--trace", str(trace), "--data-dir",
               str(folder / "data"), "--seed", str(seed), "--size", f"{screen[0]}x{screen[1]}"]
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    (folder / "stderr").write_text(result.stderr)

    def failed(why):
        return f"seed {seed} ({screen[0]}x{screen[1]}, kept in {folder}): {why}"

    if result.returncode != 0:
        return failed(f"exit status {result.returncode}\n{result.stderr[-4000:]}")
    if result.stderr.strip():
        return failed(f"standard error: {result.stderr[-4000:]}")
    if not (shots / "end.png").is_file():
        return failed("the script did not run to its end")
    try:
        checked = trace_check.check_trace(trace.read_text().splitlines(), right)
    except trace_check.TraceError as e:
        return failed(str(e))
    if checked.games < games:
        return failed(f"{checked.games} whole games, not {games}")
    stored = json.loads((folder / "data" / "hints.json").read_text())
    if stored.get("hints") != checked.last_saved_hints:
        return failed(f"hints.json holds {stored}, the last save was {checked.last_saved_hints}")
    shutil.rmtree(folder)
    return (checked.games, checked.hints_spent)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("source_dir")
    parser.add_argument("--games", type=int, default=30)
    parser.add_argument("--per-run", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=min(3, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=None, help="first seed (default: the time)")
    parser.add_argument("--work", default=None)
    args = parser.parse_args()

    right = storm.right_answers(os.path.join(args.source_dir, "assets/game.json"))
    first = args.seed if args.seed is not None else int(time.time()) % 1_000_000
    runs = []  # (games, questions with a long storm)
    left = args.games
    while left > 0:
        runs.append((min(args.per_run, left), 0))
        left -= runs[-1][0]
    runs.append((1, LONG_STORMS))
    work = args.work or tempfile.mkdtemp(prefix="tavin-soak.")
    os.makedirs(work, exist_ok=True)

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    # The review buttons open a page: here a stand-in opener that does nothing.
    opener = pathlib.Path(work) / "bin"
    opener.mkdir(exist_ok=True)
    (opener / "xdg-open").write_text("#!/bin/sh\nexit 0\n")
    (opener / "xdg-open").chmod(0o755)
    env["PATH"] = f"{opener}:{env.get('PATH', '')}"

    print(f"soak: {args.games} games in {len(runs) - 1} runs and one game of long storms on "
          f"the next button, from seed {first}, {args.jobs} at a time")
    started = time.monotonic()
    failures, games, hints = [], 0, 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(run_one, args.game, right, first + k, count, long_storms,
                            SCREENS[(first + k) % len(SCREENS)], work, env)
                for k, (count, long_storms) in enumerate(runs)]
        for job in jobs:
            outcome = job.result()
            if isinstance(outcome, str):
                failures.append(outcome)
                print(f"FAIL: {outcome}", file=sys.stderr)
            else:
                games += outcome[0]
                hints += outcome[1]
    seconds = time.monotonic() - started
    if failures:
        print(f"soak: {len(failures)} of {len(runs)} runs failed", file=sys.stderr)
        return 1
    print(f"soak: ok, {games} whole games, {hints} hints, {seconds:.0f} s")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
