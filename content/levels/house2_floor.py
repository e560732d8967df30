#!/usr/bin/env python3
# Writes the story scene "House2Floor", the upper floor and the attic. Edit here and run
# again (python3 content/levels/house2_floor.py, or make_levels.py for every level).

import math

import props as P
from common import (
    LOSE_PLAYER,
    BUTTON, DOOR_SOUND, PLAYER, WALL_KINDS, common_objects, enemy_spawner, hiding_wardrobe,
    house_walls, moon, music, nav_settings, spawn, stalk_zones, story_bits, tpl, vorgo, wall,
    waypoint)
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write
import collectables as C


SAFE_CODE = [4, 7, 1, 9, 2, 6]   # the diary gives the first half, Vorgo's to-do list the rest

# The attic: its floor is the upper floor's ceiling (3.1 m); the stair comes up through
# an opening 1 m by 3 m (x -1..0, z 20.4..23.4) beside the stairwell, heading north.
ATTIC_Y = 3.1
ATTIC_HATCH = (-0.5, 0, 21.9)
ATTIC_X, ATTIC_Z0, ATTIC_Z1 = 3.3, 13.3, 24.7   # knee walls at x = +-3.3, gables at the z ends
RIDGE, EAVES_X = 3.0, 7.0                        # the roof: 3 m above the floor at x = 0, 0 at x = +-7


def study_safe(pos, yaw):
    # The keypad safe, with the garage key inside: the key shows as the door swings
    # (an event of the opening calls the safe's TriggerAction).
    controller = next(c for c in P.keypad_safe()["components"] if c["type"] == "Animator")["controller"]
    opening = next(st for st in controller["states"] if st["name"] == "Open")
    opening["clip"]["events"] = [{"time": 0.8, "call": "TriggerAction.ActivateObj1"}]
    safe = inst("Safe", tpl("keypad_safe"), pos, rot=(0, yaw, 0),
                components=[{"type": "Safe", "CorrectPassword": SAFE_CODE, "EnterPassword": [0] * 6},
                            {"type": "Animator", "controller": controller},
                            {"type": "TriggerAction", "Obj1": "KeyInSafe"}])
    key = {"name": "KeyInSafe", "active": False, "position": r3((pos[0], 0.1, pos[2])), "rotation": r3((0, yaw + 90, 0)),
           "children": [{"name": "GarageKey", "template": "templates/items/garage_key.json",
                         "components": [{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON}]}]}
    return [safe, key]

def roof_height(x):
    return RIDGE * (1 - abs(x) / EAVES_X)


def slab(name, x0, x1, z0, z1, y, color, thick=0.1, **kw):
    return box(name, ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0, thick, z1 - z0), color, **kw)


def toolbox():
    # The red toolbox in the cubby behind the bolted panel: its lid swings up on "Open"
    # (and "Do"). Out of the ray's reach until the panel is open: its collider starts off.
    lid_up = {"tracks": [{"path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.6, [-110, 0, 0]]]}]}
    lid_down = {"tracks": [{"path": "Lid", "property": "rotation", "keys": [[0, [-110, 0, 0]], [0.5, [0, 0, 0]]]}]}
    controller = {"parameters": {"Open": "bool", "Do": "trigger"}, "default": "Closed",
                  "states": [{"name": "Closed", "transitions": [{"to": "Opening", "when": [{"trigger": "Do"}]}]},
                             {"name": "Opening", "clip": lid_up,
                              "transitions": [{"to": "Closing", "when": [{"bool": "Open", "is": False}]}]},
                             {"name": "Closing", "clip": lid_down,
                              "transitions": [{"to": "Opening", "when": [{"trigger": "Do"}]}]}]}
    red = "#b03020"
    return {"name": "ToolboxDinamic", "tag": "ActionObject", "position": r3((3.75, ATTIC_Y + 0.02, 17.0)), "rotation": [0, -90, 0],
            "components": [{"type": "ActionObject", "Box": True, "LinkObject": "Attic/MysteryKey"},
                           {"type": "Animator", "controller": controller},
                           {"type": "BoxCollider", "size": [0.6, 0.3, 0.32], "center": [0, 0.15, 0], "enabled": False}],
            "children": [box("Body", (0, 0.12, 0), (0.6, 0.24, 0.3), red, solid=False),
                         box("Inside", (0, 0.235, 0), (0.56, 0.01, 0.26), "#301410", solid=False),
                         group("Lid", [box("Top", (0, 0.03, 0.15), (0.6, 0.06, 0.3), red, solid=False),
                                       box("Handle", (0, 0.08, 0.15), (0.2, 0.03, 0.03), "#222222", solid=False)],
                               pos=(0, 0.24, -0.15))]}


def bolted_panel():
    # A plywood panel over a cubby in the east knee wall, held by two bolts. Each bolt is
    # worked once: its head goes, a turning copy backs out and, at the end, takes itself
    # and one bolt off the panel's count. With no bolts left the panel swings open onto
    # the toolbox, whose collider it switches on (and its own off: it stays open).
    z, y0, h, w = 17.0, ATTIC_Y + 0.05, 0.8, 1.0
    swing = {"tracks": [{"path": "Board", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.8, [0, -100, 0]]]}]}
    panel = {"name": "Panel", "tag": "ActionObject", "position": r3((ATTIC_X - 0.02, y0 + h / 2, z)), "rotation": [0, -90, 0],
             "components": [{"type": "ActionObject", "ScrewedObject": True, "bolt": 2, "LinkObject": "Attic/ToolboxDinamic"},
                            {"type": "Animator", "controller": {
                                "parameters": {"Open": "bool"}, "default": "Shut",
                                "states": [{"name": "Shut", "transitions": [{"to": "Open", "when": [{"bool": "Open", "is": True}]}]},
                                           {"name": "Open", "clip": swing}]}},
                            {"type": "BoxCollider", "size": [w, h, 0.06]}],
             # The board hangs from its north edge (the hinge).
             "children": [group("Board", [box("Ply", (w / 2, 0, 0), (w, h, 0.03), "#9a7f5a", solid=False),
                                          box("Grain", (w / 2, 0, 0.017), (w - 0.1, 0.02, 0.005), "#7a6240",
                                              solid=False)],
                                pos=(-w / 2, 0, 0))]}
    turn = {"tracks": [{"path": "Shaft", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.35, [0, 0, 360]], [0.7, [0, 0, 720]]]},
                       {"path": "Shaft", "property": "position", "keys": [[0, [0, 0, 0]], [0.7, [0, 0, 0.08]]]}],
            "events": [{"time": 0.7, "call": "ActionObject.ScrewBolt"}]}
    bolts = []
    for i, dz in enumerate((-0.38, 0.38)):
        path = f"Attic/Bolt{i}"
        metal = "#8a8e96"
        bolts.append({"name": f"Bolt{i}", "tag": "ActionObject", "position": r3((ATTIC_X - 0.05, y0 + h - 0.1, z + dz)),
                      "rotation": [0, -90, 0],
                      "components": [{"type": "ActionObject", "DigObject": True, "Swap": True,
                                      "SwapedObjcts": [f"{path}/Head", f"{path}/Turning"]},
                                     {"type": "BoxCollider", "size": [0.09, 0.09, 0.06]}],
                      "children": [cyl("Head", (0, 0, -0.01), 0.05, 0.02, metal, rot=(90, 0, 0), solid=False),
                                   {"name": "Turning", "active": False,
                                    "components": [{"type": "ActionObject", "LinkObject": "Attic/Panel"},
                                                   {"type": "Animator", "controller": {
                                                       "parameters": {}, "default": "Turn",
                                                       "states": [{"name": "Turn", "clip": turn}]}}],
                                    "children": [group("Shaft", [cyl("Head", (0, 0, -0.01), 0.05, 0.02, metal, rot=(90, 0, 0),
                                                                     solid=False),
                                                                 cyl("Thread", (0, 0, 0.03), 0.02, 0.06, "#6a6e76", rot=(90, 0, 0),
                                                                     solid=False)])]}]})
    return [panel] + bolts


def plant_pot(pos):
    # An old pot of dried-up earth by the south gable: dug (a press), the earth gives way
    # to a hole and a folded note. Dug once: the ray no longer meets it.
    x, y, z = pos
    top = 0.46
    note = {"name": "Note", "layer": 2, "position": r3((0.02, top - 0.06, 0)), "rotation": [0, 30, 0],
            "components": [{"type": "Notes", "ActionButton": BUTTON, "Note": "StoryUI/Note_pot"},
                           trigger((0.9, 0.9, 0.9), (0, 0.2, 0))],
            "children": [box("Paper", (0, 0.004, 0), (0.16, 0.008, 0.11), "#e9dfc4", solid=False)]}
    return {"name": "PlantPot", "tag": "ActionObject", "position": r3(pos),
            "components": [{"type": "ActionObject", "DigObject": True, "Swap": True,
                            "SwapedObjcts": ["Attic/PlantPot/Earth", "Attic/PlantPot/Dug"]},
                           {"type": "BoxCollider", "size": [0.62, 0.5, 0.62], "center": [0, 0.25, 0]}],
            "children": [cyl("Pot", (0, 0.22, 0), 0.6, 0.44, "#8a4e32", solid=False),
                         cyl("Rim", (0, 0.44, 0), 0.66, 0.05, "#7a4228", solid=False),
                         group("Earth", [cyl("Soil", (0, top - 0.02, 0), 0.54, 0.03, "#5a4630", solid=False),
                                         cyl("Stem", (0.08, top + 0.2, -0.05), 0.03, 0.4, "#6a5a38", solid=False),
                                         part("Leaf", "Sphere", (0.1, top + 0.42, -0.04), (0.18, 0.06, 0.1), "#7a6a40",
                                              solid=False)]),
                         group("Dug", [cyl("Soil", (0, top - 0.12, 0), 0.54, 0.02, "#3e3020", solid=False),
                                       part("Heap", "Sphere", (0.32, top - 0.02, 0.2), (0.3, 0.12, 0.26), "#5a4630", solid=False),
                                       note], active=False)]}


def attic():
    """The attic over the upper floor, reached by the stair let down from the corridor: dark
    under the roof but for a gable window; the flashlight lies on a crate at the top of the
    stair and comes on as the player reaches it; a bolted panel in the east knee wall hides
    the toolbox "ToolboxDinamic" with the mystery key; a dug-up plant pot holds a note."""
    y = ATTIC_Y
    x, z0, z1 = ATTIC_X, ATTIC_Z0, ATTIC_Z1
    ceiling, wood, boards = "#bfb29a", P.WOOD, "#6a4c32"
    ox0, ox1, oz0, oz1 = -1.0, 0.0, 20.4, 23.4    # the stair's opening
    kids = [
        # The upper floor's ceiling round the opening (the tiles there are left out).
        slab("CeilingWest", -2.0, ox0, 19.0, 25.0, 3.05, ceiling),
        slab("CeilingSouth", ox0, ox1, 19.0, oz0, 3.05, ceiling),
        slab("CeilingNorth", ox0, ox1, oz1, 25.0, 3.05, ceiling),
        # The attic floor: boards on the joists.
        slab("BoardsWest", -x, ox0, z0, z1, y + 0.01, boards, thick=0.02, tag="WoodFloor"),
        slab("BoardsEast", ox1, x, z0, z1, y + 0.01, boards, thick=0.02, tag="WoodFloor"),
        slab("BoardsSouth", ox0, ox1, z0, oz0, y + 0.01, boards, thick=0.02, tag="WoodFloor"),
        slab("BoardsNorth", ox0, ox1, oz1, z1, y + 0.01, boards, thick=0.02, tag="WoodFloor"),
        # A rail round the opening, open to the north where the stair arrives.
        box("RailWest", (ox0 - 0.03, y + 0.5, (oz0 + oz1) / 2), (0.05, 0.9, oz1 - oz0), P.WOOD_DARK),
        box("RailEast", (ox1 + 0.03, y + 0.5, (oz0 + oz1) / 2), (0.05, 0.9, oz1 - oz0), P.WOOD_DARK),
        box("RailSouth", ((ox0 + ox1) / 2, y + 0.5, oz0 - 0.03), (ox1 - ox0 + 0.1, 0.9, 0.05), P.WOOD_DARK),
    ]
    # The roof down to the knee walls, solid: the player stands only where it is high enough.
    ang = math.degrees(math.atan2(RIDGE, EAVES_X))
    span = math.hypot(x + 0.1, RIDGE - roof_height(x + 0.1))
    for side, name in ((-1, "RoofWest"), (1, "RoofEast")):
        mx = side * (x + 0.1) / 2
        kids.append(box(name, (mx, y + (RIDGE + roof_height(x + 0.1)) / 2 + 0.05, (z0 + z1) / 2), (span + 0.1, 0.1, z1 - z0 + 0.3),
                        "#5a4634", rot=(0, 0, -side * ang)))
    for i, bz in enumerate((15.0, 18.0, 21.0, 23.5)):
        kids.append(box(f"Rafter{i}", (0, y + RIDGE - 0.12, bz), (2.2, 0.12, 0.12), P.WOOD_DARK, solid=False))
    kids.append(box("Ridge", (0, y + RIDGE - 0.05, (z0 + z1) / 2), (0.16, 0.16, z1 - z0), P.WOOD_DARK, solid=False))
    # Knee walls; the east one has the panel's opening (z 16.5..17.5, 0.85 m high).
    kh = roof_height(x)
    kids += [box("KneeWest", (-x - 0.05, y + kh / 2, (z0 + z1) / 2), (0.1, kh, z1 - z0), wood),
             box("KneeEastS", (x + 0.05, y + kh / 2, (z0 + 16.5) / 2), (0.1, kh, 16.5 - z0), wood),
             box("KneeEastN", (x + 0.05, y + kh / 2, (17.5 + z1) / 2), (0.1, kh, z1 - 17.5), wood),
             box("KneeEastTop", (x + 0.05, y + (0.85 + kh) / 2, 17.0), (0.1, kh - 0.85, 1.0), wood)]
    # The cubby behind the panel.
    kids += [slab("CubbyFloor", x, x + 1.1, 16.4, 17.6, y + 0.01, boards, thick=0.02, tag="WoodFloor"),
             box("CubbyBack", (x + 1.15, y + 0.55, 17.0), (0.1, 1.1, 1.3), wood),
             box("CubbySouth", (x + 0.55, y + 0.55, 16.4), (1.1, 1.1, 0.08), wood),
             box("CubbyNorth", (x + 0.55, y + 0.55, 17.6), (1.1, 1.1, 0.08), wood),
             slab("CubbyTop", x, x + 1.2, 16.4, 17.6, y + 1.12, wood)]
    # The gables, stepped up under the roof line; a small window in the south one.
    for end, gz in (("South", z0 - 0.06), ("North", z1 + 0.06)):
        for k in range(15):
            h0 = 0.2 * k
            half = min(x + 0.1, EAVES_X * (1 - (h0 + 0.1) / RIDGE))
            kids.append(box(f"Gable{end}{k}", (0, y + h0 + 0.1, gz), (2 * half, 0.2, 0.12), wood))
    kids += [box("Window", (0, y + 1.5, z0 + 0.01), (0.7, 0.5, 0.03), P.GLASS_NIGHT, emissive="#22355c", solid=False),
             box("WindowCross", (0, y + 1.5, z0 + 0.03), (0.04, 0.5, 0.02), P.TRIM, solid=False),
             point_light("Moonlight", (0, y + 1.4, z0 + 0.6), color="#7f95c8", intensity=0.5, rng=5)]
    # Clutter: crates, a trunk, a chair, old frames.
    kids += [box("Crate0", (-2.2, y + 0.3, 22.8), (0.6, 0.6, 0.6), P.WOOD_LIGHT),
             box("Crate1", (-2.3, y + 0.2, 23.9), (0.5, 0.4, 0.5), P.WOOD, rot=(0, 20, 0)),
             box("Trunk", (2.3, y + 0.25, 21.5), (0.9, 0.5, 0.55), "#5a3a28", rot=(0, 80, 0)),
             box("TrunkBand", (2.3, y + 0.42, 21.5), (0.92, 0.04, 0.57), P.METAL, rot=(0, 80, 0), solid=False),
             box("Frames", (-2.6, y + 0.45, 19.0), (0.1, 0.9, 0.7), "#6a4a2a", rot=(0, 0, 8))]
    # The flashlight on the crate by the stair's top: reaching the top switches the
    # player's own on, and the one on the crate goes.
    grab = {"tracks": [{"path": "Model", "property": "active", "keys": [[0, False]]}]}
    kids.append({"name": "FlashOnTrigger", "layer": 2, "position": r3((-0.9, y + 1.0, 23.2)),
                 "components": [{"type": "FlashLightAnimationStarter"},
                                {"type": "Animator", "controller": {
                                    "parameters": {"Do": "trigger"}, "default": "Lying",
                                    "states": [{"name": "Lying", "transitions": [{"to": "Taken", "when": [{"trigger": "Do"}]}]},
                                               {"name": "Taken", "clip": grab}]}},
                                trigger((2.4, 2.0, 1.8))],
                 "children": [group("Model", [
                     cyl("Body", (0, 0, 0), 0.07, 0.24, "#2a2c30", rot=(90, 0, 0), solid=False),
                     cyl("Head", (0, 0, 0.14), 0.1, 0.06, "#3a3c40", rot=(90, 0, 0), solid=False),
                     cyl("Lens", (0, 0, 0.175), 0.08, 0.01, "#f4ecc8", emissive="#3a3420", rot=(90, 0, 0), solid=False)],
                     pos=(-1.3, -0.36, -0.4), rot=(0, 70, 0))]})
    kids.append(toolbox())
    kids.append(inst("MysteryKey", "templates/items/mystery_key.json", (3.75, y + 0.1, 17.0),
                     components=[{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON},
                                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.2, 0], "size": [0.9, 0.9, 0.9],
                                  "enabled": False}]))
    kids += bolted_panel()
    kids.append(plant_pot((-2.2, y + 0.02, 15.2)))
    return [group("Attic", kids),
            # The player's flashlight: with him everywhere, off until the attic.
            {"name": "FlashLight", "template": "templates/player/flashlight.json",
             "components": [{"type": "FlashLight", "Player": PLAYER, "Target": f"{PLAYER}/FirstPersonCharacter/FlashTarget"}]}]


# ---------------------------------------------------------------- House2Floor

def house_upper_floor():
    # The same 16 m by 12 m as the ground floor: the stairs arrive on the landing in the
    # north-east of the corridor; the owner's bedroom and the bathroom lie west, the
    # child's room and the study east. The attic hatch is in the corridor ceiling.
    fog = "#1c2232"
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0"],
        # Held, the key is not in the safe again.
        {"StairAttic": "Corridor/AtticHatch", "StairAtticDown": "Corridor/AtticLadder", "GarageKey": "KeyInSafe/GarageKey"},
        # Up from the stairs, facing along the corridor past the attic hatch.
        [spawn("SpawnPoint0", (1.0, 1.0, 24.1), -90)],
        (1.0, 1.0, 24.1), (0, -90, 0), fog, [LOSE_PLAYER])
    objs.append(moon(yaw=160, pitch=40, intensity=0.15))

    floor, ceiling = [], []
    for ix in range(8):
        for iz in range(6):
            x, z = -7 + 2 * ix, 14 + 2 * iz
            if not (x == -1 and z >= 20):   # the attic's own ceiling there, with the stair's opening
                ceiling.append(inst(f"C{ix}_{iz}", tpl("ceiling"), (x, 0, z)))
            if x == 1 and z in (20, 22):
                continue  # the stairwell
            kind = "floor_tiles" if (x < -2 and z < 19) else "floor_wood"
            floor.append(inst(f"F{ix}_{iz}", tpl(kind), (x, 0, z)))
    objs.append(group("Floor", floor))
    objs.append(group("Ceiling", ceiling))

    W, D, N = WALL_KINDS
    walls = house_walls(front=[N, W, N, W, W, N, W, N], back=[N, W, N, W, W, W, N, W], west=[W, N, W, W, N, W],
                        east=[N, W, W, W, N, W], hall_west=[W, D, W, W, D, W], hall_east=[W, D, W, W, W, D])
    for i, x in enumerate((-7, -5, -3)):
        walls.append(wall(f"WestMiddle{i}", W, x, 19))
    for i, x in enumerate((3, 5, 7)):
        walls.append(wall(f"EastMiddle{i}", W, x, 19))
    walls += [box(f"Corner{i}", (x, 1.5, z), (0.24, 3, 0.24), P.PLASTER_IN)
              for i, (x, z) in enumerate([(-8, 13), (8, 13), (-8, 25), (8, 25), (-2, 19), (2, 19)])]
    objs.append(group("Walls", walls))

    # The stairwell: the top flight going down into the dark, a railing round the hole,
    # and the portal to the ground floor's stair foot on the top step.
    objs.append(group("Corridor", [
        inst("StairsDown", tpl("stairs"), (1.0, -2.4, 19.4)),
        box("WellFloor", (1.0, -2.45, 21.0), (2.0, 0.1, 4.0), "#1a1610"),
        box("WellSouth", (1.0, -1.2, 19.05), (2.0, 2.4, 0.1), "#14110c"),
        box("WellWest", (0.0, -1.2, 21.0), (0.1, 2.4, 4.0), "#14110c"),
        box("WellEast", (2.0, -1.2, 21.0), (0.1, 2.4, 4.0), "#14110c"),
        box("RailWest", (0.02, 0.95, 21.0), (0.06, 0.06, 4.0), P.WOOD_DARK),
        box("RailSouth", (1.0, 0.95, 19.03), (2.0, 0.06, 0.06), P.WOOD_DARK),
        box("GuardWest", (0.02, 0.5, 21.0), (0.04, 1.0, 4.0), P.WOOD),
        box("GuardSouth", (1.0, 0.5, 19.03), (2.0, 1.0, 0.04), P.WOOD),
        {"name": "ToGroundFloor", "position": r3((1.0, 0.6, 22.7)),
         "components": [{"type": "LevelPortal", "LevelManager": 3, "PortalIndex": 1, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                        trigger((1.6, 2.0, 1.0))]},
        inst("Runner", tpl("rug"), (-1.0, 0, 16.0), rot=(0, 90, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (-1.0, 0, 15.5)),
        inst("LandingLamp", tpl("ceiling_lamp"), (0.0, 0, 23.6)),
        inst("Picture", tpl("picture"), (-1.88, 1.7, 20.0), rot=(0, 90, 0)),
        inst("Plant", tpl("potted_plant"), (1.6, 0, 13.6)),
        # The attic hatch: pulled down once, the stair stays down (also after a reload).
        {"name": "AtticHatch", "position": r3(ATTIC_HATCH),
         "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "StairAtticDown": True},
                        {"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON, "notCollect": True, "Trigger": True},
                        {"type": "TriggerAction", "Obj1": "Corridor/AtticLadder", "Obj2": "Corridor/AtticHatch"},
                        trigger((1.6, 3.0, 3.4), (0, 1.5, 0))],
         "children": [inst("Model", tpl("attic_hatch"))]},
        {"name": "AtticLadder", "active": False, "position": r3(ATTIC_HATCH),
         "children": [inst("Model", tpl("attic_ladder"))]},
    ]))

    objs.append(group("Bedroom", [
        inst("Bed", tpl("bed"), (-5.0, 0, 23.85), rot=(0, 180, 0)),
        inst("NightstandL", tpl("nightstand"), (-6.0, 0, 24.5)),
        inst("NightstandR", tpl("nightstand"), (-4.0, 0, 24.5)),
        inst("Rug", tpl("rug", ), (-5.0, 0, 22.0)),
        inst("Dresser", tpl("counter"), (-7.6, 0, 21.0), rot=(0, 90, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (-5.0, 0, 22.0)),
        inst("Picture", tpl("picture"), (-5.0, 1.8, 24.88), rot=(0, 180, 0)),
        inst("Plant", tpl("potted_plant"), (-7.5, 0, 19.6)),
    ] + hiding_wardrobe((-3.0, 0, 19.45), 0, parent="Bedroom")))

    objs.append(group("Bathroom", [
        inst("Bathtub", tpl("bathtub"), (-7.5, 0, 17.6)),
        inst("Toilet", tpl("toilet"), (-7.6, 0, 14.2), rot=(0, 90, 0)),
        inst("Sink", tpl("sink"), (-5.2, 0, 13.3)),
        inst("Mat", tpl("rug", ), (-5.5, 0, 16.0), rot=(0, 90, 0), scale=[0.4, 1, 0.5]),
        inst("Lamp", tpl("ceiling_lamp"), (-5.0, 0, 16.0)),
    ]))

    objs.append(group("ChildRoom", [
        inst("Bed", tpl("bed_blue"), (7.3, 0, 15.0), scale=[0.9, 0.9, 0.85]),
        inst("ToyBox", tpl("toy_box"), (5.0, 0, 13.5)),
        inst("Desk", tpl("table"), (7.5, 0, 17.9), rot=(0, 90, 0), scale=[0.8, 0.85, 0.8]),
        inst("Chair", tpl("chair"), (6.7, 0, 17.9), rot=(0, -90, 0)),
        inst("Rug", tpl("rug"), (5.0, 0, 16.0), rot=(0, 90, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (5.0, 0, 16.0)),
        inst("Picture", tpl("picture", ), (2.12, 1.7, 14.2), rot=(0, -90, 0)),
    ] + hiding_wardrobe((3.0, 0, 18.55), 180, parent="ChildRoom")))

    objs.append(group("Study", [
        inst("Bookshelf", tpl("bookshelf"), (7.7, 0, 21.0), rot=(0, -90, 0)),
        inst("Bookshelf2", tpl("bookshelf"), (7.7, 0, 22.3), rot=(0, -90, 0)),
        inst("Desk", tpl("table"), (5.0, 0, 21.0)),
        inst("Chair", tpl("chair"), (5.0, 0, 20.2)),
        inst("Armchair", tpl("armchair"), (6.8, 0, 24.2), rot=(0, 200, 0)),
        box("BoxA", (3.2, 0.3, 19.6), (0.6, 0.6, 0.6), P.WOOD_LIGHT),
        box("BoxB", (3.3, 0.8, 19.7), (0.4, 0.4, 0.4), P.WOOD, rot=(0, 25, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (5.0, 0, 22.0)),
        inst("Clock", tpl("clock"), (3.4, 2.1, 24.88), rot=(0, 180, 0)),
    ]))

    # Vorgo's round of the floor and the rooms he searches when the player is in them.
    route = [(-0.8, 14.8), (-5.0, 21.0), (-1.0, 23.6), (4.8, 22.5), (5.4, 15.8), (-4.6, 15.4)]
    objs.append(group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]))
    objs.append(stalk_zones([
        ("Bedroom", (-5.0, 1.5, 22.0), (6, 3, 6), [(-6.4, 21.0), (-3.6, 22.4), (-5.6, 20.0)]),
        ("Bathroom", (-5.0, 1.5, 16.0), (6, 3, 6), [(-5.6, 17.6), (-4.0, 14.6), (-6.2, 15.6)]),
        ("ChildRoom", (5.0, 1.5, 16.0), (6, 3, 6), [(4.0, 17.2), (6.0, 14.2), (5.6, 16.6)]),
        ("Study", (5.0, 1.5, 22.0), (6, 3, 6), [(3.8, 22.6), (6.4, 20.2), (5.2, 23.6)])]))
    objs.append(vorgo(route, (-1.0, 0.05, 15.0)))
    # A warning left on the study desk, the bath, and a line on arriving at the top.
    objs += story_bits(
        remarks=[("Bathtub", "bathtub", (-7.5, 0, 17.6), (1.2, 1.2, 2.0), (0, 0.6, 0), None)],
        lines=[("LandingLine", "stairs", (0.6, 1.5, 24.0), (2.6, 2.5, 2.2), 1.0)],
        notes=[("Warning", "warning", (5.0, 0.772, 21.0), -10)],
        panels=[("pot", "Attic/PlantPot/Dug/Note")])
    objs += study_safe((5.6, 0, 24.5), 180)
    objs += attic()
    # He starts in the bathroom or the child's room (not in the study, where the player
    # stands at the safe's keypad with his back to the door); with the attic stair down and
    # the garage key held he comes up the stairs 8 s after the player arrives.
    objs.append(enemy_spawner([(-4.6, 15.4, 90), (5.4, 15.8, -90)], (1.0, -2.35, 19.9, 0)))
    objs += music()
    objs += house2_collectables(objs)

    return {"settings": {"ambient": "#34364aff", "fog": {"on": True, "color": fog + "ff", "start": 8, "end": 40},
                         "navigation": nav_settings(0.1)},
            "objects": objs}


def toy_chest(name, pos, yaw, contents):
    """A toy chest whose lid swings up on the action button (OpenSmn), showing what it holds."""
    w, h, d, t = 0.8, 0.46, 0.46, 0.04
    lid_open = {"tracks": [{"path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.6, [-105, 0, 0]]]}]}
    lid_shut = {"tracks": [{"path": "Lid", "property": "rotation", "keys": [[0, [-105, 0, 0]], [0.5, [0, 0, 0]]]}]}
    red, blue = "#c8402a", "#3d78a8"
    kids = [box("Bottom", (0, t / 2, 0), (w, t, d), blue),
            box("Front", (0, h / 2, d / 2 - t / 2), (w, h, t), blue),
            box("Back", (0, h / 2, -d / 2 + t / 2), (w, h, t), blue),
            box("Left", (-w / 2 + t / 2, h / 2, 0), (t, h, d), blue),
            box("Right", (w / 2 - t / 2, h / 2, 0), (t, h, d), blue),
            box("Stripe", (0, h * 0.6, d / 2 + 0.002), (w, 0.06, 0.004), "#e8c040", solid=False),
            # Hinged at the back edge.
            group("Lid", [box("Board", (0, 0.02, d / 2), (w + 0.02, 0.04, d + 0.02), red, solid=False),
                          box("Latch", (0, -0.02, d + 0.01), (0.08, 0.06, 0.02), "#e8c040", solid=False)],
                  pos=(0, h, -d / 2)),
            group("Contents", contents, active=False)]
    return group(name, kids, pos=pos, rot=(0, yaw, 0), components=[
        {"type": "Animator", "controller": P.open_close_controller(lid_open, lid_shut)},
        {"type": "OpenSmn", "Filled": True, "Object": f"{name}/Contents"},
        trigger((1.2, 1.6, 1.0), (0, 1.1, 0.75))])


def house2_collectables(objs):
    """Slots 10 to 12 and the album: one afloat in the bath, one on the child's bed, one in
    the child's toy chest."""
    chest = toy_chest("ToyChest", (6.25, 0, 13.45), 0, [C.collectable(12, (0, 0.04, 0), (0, 170, 0))])
    placed = group("Collectables", [C.collectable(10, (-7.45, 0.45, 17.95), (0, 120, 0)),
                                    C.collectable(11, (7.2, 0.53, 15.35), (0, 250, 0))])
    return [chest, placed] + C.album(objs + [chest, placed])


def write_all():
    write("scenes/House2Floor.json", house_upper_floor())


if __name__ == "__main__":
    write_all()
    print("written")
