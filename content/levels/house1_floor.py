#!/usr/bin/env python3
# Writes the story scene "House1Floor", the house's ground floor. Edit here and run again
# (python3 content/levels/house1_floor.py, or make_levels.py for every level).

import props as P
from common import (
    BUTTON, DOOR_SOUND, DOOR_X, HINT_LOCKED, LEAF_HALF, PLAYER, WALL_KINDS, common_objects,
    enemy_spawner, hiding_wardrobe, house_walls, moon, music, nav_settings, pickup, spawn,
    stalk_zones, story_bits, tpl, vorgo, wall, waypoint)
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write


def kitchen_drawer():
    # The counter by the stove: its drawer holds the crowbar, shown once it slides open
    # and then taken like any pickup; opened, the drawer stays open.
    crowbar = dict(pickup("CrowBar", (0, 0.68, 0.05), "crowbar", size=(0.8, 0.6, 0.8), rot=(0, 90, 0)), active=False)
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


def house_floor():
    fog = "#202838"
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1", "SpawnPoints/SpawnPoint2"],
        {"ClosetFall": "Kitchen/ClosetFall", "ClosetExit": "Kitchen/ClosetExit",
         "OwnerRoomDoorClose": "OwnerRoom/DoorClosed", "OwnerRoomDoorOpen": "OwnerRoom/DoorOpen"},
        [spawn("SpawnPoint0", (DOOR_X, 1.0, 14.7), 0),
         # At the foot of the stairs, coming down from the upper floor.
         spawn("SpawnPoint1", (0.6, 1.0, 18.4), 180),
         # By the cellar hatch in the storeroom, coming up from the dungeon.
         spawn("SpawnPoint2", (5.0, 1.0, 21.6), 180)],
        (DOOR_X, 1.0, 14.7), (0, 0, 0), fog,
        # Caught by Vorgo: frozen, turned to where he stood, the level restarts (the
        # manager is found by its tag; naming it too would restart twice).
        [{"type": "LosePlayer"}])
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
        inst("Picture", tpl("picture"), (-1.88, 1.7, 18.0), rot=(0, 90, 0)),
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
               ("ToDoList", "to_do", (-3.4, 0.456, 16.3), 20)])
    # He starts by the back door, deep in the living room or in the kitchen, out of sight
    # of the front door (the owner's room and the storeroom are shut at first); once the
    # garage key is held he stays out until he is let in at the back door.
    objs.append(enemy_spawner([(DOOR_X, 23.6, 0), (-6.0, 18.0, 90), (5.5, 17.6, 180)], (DOOR_X, 24.2, 180)))
    objs += music()

    return {"settings": {"ambient": "#3a3c4cff", "fog": {"on": True, "color": fog + "ff", "start": 8, "end": 40},
                         "navigation": nav_settings(0.1)},
            "objects": objs}



def write_all():
    write("scenes/House1Floor.json", house_floor())


if __name__ == "__main__":
    write_all()
    print("written")
