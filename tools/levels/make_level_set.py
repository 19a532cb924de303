#!/usr/bin/env python3
"""Builds the shipped level set in levels/ from `pirrowick-levels generate`, and the curve table in
levels/README.md (between the curve markers). Reproducible: the same binary gives the same files.

usage: tools/levels/make_level_set.py BUILD_DIR

Each slot of the curve names its parameters and a pick: among the candidate seeds of the slot whose
search stays small (so validating the whole set stays fast), "easy" takes the shortest solution,
"mid" the median one and "hard" the longest. Level 1 is the first level's two-step guide, written by
hand here.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "levels")
CANDIDATES = 24
MAX_STATES = 20000
EXTRA_POLE = 3  # slot markers of the extra pole: below the capacity of 4, so it never completes

GUIDE = """{
  "capacity": 4,
  "colours": 1,
  "training": true,
  "hiddenRings": false,
  "poles": [
    ["Red", "Red"],
    ["Red", "Red"]
  ],
  "blocks": [],
  "guide": {"first": 0, "second": 1},
  "extraPole": 0
}
"""


def slot(colours, empty=2, hidden=False, blocks=0, pick="mid", training=False):
    return dict(colours=colours, empty=empty, hidden=hidden, blocks=blocks, pick=pick, training=training)


def curve():
    s = []
    # 2-4: training levels (never drawn at random once the authored levels run out).
    s += [slot(2, 1, pick="easy", training=True), slot(2, 1, pick="hard", training=True),
          slot(3, 2, pick="mid", training=True)]
    # 5-9: three colours.
    s += [slot(3, 2, pick="easy"), slot(3, 1, pick="mid"), slot(3, 2, pick="hard"), slot(3, 1, pick="hard"),
          slot(2, 1, pick="hard")]
    # 10-16: four colours.
    s += [slot(4, 2, pick="easy"), slot(4, 2), slot(4, 1), slot(3, 1, pick="hard"), slot(4, 2, pick="hard"),
          slot(4, 1, pick="hard"), slot(3, 2, pick="mid")]
    # 17-24: five colours.
    s += [slot(5, 2, pick="easy"), slot(5, 2), slot(5, 1), slot(4, 2, pick="mid"), slot(5, 2, pick="hard"),
          slot(5, 1, pick="hard"), slot(4, 1, pick="mid"), slot(5, 2, pick="hard")]
    # 25-30: six colours.
    s += [slot(6, 2, pick="easy"), slot(6, 2), slot(5, 2, pick="easy"), slot(6, 2, pick="hard"),
          slot(6, 2), slot(6, 2, pick="hard")]
    # 31-37: hidden rings arrive, on few colours first.
    s += [slot(3, 2, hidden=True, pick="easy"), slot(4, 2, hidden=True, pick="easy"),
          slot(4, 2, hidden=True), slot(5, 2, pick="mid"), slot(4, 2, hidden=True, pick="hard"),
          slot(5, 2, hidden=True, pick="easy"), slot(5, 2, hidden=True)]
    # 38-45: seven colours, hidden rings on five and six.
    s += [slot(7, 2, pick="easy"), slot(5, 2, hidden=True, pick="hard"), slot(7, 2),
          slot(6, 2, hidden=True, pick="easy"), slot(4, 2, hidden=True, pick="mid"), slot(7, 2, pick="hard"),
          slot(6, 2, hidden=True), slot(6, 2, hidden=True, pick="hard")]
    # 46-52: blocks arrive, without hidden rings.
    s += [slot(3, 2, blocks=1, pick="easy"), slot(4, 2, blocks=1, pick="easy"), slot(4, 2, blocks=1),
          slot(6, 2, pick="mid"), slot(5, 2, blocks=1), slot(4, 2, blocks=2, pick="mid"),
          slot(5, 2, blocks=1, pick="hard")]
    # 53-60: eight colours; blocks on six and seven.
    s += [slot(8, 2, pick="easy"), slot(6, 2, blocks=1, pick="easy"), slot(7, 2, hidden=True, pick="easy"),
          slot(8, 2), slot(6, 2, blocks=2), slot(5, 2, hidden=True, pick="mid"), slot(7, 2, blocks=1),
          slot(8, 2, pick="hard")]
    # 61-68: hidden rings and blocks together.
    s += [slot(4, 2, hidden=True, blocks=1, pick="easy"), slot(5, 2, hidden=True, blocks=1, pick="easy"),
          slot(5, 2, hidden=True, blocks=1), slot(7, 2, pick="mid"), slot(6, 2, hidden=True, blocks=1),
          slot(7, 2, hidden=True, pick="mid"), slot(6, 2, hidden=True, blocks=2),
          slot(8, 2, hidden=True, pick="easy")]
    # 69-80: nine colours.
    s += [slot(9, 2, pick="easy"), slot(8, 2, blocks=1), slot(6, 2, blocks=1, pick="easy"), slot(9, 2),
          slot(8, 2, hidden=True), slot(7, 2, hidden=True, blocks=1), slot(5, 2, pick="hard"),
          slot(9, 2, blocks=1), slot(8, 2, hidden=True, blocks=1), slot(9, 2, pick="hard"),
          slot(6, 2, hidden=True, pick="easy"), slot(8, 2, blocks=2, pick="hard")]
    # 81-95: nine colours with the features, eight-colour breathers.
    s += [slot(9, 2, hidden=True, pick="easy"), slot(9, 2, blocks=2), slot(7, 2, pick="easy"),
          slot(9, 2, hidden=True), slot(8, 2, hidden=True, blocks=2), slot(6, 2, blocks=1, pick="mid"),
          slot(9, 2, hidden=True, blocks=1), slot(9, 2, blocks=1, pick="hard"), slot(7, 2, hidden=True, pick="easy"),
          slot(9, 2, hidden=True, pick="hard"), slot(8, 2, pick="mid"), slot(9, 2, hidden=True, blocks=2),
          slot(9, 2, blocks=3), slot(6, 2, hidden=True, blocks=1, pick="easy"), slot(9, 2, hidden=True, blocks=2, pick="hard")]
    # 96-115: ten colours.
    s += [slot(10, 2, pick="easy"), slot(10, 2), slot(8, 2, blocks=1, pick="easy"), slot(10, 2, hidden=True, pick="easy"),
          slot(10, 2, blocks=1), slot(7, 2, hidden=True, pick="mid"), slot(10, 2, hidden=True),
          slot(10, 2, blocks=2), slot(9, 2, pick="mid"), slot(10, 2, hidden=True, blocks=1),
          slot(10, 2, pick="hard"), slot(8, 2, hidden=True, pick="easy"), slot(10, 2, blocks=3),
          slot(10, 2, hidden=True, blocks=2), slot(9, 2, blocks=1, pick="easy"), slot(10, 2, hidden=True, pick="hard"),
          slot(10, 2, blocks=2, pick="hard"), slot(7, 2, blocks=2, pick="mid"), slot(10, 2, hidden=True, blocks=3),
          slot(10, 2, hidden=True, blocks=2, pick="hard")]
    # 116-135: eleven colours, the most a level with hidden rings can hold (black is their look).
    s += [slot(11, 2, pick="easy"), slot(11, 2), slot(9, 2, hidden=True, pick="easy"), slot(11, 2, hidden=True, pick="easy"),
          slot(11, 2, blocks=1), slot(8, 2, blocks=2, pick="mid"), slot(11, 2, hidden=True),
          slot(11, 2, blocks=2), slot(10, 2, pick="easy"), slot(11, 2, hidden=True, blocks=1),
          slot(11, 2, pick="hard"), slot(9, 2, hidden=True, blocks=1, pick="easy"), slot(11, 2, blocks=3),
          slot(11, 2, hidden=True, blocks=2), slot(10, 2, hidden=True, pick="mid"), slot(11, 2, hidden=True, pick="hard"),
          slot(11, 2, blocks=2, pick="hard"), slot(8, 2, hidden=True, blocks=2, pick="easy"),
          slot(11, 2, hidden=True, blocks=3), slot(11, 2, hidden=True, blocks=2, pick="hard")]
    # 136-160: eleven colours, every feature, with breathers.
    s += [slot(11, 2, blocks=4), slot(10, 2, hidden=True, blocks=1, pick="easy"), slot(11, 2, hidden=True, blocks=1, pick="hard"),
          slot(11, 2, blocks=3, pick="hard"), slot(9, 2, pick="easy"), slot(11, 2, hidden=True, blocks=4),
          slot(11, 2, hidden=True, blocks=3, pick="hard"), slot(10, 2, blocks=2, pick="mid"), slot(11, 2, blocks=5),
          slot(11, 2, hidden=True, pick="hard"), slot(8, 2, hidden=True, blocks=1, pick="easy"),
          slot(11, 2, hidden=True, blocks=5), slot(11, 2, blocks=4, pick="hard"), slot(10, 2, hidden=True, blocks=2, pick="mid"),
          slot(11, 2, hidden=True, blocks=4, pick="hard"), slot(11, 2, pick="hard"), slot(9, 2, hidden=True, blocks=2, pick="easy"),
          slot(11, 2, blocks=5, pick="hard"), slot(11, 2, hidden=True, blocks=3), slot(10, 2, blocks=3, pick="easy"),
          slot(11, 2, hidden=True, blocks=5, pick="hard"), slot(11, 2, hidden=True, blocks=2, pick="hard"),
          slot(9, 2, blocks=4, pick="mid"), slot(11, 2, hidden=True, blocks=4), slot(11, 2, hidden=True, blocks=5, pick="hard")]
    return s


def generate(tool, number, params, seed):
    args = [tool, "generate", "--seed", str(seed), "--colours", str(params["colours"]), "--capacity", "4",
            "--empty", str(params["empty"]), "--extra", str(EXTRA_POLE), "--max-states", "2000000"]
    if params["hidden"]:
        args.append("--hidden")
    if params["blocks"]:
        args += ["--blocks", str(params["blocks"])]
    if params["training"]:
        args.append("--training")
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        return None
    m = re.search(r"solvable in (\d+) moves \((\d+) states explored\)", run.stderr)
    return dict(text=run.stdout, moves=int(m.group(1)), states=int(m.group(2)), seed=seed)


def choose(tool, number, params, taken):
    found = []
    for k in range(CANDIDATES):
        result = generate(tool, number, params, number * 1000 + k)
        if result and result["states"] <= MAX_STATES and result["text"] not in taken:
            found.append(result)
    if not found:
        sys.exit(f"level {number}: no candidate for {params}")
    found.sort(key=lambda r: (r["moves"], r["states"], r["seed"]))
    if params["pick"] == "easy":
        return found[0]
    if params["pick"] == "hard":
        return found[-1]
    return found[len(found) // 2]


def features(params):
    out = []
    if params.get("guide"):
        out.append("two-step guide")
    if params["training"]:
        out.append("training")
    if params["hidden"]:
        out.append("hidden rings")
    if params["blocks"]:
        out.append(f"{params['blocks']} block" + ("s" if params["blocks"] > 1 else ""))
    return ", ".join(out) if out else "-"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = os.path.join(sys.argv[1], "tools", "levels", "pirrowick-levels")
    for name in os.listdir(LEVELS):
        if re.fullmatch(r"level-\d{3}\.json", name):
            os.remove(os.path.join(LEVELS, name))
    rows = [(1, 1, 0, "two-step guide, training", 1)]
    with open(os.path.join(LEVELS, "level-001.json"), "w") as f:
        f.write(GUIDE)
    taken = set()
    new_features = {}
    for i, params in enumerate(curve()):
        number = i + 2
        result = choose(tool, number, params, taken)
        taken.add(result["text"])
        with open(os.path.join(LEVELS, f"level-{number:03d}.json"), "w") as f:
            f.write(result["text"])
        rows.append((number, params["colours"], params["empty"], features(params), result["moves"]))
        print(f"level {number:3d}: {params} seed {result['seed']} moves {result['moves']} states {result['states']}")

    table = ["| Level | Colours | Empty poles | Features | Shortest solution |",
             "|---:|---:|---:|---|---:|"]
    for number, colours, empty, feats, moves in rows:
        table.append(f"| {number} | {colours} | {empty} | {feats} | {moves} |")
    readme = os.path.join(LEVELS, "README.md")
    with open(readme) as f:
        text = f.read()
    begin, end = "<!-- curve:begin -->", "<!-- curve:end -->"
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(readme, "w") as f:
        f.write(head + begin + "\n" + "\n".join(table) + "\n" + end + tail)


if __name__ == "__main__":
    main()
