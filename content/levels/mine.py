#!/usr/bin/env python3
# Writes the story scene "Mine", the old mine behind the map's doors in "Shed and Area".
# Edit here and run again (python3 content/levels/mine.py, or make_levels.py).
#
# The way through: in at the mouth, where the flashlight comes on; down the rail tunnel
# into the cavern with the magnet crane (its lever lifts the iron gate of a side alcove)
# and the rock pile; rocks thrown hard at the cracked wall bring it down and open the
# lower gallery; over the plank bridge across the old shaft to the door with the odd lock,
# which the mystery key from the attic opens; behind it the bonus portal to the cannon arena.
import math
import random

import collectables as C
import props as P
import underground as U
import texts as T
import texts_late as TL
from common import (DOOR_SOUND, HINT_LOCKED, PLAYER, STORY_UI, checkpoint, checkpoint_teleporter, common_objects, cutscene,
                    double, line_trigger, sound_once, spawn, story_bits, text_edits)
from parts import box, cyl, group, inst, part, point_light, r3, trigger, write

FOG = "#120f0c"
CAVERN = (-9.0, 20.0, 9.0, 36.0)     # x from, z from, x to, z to
CAVERN_H = 6.0
SHAFT = (-4.0, 51.0, 4.0, 55.0)      # the old shaft across the lower gallery
SHAFT_DEPTH = 5.0
ALCOVE_Z = 28.0                      # the side alcove off the cavern's east wall, behind the iron gate


def tpl(name):
    return U.tpl(name)


def P_tpl(name):
    return f"templates/props/{name}.json"


def clip(length, tracks):
    return {"length": length, "tracks": tracks}


def keys(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": [[t, v] for t, v in pairs]}


# ---------------------------------------------------------------- the rock

def rock_walls():
    """The mine's walls, each stretch once; gaps are the ways between its parts."""
    W = []
    x0, z0, x1, z1 = CAVERN
    # The mouth: open to the grounds at its south end, where the portal stands.
    W += U.wall_line("MouthW", "z", -2.0, -1.2, 6.0, 3.2, color=U.STONE_DARK)
    W += U.wall_line("MouthE", "z", 2.0, -1.2, 6.0, 3.2, color=U.STONE_DARK)
    W += U.wall_line("MouthS", "x", -1.2, -2.2, 2.2, 3.2, gaps=[(0, 1.8, 2.4)], color=U.STONE_DARK)
    W += U.wall_line("MouthN", "x", 6.0, -2.2, 2.2, 3.2, gaps=[(0, 3.0, 2.8)], color=U.STONE_DARK)
    W += U.wall_line("TunnelW", "z", -1.5, 6.0, z0, 2.8, color=U.STONE)
    W += U.wall_line("TunnelE", "z", 1.5, 6.0, z0, 2.8, color=U.STONE)
    # The cavern; the alcove's doorway is tall, so that the iron gate can be lifted into it.
    W += U.wall_line("CavernS", "x", z0, x0 - 0.2, x1 + 0.2, CAVERN_H, gaps=[(0, 3.0, 2.8)], color=U.STONE_DARK)
    W += U.wall_line("CavernN", "x", z1, x0 - 0.2, x1 + 0.2, CAVERN_H, gaps=[(0, 2.6, 2.6)], color=U.STONE_DARK)
    W += U.wall_line("CavernW", "z", x0, z0, z1, CAVERN_H, gaps=[(31.0, 2.4, 2.5)], color=U.STONE_DARK)
    W += U.wall_line("CavernE", "z", x1, z0, z1, CAVERN_H, gaps=[(ALCOVE_Z, 1.2, 4.6)], color=U.STONE_DARK)
    # The alcove, low and narrow.
    W += U.wall_line("AlcoveN", "x", ALCOVE_Z + 1.6, x1, x1 + 4.2, 2.4, color=U.STONE)
    W += U.wall_line("AlcoveS", "x", ALCOVE_Z - 1.6, x1, x1 + 4.2, 2.4, color=U.STONE)
    W += U.wall_line("AlcoveE", "z", x1 + 4.0, ALCOVE_Z - 1.6, ALCOVE_Z + 1.6, 2.4, color=U.STONE)
    # Beyond the cracked wall: the lower tunnel, the shaft hall, the chamber behind the key door.
    W += U.wall_line("LowerW", "z", -1.5, z1, 48.0, 2.8, color=U.STONE)
    W += U.wall_line("LowerE", "z", 1.5, z1, 48.0, 2.8, color=U.STONE)
    W += U.wall_line("HallS", "x", 48.0, -4.2, 4.2, 4.0, gaps=[(0, 3.0, 2.8)], color=U.STONE_DARK)
    W += U.wall_line("HallW", "z", -4.0, 48.0, 58.0, 4.0, color=U.STONE_DARK)
    W += U.wall_line("HallE", "z", 4.0, 48.0, 58.0, 4.0, color=U.STONE_DARK)
    W += U.wall_line("HallN", "x", 58.0, -4.2, 4.2, 4.0, gaps=[(0, 1.4, 2.1)], color=U.STONE_DARK)
    W += U.wall_line("ChamberW", "z", -3.0, 58.0, 64.0, 3.2, color=U.STONE)
    W += U.wall_line("ChamberE", "z", 3.0, 58.0, 64.0, 3.2, color=U.STONE)
    W += U.wall_line("ChamberN", "x", 64.0, -3.2, 3.2, 3.2, color=U.STONE)
    return group("Walls", W)


def floors():
    x0, z0, x1, z1 = CAVERN
    sx0, sz0, sx1, sz1 = SHAFT
    f = U.EARTH
    slabs = [("Mouth", (-2.0, -1.2, 2.0, 6.0), 3.2), ("Tunnel", (-1.5, 6.0, 1.5, z0), 2.8),
             ("Alcove", (x1, ALCOVE_Z - 1.6, x1 + 4.0, ALCOVE_Z + 1.6), 2.4), ("Lower", (-1.5, z1, 1.5, 48.0), 2.8),
             ("HallS", (-4.0, 48.0, 4.0, sz0), 4.0), ("HallN", (-4.0, sz1, 4.0, 58.0), 4.0), ("Chamber", (-3.0, 58.0, 3.0, 64.0), 3.2)]
    kids = []
    for name, (a, b, c, d), h in slabs:
        kids.append(box(name, ((a + c) / 2, -0.15, (b + d) / 2), (c - a, 0.3, d - b), f, tag="GroundFloor"))
        kids.append(box(name + "Roof", ((a + c) / 2, h + 0.15, (b + d) / 2), (c - a + 0.4, 0.3, d - b + 0.4), U.STONE_DARK))
    # The shaft hall's ceiling covers the shaft too.
    kids.append(box("ShaftRoof", (0, 4.15, (sz0 + sz1) / 2), (8.4, 0.3, sz1 - sz0), U.STONE_DARK))
    # The cavern's floor is a terrain: what the crane drops and the carts that roll stay on it.
    kids.append({"name": "CavernFloor", "tag": "GroundFloor", "position": r3((x0, 0, z0)),
                 "components": [{"type": "TerrainCollider", "size": [x1 - x0, 1, z1 - z0], "resolution": 2}],
                 "children": [box("Look", ((x1 - x0) / 2, -0.15, (z1 - z0) / 2), (x1 - x0, 0.3, z1 - z0), "#463628", solid=False)]})
    kids.append(box("CavernRoof", ((x0 + x1) / 2, CAVERN_H + 0.15, (z0 + z1) / 2), (x1 - x0 + 0.4, 0.3, z1 - z0 + 0.4), U.STONE_DARK))
    # Boulders along the cavern's walls give it the shape of a cave.
    rng = random.Random(4)
    for i in range(16):
        side = i % 4
        t = rng.uniform(0.1, 0.9)
        x = x0 + 0.6 if side == 0 else x1 - 0.6 if side == 1 else x0 + t * (x1 - x0)
        z = z0 + t * (z1 - z0) if side < 2 else (z0 + 0.6 if side == 2 else z1 - 0.6)
        if abs(x) < 2.5 or abs(z - ALCOVE_Z) < 2.5 and side == 1 or abs(z - 31.0) < 2.5 and side == 0:
            continue
        s = rng.uniform(1.2, 2.6)
        kids.append(part(f"Boulder{i}", "Sphere", (x, s * 0.3, z), (s, s * 0.8, s), "#4e4840" if i % 2 else "#5a5248"))
    kids += U.stones("Pebble", x0 + 1, z0 + 1, x1 - 1, z1 - 1, 0, rng, 20, color="#3a3028")
    # The shaft: sheer sides, water at the bottom.
    kids += [box("ShaftN", (0, -SHAFT_DEPTH / 2, sz1 + 0.1), (8.0, SHAFT_DEPTH, 0.2), U.STONE),
             box("ShaftS", (0, -SHAFT_DEPTH / 2, sz0 - 0.1), (8.0, SHAFT_DEPTH, 0.2), U.STONE),
             box("ShaftBottom", (0, -SHAFT_DEPTH - 0.15, (sz0 + sz1) / 2), (8.0, 0.3, sz1 - sz0), U.EARTH, tag="GroundFloor"),
             part("ShaftWater", "Plane", (0, -SHAFT_DEPTH + 0.4, (sz0 + sz1) / 2), (8.0, 1, sz1 - sz0), "#1e2e3ad0",
                  emissive="#04080c", solid=False)]
    return group("Floors", kids)


def timbers():
    # Frames along the tunnels, every few metres.
    kids = [U.timber_frame(f"Mouth{i}", (0, 0, z), width=3.8, h=3.1) for i, z in enumerate((0.5, 3.0, 5.5))]
    kids += [U.timber_frame(f"Tunnel{i}", (0, 0, z), width=2.9, h=2.75) for i, z in enumerate((8.5, 11.5, 14.5, 17.5))]
    kids += [U.timber_frame(f"Lower{i}", (0, 0, z), width=2.9, h=2.75) for i, z in enumerate((39.5, 42.5, 45.5))]
    kids += [U.timber_frame(f"Cavern{i}", (0, 0, z), width=3.0, h=2.8) for i, z in enumerate((20.3, 35.7))]
    return group("Timbers", kids)


def lamps():
    return group("Lamps", [
        U.wall_lamp("Tunnel0", (-1.48, 2.1, 10.0), yaw=90, distance=9),
        U.wall_lamp("Tunnel1", (1.48, 2.1, 16.0), yaw=-90, distance=9),
        U.wall_lamp("CavernSW", (-6.0, 3.0, 20.22), yaw=0, distance=12, intensity=2.6, rng=11),
        U.wall_lamp("CavernNE", (5.0, 3.0, 35.78), yaw=180, distance=12, intensity=2.6, rng=11),
        U.wall_lamp("CavernW", (-8.78, 3.0, 29.0), yaw=90, distance=12, intensity=2.6, rng=11),
        U.wall_lamp("Lower", (1.48, 2.1, 43.0), yaw=-90, distance=9),
        U.wall_lamp("Hall", (-3.78, 2.6, 49.5), yaw=90, distance=10),
        U.wall_lamp("HallN", (3.78, 2.6, 56.5), yaw=-90, distance=10),
        # A string of bulbs across the cavern, still burning on the old generator.
        U.bulb("Bulb0", (-3.0, 4.6, 24.0), intensity=1.8, rng=10, cord=1.4),
        U.bulb("Bulb1", (3.5, 4.6, 27.5), intensity=1.8, rng=10, cord=1.4),
        U.bulb("Bulb2", (-1.0, 4.6, 32.0), intensity=1.8, rng=10, cord=1.4),
        box("Wire", (0, 5.3, 28.0), (0.02, 0.02, 12.0), U.IRON, rot=(0, 20, 0), solid=False),
        # Daylight at the mouth, blue and cold.
        point_light("Daylight", (0, 2.4, -0.6), color="#8ea6e0", intensity=1.3, rng=7),
    ])


# ---------------------------------------------------------------- the cavern's set pieces

MAGNET_UP, MAGNET_DOWN = 4.55, 2.45   # the magnet's height, raised and lowered onto the gate
JIB_Y = 4.9


def crane_controller():
    """The crane's lever: "Open" lowers the magnet onto the gate, "Close" raises it."""
    def move(y0, y1, lever0, lever1):
        m0, m1 = y0 - JIB_Y, y1 - JIB_Y
        return {"length": 3.0, "tracks": [keys("Jib/Magnet", "position", (0, [0, m0, 0]), (3.0, [0, m1, 0])),
                                          keys("Jib/Cable", "position", (0, [0, m0 / 2, 0]), (3.0, [0, m1 / 2, 0])),
                                          keys("Jib/Cable", "scale", (0, [0.04, -m0 / 2, 0.04]), (3.0, [0.04, -m1 / 2, 0.04])),
                                          keys("Lever/Handle", "rotation", (0, [lever0, 0, 0]), (0.3, [lever1, 0, 0])),
                                          keys("Jib/Magnet/Hum", "active", (0, True))]}
    return P.open_close_controller(move(MAGNET_UP, MAGNET_DOWN, 35, -35), move(MAGNET_DOWN, MAGNET_UP, -35, 35))


def crane():
    """The magnet crane by the alcove: its origin is the jib's end, over the iron gate in the
    alcove's doorway; a post 3 m back, the magnet on its cable, and the lever on the post,
    which works the crane as its OpenSmn."""
    post = (-3.0, 1.4)                 # local x, z
    m = MAGNET_UP - JIB_Y
    magnet = {"name": "Magnet", "tag": "Magnet", "position": [0, m, 0],
              "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                             {"type": "BoxCollider", "size": [0.7, 0.25, 0.9]}],
              "children": [cyl("Disc", (0, 0, 0), 0.9, 0.25, "#6a6c72", solid=False),
                           box("Yoke", (0, 0.2, 0), (0.1, 0.2, 0.5), U.IRON, solid=False),
                           {"name": "Hum", "active": False,
                            "components": [{"type": "AudioSource", "clip": "magnet_hum", "loop": True, "playOnAwake": True,
                                            "spatialBlend": 1, "volume": 0.5}]}]}
    cable = dict(cyl("Cable", (0, m / 2, 0), 0.04, 2.0, U.IRON, solid=False), scale=[0.04, -m / 2, 0.04])
    jib = group("Jib", [box("Beam", (post[0] / 2, 0, post[1] / 2), (3.4, 0.3, 0.3), "#8a6a20", rot=(0, 25, 0), solid=False),
                        cable, magnet], pos=(0, JIB_Y, 0))
    lever = group("Lever", [box("Box", (0, 1.0, 0), (0.35, 0.5, 0.25), "#6a5020", solid=False),
                            group("Handle", [cyl("Stick", (0, 0.25, 0), 0.05, 0.5, U.IRON, solid=False),
                                             part("Knob", "Sphere", (0, 0.5, 0), (0.1, 0.1, 0.1), "#b03020", solid=False)],
                                  pos=(0, 1.25, -0.1), rot=(35, 0, 0))],
                  pos=(post[0], 0, post[1] - 0.3))
    kids = [cyl("Post", (post[0], JIB_Y / 2 + 0.1, post[1]), 0.35, JIB_Y + 0.2, "#8a6a20"),
            box("PostFoot", (post[0], 0.1, post[1]), (0.8, 0.2, 0.8), U.STONE, solid=False),
            jib, lever]
    gx = CAVERN[2] - 0.35
    return {"name": "Crane", "position": r3((gx, 0, ALCOVE_Z)),
            "components": [{"type": "OpenSmn"}, {"type": "Animator", "controller": crane_controller()},
                           trigger((1.4, 2.2, 1.4), (post[0], 1.3, post[1] - 0.9))],
            "children": kids}


def iron_gate():
    # An iron gate standing in grooves in the alcove's doorway: too heavy to shove, light
    # enough for the magnet, which pulls it up while it is in the gate's volume.
    gx = CAVERN[2] - 0.35
    # The grooves hold the gate's edges, in front and behind.
    grooves = [box(f"Groove{i}{s}", (gx + dx, 2.3, ALCOVE_Z + s * 0.55), (0.06, 4.6, 0.14), U.IRON)
               for i, dx in enumerate((-0.09, 0.09)) for s in (-1, 1)]
    gate = {"name": "IronGate", "position": r3((gx, 1.1, ALCOVE_Z)),
            "components": [{"type": "Rigidbody", "mass": 0.9, "angularDrag": 2, "freezeRotation": True},
                           {"type": "BoxCollider", "size": [0.1, 2.2, 1.2]},
                           {"type": "BoxCollider", "isTrigger": True, "size": [0.6, 3.0, 1.0], "center": [0, 0.7, 0]},
                           {"type": "ConstantForce"}, {"type": "MagneticStuff"}, {"type": "NotFallUnderTerrain"}],
            "children": [box("Plate", (0, 0, 0), (0.08, 2.2, 1.2), "#4a4c52", solid=False)] +
                        [box(f"Bar{i}", (0.05, 0, -0.45 + i * 0.3), (0.04, 2.2, 0.06), "#2e3034", solid=False) for i in range(4)] +
                        [box("Rail", (0.05, 0.7, 0), (0.05, 0.08, 1.2), "#2e3034", solid=False)]}
    return group("AlcoveGate", grooves + [gate])


def cart_and_rails():
    # The old cart rolls into the cavern at the start (a push of its own) and keeps to
    # its rails; a lantern hung on it goes with it.
    zone = {"name": "RailZone", "layer": 2, "position": [0, 0.7, 19.0],
            "components": [trigger((0.4, 1.4, 22.0))]}
    # Friction stops it some 5 m on: it starts near enough to the cavern to roll in.
    cart = {"name": "Cart", "template": tpl("mine_cart"), "position": [0, 0.02, 16.5],
            "components": [{"type": "Rigidbody", "mass": 25, "drag": 0.4, "angularDrag": 4, "freezeRotation": True},
                           {"type": "BoxCollider", "size": [0.9, 0.9, 1.3], "center": [0, 0.6, 0]},
                           {"type": "ConstantForce", "force": [0, 0, 1800], "enabled": False},
                           {"type": "ObjPusher"}, {"type": "BackToTrigger", "triggerZone": "Rails/RailZone"},
                           {"type": "NotFallUnderTerrain"}],
            "children": [{"name": "Hook", "position": [0.5, 1.25, 0.6]}]}
    lamp = {"name": "CartLamp", "position": [0.5, 1.27, 17.1],
            "components": [{"type": "StickToObject", "ObjectForStick": "Rails/Cart/Hook"}],
            "children": [box("Glass", (0, -0.1, 0), (0.14, 0.2, 0.14), "#ffd9a0", emissive="#d08030", solid=False),
                         box("Cap", (0, 0.02, 0), (0.18, 0.04, 0.18), U.IRON, solid=False),
                         {"name": "Glow", "position": [0, -0.1, 0],
                          "components": [{"type": "Light", "lightType": "Point", "color": U.LAMP_GLOW, "intensity": 1.6, "range": 6}]}]}
    return group("Rails", [U.rails("Track", (0, 7.0), (0, 31.0)), zone, cart, lamp])


def cavern_props():
    x0, z0, x1, z1 = CAVERN
    return group("CavernProps", [
        inst("OreHeap0", tpl("ore_heap"), (-6.0, 0, 25.0), rot=(0, 20, 0)),
        inst("OreHeap1", tpl("ore_heap"), (-5.5, 0, 32.5), rot=(0, 70, 0)),
        inst("Cart2", tpl("mine_cart"), (-3.5, 0, 34.0), rot=(0, 80, 0),
             components=[{"type": "BoxCollider", "size": [0.9, 0.9, 1.3], "center": [0, 0.6, 0]}]),
        inst("Crate0", tpl("crate"), (6.8, 0, 22.0), rot=(0, 10, 0)),
        inst("Crate1", tpl("crate_small"), (6.9, 0.8, 22.1), rot=(0, 35, 0)),
        inst("Barrel0", tpl("barrel"), (7.8, 0, 21.2)),
        inst("Table", P_tpl("table"), (-7.6, 0, 29.0), rot=(0, 90, 0)),
        C.collectable(17, (-7.6, 0.78, 28.4), rot=(0, 90, 0)),
        # Rocks to throw: the pile gives one each time.
        inst("RockPile", "templates/items/rock_pile.json", (2.6, 0, 34.2)),
        inst("RockPile2", "templates/items/rock_pile.json", (-2.4, 0, 33.6), rot=(0, 60, 0)),
    ])


LOCKER = (-8.6, 0.0, 22.0)            # the foreman's locker against the cavern's west wall, facing east
LOCKER_HINGE_Z = -0.45                # the door's hinge, at the locker's south front edge


def locker_model(door_angle):
    """A tall steel locker, 0.9 m wide and hollow, facing +x; its door turns about the
    hinge ("Door")."""
    steel, dark = "#5d6a66", "#2e3432"
    return [box("Back", (-0.26, 0.95, 0), (0.03, 1.9, 0.9), dark),
            box("SideS", (0, 0.95, -0.435), (0.55, 1.9, 0.03), steel),
            box("SideN", (0, 0.95, 0.435), (0.55, 1.9, 0.03), steel),
            box("Top", (0, 1.885, 0), (0.55, 0.03, 0.9), steel),
            box("Bottom", (0, 0.05, 0), (0.55, 0.1, 0.9), steel),
            box("Shelf", (0.0, 1.45, 0), (0.5, 0.03, 0.84), steel, solid=False),
            group("Door", [box("Leaf", (0, 0.95, 0.45), (0.03, 1.86, 0.9), steel, solid=False),
                           box("Vents", (0.02, 1.6, 0.45), (0.01, 0.2, 0.5), dark, solid=False),
                           box("Handle", (0.04, 0.95, 0.82), (0.03, 0.16, 0.04), "#c0b8a0", solid=False)],
                  pos=(0.29, 0, LOCKER_HINGE_Z), rot=(0, door_angle, 0))]


def locker_things():
    # What the foreman left in it: his helmet with its lamp on the shelf, his coat on a hook.
    return group("Things", [
        part("Helmet", "Sphere", (0.0, 1.55, 0.1), (0.3, 0.18, 0.32), "#c9a23a", solid=False),
        cyl("Lamp", (0.15, 1.57, 0.1), 0.07, 0.05, "#fff4d8", rot=(0, 0, 90), emissive="#806a40", solid=False),
        box("Coat", (-0.12, 0.85, -0.12), (0.12, 0.95, 0.4), "#4a3a2a", rot=(0, 0, 3), solid=False),
        box("Boots", (0.02, 0.16, 0.2), (0.3, 0.12, 0.28), "#2a2420", solid=False)])


def foreman_locker(fog):
    """The foreman's locker, rusted shut: two cutscenes, each once. Pressed, the double
    tugs at the door until it gives a hand's breadth and sticks (`Shut`); that press shows
    `Ajar`, the locker with its door a crack open, whose interaction is armed a second
    later, so the next press plays its "Do1": the double wrenches the door wide. The
    flashlight is put away while the double acts and comes back after."""
    x, _, z = LOCKER
    path = "ForemanLocker"
    tug = [{"path": "ScenePlayer", "property": "position",
            "keys": [[0, [1.6, 0.98, 0.3]], [0.5, [1.45, 0.98, 0.3]], [0.8, [1.6, 0.98, 0.3]], [1.2, [1.42, 0.98, 0.3]],
                     [1.6, [1.65, 0.98, 0.3]]]},
           {"path": "Model", "property": "active", "keys": [[0, True], [1.2, False]]}]
    shut_controller = {"parameters": {"Do": "trigger"}, "default": "Idle",
                       "states": [{"name": "Idle", "transitions": [{"to": "Do", "when": [{"trigger": "Do"}]}]},
                                  {"name": "Do", "clip": {"length": 2.0, "tracks": [
                                      {"path": "ScenePlayer", "property": "active", "keys": [[0, True]]}] + tug},
                                   "transitions": [{"to": "End", "exitTime": 1}]},
                                  {"name": "End", "clip": {"tracks": [
                                      {"path": "ScenePlayer", "property": "active", "keys": [[0, False]]},
                                      {"path": "Model", "property": "active", "keys": [[0, False]]}]}}]}
    settings = {"flashLight": True, "FlashLight": "FlashLight"}
    volume = {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 2.0, 1.6], "center": [0.9, 1.0, 0]}
    shut = {"name": "Shut", "layer": 2,
            "components": [cutscene(f"{path}/Shut", otherObj=True, OtherObj=f"{path}/Ajar", **settings),
                           {"type": "Animator", "controller": shut_controller}, volume],
            "children": [group("Model", locker_model(0)), double((1.6, 0.98, 0.3), -90, 14, fog)]}
    # The door comes a crack open as the first tug ends, and later swings wide.
    creak = {"length": 1.6, "tracks": [{"path": "Model/Door", "property": "rotation",
                                        "keys": [[0, [0, 0, 0]], [1.2, [0, 0, 0]], [1.35, [0, 14, 0]], [1.6, [0, 11, 0]]]}]}
    wrench = {"length": 1.8, "tracks": [
        {"path": "ScenePlayer", "property": "active", "keys": [[0, True]]},
        {"path": "ScenePlayer", "property": "position", "keys": [[0, [1.6, 0.98, 0.3]], [0.6, [1.4, 0.98, 0.35]],
                                                                 [1.0, [1.75, 0.98, 0.15]]]},
        {"path": "Model/Door", "property": "rotation", "keys": [[0, [0, 11, 0]], [0.6, [0, 18, 0]], [0.8, [0, 70, 0]],
                                                              [1.1, [0, 112, 0]], [1.3, [0, 104, 0]]]},
        {"path": "Creak", "property": "active", "keys": [[0, False], [0.7, True]]}]}
    ajar_controller = {"parameters": {"Do1": "trigger"}, "default": "Creak",
                       "states": [{"name": "Creak", "clip": creak, "transitions": [{"to": "Do1", "when": [{"trigger": "Do1"}]}]},
                                  {"name": "Do1", "clip": wrench, "transitions": [{"to": "End1", "exitTime": 1}]},
                                  {"name": "End1", "clip": {"tracks": [
                                      {"path": "ScenePlayer", "property": "active", "keys": [[0, False]]},
                                      {"path": "Model/Door", "property": "rotation", "keys": [[0, [0, 104, 0]]]}]}}]}
    ajar = {"name": "Ajar", "layer": 2, "active": False,
            "components": [cutscene(f"{path}/Ajar", needActivate=True, **settings),
                           {"type": "Animator", "controller": ajar_controller}, volume],
            "children": [group("Model", locker_model(0) + [locker_things()]), double((1.6, 0.98, 0.3), -90, 10, fog),
                         sound_once("Creak", "door_open", (0.3, 1.0, 0))]}
    return group(path, [shut, ajar], pos=LOCKER)


def cracked_wall():
    # The wall across the way down: thrown rocks crack it further at each hit; at the third
    # it gives way, with a rumble, dust, and stones that jump out at the cavern (each with
    # a push of its own as it comes, gone a few seconds later).
    stones = [{"name": f"Stone{i}", "active": False, "position": r3((x, y, 0)), "rotation": r3((0, 180 + yaw, 0)),
               "components": [{"type": "SphereCollider", "radius": 0.12}, {"type": "Rigidbody", "mass": 0.6},
                              {"type": "ForceGiver"}, {"type": "ObjectOffer", "Timer": 5}],
               "children": [part("Look", "Sphere", (0, 0, 0), (0.26, 0.2, 0.24), "#6f6a62", solid=False)]}
              for i, (x, y, yaw) in enumerate([(-0.8, 0.2, -20), (-0.3, 0.9, 10), (0.4, 0.4, 25), (0.9, 1.0, -5), (0.1, -0.4, 0)])]
    rumble = {"name": "Rumble", "position": [0, 1.2, -0.6],
              "components": [{"type": "Animator", "controller": {
                  "parameters": {"Do": "trigger"}, "default": "Still",
                  "states": [{"name": "Still", "transitions": [{"to": "Fall", "when": [{"trigger": "Do"}]}]},
                             {"name": "Fall", "clip": clip(2.5, [keys("Dust", "active", (0, True), (2.4, False)),
                                                                 keys("Dust", "scale", (0, [0.4, 0.4, 0.4]), (0.6, [3.0, 2.2, 1.5]), (2.4, [3.6, 2.6, 2.0])),
                                                                 keys("Dust", "Material.color", (0, [0.5, 0.45, 0.4, 0.6]), (2.4, [0.5, 0.45, 0.4, 0])),
                                                                 keys("Sound", "active", (0, True))] +
                                                                [keys(f"Stone{i}", "active", (0, True)) for i in range(5)])}]}}],
              "children": [part("Dust", "Sphere", (0, 0, 0), (1, 1, 1), "#80736600", solid=False, active=False),
                           {"name": "Sound", "active": False,
                            "components": [{"type": "AudioSource", "clip": "rock_crack", "playOnAwake": True, "spatialBlend": 1}]}] +
                          stones}
    return inst("CrackedWall", "templates/items/cracked_wall.json", (0, 0, CAVERN[3] + 0.2),
                components=[{"type": "ActivationByBullet", "ActivationObject": "CrackedWall/Rumble"}],
                children=[rumble])


def shaft_hall():
    sx0, sz0, sx1, sz1 = SHAFT
    # A plank bridge over the shaft; off it, the player is back at the last checkpoint.
    bridge = [box("Deck", (0, -0.05, (sz0 + sz1) / 2), (1.2, 0.1, sz1 - sz0 + 0.6), P.WOOD, tag="WoodFloor")]
    bridge += [box(f"Plank{i}", (0, 0.005, sz0 + 0.15 + i * 0.3), (1.22, 0.012, 0.24), P.WOOD_DARK, solid=False) for i in range(13)]
    bridge += [box(f"Rope{s}", (s * 0.62, 0.8, (sz0 + sz1) / 2), (0.03, 0.03, sz1 - sz0 + 0.6), "#8a7a5a", solid=False) for s in (-1, 1)]
    bridge += [box(f"Stake{i}{s}", (s * 0.62, 0.45, z), (0.08, 0.9, 0.08), U.TIMBER_DARK, solid=False)
               for i, z in enumerate((sz0 - 0.2, sz1 + 0.2)) for s in (-1, 1)]
    teleporter = checkpoint_teleporter((0, -SHAFT_DEPTH + 0.6, (sz0 + sz1) / 2), (sx1 - sx0, 1.0, sz1 - sz0))
    winch = [cyl("WinchDrum", (-3.0, 1.0, 50.0), 0.6, 1.2, U.TIMBER, rot=(0, 0, 90), solid=False),
             box("WinchFrame", (-3.0, 0.5, 50.0), (1.6, 1.0, 0.8), U.TIMBER_DARK),
             C.collectable(18, (-3.0, 1.0, 49.8), rot=(0, 120, 0))]
    return group("ShaftHall", bridge + [teleporter] + winch)


def key_door():
    # The door with the odd lock: only the mystery key from the attic opens it (held from an
    # earlier scene, the unlocker clears the lock at load).
    leaf_half = P.DOOR_W / 2 - 0.02
    return {"name": "KeyDoor", "template": P_tpl("door_leaf"), "position": r3((-leaf_half, 0, 58.0)),
            "components": [{"type": "Doors", "Locked": True, "Hint": HINT_LOCKED},
                           {"type": "Unlocker", "MysteryKey": True},
                           {"type": "Animator", "controller": "anim/door.json"},
                           trigger((1.4, 2.2, 2.4), (leaf_half, 1.1, 0))],
            "children": [group("Lock", [box("Plate", (leaf_half + 0.5, 1.0, -0.06), (0.16, 0.24, 0.02), "#6d5a8a", emissive="#1a1024",
                                            solid=False),
                                        cyl("Keyhole", (leaf_half + 0.5, 0.98, -0.075), 0.05, 0.01, "#0a0a0a", rot=(90, 0, 0),
                                            solid=False)])]}


def bonus_chamber():
    # A ring of old stones glowing round the bonus portal: a detour to the cannon arena,
    # which leaves the story where it is.
    ring = [box(f"Stone{i}", (1.2 * math.sin(i * math.pi / 4), 0.9 + 0.9 * math.cos(i * math.pi / 4), 62.5),
                (0.35, 0.35, 0.3), "#5a5a66", emissive="#201040", rot=(0, 0, -i * 45), solid=False) for i in range(8)]
    return group("BonusChamber", ring + [
        part("Glow", "Cylinder", (0, 0.9, 62.55), (2.0, 0.02, 2.0), "#7a50e0", emissive="#5a30c0", rot=(90, 0, 0), solid=False),
        point_light("Light", (0, 1.2, 61.8), color="#9a70ff", intensity=2.2, rng=7),
        {"name": "BonusPortal", "position": [0, 1.1, 61.8],
         "components": [{"type": "LevelPortal", "LevelManager": 8, "PortalIndex": 0, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                        trigger((2.4, 2.2, 1.4))]},
        inst("Barrel", tpl("barrel"), (-2.4, 0, 59.0)),
        inst("Crate", tpl("crate_small"), (2.4, 0, 63.4), rot=(0, 20, 0)),
        C.collectable(19, (2.4, 0.55, 63.4), rot=(0, 200, 0)),
    ])


def chamber_music():
    # The hum of the bonus portal's chamber starts when the player reaches the key door.
    return [{"name": "ChamberZone", "layer": 2, "position": [0, 1.3, 56.0],
             "components": [{"type": "MusicStarter", "Music": "ChamberMusic"}, trigger((7.6, 2.6, 3.6))]},
            {"name": "ChamberMusic", "active": False, "position": [0, 1.5, 61.0],
             "components": [{"type": "AudioSource", "clip": "music_confront", "loop": True, "playOnAwake": True, "volume": 0.35,
                             "spatialBlend": 0.7, "maxDistance": 25}]}]


def creaks():
    # Now and then the mine creaks somewhere: a loop switches the sound on every 9 s, and it
    # picks one of a few noises each time.
    return {"name": "Creaks", "position": [-3.0, 4.0, 28.0],
            "components": [{"type": "Animator", "controller": {
                "parameters": {}, "default": "Loop",
                "states": [{"name": "Loop", "loop": True, "clip": clip(9.0, [keys("Creak", "active", (0, False), (5.0, True))])}]}}],
            "children": [{"name": "Creak", "active": False,
                          "components": [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0.8, "volume": 0.5,
                                          "maxDistance": 30},
                                         {"type": "SoundRandomiser", "_as": "Creaks/Creak",
                                          "audioArray": ["rock_crack", "hammer_thud", "cell_slam"]}]}]}


def throw_hint():
    # By the rock piles, once: how to take and throw a rock, closed with its button (or E,
    # or Escape), which the hint's own MessageOff answers.
    H = TL.THROW_HINT
    panel = {"name": "ThrowHint", "template": "templates/ui/note_panel.json",
             "components": [{"type": "RectTransform", "sizeDelta": [760, 300]}, {"type": "MessageOff", "Message": f"{STORY_UI}/ThrowHint"}],
             "edits": {"Text": [{"type": "RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [660, 180]}] + text_edits(H["text"]),
                       "Close": [{"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [260, 60]},
                                 {"type": "Button", "onClick": [{"target": f"{STORY_UI}/ThrowHint", "call": "MessageOff.messageOff"}]}],
                       "Close/Label": text_edits(H["ok"])}}
    return panel


def cave_in():
    """A side tunnel off the cavern whose rotten timbers give way: looking in from its
    mouth brings the roof down, the screen goes dark and the level starts again from the
    last portal (LevelRestarter, 2 s after the fall). A line warns of it first."""
    x0 = CAVERN[0]
    rocks = [part(f"Rock{i}", "Sphere", (x, 3.0, z), (s, s * 0.8, s), "#4e4840", solid=False)
             for i, (x, z, s) in enumerate([(x0 - 1.6, 31.5, 1.0), (x0 - 2.4, 30.6, 1.3), (x0 - 1.9, 29.8, 0.9), (x0 - 2.8, 31.9, 1.1)])]
    local = lambda p, y: [round(p[0] - (x0 - 2.6), 3), y - 1.3, round(p[2] - 31.0, 3)]
    fall = clip(3.0, [keys(f"Rocks/Rock{i}", "position", (0, local(r["position"], 3.0)), (0.4 + 0.1 * i, local(r["position"], 0.4)))
                      for i, r in enumerate(rocks)] +
                [keys("Dark", "active", (0, True)), keys("Dark", "Image.color", (0, [0, 0, 0, 0]), (0.6, [0, 0, 0, 0]), (1.2, [0, 0, 0, 1])),
                 keys("Rumble", "active", (0, True))])
    fall["events"] = [{"time": 0.5, "call": "LevelRestarter.Restart"}]
    controller = {"parameters": {"Do": "trigger"}, "default": "Still",
                  "states": [{"name": "Still", "transitions": [{"to": "Do", "when": [{"trigger": "Do"}]}]},
                             {"name": "Do", "clip": fall}]}
    x0 = CAVERN[0]
    side = [box("Floor", (x0 - 2.2, -0.15, 31.0), (4.4, 0.3, 2.4), U.EARTH, tag="GroundFloor"),
            box("Roof", (x0 - 2.2, 2.75, 31.0), (4.4, 0.3, 2.8), U.STONE_DARK),
            box("WallN", (x0 - 2.2, 1.3, 32.3), (4.4, 2.6, 0.3), U.STONE),
            box("WallS", (x0 - 2.2, 1.3, 29.7), (4.4, 2.6, 0.3), U.STONE),
            box("End", (x0 - 4.3, 1.3, 31.0), (0.3, 2.6, 2.4), U.STONE),
            U.timber_frame("Rotten0", (x0 - 0.8, 0, 31.0), yaw=90, width=2.4, h=2.5),
            U.timber_frame("Rotten1", (x0 - 2.6, 0, 31.0), yaw=90, width=2.4, h=2.5),
            box("Sag", (x0 - 1.8, 2.3, 31.0), (2.4, 0.2, 0.3), U.TIMBER, rot=(0, 90, 12), solid=False)]
    return [group("SideTunnel", side),
            {"name": "CaveIn", "layer": 2, "position": r3((x0 - 2.6, 1.3, 31.0)),
             "components": [{"type": "ViewInteraction", "Delay": 0.3}, trigger((2.6, 2.4, 2.2)),
                            {"type": "Animator", "controller": controller}, {"type": "LevelRestarter", "TimerDelay": 2.0}],
             "children": [group("Rocks", [dict(r, position=local(r["position"], 3.0)) for r in rocks]),
                          {"name": "Dark", "active": False, "layer": 5,
                           "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                           "sortingOrder": 6},
                                          {"type": "Image", "color": "#00000000", "raycastTarget": False}]},
                          {"name": "Rumble", "active": False,
                           "components": [{"type": "AudioSource", "clip": "wall_break", "playOnAwake": True, "spatialBlend": 0.5}]}]}]


def alcove():
    x1 = CAVERN[2]
    return group("Alcove", [
        inst("Crate", tpl("crate_small"), (x1 + 3.3, 0, ALCOVE_Z - 1.0), rot=(0, 15, 0)),
        box("Lunchbox", (x1 + 3.3, 0.63, ALCOVE_Z - 1.0), (0.35, 0.15, 0.22), "#3a6a8a", solid=False),
        # The miners' mascot, left behind with the lunch: what the crane's gate keeps.
        C.collectable(16, (x1 + 3.2, 0.56, ALCOVE_Z - 0.6), rot=(0, -90, 0)),
        inst("Cot", tpl("cot"), (x1 + 3.2, 0, ALCOVE_Z + 0.7), rot=(0, 90, 0)),
        U.bulb("Bulb", (x1 + 2.0, 2.1, ALCOVE_Z), intensity=0.9, rng=4.5),
    ])


def exit_portal():
    # The mouth, back out to the grounds by the mine's doors.
    return {"name": "MineExit", "position": [0, 1.1, -0.6],
            "components": [{"type": "LevelPortal", "LevelManager": 2, "PortalIndex": 2, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                           trigger((1.8, 2.2, 1.0))],
            "children": [part("Daylight", "Plane", (0, 0.1, -0.5), (1.8, 1, 2.4), "#6a80b0", emissive="#3a4a70", rot=(90, 0, 0),
                              solid=False)]}


def mine():
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0"],
        {},
        # Just inside the mouth, also back from the arena: the cracked wall is whole again
        # at a new visit, and the way out is on this side of it.
        [spawn("SpawnPoint0", (0, 1.0, 1.6), 0)],
        (0, 1.0, 1.6), (0, 0, 0), FOG)
    # The mine's air: dusty and brown, whatever the scene's default fog.
    objs.append({"name": "Air", "components": [{"type": "FogChanger", "R": 18, "G": 15, "B": 12, "A": 255,
                                                "R_am": 44, "G_am": 40, "B_am": 36, "A_am": 255}]})
    objs.append({"name": "FlashLight", "template": "templates/player/flashlight.json",
                 "components": [{"type": "FlashLight", "Player": PLAYER, "Target": f"{PLAYER}/FirstPersonCharacter/FlashTarget"}]})
    objs.append({"name": "FlashOnTrigger", "layer": 2, "position": [0, 1.2, 3.4], "components": [trigger((3.6, 2.4, 1.2))]})
    objs += [rock_walls(), floors(), timbers(), lamps(), crane(), iron_gate(), cart_and_rails(), cavern_props(), foreman_locker(FOG),
             cracked_wall(), shaft_hall(), key_door(), bonus_chamber(), alcove(), exit_portal(), creaks()]
    objs += chamber_music() + cave_in()
    objs.append(group("Checkpoints", [checkpoint("BeforeShaft", (0, 0, 49.6), 0, (3.0, 2.5, 1.2)),
                                      checkpoint("AfterShaft", (0, 0, 56.4), 180, (3.0, 2.5, 1.2))]))
    objs += story_bits(
        remarks=[("CrackedWall", "cracked_wall", (0, 0, CAVERN[3] - 0.6), (3.0, 2.6, 1.4), (0, 1.3, 0), None),
                 ("CraneSign", "crane", (CAVERN[2] - 3.35, 0, ALCOVE_Z + 2.2), (1.2, 2.0, 1.0), (0, 1.0, 0), None)],
        lines=[("MineLine", "mine", (0, 1.5, 2.6), (3.6, 2.6, 1.6), 0.6),
               ("CaveInLine", "cave_in", (CAVERN[0] + 1.2, 1.5, 31.0), (2.4, 2.6, 2.4), 0.1)],
        notes=[("Foreman", "foreman", (-7.6, 0.772, 29.0), 80)])
    # The throwing hint: its panel on the story canvas, shown by a line trigger by the piles.
    story_ui = next(o for o in objs if o["name"] == STORY_UI)
    story_ui["children"].append(throw_hint())
    story = next(o for o in objs if o["name"] == "Story")
    hint = line_trigger("ThrowHintTrigger", "unused", (0.2, 1.5, 32.6), (5.0, 2.6, 2.0), 0.4)
    hint["components"][0]["MessageObj"] = f"{STORY_UI}/ThrowHint"
    story["children"].append(hint)
    objs.append({"name": "LevelMusic", "components": [
        {"type": "AudioSource", "clip": "music_mine", "loop": True, "playOnAwake": True, "volume": 0.5},
        {"type": "VolumeControler", "Volume": 0.5}]})
    objs += C.album(objs)  # last: it lists the collectables lying in the scene

    return {"settings": {"ambient": "#2c2824ff", "fog": {"on": True, "color": FOG + "ff", "start": 4, "end": 34}},
            "objects": objs}


def write_all():
    write("scenes/Mine.json", mine())


if __name__ == "__main__":
    U.write_props()
    write_all()
    print("written")
