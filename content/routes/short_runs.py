#!/usr/bin/env python3
# Writes the short scripted runs that show one thing each, as a player meets it, with the
# real program (tests/app/cli_test.cpp runs the first two; the commands are in
# content/levels/README.md "Collectables" and content/scenes/README.md):
#   take-the-map.json   "Shed and Area": the map on the workbench by the garage, taken with
#                       one press once the first visit's wake-up has handed the player over
#                       (340 frames);
#   duck-arena.json     "BonusLevel 2": onto the start ring, then Q every sixth of a second
#                       while the first muscle duck's throws come in, so that one punch meets
#                       the first box whatever its timing; a later throw gets the player
#                       (1800 frames);
#   park-ducks.json     the Park: the three rubber ducks taken, then the album opened from
#                       the HUD, the Sailor Duck chosen and turned with a drag on the viewer
#                       (480 frames; for a look under Xvfb).
# Edit here and run again (python3 content/routes/short_runs.py).
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from to_the_garage import STAND, Route  # noqa: E402

DUCK_EYE = 1.6        # the rig's eye above the floor, as the look-at ray sees from it


def take_the_map():
    r = Route()
    r.wait(5)                                  # the wake-up holds the controls until 4.5 s
    r.use((16.1, STAND, -0.85), 0, 34, after=0.3)
    return r


def duck_arena():
    r = Route()
    r.frame = 5
    r.add(axis="Vertical", value=1)            # two thirds of a second ahead: into the ring
    r.frame = 45
    r.add(axis="Vertical", value=0)
    for f in range(800, 961, 10):              # the first duck's box comes at about 850
        r.frame = f
        r.add(key="Q", down=True)
        r.frame = f + 1
        r.add(key="Q", down=False)
    return r


# The Park's ducks: the middle of each one's box, the heading to look along, the floor.
PARK_DUCKS = [((9.6, 0.55, 6.35), 90, 0.42),   # the pier's end
              ((12.0, 0.33, 3.0), 180, 0.0),    # the lily pad
              ((-9.1, 0.13, -11.6), 0, 0.0)]    # behind the crate


def park_ducks():
    r = Route()
    r.wait(0.5)
    for c, heading, floor in PARK_DUCKS:
        h, d = math.radians(heading), 1.2
        at = (c[0] - math.sin(h) * d, floor + STAND, c[2] - math.cos(h) * d)
        r.use(at, heading, math.degrees(math.atan2(floor + DUCK_EYE - c[1], d)), after=1.0)
        r.click("Album/Canvas/Panel/Close")    # the viewer opened on the find
        r.wait(0.3)
    r.click("LevelUI/AlbumButton")
    r.wait(0.5)
    r.click("Album/Canvas/Panel/Grid/Slot1/Button")
    r.wait(1.0)
    x, y = 960, 360                            # the viewer's middle in a 1280 x 720 window
    r.add(pointer="down", id=0, x=x, y=y)
    r.wait(0.05)
    for i in range(1, 11):
        r.add(pointer="move", id=0, x=x - 15 * i, y=y)
        r.frame += 2
    r.add(pointer="up", id=0, x=x - 150, y=y)
    return r


def write():
    frames = {}
    for name, make in (("take-the-map.json", take_the_map), ("duck-arena.json", duck_arena),
                       ("park-ducks.json", park_ducks)):
        r = make()
        with open(os.path.join(HERE, name), "w") as f:
            f.write("[\n" + ",\n".join(json.dumps(e) for e in r.events) + "\n]\n")
        frames[name] = max(e["frame"] for e in r.events)
    return frames


if __name__ == "__main__":
    for name, last in write().items():
        print(f"{name}: last event at frame {last}")
