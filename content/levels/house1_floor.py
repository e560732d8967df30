#!/usr/bin/env python3
# Writes the story scene "House1Floor", the house's ground floor. Edit here and run again
# (python3 content/levels/house1_floor.py, or make_levels.py for every level).

import props as P
import math

from common import (
    LOSE_PLAYER,
    BUTTON, DOOR_SOUND, DOOR_X, HINT_LOCKED, LEAF_HALF, PLAYER, WALL_KINDS, common_objects, cutscene,
    cutscene_controller, double, enemy_spawner, full_rect, hiding_wardrobe, house_walls, moon, music,
    nav_settings, pickup, pried_boards, spawn, stalk_zones, story_bits, tpl, vorgo, wall, waypoint)
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write
import collectables as C


def kitchen_drawer():
    # The counter by the stove: its drawer holds the crowbar, shown once it slides open
    # and then taken like any pickup; opened, the drawer stays open.
    # Taken here, it marks the hall closet's boards, so that they come off in this visit.
    crowbar = dict(pickup("CrowBar", (0, 0.68, 0.05), "crowbar", doors=["HallCloset/CloseBoardsItem"], size=(0.8, 0.6, 0.8),
                          rot=(0, 90, 0)), active=False)
    counter = P.counter_drawer(1.6, contents=[crowbar])
    counter.update(name="CounterB", position=[7.6, 0, 16.7], rotation=[0, -90, 0])
    counter["components"] += [{"type": "OpenSmn", "Filled": True, "Object": "Kitchen/CounterB/Drawer/CrowBar"},
                              trigger((1.2, 1.6, 1.0), (0, 1.1, 0.7))]
    return counter


def cellar_door(pos):
    # A trapdoor in the storeroom floor and the steps below it: the way down to the cellar
    # ("Dungeon", scene 5, its spawn point 0 at the foot of the steps). Coming back up, the
    # player stands at SpawnPoint2 beside it.
    x, _, z = pos
    return {"name": "CellarDoor", "position": r3(pos),
            "components": [{"type": "LevelPortal", "LevelManager": 5, "PortalIndex": 0, "Player": PLAYER,
                            "OpenSound": DOOR_SOUND},
                           trigger((1.6, 2.0, 1.8), (0, 1.0, 0))],
            "children": [box("Frame", (0, 0.012, 0), (1.3, 0.02, 1.3), P.WOOD_DARK, solid=False),
                         box("Lid", (0, 0.03, 0), (1.1, 0.04, 1.1), "#3a2a1e", solid=False),
                         box("RingPlate", (0, 0.055, 0.4), (0.16, 0.01, 0.1), P.METAL, solid=False),
                         cyl("Ring", (0, 0.06, 0.47), 0.12, 0.01, P.METAL, solid=False)]}


HALL_CLOSET = (-1.55, 0, 18.0)   # against the hall's west wall, facing east


def hall_closet(fog):
    """A wardrobe in the hall, its door nailed shut with boards that the crowbar pries off
    (`CloseBoardsItem`): behind them the wardrobe's own door (the world condition's
    `ClosetTrigger`, away until then), a hiding place, and a first-aid box on the back."""
    yaw = 90
    parts_ = hiding_wardrobe(HALL_CLOSET, yaw, parent="HallCloset")
    door = next(o for o in parts_ if o["name"] == "HideDoor")
    door["active"] = False
    # The boards sit on the closed door's middle, facing the hall as it does.
    w = 1.16
    hx, _, hz = door["position"]
    a = math.radians(yaw - 180)
    mid = (hx + math.cos(a) * w / 2, 0, hz - math.sin(a) * w / 2)
    nailed = box("NailedDoor", (0, 1.1, 0), (w, 2.0, 0.04), P.WOOD, solid=False)
    boards = pried_boards("CloseBoardsItem", mid, (0, yaw - 180, 0), 1.1, 2.0, ((1.4, 2.2, 1.6), (0, 1.1, -0.7)),
                          reveal="HallCloset/HideDoor", covered=[nailed])
    cx, _, cz = HALL_CLOSET
    kit = group("FirstAidBox", [box("Box", (0, 0, 0), (0.08, 0.3, 0.4), "#e8e6df", solid=False),
                                box("CrossV", (0.045, 0, 0), (0.01, 0.18, 0.05), "#b02020", solid=False),
                                box("CrossH", (0.045, 0, 0), (0.01, 0.05, 0.18), "#b02020", solid=False)],
                pos=(cx - 0.32, 1.55, cz + 0.25))
    shelf = box("Shelf", (cx - 0.25, 1.05, cz), (0.3, 0.03, 1.0), P.WOOD_LIGHT, solid=False)
    return [group("HallCloset", parts_ + [boards, kit, shelf])]


def bandage():
    # The roll on the hall closet's shelf, there once the hand is hurt: "Bandage (1)",
    # pressed, is cut with the garden scissors (the hand heals) or asks for them;
    # "Bandage (2)" is what is left of it.
    cx, _, cz = HALL_CLOSET
    at = (cx - 0.25, 1.1, cz - 0.2)
    whole = {"name": "Bandage (1)", "layer": 2, "position": r3(at),
             "components": [{"type": "InteractionObj", "Hint": ["StoryUI/Remark_bandage_no_scissors", "StoryUI/Remark_bandage_cut"]},
                            trigger((1.0, 1.0, 1.0), (0.4, 0.1, 0))],
             "children": [cyl("Roll", (0, 0.05, 0), 0.09, 0.1, "#f2efe6", rot=(90, 0, 0), solid=False),
                          box("Tail", (0.06, 0.01, 0.06), (0.06, 0.004, 0.14), "#f2efe6", solid=False)]}
    cut = {"name": "Bandage (2)", "active": False, "position": r3(at),
           "children": [cyl("Roll", (0, 0.04, 0), 0.07, 0.08, "#f2efe6", rot=(90, 0, 0), solid=False),
                        box("Strip", (0.05, 0.005, 0.12), (0.05, 0.004, 0.2), "#f2efe6", rot=(0, 30, 0), solid=False)]}
    return group("Bandage", [whole, cut])


STONE = (5.15, 0, 14.45)        # where the stone lies, under the broken kitchen window (x 5, z 13)


def window_look(prefix):
    # The kitchen window at x = 5 broken in, and the glass and the stone on the floor.
    sx, _, sz = STONE
    kids = [box("Hole", (5.05, 1.5, 13.125), (0.55, 0.5, 0.01), "#03050a", rot=(0, 0, 12), solid=False),
            box("Jag0", (4.8, 1.68, 13.13), (0.2, 0.06, 0.008), "#1c2740", rot=(0, 0, 35), solid=False),
            box("Jag1", (5.3, 1.3, 13.13), (0.18, 0.06, 0.008), "#1c2740", rot=(0, 0, -30), solid=False),
            part("Stone", "Sphere", (sx, 0.09, sz), (0.2, 0.16, 0.18), "#6a6a70", rot=(0, 30, 10))]
    for i, (dx, dz, yaw, l) in enumerate([(-0.4, -0.9, 20, 0.12), (0.2, -1.1, 80, 0.09), (-0.1, -0.6, 140, 0.14), (0.5, -0.7, 30, 0.08),
                                          (-0.6, -0.3, 100, 0.1), (0.3, -0.25, 60, 0.07), (0.05, 0.2, 170, 0.11), (-0.3, 0.35, 10, 0.06)]):
        kids.append(box(f"Shard{i}", (sx + dx, 0.006, sz + dz), (l, 0.004, l * 0.6), "#9fc0d8", emissive="#1a2838",
                        rot=(0, yaw, 0), solid=False))
    return group(prefix, kids)


def window_stone(fog):
    """The window-stone event, once the garage key is held (`WindowStone`, restored by the
    `WorldConditionLoader` on "WindowStone"): while the player was upstairs a stone came in
    through the kitchen window. Picked up, the glass cuts his hand (`HurtArm`: no more
    carrying until it is bandaged), and Vorgo, who threw it, is let in at the back door
    (`ReleaseVorgo1Starter`). "Crash" is the event, "After" what stays: the broken window,
    the glass, and the bandage roll that now waits in the hall closet."""
    sx, _, sz = STONE
    flash = {"path": "Flash", "property": "Image.color",
             "keys": [[0, [0.6, 0, 0, 0]], [1.0, [0.6, 0, 0, 0]], [1.1, [0.6, 0, 0, 0.55]], [1.8, [0.6, 0, 0, 0]]]}
    bend = {"path": "ScenePlayer/ScenePlayerCam", "property": "rotation",
            "keys": [[0, [35, 0, 0]], [0.8, [62, 0, 0]], [1.3, [58, 0, 0]], [2.2, [30, 0, 0]]]}
    crash = {"name": "Crash", "layer": 2, "active": False,
             # The activator first: the cutscene's press hides the rig, and with it the view
             # trigger that the activator needs for the same press.
             "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "StoneFromWindow": True},
                            cutscene("WindowStone/Crash", otherObj=True, OtherObj="WindowStone/After"),
                            {"type": "Animator", "controller": cutscene_controller(
                                2.4, [{"path": "Look", "property": "active", "keys": [[0, False]]}, flash, bend],
                                [{"time": 1.05, "call": "InteractionObj.HurtArm"}, {"time": 1.9, "call": "Button.Click"}])},
                            {"type": "Button", "onClick": [
                                {"target": "VorgoSpawns", "call": "RegularEnemySpawner.ReleaseVorgo1Starter"},
                                {"target": "WindowStone/Crash/ShowHurt", "call": "TriggerAction.ActivateObj1"},
                                {"target": "StoryUI/Remark_hurt", "call": "Hints.StartHint"}]},
                            trigger((1.3, 1.4, 1.3), (sx, 0.5, sz))],
             "children": [window_look("Look"),
                          double((sx, 0.98, sz + 0.9), 180, 35, fog),
                          {"name": "ShowHurt", "components": [{"type": "TriggerAction", "Obj1": "StoryUI/Remark_hurt"}]},
                          {"name": "Flash", "components": [full_rect(),
                                                           {"type": "Canvas", "referenceResolution": [1280, 720],
                                                            "matchWidthOrHeight": 0.5, "sortingOrder": 50},
                                                           {"type": "Image", "color": "#99000000", "raycastTarget": False}]}]}
    after = {"name": "After", "active": False, "children": [window_look("Look"), bandage()]}
    return [{"name": "WindowStone",
             "components": [{"type": "WorldConditionLoader", "ActiveObject": "WindowStone/Crash", "DeactiveObject": "WindowStone/After"}],
             "children": [crash, after]}]


def house_floor():
    fog = "#202838"
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1", "SpawnPoints/SpawnPoint2"],
        {"ClosetFall": "Kitchen/ClosetFall", "ClosetExit": "Kitchen/ClosetExit",
         "OwnerRoomDoorClose": "OwnerRoom/DoorClosed", "OwnerRoomDoorOpen": "OwnerRoom/DoorOpen",
         "CloseBoards": "HallCloset/CloseBoardsItem", "ClosetTrigger": "HallCloset/HideDoor",
         "Bandage": ["WindowStone/After/Bandage/Bandage (1)", "WindowStone/After/Bandage/Bandage (2)"]},
        [spawn("SpawnPoint0", (DOOR_X, 1.0, 14.7), 0),
         # At the foot of the stairs, coming down from the upper floor.
         spawn("SpawnPoint1", (0.6, 1.0, 18.4), 180),
         # By the cellar hatch in the storeroom, coming up from the dungeon.
         spawn("SpawnPoint2", (5.0, 1.0, 21.6), 180)],
        (DOOR_X, 1.0, 14.7), (0, 0, 0), fog,
        # Caught by Vorgo: frozen, turned to where he stood, the level restarts (the
        # manager is found by its tag; naming it too would restart twice).
        [LOSE_PLAYER])
    objs.append(moon(yaw=200, pitch=40, intensity=0.18))

    # Floors and ceiling on the 2 m grid; the kitchen is tiled, the stairwell open above.
    floor, ceiling = [], []
    for ix in range(8):
        for iz in range(6):
            x, z = -7 + 2 * ix, 14 + 2 * iz
            kind = "floor_tiles" if (x > 2 and z < 19) else "floor_wood"
            floor.append(inst(f"F{ix}_{iz}", tpl(kind), (x, 0, z)))
            if not (x == 1 and z > 19):
                ceiling.append(inst(f"C{ix}_{iz}", tpl("ceiling"), (x, 0, z)))
    objs.append(group("Floor", floor))
    objs.append(group("Ceiling", ceiling))
    objs.append(box("Outside", (0, -1.0, 19), (40, 1, 40), "#1a2418", tag="GrassFloor"))

    W, D, N = WALL_KINDS
    walls = house_walls(front=[N, N, W, D, W, W, N, N], back=[N, W, N, D, W, W, N, W], west=[W, N, W, W, N, W],
                        east=[W, N, W, W, W, W], hall_west=[W, D, W, W, D, W], hall_east=[W, D, W, W, W, W])
    for i, (x, k) in enumerate(zip((-7, -5, -3), [W, W, W])):
        walls.append(wall(f"LivingBack{i}", k, x, 19))
    for i, (x, k) in enumerate(zip((3, 5, 7), [W, D, W])):
        walls.append(wall(f"KitchenBack{i}", k, x, 19))
    walls += [box(f"Corner{i}", (x, 1.5, z), (0.24, 3, 0.24), P.PLASTER_IN)
              for i, (x, z) in enumerate([(-8, 13), (8, 13), (-8, 25), (8, 25), (-2, 19), (2, 19)])]
    objs.append(group("Walls", walls))

    # Hall: the front door (the way back out), the back door, the stairs up.
    fz = 13.0
    objs.append(group("Hall", [
        inst("FrontDoorLeaf", tpl("door_leaf"), (DOOR_X - LEAF_HALF, 0, fz + 0.13)),
        # Locked; its key is not in this house, so only the hint answers.
        inst("BackDoor", tpl("door_leaf"), (DOOR_X + LEAF_HALF, 0, 25 - 0.13), rot=(0, 180, 0),
             components=[{"type": "Doors", "Locked": True, "Hint": HINT_LOCKED},
                         {"type": "Animator", "controller": "anim/door.json"},
                         trigger((1.4, 2.2, 1.6), (LEAF_HALF, 1.1, 0.3))]),
        inst("Stairs", tpl("stairs"), (1.25, 0, 19.4)),
        box("Landing", (1.25, 1.2, 24.0), (1.3, 2.4, 2.0), P.WOOD_LIGHT, tag="WoodFloor"),
        box("WellWest", (0.0, 4.75, 22.0), (0.2, 3.5, 6.0), P.PLASTER_IN),
        box("WellEast", (2.0, 4.75, 22.0), (0.2, 3.5, 6.0), P.PLASTER_IN),
        box("WellSouth", (1.0, 4.75, 19.0), (2.2, 3.5, 0.2), P.PLASTER_IN),
        box("WellTop", (1.0, 6.55, 22.0), (2.2, 0.1, 6.2), "#bfb29a"),
        inst("UpstairsDoor", tpl("door_leaf"), (1.25 - LEAF_HALF, 2.4, 24.86)),
        point_light("LandingLight", (1.0, 4.6, 23.5), intensity=1.2, rng=5),
        inst("Lamp", tpl("ceiling_lamp"), (-0.6, 0, 16.5)),
        inst("BackLamp", tpl("ceiling_lamp"), (-0.8, 0, 22.5)),
        inst("Runner", tpl("rug"), (-0.6, 0, 17.5), rot=(0, 90, 0)),
        inst("Console", tpl("table"), (1.55, 0, 14.3), rot=(0, 90, 0)),
        inst("Picture", tpl("picture"), (-1.88, 1.7, 23.6), rot=(0, 90, 0)),
        inst("Plant", tpl("potted_plant"), (-1.6, 0, 24.5)),
        cyl("CoatRack", (-1.7, 0.9, 20.0), 0.06, 1.8, P.WOOD_DARK),
        part("Coat", "Capsule", (-1.62, 1.25, 20.0), (0.4, 0.4, 0.3), "#4a4038", solid=False),
        {"name": "FrontDoor", "position": r3((DOOR_X, 1.1, fz + 0.7)),
         "components": [{"type": "LevelPortal", "LevelManager": 2, "PortalIndex": 1, "Player": PLAYER, "OpenSound": DOOR_SOUND}, trigger((1.6, 2.2, 1.2))]},
        # Up to the next floor; the floor itself is another scene.
        {"name": "StairsUp", "position": r3((1.25, 3.5, 24.3)),
         "components": [{"type": "LevelPortal", "LevelManager": 4, "PortalIndex": 0, "Player": PLAYER, "OpenSound": DOOR_SOUND}, trigger((1.3, 2.0, 1.2))]},
    ]))

    objs.append(group("LivingRoom", [
        inst("TV", tpl("tv"), (-3.1, 0, 13.45)),
        inst("Sofa", tpl("sofa"), (-3.4, 0, 18.35), rot=(0, 180, 0)),
        inst("Rug", tpl("rug"), (-4.2, 0, 16.0)),
        {"name": "CoffeeTable", "template": tpl("table"), "position": [-3.4, 0, 16.3], "scale": [0.8, 0.6, 0.8]},
        inst("Armchair", tpl("armchair"), (-6.6, 0, 16.2), rot=(0, 90, 0)),
        inst("Bookshelf", tpl("bookshelf"), (-7.7, 0, 18.1), rot=(0, 90, 0)),
    ] + hiding_wardrobe((-7.45, 0, 14.0), 90, parent="LivingRoom") + [
        inst("FloorLamp", tpl("floor_lamp"), (-6.9, 0, 18.4)),
        inst("Lamp", tpl("ceiling_lamp"), (-5.0, 0, 16.0)),
        inst("Picture", tpl("picture"), (-4.6, 1.7, 18.88), rot=(0, 180, 0)),
        inst("Clock", tpl("clock"), (-2.12, 2.1, 14.2), rot=(0, -90, 0)),
        inst("Plant", tpl("potted_plant"), (-7.5, 0, 15.3)),
    ]))

    # Kitchen; the tall closet stands in front of the storeroom door. Knocked over, it
    # lies along the wall and opens the way.
    closet_z = 18.62
    objs.append(group("Kitchen", [
        inst("CounterA", tpl("counter"), (7.6, 0, 14.2), rot=(0, -90, 0)),
        inst("Stove", tpl("stove"), (7.58, 0, 15.55), rot=(0, -90, 0)),
        kitchen_drawer(),
        inst("Fridge", tpl("fridge"), (7.55, 0, 18.3), rot=(0, -90, 0)),
        inst("Table", tpl("table"), (4.4, 0, 15.2)),
        inst("Chair0", tpl("chair"), (4.0, 0, 14.35)),
        inst("Chair1", tpl("chair"), (4.8, 0, 16.05), rot=(0, 180, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (5.0, 0, 15.5)),
        inst("Cupboards", tpl("wall_cabinet"), (7.72, 1.85, 14.2), rot=(0, -90, 0)),
        inst("Cupboards2", tpl("wall_cabinet"), (7.72, 1.85, 17.0), rot=(0, -90, 0)),
        {"name": "ClosetFall", "position": [5.0, 0, closet_z], "rotation": [0, 180, 0],
         "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "ClosetFall": True},
                        {"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON, "notCollect": True, "Trigger": True},
                        {"type": "TriggerAction", "Obj1": "Kitchen/ClosetExit", "Obj2": "Kitchen/ClosetFall"},
                        trigger((1.6, 2.2, 1.6), (0, 1.1, 0.6))],
         "children": [inst("Model", tpl("closet"))]},
        {"name": "ClosetExit", "active": False, "position": [4.28, 0.6, closet_z], "rotation": [0, 180, -90],
         "children": [inst("Model", tpl("closet"))]},
    ]))

    objs.append(group("OwnerRoom", [
        inst("Bed", tpl("bed"), (-6.0, 0, 23.85), rot=(0, 180, 0)),
        inst("Nightstand", tpl("nightstand"), (-7.35, 0, 24.5)),
        inst("Wardrobe", tpl("wardrobe"), (-4.5, 0, 19.5)),
        inst("Desk", tpl("table"), (-7.4, 0, 20.9), rot=(0, 90, 0)),
        inst("Chair", tpl("chair"), (-6.6, 0, 20.9), rot=(0, -90, 0)),
        inst("Rug", tpl("rug", ), (-4.8, 0, 22.5), rot=(0, 90, 0)),
        inst("Lamp", tpl("ceiling_lamp"), (-5.0, 0, 22.0)),
        inst("Picture", tpl("picture"), (-6.0, 1.7, 19.12)),
        # The door: used once it swings into the room, and stays open after a reload.
        {"name": "DoorClosed", "position": [-2.0, 0, 22.58], "rotation": [0, 90, 0],
         "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "OwnerRoomOpen": True},
                        {"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON, "notCollect": True, "Trigger": True},
                        {"type": "TriggerAction", "Obj1": "OwnerRoom/DoorOpen", "Obj2": "OwnerRoom/DoorClosed"},
                        trigger((1.4, 2.2, 1.8), (LEAF_HALF, 1.1, 0))],
         "children": [inst("Leaf", tpl("door_leaf"))]},
        {"name": "DoorOpen", "active": False, "position": [-2.0, 0, 22.58], "rotation": [0, 180, 0],
         "children": [inst("Leaf", tpl("door_leaf"))]},
    ]))

    objs.append(group("Storeroom", [
        box("Shelf0", (7.65, 1.0, 22.0), (0.5, 2.0, 2.4), P.WOOD_DARK),
        box("CrateA", (3.0, 0.35, 24.2), (0.7, 0.7, 0.7), P.WOOD_LIGHT),
        box("CrateB", (3.05, 0.95, 24.25), (0.5, 0.5, 0.5), P.WOOD, rot=(0, 20, 0)),
        cellar_door((5.5, 0, 23.3)),
        point_light("Bulb", (5.0, 2.6, 22.0), intensity=0.9, rng=5),
    ]))

    # For the antagonist: a patrol route through the rooms, room volumes for stalking,
    # and the spot by the back door where he comes in.
    route = [(DOOR_X + 0.3, 15.2), (-4.8, 15.0), (-5.3, 17.2), (-0.6, 22.8), (4.6, 17.3), (6.2, 14.0)]
    objs.append(group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]))
    objs.append(stalk_zones([("LivingRoom", (-5.0, 1.5, 16.0), (6, 3, 6), [(-4.0, 14.6), (-5.8, 17.0), (-3.0, 16.9)]),
                             ("Kitchen", (5.0, 1.5, 16.0), (6, 3, 6), [(3.4, 17.4), (6.0, 16.6), (5.6, 14.2)])]))
    objs.append({"name": "VorgoSpot", "position": r3((DOOR_X, 0, 24.0)), "rotation": [0, 180, 0]})
    objs.append(vorgo(route))
    # The owner's diary on the hall console, Vorgo's list on the coffee table, the TV,
    # and a line just inside the front door.
    objs += story_bits(
        remarks=[("TV", "tv", (-3.1, 0, 13.7), (1.6, 1.2, 0.8), (0, 0.85, 0), None)],
        lines=[("HallLine", "house", (DOOR_X, 1.5, 15.4), (3.0, 2.5, 2.6), 1.5)],
        notes=[("Diary", "diary", (1.55, 0.772, 14.3), 90),
               ("ToDoList", "to_do", (-3.4, 0.456, 16.3), 20)],
        hints=["boards", "hurt", "bandage_no_scissors", "bandage_cut"])
    # He starts by the back door, deep in the living room or in the kitchen, out of sight
    # of the front door (the owner's room and the storeroom are shut at first); once the
    # garage key is held he stays out until he is let in at the back door.
    objs.append(enemy_spawner([(DOOR_X, 23.6, 0), (-6.0, 18.0, 90), (5.5, 17.6, 180)], (DOOR_X, 24.2, 180)))
    objs += music()
    objs += hall_closet(fog) + window_stone(fog)
    objs += house1_collectables(objs)

    return {"settings": {"ambient": "#3a3c4cff", "fog": {"on": True, "color": fog + "ff", "start": 8, "end": 40},
                         "navigation": nav_settings(0.1)},
            "objects": objs}



def house1_collectables(objs):
    """Slots 7 to 9 and the album: one in a drawer of the dresser in the owner's room (its
    door first), one on the kitchen table, one behind the crates in the storeroom (behind
    the closet)."""
    # The drawer shows what it holds once opened; the duck lies in a group of its own, so
    # that a duck already found stays hidden when the drawer opens on a later visit.
    small = C.collectable(7, (0, 0.66, 0.1), (0, 30, 0))
    small["scale"] = [0.7, 0.7, 0.7]
    dresser = P.counter_drawer(1.6, contents=[group("Contents", [small], active=False)])
    dresser.update(name="Dresser", position=[-7.6, 0, 22.3], rotation=[0, 90, 0])
    dresser["components"] += [{"type": "OpenSmn", "Filled": True, "Object": "Dresser/Drawer/Contents"},
                              trigger((1.2, 1.6, 1.0), (0, 1.1, 0.7))]
    placed = group("Collectables", [C.collectable(8, (4.0, 0.76, 15.45), (0, 200, 0)),
                                    C.collectable(9, (3.0, 0.0, 24.7), (0, 160, 0))])
    return [dresser, placed] + C.album(objs + [dresser, placed])


def write_all():
    write("scenes/House1Floor.json", house_floor())


if __name__ == "__main__":
    write_all()
    print("written")
