# Pieces of the levels below ground and beyond the grounds (the Dungeon, the Mine, the road
# of the Escape): stone rooms with gaps for their doorways, timber frames, rails, lamps
# that come on as the player nears them, and the props of cellars and tunnels
# (templates/underground/, written by write_props()).
import math

from parts import box, cyl, part, group, point_light, trigger, write, r3
import props as P

STONE = "#5f5a52"
STONE_DARK = "#4a463f"
STONE_FLOOR = "#4d4943"
BRICK = "#6b4a3a"
MORTAR = "#3f3a33"
TIMBER = "#5a4230"
TIMBER_DARK = "#3e2d20"
IRON = "#3a3c40"
RUST = "#6a4028"
EARTH = "#4a3a2c"
LAMP_GLOW = "#ffc27a"


def tpl(name):
    return f"templates/underground/{name}.json"


# ---------------------------------------------------------------- rooms

def _runs(a, b, gaps):
    """The solid stretches of a wall from a to b, leaving out each gap (centre, width)."""
    cuts = sorted((c - w / 2, c + w / 2) for c, w, *_ in gaps)
    out, at = [], a
    for g0, g1 in cuts:
        if g0 > at:
            out.append((at, g0))
        at = max(at, g1)
    if at < b:
        out.append((at, b))
    return out


def wall_line(prefix, axis, fixed, a, b, h, gaps=(), color=STONE, thick=0.4, base=0.0):
    """A straight wall along x (axis "x": z = fixed) or z, from a to b, with doorways:
    gaps are (centre, width[, height]); above each gap a lintel closes the wall."""
    kids = []
    for i, (s0, s1) in enumerate(_runs(a, b, gaps)):
        mid, length = (s0 + s1) / 2, s1 - s0
        pos = (mid, base + h / 2, fixed) if axis == "x" else (fixed, base + h / 2, mid)
        size = (length, h, thick) if axis == "x" else (thick, h, length)
        kids.append(box(f"{prefix}{i}", pos, size, color))
    for j, g in enumerate(gaps):
        c, w = g[0], g[1]
        gh = g[2] if len(g) > 2 else 2.2
        if gh >= h:
            continue
        pos = (c, base + (gh + h) / 2, fixed) if axis == "x" else (fixed, base + (gh + h) / 2, c)
        size = (w, h - gh, thick) if axis == "x" else (thick, h - gh, w)
        kids.append(box(f"{prefix}Lintel{j}", pos, size, color))
    return kids


def room(name, x0, z0, x1, z1, h=3.0, gaps=None, wall=STONE, floor=STONE_FLOOR, ceiling=STONE_DARK,
         floor_tag="StoneFloor", walls="NSWE", ceiling_on=True):
    """A box room from (x0, z0) to (x1, z1), floor at y 0: floor, ceiling and the walls
    named in `walls` (N: z = z1, S: z = z0, W: x = x0, E: x = x1), each with its gaps."""
    gaps = gaps or {}
    t = 0.4
    kids = [box("Floor", ((x0 + x1) / 2, -0.1, (z0 + z1) / 2), (x1 - x0 + t, 0.2, z1 - z0 + t), floor, tag=floor_tag)]
    if ceiling_on:
        kids.append(box("Ceiling", ((x0 + x1) / 2, h + 0.1, (z0 + z1) / 2), (x1 - x0 + t, 0.2, z1 - z0 + t), ceiling))
    if "N" in walls:
        kids += wall_line("N", "x", z1, x0 - t / 2, x1 + t / 2, h, gaps.get("N", ()), wall)
    if "S" in walls:
        kids += wall_line("S", "x", z0, x0 - t / 2, x1 + t / 2, h, gaps.get("S", ()), wall)
    if "W" in walls:
        kids += wall_line("W", "z", x0, z0 + t / 2, z1 - t / 2, h, gaps.get("W", ()), wall)
    if "E" in walls:
        kids += wall_line("E", "z", x1, z0 + t / 2, z1 - t / 2, h, gaps.get("E", ()), wall)
    return group(name, kids)


def stones(prefix, x0, z0, x1, z1, y, rng, count, color=STONE_DARK):
    """Loose flat stones set in a floor, for texture."""
    out = []
    for i in range(count):
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        s = rng.uniform(0.25, 0.6)
        out.append(box(f"{prefix}{i}", (x, y + 0.005, z), (s, 0.02, s * rng.uniform(0.6, 1.2)), color,
                       rot=(0, rng.uniform(0, 90), 0), solid=False))
    return out


# ---------------------------------------------------------------- lights

def wall_lamp(name, pos, yaw=0, distance=10.0, intensity=2.4, rng=9.0, color=LAMP_GLOW):
    """An iron lantern on a bracket, its back to the wall: it comes on as the player nears
    it and goes dark again behind him (LightScript), so that the dark stays dark."""
    return group(name, [
        box("Bracket", (0, 0.1, 0.12), (0.05, 0.05, 0.26), IRON, solid=False),
        box("Cap", (0, 0.06, 0.26), (0.2, 0.04, 0.2), IRON, solid=False),
        box("Glass", (0, -0.08, 0.26), (0.14, 0.22, 0.14), "#ffd9a0", emissive="#d08030", solid=False),
        box("Base", (0, -0.21, 0.26), (0.16, 0.04, 0.16), IRON, solid=False),
        {"name": "Glow", "position": r3((0, -0.1, 0.5)),
         "components": [{"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng},
                        {"type": "LightScript", "availableDistance": distance}]},
    ], pos=pos, rot=(0, yaw, 0))


def bulb(name, pos, intensity=1.4, rng=6.0, color="#ffd7a0", cord=0.5):
    return group(name, [cyl("Cord", (0, cord / 2, 0), 0.02, cord, P.DARK, solid=False),
                        part("Bulb", "Sphere", (0, 0, 0), (0.13, 0.13, 0.13), "#fff0c8", unlit=True, solid=False),
                        point_light("Light", (0, -0.15, 0), color=color, intensity=intensity, rng=rng)], pos=pos)


# ---------------------------------------------------------------- timber and rails

def timber_frame(name, pos, yaw=0, width=3.0, h=2.6, post=0.22):
    """Two posts and a cap beam across a tunnel; the posts are solid."""
    return group(name, [
        box("PostL", (-width / 2 + post / 2, h / 2, 0), (post, h, post), TIMBER),
        box("PostR", (width / 2 - post / 2, h / 2, 0), (post, h, post), TIMBER),
        box("Cap", (0, h - 0.12, 0), (width, 0.24, 0.28), TIMBER_DARK, solid=False),
        box("BraceL", (-width / 2 + 0.4, h - 0.4, 0), (0.5, 0.1, 0.12), TIMBER_DARK, rot=(0, 0, 40), solid=False),
        box("BraceR", (width / 2 - 0.4, h - 0.4, 0), (0.5, 0.1, 0.12), TIMBER_DARK, rot=(0, 0, -40), solid=False),
    ], pos=pos, rot=(0, yaw, 0))


def rails(name, a, b, gauge=0.9):
    """A rail track on the floor from a to b (x, z): two rails on sleepers."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    kids = [box(f"Rail{i}", (s * gauge / 2, 0.05, length / 2), (0.06, 0.06, length), "#6a6a70", solid=False)
            for i, s in enumerate((-1, 1))]
    n = max(2, int(length / 0.8))
    kids += [box(f"Sleeper{i}", (0, 0.02, (i + 0.5) * length / n), (gauge + 0.5, 0.05, 0.2), TIMBER_DARK, solid=False)
             for i in range(n)]
    return group(name, kids, pos=(a[0], 0, a[1]), rot=(0, yaw, 0))


# ---------------------------------------------------------------- props

def barrel():
    return group("Barrel", [cyl("Body", (0, 0.45, 0), 0.6, 0.9, "#5a3e28"),
                            cyl("HoopTop", (0, 0.78, 0), 0.62, 0.05, IRON, solid=False),
                            cyl("HoopLow", (0, 0.12, 0), 0.62, 0.05, IRON, solid=False),
                            cyl("Lid", (0, 0.905, 0), 0.54, 0.01, "#6e5034", solid=False)])


def crate(size=0.8, color=P.WOOD_LIGHT):
    s = size
    return group("Crate", [box("Body", (0, s / 2, 0), (s, s, s), color),
                           box("BandA", (0, s / 2, s / 2 + 0.005), (s, 0.08, 0.01), TIMBER_DARK, solid=False),
                           box("BandB", (0, s / 2, -s / 2 - 0.005), (s, 0.08, 0.01), TIMBER_DARK, solid=False),
                           box("BandC", (s / 2 + 0.005, s / 2, 0), (0.01, 0.08, s), TIMBER_DARK, solid=False),
                           box("BandD", (-s / 2 - 0.005, s / 2, 0), (0.01, 0.08, s), TIMBER_DARK, solid=False)])


def cot():
    # A plank bed on trestles with straw and a grey blanket.
    return group("Cot", [box("Frame", (0, 0.35, 0), (0.8, 0.1, 1.9), TIMBER),
                         box("LegsA", (0, 0.15, 0.8), (0.7, 0.3, 0.08), TIMBER_DARK),
                         box("LegsB", (0, 0.15, -0.8), (0.7, 0.3, 0.08), TIMBER_DARK),
                         box("Straw", (0, 0.44, 0), (0.76, 0.08, 1.85), "#a88f55", solid=False),
                         box("Blanket", (0, 0.49, -0.25), (0.78, 0.04, 1.0), "#55585e", solid=False)])


def straw_pile():
    return group("Straw", [part("Heap", "Sphere", (0, 0.05, 0), (1.3, 0.3, 1.0), "#a88f55", solid=False),
                           part("Heap2", "Sphere", (0.4, 0.04, 0.3), (0.7, 0.2, 0.6), "#b89a5c", solid=False)])


def bucket():
    return group("Bucket", [cyl("Body", (0, 0.18, 0), 0.32, 0.36, "#6a6c70"),
                            cyl("Water", (0, 0.3, 0), 0.28, 0.01, "#2a3a44", solid=False),
                            box("Handle", (0, 0.42, 0), (0.3, 0.02, 0.02), IRON, solid=False)])


def shelf(length=2.0):
    kids = [box(f"Board{i}", (0, 0.4 + i * 0.55, 0), (length, 0.04, 0.45), TIMBER) for i in range(4)]
    kids += [box(f"Upright{i}", (x, 1.0, 0), (0.06, 2.0, 0.45), TIMBER_DARK, solid=False)
             for i, x in enumerate((-length / 2 + 0.03, length / 2 - 0.03))]
    return group("Shelf", kids)


def toolbox(color="#a83024"):
    # The old toolbox of the cell, a sledgehammer lying on it.
    return group("Toolbox", [box("Box", (0, 0.16, 0), (0.6, 0.32, 0.3), color, solid=False),
                             box("Lid", (0, 0.33, 0), (0.62, 0.03, 0.32), "#8a2820", solid=False),
                             box("Grip", (0, 0.38, 0), (0.3, 0.04, 0.04), IRON, solid=False),
                             cyl("Haft", (0.05, 0.38, 0.05), 0.04, 0.8, TIMBER, rot=(0, 0, 84), solid=False),
                             box("Head", (-0.36, 0.38, 0.05), (0.1, 0.1, 0.2), IRON, solid=False)])


def hammer():
    # The sledgehammer alone, for the double's hands.
    return group("Hammer", [cyl("Haft", (0, 0, 0.35), 0.04, 0.8, TIMBER, rot=(90, 0, 0), solid=False),
                            box("Head", (0, 0, 0.75), (0.22, 0.1, 0.1), IRON, solid=False)])


def mine_cart():
    # No collider of its own: a cart that rolls carries one on its root, a standing one too.
    return group("MineCart", [box("Tub", (0, 0.7, 0), (0.9, 0.6, 1.3), RUST, solid=False),
                              box("Rim", (0, 1.01, 0), (0.96, 0.04, 1.36), IRON, solid=False),
                              box("Ore", (0, 0.98, 0), (0.8, 0.08, 1.2), "#3a3632", solid=False),
                              box("Chassis", (0, 0.32, 0), (0.7, 0.14, 1.1), IRON, solid=False)] +
                 [cyl(f"Wheel{i}", (x, 0.2, z), 0.36, 0.06, P.DARK, rot=(0, 0, 90), solid=False)
                  for i, (x, z) in enumerate([(-0.42, 0.4), (0.42, 0.4), (-0.42, -0.4), (0.42, -0.4)])])


def ore_heap():
    kids = []
    for i, (x, z, s) in enumerate([(0, 0, 1.4), (0.7, 0.3, 0.9), (-0.6, 0.4, 1.0), (0.2, -0.6, 0.8)]):
        kids.append(part(f"Lump{i}", "Sphere", (x, s * 0.2, z), (s, s * 0.5, s), "#4a4540" if i % 2 else "#57504a", solid=False))
    return group("OreHeap", kids, components=[{"type": "BoxCollider", "size": [2.0, 0.6, 1.6], "center": [0, 0.3, 0]}])


def chains():
    return group("Chains", [box("Plate", (0, 1.8, 0.02), (0.2, 0.2, 0.04), IRON, solid=False),
                            box("ChainA", (-0.08, 1.4, 0.05), (0.03, 0.8, 0.04), IRON, rot=(0, 0, 6), solid=False),
                            box("ChainB", (0.08, 1.4, 0.05), (0.03, 0.8, 0.04), IRON, rot=(0, 0, -6), solid=False),
                            cyl("Cuff", (0, 0.98, 0.06), 0.14, 0.05, IRON, rot=(90, 0, 0), solid=False)])


def iron_door():
    # The cell's door: planks under iron bands, a barred hatch; its child "Leaf" turns
    # about the hinge at x = 0.
    w, h = 1.2, 2.1
    return group("CellDoorLeaf", [group("Leaf", [
        box("Planks", (w / 2, h / 2, 0), (w, h, 0.1), "#4a3624"),
        box("BandTop", (w / 2, h - 0.3, 0.06), (w, 0.1, 0.02), IRON, solid=False),
        box("BandLow", (w / 2, 0.35, 0.06), (w, 0.1, 0.02), IRON, solid=False),
        box("Hatch", (w / 2, 1.55, 0.06), (0.4, 0.3, 0.02), "#1a1a1c", solid=False),
        box("Bar0", (w / 2 - 0.1, 1.55, 0.075), (0.03, 0.3, 0.02), IRON, solid=False),
        box("Bar1", (w / 2 + 0.1, 1.55, 0.075), (0.03, 0.3, 0.02), IRON, solid=False),
        part("Ring", "Cylinder", (w - 0.15, 1.0, 0.08), (0.12, 0.02, 0.12), IRON, rot=(90, 0, 0), solid=False)])])


def PROPS():
    return {"barrel": barrel(), "crate": crate(), "crate_small": crate(0.55, P.WOOD), "cot": cot(), "straw": straw_pile(),
            "bucket": bucket(), "shelf": shelf(), "toolbox": toolbox(), "hammer": hammer(), "mine_cart": mine_cart(),
            "ore_heap": ore_heap(), "chains": chains(), "cell_door": iron_door()}


def write_props():
    for name, doc in PROPS().items():
        write(f"templates/underground/{name}.json", doc)
