#!/usr/bin/env python3
# Writes the story scene "Escape": the road out after the car crashed through the gate of
# the grounds, and the ending. Edit here and run again (python3 content/levels/escape.py,
# or make_levels.py).
#
# The way: from the wreck north along the road, past the fence, over the stream, to the
# final gate, with Vorgo coming after the player one last time, at his fastest; a roadside
# hut and a bus shelter each have a locker to hide in. Through the gate the ending panel
# shows and the world is stored. Off the road, behind the hut, an old duck shrine holds the
# second bonus portal, to the duck arena.
import json
import math
import os
import random

import collectables as C
import props as P
import texts as T
import texts_late as TL
import underground as U
from common import (
    BUTTON, DOOR_SOUND, LOSE_PLAYER, PLAYER, checkpoint, checkpoint_teleporter, common_objects,
    full_rect, hiding_wardrobe, moon, nav_settings, spawn, story_bits, text_edits, vorgo, waypoint)
from outdoors import fence_line, free, path_segment, trees
from parts import CONTENT, box, cyl, group, inst, part, point_light, r3, trigger, write

FOG = "#2a3450"
ROAD_END = 112.0          # the final gate
STREAM_Z = 64.0           # the stream that crosses under the road
STREAM_W, STREAM_DEPTH = 4.0, 2.2
HUT = (-7.0, 40.0)        # the roadside hut, west of the road
SHELTER = (4.2, 86.0)     # the bus shelter, east of the road
SHRINE = (-16.0, 46.0)    # behind the hut: the duck shrine with the bonus portal


def P_tpl(name):
    return f"templates/props/{name}.json"


def ground():
    """Fields on both sides of the road, cut by the stream; invisible walls keep the player
    to the country round the road."""
    g, z0, z1 = "#34482c", STREAM_Z - STREAM_W / 2, STREAM_Z + STREAM_W / 2
    kids = [box("South", (0, -1, (-26 + z0) / 2), (60, 2, z0 + 26), g, tag="GrassFloor"),
            box("North", (0, -1, (z1 + ROAD_END + 30) / 2), (60, 2, ROAD_END + 30 - z1), g, tag="GrassFloor"),
            box("StreamBed", (0, -STREAM_DEPTH - 0.2, STREAM_Z), (60, 0.4, STREAM_W), "#2a2a22", tag="GroundFloor")]
    kids += [box(f"Bank{i}", (0, -STREAM_DEPTH / 2, STREAM_Z + s * (STREAM_W / 2 - 0.02)), (60, STREAM_DEPTH, 0.04), "#3b3326",
                 solid=False) for i, s in enumerate((-1, 1))]
    m = "#2e4228"
    kids += [part("FarWest", "Plane", (-80, -0.02, 50), (100, 1, 220), m, solid=False),
             part("FarEast", "Plane", (80, -0.02, 50), (100, 1, 220), m, solid=False),
             part("FarNorth", "Plane", (0, -0.02, ROAD_END + 80), (60, 1, 100), m, solid=False)]
    bounds = [("West", (-28, 2, 50), (1, 5, 160)), ("East", (28, 2, 50), (1, 5, 160)),
              ("South", (0, 2, -24), (60, 5, 1)), ("North", (0, 2, ROAD_END + 14), (60, 5, 1))]
    # Drawn where the scene is looked at in a viewer; hidden in play, their colliders kept.
    kids += [{"name": f"Bound{n}", "position": r3(p), "scale": r3(s),
              "components": [{"type": "MeshRenderer", "mesh": "Box"}, {"type": "Material", "color": "#ff00ff80"},
                             {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "MeshRendOff"}]} for n, p, s in bounds]
    return group("Ground", kids)


def road():
    z0, z1 = STREAM_Z - STREAM_W / 2, STREAM_Z + STREAM_W / 2
    kids = [path_segment("RoadSouth", (0, -24), (0, z0 - 1.5), width=4.0, color="#5e5446", tag="GroundFloor"),
            path_segment("RoadNorth", (0, z1 + 1.5), (0, ROAD_END + 12), width=4.0, color="#5e5446", tag="GroundFloor")]
    # The road's plank bridge over the stream, rails on both sides.
    kids += [box("BridgeDeck", (0, 0.03, STREAM_Z), (3.6, 0.12, STREAM_W + 1.2), P.WOOD, tag="WoodFloor")]
    kids += [box(f"BridgePlank{i}", (0, 0.095, z0 - 0.5 + i * 0.33), (3.62, 0.012, 0.26), P.WOOD_DARK, solid=False)
             for i in range(16)]
    kids += [box(f"BridgeRail{s}", (s * 1.8, 0.9, STREAM_Z), (0.06, 0.06, STREAM_W + 1.2), P.WOOD, solid=False) for s in (-1, 1)]
    kids += [box(f"BridgePost{i}{s}", (s * 1.8, 0.45, STREAM_Z + d), (0.1, 0.9, 0.1), P.WOOD_DARK, solid=False)
             for i, d in enumerate((-2.5, 0, 2.5)) for s in (-1, 1)]
    # Telegraph poles along the east side, a wire between them.
    for i, z in enumerate(range(-8, int(ROAD_END), 16)):
        kids += [cyl(f"Pole{i}", (3.4, 3.0, z), 0.22, 6.0, "#4a3a2a"),
                 box(f"PoleArm{i}", (3.4, 5.6, z), (1.2, 0.1, 0.1), "#4a3a2a", solid=False)]
    kids.append(box("Wire", (3.4, 5.5, (ROAD_END - 8) / 2 - 4), (0.02, 0.02, ROAD_END), "#1a1a1a", solid=False))
    return group("Road", kids)


def fences():
    # The fence the player runs along: the west side of the road, from the wreck to the stream
    # and on to the gate.
    z0, z1 = STREAM_Z - STREAM_W / 2, STREAM_Z + STREAM_W / 2
    return group("Fence", fence_line("W", (-3.2, -6.0), (-3.2, HUT[1] - 4.0)) + fence_line("WN", (-3.2, HUT[1] + 4.0), (-3.2, z0 - 1.0)) +
                 fence_line("WFar", (-3.2, z1 + 1.0), (-3.2, ROAD_END - 4.0)))


def wreck():
    # Where the car came to rest: nose in the ditch, the broken gate of the grounds under it,
    # smoke going up.
    smoke = [part(f"Smoke{i}", "Sphere", (1.4 + 0.3 * i, 1.4 + 0.8 * i, -8.2 - 0.3 * i), (0.7 + 0.35 * i, 0.6 + 0.3 * i, 0.7 + 0.35 * i),
                  "#5a5a6060", solid=False) for i in range(4)]
    return group("Wreck", [
        inst("Car", P_tpl("car"), (1.2, 0.35, -9.0), rot=(8, 160, -12)),
        box("GateLeft", (-0.9, 0.15, -6.6), (2.2, 0.08, 1.4), "#3a3c40", rot=(0, 20, 4), solid=False),
        box("GateRight", (2.6, 0.6, -6.0), (2.0, 1.4, 0.08), "#3a3c40", rot=(70, 10, 30), solid=False),
        box("PostL", (-2.6, 1.0, -7.5), (0.4, 2.0, 0.4), "#6a6660"),
        box("PostR", (3.0, 1.0, -7.5), (0.4, 2.0, 0.4), "#6a6660"),
        point_light("Fire", (1.4, 1.3, -7.4), color="#ff8a3a", intensity=1.6, rng=6),
        {"name": "Hiss", "position": [1.2, 1.0, -8.0],
         "components": [{"type": "AudioSource", "clip": "magnet_hum", "loop": True, "playOnAwake": True, "spatialBlend": 1,
                         "volume": 0.25, "pitch": 2.2}]},
    ] + smoke)


def hut():
    # A roadside hut with an open side and a locker to hide in.
    hx, hz = HUT
    w, d, h = 4.0, 4.0, 2.6
    kids = [box("Floor", (hx, 0.05, hz), (w, 0.1, d), "#5e4530", tag="WoodFloor"),
            box("Back", (hx - w / 2 + 0.06, h / 2, hz), (0.12, h, d), P.PLANK),
            box("SideN", (hx, h / 2, hz + d / 2 - 0.06), (w, h, 0.12), P.PLANK),
            box("SideS", (hx, h / 2, hz - d / 2 + 0.06), (w, h, 0.12), P.PLANK),
            box("Roof", (hx, h + 0.1, hz), (w + 0.6, 0.12, d + 0.6), P.ROOF_SLATE, rot=(0, 0, -6), solid=False),
            box("Bench", (hx + 0.4, 0.45, hz - 1.4), (1.6, 0.08, 0.5), P.WOOD_LIGHT),
            C.collectable(20, (hx + 0.8, 0.49, hz - 1.4), rot=(0, 90, 0)),
            inst("Barrel", U.tpl("barrel"), (hx - 1.4, 0, hz - 1.4)),
            U.bulb("Bulb", (hx, 2.3, hz), intensity=1.3, rng=6)]
    kids += hiding_wardrobe((hx - 1.45, 0, hz + 0.9), 90, parent="Hut")
    return group("Hut", kids)


def shelter():
    # The bus shelter by the road, its timetable long out of date, with a tall locker.
    sx, sz = SHELTER
    kids = [box("Roof", (sx + 0.4, 2.5, sz), (1.8, 0.1, 3.4), "#5a6a7a", solid=False),
            box("Back", (sx + 1.3, 1.25, sz), (0.1, 2.5, 3.4), "#7a8a9a"),
            box("PostS", (sx - 0.45, 1.25, sz - 1.65), (0.08, 2.5, 0.08), "#3a3c40"),
            box("PostN", (sx - 0.45, 1.25, sz + 1.65), (0.08, 2.5, 0.08), "#3a3c40"),
            box("Seat", (sx + 1.0, 0.45, sz - 0.6), (0.4, 0.06, 1.6), P.WOOD_LIGHT),
            C.collectable(21, (sx + 1.0, 0.48, sz - 1.1), rot=(0, -90, 0)),
            box("Timetable", (sx + 1.24, 1.5, sz - 0.6), (0.02, 0.6, 0.45), "#e8e0c8", solid=False),
            cyl("Sign", (sx - 0.5, 1.4, sz - 2.2), 0.06, 2.8, "#3a3c40"),
            cyl("SignDisc", (sx - 0.5, 2.9, sz - 2.2), 0.5, 0.04, "#e0c040", rot=(0, 0, 90), solid=False),
            point_light("Light", (sx + 0.4, 2.3, sz), color="#d8e0ff", intensity=1.4, rng=7)]
    kids += hiding_wardrobe((sx + 0.85, 0, sz + 1.05), -90, parent="Shelter")
    return group("Shelter", kids)


def shrine():
    # An old stone duck on a plinth behind the hut, in a ring of stones that glow: the way
    # to the duck arena, a detour that leaves the story where it is.
    x, z = SHRINE
    ring = [box(f"Stone{i}", (x + 2.4 * math.sin(i * math.pi / 4), 0.4, z + 2.4 * math.cos(i * math.pi / 4)), (0.5, 0.8, 0.5),
                "#5a5a66", emissive="#1a1030", rot=(0, i * 45, 0)) for i in range(8) if i != 2]
    duck = [stone_vorgo((x, 1.0, z), 90), box("Plinth", (x, 0.5, z), (1.2, 1.0, 1.4), "#6a6a70")]
    # Inside the ring the stone head turns to follow the player, slowly, and back when he leaves.
    watch = {"name": "Watch", "layer": 2, "position": r3((x + 0.6, 1.5, z)),
             "components": [{"type": "VorgoHeadLimiter", "RigWeight": "Shrine/Statue/Body/HeadPivot", "SpeedRotate": 1.2},
                            trigger((5.6, 3.0, 5.6))]}
    return group("Shrine", ring + duck + [watch,
        part("Glow", "Cylinder", (x + 1.6, 0.02, z), (1.6, 0.02, 1.6), "#a07030", emissive="#603808", solid=False),
        point_light("Light", (x + 1.6, 1.4, z), color="#ffc060", intensity=2.0, rng=7),
        {"name": "BonusPortal", "position": r3((x + 1.6, 1.1, z)),
         "components": [{"type": "LevelPortal", "LevelManager": 9, "PortalIndex": 1, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                        trigger((1.6, 2.2, 1.6))]}])


def stone_vorgo(pos, yaw):
    """Vorgo in stone, from his own looks: his head's parts regrouped under a pivot at the
    neck, whose look-at constraint (weight 0 at rest) lets the head follow the player."""
    body = json.loads(json.dumps(vorgo_body()))
    stone = {"Beak": "#8a8070", "EyeLeft": "#2a1a1a", "EyeRight": "#2a1a1a"}
    head_parts = ("Head", "Beak", "EyeLeft", "EyeRight")
    neck = [0, 1.55, 0.25]
    head = []
    for part_ in list(body["children"]):
        for c in part_.get("components", []):
            if c["type"] == "Material":
                c["color"] = stone.get(part_["name"], "#8a8a90")
                if part_["name"].startswith("Eye"):
                    c["emissive"] = "#501010"
        if part_["name"] in head_parts:
            body["children"].remove(part_)
            part_["position"] = [round(a - b, 4) for a, b in zip(part_["position"], neck)]
            head.append(part_)
    body["children"].append({"name": "HeadPivot", "position": neck,
                             "components": [{"type": "LookAtConstraint", "target": PLAYER, "weight": 0, "maxAngle": 75,
                                             "targetOffset": [0, 0.7, 0]}],
                             "children": head})
    return {"name": "Statue", "position": r3(pos), "rotation": [0, yaw, 0], "children": [body]}


def final_gate():
    # Two stone gateposts with the gate standing open; the town's lights beyond.
    z = ROAD_END
    kids = [box("PostW", (-2.6, 1.4, z), (0.6, 2.8, 0.6), "#7a766e"), box("PostE", (2.6, 1.4, z), (0.6, 2.8, 0.6), "#7a766e"),
            part("CapW", "Sphere", (-2.6, 3.0, z), (0.6, 0.5, 0.6), "#7a766e", solid=False),
            part("CapE", "Sphere", (2.6, 3.0, z), (0.6, 0.5, 0.6), "#7a766e", solid=False),
            box("LeafW", (-3.3, 1.0, z + 1.1), (0.08, 1.6, 2.0), "#2e3034", rot=(0, -15, 0)),
            box("LeafE", (3.3, 1.0, z + 1.1), (0.08, 1.6, 2.0), "#2e3034", rot=(0, 15, 0)),
            point_light("LampW", (-2.6, 3.4, z - 0.4), color="#ffcf80", intensity=1.8, rng=8),
            point_light("LampE", (2.6, 3.4, z - 0.4), color="#ffcf80", intensity=1.8, rng=8)]
    kids += fence_line("WallW", (-20.0, z), (-2.9, z)) + fence_line("WallE", (2.9, z), (20.0, z))
    # Windows of the town, far off across the fields.
    rng = random.Random(21)
    for i in range(14):
        x, dz = rng.uniform(-40, 40), rng.uniform(60, 90)
        kids.append(box(f"Window{i}", (x, rng.uniform(1.0, 6.0), z + dz), (rng.uniform(0.6, 1.4), 0.7, 0.1), "#ffd080",
                        emissive="#ffb040", unlit=True, solid=False))
    return group("FinalGate", kids)


def vorgo_body():
    with open(os.path.join(CONTENT, "templates/vorgo/vorgo.json")) as f:
        doc = json.load(f)
    return next(c for c in doc["children"] if c["name"] == "Body")


def ending_ui():
    E = TL.ENDING

    def label(name, texts, y, size, height, color="#f3e9d2", align="MiddleCenter"):
        return {"name": name, "layer": 5,
                "components": [{"type": "RectTransform", "anchoredPosition": [0, y], "sizeDelta": [900, height]},
                               {"type": "Text", "text": texts[0], "fontSize": size, "color": color, "alignment": align},
                               dict({"type": "Localisation"}, **T.localised(texts))]}
    stops = [{"name": f"Stop{n}", "components": [{"type": "ObjOff", "Obj": obj, "TimerMin": 0, "TimerMax": 0}]}
             for n, obj in (("Vorgo", "AIThirdPersonController"), ("Player", PLAYER), ("Controls", "PlayerUI"),
                            ("Pause", "LevelUI/PauseButton"), ("Album", "LevelUI/AlbumButton"), ("Music", "LevelMusic"),
                            ("Chase", "ChaseMusic"), ("Lines", "StoryUI"))]
    starts = [{"name": f"Start{n}", "components": [{"type": "ObjStarter", "Obj": obj}]}
              for n, obj in (("Camera", "EndingView"), ("Music", "EndingMusic"))]
    # A minute after the panel, the game goes back to the menu by itself.
    back = {"name": "BackToMenu", "active": False, "components": [{"type": "MenuStarter"}]}
    # The end of the story is a place for an advert, shown over the panel.
    advert = {"name": "Advert", "components": [{"type": "AdStarter", "mainManager": "GameManager"}]}
    timer = {"parameters": {}, "default": "Credits",
             "states": [{"name": "Credits", "clip": {"length": 60.0, "tracks": [
                 {"path": "BackToMenu", "property": "active", "keys": [[0, False], [60.0, True]]}]}}]}
    panel = {"name": "EndingPanel", "active": False, "layer": 5,
             "components": [full_rect(), {"type": "Image", "color": "#0b1222b8"}, {"type": "Animator", "controller": timer}],
             "children": [label("Title", E["title"], 220, 64, 90, "#ffd08a"),
                          label("Text", E["text"], 110, 30, 120),
                          label("Credits", E["credits"], -60, 26, 200, "#c8c0b0"),
                          {"name": "ToMenu", "template": "templates/ui/button.json",
                           "components": [{"type": "RectTransform", "anchoredPosition": [0, -230], "sizeDelta": [360, 64]},
                                          {"type": "Button", "onClick": [{"target": "GameManager", "call": "GameManager.ToMenu"}]}],
                           "edits": {"Label": text_edits(E["menu"])}},
                          back, advert] + stops + starts}
    return {"name": "EndingUI", "layer": 5,
            "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                         "sortingOrder": 6}],
            "children": [panel]}


def ending_view():
    # What the ending shows behind its panel: the gate from the town's side, Vorgo standing
    # in it quacking after the player.
    z = ROAD_END
    figure = {"name": "Vorgo", "position": [0, 0, z - 1.0], "rotation": [0, 0, 0],
              "components": [{"type": "Animator", "controller": "anim/escape_vorgo.json"}], "children": [vorgo_body()]}
    cam = {"name": "Camera", "position": [0.8, 1.7, z + 7.0], "rotation": [4, 184, 0],
           "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 120, "depth": 2,
                          "backgroundColor": FOG}, {"type": "AudioListener"}]}
    quack = {"name": "Quack", "position": [0, 1.8, z - 1.0],
             "components": [{"type": "AudioSource", "clip": "quack_double", "playOnAwake": True, "spatialBlend": 0.3}]}
    one_camera = {"name": "OneCamera", "components": [{"type": "CameraSingleRender",
                                                        "PlayerCam": f"{PLAYER}/FirstPersonCharacter/MainCamera"}]}
    return {"name": "EndingView", "active": False, "children": [figure, cam, quack, one_camera]}


def vorgo_at_gate_controller():
    # He hops on the spot and flaps, then stands, head down.
    flap = lambda t0: [[t0, [0, 0, 0]], [t0 + 0.25, [0, 0, -70]], [t0 + 0.5, [0, 0, 0]]]
    return {"parameters": {}, "default": "Angry",
            "states": [{"name": "Angry", "clip": {"length": 3.0, "tracks": [
                {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.3, [0, 0.25, 0]], [0.6, [0, 0, 0]],
                                                                  [0.9, [0, 0.2, 0]], [1.2, [0, 0, 0]]]},
                {"path": "Body/WingLeft", "property": "rotation", "keys": flap(0) + flap(0.6)},
                {"path": "Body/WingRight", "property": "rotation", "keys": [[t, [0, 0, -v[2]]] for t, v in flap(0) + flap(0.6)]}]},
                        "transitions": [{"to": "Sulk", "exitTime": 1}]},
                       {"name": "Sulk", "clip": {"length": 1.0, "tracks": [
                           {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [1.0, [12, 0, 0]]]}]}}]}


def live_wire():
    """A telegraph pole down in the field east of the road, its wire still live: walking into
    it, the wire takes the player and the level starts again at once (a Restarter, switched
    on by the shock's clip). Sparks and a crackle give it away, and a line warns."""
    x0, z0, x1, z1 = 6.0, 50.0, 14.0, 53.0
    flicker = {"length": 0.6, "tracks": [keys("Spark", "Light.intensity", (0, 0.4), (0.1, 2.6), (0.15, 0.3), (0.4, 1.8), (0.45, 0.2)),
                                         keys("Spark/Glow", "active", (0, True), (0.15, False), (0.4, True), (0.45, False))]}
    shock = {"length": 0.5, "tracks": [keys("Flash", "active", (0, True)),
                                       keys("Flash", "Image.color", (0, [1, 1, 0.9, 0]), (0.1, [1, 1, 0.9, 1]), (0.5, [1, 1, 1, 1])),
                                       keys("Zap", "active", (0, True)), keys("Restart", "active", (0, False), (0.45, True))]}
    controller = {"parameters": {"Do": "trigger"}, "default": "Live",
                  "states": [{"name": "Live", "loop": True, "clip": flicker,
                              "transitions": [{"to": "Shock", "when": [{"trigger": "Do"}]}]},
                             {"name": "Shock", "clip": shock}]}
    dx, dz = x1 - x0, z1 - z0
    length, yaw = math.hypot(dx, dz), math.degrees(math.atan2(dx, dz))
    mid = ((x0 + x1) / 2, (z0 + z1) / 2)
    return [group("FallenPole", [cyl("Pole", (x1 + 2.6, 0.25, z1 + 0.8), 0.22, 6.0, "#4a3a2a", rot=(0, 0, 80)),
                                 box("Stump", (x1 + 5.4, 0.3, z1 + 1.3), (0.3, 0.6, 0.3), "#4a3a2a")]),
            {"name": "LiveWire", "layer": 2, "position": r3((mid[0], 0, mid[1])), "rotation": [0, round(yaw, 2), 0],
             # Walking into it (the view at its height) sets it off; a ViewInteraction, at once.
             "components": [{"type": "ViewInteraction", "Delay": 0}, trigger((0.9, 2.6, length), (0, 1.3, 0)),
                            {"type": "Animator", "controller": controller}],
             "children": [box("Wire", (0, 0.08, 0), (0.03, 0.03, length), "#1a1a1a", rot=(2, 0, 0), solid=False),
                          {"name": "Spark", "position": [0, 0.2, -length / 2 + 0.4],
                           "components": [{"type": "Light", "lightType": "Point", "color": "#a0c8ff", "intensity": 1.0, "range": 5}],
                           "children": [part("Glow", "Sphere", (0, 0, 0), (0.12, 0.12, 0.12), "#d8ecff", unlit=True, solid=False)]},
                          {"name": "Crackle", "position": [0, 0.3, -length / 2 + 0.4],
                           "components": [{"type": "AudioSource", "clip": "magnet_hum", "loop": True, "playOnAwake": True,
                                           "spatialBlend": 1, "volume": 0.4, "pitch": 3.0, "maxDistance": 12}]},
                          {"name": "Flash", "active": False, "layer": 5,
                           "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                                        "sortingOrder": 7},
                                          {"type": "Image", "color": "#ffffff00", "raycastTarget": False}]},
                          {"name": "Zap", "active": False,
                           "components": [{"type": "AudioSource", "clip": "car_crash", "playOnAwake": True, "spatialBlend": 0.2, "pitch": 2.0}]},
                          {"name": "Restart", "active": False, "components": [{"type": "Restarter"}]}]}]


def coming_to():
    # The player comes to after the crash: the view opens from black, and on a touch screen
    # the joystick is given back once it has (the look works at once).
    opening = {"length": 2.5, "tracks": [keys("Eyes", "Image.color", (0, [0, 0, 0, 1]), (0.4, [0, 0, 0, 1]), (1.0, [0, 0, 0, 0.4]),
                                              (1.3, [0, 0, 0, 0.8]), (2.2, [0, 0, 0, 0])),
                                         keys("Eyes", "active", (0, True), (2.3, False)),
                                         keys("", "JoystickUpper.Activated", (0, False), (2.0, True))]}
    return {"name": "ComingTo",
            "components": [{"type": "JoystickUpper", "Joystick": "PlayerUI/Controls/JoystickArea"},
                           {"type": "Animator", "controller": {"parameters": {}, "default": "Open",
                                                               "states": [{"name": "Open", "clip": opening}]}}],
            "children": [{"name": "Eyes", "layer": 5,
                          "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                                       "sortingOrder": 5},
                                         {"type": "Image", "color": "#000000ff", "raycastTarget": False}]}]}


def keys(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": [[t, v] for t, v in pairs]}


def chase_vorgo():
    # He comes out of the dark behind the wreck and runs up the road: his fastest, and a
    # long way before he gives up.
    route = [(0.0, -19.0), (0.0, 20.0), (-1.0, 45.0), (1.0, 72.0), (0.0, 95.0), (0.0, 106.0)]
    v = vorgo(route, (0.0, 0.05, -19.0), chase_distance=24)
    v["rotation"] = [0, 0, 0]
    v["components"][0].update({"FastestSpeed": 3.2, "ChaseSpeed": 5.7, "LevelMusic": "LevelMusic", "ChaseMusic": "ChaseMusic"})
    return [group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]), v]


def stream():
    z = STREAM_Z
    return group("Stream", [
        part("Surface", "Plane", (0, -0.6, z), (60, 1, STREAM_W), "#2a4a68d8", emissive="#061222", solid=False),
        {"name": "Water", "tag": "Water", "layer": 2, "position": r3((0, -0.6, z)),
         "components": [trigger((60, STREAM_DEPTH - 0.4, STREAM_W), (0, -(STREAM_DEPTH - 0.4) / 2, 0))]},
        checkpoint_teleporter((0, -STREAM_DEPTH + 0.3, z), (60, 0.5, STREAM_W))] +
        [cyl(f"Reed{i}", (x, -0.3 + h / 2, z + s * (STREAM_W / 2 + 0.2)), 0.05, h, "#5a6a3a", solid=False)
         for i, (x, s, h) in enumerate([(-6, 1, 1.0), (-4.5, -1, 0.8), (5, 1, 1.2), (7.5, -1, 0.9), (-12, 1, 1.1), (11, -1, 1.0)])])


def escape():
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1"],
        {},
        # By the wreck, looking up the road; by the shrine (back from the duck arena).
        [spawn("SpawnPoint0", (0.0, 1.0, -3.0), 0), spawn("SpawnPoint1", (SHRINE[0] + 3.6, 1.0, SHRINE[1]), 90)],
        (0.0, 1.0, -3.0), (0, 0, 0), FOG, [LOSE_PLAYER])
    objs.append(moon(yaw=25, pitch=30, intensity=0.8))   # from behind the player going north
    objs += [ground(), road(), fences(), wreck(), hut(), shelter(), shrine(), final_gate(), stream(), ending_view(), ending_ui()]
    keep_out = [(-4, -16, 4, ROAD_END + 14), (HUT[0] - 3, HUT[1] - 3, HUT[0] + 3, HUT[1] + 3),
                (SHELTER[0] - 2, SHELTER[1] - 3, SHELTER[0] + 3, SHELTER[1] + 3), (SHRINE[0] - 4, SHRINE[1] - 4, SHRINE[0] + 5, SHRINE[1] + 4),
                (-30, STREAM_Z - 3, 30, STREAM_Z + 3), (-30, ROAD_END - 2, 30, ROAD_END + 14), (5, 48, 22, 56)]
    rng = random.Random(13)
    objs.append(group("Trees", trees(rng, keep_out, 46, (-26, 26), (-14, ROAD_END + 10), "Tree")))
    objs.append(group("Checkpoints", [checkpoint("BeforeStream", (0, 0, STREAM_Z - 6.0), 0, (4.5, 2.5, 1.5)),
                                      checkpoint("AfterStream", (0, 0, STREAM_Z + 6.0), 0, (4.5, 2.5, 1.5))]))
    # Past the gate: the end of the story.
    objs.append({"name": "Ending", "position": r3((0, 1.2, ROAD_END + 2.0)),
                 "components": [{"type": "Ending", "EndingPanel": "EndingUI/EndingPanel"}, trigger((5.0, 2.4, 1.5))]})
    objs += chase_vorgo() + live_wire()
    objs.append(coming_to())
    objs += story_bits(
        remarks=[("RoadSign", "road_sign", (2.8, 0, 28.0), (1.0, 2.4, 1.0), (0, 1.2, 0), None),
                 ("Wreck", "wreck", (1.2, 0, -9.0), (2.6, 1.8, 4.8), (0, 0.9, 0), (0, 160, 0))],
        lines=[("EscapeLine", "escape", (0, 1.5, -1.0), (4.0, 2.6, 2.0), 2.4),
               ("WireLine", "wire", (4.2, 1.5, 51.5), (2.0, 2.6, 6.0), 0.1),
               ("GateLine", "gate", (0, 1.5, ROAD_END - 14.0), (4.0, 2.6, 2.0), 0.2)])
    objs.append(group("RoadSignPost", [C.collectable(22, (2.9, 0.0, 27.55), rot=(0, -60, 0)),
                                       cyl("Post", (2.8, 1.1, 28.0), 0.08, 2.2, "#3a3c40"),
                                       box("Board", (2.8, 2.1, 28.0), (0.06, 0.5, 1.1), "#e8e0c8", solid=False),
                                       box("Arrow", (2.77, 2.1, 28.0), (0.02, 0.14, 0.8), "#202020", solid=False)]))
    objs += [{"name": "LevelMusic", "components": [
                 {"type": "AudioSource", "clip": "music_escape", "loop": True, "playOnAwake": True, "volume": 0.45},
                 {"type": "VolumeControler", "Volume": 0.45}]},
             {"name": "ChaseMusic", "active": False, "components": [
                 {"type": "AudioSource", "clip": "music_chase", "loop": True, "playOnAwake": True, "volume": 0.8},
                 {"type": "VolumeControler", "Volume": 0.8}]},
             {"name": "EndingMusic", "active": False, "components": [
                 {"type": "AudioSource", "clip": "music_ending", "loop": True, "playOnAwake": True, "volume": 0.6}]}]
    objs += C.album(objs)  # last: it lists the collectables lying in the scene

    return {"settings": {"ambient": "#465176ff", "fog": {"on": True, "color": FOG + "ff", "start": 14, "end": 70},
                         "navigation": nav_settings(0.3)},
            "objects": objs}


def write_all():
    write("anim/escape_vorgo.json", vorgo_at_gate_controller())
    write("scenes/Escape.json", escape())


if __name__ == "__main__":
    U.write_props()
    write_all()
    print("written")
