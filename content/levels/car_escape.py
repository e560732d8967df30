# The car's escape in "Shed and Area": the car in the garage, filled from the canister,
# drives out through the open gate, down the road and through the gate at its south end;
# the after-crash cutscene hands the player back by the wreck, at the portal to "Escape".
# shed_and_area.py places it: car_escape() for the objects, CAR_WORLD for the world
# condition's two objects, CAR_HINTS for the lines the car shows.
import math

import props as P
import texts_late  # noqa: F401  (the gate's line joins the remark table)
from common import DOOR_SOUND, PLAYER, full_rect, sound_once
from parts import box, cyl, group, inst, part, point_light, r3, trigger

GARAGE_CAR = (16.3, 0.0, 4.0)            # in the garage, facing west, as the garage has it
ROAD_X, ROAD_GATE_Z = 5.0, -31.2         # the gate across the south end of the road
CRASH = (5.1, 0.08, -29.6)               # where the car comes to rest against it
MARKER = "GarageDoors/GarageGate/OpenMarker"   # shown while the garage gate stands open

# The garage car and the road's shut gate before, the wreck and the broken gate after.
CAR_WORLD = {"CarEscape1": "GarageCar", "CarEscape2": "CarCrash"}
# The car's two hints: no fuel yet (the car's own remark line), the gate still shut.
CAR_HINTS = ["car", "gate_shut"]
TANK_HINT, GATE_HINT = "StoryUI/Remark_car", "StoryUI/Remark_gate_shut"


def keys(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": [[t, v] for t, v in pairs]}


def car_controller():
    """The car's own controller: "TankFill" (the canister poured in), "CarEscape" (out of
    the garage, down the road, into the gate, from the driver's seat), then "End" (black)."""
    x0, _, z0 = GARAGE_CAR
    cx, cy, cz = CRASH
    drive = [(0.0, [x0, 0, z0], [0, -90, 0]), (0.8, [x0 - 1.2, 0, z0], [0, -90, 0]), (1.8, [11.0, 0, z0], [0, -90, 0]),
             (2.8, [7.4, 0, 3.2], [0, -125, 0]), (3.6, [ROAD_X, 0, 0.2], [0, -175, 0]), (4.0, [ROAD_X, 0, -2.0], [0, -180, 0]),
             (6.4, [ROAD_X, 0, -24.0], [0, -180, 0]), (7.0, [ROAD_X, 0, -29.2], [0, -180, 0]), (7.15, [cx, 0.25, cz - 0.5], [-7, -186, 5]),
             (7.5, [cx, cy, cz], [4, -190, -6])]
    escape = {"length": 8.0, "tracks": [
        keys("", "position", *[(t, p) for t, p, _ in drive]),
        keys("", "rotation", *[(t, r) for t, _, r in drive]),
        keys("CarCam", "active", (0, True)),
        # The driver sees through the glass, which is drawn opaque from outside.
        keys("Windshield", "active", (0, False)), keys("WindowL", "active", (0, False)), keys("WindowR", "active", (0, False)),
        keys("CarCam", "rotation", (0, [8, 0, 0]), (6.9, [8, 0, 0]), (7.05, [22, 8, 10]), (7.3, [-4, -6, -6]), (7.6, [14, 4, 3])),
        keys("Engine", "active", (0, True), (7.1, False)),
        keys("CrashSound", "active", (0, False), (7.05, True)),
        keys("Fade", "active", (0, True)),
        keys("Fade", "Image.color", (0, [0, 0, 0, 0]), (7.2, [0, 0, 0, 0]), (7.9, [0, 0, 0, 1])),
        keys("LampL", "Light.intensity", (0, 2.5)), keys("LampR", "Light.intensity", (0, 2.5))]}
    fill = {"length": 2.0, "tracks": [keys("Canister", "active", (0, True), (1.9, False)),
                                      keys("Canister", "rotation", (0, [0, 0, 0]), (0.4, [0, 0, -60]), (1.6, [0, 0, -60]), (1.9, [0, 0, 0])),
                                      keys("Pour", "active", (0, False), (0.4, True))]}
    # "End" holds the black screen; a moment in, it turns the car's watch off, once the
    # after-crash cutscene has been switched on.
    end = {"length": 0.2, "tracks": [keys("Fade", "Image.color", (0, [0, 0, 0, 1])), keys("CarCam", "active", (0, True)),
                                     keys("", "CarInGarage.Called", (0, False), (0.15, True))]}
    return {"parameters": {"TankFill": "trigger", "CarEscape": "trigger"}, "default": "Idle",
            "states": [{"name": "Idle", "transitions": [{"to": "TankFill", "when": [{"trigger": "TankFill"}]},
                                                         {"to": "CarEscape", "when": [{"trigger": "CarEscape"}]}]},
                       {"name": "TankFill", "clip": fill, "transitions": [{"to": "Idle", "exitTime": 1}]},
                       {"name": "CarEscape", "clip": escape, "transitions": [{"to": "End", "exitTime": 1}]},
                       {"name": "End", "clip": end}]}


def canister_prop():
    return group("Canister", [box("Body", (0, 0.2, 0), (0.3, 0.4, 0.14), "#b3261e", solid=False),
                              box("Handle", (0, 0.43, -0.03), (0.16, 0.05, 0.04), "#b3261e", solid=False),
                              cyl("Spout", (0.11, 0.44, 0.03), 0.04, 0.12, "#2e2e2e", rot=(0, 0, -30), solid=False)],
                 pos=(-1.05, 0.55, -1.4), active=False)


def garage_car():
    """The car with its escape: the canister fills its tank, the open gate lets it go. The
    world-condition activator is listed before the car, so that it records the escape before
    the car's own press switches the gate's marker off."""
    car = {"name": "Car", "template": "templates/props/car.json", "position": r3(GARAGE_CAR), "rotation": [0, -90, 0],
           "components": [{"type": "SaveWorldConditionActivator", "Player": PLAYER, "CarEscaped": True},
                          {"type": "CarInGarage", "TankHint": TANK_HINT, "GateHint": GATE_HINT, "OpenGateMarker": MARKER,
                           "UI": "PlayerUI/Controls"},
                          {"type": "Animator", "controller": car_controller()},
                          # Around the cabin: apart from the garage gate's volume by the front.
                          trigger((2.8, 1.8, 2.6), (0, 0.9, -0.3))],
           "children": [
               {"name": "CarCam", "active": False, "position": [-0.35, 1.3, 0.1],
                "components": [{"type": "Camera", "fieldOfView": 68, "nearClipPlane": 0.05, "farClipPlane": 140, "depth": 1,
                                "backgroundColor": "#5a6f9a"}, {"type": "AudioListener"}],
                "children": [box("Dash", (0.35, -0.36, 0.62), (1.4, 0.1, 0.3), "#2a2222", solid=False),
                             cyl("Wheel", (0, -0.36, 0.5), 0.3, 0.025, "#1a1a1a", rot=(-55, 0, 0), solid=False)]},
               {"name": "LampL", "position": [-0.65, 0.65, 2.2], "rotation": [8, 0, 0],
                "components": [{"type": "Light", "lightType": "Spot", "color": "#fff4d8", "intensity": 0, "range": 18, "spotAngle": 50}]},
               {"name": "LampR", "position": [0.65, 0.65, 2.2], "rotation": [8, 0, 0],
                "components": [{"type": "Light", "lightType": "Spot", "color": "#fff4d8", "intensity": 0, "range": 18, "spotAngle": 50}]},
               {"name": "Fade", "active": False, "layer": 5,
                "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                             "sortingOrder": 6},
                               {"type": "Image", "color": "#00000000", "raycastTarget": False}]},
               canister_prop(),
               {"name": "Engine", "active": False, "position": [0, 0.8, 1.5],
                "components": [{"type": "AudioSource", "clip": "car_engine", "playOnAwake": True, "loop": True, "spatialBlend": 0.6,
                                "volume": 0.7}]},
               sound_once("Pour", "fuel_pour", (-1.0, 0.7, -1.4)),
               sound_once("CrashSound", "car_crash", (0, 0.8, 2.0))]}
    return car


def road_gate(broken):
    # The leaves of the gate across the south end of the road: shut before, burst open after.
    z = ROAD_GATE_Z
    if not broken:
        leaves = [box(f"Leaf{i}", (ROAD_X + s * 0.97, 0.85, z), (1.9, 1.3, 0.06), "#3a3c40") for i, s in enumerate((-1, 1))]
        leaves += [box(f"Bar{i}", (ROAD_X - 1.8 + i * 0.4, 0.85, z - 0.04), (0.04, 1.3, 0.04), "#2a2c30", solid=False) for i in range(10)]
        return group("RoadGateShut", leaves)
    return group("RoadGateBurst", [
        box("LeafW", (ROAD_X - 2.2, 0.1, z - 1.4), (1.9, 0.06, 1.3), "#3a3c40", rot=(0, 30, 3)),
        box("LeafE", (ROAD_X + 2.8, 0.7, z - 0.3), (1.9, 1.3, 0.06), "#3a3c40", rot=(10, 60, 25), solid=False)])


def crash_site():
    """What stays at the road's end once the car has gone: the wreck against the burst gate,
    smoke, and the way out on foot, the portal to "Escape"."""
    cx, cy, cz = CRASH
    smoke = [part(f"Smoke{i}", "Sphere", (cx + 0.3 * i, 1.3 + 0.8 * i, cz - 1.6 - 0.2 * i), (0.6 + 0.3 * i, 0.5 + 0.25 * i, 0.6 + 0.3 * i),
                  "#5a5a6060", solid=False) for i in range(4)]
    return group("CarCrash", [
        inst("Wreck", "templates/props/car.json", CRASH, rot=(4, 170, -6)),
        point_light("Fire", (cx, 1.1, cz - 1.9), color="#ff8a3a", intensity=1.5, rng=6),
        {"name": "RoadOut", "position": r3((ROAD_X, 1.1, ROAD_GATE_Z - 0.6)),
         "components": [{"type": "LevelPortal", "LevelManager": 7, "PortalIndex": 0, "Player": PLAYER, "OpenSound": DOOR_SOUND},
                        trigger((4.0, 2.2, 1.4))]},
    ] + smoke + [road_gate(broken=True)], active=False)


def after_crash():
    """The after-crash cutscene ("CutScenes" → "AfterCrash"): out of the black, the player's
    double climbs out of the wreck, hears Vorgo far behind and turns to the burst gate; the
    rig takes its place there. Switched on by the car at the end of its escape, and at every
    load until it has played (the world condition)."""
    cx, cy, cz = CRASH
    at = (cx - 1.2, 1.0, cz + 0.6)       # beside the driver's door, at the rig's height
    out = (ROAD_X - 1.6, 1.0, ROAD_GATE_Z + 0.8)   # beside the wreck, facing the burst gate
    double = {"name": "Double", "position": r3(at), "rotation": [0, 0, 0],
              "children": [{"name": "Cam", "position": [0, 0.7, 0],
                            "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 140,
                                            "depth": 2, "backgroundColor": "#5a6f9a"}, {"type": "AudioListener"}]}]}
    clip = {"length": 6.0,
            "tracks": [keys("Teleporter", "PlayerTeleporter.Ingage", (0, True), (5.6, False)),
                       keys("Teleporter", "PlayerTeleporter.Playeron", (0, False), (5.6, True)),
                       keys("ShowCrash", "active", (0, True)), keys("HideCar", "active", (0, True)),
                       keys("Double", "active", (0, True), (5.8, False)),
                       keys("Double", "position", (0, [at[0], 0.55, at[2]]), (1.4, [at[0], 0.55, at[2]]), (2.2, list(at)),
                            (3.8, list(at)), (5.4, list(out))),
                       keys("Double", "rotation", (0, [0, -90, 0]), (2.2, [0, -60, 0]), (2.8, [0, 10, 0]), (3.6, [0, 10, 0]),
                            (4.4, [0, 175, 0]), (5.4, [0, 180, 0])),
                       keys("Double/Cam", "rotation", (0, [30, 0, 12]), (1.4, [20, 0, 6]), (2.2, [0, 0, 0]), (3.6, [-3, 0, 0]),
                            (4.4, [2, 0, 0]), (5.4, [0, 0, 0])),
                       keys("Fade", "active", (0, True), (2.0, False)),
                       keys("Fade", "Image.color", (0, [0, 0, 0, 1]), (0.5, [0, 0, 0, 1]), (1.9, [0, 0, 0, 0])),
                       keys("Quack", "active", (0, False), (2.9, True))],
            "events": [{"time": 5.7, "call": "Button.Click"}]}
    controller = {"parameters": {}, "default": "Play",
                  "states": [{"name": "Play", "clip": clip, "transitions": [{"to": "Done", "exitTime": 1}]}, {"name": "Done"}]}
    return {"name": "CutScenes", "children": [{
        "name": "AfterCrash", "active": False,
        "components": [{"type": "Animator", "controller": controller},
                       # At its end: stored as played, and the controls back.
                       {"type": "Button", "onClick": [{"target": "GameManager", "call": "SaveWorldCondition.afterCrashScenePlayed"},
                                                      {"target": "CutScenes/AfterCrash/ControlsOn", "call": "TriggerAction.ActivateObj1"}]}],
        "children": [
            double,
            {"name": "Teleporter", "components": [{"type": "PlayerTeleporter", "Player": PLAYER,
                                                   "PlayerCam": f"{PLAYER}/FirstPersonCharacter",
                                                   "ScenePlayer": "CutScenes/AfterCrash/Double",
                                                   "ScenePlayerCam": "CutScenes/AfterCrash/Double/Cam"}]},
            # The wreck comes, the garage car goes: switched once, as the cutscene starts.
            {"name": "ShowCrash", "active": False, "components": [{"type": "ObjStarter", "Obj": "CarCrash"}]},
            {"name": "HideCar", "active": False, "components": [{"type": "ObjOff", "Obj": "GarageCar", "TimerMin": 0, "TimerMax": 0}]},
            {"name": "ControlsOn", "components": [{"type": "TriggerAction", "Obj1": "PlayerUI/Controls"}]},
            {"name": "Fade", "active": False, "layer": 5,
             "components": [full_rect(), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                          "sortingOrder": 6},
                            {"type": "Image", "color": "#000000ff", "raycastTarget": False}]},
            sound_once("Quack", "quack_double", (ROAD_X, 2.0, -4.0), volume=0.6)]}]}


def car_escape():
    """The objects of the escape: the garage car and the road's shut gate (shown until the car
    has escaped), the crash site, the burst gate's posts and the after-crash cutscene."""
    z = ROAD_GATE_Z
    posts = group("RoadGatePosts", [box("PostW", (ROAD_X - 2.1, 1.1, z), (0.35, 2.2, 0.35), "#6a6660"),
                                    box("PostE", (ROAD_X + 2.1, 1.1, z), (0.35, 2.2, 0.35), "#6a6660")])
    # Only one camera draws: the car's or the cutscene's puts the rig's out while it is on.
    one_camera = {"name": "OneCamera", "components": [{"type": "CameraSingleRender",
                                                        "PlayerCam": f"{PLAYER}/FirstPersonCharacter/MainCamera"}]}
    return [group("GarageCar", [garage_car(), road_gate(broken=False)]), crash_site(), posts, after_crash(), one_camera]
