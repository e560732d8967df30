#!/usr/bin/env python3
# Writes to-the-ending.json: the story route on from to-the-garage.json (which ends with
# the player in the open garage) to the ending panel, with teleports and presses only:
# the cellar and the dungeon's sequence with its answers, the canister, the map and the
# mine with its cracked wall, the mystery key's door and the bonus portal, back by the
# menu's Continue, the car's escape, and the road to the final gate. Run it with the real
# program; it starts at New Game, through to-the-garage.json:
#   vorgo --headless --no-ads --data-dir D --input content/routes/to-the-ending.json --frames FRAMES
# (FRAMES as this script prints them). Edit here and run again
# (python3 content/routes/to_the_ending.py).
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from to_the_garage import STAND, Route  # noqa: E402

LOAD = 2.5            # from a portal's press to the next scene's first frames


def throw_rock(r, stand, pile, wall):
    r.look_at(stand, pile, settle=0.2)
    r.press(0.3)                              # a rock from the pile into the hand
    r.look_at(stand, wall, settle=0.2)
    r.add(key="LeftAlt", down=True)
    r.frame += 1
    r.add(key="LeftAlt", down=False)          # thrown, hard
    r.wait(0.8)


def route():
    r = Route()
    r.wait(0.5)
    # Shed and Area, in the garage: out to the house's front door (the hairpin opened it).
    r.use((-1.0, STAND, 11.0), 0, after=LOAD)

    # House1Floor: down through the trapdoor in the storeroom.
    r.use((5.5, STAND, 22.0), 0, 30, after=LOAD)

    # Dungeon: into the guard room, where Vorgo steps out; the answers; the cell.
    r.stand((0, STAND, 0.6), 180, settle=4.3)
    r.mark("dungeon-dialogue")
    r.click("DialogueUI/Page0/Yes")
    r.wait(0.3)
    r.mark("dungeon-attack")
    r.click("DialogueUI/Page1/Attack")
    r.wait(8.5)
    r.mark("dungeon-cell")
    # The toolbox under the cot breaks the wall; the canister in the store room; up the
    # coal chute before Vorgo comes round.
    r.look_at((-4.5, STAND, -3.2), TOOLBOX)
    r.press(5.5)
    r.use((-8.2, STAND, -7.3), 180, 45, after=0.4)
    r.use((-12.6, STAND, -4.5), -90, after=LOAD)

    # Shed and Area, by the house: the map on the workbench by the garage opens the mine's doors; its
    # viewer closed again; into the mine.
    r.look_at((16.1, STAND, -0.8), MAP)
    r.press(1.0)
    r.press(0.5)
    r.use(BEFORE_MINE, 200, after=LOAD)

    # Mine: past the flashlight's marker, three rocks at the cracked wall, over the shaft's
    # bridge to the mystery key's door, and the bonus portal behind it.
    r.stand((0, STAND, 3.4), 0, settle=0.3)
    r.mark("mine-tunnel")
    for _ in range(3):
        throw_rock(r, (2.6, STAND, 32.8), ROCK_PILE, CRACKED_WALL)
    r.mark("mine-cracked-wall")
    r.use((0, STAND, 56.8), 0, after=1.2)     # the door opens for the mystery key
    r.mark("mine-key-door")
    r.use((0, STAND, 60.4), 0, after=LOAD)

    # The cannon arena, reached and unlocked: back by the pause menu and Continue, which
    # returns to the Mine's mouth.
    r.click("LevelUI/PauseButton")
    r.click("LevelUI/PauseMenu/ToMenu")
    r.wait(1.0)
    r.click("UI/Menu/Continue")
    r.wait(LOAD)
    r.use((0, STAND, 0.2), 180, after=LOAD)   # out of the mouth, before the mine's doors

    # Shed and Area: the garage gate up again, the tank filled, away.
    r.use((10.6, STAND, 4.0), 90, after=1.8)
    r.use((16.3, STAND, 2.1), 0, after=2.2)   # the canister poured in
    r.wait(-1.0)
    r.mark("car-tank")
    r.wait(1.0)
    r.press(4.0)                              # out of the gate, down the road, the crash
    r.mark("car-escape")
    r.wait(4.4)
    r.wait(3.0)                               # the after-crash cutscene, by the wreck
    r.mark("after-crash")
    r.wait(3.5)
    r.press(LOAD)                             # the way out on foot: the Escape
    r.mark("escape-road")

    # Escape: up to the final gate and through it.
    r.stand((0, STAND, 109.0), 0, settle=0.2)
    r.add(axis="Vertical", value=1)
    r.wait(2.0)
    r.add(axis="Vertical", value=0)
    return r


# Where the route looks or stands (world positions, as `vorgo --print PATH:position` gives
# them): the Dungeon's toolbox, the map on the workbench and the place before the mine's
# doors (Shed and Area), the Mine's rock pile and cracked wall.
TOOLBOX = (-5.45, 0.3, -3.1)
MAP = (16.1, 0.8, 0.45)
BEFORE_MINE = (25.5, STAND, 29.2)
ROCK_PILE = (2.6, 0.2, 34.2)
CRACKED_WALL = (0, 1.25, 36.2)

# Frames to run: the last event of both routes and a few seconds of the ending panel.
TAIL = 3.0


def write():
    r = route()
    with open(os.path.join(HERE, "to-the-ending.json"), "w") as f:
        f.write('{"after": "to-the-garage.json", "events": [\n' + ",\n".join(json.dumps(e) for e in r.events) + "\n]}\n")
    with open(os.path.join(HERE, "to-the-garage.json")) as f:
        before = max(e["frame"] for e in json.load(f))
    return before + 1 + r.frame + round(TAIL * 60)


def marks():
    """The moments worth a picture, in frames of the whole run from New Game (what
    `--shot N:FILE` takes): the garage route's and this one's."""
    import to_the_garage
    first = to_the_garage.route()
    before = max(e["frame"] for e in first.events)
    r = route()
    found = dict(first.marks)
    found.update({name: before + 1 + frame for name, frame in r.marks.items()})
    found["ending"] = before + 1 + r.frame + round(TAIL * 60)
    return found


if __name__ == "__main__":
    if sys.argv[1:] == ["--marks"]:
        for name, frame in sorted(marks().items(), key=lambda m: m[1]):
            print(name, frame)
    else:
        print("frames:", write())
