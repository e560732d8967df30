#!/usr/bin/env python3
# Writes the story scene "House2Floor", the upper floor and the attic. Edit here and run
# again (python3 content/levels/house2_floor.py, or make_levels.py for every level).

import props as P
from common import (
    BUTTON, DOOR_SOUND, PLAYER, WALL_KINDS, common_objects, enemy_spawner, hiding_wardrobe,
    house_walls, moon, music, nav_settings, spawn, stalk_zones, story_bits, tpl, vorgo, wall,
    waypoint)
from parts import box, group, inst, r3, trigger, write
import collectables as C
import props as P2


SAFE_CODE = [4, 7, 1, 9, 2, 6]   # the diary gives the first half, Vorgo's to-do list the rest


def study_safe(pos, yaw):
    # The keypad safe, with the spare garage key inside: the key shows as the door swings
    # (an event of the opening calls the safe's TriggerAction).
    controller = next(c for c in P.keypad_safe()["components"] if c["type"] == "Animator")["controller"]
    opening = next(st for st in controller["states"] if st["name"] == "Open")
    opening["clip"]["events"] = [{"time": 0.8, "call": "TriggerAction.ActivateObj1"}]
    safe = inst("Safe", tpl("keypad_safe"), pos, rot=(0, yaw, 0),
                components=[{"type": "Safe", "CorrectPassword": SAFE_CODE, "EnterPassword": [0] * 6},
                            {"type": "Animator", "controller": controller},
                            {"type": "TriggerAction", "Obj1": "SpareKey"}])
    key = {"name": "SpareKey", "active": False, "position": r3((pos[0], 0.1, pos[2])), "rotation": r3((0, yaw + 90, 0)),
           "children": [{"name": "GarageKey", "template": "templates/items/garage_key.json",
                         "components": [{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON}]}]}
    return [safe, key]

# ---------------------------------------------------------------- House2Floor

def house_upper_floor():
    # The same 16 m by 12 m as the ground floor: the stairs arrive on the landing in the
    # north-east of the corridor; the owner's bedroom and the bathroom lie west, the
    # child's room and the study east. The attic hatch is in the corridor ceiling.
    fog = "#1c2232"
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0"],
        {"StairAttic": "Corridor/AtticHatch", "StairAtticDown": "Corridor/AtticLadder"},
        # Up from the stairs, facing along the corridor past the attic hatch.
        [spawn("SpawnPoint0", (1.0, 1.0, 24.1), -90)],
        (1.0, 1.0, 24.1), (0, -90, 0), fog, [{"type": "LosePlayer"}])
    objs.append(moon(yaw=160, pitch=40, intensity=0.15))

    floor, ceiling = [], []
    for ix in range(8):
        for iz in range(6):
            x, z = -7 + 2 * ix, 14 + 2 * iz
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
        # The attic hatch: pulled down once, the ladder stays down (also after a reload).
        {"name": "AtticHatch", "position": [-1.0, 0, 21.6],
         "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "StairAtticDown": True},
                        {"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON, "notCollect": True, "Trigger": True},
                        {"type": "TriggerAction", "Obj1": "Corridor/AtticLadder", "Obj2": "Corridor/AtticHatch"},
                        trigger((1.6, 3.0, 1.8), (0, 1.5, 0))],
         "children": [inst("Model", tpl("attic_hatch"))]},
        {"name": "AtticLadder", "active": False, "position": [-1.0, 0, 21.6],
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
        notes=[("Warning", "warning", (5.0, 0.772, 21.0), -10)])
    objs += study_safe((5.6, 0, 24.5), 180)
    # He starts in the bathroom, the child's room or the study; with the attic stair down
    # and the garage key held he comes up the stairs 8 s after the player arrives.
    objs.append(enemy_spawner([(-4.6, 15.4, 90), (5.4, 15.8, -90), (6.4, 20.0, 90)], (1.0, -2.35, 19.9, 0)))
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
        {"type": "Animator", "controller": P2.open_close_controller(lid_open, lid_shut)},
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
