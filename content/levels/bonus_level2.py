#!/usr/bin/env python3
# Writes the duck arena "BonusLevel 2" and its templates: the scene (an old gym at night,
# Vorgo on his couch by the east wall), the little, muscle and bomb ducks, the box and the
# bomb with their pieces and blasts, and the animation controllers. Edit here (and in
# ducks.py) and run again (python3 content/levels/bonus_level2.py); the JSON is generated.
import math

import ducks
import props as P
from arena import canvas, hud_edits, label, localised, panel, rect
from parts import SENS_SLIDER, box, cyl, part, group, point_light, settings_fields, trigger, write, r3

PLAYER = "FPSController"
T = "templates/bonus2/"
LITTLE = T + "little_duck.json"
MUSCLE = T + "muscle_duck.json"
BOMBER = T + "bomb_duck.json"
BOX = T + "box.json"
BOX_DEBRIS = T + "box_debris.json"
BOMB = T + "bomb.json"
BLAST_PLAYER = T + "blast_player.json"
BLAST_ENEMY = T + "blast_enemy.json"

HALF_X, HALF_Z = 14.0, 12.0  # the hall's inner half sizes
WALL_H = 7.0
START = (0, -5.0)            # the start mark; the player comes in 2 m behind it
FLOOR = "#b88a52"
LINE = "#f0e6d0"
BRICK = "#7a4a3a"
BRICK_DARK = "#5a3428"
STEEL = "#3a3c44"

TEXT_START = localised("Step onto the ring to start",
                       "Pisa el círculo para empezar",
                       "Встань в круг, чтобы начать",
                       "Monte sur le cercle pour commencer",
                       "Pise no círculo para começar",
                       "踏进圆圈即可开始",
                       "Tritt in den Kreis, um zu beginnen",
                       "Gå inn i ringen for å starte")
TEXT_HINT = localised("Punch the boxes back at the ducks!",
                      "¡Devuelve las cajas a los patos de un puñetazo!",
                      "Отбивай ящики обратно в уток!",
                      "Renvoie les caisses aux canards d'un coup de poing !",
                      "Devolva as caixas aos patos com um soco!",
                      "把箱子一拳打回鸭子身上！",
                      "Schlag die Kisten zu den Enten zurück!",
                      "Slå kassene tilbake på endene!")
TEXT_PUNCH = localised("Punch", "Golpe", "Удар", "Frapper", "Soco", "出拳", "Schlag", "Slå")
TEXT_DUCKS = localised("Ducks", "Patos", "Утки", "Canards", "Patos", "鸭子", "Enten", "Ender")
TEXT_RECORD = localised("Record", "Récord", "Рекорд", "Record", "Recorde", "纪录", "Rekord", "Rekord")
TEXT_KNOCKED = localised("ducks knocked out", "patos noqueados", "уток нокаутировано", "canards mis K.-O.",
                         "patos nocauteados", "只鸭子被击倒", "Enten k. o. geschlagen", "ender slått ut")


# ---------------------------------------------------------------- projectiles

def box_template():
    # Thrown by a muscle duck: 0.5 m, light, spinning. The solid box bounces; the
    # slightly larger volume around it tells it what it meets.
    return {"name": "Box", "tag": "Throwing",
            "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                           {"type": "BoxCollider", "isTrigger": True, "size": [0.66, 0.66, 0.66]},
                           {"type": "Rigidbody", "mass": 0.6, "angularDrag": 3,
                            "collisionDetectionMode": "ContinuousDynamic"},
                           {"type": "BoxEnemy", "Debris": BOX_DEBRIS, "TimeToDestroy": 7}],
            "children": ducks.crate_model(0.5)}


def box_debris():
    # The box bursting: planks thrown the way the player faces, the crack of wood.
    planks = []
    for i, (pos, rot) in enumerate([((0, 0.18, 0.15), (0, 0, 10)), ((0, -0.18, -0.15), (0, 0, -15)),
                                    ((0.18, 0, 0), (0, 90, 70)), ((-0.18, 0.05, 0), (0, 90, -60)),
                                    ((0, 0.05, -0.18), (30, 0, 0)), ((0.1, -0.1, 0.12), (0, 40, 20))]):
        planks.append({"name": f"Plank{i}", "position": r3(pos), "rotation": r3(rot), "scale": [0.48, 0.07, 0.13],
                       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2, "angularDrag": 0.5},
                                      {"type": "Debris"},
                                      {"type": "MeshRenderer", "mesh": "Box"},
                                      {"type": "Material", "color": "#8a6239" if i % 2 else "#a0743e"}]})
    return {"name": "BoxDebris",
            "components": [{"type": "ObjDestroyer", "TimeToDestroy": 7},
                           {"type": "AudioSource", "clip": "box_break_1", "playOnAwake": True, "spatialBlend": 1,
                            "minDistance": 3, "maxDistance": 40}],
            "children": planks}


def bomb_template():
    # A round black bomb with a hissing fuse: harmless to touch, deadly when it goes off.
    spark = {"name": "Spark", "position": [0, 0.3, 0], "scale": [0.1, 0.1, 0.1],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                            {"type": "Material", "color": "#ffe070", "emissive": "#ffb020", "unlit": True},
                            {"type": "Animator", "controller": {"states": [{"name": "Flicker", "loop": True, "clip": {
                                "length": 0.2, "tracks": [{"property": "scale", "keys": [
                                    [0, [0.08, 0.08, 0.08]], [0.1, [0.15, 0.15, 0.15]], [0.2, [0.08, 0.08, 0.08]]]}]}}]}},
                            {"type": "Light", "lightType": "Point", "color": "#ffb040", "intensity": 1.2, "range": 2.5}]}
    return {"name": "Bomb", "tag": "PlayerBullet",
            "components": [{"type": "SphereCollider", "radius": 0.25},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.34},
                           {"type": "Rigidbody", "mass": 0.6, "angularDrag": 3,
                            "collisionDetectionMode": "ContinuousDynamic"},
                           {"type": "BoxDynamite", "ExplosionForPlayer": BLAST_PLAYER,
                            "ExplosionForEnemy": BLAST_ENEMY, "Timer": 3.2},
                           {"type": "AudioSource", "clip": "fuse", "loop": True, "playOnAwake": True,
                            "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 20, "volume": 0.7}],
            "children": [part("Shell", "Sphere", (0, 0, 0), (0.5, 0.5, 0.5), "#1c1c22", solid=False, smooth=True),
                         part("Shine", "Sphere", (-0.09, 0.1, 0.14), (0.12, 0.1, 0.08), "#6a6a78", solid=False),
                         cyl("Cap", (0, 0.24, 0), 0.14, 0.08, "#6a6a70", solid=False),
                         part("Fuse", "Cylinder", (0, 0.28, 0), (0.03, 0.04, 0.03), "#c8a060", solid=False),
                         spark]}


def blast(tag, radius):
    # A blast that hurts for a quarter of a second (its volume, then it switches off), a
    # fireball, smoke, a flash of light and the bang; all gone after three seconds.
    volume = {"name": "Blast", "tag": tag, "layer": 2,
              "components": [{"type": "SphereCollider", "isTrigger": True, "radius": radius},
                             {"type": "Explosion"},
                             {"type": "Animator", "controller": {"states": [{"name": "Hurt", "clip": {
                                 "length": 0.25, "tracks": [{"property": "active", "keys": [[0, True], [0.25, False]]}]}}]}}]}
    fire = {"name": "Fireball", "scale": [0.3, 0.3, 0.3],
            "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                           {"type": "Material", "color": "#ffb040", "emissive": "#ff7010", "unlit": True},
                           {"type": "Animator", "controller": {"states": [{"name": "Burn", "clip": {
                               "length": 0.7, "tracks": [
                                   {"property": "scale", "keys": [[0, [0.3, 0.3, 0.3]],
                                                                  [0.25, [radius * 1.6] * 3],
                                                                  [0.6, [radius * 1.9] * 3]]},
                                   {"property": "active", "keys": [[0, True], [0.6, False]]}]}}]}}]}
    smoke = []
    for i in range(5):
        a = math.radians(72 * i)
        smoke.append({"name": f"Smoke{i}", "position": r3((math.cos(a) * 0.4, 0.3 + 0.15 * i, math.sin(a) * 0.4)),
                      "scale": [0.2, 0.2, 0.2],
                      "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                                     {"type": "Material", "color": "#4a4448"},
                                     {"type": "Animator", "controller": {"states": [{"name": "Rise", "clip": {
                                         "length": 1.6, "tracks": [
                                             {"property": "position", "keys": [
                                                 [0, r3((math.cos(a) * 0.4, 0.3, math.sin(a) * 0.4))],
                                                 [1.5, r3((math.cos(a) * 1.3, 1.4 + 0.15 * i, math.sin(a) * 1.3))]]},
                                             {"property": "scale", "keys": [[0, [0.2, 0.2, 0.2]], [0.35, [1.1, 1.1, 1.1]],
                                                                            [1.5, [0.05, 0.05, 0.05]]]},
                                             {"property": "active", "keys": [[0, True], [1.5, False]]}]}}]}}]})
    flash = {"name": "Flash", "position": [0, 1, 0],
             "components": [{"type": "Light", "lightType": "Point", "color": "#ffa040", "intensity": 6, "range": 12},
                            {"type": "Animator", "controller": {"states": [{"name": "Fade", "clip": {
                                "length": 0.6, "tracks": [{"property": "Light.intensity", "keys": [[0, 6], [0.6, 0]]},
                                                          {"property": "active", "keys": [[0, True], [0.6, False]]}]}}]}}]}
    return {"name": "Blast",
            "components": [{"type": "ObjDestroyer", "TimeToDestroy": 3},
                           {"type": "AudioSource", "clip": "explosion", "playOnAwake": True, "spatialBlend": 0.7,
                            "minDistance": 5, "maxDistance": 60}],
            "children": [volume, fire, flash] + smoke}


# ---------------------------------------------------------------- the player's fists

def arms_controller():
    # Out, the glove sits a little right of and below the middle, its forearm trailing
    # down to the right, so that the view sees the glove and not the arm's length.
    right_rest, right_out, right_turn = [0.28, -0.3, 0.42], [0.1, -0.14, 0.9], [-24, -26, -80]
    left_rest, left_back = [-0.3, -0.3, 0.45], [-0.32, -0.26, 0.36]
    idle = {"length": 2.0, "tracks": [
        {"path": "GloveR", "property": "position",
         "keys": [[0, right_rest], [1.0, [0.28, -0.28, 0.43]], [2.0, right_rest]]},
        {"path": "GloveL", "property": "position",
         "keys": [[0, left_rest], [1.0, [-0.3, -0.32, 0.44]], [2.0, left_rest]]}]}
    punch = {"length": 0.42, "tracks": [
        {"path": "GloveR", "property": "position",
         "keys": [[0, right_rest], [0.09, right_out], [0.2, right_out], [0.42, right_rest]]},
        {"path": "GloveR", "property": "rotation",
         "keys": [[0, [0, 0, 0]], [0.09, right_turn], [0.2, right_turn], [0.42, [0, 0, 0]]]},
        {"path": "GloveL", "property": "position", "keys": [[0, left_rest], [0.1, left_back], [0.42, left_rest]]}],
        "events": [{"time": 0, "call": "AudioSource.PlayOneShot", "arg": "punch_whoosh"},
                   {"time": 0.04, "call": "FirstPersonFight.ColliderOn"},
                   {"time": 0.3, "call": "FirstPersonFight.ColliderOff"}]}
    return {"parameters": {"Hit": "trigger"}, "default": "Guard",
            "states": [{"name": "Guard", "loop": True, "clip": idle},
                       {"name": "Punch", "clip": punch, "transitions": [{"to": "Guard", "exitTime": 1}]}],
            "anyState": [{"to": "Punch", "when": [{"trigger": "Hit"}], "toSelf": True}]}


def glove(name, pos):
    red, cuff = "#c8262a", "#f0e6d0"
    return group(name, [part("Mitt", "Sphere", (0, 0, 0.02), (0.17, 0.16, 0.2), red, solid=False),
                        part("Thumb", "Sphere", (-0.07 if name == "GloveR" else 0.07, 0.02, 0.05),
                             (0.07, 0.08, 0.1), red, solid=False),
                        cyl("Cuff", (0, 0, -0.1), 0.13, 0.1, cuff, rot=(90, 0, 0), solid=False),
                        part("Arm", "Capsule", (0, 0, -0.32), (0.11, 0.18, 0.11), "#e8b890", rot=(90, 0, 0),
                             solid=False)], pos=pos)


def arms():
    # On the rig root and moved onto the view every late frame (FirstPersonFight's View
    # and Mount), so the gloves follow the look up and down.
    view = f"{PLAYER}/FirstPersonCharacter"
    flash = {"name": "HitFlash", "active": False, "position": [0, 0, 0.9],
             "components": [{"type": "AudioSource", "clip": "punch_hit_1", "playOnAwake": True, "volume": 0.9}],
             "children": [{"name": "Star", "scale": [0.05, 0.05, 0.05],
                           "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                                          {"type": "Material", "color": "#fff6c0", "emissive": "#ffd060", "unlit": True},
                                          {"type": "Animator", "controller": {"states": [{"name": "Pop", "clip": {
                                              "length": 0.25, "tracks": [
                                                  {"property": "scale", "keys": [[0, [0.05, 0.05, 0.05]],
                                                                                 [0.08, [0.45, 0.45, 0.45]],
                                                                                 [0.2, [0.05, 0.05, 0.05]]]},
                                                  {"property": "active", "keys": [[0, True], [0.22, False]]}]}}]}}]}]}
    zone = {"name": "HitZone", "layer": 2, "position": [0, -0.1, 0.95],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.1, 1.1, 1.5], "enabled": False},
                           {"type": "PlayerHitCollider", "FighterPlayer": f"{PLAYER}/Arms",
                            "HitDirection": f"{PLAYER}/Arms/HitDirection", "HitEffect": f"{PLAYER}/Arms/HitFlash",
                            "HitForce": 9}]}
    return {"name": "Arms",
            "components": [{"type": "Animator", "controller": "anim/punch_arms.json"},
                           {"type": "FirstPersonFight", "HitCollider": f"{PLAYER}/Arms/HitZone",
                            "View": view, "Mount": f"{PLAYER}/Arms"},
                           {"type": "AudioSource", "playOnAwake": False, "volume": 0.7}],
            "children": [glove("GloveR", (0.28, -0.3, 0.42)), glove("GloveL", (-0.3, -0.3, 0.45)), zone,
                         # A punched box leaves a little up from the view, to carry to a duck.
                         {"name": "HitDirection", "position": [0, 0, 0.6], "rotation": [-6, 0, 0]},
                         flash]}


def player_rig():
    spawn = (START[0], 1.0, START[1] - 2.0)
    death_cam = {"name": "DieCam", "active": False, "position": [0, 2.6, -3.4], "rotation": [28, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.1, "farClipPlane": 120,
                                 "backgroundColor": "#1a1420"},
                                {"type": "AudioListener"}]}
    return {"name": PLAYER, "template": "templates/player/fps_controller.json",
            "position": r3(spawn), "rotation": [0, 0, 0],
            "components": [{"type": "FirstPersonController", "PcControls": True},
                           {"type": "ForCamRotate", "SliderSens": SENS_SLIDER},
                           # Nothing to pick up here: a carried thing would sit in the fists' way.
                           {"type": "PlayerViewRay", "enabled": False},
                           # Hit by a box or blown up: the gloves and the view go, the death
                           # camera looks on, the count is kept and the lose panel follows.
                           {"type": "LosePlayer", "Hands": f"{PLAYER}/Arms",
                            "PlayerCam": f"{PLAYER}/FirstPersonCharacter/MainCamera", "DieCam": f"{PLAYER}/DieCam",
                            "LosePan": "LevelUI/LosePanel"}],
           "edits": {"FirstPersonCharacter/MainCamera": [
               {"type": "Camera", "fieldOfView": 68, "nearClipPlane": 0.05, "farClipPlane": 120,
                "backgroundColor": "#1a1420"}]},
           "children": [arms(), death_cam]}


# ---------------------------------------------------------------- the interface

def punch_ui():
    button = {"name": "Punch", "template": "templates/ui/button.json",
              "components": [rect((1, 0), (-150, 175), (190, 190)),
                             {"type": "Image", "color": "#a8261ee6"},
                             {"type": "Button", "normalColor": "#a8261ee6", "highlightedColor": "#c83a28f0",
                              "pressedColor": "#6a1a10ff", "disabledColor": "#a8261e80",
                              "onClick": [{"target": f"{PLAYER}/Arms", "call": "FirstPersonFight.Hit"}]}],
              "edits": {"Label": [{"type": "Text", "text": "Punch", "fontSize": 40, "bold": True}, TEXT_PUNCH]},
              # Its key on a keyboard, as the action button shows its E.
              "children": [label("Key", "Q", rect((1, 1), (-26, -24), (40, 40)), 24, "#f3e9d2c0")]}
    return canvas("PunchUI", 6, [button])


def score_ui():
    # At the top while the run goes on: the ducks knocked out and the record.
    score = panel("Score", rect((0.5, 1), (0, -48), (520, 64)), "#1a1018b8", [
        label("DucksCaption", "Ducks", rect((0, 0.5), (90, 0), (160, 56)), 24, "#e0c8a0", align="MiddleRight",
              extra=[TEXT_DUCKS]),
        label("Ducks", "0", rect((0, 0.5), (222, 0), (80, 56)), 38, "#ffd84a", True, align="MiddleLeft"),
        label("RecordCaption", "Record", rect((1, 0.5), (-172, 0), (160, 56)), 24, "#e0c8a0", align="MiddleRight",
              extra=[TEXT_RECORD]),
        label("RecordValue", "0", rect((1, 0.5), (-40, 0), (80, 56)), 38, "#f3e9d2", True, align="MiddleLeft"),
    ])
    return canvas("ScoreUI", 5, [score])


def result_ui():
    # Over the lose panel: this run's count (large) and the record (RecordInit writes them).
    result = panel("Result", rect((0.5, 0.5), (0, 60), (560, 200)), "#00000000", [
        label("Count", "0", rect((0.5, 0.5), (0, 50), (300, 90)), 84, "#ffd84a", True),
        label("Caption", "ducks knocked out", rect((0.5, 0.5), (0, -5), (520, 40)), 30, "#f3e9d2",
              extra=[TEXT_KNOCKED]),
        label("RecordCaption", "Record", rect((0.5, 0.5), (-62, -60), (220, 50)), 28, "#e0c8a0", align="MiddleRight",
              extra=[TEXT_RECORD]),
        label("Best", "0", rect((0.5, 0.5), (118, -60), (100, 50)), 34, "#f3e9d2", True, align="MiddleLeft"),
    ], active=False)
    return canvas("ResultUI", 11, [result])


# ---------------------------------------------------------------- the controller

def arena_controller():
    # "Do" (the player on the start ring): the ring and its hint go, the music starts,
    # Vorgo gives his order (his own animation sends the first two ducks), the punch hint
    # shows. Then every 40 s one more muscle duck may be out at a time, up to the clamp.
    opening = {"length": 3.0, "tracks": [{"path": "StartRing", "property": "active", "keys": [[0, False]]}],
               "events": [{"time": 0, "call": "DuckControllerBonus.MusicOn"},
                          {"time": 0.3, "call": "DuckControllerBonus.VorgoOrderAnim"},
                          {"time": 1.6, "call": "DuckControllerBonus.HintOn"}]}
    running = {"length": 40, "events": [{"time": 40, "call": "DuckControllerBonus.MaxMuscleDuckPlus"}]}
    return {"parameters": {"Do": "trigger"}, "default": "Waiting",
            "states": [{"name": "Waiting", "transitions": [{"to": "Opening", "when": [{"trigger": "Do"}]}]},
                       {"name": "Opening", "clip": opening, "transitions": [{"to": "Running", "exitTime": 1}]},
                       {"name": "Running", "loop": True, "clip": running}]}


def duck_controller():
    ring = group("StartRing", [
        cyl("Ring", (0, 0.02, 0), 2.8, 0.02, "#ffd070", emissive="#c08020", unlit=True, solid=False),
        cyl("Inner", (0, 0.025, 0), 2.4, 0.02, FLOOR, solid=False),
        point_light("Glow", (0, 0.6, 0), color="#ffd070", intensity=1.2, rng=4),
        canvas("StartHint", 4, [label("Text", "Step onto the ring to start", rect((0.5, 0), (0, 210), (1000, 60)),
                                      34, "#ffd98a", True, extra=[TEXT_START])])])
    # The timed hint on the object that HintOn shows, so that it goes again after 7 s.
    hint = canvas("PunchHint", 4, [
        label("Text", "Punch the boxes back at the ducks!", rect((0.5, 1), (0, -120), (1100, 60)),
              30, "#ffd98a", True, extra=[TEXT_HINT])], active=False)
    hint["components"].append({"type": "Hints", "HintTime": 7})
    return {"name": "DuckController", "position": r3((START[0], 0, START[1])),
            "components": [
                {"type": "DuckControllerBonus", "MinTime": 3, "MaxTime": 6, "MaxLittleDuckNumber": 4,
                 "MaxMuscleDuckNumber": 1, "MaxMuscleDuckClamp": 4, "EveryNKilledDucks": 3,
                 "Spawns": [f"Doors/Door{i}/Spawn" for i in range(3)], "LittleDuck": LITTLE,
                 "VorgoOnCouch": "VorgoOnCouch",
                 "DuckCounter": "ScoreUI/Score/Ducks", "RecordCounter": "ScoreUI/Score/RecordValue",
                 "KilledDucksTx": "ResultUI/Result/Count", "KilledDuckRecordTx": "ResultUI/Result/Best",
                 "Hint": "DuckController/PunchHint", "Music": "Music"},
                {"type": "Animator", "controller": "anim/duck_arena.json"}],
            "children": [ring, hint]}


def starter():
    return {"name": "Starter", "position": r3((START[0], 0, START[1])),
            "components": [{"type": "BonusLevelStarter2"}, trigger((2.4, 1.4, 2.4), (0, 0.7, 0))]}


# ---------------------------------------------------------------- the hall

# Doors the ducks come out of: (x, z, yaw facing into the hall). Door 0 is straight
# ahead of the start, where the first two come from.
DOORS = [(0.0, HALF_Z, 180), (-HALF_X, 3.0, 90), (9.0, HALF_Z, 180)]


def door(i, x, z, yaw):
    # A doorway into a dark passage: the duck comes out of the back of it, walks through
    # the redirect volume in the doorway and is sent on into the hall.
    w, h, d = 2.6, 3.2, 2.4
    kids = [box("Back", (0, h / 2, -d - 0.15), (w + 0.6, h, 0.3), BRICK_DARK),
            box("SideL", (-w / 2 - 0.15, h / 2, -d / 2), (0.3, h, d), BRICK_DARK),
            box("SideR", (w / 2 + 0.15, h / 2, -d / 2), (0.3, h, d), BRICK_DARK),
            box("Roof", (0, h + 0.15, -d / 2), (w + 0.6, 0.3, d), BRICK_DARK, solid=False),
            box("Dark", (0, h / 2, -d + 0.05), (w, h, 0.02), "#08060a", solid=False, unlit=True),
            box("Lintel", (0, h + 0.2, 0.1), (w + 0.8, 0.4, 0.35), STEEL, solid=False),
            box("Sign", (0, h + 0.65, 0.12), (1.6, 0.4, 0.06), "#2a1a10", solid=False),
            box("SignDuck", (0, h + 0.65, 0.16), (0.3, 0.26, 0.02), "#ffd84a", emissive="#806010", solid=False),
            point_light("Lamp", (0, h - 0.2, 0.8), color="#ff9a50", intensity=1.3, rng=6),
            {"name": "Spawn", "position": [0, 0.05, -d + 0.5]},
            {"name": "SpawnLittleDuck", "layer": 2, "position": [0, 0.5, 0.3],
             "components": [trigger((w, 1, 0.6)),
                            {"type": "SpawnLittleDuck", "TargetForDuck": f"Waypoints/W{DOOR_TARGETS[i]}"}]}]
    return group(f"Door{i}", kids, pos=(x, 0, z), rot=(0, yaw, 0))


# Little ducks wander between these (tag "WaypointLittleDuck"); each door sends its ducks
# to the one in front of it.
WAYPOINTS = [(0, 7), (-8, 7), (8, 7), (-10, -1), (10, -1), (-6, -8), (6, -8), (-4, 2), (4, 2)]
DOOR_TARGETS = [0, 3, 2]


def waypoints():
    return group("Waypoints", [
        {"name": f"W{i}", "tag": "WaypointLittleDuck", "layer": 2, "position": r3((x, 0.4, z)),
         "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}]}
        for i, (x, z) in enumerate(WAYPOINTS)])


def hall():
    t = 0.6
    kids = [box("Floor", (0, -0.5, 0), (2 * HALF_X + 8, 1, 2 * HALF_Z + 8), FLOOR, tag="WoodFloor")]
    # Court lines on the boards.
    lines = [((0, 0.004, 0), (0.08, 0.004, 2 * HALF_Z - 1)), ((0, 0.004, 0), (2 * HALF_X - 1, 0.004, 0.08))]
    for i, (pos, size) in enumerate(lines):
        kids.append(box(f"Line{i}", pos, size, LINE, solid=False))
    for i, (x, z) in enumerate([(0, 0), START]):
        kids.append(cyl(f"Circle{i}", (x, 0.003, z), 6 - 2.4 * i, 0.004, LINE, solid=False))
        kids.append(cyl(f"CircleIn{i}", (x, 0.005, z), 5.84 - 2.4 * i, 0.004, FLOOR, solid=False))
    # Brick walls with openings for the doors (each wall in pieces between them).
    def wall_x(name, z, gaps):
        cuts = sorted(gaps)
        x0 = -HALF_X - t
        pieces = []
        for gx in cuts + [HALF_X + t + 1.3]:
            x1 = gx - 1.3
            if x1 > x0:
                pieces.append(box(f"{name}{len(pieces)}", ((x0 + x1) / 2, WALL_H / 2, z), (x1 - x0, WALL_H, t), BRICK))
            x0 = gx + 1.3
        return pieces
    north = [d[0] for d in DOORS if d[1] == HALF_Z]
    kids += wall_x("North", HALF_Z + t / 2, north)
    kids += wall_x("South", -HALF_Z - t / 2, [])
    west_gaps = [d[1] for d in DOORS if d[0] == -HALF_X]
    z0 = -HALF_Z - t
    n = 0
    for gz in sorted(west_gaps) + [HALF_Z + t + 1.3]:
        z1 = gz - 1.3
        if z1 > z0:
            kids.append(box(f"West{n}", (-HALF_X - t / 2, WALL_H / 2, (z0 + z1) / 2), (t, WALL_H, z1 - z0), BRICK))
            n += 1
        z0 = gz + 1.3
    kids.append(box("East", (HALF_X + t / 2, WALL_H / 2, 0), (t, WALL_H, 2 * HALF_Z + 2 * t), BRICK))
    # Above the doorways the wall goes on.
    for i, (x, z, yaw) in enumerate(DOORS):
        if z == HALF_Z:
            kids.append(box(f"Over{i}", (x, (3.4 + WALL_H) / 2, z + t / 2), (2.6, WALL_H - 3.4, t), BRICK, solid=False))
        else:
            kids.append(box(f"Over{i}", (x - t / 2, (3.4 + WALL_H) / 2, z), (t, WALL_H - 3.4, 2.6), BRICK, solid=False))
    # A darker band at the foot of the walls, high windows with the night behind them.
    for i, (pos, size) in enumerate([((0, 0.5, HALF_Z - 0.05), (2 * HALF_X, 1.0, 0.1)),
                                     ((0, 0.5, -HALF_Z + 0.05), (2 * HALF_X, 1.0, 0.1)),
                                     ((HALF_X - 0.05, 0.5, 0), (0.1, 1.0, 2 * HALF_Z))]):
        kids.append(box(f"Band{i}", pos, size, BRICK_DARK, solid=False))
    for i in range(5):
        x = -10 + 5 * i
        kids.append(box(f"WindowS{i}", (x, 5.3, -HALF_Z + 0.02), (2.2, 1.4, 0.06), "#2a3a6a", emissive="#18244a",
                        solid=False))
        kids.append(box(f"WindowSBar{i}", (x, 5.3, -HALF_Z + 0.06), (0.08, 1.4, 0.04), STEEL, solid=False))
    # The roof: dark boards on steel trusses, lamps hanging from them.
    kids.append(box("Roof", (0, WALL_H + 0.15, 0), (2 * HALF_X + 2 * t, 0.3, 2 * HALF_Z + 2 * t), "#2a2226",
                    solid=False))
    for i in range(5):
        z = -HALF_Z + 4 + 4 * i
        kids.append(box(f"Truss{i}", (0, WALL_H - 0.35, z), (2 * HALF_X, 0.35, 0.25), STEEL, solid=False))
    lamps = []
    for i, (x, z) in enumerate([(-7, -6), (7, -6), (-7, 4), (7, 4), (0, -1), (0, 8)]):
        lamps.append(group(f"Lamp{i}", [
            cyl("Cord", (0, WALL_H - 1.0, 0), 0.03, 1.6, "#101012", solid=False),
            part("Shade", "Cone", (0, WALL_H - 1.9, 0), (1.1, 0.35, 1.1), "#2f4a3a", solid=False),
            part("Bulb", "Sphere", (0, WALL_H - 2.15, 0), (0.28, 0.28, 0.28), "#fff0c0", emissive="#ffd080",
                 unlit=True, solid=False),
            point_light("Light", (0, WALL_H - 2.4, 0), color="#ffd9a0", intensity=1.7, rng=13)], pos=(x, 0, z)))
    kids.append(group("Lamps", lamps))
    return group("Hall", kids)


def equipment():
    # The gym's kit round the edges: punching bags, benches with barbells, weights, mats,
    # stacks of crates by the doors and a pile of bombs by the boss.
    kids = []
    for i, z in enumerate([-8, -4]):
        kids.append(group(f"Bag{i}", [
            cyl("Chain", (0, 5.3, 0), 0.04, 3.4, "#55565e", solid=False),
            part("Bag", "Capsule", (0, 2.6, 0), (0.62, 0.75, 0.62), "#7a2a22", solid=False),
            cyl("Band", (0, 3.05, 0), 0.64, 0.06, "#2a2a30", solid=False)],
            pos=(-HALF_X + 2.0, 0, z), components=[{"type": "CapsuleCollider", "radius": 0.32, "height": 1.5,
                                                    "center": [0, 2.6, 0]}]))
    for i, (x, z, yaw) in enumerate([(-HALF_X + 2.2, 8.5, 0), (HALF_X - 2.2, -8, 0)]):
        kids.append(group(f"Bench{i}", [
            box("Seat", (0, 0.45, 0), (0.4, 0.1, 1.4), "#2a2a30"),
            box("Leg1", (0, 0.22, 0.55), (0.3, 0.44, 0.08), STEEL, solid=False),
            box("Leg2", (0, 0.22, -0.55), (0.3, 0.44, 0.08), STEEL, solid=False),
            cyl("Bar", (0, 1.05, -0.5), 0.05, 1.8, "#c0c0c8", rot=(0, 0, 90), solid=False),
            cyl("PlateL", (-0.8, 1.05, -0.5), 0.46, 0.08, "#1a1a1e", rot=(0, 0, 90), solid=False),
            cyl("PlateR", (0.8, 1.05, -0.5), 0.46, 0.08, "#1a1a1e", rot=(0, 0, 90), solid=False),
            box("RackL", (-0.55, 0.55, -0.5), (0.06, 1.1, 0.06), STEEL, solid=False),
            box("RackR", (0.55, 0.55, -0.5), (0.06, 1.1, 0.06), STEEL, solid=False)],
            pos=(x, 0, z), rot=(0, yaw, 0)))
    for i, (x, z) in enumerate([(-HALF_X + 1.0, -1.0), (-HALF_X + 1.0, 0.2)]):
        kids.append(group(f"Weights{i}", [
            box("Rack", (0, 0.5, 0), (0.6, 1.0, 1.0), STEEL),
            cyl("Plate1", (0.35, 0.55, -0.25), 0.5, 0.06, "#1a1a1e", rot=(0, 0, 90), solid=False),
            cyl("Plate2", (0.35, 0.55, 0.25), 0.4, 0.06, "#8a2a22", rot=(0, 0, 90), solid=False)], pos=(x, 0, z)))
    for i, (x, z, w, d) in enumerate([(-9, -10.5, 4, 2), (9, 10.2, 3, 2)]):
        kids.append(box(f"Mat{i}", (x, 0.03, z), (w, 0.06, d), "#2a4a7a", solid=False))
    # Crates stacked beside each doorway: what the ducks throw.
    stacks = []
    for i, (x, z, yaw) in enumerate(DOORS):
        a = math.radians(yaw)
        rx, rz = math.cos(a), -math.sin(a)
        for side in (-1, 1):
            for k, (dx, dy, dz) in enumerate([(0, 0.3, 0), (0.62, 0.3, 0), (0.3, 0.9, 0.05)]):
                off = 2.2 + dx
                px = x + rx * side * off + math.sin(a) * (0.6 + dz)
                pz = z + rz * side * off + math.cos(a) * (0.6 + dz)
                stacks.append(group(f"Crate{i}{'LR'[side > 0]}{k}", ducks.crate_model(0.6), pos=(px, dy, pz),
                                    rot=(0, yaw + 7 * k * side, 0),
                                    components=[{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]))
    kids.append(group("Crates", stacks))
    # The boss's bombs, in a crate by his couch.
    bombs = [box("Crate", (0, 0.35, 0), (1.2, 0.7, 0.8), "#5a3a22")]
    for k in range(5):
        bombs.append(part(f"Bomb{k}", "Sphere", (-0.4 + 0.2 * k, 0.78 + 0.06 * (k % 2), 0.05 * (k % 3)),
                          (0.34, 0.34, 0.34), "#1c1c22", solid=False, smooth=True))
    kids.append(group("BombCrate", bombs, pos=(HALF_X - 1.2, 0, -3.6), rot=(0, -10, 0)))
    return group("Equipment", kids)


def boss_corner():
    # Vorgo's corner by the east wall: a raised dais, a red velvet couch, a rug, lamps and
    # a spotlight on the boss, who watches the fight with his crown on.
    x, z = HALF_X - 2.4, 2.0
    dais = [box("Dais", (0, 0.3, 0), (3.6, 0.6, 5.6), "#3a2a30"),
            box("Carpet", (0, 0.61, 0), (3.2, 0.02, 5.2), "#7a1a2a", solid=False),
            box("Step", (-2.0, 0.15, 0), (0.5, 0.3, 3.0), "#3a2a30")]
    couch = P.sofa(P.FABRIC_RED)
    couch["name"] = "Couch"
    couch["position"] = [0.2, 0.6, 0]
    couch["rotation"] = [0, -90, 0]
    lamp_l = P.floor_lamp()
    lamp_l["position"] = [0.6, 0.6, -2.2]
    lamp_r = P.floor_lamp()
    lamp_r["name"] = "FloorLampR"
    lamp_r["position"] = [0.6, 0.6, 2.2]
    spot = {"name": "Spot", "position": [-3.5, 6.0, 0], "rotation": [55, 90, 0],
            "components": [{"type": "Light", "lightType": "Spot", "color": "#ffe0b0", "intensity": 2.4, "range": 12,
                            "spotAngle": 40}]}
    banner = [box("Banner", (1.75, 4.2, 0), (0.06, 2.4, 3.4), "#7a1a2a", solid=False),
              box("BannerTrim", (1.72, 4.2, 0), (0.06, 2.2, 3.2), "#e0b840", solid=False, emissive="#403010"),
              box("BannerField", (1.69, 4.2, 0), (0.06, 2.0, 3.0), "#7a1a2a", solid=False),
              part("BannerDuck", "Sphere", (1.66, 4.3, 0), (0.05, 1.0, 1.0), "#f4f2ea", solid=False),
              box("BannerBeak", (1.65, 4.25, -0.55), (0.04, 0.18, 0.4), "#f08a1c", solid=False)]
    return group("BossCorner", dais + [couch, lamp_l, lamp_r, spot] + banner, pos=(x, 0, z))


def vorgo_on_couch():
    x, z = HALF_X - 2.4 + 0.25, 2.0
    return {"name": "VorgoOnCouch", "position": r3((x, 0.62, z)), "rotation": [0, -90, 0],
            "components": [{"type": "Animator", "controller": "anim/vorgo_couch.json"},
                           {"type": "DuckOrder"},
                           {"type": "AudioSource", "clip": "quack_double", "playOnAwake": False, "spatialBlend": 0.6,
                            "minDistance": 6, "maxDistance": 60}],
            "children": [ducks.vorgo_on_couch(PLAYER)]}


def lights():
    return [{"name": "Moon", "rotation": [50, 200, 0],
             "components": [{"type": "Light", "lightType": "Directional", "color": "#8a90c8", "intensity": 0.35}]},
            {"name": "Fill", "rotation": [35, 20, 0],
             "components": [{"type": "Light", "lightType": "Directional", "color": "#ffc890", "intensity": 0.3}]}]


def game_manager():
    return {"name": "GameManager", "tag": "GameManager",
            "components": [dict({"type": "GameManager", "pauseMenu": "LevelUI/PauseMenu", "Loading": "LevelUI/Loading",
                                 "Controls": "PlayerUI/Controls", "SpawnPoint": ["SpawnPoints/SpawnPoint0"]}, **settings_fields()),
                           {"type": "BonusLevelSaver"}]}


def music():
    return {"name": "Music", "components": [
        {"type": "AudioSource", "clip": "music_ducks", "loop": True, "playOnAwake": True, "volume": 0.5}]}


def bonus_level2():
    spawn = (START[0], 1.0, START[1] - 2.0)
    objs = [game_manager(),
            {"name": "LevelUI", "template": "templates/ui/level_hud.json", "edits": hud_edits()},
            {"name": "AdController", "template": "templates/ad_controller.json"},
            group("SpawnPoints", [{"name": "SpawnPoint0", "position": r3(spawn), "rotation": [0, 0, 0]}]),
            player_rig(),
            # The look-at ray is off here, so nothing offers the action, throw and put buttons.
            {"name": "PlayerUI", "template": "templates/ui/touch_controls.json",
             "edits": {"InteractiveControls": [{"type": "ObjOff", "Obj": "PlayerUI/InteractiveControls"}]}},
            punch_ui(), score_ui(), result_ui(),
            hall(), equipment(), boss_corner(),
            group("Doors", [door(i, x, z, yaw) for i, (x, z, yaw) in enumerate(DOORS)]),
            waypoints(),
            vorgo_on_couch(), duck_controller(), starter(), music()]
    objs += lights()
    # Ducks walk the boards and the door passages; the muscle ducks are broad.
    nav = {"agentHeight": 2.2, "agentRadius": 0.6, "agentMaxClimb": 0.3, "agentMaxSlope": 30,
           "cellSize": 0.25, "cellHeight": 0.1}
    return {"settings": {"ambient": "#3a3040ff", "fog": {"on": True, "color": "#1a1420ff", "start": 18, "end": 60},
                         "navigation": nav},
            "objects": objs}


def write_all():
    write("anim/muscle_duck.json", ducks.muscle_duck_controller())
    write("anim/little_duck.json", ducks.little_duck_controller())
    write("anim/vorgo_couch.json", ducks.vorgo_couch_controller())
    write("anim/punch_arms.json", arms_controller())
    write("anim/duck_arena.json", arena_controller())
    write(MUSCLE, ducks.muscle_duck(box_pref=BOX))
    write(BOMBER, ducks.muscle_duck(bomb=True, bomb_pref=BOMB))
    write(LITTLE, ducks.little_duck(MUSCLE, BOMBER))
    write(BOX, box_template())
    write(BOX_DEBRIS, box_debris())
    write(BOMB, bomb_template())
    write(BLAST_PLAYER, blast("ExplosionForPlayer", 2.6))
    write(BLAST_ENEMY, blast("ExplosionForEnemy", 2.2))
    write("scenes/BonusLevel 2.json", bonus_level2())


if __name__ == "__main__":
    write_all()
    print("written")
