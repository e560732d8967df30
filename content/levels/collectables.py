#!/usr/bin/env python3
# The 23 collectables (small rubber ducks, and the old map in slot 15), their album and
# its viewer. Writes the models (templates/collectables/collectable_NN.json) and the album
# (templates/collectables/album.json), and gives the level scripts two calls:
#
#   collectable(slot, pos, rot)  a collectable of that slot lying in the world
#   album(objs, mine_doors=...)  the scene's album, listing the collectables that lie in
#                                `objs` by slot; call it last, with every object placed
#
# Hand-written scenes (the Park and the placeholders of later levels) get theirs from
# HAND_WRITTEN at the end of this file. Run python3 content/levels/collectables.py (or
# make_levels.py) after an edit.
import json
import math
import os

from parts import CONTENT, box, cyl, group, inst, part, r3, write

SLOTS = 23
MAP_SLOT = 15
MAP_NAME = "MapCollectable (1)"
ALBUM = "Album"                      # the album object, tagged "Inventory", at the scene's root
ALBUM_TEMPLATE = "templates/collectables/album.json"
SQUEAK = "templates/sfx/squeak.json"
PAPER = "templates/sfx/paper.json"
BUTTON = "PlayerUI/InteractiveControls/ActionButton"
# The viewer's stage lies far under every level, out of reach of its cameras and lights.
STAGE = (0.0, -500.0, 0.0)
# The left half of the screen shows the album, the right half the viewer under a bar that
# holds the close control (and covers the level's own buttons).
VIEW_TOP = 0.86
VIEW_RECT = [0.5, 0.0, 0.5, VIEW_TOP]


def model_path(slot):
    return f"templates/collectables/collectable_{slot:02d}.json"


def item_name(slot):
    return MAP_NAME if slot == MAP_SLOT else f"RubberDuck{slot}"


# ---------------------------------------------------------------- the ducks
# Each: names in the eight languages (English, Spanish, Russian, French, Portuguese,
# Chinese, German, Norwegian), body and wing colours, what it wears, its pose.

YELLOW, ORANGE = "#f2c230", "#e8812a"

DUCKS = {
    0: dict(names=("Classic Duck", "Pato clásico", "Классическая уточка", "Canard classique", "Pato clássico", "经典小黄鸭",
                   "Klassische Ente", "Klassisk and"),
            body=YELLOW, hat=None, pose="upright"),
    1: dict(names=("Sailor Duck", "Pato marinero", "Уточка-моряк", "Canard marin", "Pato marinheiro", "水手鸭",
                   "Matrosenente", "Sjømannsand"),
            body="#f4f1e8", hat="sailor", extra="collar", pose="lookup"),
    2: dict(names=("Party Duck", "Pato fiestero", "Праздничная уточка", "Canard fêtard", "Pato festeiro", "派对鸭",
                   "Partyente", "Festand"),
            body="#ef7fb0", hat="party", extra="bowtie", pose="wings"),
    3: dict(names=("Farmer Duck", "Pato granjero", "Уточка-фермер", "Canard fermier", "Pato fazendeiro", "农夫鸭",
                   "Bauernente", "Bondeand"),
            body=YELLOW, hat="straw", pose="tilt"),
    4: dict(names=("Gardener Duck", "Pato jardinero", "Уточка-садовник", "Canard jardinier", "Pato jardineiro", "园丁鸭",
                   "Gärtnerente", "Gartnerand"),
            body="#8cc65a", hat="flower", pose="upright"),
    5: dict(names=("Sleepy Duck", "Pato dormilón", "Сонная уточка", "Canard endormi", "Pato dorminhoco", "瞌睡鸭",
                   "Schlafente", "Søvnig and"),
            body="#9cc7ee", hat="nightcap", pose="sleep"),
    6: dict(names=("Cowboy Duck", "Pato vaquero", "Уточка-ковбой", "Canard cow-boy", "Pato caubói", "牛仔鸭",
                   "Cowboyente", "Cowboyand"),
            body="#d99a4e", hat="cowboy", extra="scarf_red", pose="tilt"),
    7: dict(names=("Chef Duck", "Pato cocinero", "Уточка-повар", "Canard chef", "Pato chef", "厨师鸭",
                   "Kochente", "Kokkeand"),
            body="#f7f4ee", hat="chef", pose="upright"),
    8: dict(names=("Detective Duck", "Pato detective", "Уточка-сыщик", "Canard détective", "Pato detetive", "侦探鸭",
                   "Detektivente", "Detektivand"),
            body="#9a9a92", hat="cap_check", extra="monocle", pose="lookdown"),
    9: dict(names=("Scholar Duck", "Pato sabio", "Уточка-учёный", "Canard savant", "Pato sábio", "学者鸭",
                   "Gelehrtenente", "Lærd and"),
            body="#8a6cc4", hat="mortarboard", pose="upright"),
    10: dict(names=("Bath Duck", "Pato de baño", "Банная уточка", "Canard de bain", "Pato de banho", "洗澡鸭",
                    "Badeente", "Badeand"),
             body=YELLOW, hat="shower_cap", extra="bubbles", pose="lookup"),
    11: dict(names=("Princess Duck", "Pato princesa", "Уточка-принцесса", "Canard princesse", "Pato princesa", "公主鸭",
                    "Prinzessin-Ente", "Prinsesseand"),
             body="#f5a6c8", hat="crown", pose="tilt"),
    12: dict(names=("Rock Star Duck", "Pato rockero", "Уточка-рокер", "Canard rockeur", "Pato roqueiro", "摇滚鸭",
                    "Rockstar-Ente", "Rockestjerneand"),
             body="#2b2b30", hat="mohawk", extra="shades", pose="wings"),
    13: dict(names=("Knight Duck", "Pato caballero", "Уточка-рыцарь", "Canard chevalier", "Pato cavaleiro", "骑士鸭",
                    "Ritterente", "Ridderand"),
             body="#b8bcc4", hat="helmet_knight", pose="upright"),
    14: dict(names=("Viking Duck", "Pato vikingo", "Уточка-викинг", "Canard viking", "Pato viking", "维京鸭",
                    "Wikingerente", "Vikingand"),
             body="#c8783a", hat="viking", extra="beard", pose="lookup"),
    16: dict(names=("Miner Duck", "Pato minero", "Уточка-шахтёр", "Canard mineur", "Pato mineiro", "矿工鸭",
                    "Bergmannsente", "Gruveand"),
             body="#e2b23a", hat="miner", pose="lookdown"),
    17: dict(names=("Ghost Duck", "Pato fantasma", "Уточка-призрак", "Canard fantôme", "Pato fantasma", "幽灵鸭",
                    "Geisterente", "Spøkelsesand"),
             body="#eef2ffb0", beak="#c8d0e8b0", hat=None, pose="wings"),
    18: dict(names=("Golden Duck", "Pato dorado", "Золотая уточка", "Canard doré", "Pato dourado", "金色鸭",
                    "Goldente", "Gulland"),
             body="#d8a012", emissive="#6a4400", hat=None, extra="medal", pose="upright"),
    19: dict(names=("Wizard Duck", "Pato mago", "Уточка-волшебник", "Canard sorcier", "Pato mago", "巫师鸭",
                    "Zaubererente", "Trollmannsand"),
             body="#3e4fa0", hat="wizard", pose="tilt"),
    20: dict(names=("Pilot Duck", "Pato aviador", "Уточка-лётчик", "Canard aviateur", "Pato aviador", "飞行员鸭",
                    "Pilotenente", "Flygerand"),
             body="#c9a97a", hat="aviator", extra="scarf_white", pose="lookup"),
    21: dict(names=("Racer Duck", "Pato corredor", "Уточка-гонщик", "Canard pilote", "Pato piloto", "赛车鸭",
                    "Rennente", "Racerand"),
             body="#d8342c", hat="racing", pose="lean"),
    22: dict(names=("Little Vorgo", "Pequeño Vorgo", "Маленький Ворго", "Petit Vorgo", "Pequeno Vorgo", "小沃尔戈",
                    "Kleiner Vorgo", "Lille Vorgo"),
             body="#f6f6f2", hat=None, extra="waistcoat", pose="vorgo"),
}
MAP_NAMES = ("Old Map", "Mapa antiguo", "Старая карта", "Vieille carte", "Mapa antigo", "旧地图", "Alte Karte",
             "Gammelt kart")


def names(slot):
    return MAP_NAMES if slot == MAP_SLOT else DUCKS[slot]["names"]


def chip_colors(slot):
    """The two colours of the slot's little picture in the album: body, and hat or beak."""
    if slot == MAP_SLOT:
        return "#e6d6a8", "#b8322a"
    d = DUCKS[slot]
    return d["body"][:7], HAT_COLORS.get(d.get("hat"), ORANGE)


HAT_COLORS = {"sailor": "#2f4f9a", "party": "#7a3cc8", "straw": "#e0c070", "flower": "#f06a8a", "nightcap": "#4a78c0",
              "cowboy": "#7a4a26", "chef": "#ffffff", "cap_check": "#6a5a44", "mortarboard": "#1e1e24",
              "shower_cap": "#f07ab0", "crown": "#e8c040", "mohawk": "#e83a2a", "helmet_knight": "#8a9098",
              "viking": "#8a8a88", "miner": "#f0d040", "wizard": "#283070", "aviator": "#6a4428", "racing": "#f4f4f4"}


def p(name, mesh, pos, scale, color, rot=None, **kw):
    return part(name, mesh, pos, scale, color, rot=rot, solid=False, **kw)


def hat_parts(kind):
    """What the duck wears on its head, in the head's space (a ball 0.12 across)."""
    c = HAT_COLORS.get(kind)
    if kind == "sailor":
        return [cyl("Band", (0, 0.045, 0), 0.094, 0.016, "#1e2a50", solid=False),
                cyl("Crown", (0, 0.062, 0), 0.09, 0.024, "#f6f6f6", solid=False),
                cyl("Top", (0, 0.076, 0), 0.1, 0.008, "#f6f6f6", solid=False)]
    if kind == "party":
        return [p("Cone", "Cone", (0.01, 0.095, 0), (0.05, 0.035, 0.05), c, rot=(0, 0, -8)),
                p("Stripe", "Cylinder", (0.006, 0.085, 0), (0.042, 0.004, 0.042), "#f8e040", rot=(0, 0, -8)),
                p("Pom", "Sphere", (0.02, 0.135, 0), (0.024, 0.024, 0.024), "#f8e040")]
    if kind == "straw":
        return [cyl("Brim", (0, 0.048, 0), 0.17, 0.008, c, solid=False),
                cyl("Crown", (0, 0.07, 0), 0.08, 0.04, c, solid=False),
                cyl("Band", (0, 0.058, 0), 0.082, 0.01, "#b03a2a", solid=False),
                box("Straw", (0.03, 0.056, 0.07), (0.005, 0.005, 0.05), "#d8b860", rot=(0, 25, 0), solid=False)]
    if kind == "flower":
        petals = [p(f"Petal{i}", "Sphere", (0.02 * dx, 0.09, 0.02 * dz), (0.028, 0.012, 0.028), c)
                  for i, (dx, dz) in enumerate(((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, -0.7)))]
        return [cyl("Stem", (0, 0.07, 0), 0.008, 0.04, "#3a7a30", solid=False)] + petals + [
            p("Heart", "Sphere", (0, 0.094, 0), (0.022, 0.016, 0.022), "#f8e040"),
            p("Leaf", "Sphere", (0.014, 0.068, 0), (0.026, 0.006, 0.012), "#3a7a30", rot=(0, 0, 20))]
    if kind == "nightcap":
        return [p("Cap", "Cone", (0.02, 0.085, -0.005), (0.1, 0.05, 0.1), c, rot=(0, 0, -35)),
                p("Rim", "Cylinder", (0, 0.05, 0), (0.11, 0.008, 0.11), "#f4f4f4"),
                p("Pom", "Sphere", (0.075, 0.105, -0.005), (0.03, 0.03, 0.03), "#f4f4f4")]
    if kind == "cowboy":
        return [p("Brim", "Cylinder", (0, 0.05, 0), (0.19, 0.004, 0.15), c, rot=(4, 0, 0)),
                p("Crown", "Cylinder", (0, 0.08, 0), (0.085, 0.03, 0.075), c),
                box("Dent", (0, 0.111, 0), (0.01, 0.006, 0.06), "#5a3418", solid=False),
                cyl("Band", (0, 0.058, 0), 0.087, 0.008, "#2a1a10", solid=False)]
    if kind == "chef":
        return [cyl("Band", (0, 0.065, 0), 0.085, 0.04, c, solid=False),
                p("Puff", "Sphere", (0, 0.1, 0), (0.11, 0.06, 0.11), c)]
    if kind == "cap_check":
        return [p("Cap", "Sphere", (0, 0.04, -0.004), (0.128, 0.07, 0.13), c),
                box("Visor", (0, 0.04, 0.062), (0.08, 0.006, 0.04), "#54473a", rot=(-10, 0, 0), solid=False),
                p("Button", "Sphere", (0, 0.074, 0), (0.014, 0.01, 0.014), "#54473a")]
    if kind == "mortarboard":
        return [cyl("Skull", (0, 0.052, 0), 0.09, 0.03, c, solid=False),
                box("Board", (0, 0.07, 0), (0.13, 0.008, 0.13), c, rot=(0, 45, 0), solid=False),
                box("Tassel", (0.05, 0.05, 0.05), (0.006, 0.04, 0.006), "#e8c040", solid=False),
                p("Knot", "Sphere", (0, 0.075, 0), (0.014, 0.01, 0.014), "#e8c040")]
    if kind == "shower_cap":
        return [p("Cap", "Sphere", (0, 0.03, -0.004), (0.132, 0.085, 0.132), c + "e0"),
                p("Frill", "Cylinder", (0, 0.012, -0.004), (0.136, 0.006, 0.136), "#f8c8e0")]
    if kind == "crown":
        gold = "#e8c040"
        kids = [cyl("Ring", (0, 0.06, 0), 0.075, 0.026, gold, solid=False, emissive="#302000")]
        for i in range(5):
            a = i * 2 * math.pi / 5
            kids.append(p(f"Point{i}", "Cone", (0.032 * math.sin(a), 0.082, 0.032 * math.cos(a)), (0.018, 0.012, 0.018), gold,
                          emissive="#302000"))
        kids.append(p("Gem", "Sphere", (0, 0.062, 0.038), (0.016, 0.016, 0.01), "#d8204a", emissive="#400010"))
        return kids
    if kind == "mohawk":
        return [box(f"Spike{i}", (0, 0.065 + 0.004 * (1 - abs(i - 1)), -0.035 + 0.035 * i), (0.012, 0.045, 0.03), c,
                    rot=(-15 + 15 * i, 0, 0), solid=False) for i in range(3)]
    if kind == "helmet_knight":
        return [p("Dome", "Sphere", (0, 0.01, -0.002), (0.134, 0.13, 0.134), c, smooth=True),
                box("Visor", (0, 0.0, 0.058), (0.09, 0.018, 0.02), "#22252a", solid=False),
                p("Plume", "Sphere", (0, 0.08, -0.02), (0.02, 0.05, 0.06), "#c82a2a", rot=(-20, 0, 0))]
    if kind == "viking":
        return [p("Dome", "Sphere", (0, 0.022, 0), (0.128, 0.1, 0.128), c),
                cyl("Rim", (0, 0.02, 0), 0.13, 0.012, "#6a5a3a", solid=False),
                p("HornL", "Cone", (-0.07, 0.05, 0), (0.022, 0.03, 0.022), "#efe6cc", rot=(0, 0, 55)),
                p("HornR", "Cone", (0.07, 0.05, 0), (0.022, 0.03, 0.022), "#efe6cc", rot=(0, 0, -55))]
    if kind == "miner":
        return [p("Dome", "Sphere", (0, 0.022, 0), (0.13, 0.1, 0.13), c),
                cyl("Brim", (0, 0.02, 0), 0.15, 0.008, c, solid=False),
                cyl("Lamp", (0, 0.045, 0.064), 0.03, 0.02, "#fff6c0", rot=(80, 0, 0), solid=False, emissive="#e8d060"),
                cyl("LampRim", (0, 0.045, 0.058), 0.036, 0.012, "#404040", rot=(80, 0, 0), solid=False)]
    if kind == "wizard":
        return [p("Hat", "Cone", (0, 0.11, -0.005), (0.09, 0.07, 0.09), c, rot=(-8, 0, 0)),
                cyl("Brim", (0, 0.045, 0), 0.15, 0.006, c, solid=False),
                p("Star0", "Sphere", (0.02, 0.1, 0.03), (0.014, 0.014, 0.014), "#f8e060", emissive="#605000"),
                p("Star1", "Sphere", (-0.015, 0.135, 0.012), (0.01, 0.01, 0.01), "#f8e060", emissive="#605000")]
    if kind == "aviator":
        return [p("Cap", "Sphere", (0, 0.012, -0.004), (0.13, 0.12, 0.13), c),
                cyl("LensL", (-0.028, 0.048, 0.05), 0.03, 0.014, "#e0a040", rot=(70, 0, 0), solid=False, emissive="#402000"),
                cyl("LensR", (0.028, 0.048, 0.05), 0.03, 0.014, "#e0a040", rot=(70, 0, 0), solid=False, emissive="#402000"),
                box("Strap", (0, 0.048, 0.04), (0.11, 0.008, 0.02), "#3a2414", solid=False)]
    if kind == "racing":
        return [p("Shell", "Sphere", (0, 0.006, -0.006), (0.14, 0.136, 0.14), c, smooth=True),
                box("Stripe", (0, 0.07, -0.006), (0.018, 0.006, 0.13), "#d8342c", solid=False),
                box("Visor", (0, 0.004, 0.062), (0.1, 0.03, 0.02), "#1a2230", solid=False)]
    return []


def extra_parts(kind, body):
    """What the duck has on its body, in the model's space."""
    if kind == "collar":
        return [cyl("Collar", (0, 0.13, 0.03), 0.12, 0.012, "#2f4f9a", solid=False),
                box("Knot", (0, 0.125, 0.09), (0.03, 0.02, 0.012), "#c83a2a", solid=False)]
    if kind == "bowtie":
        return [p("BowL", "Cone", (-0.016, 0.128, 0.1), (0.022, 0.012, 0.016), "#2a8ad8", rot=(0, 0, 90)),
                p("BowR", "Cone", (0.016, 0.128, 0.1), (0.022, 0.012, 0.016), "#2a8ad8", rot=(0, 0, -90)),
                p("BowKnot", "Sphere", (0, 0.128, 0.104), (0.012, 0.012, 0.012), "#1a6ab0")]
    if kind in ("scarf_red", "scarf_white"):
        col = "#c8302a" if kind == "scarf_red" else "#f0f0f0"
        return [cyl("Scarf", (0, 0.128, 0.035), 0.11, 0.02, col, solid=False),
                box("Tail", (0.035, 0.1, 0.09), (0.025, 0.05, 0.008), col, rot=(10, 0, -15), solid=False)]
    if kind == "monocle":
        return []  # on the head: see duck_model
    if kind == "bubbles":
        return [p(f"Bubble{i}", "Sphere", pos, (s, s, s), "#e8f4ffa0")
                for i, (pos, s) in enumerate((((-0.1, 0.02, 0.06), 0.04), ((0.1, 0.03, -0.04), 0.035),
                                              ((-0.08, 0.05, -0.1), 0.03), ((0.07, 0.015, 0.1), 0.028)))]
    if kind == "shades":
        return []  # on the head
    if kind == "beard":
        return []  # on the head
    if kind == "medal":
        return [cyl("Ribbon", (0, 0.13, 0.03), 0.11, 0.01, "#2a4ab0", solid=False),
                cyl("Medal", (0, 0.095, 0.106), 0.03, 0.006, "#f0d060", rot=(80, 0, 0), solid=False, emissive="#403000")]
    if kind == "waistcoat":
        # A band round the widest part of the body, as Vorgo wears his.
        return [cyl("Coat", (0, 0.082, 0), 0.212, 0.075, "#6a2c24", solid=False),
                p("Button0", "Sphere", (0, 0.1, 0.132), (0.014, 0.014, 0.014), "#e8c040"),
                p("Button1", "Sphere", (0, 0.07, 0.134), (0.014, 0.014, 0.014), "#e8c040")]
    return []


POSES = {  # head turn (pitch, heading, roll), wing lift in degrees, body lean
    "upright": ((0, 0, 0), 0, 0), "lookup": ((-22, 0, 0), 0, 0), "lookdown": ((18, 0, 0), 0, 0),
    "tilt": ((0, 18, 14), 0, 0), "wings": ((-8, 0, 0), 40, 0), "sleep": ((28, 0, -10), 0, 0),
    "lean": ((-10, 0, 0), 20, 12), "vorgo": ((6, -15, 0), 10, 0),
}


def duck_model(slot):
    d = DUCKS[slot]
    body, beak = d["body"], d.get("beak", ORANGE)
    emissive = d.get("emissive")
    wing = body if len(body) > 7 else darker(body)
    (hp, hy, hr), lift, lean = POSES[d["pose"]]
    closed = d["pose"] == "sleep"
    eye = (p("EyeL", "Sphere", (-0.034, 0.012, 0.047), (0.022, 0.006 if closed else 0.024, 0.014), "#141414"),
           p("EyeR", "Sphere", (0.034, 0.012, 0.047), (0.022, 0.006 if closed else 0.024, 0.014), "#141414"))
    head = [p("Ball", "Sphere", (0, 0, 0), (0.12, 0.118, 0.12), body, emissive=emissive),
            p("Beak", "Sphere", (0, -0.012, 0.065), (0.07, 0.026, 0.06), beak),
            p("BeakLow", "Sphere", (0, -0.022, 0.058), (0.05, 0.014, 0.04), darker(beak))] + list(eye)
    if d["pose"] == "vorgo":
        head += [p("Brow", "Box", (0, 0.032, 0.05), (0.07, 0.008, 0.01), "#3a3a3a", rot=(0, 0, 0))]
    if d.get("extra") == "monocle":
        head += [cyl("Monocle", (0.034, 0.012, 0.058), 0.034, 0.004, "#e8c040", rot=(90, 0, 0), solid=False),
                 box("Chain", (0.05, -0.02, 0.05), (0.003, 0.05, 0.003), "#e8c040", rot=(0, 0, 20), solid=False)]
    if d.get("extra") == "shades":
        head += [box("ShadeL", (-0.03, 0.014, 0.056), (0.042, 0.022, 0.01), "#101010", solid=False),
                 box("ShadeR", (0.03, 0.014, 0.056), (0.042, 0.022, 0.01), "#101010", solid=False),
                 box("Bridge", (0, 0.018, 0.06), (0.02, 0.005, 0.005), "#c0c0c0", solid=False)]
    if d.get("extra") == "beard":
        head += [p("Beard", "Cone", (0, -0.05, 0.04), (0.05, 0.03, 0.03), "#d8642a", rot=(180, 0, 0))]
    head += hat_parts(d.get("hat"))
    wings = [p(f"Wing{s}", "Sphere", (sx * 0.094, 0.078, -0.01), (0.034, 0.075, 0.12), wing,
               rot=(0, 0, -sx * lift)) for s, sx in (("L", -1), ("R", 1))]
    kids = [p("Body", "Sphere", (0, 0.072, 0), (0.2, 0.145, 0.24), body, emissive=emissive),
            p("Breast", "Sphere", (0, 0.08, 0.06), (0.16, 0.12, 0.14), body, emissive=emissive),
            p("Tail", "Cone", (0, 0.11, -0.115), (0.06, 0.03, 0.045), body, rot=(-55, 0, 0)),
            group("Head", head, pos=(0, 0.175, 0.055), rot=(hp, hy, hr))] + wings + extra_parts(d.get("extra"), body)
    return group(f"Duck{slot}", [group("Lean", kids, rot=(lean, 0, 0))] if lean else kids)


def map_model():
    """The old map of the grounds, half unrolled, a red cross on the mine."""
    paper, ink = "#e6d6a8", "#6a4a2a"
    kids = [box("Sheet", (0, 0.004, 0), (0.2, 0.004, 0.15), paper),
            cyl("RollL", (-0.11, 0.016, 0), 0.032, 0.156, "#d8c690", rot=(90, 0, 0), solid=False),
            cyl("RollR", (0.12, 0.02, 0), 0.04, 0.156, "#d8c690", rot=(90, 0, 0), solid=False),
            box("River", (0.03, 0.007, 0.0), (0.012, 0.002, 0.16), "#5a7ab0", rot=(0, 40, 0), solid=False),
            box("Path0", (-0.04, 0.007, -0.02), (0.09, 0.002, 0.006), ink, rot=(0, -20, 0), solid=False),
            box("Path1", (0.0, 0.007, 0.03), (0.006, 0.002, 0.08), ink, rot=(0, 15, 0), solid=False),
            box("House", (-0.05, 0.008, 0.035), (0.025, 0.003, 0.02), ink, solid=False),
            box("Cross0", (0.06, 0.008, 0.045), (0.032, 0.003, 0.007), "#b8322a", rot=(0, 45, 0), solid=False),
            box("Cross1", (0.06, 0.008, 0.045), (0.032, 0.003, 0.007), "#b8322a", rot=(0, -45, 0), solid=False),
            cyl("String", (0.12, 0.02, 0), 0.044, 0.008, "#8a2a20", rot=(90, 0, 0), solid=False)]
    return group("OldMap", kids)


def darker(color):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.8), int(g * 0.8), int(b * 0.8))


def model(slot):
    return map_model() if slot == MAP_SLOT else duck_model(slot)


# ---------------------------------------------------------------- in the world

def collectable(slot, pos, rot=None):
    """A collectable of `slot` lying in the world: tagged for the look-at ray, with a solid
    box that the ray meets (the ray passes through trigger volumes). `album()` fills in
    its `Mesh` once it knows where the object ends up."""
    is_map = slot == MAP_SLOT
    size, center = ((0.28, 0.06, 0.2), (0, 0.03, 0)) if is_map else ((0.24, 0.28, 0.3), (0, 0.13, 0))
    o = {"name": item_name(slot), "tag": "Collectable", "position": r3(pos),
         "components": [{"type": "CollectablesItem", "ItemIndex": slot, "ActionButton": BUTTON,
                         "PickUpSound": PAPER if is_map else SQUEAK},
                        {"type": "BoxCollider", "size": r3(size), "center": r3(center)}],
         "children": [inst("Model", model_path(slot))]}
    if rot:
        o["rotation"] = r3(rot)
    return o


def lying(objs, parent=""):
    """(slot, path, object) of every collectable in `objs` and below."""
    out = []
    for o in objs:
        path = f"{parent}/{o['name']}" if parent else o["name"]
        for c in o.get("components", []):
            if c.get("type") == "CollectablesItem":
                out.append((c["ItemIndex"], path, o))
        out += lying(o.get("children", []), path)
    return out


def album(objs, mine_doors=None):
    """The scene's album: the instance of the album template with the collectables lying in
    `objs` by slot, and the level HUD's album buttons shown and bound to it. Returns the
    objects to add at the end of the scene (after the player's controls)."""
    items = [None] * SLOTS
    for slot, path, o in lying(objs):
        if not 0 <= slot < SLOTS:
            raise ValueError(f"collectable {path}: slot {slot} is not from 0 to {SLOTS - 1}")
        if items[slot]:
            raise ValueError(f"slot {slot} lies twice in the scene: {items[slot]} and {path}")
        items[slot] = path
        for c in o["components"]:
            if c["type"] == "CollectablesItem":
                c["Mesh"] = f"{path}/Model"
    settings = {"type": "CollectablesInventory", "CollectableItems": items}
    if mine_doors:
        settings["MineDoors"] = list(mine_doors)
    hud = next((o for o in objs if o.get("name") == "LevelUI"), None)
    if hud is None:
        raise ValueError("the scene has no LevelUI for the album's buttons")
    edits = hud.setdefault("edits", {})
    edits["AlbumButton"] = [{"type": "Button", "onClick": [{"target": ALBUM, "call": "CollectablesInventory.ShowAlbum"}]}]
    edits["PauseMenu/Album"] = [{"type": "Button", "onClick": [
        {"target": "GameManager", "call": "GameManager.Resume"},
        {"target": ALBUM, "call": "CollectablesInventory.ShowAlbum"}]}]
    return [{"name": ALBUM, "template": ALBUM_TEMPLATE, "components": [settings],
             "edits": {"ShowHudButton": [{"type": "ObjStarter", "Obj": "LevelUI/AlbumButton"}],
                       "ShowPauseButton": [{"type": "ObjStarter", "Obj": "LevelUI/PauseMenu/Album"}]}}]


# ---------------------------------------------------------------- the album template

def rect(amin, amax, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def localised(texts):
    from texts import localised as loc
    return dict({"type": "Localisation"}, **loc(texts))


def label(name, texts, rt, size, color="#f3e9d2", bold=False):
    return {"name": name, "layer": 5,
            "components": [rt, {"type": "Text", "text": texts[0], "fontSize": size, "color": color, "bold": bold,
                                "raycastTarget": False}, localised(texts)]}


def image(name, rt, color, texture=None, raycast=False):
    img = {"type": "Image", "color": color, "raycastTarget": raycast}
    if texture:
        img["texture"] = texture
    return {"name": name, "layer": 5, "components": [rt, img]}


ALBUM_TITLE = ("Rubber duck album", "Álbum de patitos", "Альбом уточек", "Album des canards", "Álbum de patinhos",
               "小鸭收藏册", "Entenalbum", "Andealbum")
CLOSE = ("Close", "Cerrar", "Закрыть", "Fermer", "Fechar", "关闭", "Schließen", "Lukk")
HINT = ("Pick one to look at it, drag to turn it", "Elige uno para verlo y arrástralo para girarlo",
        "Выберите находку и поверните её пальцем", "Choisissez-en un et faites-le tourner",
        "Escolha um para ver e arraste para girar", "选一个来看，拖动可以旋转", "Wähle eins aus und dreh es durch Ziehen",
        "Velg en for å se den, dra for å snu den")
NOTHING_FOUND = ("No rubber ducks found yet: they hide in every level",
                 "Aún no hay patitos: se esconden en cada nivel",
                 "Уточек пока нет: они прячутся на каждом уровне",
                 "Pas encore de canard : ils se cachent dans chaque niveau",
                 "Nenhum patinho ainda: eles se escondem em cada fase",
                 "还没有找到小鸭：每一关都藏着几只",
                 "Noch keine Enten: Sie verstecken sich in jedem Level",
                 "Ingen ender ennå: de gjemmer seg på hvert brett")
ALBUM_BUTTON = ("Album", "Álbum", "Альбом", "Album", "Álbum", "收藏册", "Album", "Album")

COLS, CELL_W, CELL_H, GAP = 4, 150, 86, 7


def chip(slot):
    """The slot's little picture: a duck of its colours (or the rolled map)."""
    a, b = chip_colors(slot)
    knob = "ui/joystick_knob.png"
    if slot == MAP_SLOT:
        parts = [image("Sheet", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (34, 22)), a),
                 image("Cross", rect((0.5, 0.5), (0.5, 0.5), (6, 2), (8, 8)), b)]
    else:
        parts = [image("Body", rect((0.5, 0.5), (0.5, 0.5), (-2, -4), (30, 20)), a, knob),
                 image("Head", rect((0.5, 0.5), (0.5, 0.5), (8, 6), (16, 16)), a, knob),
                 image("Beak", rect((0.5, 0.5), (0.5, 0.5), (17, 5), (7, 4)), ORANGE)]
        if DUCKS[slot].get("hat"):
            parts.append(image("Hat", rect((0.5, 0.5), (0.5, 0.5), (8, 15), (12, 5)), b))
    return {"name": "Chip", "layer": 5, "components": [rect((0.5, 1), (0.5, 1), (0, -26), (40, 30))], "children": parts}


def slot_cell(slot):
    row, col = divmod(slot, COLS)
    x = (col - (COLS - 1) / 2) * (CELL_W + GAP)
    y = -112 - row * (CELL_H + GAP)
    button = {"name": "Button", "template": "templates/ui/button.json", "active": False,
              "components": [rect((0, 0), (1, 1)),
                             {"type": "Button", "onClick": [
                                 {"target": ".", "call": "CollectablesInventory.HideCollectables"},
                                 {"target": ".", "call": "CollectablesInventory.Collect" + (str(slot) if slot else "")},
                                 {"target": ".", "call": "CollectablesInventory.ShowCollectables"}]}],
              "edits": {"Label": [rect((0, 0), (1, 1), (0, -14), (-8, -30)),
                                  {"type": "Text", "text": names(slot)[0], "fontSize": 16}, localised(names(slot))]},
              "children": [chip(slot)]}
    frame = {"name": f"Slot{slot}", "layer": 5,
             "components": [rect((0.5, 1), (0.5, 1), (x, y), (CELL_W, CELL_H)), {"type": "Image", "color": "#ffffff10",
                                                                              "raycastTarget": False}],
             "children": [{"name": "Empty", "layer": 5,
                           "components": [rect((0, 0), (1, 1)),
                                          {"type": "Text", "text": str(slot + 1), "fontSize": 22, "color": "#ffffff30",
                                           "raycastTarget": False}]},
                          button]}
    return frame


def viewer():
    """The stage under the level: the camera with its own lights, and one model a slot on
    a turntable that the turn panel turns."""
    cam = {"name": "Camera", "active": False, "position": [0, 0.25, -0.92], "rotation": [10, 0, 0],
           "components": [{"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.05, "farClipPlane": 6, "depth": 20,
                           "backgroundColor": "#1c2740", "rect": VIEW_RECT}],
           "children": [{"name": "Key", "position": [0.45, 0.35, 0.1],
                         "components": [{"type": "Light", "lightType": "Point", "color": "#fff0d6", "intensity": 2.4,
                                         "range": 3}]},
                        {"name": "Fill", "position": [-0.5, 0.05, 0.25],
                         "components": [{"type": "Light", "lightType": "Point", "color": "#a8c0ff", "intensity": 1.0,
                                         "range": 3}]},
                        {"name": "Rim", "position": [0.0, 0.3, 1.1],
                         "components": [{"type": "Light", "lightType": "Point", "color": "#ffe6b0", "intensity": 1.6,
                                         "range": 2}]}]}
    models = []
    for slot in range(SLOTS):
        # The pivot at the model's middle; the map stands up to face the camera.
        tilt = (-62, 0, 0) if slot == MAP_SLOT else (0, 0, 0)
        lift = (0, -0.01, 0) if slot == MAP_SLOT else (0, -0.12, 0)
        models.append({"name": f"Slot{slot}", "active": False, "position": [0, 0.12, 0], "rotation": [0, 155, 0],
                       "components": [{"type": "ForCamRotate1", "_mouseSensivity": 40, "TiltMax": 50, "TiltMin": 50,
                                       "rotatingPanel": "Canvas/Panel/TurnPan"},
                                      {"type": "TurnTable", "Speed": 24, "TurnPanel": "Canvas/Panel/TurnPan"}],
                       "children": [group("Tilt", [inst("Model", model_path(slot), lift)], rot=tilt)]})
    disc = cyl("Disc", (0, -0.004, 0), 0.4, 0.008, "#2e3a58", solid=False)
    return group("Viewer", [cam, disc] + models, pos=STAGE)


def album_template():
    cells = [slot_cell(k) for k in range(SLOTS)]
    panel = {"name": "Panel", "layer": 5, "active": False, "components": [rect((0, 0), (1, 1))],
             "children": [
                 image("Book", rect((0, 0), (0.5, 1)), "#0d1526f4", raycast=True),
                 image("Bar", rect((0.5, VIEW_TOP), (1, 1)), "#0d1526f4", raycast=True),
                 image("Edge", rect((0.5, 0), (0.5, 1), (0, 0), (4, 0)), "#d8b060"),
                 label("Title", ALBUM_TITLE, rect((0.25, 1), (0.25, 1), (0, -44), (600, 56)), 34, "#ffd98a", bold=True),
                 {"name": "Grid", "layer": 5, "components": [rect((0, 0), (0.5, 1))], "children": cells},
                 # Behind the viewer while no model is on show: its own backdrop.
                 {"name": "Backdrop", "components": [{"type": "Camera", "depth": 19, "cullingMask": 0,
                                                      "backgroundColor": "#1c2740", "rect": VIEW_RECT}]},
                 {"name": "TurnPan", "layer": 5, "active": False,
                  "components": [rect((0.5, 0), (1, VIEW_TOP)), {"type": "Image", "color": "#00000000"},
                                 {"type": "Rotation_Panel"}]},
                 label("Hint", HINT, rect((0.75, 0), (0.75, 0), (0, 44), (600, 40)), 20, "#f3e9d2a0"),
                 # Over the backdrop while nothing is found (ShowAlbum shows it).
                 dict(label("NothingFound", NOTHING_FOUND, rect((0.75, 0.5), (0.75, 0.5), (0, 0), (460, 80)), 24,
                            "#f3e9d2c0"), active=False),
                 {"name": "Close", "template": "templates/ui/button.json",
                  "components": [rect((1, 1), (1, 1), (-110, -50), (180, 60)),
                                 {"type": "Button", "onClick": [
                                     {"target": ".", "call": "CollectablesInventory.HideCollectables"},
                                     {"target": ".", "call": "CollectablesInventory.HideInventory"}]},
                                 {"type": "CloseKeys"}],
                  "edits": {"Label": [{"type": "Text", "text": CLOSE[0]}, localised(CLOSE)]}}]}
    canvas = {"name": "Canvas", "layer": 5,
              "components": [rect((0, 0), (1, 1)),
                             # Shrinking: the grid is never cut off on a squarer or a wider screen.
                             {"type": "Canvas", "referenceResolution": [1280, 720], "shrink": True,
                              "sortingOrder": 12}],
              "children": [panel]}
    album_settings = {"type": "CollectablesInventory", "CollectIndex": [0] * SLOTS,
                      "Collectables": [f"Viewer/Slot{k}" for k in range(SLOTS)],
                      "CollectableItems": [None] * SLOTS,
                      "Buttons": [f"Canvas/Panel/Grid/Slot{k}/Button" for k in range(SLOTS)],
                      "Camera": "Viewer/Camera", "ObjectTurnPan": "Canvas/Panel/TurnPan", "InventCanvas": "Canvas",
                      "InventoryPan": "Canvas/Panel", "ItemIndex": 0, "MineDoors": [],
                      "NothingFound": "Canvas/Panel/NothingFound"}
    # While open, the level's canvases below the album's are not drawn over the viewer.
    cover = {"type": "AlbumCover", "Panel": "Canvas/Panel", "OwnCanvas": "Canvas"}
    return {"name": ALBUM, "tag": "Inventory", "components": [album_settings, cover],
            "children": [canvas, viewer(),
                         # The level HUD's album buttons wait hidden in scenes without an album.
                         {"name": "ShowHudButton", "components": [{"type": "ObjStarter"}]},
                         {"name": "ShowPauseButton", "components": [{"type": "ObjStarter"}]}]}


# ---------------------------------------------------------------- hand-written scenes

# Slot, position, rotation: the collectables of the scenes that no script writes.
HAND_WRITTEN = {
    # On the pier's end, in plain sight on the way to the statue.
    "Park": [(0, (9.6, 0.42, 6.35), (0, 120, 0)),
             # Afloat on a lily pad in the pond's far corner: wade in (the pond is shallow).
             (1, (12.0, 0.2, 3.0), (0, 210, 0)),
             # Behind the big crate at the back of the dirt yard.
             (2, (-9.1, 0.0, -11.6), (0, 20, 0))],
}


def update_hand_written():
    for scene, placed in HAND_WRITTEN.items():
        path = os.path.join(CONTENT, "scenes", scene + ".json")
        with open(path) as f:
            doc = json.load(f)
        # Again from scratch: the scene's own objects keep their order, then the
        # collectables, then the album.
        objs = [o for o in doc["objects"] if o.get("name") not in (ALBUM, "Collectables")]
        if placed:
            objs.append(group("Collectables", [collectable(*x) for x in placed]))
        objs += album(objs)
        doc["objects"] = objs
        with open(path, "w") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")


def write_all():
    for slot in range(SLOTS):
        write(model_path(slot), model(slot))
    write(ALBUM_TEMPLATE, album_template())
    update_hand_written()


if __name__ == "__main__":
    write_all()
    print("written")
