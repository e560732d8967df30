# Pieces of the levels out of doors ("Shed and Area", the road of the Escape): paths and
# roads, fence lines, trees scattered round what must stay clear.
import math

from parts import box, inst, r3


def tpl(name):
    return f"templates/props/{name}.json"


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
