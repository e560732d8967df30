# Pieces that every story level shares: the level's game manager, HUD and rig, remarks,
# lines and notes, Vorgo with his route, zones and spawner, music, the house's walls.
import math
import random

import props as P
import texts as T
from parts import (SENS_SLIDER, box, cyl, group, inst, part, point_light, r3, settings_fields, settings_hud_edits,
                   trigger, write)

PLAYER = "FPSController"
# Caught: the capture's animation on the rig (the view turns to Vorgo, the hands come up,
# the screen goes dark) and the view trigger out of play until the level loads again.
LOSE_PLAYER = {"type": "LosePlayer", "AnimationObj": f"{PLAYER}/FirstPersonCharacter/Capture",
               "Player": f"{PLAYER}/FirstPersonCharacter/PlayerView"}
BUTTON = "PlayerUI/InteractiveControls/ActionButton"
HINT_LOCKED = "LevelUI/Hints/Locked"


def tpl(name):
    return f"templates/props/{name}.json"


# ---------------------------------------------------------------- shared pieces

def hud_edits():
    def click(*calls):
        return [{"type": "Button", "onClick": [{"target": "GameManager", "call": c} for c in calls]}]
    return dict({"PauseButton": click("GameManager.Pause"),
                 "PauseMenu/Resume": click("GameManager.Resume"),
                 "PauseMenu/Restart": click("GameManager.Resume", "GameManager.Restart"),
                 "PauseMenu/ToMenu": click("GameManager.ToMenu"),
                 "LosePanel/Restart": click("GameManager.Restart"),
                 "LosePanel/ToMenu": click("GameManager.ToMenu")}, **settings_hud_edits())


def full_rect():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def game_manager(spawns, world_objects):
    # The portal's "Do" fades the screen to black through the child "Fade".
    return {"name": "GameManager", "tag": "GameManager",
            "components": [
                full_rect(),
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 4},
                dict({"type": "GameManager", "pauseMenu": "LevelUI/PauseMenu", "Loading": "LevelUI/Loading",
                      "Controls": "PlayerUI/Controls", "SpawnPoint": spawns}, **settings_fields()),
                dict({"type": "SaveWorldCondition"}, **world_objects),
                {"type": "Animator", "controller": "anim/game_manager.json"}],
            "children": [{"name": "Fade", "active": False,
                          "components": [full_rect(), {"type": "Image", "color": "#00000000", "raycastTarget": False}]}]}


def player_rig(pos, rot, fog, extra=()):
    # A hurt hand carries nothing: the look-at ray says so with the HUD's hint.
    return {"name": PLAYER, "template": "templates/player/fps_controller.json", "position": r3(pos), "rotation": r3(rot),
            "components": [{"type": "FirstPersonController", "PcControls": True},
                           {"type": "ForCamRotate", "SliderSens": SENS_SLIDER},
                           {"type": "PlayerViewRay", "Hints": ["LevelUI/Hints/HandHurts"]}] + list(extra),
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


def sound_once(name, clip, pos, volume=1.0, spatial=0.6):
    # A sound object of a set piece, waiting switched off: each time a clip switches it on
    # it plays once and switches itself off again (SoundOffInGame).
    return {"name": name, "active": False, "position": r3(pos),
            "components": [{"type": "AudioSource", "clip": clip, "playOnAwake": False, "spatialBlend": spatial, "volume": volume},
                           {"type": "SoundOffInGame"}]}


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


# ---------------------------------------------------------------- short cutscenes
# An interaction that the player sets off with the action button and watches through the
# eyes of his double ("ScenePlayer", a child of the interaction's object, switched on by
# the clip); at the end he stands where the double stands. The levels' fog colour is the
# double camera's background.

def double(pos, yaw, pitch, fog):
    """The double, local to its interaction: its root where the rig's root will be (1 m
    over the floor), its camera where the rig's pivot is (0.7 m above)."""
    return {"name": "ScenePlayer", "active": False, "position": r3(pos), "rotation": [0, yaw, 0],
            "children": [{"name": "ScenePlayerCam", "position": [0, 0.7, 0], "rotation": [pitch, 0, 0],
                          "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 160,
                                          "depth": 1, "backgroundColor": fog},
                                         {"type": "AudioListener"}]}]}


def cutscene_controller(length, tracks, events=()):
    """Idle, then "Do" (the clip, with the double shown) on the trigger "Do", then "End"
    (the double hidden), where the interaction hands the player back."""
    shown = {"path": "ScenePlayer", "property": "active", "keys": [[0, True]]}
    hidden = {"path": "ScenePlayer", "property": "active", "keys": [[0, False]]}
    return {"parameters": {"Do": "trigger"}, "default": "Idle",
            "states": [{"name": "Idle", "transitions": [{"to": "Do", "when": [{"trigger": "Do"}]}]},
                       {"name": "Do", "clip": {"length": length, "tracks": [shown] + list(tracks), "events": list(events)},
                        "transitions": [{"to": "End", "exitTime": 1}]},
                       {"name": "End", "clip": {"tracks": [hidden]}}]}


def cutscene(path, **settings):
    """The InteractionObj of a cutscene on the object at `path` with its double."""
    return dict({"type": "InteractionObj", "Cutscene": True, "UI": "PlayerUI", "PlayerCam": f"{PLAYER}/FirstPersonCharacter",
                 "ScenePlayer": f"{path}/ScenePlayer", "ScenePlayerCam": f"{path}/ScenePlayer/ScenePlayerCam"}, **settings)


# ---------------------------------------------------------------- boards to pry off
BOARDS_HINT = "StoryUI/Remark_boards"


def pried_boards(name, pos, rot, width, height, volume, reveal=None, covered=()):
    """Boards nailed across an opening `width` by `height` (in the object's x and y, its
    face towards -z), which the crowbar pries off: a locked door (`Doors`) whose
    `Unlocker` clears it when the crowbar is held at load (a crowbar taken in the same
    scene marks it through the pickup's door list), answering with the boards' hint
    until then; the world condition's activator on the same object records the change
    when the crowbar is held (its name says which). Pried, the boards fly off, `reveal`
    is shown (a `TriggerAction`) and the object goes. `covered` are children shown while
    the boards are on (what they are nailed over). `volume` is (size, center)."""
    planks, flight = [], []
    for i, (y, tilt) in enumerate([(height * 0.25, 4), (height * 0.55, -7), (height * 0.82, 3)]):
        planks.append(box(f"Plank{i}", (0, y, -0.05), (width + 0.3, 0.16, 0.03), P.WOOD_LIGHT, rot=(0, 0, tilt), solid=False))
        flight += [{"path": f"Planks/Plank{i}", "property": "position",
                    "keys": [[0.1 * i, [0, y, -0.05]], [0.1 * i + 0.5, [(-1) ** i * 0.6, y * 0.4, -0.7]]]},
                   {"path": f"Planks/Plank{i}", "property": "rotation",
                    "keys": [[0.1 * i, [0, 0, tilt]], [0.1 * i + 0.5, [40, (-1) ** i * 70, tilt + 60]]]}]
    flight.append({"path": "", "property": "active", "keys": [[0, True], [0.95, False]]})
    events = [{"time": 0.9, "call": "TriggerAction.ActivateObj1"}] if reveal else []
    comps = [{"type": "Doors", "Locked": True, "Hint": BOARDS_HINT},
             {"type": "Unlocker", "CrowBar": True},
             {"type": "SaveWorldConditionActivator", "Player": PLAYER},
             {"type": "Animator", "controller": {
                 "parameters": {"Open": "trigger", "Close": "trigger"}, "default": "Nailed",
                 "states": [{"name": "Nailed", "transitions": [{"to": "Pried", "when": [{"trigger": "Open"}]}]},
                            {"name": "Pried", "clip": {"length": 1.0, "tracks": flight, "events": events}}]}},
             trigger(*volume)]
    if reveal:
        comps.append({"type": "TriggerAction", "Obj1": reveal})
    # The volume on "Ignore Raycast", out of Vorgo's sight; the planks block it.
    o = {"name": name, "layer": 2, "position": r3(pos), "rotation": r3(rot), "components": comps,
         "children": [group("Planks", planks, components=[{"type": "BoxCollider", "size": r3((width + 0.2, height, 0.12)),
                                                           "center": r3((0, height / 2, -0.05))}])] + list(covered)}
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


def story_bits(remarks=(), lines=(), notes=(), hints=(), panels=()):
    """The world objects and their StoryUI canvas: remarks as (name, key, pos, size, center, rot),
    lines as (name, key, pos, size, delay[, active]), notes as (path, key, pos, yaw) with path the
    note's own path under the group "Story". `hints` are remark keys whose line something else
    shows (a locked door's hint, an interaction's answer): "StoryUI/Remark_<key>". `panels` are
    the reading panels of notes placed elsewhere, as (key, the note's path)."""
    world, ui = [], [remark_line(key) for key in hints] + [note_panel(key, path) for key, path in panels]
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
    # Black while the player is moved, then clear; at the end the canvas switches itself
    # off (its BlackScreenOffer), until the next fall shows it again.
    return {"parameters": {}, "default": "Idle",
            "states": [{"name": "Idle"},
                       {"name": "BlackScreen", "clip": {"length": 1.45, "tracks": [
                           {"property": "Image.color", "keys": [[0, [0, 0, 0, 1]], [0.6, [0, 0, 0, 1]], [1.4, [0, 0, 0, 0]]]}],
                           "events": [{"time": 1.45, "call": "BlackScreenOffer.Off"}]}}]}


def checkpoint_teleporter(pos, size, name="Teleporter"):
    """A volume that sends the player back to the last checkpoint behind its black screen
    (the child "Canvas")."""
    return {"name": name, "position": r3(pos),
            "components": [{"type": "CheckpointTeleporter"}, trigger(size)],
            "children": [{"name": "Canvas", "active": False,
                          "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                       "matchWidthOrHeight": 0.5, "sortingOrder": 3},
                                         {"type": "Image", "color": "#000000ff", "raycastTarget": False},
                                         {"type": "Animator", "controller": "anim/black_screen.json"},
                                         {"type": "BlackScreenOffer"}]}]}



def moon(yaw=150, pitch=35, intensity=0.85):
    return {"name": "Moon", "rotation": [pitch, yaw, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": "#8ea6e0", "intensity": intensity}]}



DOOR_X = P.DOOR_X
LEAF_HALF = P.DOOR_W / 2 - 0.02   # hinge to the middle of a closed door's opening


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
            # Solid: shut, it keeps a hidden player in until he opens it.
            "children": [group("Leaf", [
                box("Panel", (w / 2, h / 2 + 0.1, 0), (w, h, 0.04), P.WOOD),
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

