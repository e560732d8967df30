#!/usr/bin/env python3
# Writes the story scene "Dungeon", the cellar prison under the house, and its cutscene
# controllers. Edit here and run again (python3 content/levels/dungeon.py, or
# make_levels.py for every level).
#
# The way through: down the cellar stairs from the house; at the guard room Vorgo steps
# out of the dark, talks, and the player may attack him: either way he ends in a cell and
# Vorgo locks the stairs door on his way out. The old toolbox in the cell breaks the
# crumbling back wall open into the store room, where the fuel canister stands; from then
# on Vorgo hunts the cellar, and the coal chute leads up to the grounds.
import json
import os
import random

import collectables as C
import props as P
import texts as T
import texts_late as TL
import underground as U
from common import (
    BUTTON, DOOR_SOUND, HINT_LOCKED, LOSE_PLAYER, PLAYER, checkpoint, checkpoint_teleporter,
    common_objects, enemy_spawner, full_rect, hiding_wardrobe, nav_settings, sound_once, spawn,
    story_bits, text_edits, vorgo, waypoint)
from parts import CONTENT, box, cyl, group, inst, part, point_light, r3, trigger, write

SCENE = "DungeonScene"             # the cutscene object, at the origin: its children's poses are world poses
FOG = "#0b0d13"
CELL_DOOR_HINGE = (-2.0, -4.6)      # the cell's door: 1.2 m wide, from z -4.6 to -3.4 in the wall x = -2
BREAK_Z, BREAK_W, BREAK_H = -4.0, 1.4, 2.0   # the crumbling stretch of the cell's back wall (x = -6)


def tpl(name):
    return U.tpl(name)


def vorgo_body():
    """Vorgo's looks, taken from his own template, for the cutscene's puppet."""
    with open(os.path.join(CONTENT, "templates/vorgo/vorgo.json")) as f:
        doc = json.load(f)
    return next(c for c in doc["children"] if c["name"] == "Body")


# ---------------------------------------------------------------- clips

def keys(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": [[t, v] for t, v in pairs]}


def calls(*pairs):
    return [{"time": t, "call": c} for t, c in pairs]


def clip(length, tracks, events=()):
    c = {"length": length, "tracks": tracks}
    if events:
        c["events"] = list(events)
    return c


DOUBLE, CAM, VORGO, DOOR, BLACK = "Double", "Double/PlayerCameraScene", "VorgoFigure", "CellDoor/Leaf", "Blackout"
HOLD = "Hold"   # the rig is kept hidden while PlayerTeleporter.Ingage is keyed on


def sound_at(name, time):
    # A sound child switched on at `time` (it switches itself off once played; each clip
    # that uses it keys it off first, so that it sounds again).
    return keys(f"Sounds/{name}", "active", (0, False), (time, True))


def intro_clip():
    # The player's double walks into the guard room; behind, the stairs door slams; Vorgo
    # waddles out of the dark and starts talking.
    return clip(4.0, [
        keys(HOLD, "PlayerTeleporter.Ingage", (0, True)),
        keys(DOUBLE, "active", (0, True)),
        keys(DOUBLE, "position", (0, [0, 0, 1.6]), (1.2, [0, 0, -0.8])),
        keys(DOUBLE, "rotation", (0, [0, 180, 0]), (1.3, [0, 180, 0]), (1.8, [0, 320, 0]), (2.4, [0, 320, 0]),
             (2.9, [0, 180, 0]), (3.4, [0, 152, 0])),
        keys(CAM, "rotation", (0, [4, 0, 0]), (1.2, [2, 0, 0]), (3.0, [0, 0, 0]), (3.6, [-5, 0, 0])),
        keys(VORGO, "active", (0, False), (2.7, True)),
        keys(VORGO, "position", (0, [2.6, 0, -4.6]), (2.7, [2.6, 0, -4.6]), (3.7, [1.3, 0, -3.0])),
        keys(VORGO, "rotation", (0, [0, -60, 0]), (3.2, [0, -40, 0]), (3.7, [0, -28, 0])),
        sound_at("Slam", 1.25),
        sound_at("Quack", 3.0),
    ], calls((0, "CutsceneDungeon.UIOff"), (0, "PlayerCamOffer.CameraOff"), (0, "CutsceneDungeon.DungeonStartSave"),
             (0, "CutsceneDungeon.MusicOff"),
             (0, "CutsceneDungeon.Music1On"), (1.25, "CutsceneDungeon.LockDoor"), (3.8, "CutsceneDungeon.DialogueStart"),
             (3.8, "DialogueSystem.Talk")))


def attack_clip():
    # The double lunges; Vorgo swats him with a wing; he falls and the screen goes black.
    return clip(1.6, [
        keys(DOUBLE, "position", (0, [0, 0, -0.8]), (0.3, [0.6, 0, -1.9]), (0.5, [0.5, 0, -1.8]), (0.9, [-0.3, 0, -0.6])),
        keys(CAM, "rotation", (0, [-5, 0, 0]), (0.3, [-2, 0, 0]), (0.45, [-6, 0, -12]), (0.9, [-50, 0, 35])),
        keys(f"{VORGO}/Body/WingLeft", "rotation", (0, [0, 0, 0]), (0.3, [0, 0, 0]), (0.4, [0, -60, -75]), (0.7, [0, 0, 0])),
        keys(VORGO, "rotation", (0, [0, -28, 0]), (0.3, [0, -28, 0]), (0.42, [0, -75, 0]), (0.8, [0, -28, 0])),
        keys(BLACK, "active", (0, True)),
        keys(BLACK, "Image.color", (0, [0, 0, 0, 0]), (0.85, [0, 0, 0, 0]), (1.35, [0, 0, 0, 1])),
        sound_at("Hit", 0.4),
    ])


def give_up_clip():
    # Hands up; Vorgo takes him by the collar and the view goes dark on the way.
    return clip(2.0, [
        keys("Double/Arms", "rotation", (0, [70, 0, 0]), (0.5, [-60, 0, 0])),
        keys(DOUBLE, "position", (0, [0, 0, -0.8]), (0.8, [0, 0, -0.4])),
        keys(CAM, "rotation", (0, [-5, 0, 0]), (0.8, [-12, 0, 0]), (1.4, [-10, 0, 6])),
        keys(VORGO, "position", (0, [1.3, 0, -3.0]), (1.2, [0.6, 0, -1.5])),
        keys(BLACK, "active", (0, True)),
        keys(BLACK, "Image.color", (0, [0, 0, 0, 0]), (1.2, [0, 0, 0, 0]), (1.8, [0, 0, 0, 1])),
        sound_at("Quack", 0.9),
    ])


def locked_clip():
    # In the cell: the door shuts, Vorgo takes his lantern, supper and keys and goes up;
    # the view is the player's again.
    return clip(6.0, [
        keys(DOUBLE, "position", (0, [-3.1, 0, -4.0])),
        keys(DOUBLE, "rotation", (0, [0, 90, 0])),
        keys("Double/Arms", "rotation", (0, [70, 0, 0])),
        keys(CAM, "rotation", (0, [24, 0, 0]), (1.8, [24, 0, 0]), (2.6, [2, 0, 0]), (4.5, [0, 0, 0])),
        keys(DOOR, "rotation", (0, [0, 90, 0]), (1.0, [0, 90, 0]), (1.5, [0, 0, 0])),
        keys(VORGO, "position", (0, [-1.0, 0, -4.2]), (2.0, [-1.0, 0, -4.2]), (2.8, [1.6, 0, -2.4]), (3.8, [0, 0, 1.2])),
        keys(VORGO, "rotation", (0, [0, -90, 0]), (2.0, [0, -90, 0]), (2.3, [0, 40, 0]), (3.0, [0, 0, 0])),
        keys(VORGO, "active", (0, True), (3.9, False)),
        keys("Before/Lantern", "active", (0, True), (2.2, False)),
        keys("Before/Supper", "active", (0, True), (2.2, False)),
        keys("Before/Keys", "active", (0, True), (2.2, False)),
        keys(BLACK, "Image.color", (0, [0, 0, 0, 1]), (0.3, [0, 0, 0, 1]), (1.0, [0, 0, 0, 0])),
        keys(BLACK, "active", (0, True), (1.05, False)),
        keys(HOLD, "PlayerTeleporter.Ingage", (0, True), (5.6, False)),
        keys(DOUBLE, "active", (0, True), (5.8, False)),
        sound_at("CellSlam", 1.5),
        sound_at("Quack", 2.1),
    ], calls((4.5, "CutsceneDungeon.Music1Off"), (4.5, "CutsceneDungeon.MusicOn"), (5.7, "CutsceneDungeon.SwapPlayers"),
             (5.7, "PlayerCamOffer.CameraOn")))


def break_clip():
    # The sledgehammer from the toolbox: two blows, the bricks give way into the store
    # room, and Vorgo, upstairs, has heard it.
    return clip(5.0, [
        keys(HOLD, "PlayerTeleporter.Ingage", (0, True), (4.4, False)),
        keys(DOUBLE, "active", (0, True), (4.6, False)),
        keys(DOUBLE, "position", (0, [-4.9, 0, -3.95]), (3.0, [-4.9, 0, -3.95]), (3.8, [-5.2, 0, -3.95])),
        keys(DOUBLE, "rotation", (0, [0, 270, 0])),
        keys(CAM, "rotation", (0, [8, 0, 0]), (0.85, [12, 0, 2]), (0.95, [6, 0, -1]), (1.65, [12, 0, -2]), (1.75, [6, 0, 1]),
             (2.0, [2, 0, 0]), (2.15, [-6, 0, 3]), (2.6, [0, 0, 0]), (3.8, [3, 0, 0])),
        keys("Double/PlayerCameraScene/Hammer", "active", (0, True), (3.0, False)),
        keys("Double/PlayerCameraScene/Hammer", "rotation", (0, [20, 0, 0]), (0.5, [-70, 0, 0]), (0.8, [35, 0, 0]), (1.2, [-70, 0, 0]),
             (1.6, [35, 0, 0]), (2.0, [35, 0, 0]), (2.4, [20, 0, 0])),
        keys("Release", "active", (0, False), (1.6, True)),
        sound_at("Thud", 0.8),
        sound_at("Thud2", 1.6),
        sound_at("Crash", 2.0),
    ], calls((0, "CutsceneDungeon.UIOff"), (0, "PlayerCamOffer.CameraOff"), (2.0, "CutsceneDungeon.SwapBreakWall"), (2.0, "CutsceneDungeon.BreakWall"),
             (2.7, "CutsceneDungeon.WallBreakSpeedUp"), (3.2, "CutsceneDungeon.Music2On"),
             (4.0, "CutsceneDungeon.DungeonEndSave"), (4.5, "CutsceneDungeon.SwapPlayers"), (4.5, "PlayerCamOffer.CameraOn")))


def sequence_controller():
    """The dungeon sequence: "Do" (the meeting, from the start volume), "Do1" (waiting for
    the answer), "Attack" / "NotAttack", "Locked" (into the cell), "InCell"; and
    "PlayerBreakWall", played by the toolbox, ending in "Out"."""
    return {"parameters": {"Do": "trigger", "Attack": "trigger", "NotAttack": "trigger"},
            "default": "Idle",
            "states": [
                {"name": "Idle", "transitions": [{"to": "Do", "when": [{"trigger": "Do"}]}]},
                {"name": "Do", "clip": intro_clip(), "transitions": [{"to": "Do1", "exitTime": 1}]},
                {"name": "Do1", "transitions": [{"to": "Attack", "when": [{"trigger": "Attack"}]},
                                                {"to": "NotAttack", "when": [{"trigger": "NotAttack"}]}]},
                {"name": "Attack", "clip": attack_clip(), "transitions": [{"to": "Locked", "exitTime": 1}]},
                {"name": "NotAttack", "clip": give_up_clip(), "transitions": [{"to": "Locked", "exitTime": 1}]},
                {"name": "Locked", "clip": locked_clip(), "transitions": [{"to": "InCell", "exitTime": 1}]},
                {"name": "InCell"},
                {"name": "PlayerBreakWall", "clip": break_clip(), "transitions": [{"to": "Out", "exitTime": 1}]},
                {"name": "Out"}]}


def vorgo_talk_controller():
    # The puppet's own cues: "Talk" (the beak goes), "Talk1" (pleased: a hop), "Talk2"
    # (offended: the wings go up). Each goes back to "Idle", which keys nothing.
    beak = lambda n: keys("Body/Beak", "position", *[(0.15 * i, [0, 1.76 - 0.05 * (i % 2), 0.66]) for i in range(n)])
    any_state = [{"to": t, "when": [{"trigger": t}], "toSelf": True} for t in ("Talk", "Talk1", "Talk2")]
    back = [{"to": "Idle", "exitTime": 1}]
    return {"parameters": {"Talk": "trigger", "Talk1": "trigger", "Talk2": "trigger"}, "default": "Idle",
            "anyState": any_state,
            "states": [{"name": "Idle"},
                       {"name": "Talk", "clip": clip(1.8, [beak(12)]), "transitions": back},
                       {"name": "Talk1", "clip": clip(1.5, [beak(8), keys("Body", "position", (0, [0, 0, 0]), (0.2, [0, 0.18, 0]),
                                                                          (0.4, [0, 0, 0]), (0.6, [0, 0.14, 0]), (0.8, [0, 0, 0]))]),
                        "transitions": back},
                       {"name": "Talk2", "clip": clip(1.5, [beak(8),
                                                            keys("Body/WingLeft", "rotation", (0, [0, 0, 0]), (0.3, [0, 0, -60]),
                                                                 (1.2, [0, 0, -60]), (1.5, [0, 0, 0])),
                                                            keys("Body/WingRight", "rotation", (0, [0, 0, 0]), (0.3, [0, 0, 60]),
                                                                 (1.2, [0, 0, 60]), (1.5, [0, 0, 0]))]),
                        "transitions": back}]}


# The crumbling stretch of the back wall: 3 by 8 bricks that the blows send into the store room.
BRICKS = [(col, row) for row in range(8) for col in range(3)]


def brick_home(col, row):
    w, h = BREAK_W / 3, BREAK_H / 8
    return [-6.0, h / 2 + row * h, BREAK_Z - BREAK_W / 2 + w / 2 + col * w]


def brick_rest(i, rng):
    return ([round(rng.uniform(-8.0, -6.4), 3), round(rng.uniform(0.06, 0.22), 3), round(BREAK_Z + rng.uniform(-1.3, 1.3), 3)],
            [round(rng.uniform(-30, 30), 1), round(rng.uniform(0, 360), 1), round(rng.uniform(-20, 20), 1)])


def wall_controller():
    """The broken wall: "Broken" (default) holds the bricks where they fell; "Do" plays the
    fall from the wall onto the store room floor, with dust."""
    rng = random.Random(11)
    rest = [brick_rest(i, rng) for i in range(len(BRICKS))]
    hold, fall = [], []
    for i, (col, row) in enumerate(BRICKS):
        home = brick_home(col, row)
        pos, rot = rest[i]
        mid = [round((home[0] + pos[0]) / 2 - 0.3, 3), round(max(home[1], pos[1]) + 0.25, 3), round((home[2] + pos[2]) / 2, 3)]
        t0 = round(0.05 * ((7 - row) + rng.random()), 3)   # the top goes first
        t1 = round(t0 + 0.45 + 0.3 * rng.random(), 3)
        path = f"Bricks/B{i}"
        hold += [keys(path, "position", (0, pos)), keys(path, "rotation", (0, rot))]
        fall += [keys(path, "position", (0, home), (t0, home), ((t0 + t1) / 2, mid), (t1, pos)),
                 keys(path, "rotation", (0, [0, 0, 0]), (t0, [0, 0, 0]), (t1, rot))]
    dust = [keys("Dust", "active", (0, True), (2.4, False)),
            keys("Dust", "scale", (0, [0.2, 0.2, 0.2]), (0.5, [1.8, 1.4, 1.8]), (2.4, [2.6, 2.0, 2.6])),
            keys("Dust", "Material.color", (0, [0.55, 0.52, 0.48, 0.0]), (0.3, [0.55, 0.52, 0.48, 0.55]),
                 (2.4, [0.55, 0.52, 0.48, 0.0]))]
    return {"parameters": {"Do": "trigger"}, "default": "Broken",
            "states": [{"name": "Broken", "clip": clip(0.1, hold), "transitions": [{"to": "Break", "when": [{"trigger": "Do"}]}]},
                       {"name": "Break", "clip": clip(2.4, fall + dust), "transitions": [{"to": "Broken", "exitTime": 1}]}]}


# ---------------------------------------------------------------- the set

def walls():
    """Every wall of the cellar, each stretch once; gaps are the doorways."""
    h = 3.0
    W = []
    # The stair hall (5.4 m high for the stairs) and the corridor to the guard room.
    W += U.wall_line("StairW", "z", -1.6, 8, 15.4, 5.6)
    W += U.wall_line("StairE", "z", 1.6, 8, 15.4, 5.6)
    W += U.wall_line("StairN", "x", 15.2, -1.8, 1.8, 5.6)
    W += U.wall_line("StairS", "x", 8.0, -1.8, 1.8, 5.6, gaps=[(0, 2.4, 3.0)])
    W += U.wall_line("CorrW", "z", -1.4, -0.2, 8.0, h)
    W += U.wall_line("CorrE", "z", 1.4, -0.2, 8.0, h)
    # The guard room, with the two cell doors on its west side.
    W += U.wall_line("GuardN", "x", 0.0, -2.2, 6.2, h, gaps=[(0, 2.4, h)])
    W += U.wall_line("GuardE", "z", 6.0, -10.2, 0.2, h)
    W += U.wall_line("CellsE", "z", -2.0, -10.2, 0.2, h, gaps=[(-4.0, 1.2, 2.1), (-8.0, 1.2, 2.1)])
    # The cells: the back wall of the first one crumbles where the toolbox stands.
    W += U.wall_line("CellsN", "x", -2.0, -6.2, -2.0, h)
    W += U.wall_line("CellsMid", "x", -6.0, -6.2, -2.0, h)
    W += U.wall_line("CellsW", "z", -6.0, -10.2, -0.8, h, gaps=[(BREAK_Z, BREAK_W, BREAK_H)])
    # The store room beyond, and the vault along the south with its caved-in floor.
    W += U.wall_line("StoreN", "x", -1.0, -13.2, -5.8, h)
    W += U.wall_line("StoreW", "z", -13.0, -10.2, -0.8, h, gaps=[(-4.5, 1.6, 2.2)])
    W += U.wall_line("VaultN", "x", -10.0, -13.2, 6.2, h, gaps=[(-10.0, 1.6, 2.2), (2.0, 1.6, 2.2)])
    W += U.wall_line("VaultS", "x", -16.0, -13.2, 6.2, h)
    W += U.wall_line("VaultW", "z", -13.0, -16.2, -9.8, h)
    W += U.wall_line("VaultE", "z", 6.0, -16.2, -9.8, h)
    # The coal chute's shaft behind the store room's west doorway.
    W += U.wall_line("ChuteN", "x", -3.7, -15.2, -13.0, h)
    W += U.wall_line("ChuteS", "x", -5.3, -15.2, -13.0, h)
    W += U.wall_line("ChuteW", "z", -15.0, -5.5, -3.5, h)
    return group("Walls", W)


PIT = (-8.5, -5.5, -16.0, -14.0)     # the caved-in floor of the vault: x from, x to, z from, z to
PIT_DEPTH = 3.6


def floors():
    f = U.STONE_FLOOR
    x0, x1, z0, z1 = PIT
    slabs = [("Stair", (-1.6, 8.0, 1.6, 15.2)), ("Corridor", (-1.4, -0.2, 1.4, 8.0)), ("Guard", (-2.0, -10.0, 6.0, 0.0)),
             ("Cells", (-6.0, -10.0, -2.0, -2.0)), ("Store", (-13.0, -10.0, -6.0, -1.0)), ("Chute", (-15.0, -5.3, -13.0, -3.7)),
             ("VaultW", (-13.0, -16.0, x0, -10.0)), ("VaultE", (x1, -16.0, 6.0, -10.0)), ("VaultMid", (x0, z1, x1, -10.0))]
    kids = []
    for name, (a, b, c, d) in slabs:
        kids.append(box(name, ((a + c) / 2, -0.15, (b + d) / 2), (c - a, 0.3, d - b), f, tag="StoneFloor"))
        top = 5.4 if name == "Stair" else 3.0
        kids.append(box(name + "Ceiling", ((a + c) / 2, top + 0.15, (b + d) / 2), (c - a + 0.4, 0.3, d - b + 0.4), U.STONE_DARK))
    # The pit: earth sides, a muddy bottom.
    kids += [box("PitBottom", ((x0 + x1) / 2, -PIT_DEPTH - 0.15, (z0 + z1) / 2), (x1 - x0, 0.3, z1 - z0), U.EARTH, tag="GroundFloor"),
             box("PitN", ((x0 + x1) / 2, -PIT_DEPTH / 2, z1 + 0.1), (x1 - x0, PIT_DEPTH, 0.2), U.EARTH),
             box("PitW", (x0 - 0.1, -PIT_DEPTH / 2, (z0 + z1) / 2), (0.2, PIT_DEPTH, z1 - z0), U.EARTH),
             box("PitE", (x1 + 0.1, -PIT_DEPTH / 2, (z0 + z1) / 2), (0.2, PIT_DEPTH, z1 - z0), U.EARTH)]
    kids += [box(f"Broken{i}", (x, -0.12, z1 + 0.12), (0.5, 0.24, 0.3), U.STONE_FLOOR, rot=(15 * (-1) ** i, 20 * i, 0), solid=False)
             for i, x in enumerate((x0 + 0.3, x0 + 1.2, x1 - 0.6))]
    # Oak joists under the vaulted ceilings.
    kids += [box(f"JoistC{i}", (0, 2.85, z), (2.8, 0.22, 0.22), U.TIMBER_DARK, solid=False) for i, z in enumerate((1.0, 3.5, 6.0))]
    kids += [box(f"JoistG{i}", (x, 2.85, -5.0), (0.24, 0.24, 10.0), U.TIMBER_DARK, solid=False) for i, x in enumerate((0.5, 4.0))]
    kids += [box(f"JoistS{i}", (x, 2.85, -5.5), (0.24, 0.24, 9.0), U.TIMBER_DARK, solid=False) for i, x in enumerate((-11.0, -8.0))]
    kids += [box(f"JoistV{i}", (x, 2.85, -13.0), (0.24, 0.24, 6.0), U.TIMBER_DARK, solid=False) for i, x in enumerate((-6.5, 1.5))]
    # Stones in the floors.
    rng = random.Random(5)
    kids += U.stones("StoneG", -1.8, -9.8, 5.8, -0.2, 0, rng, 18)
    kids += U.stones("StoneV", -12.8, -13.8, 5.8, -10.2, 0, rng, 16)
    return group("Floors", kids)


def stairs_up():
    # Eight steps up to the landing under the house; its door is the way back up.
    return group("Stairs", [
        inst("Flight", P_tpl("stairs"), (0, 0, 9.0)),
        box("Landing", (0, 1.2, 13.9), (1.3, 2.4, 2.6), P.WOOD_LIGHT, tag="WoodFloor"),
        box("LandingSide", (-0.9, 1.2, 11.4), (0.5, 2.4, 7.4), U.STONE_DARK),
        inst("DoorLeaf", P_tpl("door_leaf"), (-0.68, 2.4, 15.0)),
        U.bulb("Bulb", (0.0, 4.9, 13.2), intensity=1.1, rng=6),
        # The door back up to the house: Vorgo locks it behind the player.
        {"name": "CellarDoor", "position": r3((0, 3.5, 14.4)),
         "components": [{"type": "LevelPortal", "LevelManager": 3, "PortalIndex": 2, "Player": PLAYER, "Hint": HINT_LOCKED,
                         "OpenSound": DOOR_SOUND}, trigger((1.3, 2.0, 1.2))]},
    ])


def P_tpl(name):
    return f"templates/props/{name}.json"


def guard_room():
    return group("GuardRoom", [
        inst("Table", P_tpl("table"), (3.6, 0, -4.8), rot=(0, 90, 0)),
        inst("Chair", P_tpl("chair"), (2.8, 0, -4.8), rot=(0, 90, 0)),
        inst("Barrel", tpl("barrel"), (5.4, 0, -0.7)),
        inst("Barrel2", tpl("barrel"), (5.3, 0, -1.5), rot=(0, 40, 0)),
        inst("Crates", tpl("crate"), (5.3, 0, -9.3), rot=(0, 15, 0)),
        inst("Crate2", tpl("crate_small"), (5.3, 0.8, -9.3), rot=(0, 40, 0)),
        inst("Shelf", tpl("shelf"), (5.7, 0, -6.2), rot=(0, -90, 0)),
        C.collectable(13, (5.62, 1.52, -6.6), rot=(0, -90, 0)),
        box("Pillar", (2.6, 1.5, -5.6), (0.6, 3.0, 0.6), U.STONE),
        inst("ChainsA", tpl("chains"), (-1.78, 0, -6.4), rot=(0, 90, 0)),
        U.wall_lamp("LampN", (4.0, 2.3, -0.22), yaw=180),
        U.wall_lamp("LampS", (4.0, 2.3, -9.78), yaw=0),
    ])


def cells():
    return group("Cells", [
        inst("Cot", tpl("cot"), (-3.9, 0, -2.55), rot=(0, 90, 0)),
        inst("Bucket", tpl("bucket"), (-5.6, 0, -5.6)),
        inst("Straw", tpl("straw"), (-3.2, 0, -5.3)),
        inst("Chains", tpl("chains"), (-4.2, 0, -5.78)),
        # The other cell, shut for good.
        inst("Cot2", tpl("cot"), (-4.2, 0, -9.5), rot=(0, 90, 0)),
        inst("Straw2", tpl("straw"), (-4.5, 0, -7.0)),
        inst("DoorB", tpl("cell_door"), (-2.0, 0, -8.6), rot=(0, -90, 0)),
        # A candle stub on the floor by the cot, and a slit high in the wall for the moon.
        group("Candle", [cyl("Wax", (0, 0.06, 0), 0.05, 0.12, "#e8e0c8", solid=False),
                         part("Flame", "Sphere", (0, 0.15, 0), (0.025, 0.05, 0.025), "#ffd080", unlit=True, solid=False),
                         point_light("Light", (0, 0.35, 0), intensity=0.9, rng=4.0)], pos=(-2.6, 0, -2.4)),
        box("Slit", (-5.78, 2.55, -3.0), (0.04, 0.15, 0.6), "#5a6a90", emissive="#1a2440", solid=False),
        point_light("Moon", (-5.2, 2.4, -3.0), color="#7088c0", intensity=0.55, rng=4.5),
    ])


def store_room():
    rng = random.Random(9)
    kids = [inst("ShelfA", tpl("shelf"), (-9.5, 0, -1.3)),
            inst("ShelfB", tpl("shelf"), (-12.7, 0, -8.0), rot=(0, 90, 0)),
            inst("Barrel0", tpl("barrel"), (-12.4, 0, -1.6)),
            inst("Barrel1", tpl("barrel"), (-11.7, 0, -1.5), rot=(0, 30, 0)),
            inst("Barrel2", tpl("barrel"), (-12.4, 0, -2.4), rot=(0, 70, 0)),
            # Behind the barrels in the corner.
            C.collectable(14, (-12.65, 0, -3.1), rot=(0, 60, 0)),
            inst("Crate0", tpl("crate"), (-7.0, 0, -9.3)),
            inst("Crate1", tpl("crate"), (-7.9, 0, -9.4), rot=(0, 20, 0)),
            inst("Crate2", tpl("crate_small"), (-7.3, 0.8, -9.3), rot=(0, 50, 0)),
            U.wall_lamp("Lamp", (-9.5, 2.3, -9.78), yaw=0),
            U.wall_lamp("LampChute", (-12.78, 2.3, -6.2), yaw=90)]
    kids += [cyl(f"Jar{i}", (-10.3 + i * 0.35, 0.5 + 0.55 * (i % 3), -1.3), 0.16, 0.24, "#7a8a6a" if i % 2 else "#8a6a4a", solid=False)
             for i in range(5)]
    kids += hiding_wardrobe((-12.45, 0, -5.9), 90, parent="Store")
    # The fuel canister, by the crates.
    kids.append({"name": "Canister", "template": "templates/items/fuel_canister.json", "position": [-8.2, 0, -8.4],
                 "rotation": [0, 30, 0], "components": [{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON}]})
    return group("Store", kids)


def coal_chute():
    # A wooden chute slanting up to a hatch by the house's front steps: the way out to the grounds.
    return group("CoalChute", [
        box("Chute", (-14.2, 1.4, -4.5), (1.4, 0.1, 2.4), U.TIMBER, rot=(0, 0, -35), solid=False),
        box("SideA", (-14.2, 1.6, -5.2), (1.6, 0.4, 0.06), U.TIMBER_DARK, rot=(0, 0, -35), solid=False),
        box("SideB", (-14.2, 1.6, -3.8), (1.6, 0.4, 0.06), U.TIMBER_DARK, rot=(0, 0, -35), solid=False),
        part("Coal", "Sphere", (-14.1, 0.1, -4.5), (1.4, 0.3, 1.4), "#1c1c1e", solid=False),
        box("Hatch", (-14.85, 2.75, -4.5), (0.1, 0.6, 1.2), "#3a2a1e", solid=False),
        point_light("Daylight", (-14.5, 2.6, -4.5), color="#8ea6e0", intensity=0.9, rng=4),
        {"name": "Portal", "position": r3((-14.0, 1.1, -4.5)),
         "components": [{"type": "LevelPortal", "LevelManager": 2, "PortalIndex": 1, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                        trigger((1.6, 2.2, 1.6))]},
    ])


def vault():
    x0, x1, z0, z1 = PIT
    return group("Vault", [
        inst("Barrel0", tpl("barrel"), (5.3, 0, -15.3)),
        inst("Crate0", tpl("crate"), (-12.3, 0, -15.3), rot=(0, 10, 0)),
        inst("Cart", tpl("crate_small"), (0.5, 0, -15.4), rot=(0, 30, 0)),
        box("Arch0", (-2.0, 2.75, -13.0), (0.4, 0.5, 6.0), U.STONE, solid=False),
        box("Arch1", (-10.5, 2.75, -13.0), (0.4, 0.5, 6.0), U.STONE, solid=False),
        U.wall_lamp("LampE", (3.0, 2.3, -15.78), yaw=0),
        U.wall_lamp("LampW", (-11.0, 2.3, -15.78), yaw=0),
        # Falling through the caved-in floor puts the player back at the last checkpoint.
        checkpoint_teleporter(((x0 + x1) / 2, -PIT_DEPTH + 0.4, (z0 + z1) / 2), (x1 - x0, 0.8, z1 - z0)),
    ])


# ---------------------------------------------------------------- the sequence's objects

def double():
    # The player's figure for the cutscenes: a camera at eye height, arms for the hands-up,
    # the sledgehammer for the wall.
    cam = {"name": "PlayerCameraScene", "position": [0, 1.72, 0],
           "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 60, "depth": 1,
                           "backgroundColor": FOG}, {"type": "AudioListener"}],
           "children": [group("Hammer", [inst("Model", tpl("hammer"))], pos=(0.28, -0.45, 0.35), active=False)]}
    arms = group("Arms", [box("ArmL", (-0.25, 0, 0.3), (0.1, 0.1, 0.6), "#3a4a5e", solid=False),
                          box("ArmR", (0.25, 0, 0.3), (0.1, 0.1, 0.6), "#3a4a5e", solid=False),
                          part("HandL", "Sphere", (-0.25, 0, 0.62), (0.11, 0.11, 0.11), "#d8b090", solid=False),
                          part("HandR", "Sphere", (0.25, 0, 0.62), (0.11, 0.11, 0.11), "#d8b090", solid=False)],
                 pos=(0, 1.35, 0), rot=(70, 0, 0))
    body = part("Body", "Capsule", (0, 0.9, 0), (0.5, 0.45, 0.4), "#3a4a5e", solid=False)
    return {"name": "Double", "tag": "PlayerScene", "active": False, "position": [0, 0, 1.6], "rotation": [0, 180, 0],
            "children": [body, arms, cam]}


def sequence():
    body = vorgo_body()
    figure = {"name": "VorgoFigure", "active": False, "position": [2.6, 0, -4.6],
              "components": [{"type": "Animator", "controller": "anim/dungeon_vorgo.json"}], "children": [body]}
    hx, hz = CELL_DOOR_HINGE
    before = group("Before", [
        group("Lantern", [box("Body", (0, 0.15, 0), (0.2, 0.3, 0.2), "#ffd9a0", emissive="#c07030", solid=False),
                          point_light("Light", (0, 0.3, 0), intensity=1.4, rng=6)], pos=(3.5, 0.77, -4.4)),
        group("Supper", [cyl("Plate", (0, 0, 0), 0.3, 0.02, "#d8d8d0", solid=False),
                         box("Bread", (0, 0.05, 0), (0.25, 0.08, 0.14), "#b07a44", solid=False)], pos=(3.7, 0.78, -5.1)),
        group("Keys", [cyl("Ring", (0, 0, 0), 0.12, 0.02, "#c9a23a", rot=(90, 0, 0), solid=False),
                       box("Key", (0, -0.1, 0.01), (0.03, 0.14, 0.01), "#c9a23a", solid=False)], pos=(1.78, 1.6, -1.0), rot=(0, -90, 0)),
    ])
    blackout = {"name": "Blackout", "active": False, "layer": 5,
                "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                             "sortingOrder": 6},
                               {"type": "Image", "color": "#00000000", "raycastTarget": False}]}
    sounds = group("Sounds", [sound_once("Slam", "door_close", (0, 3.0, 14.5)), sound_once("Quack", "quack_double", (1.0, 1.8, -2.4)),
                              sound_once("Hit", "hit_2", (0.4, 1.5, -1.5)), sound_once("Thud", "hammer_thud", (-5.8, 1.0, -4.0)),
                              sound_once("Thud2", "hammer_thud", (-5.8, 1.0, -4.0)), sound_once("Crash", "wall_break", (-6.2, 1.0, -4.0)),
                              sound_once("CellSlam", "cell_slam", (-2.0, 1.2, -4.0))])
    return {"name": SCENE,
            "components": [
                {"type": "CutsceneDungeon", "Wall": "Imprisoned/Wall", "WallBroke": "Aftermath/WallBroke", "Player": PLAYER,
                 "PlayerCam": f"{PLAYER}/FirstPersonCharacter", "DialogueCanvas": "DialogueUI", "Door": "Stairs/CellarDoor",
                 "Music": ["Music/Cellar", "Music/Confront", "Aftermath/Hunt"]},
                {"type": "DialogueSystem", "Text": ["DialogueUI/Page0", "DialogueUI/Page1"], "Character": f"{SCENE}/VorgoFigure"},
                {"type": "PlayerChoises"},
                {"type": "PlayerCamOffer", "PlayerCam": f"{PLAYER}/FirstPersonCharacter/MainCamera"},
                # Only one camera draws: the double's puts the rig's out while it is on.
                {"type": "CameraSingleRender", "PlayerCam": f"{PLAYER}/FirstPersonCharacter/MainCamera"},
                {"type": "Animator", "controller": "anim/dungeon_sequence.json"}],
            "children": [
                {"name": HOLD, "components": [{"type": "PlayerTeleporter", "Player": PLAYER}]},
                double(), figure,
                # The cell's door, shut from the start; the cutscene opens and slams it.
                group("CellDoor", [group("Leaf", [inst("Model", tpl("cell_door"))])], pos=(hx, 0, hz), rot=(0, -90, 0)),
                before,
                {"name": "CellSpawn", "position": [-3.1, 1.0, -4.0], "rotation": [0, 90, 0]},
                # Switched on by the wall break: brings the store room's side of the wall and Vorgo.
                {"name": "Release", "active": False, "components": [{"type": "ObjStarter", "Obj": "Aftermath"}]},
                blackout, sounds]}


def start_volume():
    # Looking into the guard room from the corridor starts the sequence: the volume's own
    # clip pulls the trigger of the sequence and takes the volume away.
    ctl = {"parameters": {"Do": "trigger"}, "default": "Idle",
           "states": [{"name": "Idle", "transitions": [{"to": "Go", "when": [{"trigger": "Do"}]}]},
                      {"name": "Go", "clip": clip(0.1, [keys("", "active", (0, True), (0.05, False))],
                                                  calls((0, "Button.Click")))}]}
    return {"name": "SequenceStart", "layer": 2, "position": [0, 1.4, -1.0],
            "components": [{"type": "ViewInteraction", "Delay": 0.2}, trigger((2.4, 2.6, 1.6)),
                           {"type": "Animator", "controller": ctl},
                           {"type": "Button", "onClick": [{"target": SCENE, "call": "Animator.SetTrigger", "arg": "Do"}]}]}


def imprisoned():
    # What only the imprisoned player has: the intact wall and the toolbox that breaks it.
    bx, by, bz = -6.0, BREAK_H / 2, BREAK_Z
    wall = {"name": "Wall", "position": r3((bx, by, bz)),
            "components": [{"type": "BoxCollider", "size": [0.4, BREAK_H, BREAK_W]}],
            "children": [box("Bricks", (0, 0, 0), (0.4, BREAK_H, BREAK_W), U.BRICK, solid=False)] +
                        [box(f"Seam{i}", (0.205, -BREAK_H / 2 + (i + 1) * BREAK_H / 8, 0), (0.01, 0.02, BREAK_W), U.MORTAR, solid=False)
                         for i in range(7)] +
                        [box(f"Crack{i}", (0.206, y, z), (0.01, 0.5, 0.03), "#241e18", rot=(a, 0, 0), solid=False)
                         for i, (y, z, a) in enumerate([(0.3, -0.2, 25), (-0.2, 0.3, -30), (0.6, 0.4, 10)])]}
    toolbox = {"name": "WallBreak3", "tag": "ActionObject", "template": tpl("toolbox"), "position": [-5.45, 0, -3.1],
               "rotation": [0, 80, 0],
               "components": [{"type": "ActionObject", "DigObject": True, "LinkObject": SCENE},
                              {"type": "BoxCollider", "size": [0.62, 0.45, 0.34], "center": [0, 0.22, 0]}]}
    return group("Imprisoned", [wall, toolbox])


def aftermath(route):
    # Shown once the wall is broken (and at every later load): the bricks on the store room
    # floor and Vorgo, who hunts the cellar from then on.
    rng = random.Random(11)
    bricks = [box(f"B{i}", brick_home(c, r), (0.4, BREAK_H / 8 - 0.02, BREAK_W / 3 - 0.02), U.BRICK if i % 3 else "#7a5442",
                  solid=False) for i, (c, r) in enumerate(BRICKS)]
    wall_broke = {"name": "WallBroke", "components": [{"type": "Animator", "controller": "anim/dungeon_wall.json"}],
                  "children": [group("Bricks", bricks),
                               part("Dust", "Sphere", (-6.6, 1.0, BREAK_Z), (1, 1, 1), "#8c857a00", solid=False, active=False)]}
    hunter = vorgo(route, (4.5, 0.05, -8.0), chase_distance=11)
    hunter["components"][0].update({"LevelMusic": "Aftermath/Hunt", "ChaseMusic": "ChaseMusic"})
    hunt = {"name": "Hunt", "components": [{"type": "AudioSource", "clip": "music_cellar_hunt", "loop": True, "playOnAwake": True,
                                             "volume": 0.45},
                                            {"type": "VolumeControler", "Volume": 0.45}]}
    return group("Aftermath", [wall_broke, hunter, hunt], active=False)


def button(name, pos, texts, calls_):
    return {"name": name, "template": "templates/ui/button.json",
            "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": list(pos),
                            "sizeDelta": [560, 60]},
                           {"type": "Button", "onClick": [{"target": SCENE, "call": c} for c in calls_]}],
            "edits": {"Label": [dict(c, fontSize=26) if c["type"] == "Text" else c for c in text_edits(texts)]}}


def dialogue_ui():
    D = TL.DIALOGUE

    def text(name, texts, y, size=30, color="#f3e9d2", height=120):
        return {"name": name, "layer": 5,
                "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, y],
                                "sizeDelta": [1040, height]},
                               {"type": "Text", "text": texts[0], "fontSize": size, "color": color, "alignment": "UpperLeft"},
                               {"type": "Localisation", **T.localised(texts)}]}

    page = lambda name, key, a, b, active: dict(group(name, [
        text("Text", D[key], 125),
        button(a[0], (-290, 45), D[a[1]], a[2]),
        button(b[0], (290, 45), D[b[1]], b[2])]), layer=5, active=active)
    return {"name": "DialogueUI", "active": False, "layer": 5,
            "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                         "sortingOrder": 5}],
            "children": [
                {"name": "Panel", "layer": 5,
                 "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 116],
                                 "sizeDelta": [0, 232]}, {"type": "Image", "color": "#0b1222e6", "raycastTarget": False}]},
                text("Speaker", D["speaker"], 202, size=34, color="#ffd08a", height=50),
                page("Page0", "page0", ("Yes", "yes0", ["PlayerChoises.DungeonAnswInterestingYes", "DialogueSystem.Next",
                                                        "DialogueSystem.Talk1"]),
                     ("No", "no0", ["PlayerChoises.DungeonAnswInterestingNo", "DialogueSystem.Next", "DialogueSystem.Talk2"]),
                     True),
                page("Page1", "page1", ("Attack", "attack", ["PlayerChoises.AttackVorgoDungeonYes", "CutsceneDungeon.DialogueEnd",
                                                             "CutsceneDungeon.Attack"]),
                     ("GiveUp", "give_up", ["PlayerChoises.AttackVorgoDungeonNo", "CutsceneDungeon.DialogueEnd",
                                            "CutsceneDungeon.NotAttack"]),
                     False)]}


def music_objects():
    return [group("Music", [
        {"name": "Cellar", "components": [{"type": "AudioSource", "clip": "music_cellar", "loop": True, "playOnAwake": True,
                                            "volume": 0.5}, {"type": "VolumeControler", "Volume": 0.5}]},
        {"name": "Confront", "active": False,
         "components": [{"type": "AudioSource", "clip": "music_confront", "loop": True, "playOnAwake": True, "volume": 0.6}]}]),
        {"name": "ChaseMusic", "active": False, "components": [
            {"type": "AudioSource", "clip": "music_chase", "loop": True, "playOnAwake": True, "volume": 0.8},
            {"type": "VolumeControler", "Volume": 0.8}]}]


DUNGEON_PARTS = ["Aftermath", "SequenceStart", f"{SCENE}/Before/Lantern", f"{SCENE}/Before/Supper", f"{SCENE}/Before/Keys",
                 "Story/CellarLine", f"{SCENE}/CellSpawn", "Imprisoned"]


def dungeon():
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1"],
        {"DungeonParts": DUNGEON_PARTS},
        # At the foot of the cellar stairs; by the coal chute, coming down from the grounds.
        [spawn("SpawnPoint0", (0, 1.0, 8.3), 180), spawn("SpawnPoint1", (-12.0, 1.0, -4.5), 90)],
        (0, 1.0, 8.3), (0, 180, 0), FOG, [LOSE_PLAYER])
    objs.append({"name": "FlashLight", "template": "templates/player/flashlight.json",
                 "components": [{"type": "FlashLight", "Player": PLAYER, "Target": f"{PLAYER}/FirstPersonCharacter/FlashTarget"}]})
    objs.append({"name": "FlashOnTrigger", "layer": 2, "position": [0, 1.2, 9.0], "components": [trigger((3.0, 2.4, 3.0))]})
    objs += [walls(), floors(), stairs_up(), guard_room(), cells(), store_room(), coal_chute(), vault()]
    objs += [U.wall_lamp("CorridorLamp0", (-1.18, 2.2, 5.5), yaw=90), U.wall_lamp("CorridorLamp1", (1.18, 2.2, 1.8), yaw=-90)]
    objs.append(group("Checkpoints", [checkpoint("VaultEast", (-4.0, 0, -12.0), 90, (1.5, 2.5, 3.5)),
                                      checkpoint("VaultWest", (-10.0, 0, -12.0), -90, (1.5, 2.5, 3.5))]))

    route = [(3.5, -2.0), (4.5, -8.5), (0.0, 5.5), (2.0, -12.5), (-3.5, -11.5), (-11.0, -12.0), (-9.5, -6.0), (-10.0, -2.5)]
    objs.append(group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]))
    objs.append(enemy_spawner([(4.5, -8.0, 0), (4.0, -14.0, -90), (-11.5, -14.5, 90)], (0.0, 7.0, 180)))
    objs += [sequence(), start_volume(), imprisoned(), aftermath(route), dialogue_ui()]
    objs += story_bits(
        remarks=[("CellDoor", "cell_door", (-2.5, 0, -4.0), (1.0, 2.2, 1.4), (0, 1.1, 0), None)],
        lines=[("CellarLine", "cellar", (0, 1.5, 7.0), (2.6, 2.6, 2.0), 0.8),
               ("CellLine", "cell", (-4.0, 1.5, -4.0), (3.4, 2.6, 3.4), 1.0),
               ("StoreLine", "store", (-8.5, 1.5, -7.5), (3.0, 2.6, 3.0), 0.3)],
        notes=[("Supper", "supper", (3.3, 0.772, -5.3), 100)])
    objs += music_objects()
    objs += C.album(objs)  # last: it lists the collectables lying in the scene

    return {"settings": {"ambient": "#2a2c38ff", "fog": {"on": True, "color": FOG + "ff", "start": 4, "end": 30},
                         "navigation": nav_settings(0.1)},
            "objects": objs}


def write_all():
    write("anim/dungeon_sequence.json", sequence_controller())
    write("anim/dungeon_wall.json", wall_controller())
    write("anim/dungeon_vorgo.json", vorgo_talk_controller())
    write("scenes/Dungeon.json", dungeon())


if __name__ == "__main__":
    U.write_props()
    write_all()
    print("written")
