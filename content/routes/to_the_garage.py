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

    # House1Floor: the crowbar from the kitchen drawer, the boards off the hall closet,
    # up the stairs.
    r.use((6.5, STAND, 16.7), 90, 35, after=0.8)   # the drawer opens
    r.press()                                      # the crowbar
    r.use((-0.3, STAND, 17.9), -90, 0, after=1.3)  # the boards fly off
    r.use((1.25, 3.4, 23.6), 0, after=2.5)         # the stairs: the upper floor

    # House2Floor: the safe's code from the two notes, the garage key inside.
    safe = (5.6, STAND, 23.3)
    for digit, target in zip((4, 7, 1, 9, 2, 6), KEYPAD):
        r.look_at(safe, target, settle=0.15)
        r.press(0.2)
    r.wait(1.4)
    r.look_at(safe, KEY_IN_SAFE)
    r.press()                                      # the garage key
    # The attic: the stair let down, up into the dark where the flashlight comes on.
    r.use((-1.0, STAND, 23.6), 180, after=0.5)
    r.stand((-0.5, 3.1 + STAND, 23.6), 180, 10, settle=0.5)
    panel = (2.3, 3.1 + STAND, 17.0)
    for target in BOLTS + [PANEL, TOOLBOX]:
        r.look_at(panel, target)
        r.press(1.1)
    r.press()                                      # the mystery key, stored at once
    # Down the house's stairs.
    r.use((1.0, STAND, 24.1), 180, after=2.5)

    # House1Floor again, the garage key held: the stone through the kitchen window cuts
    # the hand and lets Vorgo in; the bandage in the hall closet, cut with the scissors,
    # heals it; out by the front door before he is there.
    r.use((5.15, STAND, 15.5), 180, 50, after=2.8)
    r.use((-0.5, STAND, 17.8), -90, 20, after=0.3)
    r.use((-1.0, STAND, 14.7), 180, after=2.5)

    # Shed and Area, on the porch: the garage key opens the gate; in to the car.
    r.use((10.6, STAND, 4.0), 90, after=1.8)
    r.stand((14.2, STAND, 4.0), 90, 8, settle=1.0)
    return r


# Where the route looks, from the scenes (their generators): the keypad's buttons
# 4 7 1 9 2 6 and the key in the safe (House2Floor), the attic's bolts, panel, toolbox.
KEYPAD = []
KEY_IN_SAFE = None
BOLTS = []
PANEL = TOOLBOX = None


def places():
    global KEYPAD, KEY_IN_SAFE, BOLTS, PANEL, TOOLBOX
    with open(os.path.join(HERE, "..", "scenes", "House2Floor.json")) as f:
        scene = json.load(f)
    # World positions of the objects named by their paths (turns are kept to y only).
    def world(path):
        parts = path.split("/")
        objs, pos, yaw = scene["objects"], [0.0, 0.0, 0.0], 0.0
        for name in parts:
            o = next(o for o in objs if o["name"] == name)
            p = o.get("position", [0, 0, 0])
            a = math.radians(yaw)
            pos = [pos[0] + p[0] * math.cos(a) + p[2] * math.sin(a), pos[1] + p[1],
                   pos[2] - p[0] * math.sin(a) + p[2] * math.cos(a)]
            yaw += o.get("rotation", [0, 0, 0])[1]
            objs = o.get("children", [])
        return pos
    return world


if __name__ == "__main__":
    print("set the places first")
