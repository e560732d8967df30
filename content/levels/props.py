# The prop templates of the story levels (content/templates/props/*.json).
import math

from parts import box, cyl, part, group, point_light, write

# Palette: dusk countryside, warm wood against cold blue.
WOOD_DARK = "#4f3725"
WOOD = "#7a5a3c"
WOOD_LIGHT = "#9c7b55"
PLANK = "#7a5a40"
ROOF_RED = "#7a3328"
ROOF_SLATE = "#3b3e4a"
PLASTER = "#d6c6a8"
PLASTER_IN = "#cdb99a"
TRIM = "#e6dfcf"
GLASS_WARM = "#ffb35c"
GLASS_NIGHT = "#1c2740"
METAL = "#5a5e66"
DARK = "#1e1e22"
LEAVES = ["#2e4a2c", "#3a5a30", "#2a4236"]
BARK = "#4a3522"
SOIL = "#3f2f22"
CONCRETE = "#8a8780"
FABRIC_RED = "#8c3a32"
FABRIC_GREEN = "#4c6a4a"
FABRIC_CREAM = "#e0d6bf"
FABRIC_BLUE = "#3d5478"

DOOR_W, DOOR_H = 1.4, 2.1
# The house's front door, off centre to sit on the 2 m wall grid inside.
DOOR_X = -1.0
NICHE_W, NICHE_H, NICHE_DEPTH = 1.6, 2.4, 1.2


def gable_roof(length_x, depth_z, base_y, rise, roof_color, gable_color, overhang=0.4, thick=0.15, inset=0.15):
    """A roof whose ridge runs along x: a squashed diamond for the gables, two slabs."""
    half = depth_z / 2
    ang = math.degrees(math.atan2(rise, half))
    slope = math.hypot(half, rise) + overhang
    side = depth_z / math.sqrt(2)
    gable = group("Gable", [box("Fill", (0, 0, 0), (length_x - 2 * inset, side, side), gable_color, rot=(45, 0, 0), solid=False)],
                  pos=(0, base_y, 0))
    gable["scale"] = [1, round(rise / half, 4), 1]
    mid_z = half / 2
    mid_y = base_y + rise / 2
    off_z = (overhang / 2) * math.cos(math.radians(ang))
    off_y = -(overhang / 2) * math.sin(math.radians(ang))
    lift = thick / 2 / math.cos(math.radians(ang))
    return [gable,
            box("SlabFront", (0, mid_y + off_y + lift, -mid_z - off_z), (length_x + 2 * overhang, thick, slope), roof_color,
                rot=(-ang, 0, 0), solid=False),
            box("SlabBack", (0, mid_y + off_y + lift, mid_z + off_z), (length_x + 2 * overhang, thick, slope), roof_color,
                rot=(ang, 0, 0), solid=False),
            box("Ridge", (0, base_y + rise + thick * 0.9, 0), (length_x + 2 * overhang, 0.12, 0.24), WOOD_DARK, solid=False)]


def door_leaf():
    # "Leaf" turns about the hinge (the door controller keys it); the panel hangs off it.
    w, h = DOOR_W - 0.04, DOOR_H - 0.04
    return group("DoorLeaf", [
        group("Leaf", [
            box("Panel", (w / 2, h / 2 + 0.01, 0), (w, h, 0.06), WOOD),
            box("PanelTop", (w / 2, h * 0.72, 0), (w - 0.3, h * 0.34, 0.08), WOOD_DARK, solid=False),
            box("PanelLow", (w / 2, h * 0.27, 0), (w - 0.3, h * 0.4, 0.08), WOOD_DARK, solid=False),
            part("Knob", "Sphere", (w - 0.12, 1.0, 0), (0.08, 0.08, 0.16), "#c9a24a", solid=False),
        ])
    ])


def door_frame():
    t = TRIM
    return group("DoorFrame", [
        box("JambL", (-DOOR_W / 2 - 0.04, DOOR_H / 2, 0), (0.08, DOOR_H, 0.26), t, solid=False),
        box("JambR", (DOOR_W / 2 + 0.04, DOOR_H / 2, 0), (0.08, DOOR_H, 0.26), t, solid=False),
        box("Head", (0, DOOR_H + 0.05, 0), (DOOR_W + 0.16, 0.1, 0.26), t, solid=False),
    ])


def skirting(width, color=WOOD_DARK):
    return [box("SkirtA", (0, 0.06, 0.11), (width, 0.12, 0.02), color, solid=False),
            box("SkirtB", (0, 0.06, -0.11), (width, 0.12, 0.02), color, solid=False)]


def wall_panel(color=PLASTER_IN, h=3.0):
    return group("Wall", [box("Body", (0, h / 2, 0), (2, h, 0.2), color)] + skirting(2))


def wall_door(color=PLASTER_IN, h=3.0):
    side = (2 - DOOR_W) / 2
    return group("WallDoor", [
        box("Left", (-1 + side / 2, h / 2, 0), (side, h, 0.2), color),
        box("Right", (1 - side / 2, h / 2, 0), (side, h, 0.2), color),
        box("Top", (0, (h + DOOR_H) / 2, 0), (DOOR_W, h - DOOR_H, 0.2), color),
        box("SkirtL", (-1 + side / 2, 0.06, 0), (side, 0.12, 0.24), WOOD_DARK, solid=False),
        box("SkirtR", (1 - side / 2, 0.06, 0), (side, 0.12, 0.24), WOOD_DARK, solid=False),
        dict(door_frame(), name="Frame"),
    ])


def wall_window(color=PLASTER_IN, h=3.0):
    # A 1 m window between 1 m and 2 m high, with its pane and sill: night outside.
    return group("WallWindow", [
        box("Left", (-0.75, h / 2, 0), (0.5, h, 0.2), color),
        box("Right", (0.75, h / 2, 0), (0.5, h, 0.2), color),
        box("Bottom", (0, 0.5, 0), (1, 1, 0.2), color),
        box("Top", (0, 2 + (h - 2) / 2, 0), (1, h - 2, 0.2), color),
        box("Pane", (0, 1.5, 0), (1, 1, 0.04), GLASS_NIGHT, emissive="#101c34"),
        box("Cross", (0, 1.5, 0), (0.05, 1, 0.07), TRIM, solid=False),
        box("Bar", (0, 1.5, 0), (1, 0.05, 0.07), TRIM, solid=False),
        box("Sill", (0, 0.97, 0), (1.15, 0.06, 0.34), TRIM, solid=False),
    ] + skirting(2))


def floor_tile(tag, color, seam):
    return group("Floor", [box("Body", (0, -0.05, 0), (2, 0.1, 2), color, tag=tag),
                           box("Seam", (0, 0.001, 0.98), (2, 0.002, 0.04), seam, solid=False),
                           box("Seam2", (0.98, 0.001, 0), (0.04, 0.002, 2), seam, solid=False)])


def ceiling_tile():
    return group("Ceiling", [box("Body", (0, 3.05, 0), (2, 0.1, 2), "#bfb29a")])


def table(top=WOOD_LIGHT, legs=WOOD_DARK, w=1.2, d=0.8, h=0.76):
    kids = [box("Top", (0, h - 0.03, 0), (w, 0.06, d), top)]
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        kids.append(box(f"Leg{i}", (sx * (w / 2 - 0.06), (h - 0.06) / 2, sz * (d / 2 - 0.06)), (0.07, h - 0.06, 0.07), legs))
    return group("Table", kids)


def chair():
    kids = [box("Seat", (0, 0.45, 0), (0.45, 0.05, 0.45), WOOD),
            box("Back", (0, 0.75, -0.2), (0.45, 0.55, 0.05), WOOD)]
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        kids.append(box(f"Leg{i}", (sx * 0.19, 0.21, sz * 0.19), (0.05, 0.42, 0.05), WOOD_DARK, solid=False))
    return group("Chair", kids)


def bed(blanket=FABRIC_RED):
    return group("Bed", [
        box("Frame", (0, 0.2, 0), (1.1, 0.4, 2.05), WOOD_DARK),
        box("Mattress", (0, 0.48, 0.02), (1.0, 0.18, 1.95), FABRIC_CREAM, solid=False),
        box("Blanket", (0, 0.55, 0.3), (1.06, 0.08, 1.4), blanket, solid=False),
        box("Pillow", (0, 0.62, -0.75), (0.7, 0.12, 0.35), "#f0eadb", solid=False),
        box("Head", (0, 0.6, -1.0), (1.1, 1.2, 0.08), WOOD),
        box("Foot", (0, 0.35, 1.0), (1.1, 0.7, 0.06), WOOD),
    ])


def wardrobe(doors=True):
    # Hollow, room for one person: sides, back, top, base, and two doors. The hiding place
    # is built without them: its door is a scene object that swings.
    w, h, d = 1.2, 2.2, 0.8
    shell = [
        box("Back", (0, h / 2, -d / 2 + 0.03), (w, h, 0.06), WOOD_DARK),
        box("SideL", (-w / 2 + 0.03, h / 2, 0), (0.06, h, d), WOOD),
        box("SideR", (w / 2 - 0.03, h / 2, 0), (0.06, h, d), WOOD),
        box("Top", (0, h - 0.04, 0), (w + 0.06, 0.08, d + 0.04), WOOD_DARK),
        box("Base", (0, 0.05, 0), (w, 0.1, d), WOOD_DARK),
        box("Cornice", (0, h + 0.04, 0.02), (w + 0.12, 0.08, d + 0.1), WOOD_DARK, solid=False)]
    if not doors:
        return group("Wardrobe", shell)
    return group("Wardrobe", shell + [
        group("DoorL", [box("Panel", (w / 4, 0, 0), (w / 2 - 0.02, h - 0.2, 0.04), WOOD),
                        box("Inset", (w / 4, 0.2, 0.015), (w / 2 - 0.2, h * 0.5, 0.03), WOOD_LIGHT, solid=False),
                        part("Knob", "Sphere", (w / 2 - 0.08, 0, 0.04), (0.05, 0.05, 0.05), "#c9a24a", solid=False)],
              pos=(-w / 2 + 0.02, h / 2, d / 2 - 0.02)),
        group("DoorR", [box("Panel", (-w / 4, 0, 0), (w / 2 - 0.02, h - 0.2, 0.04), WOOD),
                        box("Inset", (-w / 4, 0.2, 0.015), (w / 2 - 0.2, h * 0.5, 0.03), WOOD_LIGHT, solid=False),
                        part("Knob", "Sphere", (-w / 2 + 0.08, 0, 0.04), (0.05, 0.05, 0.05), "#c9a24a", solid=False)],
              pos=(w / 2 - 0.02, h / 2, d / 2 - 0.02)),
    ])


def closet():
    # A tall cabinet on thin feet: easy to tip over.
    w, h, d = 1.2, 2.1, 0.5
    kids = [box("Body", (0, h / 2 + 0.08, 0), (w, h, d), "#6e5038"),
            box("Crown", (0, h + 0.12, 0.01), (w + 0.08, 0.08, d + 0.06), WOOD_DARK, solid=False),
            box("Glass", (0, h * 0.72, d / 2 + 0.005), (w - 0.2, h * 0.4, 0.02), "#2a3140", emissive="#0a0d14", solid=False),
            box("Drawer1", (0, h * 0.35, d / 2 + 0.01), (w - 0.16, 0.32, 0.03), WOOD, solid=False),
            box("Drawer2", (0, h * 0.15, d / 2 + 0.01), (w - 0.16, 0.32, 0.03), WOOD, solid=False)]
    for i, sx in enumerate((-1, 1)):
        kids.append(box(f"Foot{i}", (sx * (w / 2 - 0.08), 0.04, 0), (0.08, 0.08, d - 0.08), WOOD_DARK, solid=False))
    for i, y in enumerate((0.35, 0.15)):
        kids.append(part(f"Pull{i}", "Sphere", (0, h * y, d / 2 + 0.04), (0.06, 0.06, 0.05), "#c9a24a", solid=False))
    return group("Closet", kids)


def fence():
    # A 3 m section along x; one collider for the whole section.
    kids = [box("PostL", (-1.5, 0.6, 0), (0.12, 1.2, 0.12), WOOD_DARK, solid=False),
            box("PostR", (1.5, 0.6, 0), (0.12, 1.2, 0.12), WOOD_DARK, solid=False),
            box("RailLow", (0, 0.3, -0.06), (3, 0.08, 0.04), WOOD, solid=False),
            box("RailHigh", (0, 0.8, -0.06), (3, 0.08, 0.04), WOOD, solid=False)]
    for i in range(7):
        x = -1.2 + i * 0.4
        kids.append(box(f"Picket{i}", (x, 0.5, -0.1), (0.12, 1.0, 0.03), "#8e7a62", solid=False))
    return group("Fence", kids, components=[{"type": "BoxCollider", "size": [3.1, 1.4, 0.25], "center": [0, 0.7, -0.05]}])


def tree_fir(leaves):
    return group("Tree", [
        cyl("Trunk", (0, 1.0, 0), 0.35, 2.0, BARK),
        part("Crown1", "Cone", (0, 2.2, 0), (2.6, 1.3, 2.6), leaves, solid=False),
        part("Crown2", "Cone", (0, 3.4, 0), (2.0, 1.1, 2.0), leaves, rot=(0, 30, 0), solid=False),
        part("Crown3", "Cone", (0, 4.4, 0), (1.3, 0.8, 1.3), leaves, rot=(0, 60, 0), solid=False),
    ])


def tree_round(leaves):
    return group("Tree", [
        cyl("Trunk", (0, 1.3, 0), 0.4, 2.6, BARK),
        part("Crown1", "Sphere", (0, 3.3, 0), (2.8, 2.4, 2.8), leaves, solid=False),
        part("Crown2", "Sphere", (0.7, 3.9, 0.3), (1.8, 1.6, 1.8), leaves, solid=False),
        part("Crown3", "Sphere", (-0.6, 3.6, -0.5), (1.6, 1.5, 1.6), leaves, solid=False),
    ])


def lamp_post():
    return group("LampPost", [
        cyl("Base", (0, 0.15, 0), 0.3, 0.3, DARK),
        cyl("Post", (0, 1.6, 0), 0.12, 3.0, "#2a2c30"),
        box("Cap", (0, 3.25, 0), (0.36, 0.06, 0.36), DARK, solid=False),
        box("Lantern", (0, 3.0, 0), (0.26, 0.42, 0.26), "#ffd9a0", emissive="#ffb050", solid=False),
        point_light("Light", (0, 2.9, 0), color="#ffae5a", intensity=2.4, rng=9),
    ])


def car():
    body = "#7d2b2b"
    kids = [box("Body", (0, 0.6, 0), (1.8, 0.55, 4.2), body, solid=False),
            box("Cabin", (0, 1.1, -0.2), (1.6, 0.5, 2.2), body, solid=False),
            box("Windshield", (0, 1.1, 0.91), (1.5, 0.42, 0.04), "#1d2533", emissive="#05070b", rot=(-20, 0, 0), solid=False),
            box("WindowL", (-0.81, 1.12, -0.2), (0.02, 0.36, 2.0), "#1d2533", solid=False),
            box("WindowR", (0.81, 1.12, -0.2), (0.02, 0.36, 2.0), "#1d2533", solid=False),
            box("BumperF", (0, 0.38, 2.12), (1.82, 0.16, 0.1), "#b8b8b8", solid=False),
            box("BumperB", (0, 0.38, -2.12), (1.82, 0.16, 0.1), "#b8b8b8", solid=False),
            box("LampL", (-0.65, 0.65, 2.11), (0.3, 0.14, 0.04), "#fff4d8", emissive="#3a3426", solid=False),
            box("LampR", (0.65, 0.65, 2.11), (0.3, 0.14, 0.04), "#fff4d8", emissive="#3a3426", solid=False),
            box("TailL", (-0.65, 0.65, -2.11), (0.3, 0.12, 0.04), "#a01818", solid=False),
            box("TailR", (0.65, 0.65, -2.11), (0.3, 0.12, 0.04), "#a01818", solid=False)]
    for i, (x, z) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.35), (0.85, -1.35)]):
        kids.append(part(f"Wheel{i}", "Cylinder", (x, 0.34, z), (0.68, 0.12, 0.68), DARK, rot=(0, 0, 90), solid=False))
    return group("Car", kids, components=[{"type": "BoxCollider", "size": [1.9, 1.4, 4.3], "center": [0, 0.7, 0]}])


def blocker(name, pos, size):
    """A collider without a mesh: keeps a piece solid while its look is switched off."""
    return {"name": name, "position": [round(float(x), 4) for x in pos],
            "components": [{"type": "BoxCollider", "size": [round(float(x), 4) for x in size]}]}


def inside_volume(size, center):
    # While the player is inside, the building's outside (roof, cladding) gives way to
    # its inside (ceiling, furnishing, light). On "Ignore Raycast", out of Vorgo's sight.
    return {"name": "InsideVolume", "layer": 2, "position": [round(float(x), 4) for x in center],
            "components": [{"type": "HauseHider", "HideObject": "Outside", "InnerObjects": "Inside"},
                           {"type": "BoxCollider", "isTrigger": True, "size": [round(float(x), 4) for x in size]}]}


GARAGE_GATE_W, GARAGE_GATE_H = 4.2, 2.4


def garage():
    # 6 m wide, 7 m deep; the up-and-over gate in the +z side and the side door in the -x
    # wall are placed by the scene (both locked until the garage key is held).
    w, d, h = 6.0, 7.0, 3.0
    wall = "#b9ae99"
    inner = "#a39a88"
    door_z = -1.6                        # the side door's middle
    a0, a1 = door_z - DOOR_W / 2, door_z + DOOR_W / 2
    x_side = -w / 2 + 0.1
    structure = [
        box("Floor", (0, 0.02, 0), (w, 0.04, d), CONCRETE, tag="StoneFloor", solid=False),
        box("Back", (0, h / 2, -d / 2 + 0.1), (w, h, 0.2), wall),
        box("SideLBack", (x_side, h / 2, (-d / 2 + a0) / 2), (0.2, h, a0 + d / 2), wall),
        box("SideLFront", (x_side, h / 2, (a1 + d / 2) / 2), (0.2, h, d / 2 - a1), wall),
        box("SideLTop", (x_side, (h + DOOR_H) / 2, door_z), (0.2, h - DOOR_H, DOOR_W), wall),
        box("SideR", (w / 2 - 0.1, h / 2, 0), (0.2, h, d), wall),
        box("FrontL", (-2.55, h / 2, d / 2 - 0.1), (0.9, h, 0.2), wall),
        box("FrontR", (2.55, h / 2, d / 2 - 0.1), (0.9, h, 0.2), wall),
        box("FrontTop", (0, 2.75, d / 2 - 0.1), (4.2, 0.5, 0.2), wall),
        blocker("RoofSeal", (0, h + 0.05, 0), (w, 0.1, d)),
        blocker("ShelvesSolid", (w / 2 - 0.5, 1.0, -1.5), (0.6, 2.0, 2.6)),
        blocker("BarrelSolid", (-w / 2 + 0.6, 0.45, -d / 2 + 0.6), (0.6, 0.9, 0.6)),
        group("SideDoorFrame", [
            box("JambA", (x_side - 0.02, DOOR_H / 2, a0 - 0.04), (0.26, DOOR_H, 0.08), TRIM, solid=False),
            box("JambB", (x_side - 0.02, DOOR_H / 2, a1 + 0.04), (0.26, DOOR_H, 0.08), TRIM, solid=False),
            box("Head", (x_side - 0.02, DOOR_H + 0.05, door_z), (0.26, 0.1, DOOR_W + 0.16), TRIM, solid=False)]),
    ]
    # The ridge runs along z: the roof is built along x and turned a quarter round.
    outside = [group("Roof", gable_roof(d, w, h, 1.2, ROOF_SLATE, wall, overhang=0.3, inset=0.4), rot=(0, 90, 0)),
               box("Plinth", (0, 0.15, 0), (w + 0.06, 0.3, d + 0.06), "#6c675e", solid=False),
               box("Window", (-w / 2 - 0.005, 1.7, 1.4), (0.04, 0.7, 1.2), "#2a2418", emissive="#4a3418", solid=False),
               box("Sign", (-w / 2 - 0.01, 2.5, door_z), (0.03, 0.3, 0.9), "#3a3c40", solid=False)]
    inside = [box("Ceiling", (0, h - 0.03, 0), (w - 0.4, 0.04, d - 0.4), "#8a8070", solid=False),
              box("Beam0", (0, h - 0.12, -1.5), (w - 0.4, 0.14, 0.14), WOOD_DARK, solid=False),
              box("Beam1", (0, h - 0.12, 1.5), (w - 0.4, 0.14, 0.14), WOOD_DARK, solid=False),
              box("Lining", (0, 1.0, -d / 2 + 0.21), (w - 0.4, 0.02, 0.02), inner, solid=False),
              box("InnerWindow", (-w / 2 + 0.21, 1.7, 1.4), (0.02, 0.7, 1.2), "#141c2c", emissive="#070a12", solid=False),
              box("Shelves", (w / 2 - 0.5, 1.0, -1.5), (0.6, 2.0, 2.6), WOOD_DARK, solid=False),
              box("ShelfBoards", (w / 2 - 0.52, 1.3, -1.5), (0.62, 0.05, 2.5), WOOD_LIGHT, solid=False),
              cyl("Can0", (w / 2 - 0.5, 1.45, -2.3), 0.25, 0.3, "#a83a2a", solid=False),
              cyl("Can1", (w / 2 - 0.5, 1.45, -1.9), 0.22, 0.26, "#3a6aa8", solid=False),
              box("Toolbox", (w / 2 - 0.5, 0.8, -0.9), (0.5, 0.25, 0.3), "#b03020", solid=False),
              cyl("Tyre0", (w / 2 - 0.5, 0.15, 1.5), 0.7, 0.25, DARK, solid=False),
              cyl("Tyre1", (w / 2 - 0.5, 0.4, 1.5), 0.7, 0.25, DARK, solid=False),
              cyl("Barrel", (-w / 2 + 0.6, 0.45, -d / 2 + 0.6), 0.6, 0.9, "#4a6a3a", solid=False),
              box("Pegboard", (0, 1.6, -d / 2 + 0.22), (2.4, 1.0, 0.03), "#9a8a6a", solid=False)]
    inside += [box(f"Tool{i}", (-0.9 + i * 0.45, 1.6, -d / 2 + 0.26), (0.06, 0.55, 0.03), METAL, rot=(0, 0, (-1) ** i * 10),
                   solid=False) for i in range(5)]
    inside += [cyl("Cord", (0, h - 0.25, 0), 0.02, 0.4, DARK, solid=False),
               part("Bulb", "Sphere", (0, h - 0.5, 0), (0.16, 0.16, 0.16), "#fff0c8", unlit=True, solid=False),
               point_light("Light", (0, h - 0.6, 0), intensity=1.5, rng=7.0)]
    return group("Garage", structure + [group("Outside", outside), group("Inside", inside),
                                        inside_volume((w - 0.5, 2.6, d - 0.5), (0, 1.3, 0))])


def garage_gate_leaf():
    """The garage's up-and-over gate: "Leaf" hangs from its top edge (the hinge line), so
    turning it 90 degrees about x swings the panel up under the ceiling, inwards (-z)."""
    w, h = GARAGE_GATE_W, GARAGE_GATE_H
    return group("Leaf", [box("Panel", (0, -h / 2, 0), (w, h, 0.08), "#7c8088")] +
                 [box(f"Rib{i}", (0, -h + 0.3 + i * 0.45, 0.05), (w - 0.1, 0.05, 0.03), "#5e6168", solid=False)
                  for i in range(5)] +
                 [box("Handle", (0, -h + 0.5, 0.08), (0.4, 0.05, 0.05), DARK, solid=False)],
                 pos=(0, h + 0.05, 0))


def house_exterior():
    # Two floors, 16 m by 12 m; the front (z = -6) has the door opening at x = 0.
    w, d, h = 16.0, 12.0, 6.2
    dx = DOOR_X
    # The door sits at the back of a porch niche, NICHE_DEPTH deep.
    nx0, nx1, nz = dx - NICHE_W / 2, dx + NICHE_W / 2, -d / 2 + NICHE_DEPTH
    kids = [box("BodyWest", ((-w / 2 + nx0) / 2, h / 2, 0), (nx0 + w / 2, h, d), PLASTER),
            box("BodyEast", ((nx1 + w / 2) / 2, h / 2, 0), (w / 2 - nx1, h, d), PLASTER),
            box("BodyBack", (dx, h / 2, (nz + d / 2) / 2), (NICHE_W, h, d / 2 - nz), PLASTER),
            box("BodyTop", (dx, (NICHE_H + h) / 2, -d / 2 + NICHE_DEPTH / 2), (NICHE_W, h - NICHE_H, NICHE_DEPTH), PLASTER),
            box("Transom", (dx, 2.3, -d / 2 + 0.06), (NICHE_W, 0.2, 0.12), PLASTER, solid=False),
            box("NicheFloor", (dx, 0.1, -d / 2 + NICHE_DEPTH / 2), (NICHE_W, 0.2, NICHE_DEPTH), CONCRETE, tag="StoneFloor"),
            box("NicheLining", (dx, NICHE_H - 0.02, -d / 2 + NICHE_DEPTH / 2), (NICHE_W - 0.02, 0.04, NICHE_DEPTH), WOOD_DARK,
                solid=False),
            box("InnerDoor", (dx, 1.2, nz - 0.02), (DOOR_W, 2.0, 0.04), "#3a2a1e", solid=False),
            box("InnerFrame", (dx, 1.25, nz - 0.01), (DOOR_W + 0.16, 2.15, 0.02), TRIM, solid=False),
            box("Plinth", (0, 0.3, 0), (w + 0.1, 0.6, d + 0.1), "#6d665c", solid=False),
            box("Band", (0, 3.1, 0), (w + 0.08, 0.14, d + 0.08), TRIM, solid=False),
            box("Step", (dx, 0.1, -6.6), (2.4, 0.2, 1.2), CONCRETE, tag="StoneFloor"),
            box("PorchRoof", (dx, 2.75, -6.8), (2.8, 0.12, 1.7), ROOF_RED, rot=(-8, 0, 0), solid=False),
            cyl("PostL", (dx - 1.25, 1.35, -7.5), 0.14, 2.7, TRIM),
            cyl("PostR", (dx + 1.25, 1.35, -7.5), 0.14, 2.7, TRIM),
            box("PorchLamp", (dx + 0.95, 2.3, -6.1), (0.18, 0.28, 0.18), "#ffd9a0", emissive="#ffb050", solid=False),
            point_light("PorchLight", (dx + 0.9, 2.2, -6.6), intensity=2.6, rng=8),
            box("Chimney", (4.5, 8.2, 2.0), (0.8, 2.6, 0.8), "#6b4a3c", solid=False),
            box("ChimneyCap", (4.5, 9.55, 2.0), (1.0, 0.12, 1.0), "#4a3a30", solid=False)]
    lit = {(-5.5, 1.6), (5.5, 1.6), (-2.5, 4.6)}
    for i, (x, y) in enumerate([(-5.5, 1.6), (-3.4, 1.6), (2.5, 1.6), (5.5, 1.6), (-5.5, 4.6), (-2.5, 4.6), (2.5, 4.6), (5.5, 4.6)]):
        on = (x, y) in lit
        kids += [box(f"Window{i}", (x, y, -6.02), (1.1, 1.2, 0.06), GLASS_WARM if on else GLASS_NIGHT,
                     emissive="#ffa040" if on else "#0d1628", solid=False),
                 box(f"Frame{i}", (x, y, -6.03), (1.25, 1.35, 0.03), TRIM, solid=False),
                 box(f"Sill{i}", (x, y - 0.68, -6.1), (1.35, 0.07, 0.22), TRIM, solid=False),
                 box(f"ShutL{i}", (x - 0.8, y, -6.05), (0.32, 1.3, 0.04), "#3f5a4a", solid=False),
                 box(f"ShutR{i}", (x + 0.8, y, -6.05), (0.32, 1.3, 0.04), "#3f5a4a", solid=False)]
    for i, z in enumerate((-3, 0, 3)):
        for side, x in (("W", -8.03), ("E", 8.03)):
            dark = (i + (side == "E")) % 2 == 0
            kids.append(box(f"Side{side}{i}", (x, 1.6, z), (0.06, 1.2, 1.1), GLASS_NIGHT if dark else GLASS_WARM,
                            emissive="#0d1628" if dark else "#d08030", solid=False))
    kids += gable_roof(w, d, h, 3.2, ROOF_RED, PLASTER, overhang=0.5)
    return group("HouseExterior", kids)


def stairs(steps=8, rise=0.3, run=0.45, width=1.3):
    kids = []
    for i in range(steps):
        top = (i + 1) * rise
        kids.append(box(f"Step{i}", (0, top / 2, i * run + run / 2), (width, top, run), WOOD if i % 2 else WOOD_LIGHT,
                        tag="WoodFloor"))
    length = steps * run
    ang = math.degrees(math.atan2(rise, run))
    kids.append(box("Rail", (-width / 2 - 0.03, steps * rise / 2 + 0.9, length / 2), (0.06, 0.06, math.hypot(length, steps * rise)),
                    WOOD_DARK, rot=(-ang, 0, 0), solid=False))
    for i in range(0, steps, 2):
        kids.append(box(f"Baluster{i}", (-width / 2 - 0.03, (i + 1) * rise + 0.45, i * run + run / 2), (0.04, 0.9, 0.04),
                        WOOD_DARK, solid=False))
    return group("Stairs", kids)


def counter(length=2.0):
    kids = [box("Base", (0, 0.43, 0), (length, 0.86, 0.6), "#e4dccb"),
            box("Top", (0, 0.89, 0.01), (length + 0.02, 0.05, 0.64), "#5c4a3a", solid=False),
            box("Kick", (0, 0.05, 0.3), (length, 0.1, 0.04), DARK, solid=False)]
    n = max(1, int(round(length / 0.6)))
    for i in range(n):
        x = -length / 2 + (i + 0.5) * length / n
        kids.append(box(f"Door{i}", (x, 0.46, 0.305), (length / n - 0.04, 0.7, 0.02), "#d6ccb6", solid=False))
        kids.append(box(f"Pull{i}", (x, 0.74, 0.325), (0.16, 0.02, 0.02), METAL, solid=False))
    return group("Counter", kids)


def open_close_controller(clip_open, clip_close):
    # Triggers "Open" and "Close", as containers and doors are used.
    return {"parameters": {"Open": "trigger", "Close": "trigger"}, "default": "Closed",
            "states": [{"name": "Closed", "transitions": [{"to": "Open", "when": [{"trigger": "Open"}]}]},
                       {"name": "Open", "clip": clip_open, "transitions": [{"to": "Close", "when": [{"trigger": "Close"}]}]},
                       {"name": "Close", "clip": clip_close, "transitions": [{"to": "Open", "when": [{"trigger": "Open"}]}]}]}


DRAWER_TRAVEL = 0.4


def counter_drawer(length=1.6, contents=()):
    """A kitchen counter with a drawer under its top: the child "Drawer" slides out
    DRAWER_TRAVEL m on "Open". `contents` lie in the drawer (local to it)."""
    dw, dh, dd = 0.8, 0.2, 0.5   # the drawer box
    y0 = 0.64                    # its bottom
    slide = lambda a, b: {"tracks": [{"path": "Drawer", "property": "position", "keys": [[0, [0, 0, a]], [0.5, [0, 0, b]]]}]}
    base_door = (length - dw) / 2
    kids = [box("Base", (0, 0.43, 0), (length, 0.86, 0.6), "#e4dccb"),
            box("Top", (0, 0.89, 0.01), (length + 0.02, 0.05, 0.64), "#5c4a3a", solid=False),
            box("Kick", (0, 0.05, 0.3), (length, 0.1, 0.04), DARK, solid=False),
            box("DoorL", (-dw / 4 - 0.01, 0.36, 0.305), (dw / 2 - 0.04, 0.5, 0.02), "#d6ccb6", solid=False),
            box("DoorR", (dw / 4 + 0.01, 0.36, 0.305), (dw / 2 - 0.04, 0.5, 0.02), "#d6ccb6", solid=False)]
    for i, sx in enumerate((-1, 1)):
        x = sx * (dw / 2 + base_door / 2)
        kids.append(box(f"Side{i}", (x, 0.46, 0.305), (base_door - 0.04, 0.7, 0.02), "#d6ccb6", solid=False))
    # Inside the counter while shut; what it holds rides with it.
    kids.append(group("Drawer", [
        box("Front", (0, y0 + dh / 2, 0.3), (dw - 0.02, dh, 0.03), "#d6ccb6", solid=False),
        box("Pull", (0, y0 + dh / 2, 0.325), (0.2, 0.02, 0.02), METAL, solid=False),
        box("Bottom", (0, y0 + 0.01, 0.3 - dd / 2), (dw - 0.06, 0.02, dd), WOOD_LIGHT, solid=False),
        box("SideL", (-dw / 2 + 0.04, y0 + dh / 2 - 0.02, 0.3 - dd / 2), (0.02, dh - 0.04, dd), WOOD_LIGHT, solid=False),
        box("SideR", (dw / 2 - 0.04, y0 + dh / 2 - 0.02, 0.3 - dd / 2), (0.02, dh - 0.04, dd), WOOD_LIGHT, solid=False),
        box("Back", (0, y0 + dh / 2 - 0.02, 0.3 - dd + 0.01), (dw - 0.06, dh - 0.04, 0.02), WOOD_LIGHT, solid=False),
    ] + list(contents)))
    return group("CounterDrawer", kids, components=[
        {"type": "Animator", "controller": open_close_controller(slide(0, DRAWER_TRAVEL), slide(DRAWER_TRAVEL, 0))}])


SAFE_W, SAFE_H, SAFE_D = 0.6, 0.6, 0.5


def keypad_button(digit, pos):
    # Tagged for the look-at ray, which keys in its digit (shown as that many pips, read
    # from the front); the cap dips in on "Do" and the beep plays once.
    press = {"tracks": [{"path": "Cap", "property": "position",
                         "keys": [[0, [0, 0, 0]], [0.06, [0, 0, -0.008]], [0.15, [0, 0, 0]]]}]}
    cap = box("Cap", (0, 0, 0), (0.065, 0.065, 0.02), "#c8c8c0", solid=False)
    # On the cap's face, in its unit space (scaled by the cap's size): 18 mm apart.
    step, pip = 0.018 / 0.065, 0.009 / 0.065
    cap["children"] = [box(f"Pip{i}", ((1 - i % 3) * step, (1 - i // 3) * step, 0.55), (pip, pip, 0.1), DARK, solid=False)
                       for i in range(digit)]
    return {"name": f"Btn{digit}", "tag": "PasswordButton", "position": [round(float(x), 4) for x in pos],
            "components": [{"type": "BoxCollider", "size": [0.07, 0.07, 0.02]},
                           {"type": "Animator", "controller": {
                               "parameters": {"Do": "trigger"}, "default": "Idle",
                               "states": [{"name": "Idle"},
                                          {"name": "Press", "clip": press, "transitions": [{"to": "Idle", "exitTime": 1}]}],
                               "anyState": [{"to": "Press", "when": [{"trigger": "Do"}], "toSelf": True}]}},
                           {"type": "SoundEnder", "Sound": f"Door/Keypad/Btn{digit}/Beep"}],
            "children": [cap,
                         {"name": "Beep", "active": False,
                          "components": [{"type": "AudioSource", "clip": "keypad_beep", "playOnAwake": True,
                                          "spatialBlend": 1}]}]}


def keypad_safe():
    """A small steel safe tagged "Safe": its "Door" swings open on "Do". The 3 x 3 keypad
    on the door holds Btn1 (top left) to Btn9; the code is set in the scene."""
    w, h, d, t = SAFE_W, SAFE_H, SAFE_D, 0.04
    steel, dark_steel = "#4a5058", "#33373d"
    swing = {"tracks": [{"path": "Door", "property": "rotation", "keys": [[0, [0, 0, 0]], [1.2, [0, -100, 0]]]}]}
    # Seen from the front, +x runs to the left: Btn1 sits top left, away from the hinge.
    keys = [keypad_button(1 + r * 3 + c, (w * 0.68 - (c - 1) * 0.085, h * 0.55 - (r - 1) * 0.085, t / 2 + 0.01))
            for r in range(3) for c in range(3)]
    door = group("Door", [box("Panel", (w / 2, 0, 0), (w - 0.01, h - 0.01, t), steel),
                          cyl("Handle", (w * 0.68, -h * 0.32, t / 2 + 0.02), 0.08, 0.03, METAL, rot=(90, 0, 0), solid=False),
                          box("Plate", (w * 0.68, h * 0.05, t / 2 + 0.002), (0.3, 0.3, 0.004), DARK, solid=False,
                              emissive="#0a1410"),
                          group("Keypad", keys, pos=(0, -h / 2, 0))],
                 pos=(-w / 2, h / 2, d / 2 - t / 2))
    body = [box("Back", (0, h / 2, -d / 2 + t / 2), (w, h, t), dark_steel),
            box("Left", (-w / 2 + t / 2, h / 2, 0), (t, h, d), dark_steel),
            box("Right", (w / 2 - t / 2, h / 2, 0), (t, h, d), dark_steel),
            box("Top", (0, h - t / 2, 0), (w, t, d), dark_steel),
            box("Bottom", (0, t / 2, 0), (w, t, d), dark_steel),
            box("Shelf", (0, h / 2, -0.02), (w - 2 * t, 0.02, d - 2 * t), "#5a5e66", solid=False),
            group("Inside", [], pos=(0, t, 0))]
    return group("KeypadSafe", body + [door], tag="Safe",
                 components=[{"type": "Safe"},
                             {"type": "Animator", "controller": {
                                 "parameters": {"Do": "trigger"}, "default": "Closed",
                                 "states": [{"name": "Closed", "transitions": [{"to": "Open", "when": [{"trigger": "Do"}]}]},
                                            {"name": "Open", "clip": swing}]}}])


def stove():
    return group("Stove", [box("Body", (0, 0.45, 0), (0.7, 0.9, 0.62), "#d9d9d4"),
                           box("Oven", (0, 0.42, 0.315), (0.56, 0.4, 0.02), "#262a30", solid=False)] +
                 [cyl(f"Hob{i}", (x, 0.905, z), 0.2, 0.01, DARK, solid=False)
                  for i, (x, z) in enumerate([(-0.17, -0.14), (0.17, -0.14), (-0.17, 0.14), (0.17, 0.14)])])


def fridge():
    return group("Fridge", [box("Body", (0, 0.95, 0), (0.7, 1.9, 0.66), "#e8e8e2"),
                            box("Seam", (0, 1.3, 0.335), (0.68, 0.02, 0.02), "#a0a0a0", solid=False),
                            box("Handle", (0.28, 1.0, 0.36), (0.04, 0.5, 0.04), METAL, solid=False)])


def sofa(color=FABRIC_GREEN):
    return group("Sofa", [box("Seat", (0, 0.22, 0.05), (2.0, 0.44, 0.85), color),
                          box("Back", (0, 0.6, -0.38), (2.0, 0.75, 0.2), color),
                          box("ArmL", (-0.95, 0.35, 0.05), (0.2, 0.6, 0.9), color),
                          box("ArmR", (0.95, 0.35, 0.05), (0.2, 0.6, 0.9), color),
                          box("CushionL", (-0.42, 0.5, 0.08), (0.8, 0.14, 0.7), FABRIC_CREAM, solid=False),
                          box("CushionR", (0.42, 0.5, 0.08), (0.8, 0.14, 0.7), FABRIC_CREAM, solid=False)])


def armchair():
    return group("Armchair", [box("Seat", (0, 0.22, 0.05), (0.9, 0.44, 0.85), FABRIC_RED),
                              box("Back", (0, 0.65, -0.36), (0.9, 0.85, 0.18), FABRIC_RED),
                              box("ArmL", (-0.4, 0.36, 0.05), (0.14, 0.6, 0.85), FABRIC_RED),
                              box("ArmR", (0.4, 0.36, 0.05), (0.14, 0.6, 0.85), FABRIC_RED)])


def bookshelf():
    kids = [box("Frame", (0, 1.0, 0), (1.2, 2.0, 0.35), WOOD_DARK)]
    cols = ["#8c3a32", "#3d5478", "#4c6a4a", "#b08a3c", "#6a4a7a", "#c8bfa8"]
    for s in range(4):
        y = 0.25 + s * 0.45
        x = -0.5
        k = 0
        while x < 0.42:
            bw = 0.06 + ((s * 7 + k * 3) % 4) * 0.02
            bh = 0.26 + ((s + k) % 3) * 0.04
            kids.append(box(f"Book{s}_{k}", (x + bw / 2, y + bh / 2, 0.12), (bw, bh, 0.14), cols[(s + k) % len(cols)], solid=False))
            x += bw + 0.01
            k += 1
    return group("Bookshelf", kids)


def tv():
    return group("TV", [box("Cabinet", (0, 0.25, 0), (1.4, 0.5, 0.45), WOOD_DARK),
                        box("Screen", (0, 0.85, -0.05), (0.9, 0.6, 0.08), "#15181e", emissive="#1a2a40", solid=False),
                        box("Stand", (0, 0.52, -0.05), (0.3, 0.04, 0.2), DARK, solid=False)])


def floor_lamp():
    return group("FloorLamp", [cyl("Base", (0, 0.02, 0), 0.35, 0.04, DARK, solid=False),
                               cyl("Pole", (0, 0.8, 0), 0.05, 1.6, "#2a2c30"),
                               part("Shade", "Cone", (0, 1.65, 0), (0.5, 0.2, 0.5), "#f0d8a8", emissive="#a06a30", solid=False),
                               point_light("Light", (0, 1.5, 0), intensity=1.6, rng=6)])


def ceiling_lamp():
    return group("CeilingLamp", [cyl("Cord", (0, 2.75, 0), 0.02, 0.5, DARK, solid=False),
                                 part("Shade", "Cone", (0, 2.45, 0), (0.6, 0.18, 0.6), "#e8d2a0", emissive="#704a20", solid=False),
                                 part("Bulb", "Sphere", (0, 2.38, 0), (0.14, 0.14, 0.14), "#fff0c8", unlit=True, solid=False),
                                 point_light("Light", (0, 2.25, 0), intensity=1.8, rng=7)])


def nightstand():
    return group("Nightstand", [box("Body", (0, 0.28, 0), (0.5, 0.56, 0.4), WOOD),
                                cyl("LampBase", (0, 0.62, 0), 0.12, 0.12, "#c9a24a", solid=False),
                                part("LampShade", "Cone", (0, 0.8, 0), (0.28, 0.12, 0.28), "#f0d8a8", emissive="#a06a30",
                                     solid=False)])


def rug(color=FABRIC_BLUE, w=2.4, d=1.6):
    return group("Rug", [box("Body", (0, 0.006, 0), (w, 0.01, d), color, solid=False),
                         box("Border", (0, 0.004, 0), (w + 0.12, 0.008, d + 0.12), "#c8b48a", solid=False)])


def shed():
    # 4 m square, 2.6 m walls, the door opening (1.2 m) in the +z wall.
    s, h, t = 4.0, 2.6, 0.12
    side = (s - DOOR_W) / 2
    structure = [
        box("Floor", (0, 0.05, 0), (s, 0.1, s), "#5e4530", tag="WoodFloor"),
        box("Back", (0, h / 2, -s / 2 + t / 2), (s, h, t), PLANK),
        box("Left", (-s / 2 + t / 2, h / 2, 0), (t, h, s), PLANK),
        box("Right", (s / 2 - t / 2, h / 2, 0), (t, h, s), PLANK),
        box("FrontL", (-s / 2 + side / 2, h / 2, s / 2 - t / 2), (side, h, t), PLANK),
        box("FrontR", (s / 2 - side / 2, h / 2, s / 2 - t / 2), (side, h, t), PLANK),
        box("Lintel", (0, (h + DOOR_H) / 2, s / 2 - t / 2), (DOOR_W, h - DOOR_H, t), PLANK),
        blocker("RoofSeal", (0, h + 0.05, 0), (s, 0.1, s)),
        blocker("ShelfSolid", (-s / 2 + 0.3, 1.5, -0.4), (0.4, 0.04, 1.6)),
        blocker("CrateSolid", (-s / 2 + 0.45, 0.35, 1.2), (0.6, 0.5, 0.6)),
        blocker("BucketSolid", (-s / 2 + 0.35, 0.25, -s / 2 + 0.4), (0.36, 0.4, 0.36)),
    ]
    outside = [box("Roof", (0, h + 0.15, 0), (s + 0.6, 0.12, s + 0.7), ROOF_SLATE, rot=(6, 0, 0), solid=False),
               box("Window", (s / 2 + 0.005, 1.6, -0.6), (0.04, 0.5, 0.7), "#2a2418", emissive="#3a2812", solid=False)]
    for i, (x, z) in enumerate([(-s / 2, -s / 2), (s / 2, -s / 2), (-s / 2, s / 2), (s / 2, s / 2)]):
        outside.append(box(f"Corner{i}", (x, h / 2, z), (0.16, h, 0.16), WOOD_DARK, solid=False))
    for i in range(5):
        outside.append(box(f"Batten{i}", (-1.6 + i * 0.8, h / 2, -s / 2 - 0.01), (0.06, h, 0.03), WOOD_DARK, solid=False))
    inside = [box("Boards", (0, h - 0.03, 0), (s - 0.1, 0.04, s - 0.1), WOOD, solid=False),
              box("InnerWindow", (s / 2 - t - 0.005, 1.6, -0.6), (0.02, 0.5, 0.7), "#141c2c", emissive="#070a12", solid=False),
              box("Shelf", (-s / 2 + 0.3, 1.5, -0.4), (0.4, 0.04, 1.6), WOOD_LIGHT, solid=False),
              cyl("Jar1", (-s / 2 + 0.3, 1.62, -0.9), 0.14, 0.2, "#7a8a6a", solid=False),
              cyl("Jar2", (-s / 2 + 0.3, 1.64, -0.6), 0.12, 0.24, "#8a6a4a", solid=False),
              box("Crate", (-s / 2 + 0.45, 0.35, 1.2), (0.6, 0.5, 0.6), WOOD_LIGHT, solid=False),
              box("Straw", (1.2, 0.2, -0.9), (1.2, 0.2, 2.0), "#b89a58", solid=False),
              box("Blanket", (1.2, 0.32, -0.5), (1.0, 0.06, 1.1), FABRIC_BLUE, solid=False),
              box("Rake", (s / 2 - 0.1, 1.2, 1.0), (0.04, 1.8, 0.04), WOOD_LIGHT, rot=(8, 0, 0), solid=False),
              cyl("Bucket", (-s / 2 + 0.35, 0.25, -s / 2 + 0.4), 0.36, 0.4, METAL, solid=False),
              part("Sack", "Sphere", (s / 2 - 0.45, 0.3, 1.4), (0.6, 0.55, 0.5), "#8a7650", solid=False),
              part("Sack2", "Sphere", (s / 2 - 0.5, 0.22, 0.85), (0.5, 0.42, 0.45), "#7a6848", solid=False),
              box("Plank1", (0.0, 1.02, -s / 2 + 0.34), (0.2, 2.1, 0.04), WOOD_LIGHT, rot=(-12, 0, 4), solid=False),
              box("Plank2", (0.3, 0.98, -s / 2 + 0.37), (0.18, 2.0, 0.04), WOOD, rot=(-14, 0, -3), solid=False),
              box("Chain", (s / 2 - 0.08, 1.1, -1.5), (0.03, 0.9, 0.05), "#3a3c40", solid=False),
              cyl("Ring", (s / 2 - 0.09, 1.55, -1.5), 0.12, 0.03, "#3a3c40", rot=(0, 0, 90), solid=False),
              cyl("Cord", (0, 2.4, 0), 0.02, 0.4, DARK, solid=False),
              part("Bulb", "Sphere", (0, 2.15, 0), (0.14, 0.14, 0.14), "#fff0c8", unlit=True, solid=False),
              point_light("Light", (0, 2.0, 0), intensity=1.9, rng=6.0)]
    return group("Shed", structure + [group("Outside", outside), group("Inside", inside),
                                      inside_volume((s - 0.3, 2.4, s - 0.3), (0, 1.2, 0))])


def bird_house():
    # On a post; its two little gates (x -0.1..0.1, y 1.5..1.78 on the front face, z 0.18)
    # are the scene's, as they open once.
    return group("BirdHouse", [
        box("Post", (0, 0.7, 0), (0.1, 1.4, 0.1), WOOD_DARK),
        box("Box", (0, 1.62, 0), (0.42, 0.44, 0.36), "#a5673f", solid=False),
        box("Floor", (0, 1.42, 0.08), (0.5, 0.04, 0.52), WOOD, solid=False),
        box("RoofL", (-0.14, 1.92, 0), (0.34, 0.04, 0.46), ROOF_RED, rot=(0, 0, 40), solid=False),
        box("RoofR", (0.14, 1.92, 0), (0.34, 0.04, 0.46), ROOF_RED, rot=(0, 0, -40), solid=False),
        box("Inside", (0, 1.64, 0.179), (0.2, 0.28, 0.004), DARK, solid=False),
    ])


def bird_house_gates(open_):
    """The bird house's gates, in its frame: hinged at the sides of the opening, shut or
    swung out."""
    out = 100 if open_ else 0
    return [group("GateL", [box("Panel", (0.05, 0, 0), (0.1, 0.28, 0.015), WOOD_LIGHT, solid=False),
                            part("Knob", "Sphere", (0.085, 0, 0.012), (0.015, 0.015, 0.015), "#c9a24a", solid=False)],
                  pos=(-0.1, 1.64, 0.19), rot=(0, -out, 0)),
            group("GateR", [box("Panel", (-0.05, 0, 0), (0.1, 0.28, 0.015), WOOD_LIGHT, solid=False)],
                  pos=(0.1, 1.64, 0.19), rot=(0, out, 0))]


def tool_cabinet():
    """The garden's old tool cabinet, from its front bottom edge (the pivot it tips over
    on): it stands behind the pivot, its back 0.5 m away."""
    w, h, d = 1.1, 2.0, 0.5
    return [box("Body", (0, h / 2 + 0.06, -d / 2), (w, h, d), "#5e6a4e"),
            box("Roof", (0, h + 0.1, -d / 2), (w + 0.1, 0.06, d + 0.1), WOOD_DARK, solid=False),
            box("Door", (0, h / 2 + 0.08, 0.01), (w - 0.08, h - 0.12, 0.03), "#6e7a5a", solid=False),
            box("Hasp", (w / 2 - 0.12, h / 2 + 0.1, 0.03), (0.05, 0.12, 0.03), METAL, solid=False),
            box("Foot", (0, 0.03, -d / 2), (w, 0.06, d - 0.06), WOOD_DARK, solid=False)]


def garden_bed():
    kids = [box("Soil", (0, 0.15, 0), (2.6, 0.3, 1.2), SOIL),
            box("EdgeF", (0, 0.18, 0.62), (2.7, 0.36, 0.06), WOOD, solid=False),
            box("EdgeB", (0, 0.18, -0.62), (2.7, 0.36, 0.06), WOOD, solid=False)]
    for i in range(6):
        for j in range(2):
            x, z = -1.05 + i * 0.42, -0.25 + j * 0.5
            kids.append(part(f"Plant{i}_{j}", "Cone", (x, 0.45, z), (0.3, 0.15 + 0.03 * ((i + j) % 3), 0.3),
                             "#4f7a3a" if (i + j) % 2 else "#3e6a32", solid=False))
    return group("GardenBed", kids)


def woodpile():
    kids = []
    for row in range(3):
        for i in range(4 - row):
            x = -0.75 + i * 0.5 + row * 0.25
            kids.append(part(f"Log{row}_{i}", "Cylinder", (x, 0.22 + row * 0.4, 0), (0.45, 0.8, 0.45),
                             "#6e5036" if (i + row) % 2 else "#5e4430", rot=(90, 0, 0), solid=False))
    return group("Woodpile", kids, components=[{"type": "BoxCollider", "size": [2.1, 1.2, 1.6], "center": [0, 0.6, 0]}])


def crowbar():
    red = "#9a2a22"
    return group("CrowBarModel", [box("Shaft", (0, 0, 0), (0.04, 0.04, 0.7), red, solid=False),
                                  box("Hook", (0, 0.04, 0.37), (0.04, 0.12, 0.04), red, rot=(-30, 0, 0), solid=False),
                                  box("Claw", (0, -0.02, -0.37), (0.04, 0.04, 0.08), red, rot=(20, 0, 0), solid=False)])


def hairpin():
    gold = "#e0b84a"
    return group("HairPinModel", [box("Arm1", (0, 0, 0), (0.02, 0.01, 0.16), gold, emissive="#402808", solid=False),
                                  box("Arm2", (0.03, 0, 0.005), (0.02, 0.01, 0.15), gold, emissive="#402808", rot=(0, 8, 0),
                                      solid=False),
                                  part("Pearl", "Sphere", (0.015, 0.01, -0.085), (0.05, 0.05, 0.05), "#f4eee0", solid=False)])


def bush():
    return group("Bush", [part("Leaf0", "Sphere", (0, 0.45, 0), (1.3, 0.95, 1.2), "#2f4a2a", solid=False),
                          part("Leaf1", "Sphere", (0.5, 0.35, 0.2), (0.9, 0.7, 0.9), "#36522e", solid=False),
                          part("Leaf2", "Sphere", (-0.45, 0.32, -0.15), (0.8, 0.65, 0.8), "#2a4428", solid=False)],
                 components=[{"type": "BoxCollider", "size": [1.6, 0.9, 1.2], "center": [0, 0.45, 0]}])


def bench():
    kids = [box("Seat", (0, 0.45, 0), (1.6, 0.06, 0.45), WOOD_LIGHT),
            box("Back", (0, 0.8, -0.2), (1.6, 0.35, 0.05), WOOD_LIGHT, rot=(-10, 0, 0), solid=False)]
    for i, x in enumerate((-0.7, 0.7)):
        kids += [box(f"Leg{i}", (x, 0.22, 0), (0.07, 0.44, 0.4), DARK, solid=False),
                 box(f"Arm{i}", (x, 0.62, 0), (0.06, 0.05, 0.45), DARK, solid=False)]
    return group("Bench", kids)


def rock():
    return group("Rock", [part("Stone", "Sphere", (0, 0.15, 0), (1.0, 0.6, 0.8), "#62646a", rot=(10, 0, 15))])


def mailbox():
    return group("Mailbox", [box("Post", (0, 0.55, 0), (0.08, 1.1, 0.08), WOOD_DARK),
                             box("Box", (0, 1.2, 0), (0.26, 0.26, 0.45), "#3f5a4a", solid=False),
                             box("Flag", (0.14, 1.3, -0.1), (0.02, 0.2, 0.05), "#b03028", solid=False)])


def picture(canvas="#5a6a4a"):
    # A framed painting, hung flat on a wall (its front faces +z).
    return group("Picture", [box("Frame", (0, 0, 0), (0.8, 0.6, 0.04), "#6a4a2a", solid=False),
                             box("Canvas", (0, 0, 0.015), (0.66, 0.46, 0.02), canvas, solid=False),
                             box("Moon", (0.15, 0.08, 0.027), (0.1, 0.1, 0.01), "#e8e0c0", solid=False)])


def potted_plant():
    return group("PottedPlant", [cyl("Pot", (0, 0.22, 0), 0.4, 0.44, "#9a5a3a"),
                                 part("Leaves", "Sphere", (0, 0.75, 0), (0.7, 0.75, 0.7), "#3e6a36", solid=False),
                                 part("Leaves2", "Sphere", (0.12, 1.05, 0.05), (0.45, 0.5, 0.45), "#4a7a3e", solid=False)])


def wall_cabinet(length=2.0):
    kids = [box("Body", (0, 0, 0), (length, 0.7, 0.35), "#e4dccb", solid=False)]
    n = max(1, int(round(length / 0.6)))
    for i in range(n):
        x = -length / 2 + (i + 0.5) * length / n
        kids.append(box(f"Door{i}", (x, 0, 0.18), (length / n - 0.04, 0.64, 0.02), "#d6ccb6", solid=False))
        kids.append(box(f"Pull{i}", (x, -0.25, 0.2), (0.16, 0.02, 0.02), METAL, solid=False))
    return group("WallCabinet", kids)


def clock():
    return group("Clock", [cyl("Face", (0, 0, 0), 0.4, 0.04, "#f0eadb", rot=(90, 0, 0), solid=False),
                           cyl("Rim", (0, 0, -0.01), 0.46, 0.03, WOOD_DARK, rot=(90, 0, 0), solid=False),
                           box("Hour", (0.04, 0.05, 0.03), (0.02, 0.12, 0.01), DARK, rot=(0, 0, -40), solid=False),
                           box("Minute", (-0.02, 0.08, 0.03), (0.015, 0.16, 0.01), DARK, rot=(0, 0, 15), solid=False)])


def bathtub():
    w, d = 0.8, 1.7
    white = "#e8e6df"
    return group("Bathtub", [box("Base", (0, 0.25, 0), (w, 0.5, d), white),
                             box("Water", (0, 0.46, 0), (w - 0.16, 0.02, d - 0.16), "#3a5a70", solid=False),
                             box("RimL", (-w / 2 + 0.04, 0.52, 0), (0.08, 0.06, d), white, solid=False),
                             box("RimR", (w / 2 - 0.04, 0.52, 0), (0.08, 0.06, d), white, solid=False),
                             cyl("Tap", (0, 0.65, -d / 2 + 0.08), 0.05, 0.25, METAL, solid=False)])


def toilet():
    white = "#ecebe6"
    return group("Toilet", [cyl("Bowl", (0, 0.2, 0.1), 0.42, 0.4, white),
                            box("Seat", (0, 0.42, 0.1), (0.42, 0.04, 0.48), "#f4f2ee", solid=False),
                            box("Tank", (0, 0.62, -0.18), (0.44, 0.45, 0.18), white)])


def sink():
    white = "#ecebe6"
    return group("Sink", [box("Stand", (0, 0.4, 0), (0.18, 0.8, 0.18), white),
                          box("Basin", (0, 0.85, 0.05), (0.6, 0.14, 0.45), white),
                          cyl("Tap", (0, 1.0, -0.12), 0.04, 0.16, METAL, solid=False),
                          box("Mirror", (0, 1.55, -0.2), (0.55, 0.7, 0.02), "#8fa0b0", emissive="#1a2028", solid=False)])


def toy_box():
    return group("ToyBox", [box("Box", (0, 0.25, 0), (0.8, 0.5, 0.5), "#3d78a8"),
                            part("Ball", "Sphere", (0.2, 0.62, 0.05), (0.22, 0.22, 0.22), "#c8402a", solid=False),
                            box("Block", (-0.2, 0.58, 0), (0.15, 0.15, 0.15), "#e8c040", rot=(0, 20, 0), solid=False)])


# The attic stair's opening in the upper floor's ceiling, in the hatch's own frame: 1 m
# across (x), 3 m long (z); the stair climbs north (+z) and comes out at its north end.
ATTIC_OPENING = (1.0, 3.0)
ATTIC_STEPS, ATTIC_RISE, ATTIC_RUN = 10, 0.31, 0.34


def attic_hatch():
    # Closed: a long board in the ceiling with a pull cord at its south end.
    w, l = ATTIC_OPENING
    return group("AtticHatch", [box("Frame", (0, 2.99, 0), (w + 0.1, 0.04, l + 0.1), WOOD_DARK, solid=False),
                                box("Board", (0, 2.97, 0), (w - 0.06, 0.04, l - 0.06), WOOD_LIGHT),
                                cyl("Cord", (0, 2.6, -l / 2 + 0.2), 0.015, 0.7, "#d8d0c0", solid=False),
                                part("Handle", "Sphere", (0, 2.24, -l / 2 + 0.2), (0.06, 0.06, 0.06), WOOD_DARK, solid=False)])


def attic_ladder():
    # Pulled down: the board hangs open along the west edge and a steep stair of steps
    # climbs north through the opening to the attic floor (3.1 m).
    w, l = ATTIC_OPENING
    run_total = ATTIC_STEPS * ATTIC_RUN
    z0 = l / 2 - run_total          # the foot; the top step ends at the opening's north edge
    kids = [box("HatchOpen", (-w / 2 - 0.03, 2.45, 0), (0.04, 1.0, l - 0.06), WOOD_LIGHT, solid=False)]
    for i in range(ATTIC_STEPS):
        top = (i + 1) * ATTIC_RISE
        kids.append(box(f"Step{i}", (0, top / 2, z0 + (i + 0.5) * ATTIC_RUN), (w - 0.1, top, ATTIC_RUN),
                        WOOD if i % 2 else WOOD_LIGHT, tag="WoodFloor"))
    length = math.hypot(run_total, ATTIC_STEPS * ATTIC_RISE)
    ang = math.degrees(math.atan2(ATTIC_STEPS * ATTIC_RISE, run_total))
    for side, x in (("L", -w / 2 + 0.03), ("R", w / 2 - 0.03)):
        kids.append(box(f"Rail{side}", (x, ATTIC_STEPS * ATTIC_RISE / 2 + 0.9, z0 + run_total / 2), (0.05, 0.05, length), WOOD_DARK,
                        rot=(-ang, 0, 0), solid=False))
    return group("AtticLadder", kids)


def all_props():
    p = {
        "shed": shed(), "door_leaf": door_leaf(), "door_frame": door_frame(),
        "wall_panel": wall_panel(), "wall_door": wall_door(), "wall_window": wall_window(),
        "floor_wood": floor_tile("WoodFloor", "#7a5434", "#5a3c24"),
        "floor_tiles": floor_tile("StoneFloor", "#b8b2a4", "#8a8478"), "ceiling": ceiling_tile(),
        "table": table(), "chair": chair(), "bed": bed(), "wardrobe": wardrobe(), "wardrobe_hollow": wardrobe(doors=False), "closet": closet(),
        "fence": fence(), "tree_fir": tree_fir(LEAVES[0]), "tree_round": tree_round(LEAVES[1]),
        "lamp_post": lamp_post(), "car": car(), "garage": garage(), "house_exterior": house_exterior(),
        "stairs": stairs(), "counter": counter(), "stove": stove(), "fridge": fridge(), "sofa": sofa(),
        "armchair": armchair(), "bookshelf": bookshelf(), "tv": tv(), "floor_lamp": floor_lamp(),
        "ceiling_lamp": ceiling_lamp(), "nightstand": nightstand(), "rug": rug(), "bird_house": bird_house(),
        "garden_bed": garden_bed(), "woodpile": woodpile(), "crowbar": crowbar(), "hairpin": hairpin(),
        "bush": bush(), "bench": bench(), "rock": rock(), "mailbox": mailbox(),
        "picture": picture(), "potted_plant": potted_plant(), "wall_cabinet": wall_cabinet(), "clock": clock(),
        "bathtub": bathtub(), "toilet": toilet(), "sink": sink(), "toy_box": toy_box(), "attic_hatch": attic_hatch(),
        "attic_ladder": attic_ladder(), "bed_blue": bed(FABRIC_BLUE),
        "counter_drawer": counter_drawer(), "keypad_safe": keypad_safe(),
    }
    for name, doc in p.items():
        write(f"templates/props/{name}.json", doc)
    return p
