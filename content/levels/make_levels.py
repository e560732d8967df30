#!/usr/bin/env python3
# Writes the prop templates and the story scenes "Shed and Area" and "House1Floor".
# Edit here and run again (python3 content/levels/make_levels.py); the JSON is generated.
import math
import random

import props as P
import texts as T
from parts import box, cyl, part, group, inst, point_light, trigger, write, r3

PLAYER = "FPSController"
BUTTON = "PlayerUI/InteractiveControls/ActionButton"
HINT_LOCKED = "LevelUI/Hints/Locked"


def tpl(name):
    return f"templates/props/{name}.json"


# ---------------------------------------------------------------- shared pieces

def hud_edits():
    def click(*calls):
        return [{"type": "Button", "onClick": [{"target": "GameManager", "call": c} for c in calls]}]
    return {"PauseButton": click("GameManager.Pause"),
            "PauseMenu/Resume": click("GameManager.Resume"),
            "PauseMenu/Restart": click("GameManager.Resume", "GameManager.Restart"),
            "PauseMenu/ToMenu": click("GameManager.ToMenu"),
            "LosePanel/Restart": click("GameManager.Restart"),
            "LosePanel/ToMenu": click("GameManager.ToMenu")}


def full_rect():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def game_manager(spawns, world_objects):
    # The portal's "Do" fades the screen to black through the child "Fade".
    return {"name": "GameManager", "tag": "GameManager",
            "components": [
                full_rect(),
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 4},
                {"type": "GameManager", "pauseMenu": "LevelUI/PauseMenu", "Loading": "LevelUI/Loading",
                 "Controls": "PlayerUI/Controls", "SpawnPoint": spawns},
                dict({"type": "SaveWorldCondition"}, **world_objects),
                {"type": "Animator", "controller": "anim/game_manager.json"}],
            "children": [{"name": "Fade", "active": False,
                          "components": [full_rect(), {"type": "Image", "color": "#00000000", "raycastTarget": False}]}]}


def player_rig(pos, rot, fog, extra=()):
    return {"name": PLAYER, "template": "templates/player/fps_controller.json", "position": r3(pos), "rotation": r3(rot),
            "components": [{"type": "FirstPersonController", "PcControls": True}] + list(extra),
            "edits": {"FirstPersonCharacter/MainCamera": [
                {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 160, "backgroundColor": fog}]}}


def common_objects(spawns, world_objects, spawn_objects, player_pos, player_rot, fog, rig_extra=()):
    return [game_manager(spawns, world_objects),
            {"name": "LevelUI", "template": "templates/ui/level_hud.json", "edits": hud_edits()},
            {"name": "AdController", "template": "templates/ad_controller.json"},
            group("SpawnPoints", spawn_objects),
            player_rig(player_pos, player_rot, fog, rig_extra),
            {"name": "PlayerUI", "template": "templates/ui/touch_controls.json"}]


def spawn(name, pos, yaw):
    return {"name": name, "position": r3(pos), "rotation": [0, yaw, 0]}


def nav_settings(cell):
    # A person-sized walker (Vorgo included); fine cells indoors so that the 1.4 m doors
    # stay open after the walls are widened by the walker's radius.
    return {"agentHeight": 1.9, "agentRadius": 0.35, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
            "cellSize": cell, "cellHeight": 0.1}


def sound_template(clip):
    # A one-shot: plays where it is spawned, switches itself off when done and is
    # removed a little later (the clips are under a second).
    return {"name": clip, "components": [{"type": "AudioSource", "clip": clip, "playOnAwake": True, "spatialBlend": 1},
                                         {"type": "SoundEnder", "SelfSound": True},
                                         {"type": "ObjDestroyer", "TimeToDestroy": 2}]}


PICKUP_SOUND = "templates/sfx/pickup.json"
DOOR_SOUND = "templates/sfx/door_open.json"


def pickup(name, pos, model, doors=(), size=(0.8, 0.8, 0.8), rot=None):
    o = {"name": name, "position": r3(pos),
         "components": [{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON, "Door": list(doors),
                         "PickUpSound": PICKUP_SOUND},
                        trigger(size)],
         "children": [inst("Model", tpl(model))]}
    if rot:
        o["rotation"] = r3(rot)
    return o


def checkpoint(name, pos, yaw, size=(4, 2.5, 1.5)):
    # On the ground: a teleporter puts the player 1.8 m above it. On "Ignore Raycast", so
    # that it does not block Vorgo's sight across the path.
    return {"name": name, "layer": 2, "position": r3((pos[0], 0, pos[2])), "rotation": [0, yaw, 0],
            "components": [{"type": "Checkpoints"}, trigger(size, (0, size[1] / 2, 0))]}


# ---------------------------------------------------------------- remarks, lines, notes
# The texts sit on the scene's "StoryUI" canvas: remark lines above the hints, the note
# panels in the middle of the view. The things they belong to carry a volume on "Ignore
# Raycast" that the view trigger enters.

STORY_UI = "StoryUI"
COMMENT_LINE = "templates/ui/comment_line.json"
NOTE_PANEL = "templates/ui/note_panel.json"


def text_edits(texts):
    return [{"type": "Text", "text": texts[0]}, dict({"type": "Localisation"}, **T.localised(texts))]


def story_ui(children):
    return {"name": STORY_UI, "layer": 5,
            "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                         "sortingOrder": 2}],
            "children": children}


def remark_line(key):
    # Hidden by its timed hint 5 s after each ask.
    return {"name": f"Remark_{key}", "template": COMMENT_LINE, "edits": {"Text": text_edits(T.REMARKS[key])}}


def timed_line(key, life=5):
    # A message: gone `life` seconds after it first shows.
    return {"name": f"Line_{key}", "template": COMMENT_LINE,
            "components": [{"type": "Chat", "ThisIsMessage": True, "chatSpeed": life}],
            "edits": {"Text": text_edits(T.LINES[key])}}


def note_panel(key, note_path):
    return {"name": f"Note_{key}", "template": NOTE_PANEL,
            "edits": {"Text": text_edits(T.NOTES[key]),
                      "Close": [{"type": "Button", "onClick": [{"target": note_path, "call": "Notes.HideNote"}]}]}}


def remark(name, key, pos, size, center=(0, 0, 0), rot=None):
    o = {"name": name, "layer": 2, "position": r3(pos),
         "components": [{"type": "Comments", "ActionButton": BUTTON, "Comment": f"{STORY_UI}/Remark_{key}"},
                        trigger(size, center)]}
    if rot:
        o["rotation"] = r3(rot)
    return o


def line_trigger(name, key, pos, size, delay, active=None):
    o = {"name": name, "layer": 2, "position": r3(pos),
         "components": [{"type": "Chat", "TimetDelay": delay, "MessageObj": f"{STORY_UI}/Line_{key}"}, trigger(size)]}
    if active is not None:
        o["active"] = active
    return o


def note(name, key, pos, yaw=0):
    # A sheet of paper lying on a table; its panel's close control is bound to it.
    return {"name": name, "layer": 2, "position": r3(pos), "rotation": [0, yaw, 0],
            "components": [{"type": "Notes", "ActionButton": BUTTON, "Note": f"{STORY_UI}/Note_{key}"},
                           trigger((0.9, 0.8, 0.9), (0, 0.2, 0))],
            "children": [box("Paper", (0, 0.004, 0), (0.22, 0.006, 0.3), "#efe6cf", solid=False),
                         box("Ink", (0, 0.008, 0.02), (0.15, 0.002, 0.18), "#8a8070", solid=False)]}


def story_bits(remarks=(), lines=(), notes=()):
    """The world objects and their StoryUI canvas: remarks as (name, key, pos, size, center, rot),
    lines as (name, key, pos, size, delay[, active]), notes as (path, key, pos, yaw) with path the
    note's own path under the group "Story"."""
    world, ui = [], []
    for name, key, pos, size, center, rot in remarks:
        world.append(remark(name, key, pos, size, center, rot))
        ui.append(remark_line(key))
    for name, key, pos, size, delay, *active in lines:
        world.append(line_trigger(name, key, pos, size, delay, *(active or [None])))
        ui.append(timed_line(key))
    for name, key, pos, yaw in notes:
        world.append(note(name, key, pos, yaw))
        ui.append(note_panel(key, f"Story/{name}"))
    return [group("Story", world), story_ui(ui)]


def black_screen_animation():
    return {"parameters": {}, "default": "Idle",
            "states": [{"name": "Idle"},
                       {"name": "BlackScreen", "clip": {"tracks": [
                           {"property": "Image.color", "keys": [[0, [0, 0, 0, 1]], [0.6, [0, 0, 0, 1]], [1.4, [0, 0, 0, 0]]]}]}}]}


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


def moon(yaw=150, pitch=35, intensity=0.85):
    return {"name": "Moon", "rotation": [pitch, yaw, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": "#8ea6e0", "intensity": intensity}]}


# ---------------------------------------------------------------- Shed and Area

SHED = (-14.0, 0.0, -14.0)
HOUSE = (0.0, 0.0, 19.0)          # front wall at z = 13
DOOR_X = P.DOOR_X
LEAF_HALF = P.DOOR_W / 2 - 0.02   # hinge to the middle of a closed door's opening
GARAGE = (16.0, 0.0, 4.0)         # turned to face west, door at x = 12.5
GARDEN = (-14.0, 0.0, 6.5)        # 12 m by 9 m, gate in the south fence
POND = (-26.0, -18.0, -27.0, -21.0)  # x from, x to, z from, z to


def path_segment(name, a, b, width=1.4, color="#7a7468", tag="StoneFloor", lift=0.0):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return box(name, ((a[0] + b[0]) / 2, -0.03 + lift, (a[1] + b[1]) / 2), (width, 0.12, length + width * 0.5), color, rot=(0, yaw, 0),
               tag=tag)


def fence_line(prefix, a, b):
    """Fence sections from a to b (x, z), one every 3 m."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    n = max(1, round(length / 3))
    yaw = math.degrees(math.atan2(dz, dx)) * -1
    out = []
    for i in range(n):
        t = (i + 0.5) / n
        out.append(inst(f"{prefix}{i}", tpl("fence"), (a[0] + dx * t, 0, a[1] + dz * t), rot=(0, yaw, 0)))
    return out


def free(x, z, keep_out):
    return all(not (x0 - 1.5 < x < x1 + 1.5 and z0 - 1.5 < z < z1 + 1.5) for x0, z0, x1, z1 in keep_out)


def trees(rng, keep_out, count, x_range, z_range, prefix, ring=None):
    out = []
    tries = 0
    while len(out) < count and tries < count * 40:
        tries += 1
        x, z = rng.uniform(*x_range), rng.uniform(*z_range)
        if ring and max(abs(x), abs(z)) < ring:
            continue
        if not free(x, z, keep_out):
            continue
        if any((x - o["position"][0]) ** 2 + (z - o["position"][2]) ** 2 < 9 for o in out):
            continue
        kind = "tree_fir" if rng.random() < 0.65 else "tree_round"
        s = rng.uniform(0.8, 1.35)
        o = inst(f"{prefix}{len(out)}", tpl(kind), (x, 0, z), rot=(0, rng.uniform(0, 360), 0))
        o["scale"] = r3((s, s * rng.uniform(0.9, 1.2), s))
        out.append(o)
    return out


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
        {"ShedWakeUpScene": "ShedWakeUpScene", "ShedDoor": "ShedDoor", "ShedTable": "ShedTable"},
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
    objs.append(inst("Car", tpl("car"), (GARAGE[0] + 0.3, 0, GARAGE[2]), rot=(0, -90, 0)))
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
        remarks=[("Car", "car", (GARAGE[0] + 0.3, 0, GARAGE[2]), (2.4, 1.8, 4.8), (0, 0.9, 0), (0, -90, 0)),
                 ("GarageDoor", "garage_door", (GARAGE[0] - 4.0, 0, GARAGE[2]), (1.0, 2.4, 4.2), (0, 1.2, 0), None),
                 ("MineDoor", "mine_door", (24, 0, 25), (2.2, 2.2, 1.2), (0, 1.1, -2.9), (0, mine_yaw, 0)),
                 ("Mailbox", "mailbox", (7.4, 0, -1.5), (1.0, 0.8, 1.0), (0, 1.2, 0), (0, -90, 0))],
        lines=[("WakeUpLine", "wake_up", (sx, 1.5, sz), (3.6, 2.6, 3.6), 0.6, False)])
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


# ---------------------------------------------------------------- House1Floor

def hiding_wardrobe(pos, yaw, volume_name="HideVolume", door_name="HideDoor", wardrobe_name="Wardrobe", parent=""):
    # A hollow wardrobe and its one door, hinged so that it swings out into the room;
    # closed on the player standing in the hide volume it hides him from Vorgo. `parent`
    # is the path of the group the three objects go into.
    w, h = 1.16, 2.0
    c, s_ = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    def at(lx, lz):
        return (pos[0] + lx * c + lz * s_, 0, pos[2] - lx * s_ + lz * c)
    volume_path = f"{parent}/{volume_name}" if parent else volume_name
    door = {"name": door_name, "position": r3(at(0.58, 0.42)), "rotation": r3((0, yaw - 180, 0)),
            "components": [{"type": "Doors", "Drobe": True, "HideTrigger": volume_path},
                           {"type": "Animator", "controller": "anim/door.json"},
                           # Reached from in front and from inside, looking out.
                           trigger((1.2, 2.2, 2.4), (w / 2, 1.1, -0.4))],
            "children": [group("Leaf", [
                box("Panel", (w / 2, h / 2 + 0.1, 0), (w, h, 0.04), P.WOOD, solid=False),
                part("Knob", "Sphere", (w - 0.08, 1.1, -0.04), (0.05, 0.05, 0.05), "#c9a24a", solid=False)])]}
    volume = {"name": volume_name, "layer": 2, "position": r3((pos[0], 1.0, pos[2])), "rotation": r3((0, yaw, 0)),
              "components": [{"type": "HideTrigger"}, trigger((1.0, 2.0, 0.7))]}
    return [inst(wardrobe_name, tpl("wardrobe_hollow"), pos, rot=(0, yaw, 0)), door, volume]


def vorgo(route, pos=(DOOR_X, 0.05, 23.6), chase_distance=9):
    # The spawner puts him at one of its points before the first frame. The house is
    # small: 9 m of lead ends a chase once its first 15 s are over (the player runs
    # faster than he does), and so does a wardrobe closed in time.
    return {"name": "AIThirdPersonController", "template": "templates/vorgo/vorgo.json",
            "position": r3(pos), "rotation": [0, 0, 0],
            "components": [{"type": "AICharacterControl", "Waypoints": [f"Waypoints/W{i}" for i in range(len(route))],
                            "LevelMusic": "LevelMusic", "ChaseMusic": "ChaseMusic", "ChaseDistance": chase_distance}]}


def waypoint(name, pos):
    # Triggers are on the "Ignore Raycast" layer, out of his sight's way.
    return {"name": name, "tag": "Waypoint", "layer": 2, "active": False, "position": r3(pos),
            "components": [trigger((1, 2, 1))]}


def stalk_zones(zones):
    # A zone's children are the route he takes once the player walks in.
    return group("StalkZones", [
        {"name": n, "tag": "StalkRadius", "layer": 2, "position": r3(p), "components": [{"type": "StalkZones"}, trigger(sz)],
         "children": [waypoint(f"Z{i}", (x - p[0], 1 - p[1], z - p[2])) for i, (x, z) in enumerate(ws)]}
        for n, p, sz, ws in zones])


def enemy_spawner(points, door):
    # Vorgo starts at a random one of `points`; `door` is where a release lets him in.
    return group("VorgoSpawns", [spawn(f"Spawn{i}", (x, 0.05, z), yaw) for i, (x, z, yaw) in enumerate(points)] +
                 [spawn("Door", (door[0], 0.05, door[1]) if len(door) == 3 else door[:3], door[-1])],
                 components=[{"type": "RegularEnemySpawner",
                              "SpawnPoints": [f"VorgoSpawns/Spawn{i}" for i in range(len(points))],
                              "DoorSpawnPoint": "VorgoSpawns/Door", "SaveWorldCond": "GameManager", "Inventory": PLAYER}])


def area_vorgo():
    # Vorgo roams the grounds from the first visit: a round of the yard, garden, porch,
    # garage and road; he stalks the player in the garden, by the porch and at the garage.
    # Outdoors there is room to run: 14 m of lead shakes him off.
    route = [(-10.0, -7.0), (-15.5, 4.5), (-6.0, 8.0), (3.0, 9.5), (10.0, 2.5), (6.5, -12.0), (-4.0, -17.0)]
    gx, _, gz = GARDEN
    zones = [("Garden", (gx, 1.5, gz), (12, 3, 9), [(gx - 4.5, gz - 2.8), (gx + 1.6, gz + 3.6), (gx + 4.8, gz - 0.5)]),
             ("Porch", (DOOR_X, 1.5, 8.5), (10, 3, 7), [(-5.0, 9.8), (3.5, 10.0), (DOOR_X, 5.5)]),
             ("GarageFront", (10.0, 1.5, 2.5), (8, 3, 10), [(10.5, 6.5), (9.5, -1.0), (15.5, 2.0)])]
    return [group("Waypoints", [waypoint(f"W{i}", (x, 1, z)) for i, (x, z) in enumerate(route)]),
            stalk_zones(zones),
            {"name": "VorgoSpot", "position": r3((20.0, 0, -20.0))},
            vorgo(route, (20.0, 0.05, -20.0), chase_distance=14),
            enemy_spawner([(20.0, -20.0, -40), (22.0, 17.0, 200), (14.0, -24.0, 0), (4.0, 9.5, 180)], (20.0, -20.0, -40))]


def music(clip="music_dusk", volume=0.5):
    # The chase music waits switched off; the brain fades one out and the other in.
    return [{"name": "LevelMusic", "components": [
                {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True, "volume": volume},
                {"type": "VolumeControler", "Volume": volume}]},
            {"name": "ChaseMusic", "active": False, "components": [
                {"type": "AudioSource", "clip": "music_chase", "loop": True, "playOnAwake": True, "volume": 0.8},
                {"type": "VolumeControler", "Volume": 0.8}]}]


def wall(name, kind, x, z, along_z=False):
    return inst(name, tpl(kind), (x, 0, z), rot=(0, 90, 0) if along_z else None)


WALL_KINDS = ("wall_panel", "wall_door", "wall_window")


def house_walls(front, back, west, east, hall_west, hall_east):
    """The house's 2 m wall modules, west to east and south to north: the outer walls
    (front z = 13, back z = 25, west x = -8, east x = 8) and the hall's two sides."""
    walls = []
    for row, z, kinds in (("Front", 13, front), ("Back", 25, back)):
        walls += [wall(f"{row}{i}", k, x, z) for i, (x, k) in enumerate(zip(range(-7, 8, 2), kinds))]
    for row, x, kinds in (("West", -8, west), ("East", 8, east), ("HallWest", -2, hall_west), ("HallEast", 2, hall_east)):
        walls += [wall(f"{row}{i}", k, x, z, True) for i, (z, k) in enumerate(zip(range(14, 25, 2), kinds))]
    return walls


def kitchen_drawer():
    # The counter by the stove: its drawer holds the crowbar, shown once it slides open
    # and then taken like any pickup; opened, the drawer stays open.
    crowbar = dict(pickup("CrowBar", (0, 0.68, 0.05), "crowbar", size=(0.8, 0.6, 0.8), rot=(0, 90, 0)), active=False)
    counter = P.counter_drawer(1.6, contents=[crowbar])
    counter.update(name="CounterB", position=[7.6, 0, 16.7], rotation=[0, -90, 0])
    counter["components"] += [{"type": "OpenSmn", "Filled": True, "Object": "Kitchen/CounterB/Drawer/CrowBar"},
                              trigger((1.2, 1.6, 1.0), (0, 1.1, 0.7))]
    return counter


def house_floor():
    fog = "#202838"
    objs = common_objects(
        ["SpawnPoints/SpawnPoint0", "SpawnPoints/SpawnPoint1"],
        {"ClosetFall": "Kitchen/ClosetFall", "ClosetExit": "Kitchen/ClosetExit",
         "OwnerRoomDoorClose": "OwnerRoom/DoorClosed", "OwnerRoomDoorOpen": "OwnerRoom/DoorOpen",
         "GarageKey": "Kitchen/GarageKey"},
        [spawn("SpawnPoint0", (DOOR_X, 1.0, 14.7), 0),
         # At the foot of the stairs, coming down from the upper floor.
         spawn("SpawnPoint1", (0.6, 1.0, 18.4), 180)],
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
        # The garage key, left on the kitchen table; once held it stays hidden here.
        {"name": "GarageKey", "template": "templates/items/garage_key.json", "position": [4.4, 0.78, 15.2],
         "components": [{"type": "Collectables", "Player": PLAYER, "ActionButton": BUTTON}]},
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
        box("CellarHatch", (5.5, 0.01, 23.3), (1.2, 0.02, 1.2), "#3a2a1e", solid=False),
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

    return {"settings": {"ambient": "#34364aff", "fog": {"on": True, "color": fog + "ff", "start": 8, "end": 40},
                         "navigation": nav_settings(0.1)},
            "objects": objs}


if __name__ == "__main__":
    P.all_props()
    write("anim/shed_wake_up.json", wake_up_animation())
    write("anim/black_screen.json", black_screen_animation())
    write(PICKUP_SOUND, sound_template("pickup"))
    write(DOOR_SOUND, sound_template("door_open"))
    write("scenes/Shed and Area.json", shed_and_area())
    write("scenes/House1Floor.json", house_floor())
    write("scenes/House2Floor.json", house_upper_floor())
    print("written")
