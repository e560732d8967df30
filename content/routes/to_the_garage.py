#!/usr/bin/env python3
# Writes to-the-garage.json: a story route from the menu's New Game to the open garage,
# as a player plays it with teleports (the rig's pose and view set) and presses only:
# the menu's button, the E key. Run with the real program:
#   vorgo --headless --no-ads --data-dir D --input content/routes/to-the-garage.json --frames FRAMES
# (FRAMES below). Edit here and run again (python3 content/routes/to_the_garage.py).
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PIVOT = 0.7           # the rig's camera pivot above its root
STAND = 1.0           # the rig's root above the floor it stands on


class Route:
    def __init__(self):
        self.events = []
        self.frame = 0
        self.marks = {}      # moments worth a picture (tools/story-shots.sh): name -> frame

    def mark(self, name):
        self.marks[name] = self.frame

    def wait(self, seconds):
        self.frame += round(seconds * 60)

    def add(self, **event):
        self.events.append(dict({"frame": self.frame}, **event))

    def click(self, path):
        self.add(click=path)
        self.wait(0.1)

    def press(self, after=0.5):
        # E down for one frame, then up; `after` seconds for what it sets off.
        self.add(key="E", down=True)
        self.frame += 1
        self.add(key="E", down=False)
        self.wait(after)

    def stand(self, at, heading=0.0, pitch=0.0, settle=0.25):
        """The rig at `at` (its root), looking along `heading` (degrees from +z towards +x),
        `pitch` degrees down: its pose, the look's angles and the pivot's tilt."""
        self.add(set="tag:Player:position", value=[round(v, 3) for v in at])
        self.add(set="tag:Player:rotation", value=[0, round(heading, 2), 0])
        self.add(set="tag:Player:ForCamRotate._RotatingY", value=round(-heading, 2))
        self.add(set="tag:Player:ForCamRotate._RotatingX", value=round(pitch, 2))
        self.add(set="FPSController/FirstPersonCharacter:rotation", value=[round(pitch, 2), round(heading, 2), 0])
        self.wait(settle)

    def look_at(self, at, target, settle=0.25):
        eye = (at[0], at[1] + PIVOT, at[2])
        d = [t - e for t, e in zip(target, eye)]
        heading = math.degrees(math.atan2(d[0], d[2]))
        pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
        self.stand(at, heading, pitch, settle)

    def use(self, at, heading=0.0, pitch=0.0, after=0.5):
        self.stand(at, heading, pitch)
        self.press(after)


def route():
    r = Route()
    r.wait(0.05)
    r.click("UI/Menu/NewGame")              # the first launch: no question, the Park
    r.wait(1.0)

    # The Park: up to the strange statue by the pond; its look sets off the capture, and
    # the player wakes in the shed (the wake-up holds the controls to its end).
    r.stand((5.6, STAND, 0.3), 90)
    r.wait(11.5)

    # Shed and Area: the fence closet frees the scissors, the bird house the hairpin.
    cx, cz = -17.0, 10.3                    # the tool cabinet's front
    r.use((cx, STAND, cz - 1.7), 0, 10, after=3.0)
    r.look_at((cx + 1.6, STAND, cz - 1.9), (cx + 1.0, 0.1, cz - 1.9))
    r.press()                               # the garden scissors
    r.use((-10.44, STAND, 8.28), 20, 8, after=2.4)
    r.press()                               # the hairpin, in view after the look
    r.use((-1.0, STAND, 11.0), 0, after=2.5)   # the front door, now open: the house

    # House1Floor: the crowbar from the kitchen drawer, and up the stairs. Quick: Vorgo is
    # about on this first visit.
    r.use((6.5, STAND, 16.7), 90, 35, after=0.3)   # the drawer opens on the crowbar
    r.press(0.2)                                   # the crowbar
    r.use((1.25, 3.4, 23.6), 0, after=2.5)         # the stairs: the upper floor

    # House2Floor: the attic stair let down at once, by the landing; the safe's code from
    # the two notes, the garage key inside; back down. Quick: Vorgo walks this floor, and
    # the player in the study draws him there.
    r.use((-0.4, STAND, 24.4), 180, -30, after=0.15)   # the attic stair comes down
    safe = (5.6, STAND, 23.3)
    for digit, target in zip((4, 7, 1, 9, 2, 6), KEYPAD):
        r.look_at(safe, target, settle=0.05)
        r.press(0.05)
    r.wait(0.85)                                   # the door swings on the key
    r.look_at(safe, KEY_IN_SAFE, settle=0.1)
    r.press(0.1)                                   # the garage key
    r.use((1.0, STAND, 24.1), 180, after=2.5)      # down the stairs

    # House1Floor, the garage key held: Vorgo stays out (until the window's stone). The
    # crowbar pries the boards off the hall closet; up again.
    r.use((-0.3, STAND, 17.9), -90, 0, after=0.3)
    r.use((1.25, 3.4, 23.6), 0, after=2.5)

    # House2Floor, the stair down and the key held: Vorgo is away for 8 s, then comes up the
    # stairs. Up into the dark attic (the flashlight comes on), the bolts, the panel, the
    # toolbox, the mystery key (stored at once); down before he is there.
    r.stand((-0.5, 3.1 + STAND, 23.6), 180, 10, settle=0.4)
    panel = (2.3, 3.1 + STAND, 17.0)
    for target in BOLTS + [PANEL, TOOLBOX]:
        r.look_at(panel, target, settle=0.15)
        r.press(0.95)
    r.press(0.2)                                   # the mystery key
    r.use((1.0, STAND, 24.1), 180, after=2.5)      # down the stairs

    # House1Floor: the stone through the kitchen window cuts the hand and lets Vorgo in at
    # the back door; the bandage in the hall closet, cut with the scissors, heals it; out
    # by the front door before he is there.
    r.use((5.15, STAND, 15.5), 180, 50, after=2.8)
    r.use((-0.5, STAND, 17.8), -90, 20, after=0.2)
    r.use((-1.0, STAND, 14.7), 180, after=2.5)

    # Shed and Area, on the porch: the garage key opens the gate; in to the car.
    r.use((10.6, STAND, 4.0), 90, after=1.8)
    r.stand((13.3, STAND, 1.8), 54, 12, settle=0.4)    # just inside, the car ahead
    r.mark("garage")
    r.wait(0.6)
    return r


# Where the route looks (world positions in the scenes, as `vorgo --print PATH:position`
# gives them): the keypad's buttons 4 7 1 9 2 6 and the key in the safe (House2Floor), the
# attic's bolts, its panel and the toolbox.
KEYPAD = [(5.407, 0.33, 24.24), (5.407, 0.245, 24.24), (5.407, 0.415, 24.24), (5.577, 0.245, 24.24),
          (5.492, 0.415, 24.24), (5.577, 0.33, 24.24)]
KEY_IN_SAFE = (5.6, 0.12, 24.5)
BOLTS = [(3.25, 3.85, 16.62), (3.25, 3.85, 17.38)]
PANEL = (3.28, 3.55, 17.0)
TOOLBOX = (3.75, 3.2, 17.0)

# Frames to run: the last event and a few seconds inside the garage.
TAIL = 3.0


def write():
    r = route()
    frames = r.frame + round(TAIL * 60)
    with open(os.path.join(HERE, "to-the-garage.json"), "w") as f:
        f.write("[\n" + ",\n".join(json.dumps(e) for e in r.events) + "\n]\n")
    return frames


if __name__ == "__main__":
    print("frames:", write())
