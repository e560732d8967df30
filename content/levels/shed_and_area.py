#!/usr/bin/env python3
# Writes the story scene "Shed and Area" and its wake-up controller. Edit here and run
# again (python3 content/levels/shed_and_area.py, or make_levels.py for every level).
import math
import random

import props as P
from common import (
    DOOR_X, HINT_LOCKED, LEAF_HALF, PLAYER, checkpoint, common_objects, enemy_spawner,
    full_rect, moon, music, nav_settings, pickup, spawn, stalk_zones, story_bits, tpl, vorgo,
    waypoint)
from car_escape import CAR_HINTS, CAR_WORLD, car_escape
from outdoors import fence_line, free, path_segment, trees
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write

SHED = (-14.0, 0.0, -14.0)
HOUSE = (0.0, 0.0, 19.0)          # front wall at z = 13
GARAGE = (16.0, 0.0, 4.0)         # turned to face west, door at x = 12.5
GARDEN = (-14.0, 0.0, 6.5)        # 12 m by 9 m, gate in the south fence
POND = (-26.0, -18.0, -27.0, -21.0)  # x from, x to, z from, z to


def pond():
    """A pond with a plank bridge; whoever falls in is back at the last checkpoint."""
    x0, x1, z0, z1 = POND
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    kids = [box("Bed", (cx, -1.7, cz), (w, 0.2, d), "#2a2a22", tag="GroundFloor"),
            part("Water", "Plane", (cx, -0.3, cz), (w, 1, d), "#3a6088d8", emissive="#081626", solid=False, tag="Water"),
            inst("Lamp", tpl("lamp_post"), (x1 + 0.9, 0, cz + 1.2)),
            box("Bridge", (cx, 0.02, cz), (w + 1.6, 0.12, 1.2), P.WOOD, tag="WoodFloor")]
    for i in range(9):
        x = x0 - 0.6 + i * (w + 1.2) / 8
        kids.append(box(f"Plank{i}", (x, 0.085, cz), (0.06, 0.01, 1.2), P.WOOD_DARK, solid=False))
    for i, x in enumerate((x0 - 0.6, cx, x1 + 0.6)):
        for side in (-1, 1):
            kids.append(box(f"Post{i}{side}", (x, 0.5, cz + side * 0.58), (0.08, 1.0, 0.08), P.WOOD_DARK, solid=False))
    kids += [box(f"Rail{side}", (cx, 0.95, cz + side * 0.58), (w + 1.2, 0.06, 0.05), P.WOOD, solid=False) for side in (-1, 1)]
    rng = random.Random(3)
    for i in range(18):
        t = rng.random()
        edge = rng.randrange(4)
        x = x0 + t * w if edge < 2 else (x0 + 0.2 if edge == 2 else x1 - 0.2)
        z = (z0 + 0.2 if edge == 0 else z1 - 0.2) if edge < 2 else z0 + t * d
        h = rng.uniform(0.6, 1.3)
        kids.append(cyl(f"Reed{i}", (x, -0.3 + h / 2, z), 0.05, h, "#5a6a3a", solid=False))
    for i in range(5):
        kids.append(cyl(f"Lily{i}", (x0 + 1 + rng.random() * (w - 2), -0.28, z0 + 0.8 + rng.random() * (d - 1.6)), 0.6, 0.01, "#3f6a3a",
                        solid=False))
    kids.append({"name": "Teleporter", "position": r3((cx, -1.1, cz)),
                 "components": [{"type": "CheckpointTeleporter"}, trigger((w, 0.8, d))],
                 "children": [{"name": "Canvas", "active": False,
                               "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                            "matchWidthOrHeight": 0.5, "sortingOrder": 3},
                                              {"type": "Image", "color": "#000000ff", "raycastTarget": False},
                                              {"type": "Animator", "controller": "anim/black_screen.json"}]}]})
    return group("Pond", kids)



def mine_entrance(pos):
    rock = "#5b5d63"
    kids = [part("Rock0", "Sphere", (0, 0.8, 0), (7, 4.5, 5), rock),
            part("Rock1", "Sphere", (-3.2, 0.5, 0.6), (4, 3, 4), "#55575c"),
            part("Rock2", "Sphere", (3.4, 0.4, 0.4), (4.2, 2.6, 3.6), "#606268"),
            box("FrameL", (-0.9, 1.1, -2.35), (0.25, 2.2, 0.25), P.WOOD_DARK),
            box("FrameR", (0.9, 1.1, -2.35), (0.25, 2.2, 0.25), P.WOOD_DARK),
            box("FrameTop", (0, 2.3, -2.35), (2.3, 0.25, 0.3), P.WOOD_DARK),
            box("MineDoors", (0, 1.05, -2.3), (1.6, 2.1, 0.1), "#3a2a1e")]
    kids += [box(f"Board{i}", (0, 0.5 + i * 0.55, -2.42), (1.9, 0.16, 0.05), P.WOOD, rot=(0, 0, (-1) ** i * 12), solid=False)
             for i in range(3)]
    return group("MineEntrance", kids, pos=pos, rot=(0, 200, 0))


def wake_up_animation():
    # Eyes opening in the dark, a blink, then the shed: at the end the scene's real door
    # and table take over and the wake-up is stored.
    return {"parameters": {},
            "default": "WakeUp",
            "states": [
                {"name": "WakeUp", "clip": {
                    "length": 4.5,
                    "tracks": [{"path": "Eyes/Dark", "property": "Image.color",
                                "keys": [[0, [0, 0, 0, 1]], [0.8, [0, 0, 0, 1]], [1.8, [0, 0, 0, 0.35]], [2.2, [0, 0, 0, 0.9]],
                                         [2.5, [0, 0, 0, 0.9]], [3.8, [0, 0, 0, 0]]]}],
                    "events": [{"time": 4.4, "call": "Button.Click"}]},
                 "transitions": [{"to": "Awake", "exitTime": 1}]},
                {"name": "Awake"}]}


def shed_and_area():
    fog = "#5a6f9a"
    rng = random.Random(7)
    sx, _, sz = SHED
    door_z = sz + 2.0
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1"],
        dict({"ShedWakeUpScene": "ShedWakeUpScene", "ShedDoor": "ShedDoor", "ShedTable": "ShedTable"}, **CAR_WORLD),
        [spawn("SpawnPoint0", (sx + 1.0, 1.0, sz - 1.1), 0),
         spawn("SpawnPoint1", (DOOR_X, 1.0, 10.6), 180)],
        (sx + 1.0, 1.0, sz - 1.1), (0, 0, 0), fog, [{"type": "LosePlayer"}])

    objs.append(moon())
    # The shed yard: crates to carry and throw, and an old stone wall that smashes a
    # crate thrown hard against it (a slow one only bumps).
    objs.append(group("Yard", [
        inst("Crate0", "templates/items/throwable_box.json", (sx + 2.5, 0.25, sz + 4.5)),
        inst("Crate1", "templates/items/throwable_box.json", (sx + 3.1, 0.25, sz + 4.2), rot=(0, 25, 0)),
        inst("Crate2", "templates/items/throwable_box.json", (sx + 2.8, 0.75, sz + 4.35), rot=(0, 10, 0)),
        box("OldWall", (sx - 4.0, 1.0, sz + 6.0), (0.5, 2.0, 3.2), "#6f6a62", tag="StoneFloor"),
        {"name": "SmashZone", "tag": "BreakThrowing", "position": r3((sx - 3.3, 1.1, sz + 6.0)),
         "components": [trigger((1.0, 2.2, 3.2))]},
    ]))
    # The ground, with a hole for the pond in the south-west corner.
    px0, px1, pz0, pz1 = POND
    g = "#3e5a34"
    objs.append(group("Ground", [
        box("West", ((-42 + px0) / 2, -1, 0), (px0 + 42, 2, 84), g, tag="GrassFloor"),
        box("East", ((px1 + 42) / 2, -1, 0), (42 - px1, 2, 84), g, tag="GrassFloor"),
        box("South", ((px0 + px1) / 2, -1, (-42 + pz0) / 2), (px1 - px0, 2, pz0 + 42), g, tag="GrassFloor"),
        box("North", ((px0 + px1) / 2, -1, (pz1 + 42) / 2), (px1 - px0, 2, 42 - pz1), g, tag="GrassFloor")]))
    # Fields beyond the ground, out to the fog.
    m = "#34502e"
    objs.append(group("Meadow", [part("North", "Plane", (0, -0.02, 76), (220, 1, 68), m, solid=False),
                                 part("South", "Plane", (0, -0.02, -76), (220, 1, 68), m, solid=False),
                                 part("East", "Plane", (76, -0.02, 0), (68, 1, 84), m, solid=False),
                                 part("West", "Plane", (-76, -0.02, 0), (68, 1, 84), m, solid=False)]))
    # Keeps the player on the grounds; the woods beyond are only to look at.
    objs.append(group("Bounds", [
        {"name": n, "position": r3(p), "components": [{"type": "BoxCollider", "size": r3(s)}]}
        for n, p, s in [("North", (0, 2, 33), (70, 5, 1)), ("South", (0, 2, -33), (70, 5, 1)),
                        ("East", (33, 2, 0), (1, 5, 70)), ("West", (-33, 2, 0), (1, 5, 70))]]))

    # The shed where the player wakes, its door and table (swapped by the wake-up).
    objs.append(inst("Shed", tpl("shed"), SHED))
    objs.append(inst("ShedDoor", tpl("door_leaf"), (sx - P.DOOR_W / 2, 0, door_z + 0.03), rot=(0, -100, 0)))
    table = inst("ShedTable", tpl("table"), (sx - 0.9, 0, sz - 1.45))
    table["children"] = [cyl("Lantern", (0.3, 0.87, 0), 0.16, 0.22, "#ffd9a0", emissive="#c07030", solid=False),
                         box("Bread", (-0.25, 0.8, 0.1), (0.25, 0.08, 0.14), "#b07a44", solid=False),
                         cyl("Cup", (-0.1, 0.8, -0.2), 0.09, 0.1, "#d8d8d0", solid=False)]
    objs.append(table)
    wake_door = inst("Door", tpl("door_leaf"), (sx - LEAF_HALF, 0, door_z - 0.06))
    wake_table = inst("Table", tpl("table"), (sx - 0.9, 0, sz - 1.45), rot=(0, 8, 0))
    objs.append({"name": "ShedWakeUpScene", "active": False,
                 "components": [{"type": "Animator", "controller": "anim/shed_wake_up.json"},
                                {"type": "Button", "onClick": [
                                    {"target": "GameManager", "call": "SaveWorldCondition.WakeUped"},
                                    {"target": "ShedWakeUpScene/ShowTable", "call": "TriggerAction.ActivateObj1"},
                                    {"target": "ShedWakeUpScene/ShowDoor", "call": "TriggerAction.ActivateObj1"},
                                    {"target": "ShedWakeUpScene/ShowLine", "call": "TriggerAction.ActivateObj1"}]}],
                 "children": [
                     {"name": "Eyes", "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                                   "matchWidthOrHeight": 0.5, "sortingOrder": 0}],
                      "children": [{"name": "Dark", "components": [full_rect(), {"type": "Image", "color": "#000000ff",
                                                                                 "raycastTarget": False}]}]},
                     wake_door, wake_table,
                     {"name": "ShowTable", "components": [{"type": "TriggerAction", "Obj1": "ShedTable"}]},
                     # The first thought once awake; the line's trigger waits switched off till then.
                     {"name": "ShowLine", "components": [{"type": "TriggerAction", "Obj1": "Story/WakeUpLine"}]},
                     {"name": "ShowDoor", "components": [{"type": "TriggerAction", "Obj1": "ShedDoor", "Obj2": "ShedWakeUpScene"}]}]})

    # The house's front; its door is the way in, locked until the hairpin is found.
    objs.append(inst("House", tpl("house_exterior"), HOUSE))
    front_z = HOUSE[2] - 6.0
    # The front door: a locked portal into the house. The hairpin picked in the garden
    # opens it at once (its pickup names the door); held on a later visit, the unlocker
    # clears the lock at load.
    objs.append(inst("FrontDoor", "templates/items/level_portal_door.json", (DOOR_X, 0, front_z - 0.05), rot=(0, 180, 0),
                     components=[{"type": "LevelPortal", "Hint": HINT_LOCKED, "Locked": True, "LevelManager": 3,
                                  "PortalIndex": 0, "Player": PLAYER},
                                 {"type": "Unlocker", "HairPin": True}]))

    # Paths between shed, house and garage, lamps along them.
    objs.append(group("Paths", [
        path_segment("FromShed", (sx, door_z + 0.3), (sx, -4.0)),
        path_segment("Across", (sx, -4.0), (DOOR_X - 0.3, 9.0)),
        path_segment("ToDoor", (DOOR_X - 0.3, 9.0), (DOOR_X, 12.3)),
        path_segment("ToGarden", (-12.5, 2.0), (-9.0, 0.5), width=1.1, lift=-0.006),
        path_segment("Drive", (1.0, 4.0), (12.6, 4.0), width=3.2, color="#6a5e4c", tag="GroundFloor"),
        path_segment("Road", (5.0, 2.2), (5.0, -32.0), width=3.6, color="#5e5446", tag="GroundFloor", lift=-0.006),
    ]))
    # Bushes along the house, a bench by the path, stones in the grass.
    yard = [inst(f"Bush{i}", tpl("bush"), (x, 0, 12.2), rot=(0, i * 47, 0))
            for i, x in enumerate((-7.0, -5.0, -3.4, 1.4, 3.4, 5.6, 7.2))]
    yard += [inst("Bench", tpl("bench"), (-4.5, 0, 4.2), rot=(0, 130, 0)),
             inst("Mailbox", tpl("mailbox"), (7.4, 0, -1.5), rot=(0, -90, 0))]
    for i in range(14):
        x, z = rng.uniform(-28, 28), rng.uniform(-28, 28)
        if free(x, z, [(POND[0] - 1, POND[2] - 1, POND[1] + 3, POND[3] + 1), (sx - 3, sz - 3, sx + 3, sz + 6), (-9, 11, 9, 26), (-21, 1, -7, 12), (11, -2, 21, 9), (3, -33, 7, 5)]):
            s = rng.uniform(0.5, 1.3)
            r = inst(f"Rock{i}", tpl("rock"), (x, 0, z), rot=(0, rng.uniform(0, 360), 0))
            r["scale"] = r3((s, s, s))
            yard.append(r)
    objs.append(group("Yard", yard))
    objs.append(group("Lamps", [inst("Lamp0", tpl("lamp_post"), (sx + 1.3, 0, -6.5)),
                                inst("Lamp1", tpl("lamp_post"), (-8.2, 0, 1.2)),
                                inst("Lamp2", tpl("lamp_post"), (1.5, 0, 8.5)),
                                inst("Lamp3", tpl("lamp_post"), (10.5, 0, 6.6))]))

    # The garden with its beds and the bird house that hides the hairpin.
    gx, _, gz = GARDEN
    x0, x1, z0, z1 = gx - 6, gx + 6, gz - 4.5, gz + 4.5
    garden = []
    garden += fence_line("South", (x0, z0), (gx - 3, z0)) + fence_line("SouthE", (gx, z0), (x1, z0))
    garden += fence_line("North", (x0, z1), (x1, z1))
    garden += fence_line("West", (x0, z0), (x0, z1)) + fence_line("East", (x1, z0), (x1, z1))
    garden += [inst(f"Bed{i}", tpl("garden_bed"), (gx - 3.0 + 3.3 * (i % 2), 0, gz - 1.8 + 2.6 * (i // 2))) for i in range(4)]
    garden += [inst("BirdHouse", tpl("bird_house"), (gx + 4.0, 0, gz + 3.0), rot=(0, 200, 0)),
               inst("Tree", tpl("tree_round"), (gx - 4.5, 0, gz + 3.2)),
               inst("Barrow", tpl("woodpile"), (gx + 4.3, 0, gz - 2.5), rot=(0, 90, 0)),
               point_light("Lantern", (gx + 2.0, 2.2, gz + 0.5), intensity=1.2, rng=7)]
    objs.append(group("Garden", garden))
    bird = (gx + 4.0, 0, gz + 3.0)
    yaw = math.radians(200)
    front = (math.sin(yaw) * 0.22, math.cos(yaw) * 0.22)
    objs.append(pickup("HairPin", (bird[0] + front[0], 1.47, bird[2] + front[1]), "hairpin", doors=["FrontDoor"],
                       rot=(0, 200, 0)))

    # The garage with the car and a workbench beside it.
    objs.append(inst("Garage", tpl("garage"), GARAGE, rot=(0, -90, 0)))
    objs += garage_doors()
    objs += car_escape()
    objs.append(inst("Workbench", tpl("table"), (GARAGE[0], 0, GARAGE[2] - 3.6)))
    objs.append(inst("Woodpile", tpl("woodpile"), (GARAGE[0] + 4.6, 0, GARAGE[2] - 4.3)))
    objs.append(point_light("BenchLight", (GARAGE[0], 2.4, GARAGE[2] - 3.3), intensity=1.6, rng=6))
    objs.append(box("BenchLamp", (GARAGE[0], 2.5, GARAGE[2] - 3.1), (0.3, 0.15, 0.2), "#ffd9a0", emissive="#ffb050", solid=False))

    objs.append(mine_entrance((24, 0, 25)))  # its doors face north-east (turned 200)

    objs.append(pond())
    objs.append(group("Checkpoints", [checkpoint("ShedYard", (sx, 0, door_z + 2.5), 0),
                                      checkpoint("GardenGate", (gx - 1.5, 0, z0 - 1.5), 0),
                                      checkpoint("Porch", (DOOR_X, 0, 9.5), 180),
                                      checkpoint("PondSide", (POND[1] + 1.5, 0, (POND[2] + POND[3]) / 2), -90, (1.5, 2.5, 4))]))

    keep_out = [(sx - 2.5, sz - 2.5, sx + 2.5, sz + 5), (HOUSE[0] - 9, HOUSE[2] - 9, HOUSE[0] + 9, HOUSE[2] + 7),
                (x0, z0 - 1.5, x1, z1), (GARAGE[0] - 4, GARAGE[2] - 5.5, GARAGE[0] + 4, GARAGE[2] + 4),
                (-15, -5, 2, 12), (0, 2, 13, 6), (3, -33, 7, 4), (19, 20, 29, 30),
                (POND[0] - 1, POND[2] - 1, POND[1] + 3, POND[3] + 1)]
    objs.append(group("Woods", trees(rng, keep_out, 16, (-30, 30), (-30, 30), "Yard") +
                      trees(rng, keep_out, 50, (-46, 46), (-46, 46), "Edge", ring=31)))
    # Remarks on what holds the player here, and the first thought after the wake-up
    # (switched on by the wake-up's end, so it speaks on the first visit only).
    mine_yaw = 200
    objs += story_bits(
        remarks=[("MineDoor", "mine_door", (24, 0, 25), (2.2, 2.2, 1.2), (0, 1.1, -2.9), (0, mine_yaw, 0)),
                 ("Mailbox", "mailbox", (7.4, 0, -1.5), (1.0, 0.8, 1.0), (0, 1.2, 0), (0, -90, 0))],
        lines=[("WakeUpLine", "wake_up", (sx, 1.5, sz), (3.6, 2.6, 3.6), 0.6, False)],
        hints=["garage_door"] + CAR_HINTS)
    objs += area_vorgo()
    objs += music("music_fields", 0.35)
    objs += river(objs)
    return {"settings": {"ambient": "#4a5680ff", "fog": {"on": True, "color": fog + "ff", "start": 14, "end": 62},
                         "navigation": nav_settings(0.2)},
            "objects": objs}



# ---------------------------------------------------------------- the river

RIVER_MID = (25.5, -25.5)  # on the line x - z = 51, across the south-east corner
RIVER_WIDTH = 4.0
RIVER_SURFACE = -0.35
RIVER_BED = -3.0           # deep enough for the camera of a player who falls in to go under


def river(objs):
    """A short river cutting off the south-east corner, flowing south-west with a current
    that carries what floats in it; a plank bridge over it; whoever falls in is put back
    at the bank. Cuts its channel out of the ground and clears the trees and rocks from it."""
    cx, cz = RIVER_MID
    u = (math.sqrt(0.5), math.sqrt(0.5))    # along the river, upstream (north-east)
    out = (math.sqrt(0.5), -math.sqrt(0.5))  # across it, to the far (south-east) bank

    def world(x, z):
        # x across (+: far bank), z along (+: upstream)
        return (cx + x * out[0] + z * u[0], cz + x * out[1] + z * u[1])

    half = RIVER_WIDTH / 2
    # The ground: the east block stops short of the corner, the rest is the near and far
    # banks (turned along the river) and a block west of them.
    for g in objs:
        if g["name"] != "Ground":
            continue
        for b in g["children"]:
            if b["name"] == "East":
                x0 = POND[1]
                b["position"] = r3(((x0 + 42) / 2, -1, 18))
                b["scale"] = r3((42 - x0, 2, 48))
                g["children"].append(box("EastSouth", ((x0 + 6) / 2, -1, -24), (6 - x0, 2, 36), b["components"][1]["color"],
                                         tag="GrassFloor"))
                grass = b["components"][1]["color"]
    # Nothing grows in the water.
    for g in objs:
        if g["name"] in ("Woods", "Yard"):
            def in_channel(o):
                p = o.get("position", [0, 0, 0])
                return abs((p[0] - cx) * out[0] + (p[2] - cz) * out[1]) < half + 1.5
            g["children"] = [o for o in g["children"] if not in_channel(o)]

    length = 60
    depth = -RIVER_BED
    kids = [box("NearBank", (-(half + 13), -1.5, 0), (26, 3, length), grass, tag="GrassFloor"),
            box("FarBank", (half + 12, -1.5, 0), (24, 3, length), grass, tag="GrassFloor"),
            box("Bed", (0, RIVER_BED - 0.2, 0), (RIVER_WIDTH + 0.4, 0.4, length), "#2a2a22", tag="GroundFloor")]
    kids += [box(f"Mud{i}", (side * (half - 0.02), -depth / 2, 0), (0.04, depth, length), "#3b3326", solid=False)
             for i, side in enumerate((-1, 1))]
    kids += [part("Surface", "Plane", (0, RIVER_SURFACE, 0), (RIVER_WIDTH, 1, length), "#2a4a68d8", emissive="#061222", solid=False)]
    # The water for splashes and the camera, and the current (its facing: downstream).
    kids += [{"name": "Water", "tag": "Water", "layer": 2, "position": r3((0, RIVER_SURFACE, 0)),
              "components": [trigger((RIVER_WIDTH, depth - 0.2, length), (0, -(depth - 0.2) / 2, 0))]},
             {"name": "Current", "tag": "River", "layer": 2, "position": r3((0, RIVER_SURFACE, 0)), "rotation": [0, 180, 0],
              "components": [{"type": "River", "RiverPower": 1.5}, trigger((RIVER_WIDTH, 1.2, length))]},
             # Low in the bed, so that the view goes under before the screen goes black.
             {"name": "Teleporter", "position": r3((0, RIVER_BED + 0.2, 0)),
              "components": [{"type": "CheckpointTeleporter"}, trigger((RIVER_WIDTH, 0.4, length))],
              "children": [{"name": "Canvas", "active": False,
                            "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                         "matchWidthOrHeight": 0.5, "sortingOrder": 3},
                                           {"type": "Image", "color": "#000000ff", "raycastTarget": False},
                                           {"type": "Animator", "controller": "anim/black_screen.json"}]}]}]
    # A plank bridge across the middle.
    span = RIVER_WIDTH + 2.8
    bridge = [box("Deck", (0, 0.05, 0), (span, 0.1, 1.4), P.WOOD, tag="WoodFloor")]
    n = 22
    bridge += [box(f"Plank{i}", (-span / 2 + 0.15 + i * (span - 0.3) / (n - 1), 0.105, 0), (0.24, 0.012, 1.42), P.WOOD_DARK, solid=False)
               for i in range(n)]
    bridge += [box(f"Beam{side}", (0, -0.06, side * 0.55), (span, 0.14, 0.12), P.WOOD_DARK, solid=False) for side in (-1, 1)]
    for i, x in enumerate((-span / 2 + 0.2, -half, half, span / 2 - 0.2)):
        for side in (-1, 1):
            bridge.append(box(f"Post{i}{side}", (x, 0.5, side * 0.68), (0.09, 1.0, 0.09), P.WOOD_DARK, solid=False))
    bridge += [box(f"Rail{side}", (0, 0.95, side * 0.68), (span - 0.3, 0.06, 0.05), P.WOOD, solid=False) for side in (-1, 1)]
    kids.append(group("Bridge", bridge))
    # A fallen tree across the lower end holds back what drifts down.
    kids.append(part("FallenLog", "Cylinder", (0, 0.05, -9.3), (0.55, (RIVER_WIDTH + 3) / 2, 0.55), "#4a3724", rot=(0, 0, 90)))
    kids += [cyl(f"Reed{i}", (side * (half + 0.25), -0.2 + h / 2, z), 0.05, h, "#5a6a3a", solid=False)
             for i, (side, z, h) in enumerate([(-1, -6.8, 1.1), (-1, -6.3, 0.8), (1, -4.0, 1.2), (1, 5.5, 0.9), (-1, 8.2, 1.0),
                                               (-1, 3.6, 0.7), (1, -7.6, 1.0), (1, 6.1, 1.3)])]
    for i, (side, z, size, yaw) in enumerate([(-1, -5.0, 0.7, 20), (-1, 5.2, 0.9, 140), (1, -2.2, 0.6, 75), (1, 3.4, 0.8, 200),
                                              (-1, 9.5, 0.6, 300), (1, -8.0, 0.9, 10)]):
        r = inst(f"Rock{i}", tpl("rock"), (side * (half + 0.7), 0, z), rot=(0, yaw, 0))
        r["scale"] = r3((size, size, size))
        kids.append(r)
    river_group = group("River", kids, pos=(cx, 0, cz), rot=(0, 45, 0))

    # Checkpoints along both banks, facing the water: a player who falls in comes back
    # near where he went in.
    checks = []
    for i, z in enumerate((-7.5, -2.5, 2.5, 7.5)):
        x, wz = world(-(half + 1.5), z)
        checks.append(checkpoint(f"NearBank{i}", (x, 0, wz), 135, (5, 2.5, 1.5)))
    x, wz = world(half + 1.5, 0)
    checks.append(checkpoint("FarBank", (x, 0, wz), 315, (8, 2.5, 1.5)))

    # Things afloat, upstream: two crates the player can also carry, and a log.
    def floaters(name, points):
        return ([{"name": f"F{i}", "position": r3(p)} for i, p in enumerate(points)],
                {"type": "SwimmingObject", "floaters": [f"RiverDrift/{name}/F{i}" for i in range(len(points))]})
    drift = []
    for name, (x, z), yaw in (("DriftCrate0", (-0.7, 8.5), 20), ("DriftCrate1", (0.8, 6.0), 70)):
        # Floaters level with the middle: lower ones would tip the crate over.
        fs, swim = floaters(name, [(sx * 0.2, 0, sz * 0.2) for sx in (-1, 1) for sz in (-1, 1)])
        swim["floatingPower"] = 40
        wx, wz = world(x, z)
        drift.append(inst(name, "templates/items/throwable_box.json", (wx, RIVER_SURFACE, wz), rot=(0, yaw, 0),
                          components=[swim], children=fs))
    fs, swim = floaters("Log", [(0, 0, -0.6), (0, 0, 0), (0, 0, 0.6)])
    swim["floatingPower"] = 40
    wx, wz = world(0.2, 3.0)
    drift.append({"name": "Log", "position": r3((wx, RIVER_SURFACE - 0.1, wz)), "rotation": [0, 30, 0],
                  "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1.6, "direction": 2},
                                 {"type": "Rigidbody", "mass": 1.5, "drag": 3, "angularDrag": 1}, swim],
                  "children": [cyl("Look", (0, 0, 0), 0.4, 1.6, "#6a4a2c", rot=(90, 0, 0), solid=False),
                               cyl("EndA", (0, 0, 0.8), 0.34, 0.02, "#b89a6a", rot=(90, 0, 0), solid=False),
                               cyl("EndB", (0, 0, -0.8), 0.34, 0.02, "#b89a6a", rot=(90, 0, 0), solid=False)] + fs})
    return [river_group, group("RiverCheckpoints", checks), group("RiverDrift", drift)]



GARAGE_LOCKED = "StoryUI/Remark_garage_door"


def garage_doors():
    """The garage's two ways in, both locked until the garage key is held (an unlocker
    clears them at load; the key is in the house): the up-and-over gate in the west front,
    which the car leaves by (its child "OpenMarker" is shown while it stands open), and the
    side door in the south wall."""
    gx, _, gz = GARAGE
    w, h = P.GARAGE_GATE_W, P.GARAGE_GATE_H
    swing = lambda a, b, marker: {"length": 1.4, "tracks": [
        {"path": "Leaf", "property": "rotation", "keys": [[0, [a, 0, 0]], [1.4, [b, 0, 0]]]},
        {"path": "OpenMarker", "property": "active", "keys": [[0, False], [1.4, marker]]}]}
    controller = {"parameters": {"Open": "trigger", "Close": "trigger"}, "default": "Closed",
                  "states": [{"name": "Closed", "transitions": [{"to": "Open", "when": [{"trigger": "Open"}]}]},
                             {"name": "Open", "clip": swing(0, 90, True),
                              "transitions": [{"to": "Close", "when": [{"trigger": "Close"}]}]},
                             {"name": "Close", "clip": swing(90, 0, False),
                              "transitions": [{"to": "Open", "when": [{"trigger": "Open"}]}]}]}
    gate = {"name": "GarageGate", "position": r3((gx - 3.4, 0, gz)), "rotation": [0, -90, 0],
            "components": [{"type": "Doors", "Locked": True, "Hint": GARAGE_LOCKED},
                           {"type": "Unlocker", "GarageKey": True},
                           {"type": "Animator", "controller": controller},
                           # Reached from the drive and from inside.
                           trigger((w, h, 3.2), (0, h / 2, 0.2))],
            "children": [P.garage_gate_leaf(), {"name": "OpenMarker", "active": False}]}
    side = inst("SideDoor", tpl("door_leaf"), (gx + 1.6 - LEAF_HALF, 0, gz - 3.04),
                components=[{"type": "Doors", "Locked": True, "Hint": GARAGE_LOCKED},
                            {"type": "Unlocker", "GarageKey": True},
                            {"type": "Animator", "controller": "anim/door.json"},
                            trigger((1.4, 2.2, 2.4), (LEAF_HALF, 1.1, 0))])
    return [group("GarageDoors", [gate, side])]


def area_vorgo():
    # Vorgo roams the grounds from the first visit: a round of the yard, garden, porch,
    # garage and road; he stalks the player in the garden, by the porch and at the garage.
    # Outdoors there is room to run: 14 m of lead shakes him off.
    route = [(-10.0, -7.0), (-15.5, 4.5), (-6.0, 8.0), (3.0, 9.5), (10.0, 2.5), (6.5, -12.0), (-4.0, -17.0)]
    gx, _, gz = GARDEN
    zones = [("Garden", (gx, 1.5, gz), (12, 3, 9), [(gx - 4.5, gz - 2.8), (gx + 1.6, gz + 3.6), (gx + 4.8, gz - 0.5)]),
             ("Porch", (DOOR_X, 1.5, 8.5), (10, 3, 7), [(-5.0, 9.8), (3.5, 10.0), (DOOR_X, 5.5)]),
             ("GarageFront", (10.0, 1.5, 2.5), (8, 3, 10), [(10.5, 6.5), (9.5, -1.0), (12.0, 0.0)])]
    return [group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]),
            stalk_zones(zones),
            {"name": "VorgoSpot", "position": r3((20.0, 0, -20.0))},
            vorgo(route, (20.0, 0.05, -20.0), chase_distance=14),
            enemy_spawner([(20.0, -20.0, -40), (22.0, 17.0, 200), (14.0, -24.0, 0), (4.0, 9.5, 180)], (20.0, -20.0, -40))]



def write_all():
    write("anim/shed_wake_up.json", wake_up_animation())
    write("scenes/Shed and Area.json", shed_and_area())


if __name__ == "__main__":
    write_all()
    print("written")
