#!/usr/bin/env python3
# Writes the story scene "Shed and Area". Edit here and run
# again (python3 content/levels/shed_and_area.py, or make_levels.py for every level).
import math
import random

import props as P
from common import (
    BUTTON, DOOR_SOUND, DOOR_X, HINT_LOCKED, LEAF_HALF, LOSE_PLAYER, PLAYER, checkpoint,
    checkpoint_teleporter, common_objects, cutscene, cutscene_controller, double, enemy_spawner,
    full_rect, moon, music, nav_settings, pickup, pried_boards, spawn, stalk_zones, story_bits, tpl,
    vorgo, waypoint)
from car_escape import CAR_HINTS, CAR_WORLD, car_escape
from outdoors import fence_line, free, path_segment, trees
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write
import collectables as C

SHED = (-14.0, 0.0, -14.0)
HOUSE = (0.0, 0.0, 19.0)          # front wall at z = 13
GARAGE = (16.0, 0.0, 4.0)         # turned to face west, door at x = 12.5
GARDEN = (-14.0, 0.0, 6.5)        # 12 m by 9 m, gate in the south fence
POND = (-26.0, -18.0, -27.0, -21.0)  # x from, x to, z from, z to
PATH_BEND = (-7.0, 0.6)           # the path from the shed bends here, 1.6 m off the garden's corner
GARDEN_GATE = (-15.5, 2.6)        # just inside the gap in the garden's south fence


def pond():
    """A pond with a plank bridge; whoever falls in is back at the last checkpoint."""
    x0, x1, z0, z1 = POND
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    kids = [box("Bed", (cx, -1.7, cz), (w, 0.2, d), "#2a2a22", tag="GroundFloor"),
            part("Water", "Plane", (cx, -0.3, cz), (w, 1, d), "#3a6088d8", emissive="#081626", solid=False, tag="Water"),
            inst("Lamp", tpl("lamp_post"), (x1 + 0.9, 0, cz + 1.2)),
            # The footbridge's ends on the banks; the planks between are the old footbridge
            # that a heavy load breaks (pond_footbridge).
            box("BridgeWest", ((x0 - 0.8 + x0 + 0.5) / 2, 0.02, cz), (1.3, 0.12, 1.2), P.WOOD, tag="WoodFloor"),
            box("BridgeEast", ((x1 - 0.5 + x1 + 0.8) / 2, 0.02, cz), (1.3, 0.12, 1.2), P.WOOD, tag="WoodFloor")]
    kids += pond_footbridge(x0 + 0.5, x1 - 0.5, cz)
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
    kids.append(checkpoint_teleporter((cx, -1.1, cz), (w, 0.8, d)))
    return group("Pond", kids)



def pond_footbridge(xa, xb, z, plank=0.5):
    """Planks across the pond from xa to xb, each a kinematic body with its debris
    switched off: a load named "TriggerBreak" landing in the middle (`BreakByBridge`)
    raises dust and lets them all fall into the water and go."""
    n = round((xb - xa) / plank)
    planks = []
    for i in range(n):
        x = xa + (i + 0.5) * (xb - xa) / n
        planks.append({"name": f"Plank{i}", "tag": "WoodFloor", "position": r3((x, 0.02, z)), "rotation": [0, (i % 3 - 1) * 1.5, 0],
                       "components": [{"type": "BoxCollider", "size": [(xb - xa) / n - 0.02, 0.12, 1.2]},
                                      {"type": "Rigidbody", "mass": 0.6, "isKinematic": True},
                                      {"type": "Debris", "enabled": False}],
                       "children": [box("Look", (0, 0, 0), ((xb - xa) / n - 0.03, 0.12, 1.2), P.WOOD if i % 2 else P.WOOD_LIGHT,
                                        solid=False)]})
    dust = {"name": "Dust", "active": False, "position": r3(((xa + xb) / 2, 0.3, z)),
            "components": [{"type": "ObjOff", "Obj": "Pond/Footbridge/Dust", "TimerMin": 2.5, "TimerMax": 2.5}],
            "children": [part(f"Puff{i}", "Sphere", (dx, dy, dz), (sz, sz * 0.7, sz), "#8a8272", solid=False)
                         for i, (dx, dy, dz, sz) in enumerate([(-0.8, 0.1, 0.2, 0.9), (0.3, 0.25, -0.3, 1.1), (1.0, 0.05, 0.4, 0.7),
                                                              (-0.2, 0.45, 0.1, 0.8)])]}
    trigger_break = {"name": "BreakSpot", "layer": 2, "position": r3(((xa + xb) / 2, 0.6, z)),
                     "components": [{"type": "BreakByBridge", "Planks": [f"Pond/Footbridge/Plank{i}" for i in range(n)],
                                     "Dust": "Pond/Footbridge/Dust"},
                                    trigger((3.0, 1.0, 1.4))]}
    return [group("Footbridge", planks + [dust, trigger_break])]


def mine_entrance(pos):
    rock = "#5b5d63"
    kids = [part("Rock0", "Sphere", (0, 0.8, 0), (7, 4.5, 5), rock),
            part("Rock1", "Sphere", (-3.2, 0.5, 0.6), (4, 3, 4), "#55575c"),
            part("Rock2", "Sphere", (3.4, 0.4, 0.4), (4.2, 2.6, 3.6), "#606268"),
            box("FrameL", (-0.9, 1.1, -2.35), (0.25, 2.2, 0.25), P.WOOD_DARK),
            box("FrameR", (0.9, 1.1, -2.35), (0.25, 2.2, 0.25), P.WOOD_DARK),
            box("FrameTop", (0, 2.3, -2.35), (2.3, 0.25, 0.3), P.WOOD_DARK)]
    kids += mine_doors()
    return group("MineEntrance", kids, pos=pos, rot=(0, 200, 0))


WAKE_LYING = (SHED[0] + 1.1, 0.36, SHED[2] - 0.95)   # on the straw
WAKE_STANDING = (SHED[0] + 1.0, 0.98, SHED[2] - 1.1)  # SpawnPoint0, facing the door


def wake_up_animation():
    # Eyes opening in the dark, a blink, then the shed, seen as a cutscene sees it: the
    # rig is away (the controls with it) while the double lies on the straw, looks up and
    # gets to its feet; at the end the rig stands where it stood up (PlayerTeleporter),
    # the scene's real door and table take over and the wake-up is stored.
    return {"parameters": {},
            "default": "WakeUp",
            "states": [
                {"name": "WakeUp", "clip": {
                    "length": 4.5,
                    "tracks": [{"path": "Eyes/Dark", "property": "Image.color",
                                "keys": [[0, [0, 0, 0, 1]], [0.8, [0, 0, 0, 1]], [1.8, [0, 0, 0, 0.35]], [2.2, [0, 0, 0, 0.9]],
                                         [2.5, [0, 0, 0, 0.9]], [3.8, [0, 0, 0, 0]]]},
                               {"path": "ScenePlayer", "property": "active", "keys": [[0, True], [4.45, False]]},
                               {"path": "ScenePlayer", "property": "position",
                                "keys": [[0, list(WAKE_LYING)], [2.3, list(WAKE_LYING)], [3.6, list(WAKE_STANDING)]]},
                               {"path": "ScenePlayer", "property": "rotation", "keys": [[0, [0, -30, 0]], [2.4, [0, -30, 0]], [3.6, [0, 0, 0]]]},
                               {"path": "ScenePlayer/ScenePlayerCam", "property": "rotation",
                                "keys": [[0, [-72, 0, 0]], [1.9, [-66, 0, 0]], [2.5, [-40, 0, 0]], [3.6, [6, 0, 0]], [4.4, [2, 0, 0]]]},
                               {"path": "Teleporter", "property": "PlayerTeleporter.Ingage", "keys": [[0, True]]},
                               {"path": "Teleporter", "property": "PlayerTeleporter.Playeron", "keys": [[0, False], [4.35, True]]}],
                    "events": [{"time": 0.1, "call": "TriggerAction.ActivateObj1"}, {"time": 4.4, "call": "Button.Click"}]},
                 "transitions": [{"to": "Awake", "exitTime": 1}]},
                {"name": "Awake"}]}


def shed_and_area():
    fog = "#5a6f9a"
    rng = random.Random(7)
    sx, _, sz = SHED
    door_z = sz + 2.0
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1", "SpawnPoints/SpawnPoint2"],
        dict({"ShedWakeUpScene": "ShedWakeUpScene", "ShedDoor": "ShedDoor", "ShedTable": "ShedTable",
              "BirdHouseGates": ["BirdHouseGates/Closed", "BirdHouseGates/Open"],
              # The cabinet standing (its animation off too), the tools on the fence; the
              # cabinet fallen, the tools and the scissors on the grass.
              "FenceClosets": ["FenceCloset/Cabinet", "FenceCloset/Hung", "FenceCloset/Fallen", "FenceCloset/Spilled",
                               "FenceCloset/Cabinet"],
              "bridgeBoards": "River/BridgeBoards"}, **CAR_WORLD),
        [spawn("SpawnPoint0", (sx + 1.0, 1.0, sz - 1.1), 0),
         spawn("SpawnPoint1", (DOOR_X, 1.0, 10.6), 180),
         # Out of the mine, in front of its doors.
         spawn("SpawnPoint2", (25.6, 1.0, 29.4), 20)],
        (sx + 1.0, 1.0, sz - 1.1), (0, 0, 0), fog, [LOSE_PLAYER])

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
                 "components": [{"type": "Animator", "controller": wake_up_animation()},
                                # The rig away, the shed's inside would give way to its outside:
                                # shown to the double's eyes once the rig has gone.
                                {"type": "TriggerAction", "Obj1": "Shed/Inside", "Obj2": "Shed/Outside"},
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
                     double(WAKE_LYING, -30, -72, fog),
                     {"name": "Teleporter", "components": [
                         {"type": "PlayerTeleporter", "Player": PLAYER, "PlayerCam": f"{PLAYER}/FirstPersonCharacter",
                          "ScenePlayer": "ShedWakeUpScene/ScenePlayer", "ScenePlayerCam": "ShedWakeUpScene/ScenePlayer/ScenePlayerCam"}]},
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
        # Round the garden's south-east corner with room to spare, not into it.
        path_segment("Across", (sx, -4.0), PATH_BEND),
        path_segment("AcrossNorth", PATH_BEND, (DOOR_X - 0.3, 9.0)),
        path_segment("ToDoor", (DOOR_X - 0.3, 9.0), (DOOR_X, 12.3)),
        # To the garden's gate (the gap in its south fence, x -17..-14).
        path_segment("ToGarden", (-12.5, -3.0), GARDEN_GATE, width=1.1, lift=-0.006),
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
                                # Outside the path's bend, clear of the garden's corner.
                                inst("Lamp1", tpl("lamp_post"), (-6.4, 0, -0.4)),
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
    objs += bird_house_gates(fog) + fence_closet(fog)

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
        hints=["garage_door", "boards"] + CAR_HINTS)
    objs += area_vorgo()
    objs += area_breakables()
    objs += music("music_fields", 0.35)
    objs += river(objs)
    objs += log_pile(objs)
    objs += area_collectables(objs)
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
             checkpoint_teleporter((0, RIVER_BED + 0.2, 0), (RIVER_WIDTH, 0.4, length))]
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
    # Nailed across the near end of the bridge: the crowbar pries them off (`BridgeBoards`).
    kids.append(pried_boards("BridgeBoards", (-span / 2 + 0.45, 0.1, 0), (0, 90, 0), 1.3, 1.1,
                             ((1.8, 2.2, 1.6), (0, 1.0, -0.6))))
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
BIRD_HOUSE = (GARDEN[0] + 4.0, 0.0, GARDEN[2] + 3.0)
BIRD_YAW = 200


def turned(yaw, x, z):
    """(x, z) of a frame turned `yaw` degrees about y."""
    a = math.radians(yaw)
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


def bird_house_gates(fog):
    """The bird house's gates open once (`BirdHouseOpened`), in a short look through the
    player's eyes; inside lies the hairpin, reachable only then. Shut, they are
    "BirdHouseGates/Closed" (the interaction); open, "BirdHouseGates/Open" (the open gates
    and the hairpin), which the end of the look shows and a reload keeps. Under unturned
    parents, so that the double's turn is the world's."""
    bx, _, bz = BIRD_HOUSE
    fx, fz = turned(BIRD_YAW, 0, 0.6)
    dx, dz = turned(BIRD_YAW, 0.05, 0.95)
    swing = lambda side, sign: {"path": f"Gates/Gate{side}", "property": "rotation",
                                "keys": [[0.3, [0, 0, 0]], [0.9, [0, sign * 100, 0]]]}
    closed = {"name": "Closed", "layer": 2,
              "components": [cutscene("BirdHouseGates/Closed"),
                             {"type": "Animator", "controller": cutscene_controller(
                                 1.8, [swing("L", -1), swing("R", 1)], [{"time": 1.4, "call": "Button.Click"}])},
                             {"type": "TriggerAction", "Obj1": "BirdHouseGates/Open", "Obj2": "BirdHouseGates/Closed/Gates"},
                             {"type": "Button", "onClick": [
                                 {"target": "BirdHouseGates/Closed/Saver", "call": "SaveWorldConditionActivator.birdHouseOpen"},
                                 {"target": "BirdHouseGates/Closed", "call": "TriggerAction.ActivateObj1"}]},
                             trigger((1.0, 1.2, 1.0), (bx + fx, 1.4, bz + fz))],
              "children": [group("Gates", P.bird_house_gates(False), pos=BIRD_HOUSE, rot=(0, BIRD_YAW, 0)),
                           double((bx + dx, 0.98, bz + dz), BIRD_YAW + 180, 12, fog),
                           {"name": "Saver", "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER}]}]}
    hx, hz = turned(BIRD_YAW, 0, 0.04)
    opened = {"name": "Open", "active": False,
              "children": [group("Gates", P.bird_house_gates(True), pos=BIRD_HOUSE, rot=(0, BIRD_YAW, 0)),
                           pickup("HairPin", (bx + hx, 1.5, bz + hz), "hairpin", doors=["FrontDoor"], rot=(0, BIRD_YAW, 0))]}
    return [group("BirdHouseGates", [closed, opened])]


FENCE_CLOSET = (GARDEN[0] - 3.0, 0.0, GARDEN[2] + 3.8)   # the cabinet's front at the north fence


def fence_closet(fog):
    """The fence-closet event (`FenceCloset`): an old tool cabinet against the garden's
    north fence, its door stuck. Pulled, it tips over onto its face and the tools on the
    fence come down with it, the garden scissors among them. Five objects for the world
    condition: the cabinet standing (it also carries the animation), the tools hung on the
    fence, the cabinet fallen, the tools and the scissors on the grass."""
    cx, _, cz = FENCE_CLOSET
    tip = {"path": "Pivot", "property": "rotation",
           "keys": [[0, [0, 180, 0]], [0.3, [-6, 180, 0]], [0.6, [4, 180, 0]], [1.3, [88, 180, 0]], [1.45, [83, 180, 0]],
                    [1.6, [88, 180, 0]]]}
    cabinet = {"name": "Cabinet", "layer": 2,
               "components": [cutscene("FenceCloset/Cabinet"),
                              {"type": "Animator", "controller": cutscene_controller(2.6, [tip], [{"time": 1.35, "call": "Button.Click"}])},
                              {"type": "TriggerAction", "Obj1": "FenceCloset/Spilled", "Obj2": "FenceCloset/Hung"},
                              {"type": "Button", "onClick": [
                                  {"target": "FenceCloset/Cabinet/Saver", "call": "SaveWorldConditionActivator.FenceClosetSave"},
                                  {"target": "FenceCloset/Cabinet", "call": "TriggerAction.ActivateObj1"}]},
                              trigger((1.6, 2.0, 1.4), (cx, 1.0, cz - 0.5))],
               "children": [group("Pivot", P.tool_cabinet(), pos=FENCE_CLOSET, rot=(0, 180, 0)),
                            # Beside it, out of the way of its fall, looking at it.
                            double((cx + 1.5, 0.98, cz - 1.0), -56, 14, fog),
                            {"name": "Saver", "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER}]}]}
    fallen = group("Fallen", [group("Pivot", P.tool_cabinet(), pos=FENCE_CLOSET, rot=(88, 180, 0))], active=False)
    hung = group("Hung", [box("Rake", (cx + 0.9, 1.0, cz + 0.42), (0.04, 1.6, 0.04), P.WOOD_LIGHT, rot=(0, 0, 6), solid=False),
                          box("RakeHead", (cx + 0.96, 1.8, cz + 0.42), (0.4, 0.05, 0.05), P.METAL, solid=False),
                          box("Hoe", (cx + 1.25, 0.95, cz + 0.42), (0.04, 1.5, 0.04), P.WOOD_LIGHT, rot=(0, 0, -5), solid=False)])
    spilled = group("Spilled", [
        box("Rake", (cx + 0.7, 0.03, cz - 1.2), (0.04, 0.04, 1.6), P.WOOD_LIGHT, rot=(0, 20, 0), solid=False),
        box("Hoe", (cx + 1.1, 0.03, cz - 0.9), (0.04, 0.04, 1.5), P.WOOD_LIGHT, rot=(0, -35, 0), solid=False),
        inst("GardenScissors", "templates/items/garden_scissors.json", (cx + 1.0, 0.02, cz - 1.9), rot=(0, 40, 0),
             components=[{"type": "Collectables", "Player": PLAYER, "ActionButton": "PlayerUI/InteractiveControls/ActionButton",
                          "PickUpSound": "templates/sfx/pickup.json"},
                         {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 0], "size": [1.2, 1.2, 1.2]}])],
        active=False)
    return [group("FenceCloset", [cabinet, hung, fallen, spilled])]


def area_breakables():
    """By the garage: two cracked crates on the woodpile that a thrown load knocks off, and
    which burst on the grass (`CrackedBoxes` with `GrassFloor`), with a crate to throw at
    them. In the shed yard: an iron-bound crate, heavy (it is the "TriggerBreak" load),
    that breaks the pond's old footbridge when it lands on it (`BreakByBridge`)."""
    wx, wz = GARAGE[0] + 4.6, GARAGE[2] - 4.3   # the woodpile
    crates = []
    for i, (dx, dz, yaw) in enumerate(((-0.45, 0.1, 10), (0.35, -0.15, -25))):
        crates.append({"name": f"Cracked{i}", "position": r3((wx + dx, 1.46, wz + dz)), "rotation": [0, yaw, 0],
                       "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                      {"type": "BoxCollider", "isTrigger": True, "size": [0.56, 0.56, 0.56]},
                                      {"type": "Rigidbody", "mass": 0.8},
                                      {"type": "CrackedBoxes", "BoxDebris": "templates/items/box_debris.json", "GrassFloor": True}],
                       "children": [box("Look", (0, 0, 0), (0.5, 0.5, 0.5), "#9a7450", solid=False),
                                    box("Crack", (0.1, 0.05, 0.252), (0.04, 0.36, 0.005), "#3a2a1a", rot=(0, 0, 25), solid=False),
                                    box("Band", (0, 0, 0), (0.52, 0.06, 0.52), "#6b4a2b", solid=False)]})
    crates.append(inst("Crate", "templates/items/throwable_box.json", (wx - 1.6, 0.25, wz - 1.8), rot=(0, 30, 0)))
    sx, _, sz = SHED
    heavy = inst("TriggerBreak", "templates/items/throwable_box.json", (sx + 3.6, 0.25, sz + 2.4), rot=(0, -15, 0),
                 components=[{"type": "Rigidbody", "mass": 3.0}],
                 edits={"Look": [{"type": "Material", "color": "#5a4636"}], "Band": [{"type": "Material", "color": "#3a3c42"}]})
    return [group("Breakables", crates), group("HeavyLoad", [heavy])]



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
    gate = {"name": "GarageGate", "layer": 2, "position": r3((gx - 3.4, 0, gz)), "rotation": [0, -90, 0],
            "components": [{"type": "Doors", "Locked": True, "Hint": GARAGE_LOCKED},
                           {"type": "Unlocker", "GarageKey": True},
                           {"type": "Animator", "controller": controller},
                           # Reached from the drive and from inside.
                           trigger((w, h, 3.2), (0, h / 2, 0.2))],
            "children": [P.garage_gate_leaf(), {"name": "OpenMarker", "active": False}]}
    side = inst("SideDoor", tpl("door_leaf"), (gx + 1.6 - LEAF_HALF, 0, gz - 3.04), layer=2,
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



# ---------------------------------------------------------------- the mine's doors

MINE = (24, 0, 25)       # the entrance, turned 200 so that its doors face north-east
MINE_YAW = 200
MINE_CLOSED = "MineEntrance/DoorsClosed"
MINE_OPEN = "MineEntrance/DoorsOpen"


def mine_doors():
    """The closed doors, boarded, and the open ones with the way into the mine behind them
    (a portal to the Mine, there only while they stand open). The album swaps them when
    the map is found, and at every later load."""
    closed = [box("Doors", (0, 1.05, -2.3), (1.6, 2.1, 0.1), "#3a2a1e")]
    closed += [box(f"Board{i}", (0, 0.5 + i * 0.55, -2.42), (1.9, 0.16, 0.05), P.WOOD, rot=(0, 0, (-1) ** i * 12),
                   solid=False) for i in range(3)]
    # The doors swing out, the boards lie where they fell.
    leaf = lambda name, x, yaw: group(name, [box("Leaf", (-x / 2, 1.05, 0), (abs(x), 2.1, 0.08), "#3a2a1e")],
                                      pos=(x, 0, -2.36), rot=(0, yaw, 0))
    opened = [box("Dark", (0, 1.05, -2.32), (1.6, 2.1, 0.02), "#050608", unlit=True, solid=False),
              leaf("LeafL", -0.8, 105), leaf("LeafR", 0.8, -105),
              box("Board0", (-1.6, 0.04, -3.2), (1.9, 0.08, 0.16), P.WOOD, rot=(0, 70, 0), solid=False),
              box("Board1", (1.5, 0.04, -3.6), (1.9, 0.08, 0.16), P.WOOD, rot=(0, -40, 0), solid=False),
              box("Board2", (0.3, 0.04, -4.1), (1.9, 0.08, 0.16), P.WOOD, rot=(0, 10, 0), solid=False),
              point_light("Glow", (0, 1.4, -2.0), color="#ffb060", intensity=0.6, rng=3.0),
              {"name": "ToMine", "position": [0, 1.1, -3.0],
               "components": [{"type": "LevelPortal", "LevelManager": 6, "PortalIndex": 0, "Player": PLAYER,
                               "OpenSound": DOOR_SOUND},
                              trigger((2.0, 2.2, 1.4))]}]
    return [group("DoorsClosed", closed), group("DoorsOpen", opened, active=False)]


def move_mine_remark(objs):
    # "Boarded up" is said of the closed doors only: the remark goes with them.
    story = next(o for o in objs if o["name"] == "Story")
    remark = next(o for o in story["children"] if o["name"] == "MineDoor")
    story["children"].remove(remark)
    remark["position"] = [0, 0, 0]
    remark.pop("rotation", None)
    entrance = next(o for o in objs if o["name"] == "MineEntrance")
    next(o for o in entrance["children"] if o["name"] == "DoorsClosed")["children"].append(remark)


# ---------------------------------------------------------------- the log pile

LOG_PILE = (15.0, 0.0, -10.0)   # south of the garage; the logs roll west
LOG_PILE_YAW = -90
RAMP_TILT = 14


def log_pile(objs):
    """A pile of logs on a timber ramp, held back by planks. Let go, the logs roll down and
    into the three crates at its foot; the middle one hides a rubber duck."""
    t = math.radians(RAMP_TILT)
    down = (0, -math.sin(t), math.cos(t))   # along the ramp, in the pile's frame
    up = (0, math.cos(t), math.sin(t))
    ramp_c = (0, 0.55, -0.6)

    def on_ramp(s, h):
        return tuple(ramp_c[i] + s * down[i] + h * up[i] for i in range(3))

    yaw = math.radians(LOG_PILE_YAW)
    forward = (math.sin(yaw), 0, math.cos(yaw))
    kids = [box("Ramp", ramp_c, (3.0, 0.16, 4.2), P.WOOD_DARK, rot=(RAMP_TILT, 0, 0), tag="WoodFloor"),
            box("Stop", (0, 1.3, -2.8), (3.0, 0.6, 0.12), P.WOOD_DARK)]
    kids += [box(f"Leg{i}", (x, 0.5, -2.45), (0.16, 1.0, 0.16), P.WOOD_DARK) for i, x in enumerate((-1.3, 1.3))]
    kids += [box(f"MidLeg{i}", (x, 0.3, -1.0), (0.14, 0.6, 0.14), P.WOOD_DARK, solid=False) for i, x in enumerate((-1.3, 1.3))]
    # Held against the planks on the upper half of the ramp.
    woods = []
    for i, s in enumerate((-0.5, -0.92, -1.34, -1.76)):
        woods.append({"name": f"Log{i}", "tag": "Log", "position": r3(on_ramp(s, 0.08 + 0.2)),
                      "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 2.4, "direction": 0},
                                     {"type": "Rigidbody", "mass": 30, "isKinematic": True, "angularDrag": 0.3},
                                     {"type": "ConstantForce", "force": r3(tuple(c * 90 for c in forward))}],
                      "children": [cyl("Look", (0, 0, 0), 0.4, 2.3, "#6e5036" if i % 2 else "#5e4430", rot=(0, 0, 90),
                                       solid=False),
                                   cyl("EndA", (1.16, 0, 0), 0.34, 0.02, "#b89a6a", rot=(0, 0, 90), solid=False),
                                   cyl("EndB", (-1.16, 0, 0), 0.34, 0.02, "#b89a6a", rot=(0, 0, 90), solid=False)]})
    kids += woods
    stake = on_ramp(-0.18, 0.4)
    kids.append(group("Planks", [box("StakeL", (-1.1, stake[1], stake[2]), (0.1, 0.9, 0.1), P.WOOD_LIGHT, rot=(RAMP_TILT, 0, 0)),
                                 box("StakeR", (1.1, stake[1], stake[2]), (0.1, 0.9, 0.1), P.WOOD_LIGHT, rot=(RAMP_TILT, 0, 0)),
                                 box("Bar", (0, stake[1] - 0.1, stake[2] - 0.06), (2.6, 0.14, 0.06), P.WOOD_LIGHT,
                                     rot=(RAMP_TILT, 0, 0)),
                                 box("Bar2", (0, stake[1] + 0.22, stake[2] - 0.12), (2.6, 0.14, 0.06), P.WOOD_LIGHT,
                                     rot=(RAMP_TILT, 0, 0))]))
    # The crates at the foot, in the logs' way: each bursts when a log rolls into it.
    for i, x in enumerate((-0.95, 0.0, 0.95)):
        kids.append({"name": f"LogCrate{i}", "position": r3((x, 0.425, 3.4)), "rotation": [0, 8 * (i - 1), 0],
                     "scale": [1.7, 1.7, 1.7],
                     "components": [{"type": "CrackedBoxes", "BoxDebris": "templates/items/box_debris.json"},
                                    trigger((0.58, 0.58, 0.62))],
                     "children": [{"name": "Solid", "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
                                  box("Look", (0, 0, 0), (0.5, 0.5, 0.5), "#8a6239", solid=False),
                                  box("Band", (0, 0, 0), (0.52, 0.08, 0.52), "#6b4a2b", solid=False)]})
    kids += [part("Boulder", "Sphere", (0.2, 0.5, 5.6), (3.6, 1.4, 1.4), "#5b5d63"),
             part("Boulder2", "Sphere", (-1.8, 0.4, 5.0), (1.6, 1.1, 1.4), "#55575c")]
    pile = {"name": "LogPile", "layer": 2, "position": r3(LOG_PILE), "rotation": [0, LOG_PILE_YAW, 0],
            "components": [{"type": "Logs", "ActionButton": BUTTON, "Planks": "LogPile/Planks",
                            "Woods": [f"LogPile/Log{i}" for i in range(len(woods))], "LogSound": LOG_SOUND,
                            "PushForce": 60},
                           # Beside the planks, out of the logs' way.
                           trigger((1.6, 2.4, 2.6), (2.1, 1.2, -0.5))],
            "children": kids}
    clear_ground(objs, LOG_PILE, 7.5)
    return [pile]


LOG_SOUND = "templates/sfx/logs_roll.json"


def clear_ground(objs, centre, radius):
    for g in objs:
        if g["name"] in ("Woods", "Yard"):
            g["children"] = [o for o in g["children"]
                             if math.hypot(o.get("position", [0, 0, 0])[0] - centre[0],
                                           o.get("position", [0, 0, 0])[2] - centre[2]) > radius]


# ---------------------------------------------------------------- collectables

def world_point(origin, yaw, local):
    a = math.radians(yaw)
    x, y, z = local
    return (origin[0] + x * math.cos(a) + z * math.sin(a), origin[1] + y, origin[2] - x * math.sin(a) + z * math.cos(a))


def area_collectables(objs):
    """Slots 3 to 6 and the map (15), and the album that lists them; the mine's doors are
    the album's to open."""
    move_mine_remark(objs)
    sx, _, sz = SHED
    gx, _, gz = GARDEN
    pile = next(o for o in objs if o["name"] == "LogPile")
    # Inside the middle crate at the log pile's foot, seen once the logs have broken it.
    pile["children"].append(C.collectable(5, (0, 0, 3.4), (0, 180, 0)))
    barrel = rain_barrel((sx + 2.55, 0, sz + 1.1))
    barrel["children"].append(C.collectable(6, (0.05, 0.82, -0.05), (0, 150, 0)))
    placed = group("Collectables", [
        # On the bench by the path, in plain sight.
        C.collectable(3, (-4.5, 0.48, 4.2), (0, 130, 0)),
        # Among the plants of a garden bed.
        C.collectable(4, (gx - 3.0 + 3.3 + 0.25, 0.3, gz - 1.8 + 2.6), (0, 200, 0)),
        # The map of the grounds, on the workbench by the garage.
        C.collectable(C.MAP_SLOT, (GARAGE[0] + 0.1, 0.76, GARAGE[2] - 3.55), (0, 20, 0)),
        barrel])
    return [placed] + C.album(objs + [placed], mine_doors=[MINE_CLOSED, MINE_OPEN])


def rain_barrel(pos):
    # Brim-full of rain water: whatever floats in it bobs at the top.
    return group("RainBarrel", [cyl("Barrel", (0, 0.45, 0), 0.7, 0.9, "#5a4030"),
                                cyl("HoopTop", (0, 0.78, 0), 0.72, 0.04, P.METAL, solid=False),
                                cyl("HoopLow", (0, 0.15, 0), 0.72, 0.04, P.METAL, solid=False),
                                cyl("Water", (0, 0.88, 0), 0.62, 0.02, "#2a4a68", emissive="#061222", solid=False)],
                 pos=pos)


def write_all():
    write("scenes/Shed and Area.json", shed_and_area())


if __name__ == "__main__":
    write_all()
    print("written")
