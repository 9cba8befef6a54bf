#!/usr/bin/env python3
"""Where the first bugs of a seeded game stand after a key hurried the intro on, as the desktop
headless build plays it: the browser test drags one onto another there. Prints JSON: the seed
and the two bugs that move least over the first seconds of play."""
import json
import os
import subprocess
import sys
import tempfile


def positions(game, seed, frames, folder):
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write("1 key ENTER down\n2 key ENTER up\n")
    dump = os.path.join(folder, "dump.json")
    subprocess.run([game, "--headless", "--seed", str(seed), "--frames", str(frames), "--input",
                    script, "--dump", dump], check=True, cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump) as f:
        return {bug["id"]: (bug["x"], bug["y"]) for bug in json.load(f)["bugs"]}


def main():
    game, seed = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        env_home = os.path.join(folder, "home")
        os.makedirs(env_home)
        os.environ["HOME"] = env_home
        os.environ.pop("XDG_STATE_HOME", None)
        os.environ.pop("XDG_DATA_HOME", None)
        seen = [positions(game, seed, frames, folder) for frames in (60, 120, 240)]
    moved = {}
    for bug in seen[0]:
        if all(bug in s for s in seen):
            xs = [s[bug][0] for s in seen]
            ys = [s[bug][1] for s in seen]
            moved[bug] = (max(xs) - min(xs) + max(ys) - min(ys), seen[1][bug])
    still = sorted(moved, key=lambda bug: moved[bug][0])[:2]
    if len(still) < 2:
        sys.exit("hatch_positions: fewer than two bugs")
    print(json.dumps({"seed": seed, "first": moved[still[0]][1], "second": moved[still[1]][1],
                      "moved": [moved[still[0]][0], moved[still[1]][0]]}))


main()
