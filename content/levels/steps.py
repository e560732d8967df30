#!/usr/bin/env python3
# Vorgo's walk and what his steps leave behind. The walk (anim/vorgo_walk.clip.json) lifts
# each foot in turn while his body rocks; under each foot of his (hand-written) template
# templates/vorgo/vorgo.json rides a small trigger, "StepLeft" / "StepRight" (a sphere of
# TRIGGER_R round the sole, on "Ignore Raycast"), with a kinematic body of its own so that
# it follows the clip, and a `FootStepsSpawner`: each time a foot
# comes down on a floor tagged "WoodFloor" or "GrassFloor" it drops wood chips or a puff of
# grass and dust (removed a second later). Idle (anim/vorgo_idle.clip.json) sets both feet
# down again. Run by make_levels.py, or alone: python3 content/levels/steps.py
from parts import box, part, r3, write

CHIPS = "templates/vorgo/step_chips.json"
PUFF = "templates/vorgo/step_puff.json"

CYCLE = 0.6          # one stride of both feet
LIFT = 0.16          # how high a foot comes up: its trigger clears the floor by 0.09 m
FOOT_X, FOOT_Y, FOOT_Z = 0.2, 0.03, 0.15   # a foot's middle at rest (the foot is 6 cm thick)
SWING = 0.2          # forward and back of the rest place: the planted foot slides little
LEG_Y = 0.3
TRIGGER_R = 0.07     # the step trigger, round the sole: 7 cm into the floor at rest


def keys(path, prop, pairs):
    return {"path": path, "property": prop, "keys": [[round(t, 4), v] for t, v in pairs]}


def foot_track(side, phase):
    """(time, forward offset, lift) of one foot over a stride: swung forward in the air
    for half of it, back along the floor for the other half."""
    half = CYCLE / 2
    swing = [(0, -SWING, 0), (half / 2, 0, LIFT), (half, SWING, 0), (CYCLE, -SWING, 0)]
    # The right foot is half a stride behind: its swing starts where the left one lands.
    if phase:
        swing = [(0, SWING, 0), (half, -SWING, 0), (half + half / 2, 0, LIFT), (CYCLE, SWING, 0)]
    return swing


def walk_clip():
    tracks = [keys("Body", "rotation", [(0, [0, 0, -6]), (CYCLE / 2, [0, 0, 6]), (CYCLE, [0, 0, -6])])]
    for side, sign, phase in (("Left", -1, 0), ("Right", 1, 1)):
        x = sign * FOOT_X
        pts = foot_track(side, phase)
        tracks.append(keys(f"Body/Foot{side}", "position", [(t, r3([x, FOOT_Y + up, FOOT_Z + dz])) for t, dz, up in pts]))
        tracks.append(keys(f"Body/Leg{side}", "position", [(t, r3([x, LEG_Y + up * 0.5, 0.05 + dz * 0.5])) for t, dz, up in pts]))
        tracks.append(keys(f"Step{side}", "position", [(t, r3([x, FOOT_Y - 0.03 + up, FOOT_Z + dz])) for t, dz, up in pts]))
    return {"length": CYCLE, "tracks": tracks}


def idle_clip():
    tracks = [keys("Body", "rotation", [(0, [0, 0, 0])])]
    for side, sign in (("Left", -1), ("Right", 1)):
        x = sign * FOOT_X
        tracks.append(keys(f"Body/Foot{side}", "position", [(0, [x, FOOT_Y, FOOT_Z])]))
        tracks.append(keys(f"Body/Leg{side}", "position", [(0, [x, LEG_Y, 0.05])]))
        tracks.append(keys(f"Step{side}", "position", [(0, [x, FOOT_Y - 0.03, FOOT_Z])]))
    return {"length": 0.5, "tracks": tracks}


def chips():
    """Four splinters kicked up from the boards, out and down again in half a second."""
    pieces, tracks = [], []
    for i, (dx, dz, color) in enumerate(((0.18, 0.06, "#a07848"), (-0.15, 0.1, "#7a5434"), (0.05, -0.17, "#8a6440"),
                                          (-0.08, -0.12, "#b08a5a"))):
        pieces.append(box(f"Chip{i}", (0, 0.01, 0), (0.07, 0.02, 0.035), color, solid=False, rot=(0, 40 * i, 0)))
        tracks.append(keys(f"Chip{i}", "position", [(0, [0, 0.01, 0]), (0.18, r3([dx * 0.6, 0.09, dz * 0.6])),
                                                     (0.45, r3([dx, 0.01, dz]))]))
        tracks.append(keys(f"Chip{i}", "rotation", [(0, [0, 40 * i, 0]), (0.45, [0, 40 * i + 160, 90])]))
    return {"name": "StepChips", "children": pieces,
            "components": [{"type": "Animator", "controller": {"states": [{"name": "Kick", "clip": {"length": 1.0, "tracks": tracks}}]}}]}


def puff():
    """A flat puff of dust that spreads and fades, and three blades of grass tossed up."""
    dust = part("Dust", "Sphere", (0, 0.04, 0), (0.12, 0.05, 0.12), "#9a9270", solid=False)
    blades = [box(f"Blade{i}", (0, 0.02, 0), (0.012, 0.07, 0.012), "#5f8a3a", solid=False) for i in range(3)]
    tracks = [keys("Dust", "scale", [(0, [0.12, 0.05, 0.12]), (0.25, [0.4, 0.12, 0.4]), (0.8, [0.55, 0.16, 0.55])]),
              keys("Dust", "Material.color", [(0, [0.6, 0.57, 0.44, 0.55]), (0.8, [0.6, 0.57, 0.44, 0.0])]),
              keys("Dust", "active", [(0, True), (0.8, False)])]
    for i, (dx, dz) in enumerate(((0.12, 0.04), (-0.1, 0.08), (0.02, -0.13))):
        tracks.append(keys(f"Blade{i}", "position", [(0, [0, 0.02, 0]), (0.2, r3([dx * 0.5, 0.14, dz * 0.5])),
                                                      (0.55, r3([dx, 0.01, dz]))]))
        tracks.append(keys(f"Blade{i}", "rotation", [(0, [0, 0, 0]), (0.55, [70, 50 * i, 20])]))
    return {"name": "StepPuff", "children": [dust] + blades,
            "components": [{"type": "Animator", "controller": {"states": [{"name": "Puff", "clip": {"length": 1.0, "tracks": tracks}}]}}]}


def write_all():
    write("anim/vorgo_walk.clip.json", walk_clip())
    write("anim/vorgo_idle.clip.json", idle_clip())
    write(CHIPS, chips())
    write(PUFF, puff())


if __name__ == "__main__":
    write_all()
    print("written")
