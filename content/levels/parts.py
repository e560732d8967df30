# Building blocks for the level generator: objects made of the built-in meshes.
# Boxes are 1 m, cylinders and capsules 2 m tall and 1 m across, planes 1 m square.
import json
import os

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Collider sizes that match each mesh at scale 1.
_COLLIDER_SIZE = {"Box": [1, 1, 1], "Cylinder": [1, 2, 1], "Capsule": [1, 2, 1], "Cone": [1, 2, 1],
                  "Sphere": [1, 1, 1], "Plane": [1, 0.02, 1]}


def r3(v):
    return [round(float(x), 4) for x in v]


def mat(color, emissive=None, unlit=False, smooth=False, double=False):
    m = {"type": "Material", "color": color}
    if emissive:
        m["emissive"] = emissive
    if unlit:
        m["unlit"] = True
    if smooth:
        m["smooth"] = True
    if double:
        m["doubleSided"] = True
    return m


def part(name, mesh, pos, scale, color, rot=None, solid=True, tag=None, emissive=None, unlit=False,
         smooth=False, extra=None, active=None):
    """One mesh piece; solid pieces carry a static box collider of their own size."""
    o = {"name": name, "position": r3(pos), "scale": r3(scale)}
    if rot:
        o["rotation"] = r3(rot)
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    comps = [{"type": "MeshRenderer", "mesh": mesh}, mat(color, emissive, unlit, smooth or mesh in ("Sphere", "Capsule"))]
    if solid:
        comps.append({"type": "BoxCollider", "size": _COLLIDER_SIZE[mesh]})
    comps += extra or []
    o["components"] = comps
    return o


def box(name, pos, size, color, **kw):
    return part(name, "Box", pos, size, color, **kw)


def cyl(name, pos, diameter, height, color, **kw):
    return part(name, "Cylinder", pos, [diameter, height / 2, diameter], color, **kw)


def group(name, children, pos=(0, 0, 0), rot=None, components=None, tag=None, active=None):
    o = {"name": name, "position": r3(pos)}
    if rot:
        o["rotation"] = r3(rot)
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    o["children"] = children
    return o


def inst(name, template, pos=(0, 0, 0), rot=None, **extra):
    o = {"name": name, "template": template, "position": r3(pos)}
    if rot:
        o["rotation"] = r3(rot)
    o.update(extra)
    return o


def point_light(name, pos, color="#ffb060", intensity=2.0, rng=7.0):
    return {"name": name, "position": r3(pos),
            "components": [{"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng}]}


def trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": r3(size), "center": r3(center)}


def write(relpath, doc):
    path = os.path.join(CONTENT, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# Every level's settings panel (templates/ui/level_hud.json): the look sensitivity, its
# slider restored from "looksens" by the game manager and read by the rig's look.
SETTINGS_PANEL = "LevelUI/SettingsPanel"
SENS_SLIDER = "LevelUI/SettingsPanel/SensSlider"


def settings_hud_edits():
    """The pause menu's Settings button and the panel's Back, bound to the game manager."""
    def click(call):
        return [{"type": "Button", "onClick": [{"target": "GameManager", "call": call}]}]
    return {"PauseMenu/Settings": click("GameManager.SettingsOn"), "SettingsPanel/Back": click("GameManager.SettingsOff")}


def settings_fields():
    """The game manager's part: the panel and its slider."""
    return {"Settings": SETTINGS_PANEL, "SensSlider": SENS_SLIDER}
