#!/usr/bin/env python3
# Writes the cannon arena "BonusLevel" and its templates: the scene, the Vorgo copy, the
# cannon ball and its pieces. Edit here and run again (python3 content/levels/bonus_level.py);
# the JSON is generated.
import math

from arena import canvas, hud_edits, label, localised, panel, rect
from parts import SENS_SLIDER, box, cyl, group, inst, part, point_light, r3, settings_fields, trigger, write

PLAYER = "FPSController"
COPY = "templates/vorgo/bonus_vorgo.json"
BALL = "templates/bonus/cannon_ball.json"
BALL_DEBRIS = "templates/bonus/cannon_ball_debris.json"

FOG = "#2c2742"
STONE = "#6a6272"
STONE_DARK = "#4a4452"
SAND = "#9a8866"
WOOD = "#7a5634"
IRON = "#2a2a30"
GLOW = "#b070ff"

ARENA = 24.0        # half the inner width; walls stand just outside
PLATFORM = 3.5      # half the platform's width
TOP = 1.5           # its floor's height
RAMP_W, RAMP_L = 3.0, 6.0
PORTAL_R = 19.5     # where the copies come out


RECORD = localised("Record", "Récord", "Рекорд", "Record", "Recorde", "纪录", "Rekord", "Rekord")
FIRE = localised("Fire", "Fuego", "Огонь", "Feu", "Fogo", "开火", "Feuer", "Fyr")
START = localised("Step onto the glowing plate to start",
                  "Pisa la placa luminosa para empezar",
                  "Встань на светящуюся плиту, чтобы начать",
                  "Monte sur la plaque lumineuse pour commencer",
                  "Pise na placa brilhante para começar",
                  "踏上发光的圆盘即可开始",
                  "Tritt auf die leuchtende Platte, um zu beginnen",
                  "Gå opp på den lysende platen for å starte")


def score_ui():
    # At the top while the run goes on: the copies stopped ("3 Vorgo") and the record.
    records = panel("Records", rect((0.5, 1), (0, -48), (480, 64)), "#0b1222b8", [
        label("Kills", "0 Vorgo", rect((0, 0.5), (130, 0), (230, 56)), 36, "#ffd98a", True,
              extra=[{"type": "VorgoCounter", "Records": "GameManager"}]),
        label("RecordCaption", "Record", rect((1, 0.5), (-150, 0), (140, 56)), 24, "#c9c0e0", align="MiddleRight",
              extra=[RECORD]),
        label("RecordValue", "0", rect((1, 0.5), (-42, 0), (64, 56)), 36, "#f3e9d2", True,
              extra=[{"type": "RecordCounter", "Records": "GameManager"}]),
    ], active=False)
    return canvas("ScoreUI", 5, [records])


def result_ui():
    # Over the lose panel: this run's count (large) and the record, written by Record.
    result = panel("Result", rect((0.5, 0.5), (0, 60), (520, 200)), "#00000000", [
        label("Count", "0", rect((0.5, 0.5), (0, 50), (300, 90)), 84, "#ffd98a", True),
        label("Name", "Vorgo", rect((0.5, 0.5), (0, -5), (300, 40)), 30, "#f3e9d2"),
        label("RecordCaption", "Record", rect((0.5, 0.5), (-62, -60), (220, 50)), 28, "#c9c0e0", align="MiddleRight",
              extra=[RECORD]),
        label("Best", "0", rect((0.5, 0.5), (118, -60), (100, 50)), 34, "#f3e9d2", True, align="MiddleLeft"),
    ], active=False)
    return canvas("ResultUI", 11, [result])


# ---------------------------------------------------------------- the rig and its cannon

def cannon():
    # On the rig root; each late frame it takes the camera pivot's pose, so the barrel
    # sits low on the right of the view and points where the player looks. No colliders:
    # nothing may stop the ball on its way out.
    x, y = 0.4, -0.4
    model = [
        part("Barrel", "Cylinder", (x, y, 0.52), (0.14, 0.33, 0.14), IRON, rot=(90, 0, 0), solid=False, smooth=True),
        part("Muzzle", "Cylinder", (x, y, 0.84), (0.19, 0.05, 0.19), "#3a3a44", rot=(90, 0, 0), solid=False, smooth=True),
        part("Breech", "Sphere", (x, y, 0.2), (0.22, 0.22, 0.22), IRON, solid=False),
        part("Band", "Cylinder", (x, y, 0.42), (0.17, 0.025, 0.17), "#8a7040", rot=(90, 0, 0), solid=False, smooth=True),
        box("Cradle", (x, y - 0.11, 0.36), (0.08, 0.06, 0.36), WOOD, solid=False),
        part("Fuse", "Cylinder", (x, y + 0.11, 0.2), (0.015, 0.025, 0.015), "#d0a040", solid=False,
             emissive="#ff8020"),
    ]
    fire = {"name": "Fire", "template": "templates/ui/button.json",
            "components": [rect((1, 0), (-150, 175), (190, 190)),
                           {"type": "Image", "color": "#8a2b1ee6"},
                           {"type": "Button", "normalColor": "#8a2b1ee6", "highlightedColor": "#a83a28f0",
                            "pressedColor": "#5a1a10ff", "disabledColor": "#8a2b1e80",
                            "onClick": [{"target": f"{PLAYER}/Cannon/Gunner", "call": "CannonPlayer.Shoot"}]}],
            "edits": {"Label": [{"type": "Text", "text": "Fire", "fontSize": 40, "bold": True}, FIRE]}}
    gunner = {"name": "Gunner",
              "components": [{"type": "CannonPlayer", "Cannon": f"{PLAYER}/Cannon/Mouth", "Bullet": BALL,
                              "ShootButton": f"{PLAYER}/Cannon/Gunner/FireUI/Fire", "FireRate": 0.45, "ShotForce": 140,
                              "View": f"{PLAYER}/FirstPersonCharacter", "Mount": f"{PLAYER}/Cannon"}],
              "children": [canvas("FireUI", 6, [fire])]}
    # The ball leaves a little up from the barrel's line, so that at the usual ranges it
    # comes down about where the view points.
    mouth = {"name": "Mouth", "position": r3((x, y, 0.95)), "rotation": [-5, -1.5, 0]}
    return group("Cannon", model + [mouth, gunner], pos=(0, 0.7, 0))


def player_rig():
    rig = {"name": PLAYER, "template": "templates/player/fps_controller.json",
           "position": r3((0, TOP + 1.0, -2.2)), "rotation": [0, 0, 0],
           "components": [{"type": "FirstPersonController", "PcControls": True},
                          {"type": "ForCamRotate", "SliderSens": SENS_SLIDER},
                          {"type": "PlayerViewRay", "Hints": ["LevelUI/Hints/HandHurts"]},
                          # Caught: the cannon's gunner (fire button and shots) is out of play,
                          # the record is saved and the lose panel follows.
                          {"type": "LosePlayer", "Player": f"{PLAYER}/Cannon/Gunner", "LosePan": "LevelUI/LosePanel",
                           "AnimationObj": f"{PLAYER}/FirstPersonCharacter/Capture"}],
           "edits": {"FirstPersonCharacter/MainCamera": [
               {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 160,
                "backgroundColor": FOG}]},
           "children": [cannon()]}
    return rig


# ---------------------------------------------------------------- the arena

def walls():
    h, t = 5.0, 1.0
    out = []
    span = 2 * ARENA + 2 * t
    for name, pos, size in [("North", (0, h / 2, ARENA + t / 2), (span, h, t)),
                            ("South", (0, h / 2, -ARENA - t / 2), (span, h, t)),
                            ("East", (ARENA + t / 2, h / 2, 0), (t, h, span)),
                            ("West", (-ARENA - t / 2, h / 2, 0), (t, h, span))]:
        out.append(box(name, pos, size, STONE, tag="StoneFloor"))
    # Battlements: a merlon every 4 m along the top.
    n = int(2 * ARENA / 4)
    for i in range(n + 1):
        s = -ARENA + i * 4
        for side, (x, z) in enumerate([(s, ARENA + 0.5), (s, -ARENA - 0.5), (ARENA + 0.5, s), (-ARENA - 0.5, s)]):
            out.append(box(f"Merlon{side}_{i}", (x, h + 0.4, z), (1.2, 0.8, 1.2), STONE_DARK, solid=False))
    # A band of darker stone at the foot of the walls.
    for name, pos, size in [("PlinthN", (0, 0.3, ARENA - 0.1), (2 * ARENA, 0.6, 0.3)),
                            ("PlinthS", (0, 0.3, -ARENA + 0.1), (2 * ARENA, 0.6, 0.3)),
                            ("PlinthE", (ARENA - 0.1, 0.3, 0), (0.3, 0.6, 2 * ARENA)),
                            ("PlinthW", (-ARENA + 0.1, 0.3, 0), (0.3, 0.6, 2 * ARENA))]:
        out.append(box(name, pos, size, STONE_DARK, solid=False))
    return group("Walls", out)


def towers():
    # Round towers on the corners, over the walls; only to look at.
    out = []
    c = ARENA + 1.5
    for i, (x, z) in enumerate([(c, c), (c, -c), (-c, c), (-c, -c)]):
        out.append(group(f"Tower{i}", [
            cyl("Body", (0, 4.5, 0), 4.2, 9, STONE_DARK),
            cyl("Ring", (0, 9.1, 0), 4.8, 0.4, STONE, solid=False),
            part("Roof", "Cone", (0, 10.8, 0), (5.0, 1.5, 5.0), "#5a2a3a", solid=False),
            box("Window", (0, 6.5, 0), (4.25, 0.9, 0.35), "#ffb050", emissive="#c06020", solid=False),
            box("Window2", (0, 6.5, 0), (0.35, 0.9, 4.25), "#ffb050", emissive="#c06020", solid=False)],
            pos=(x, 0, z)))
    return group("Towers", out)


def floor():
    kids = [box("Ground", (0, -0.5, 0), (2 * ARENA + 4, 1, 2 * ARENA + 4), SAND, tag="GroundFloor"),
            # Painted rings on the sand, for a sense of distance.
            cyl("RingOuter", (0, 0.004, 0), 34, 0.004, "#7a6a50", solid=False),
            cyl("RingSand", (0, 0.008, 0), 33, 0.004, SAND, solid=False),
            cyl("RingInner", (0, 0.012, 0), 22, 0.004, "#7a6a50", solid=False),
            cyl("RingSand2", (0, 0.016, 0), 21, 0.004, SAND, solid=False)]
    return group("Floor", kids)


def platform():
    # The player's stand in the middle; a ramp down from each side, low parapets between.
    p = PLATFORM
    kids = [box("Stand", (0, TOP / 2, 0), (2 * p, TOP, 2 * p), STONE, tag="StoneFloor"),
            box("Deck", (0, TOP + 0.01, 0), (2 * p - 0.3, 0.02, 2 * p - 0.3), "#7a5a3a", solid=False, tag="WoodFloor")]
    slope = math.atan2(TOP, RAMP_L)
    length = math.hypot(TOP, RAMP_L)
    thick = 0.3
    for i, yaw in enumerate((0, 90, 180, 270)):
        a = math.radians(yaw)
        fx, fz = math.sin(a), math.cos(a)
        mid = p + RAMP_L / 2
        # The box's top face runs from the platform's edge down to the sand.
        off = math.sin(slope) * thick / 2
        cy = TOP / 2 - math.cos(slope) * thick / 2
        kids.append(box(f"Ramp{i}", (fx * (mid - off), cy, fz * (mid - off)), (RAMP_W, thick, length), "#5e5766",
                        rot=(math.degrees(slope), yaw, 0), tag="StoneFloor"))
    # Parapets on the corners, leaving the ramps open.
    seg = p - RAMP_W / 2
    for i, yaw in enumerate((0, 90, 180, 270)):
        a = math.radians(yaw)
        fx, fz = math.sin(a), math.cos(a)
        rx, rz = fz, -fx
        for side in (-1, 1):
            c = RAMP_W / 2 + seg / 2
            pos = (fx * (p - 0.15) + rx * side * c, TOP + 0.3, fz * (p - 0.15) + rz * side * c)
            kids.append(box(f"Parapet{i}{'LR'[side > 0]}", pos, (seg, 0.6, 0.3), STONE_DARK, rot=(0, yaw, 0)))
    for i, (x, z) in enumerate([(p, p), (p, -p), (-p, p), (-p, -p)]):
        kids.append(box(f"Post{i}", (x - math.copysign(0.15, x), TOP + 0.45, z - math.copysign(0.15, z)),
                        (0.45, 0.9, 0.45), STONE))
        bx, bz = x - math.copysign(0.15, x), z - math.copysign(0.15, z)
        kids.append(cyl(f"Bowl{i}", (bx, TOP + 0.97, bz), 0.42, 0.14, IRON, solid=False))
        kids.append(part(f"Flame{i}", "Cone", (bx, TOP + 1.2, bz), (0.26, 0.16, 0.26), "#ffc060", emissive="#ff8020",
                         unlit=True, solid=False))
    kids.append(point_light("Light", (0, TOP + 3.5, 0), color="#ffc080", intensity=1.6, rng=14))
    return group("Platform", kids)


def pulse(length, low, high, axis_scale):
    # A portal's glow breathing in and out, on a loop once the run has started.
    lo = [low * s for s in axis_scale]
    hi = [high * s for s in axis_scale]
    return {"parameters": {}, "default": "Pulse",
            "states": [{"name": "Pulse", "loop": True, "clip": {"length": length, "tracks": [
                {"property": "scale", "keys": [[0, lo], [length / 2, hi], [length, lo]]}]}}]}


def portals():
    # Eight arches round the arena, between the ramps; the copies come out of them.
    kids = []
    for i in range(8):
        yaw = 22.5 + 45 * i
        a = math.radians(yaw)
        x, z = math.sin(a) * PORTAL_R, math.cos(a) * PORTAL_R
        face = yaw + 180  # towards the middle
        arch = [box("PillarL", (-1.5, 1.6, 0), (0.5, 3.2, 0.5), STONE_DARK),
                box("PillarR", (1.5, 1.6, 0), (0.5, 3.2, 0.5), STONE_DARK),
                box("Lintel", (0, 3.4, 0), (3.6, 0.5, 0.6), STONE_DARK),
                part("Veil", "Plane", (0, 1.6, 0), (2.5, 1, 3.1), "#6a30c0c0", rot=(90, 0, 0), solid=False,
                     emissive="#4a1890", unlit=True),
                {"name": "Glow", "position": [0, 0.02, 1.4], "scale": [2.2, 0.01, 2.2],
                 "components": [{"type": "MeshRenderer", "mesh": "Cylinder"},
                                {"type": "Material", "color": GLOW, "emissive": "#7030c0", "unlit": True},
                                {"type": "Animator", "controller": pulse(1.6 + 0.1 * i, 1.0, 1.35, (2.2, 0.01, 2.2))}]},
                {"name": "Spawn", "position": [0, 0.05, 1.4]}]
        kids.append(group(f"P{i}", arch, pos=(x, 0, z), rot=(0, face, 0)))
    return group("Portals", kids)


def lights():
    out = [{"name": "Moon", "rotation": [50, 160, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": "#b8b0e8", "intensity": 0.75}]},
           {"name": "Fill", "rotation": [30, -30, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": "#ff9a60", "intensity": 0.25}]}]
    # Torches on the walls' middles.
    for i, (x, z, yaw) in enumerate([(0, ARENA - 0.3, 180), (0, -ARENA + 0.3, 0), (ARENA - 0.3, 0, -90),
                                     (-ARENA + 0.3, 0, 90)]):
        a = math.radians(yaw)
        fx, fz = math.sin(a), math.cos(a)
        out.append(group(f"Torch{i}", [
            box("Holder", (0, 2.6, 0.15), (0.2, 0.5, 0.3), IRON, solid=False),
            part("Flame", "Cone", (0, 3.05, 0.25), (0.28, 0.22, 0.28), "#ffc060", emissive="#ff8020", unlit=True,
                 solid=False),
            point_light("Light", (0, 3.2, 1.0), color="#ffa050", intensity=2.0, rng=16)],
            pos=(x, 0, z), rot=(0, yaw, 0)))
    return out


def starter():
    # The plate on the stand: stepping on it starts the run (spawner, music, portals)
    # and takes the plate and its hint away.
    hint = canvas("Hint", 4, [label("Text", "Step onto the glowing plate to start", rect((0.5, 0), (0, 210), (1000, 60)),
                                    34, "#ffd98a", True, extra=[START])])
    return {"name": "Starter", "position": r3((0, TOP, 0.6)),
            "components": [{"type": "BonusLevelStarter", "EnemySpawner": "EnemySpawner", "Music": "Music",
                            "Music1": "Music1",
                            "AnimationObjects": [f"Portals/P{i}/Glow" for i in range(8)]},
                           trigger((1.6, 1.2, 1.6), (0, 0.6, 0))],
            "children": [cyl("Plate", (0, 0.03, 0), 1.4, 0.03, "#ffd070", emissive="#c08020", unlit=True, solid=False),
                         point_light("Glow", (0, 0.6, 0), color="#ffd070", intensity=1.2, rng=4),
                         hint]}


def music():
    def track(name, clip, volume):
        return {"name": name, "components": [
            {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True, "volume": volume}]}
    return [track("Music", "music_arena", 0.55), track("Music1", "music_chase", 0.5)]


def spawner():
    # Three copies at first; every knock-out makes room for a third of one more, up to
    # eight at once, and each copy walks a little faster than the one before, from
    # 1.5 m/s. A bot firing once a second that hits three shots in five lasts about a
    # minute (some 40 copies); one that never misses at the cannon's full rate, two.
    return {"name": "EnemySpawner", "tag": "EnemySpawner",
            "components": [{"type": "EnemySpawner", "Enemy": COPY, "PortalEffect": "templates/vorgo/portal_effect.json",
                            "SpawnPoints": [f"Portals/P{i}/Spawn" for i in range(8)],
                            "MaxMaxEnemies": 8, "maxEnemies": 3, "currentEnemies": 0, "EnemyCounter": 1.0}]}


def game_manager():
    return {"name": "GameManager", "tag": "GameManager",
            "components": [dict({"type": "GameManager", "pauseMenu": "LevelUI/PauseMenu", "Loading": "LevelUI/Loading",
                                 "Controls": "PlayerUI/Controls", "SpawnPoint": ["SpawnPoints/SpawnPoint0"]}, **settings_fields()),
                           {"type": "Record", "Records": "ScoreUI/Records", "VorgoCounter": "ResultUI/Result/Count",
                            "RecordCounter": "ResultUI/Result/Best"},
                           {"type": "BonusLevelSaver"}]}


def bonus_level():
    objs = [game_manager(),
            {"name": "LevelUI", "template": "templates/ui/level_hud.json", "edits": hud_edits()},
            {"name": "AdController", "template": "templates/ad_controller.json"},
            group("SpawnPoints", [{"name": "SpawnPoint0", "position": r3((0, TOP + 1.0, -2.2)), "rotation": [0, 0, 0]}]),
            player_rig(),
            {"name": "PlayerUI", "template": "templates/ui/touch_controls.json"},
            score_ui(),
            result_ui(),
            floor(), walls(), towers(), platform(), portals()]
    objs += lights()
    objs += [starter(), spawner()] + music()
    # The copies walk the sand, up the ramps and onto the stand.
    nav = {"agentHeight": 2.0, "agentRadius": 0.5, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
           "cellSize": 0.25, "cellHeight": 0.1}
    return {"settings": {"ambient": "#4a4460ff", "fog": {"on": True, "color": FOG + "ff", "start": 22, "end": 75},
                         "navigation": nav},
            "objects": objs}


# ---------------------------------------------------------------- templates

def bonus_vorgo():
    # The arena's copy: Vorgo as he is, set on the player from the start; not named
    # "AIThirdPersonController", so he walks no patrol.
    return {"name": "BonusVorgo", "template": "templates/vorgo/vorgo.json",
            "components": [{"type": "NavMeshAgent", "speed": 1}, {"type": "BonusVorgo"}]}


def cannon_ball():
    # Fast enough to knock a copy out while it flies and rolls ("Bullet" from 8 m/s);
    # gone after 4 s. The shot's bang goes with it.
    return {"name": "CannonBall", "tag": "Bullet", "scale": [0.34, 0.34, 0.34],
            "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                           {"type": "Material", "color": "#1e1e24", "smooth": True},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "Rigidbody", "mass": 4, "drag": 0.05, "angularDrag": 0.3,
                            "collisionDetectionMode": "ContinuousDynamic"},
                           {"type": "Bullet", "BoxDebris": BALL_DEBRIS},
                           {"type": "AudioSource", "clip": "cannon", "playOnAwake": True, "spatialBlend": 0.5,
                            "volume": 0.8}]}


def cannon_ball_debris():
    # The ball bursting on a copy: iron shards flung apart, a flash, a thump.
    shards = []
    for i in range(6):
        a = math.radians(60 * i)
        shards.append({"name": f"Shard{i}", "position": r3((math.cos(a) * 0.18, 0.1 + 0.08 * (i % 2), math.sin(a) * 0.18)),
                       "rotation": [i * 30, i * 50, 0], "scale": [0.12, 0.09, 0.14],
                       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0.3}, {"type": "Debris1"},
                                      {"type": "MeshRenderer", "mesh": "Box"},
                                      {"type": "Material", "color": "#2a2a30"}]})
    flash = {"name": "Flash", "scale": [0.4, 0.4, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
                            {"type": "Material", "color": "#ffd080", "emissive": "#ff9a30", "unlit": True},
                            {"type": "Animator", "controller": {"states": [{"name": "Burst", "clip": {"length": 0.35, "tracks": [
                                {"property": "scale", "keys": [[0, [0.4, 0.4, 0.4]], [0.3, [1.6, 1.6, 1.6]]]},
                                {"property": "active", "keys": [[0, True], [0.3, False]]}]}}]}}]}
    return {"name": "CannonBallDebris",
            "components": [{"type": "ObjDestroyer", "TimeToDestroy": 6},
                           # The thump: one of the "hit" variants (the bare name is no clip).
                           {"type": "AudioSource", "clip": "hit_2", "playOnAwake": True, "spatialBlend": 1, "pitch": 0.8}],
            "children": [flash] + shards}


def write_all():
    write(COPY, bonus_vorgo())
    write(BALL, cannon_ball())
    write(BALL_DEBRIS, cannon_ball_debris())
    write("scenes/BonusLevel.json", bonus_level())


if __name__ == "__main__":
    write_all()
    print("written")
