# The ducks of the duck arena, built from the unit meshes: the muscle duck and the bomb
# duck (a rag doll of eleven bones with their joints and animations), the little duck,
# and Vorgo on his couch. bonus_level2.py writes them.
#
# A muscle duck's bones are flat children of its "Ragdoll" group, each with its origin at
# its centre of mass: under physics they fall apart from the group, which must not move
# them about. The animations therefore key every bone's pose in the group's frame, worked
# out here from joint angles (forward kinematics), sampled finely enough that the clips'
# straight interpolation between keys looks like turning about the joints.
import math

from parts import box, cyl, part, group, r3

# ---------------------------------------------------------------- rotations

def _rx(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def euler_matrix(e):
    """The engine's Euler angles (degrees): z first, then x, then y."""
    return _mul(_ry(e[1]), _mul(_rx(e[0]), _rz(e[2])))


def matrix_euler(m):
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [x, y, z]


def _unwrap(prev, e):
    out = []
    for p, a in zip(prev, e):
        while a - p > 180:
            a -= 360
        while a - p < -180:
            a += 360
        out.append(a)
    return out


# ---------------------------------------------------------------- the muscle duck's body

# Bone order is the order of BoneRigidBodies: the death blow goes into 5 (the chest), then
# 6 (the head), 9 (the right upper arm) or 5 again.
#   name, parent, joint (in the rest pose), centre, mass
BONES = [
    ("Pelvis", None, (0, 0.95, 0), (0, 0.95, 0), 14),
    ("ThighL", "Pelvis", (-0.2, 0.82, 0), (-0.2, 0.6, 0), 6),
    ("ShinL", "ThighL", (-0.2, 0.4, 0), (-0.2, 0.22, 0), 4),
    ("ThighR", "Pelvis", (0.2, 0.82, 0), (0.2, 0.6, 0), 6),
    ("ShinR", "ThighR", (0.2, 0.4, 0), (0.2, 0.22, 0), 4),
    ("Chest", "Pelvis", (0, 1.15, 0), (0, 1.52, 0.02), 30),
    ("Head", "Chest", (0, 1.9, 0.04), (0, 2.16, 0.08), 8),
    ("ArmL", "Chest", (-0.62, 1.74, 0), (-0.7, 1.48, 0), 5),
    ("ForearmL", "ArmL", (-0.72, 1.22, 0), (-0.72, 0.98, 0.02), 4),
    ("ArmR", "Chest", (0.62, 1.74, 0), (0.7, 1.48, 0), 5),
    ("ForearmR", "ArmR", (0.72, 1.22, 0), (0.72, 0.98, 0.02), 4),
]
BONE_INDEX = {b[0]: i for i, b in enumerate(BONES)}
MASS_SCALE = 1.6  # a heavy duck: the death blows are big

# Collider of each bone, in its own frame.
COLLIDERS = {
    "Pelvis": {"type": "BoxCollider", "size": [0.7, 0.4, 0.52]},
    "ThighL": {"type": "CapsuleCollider", "radius": 0.12, "height": 0.48},
    "ShinL": {"type": "CapsuleCollider", "radius": 0.1, "height": 0.44},
    "ThighR": {"type": "CapsuleCollider", "radius": 0.12, "height": 0.48},
    "ShinR": {"type": "CapsuleCollider", "radius": 0.1, "height": 0.44},
    "Chest": {"type": "BoxCollider", "size": [1.04, 0.72, 0.68]},
    "Head": {"type": "SphereCollider", "radius": 0.27},
    "ArmL": {"type": "CapsuleCollider", "radius": 0.15, "height": 0.56},
    "ForearmL": {"type": "CapsuleCollider", "radius": 0.13, "height": 0.52},
    "ArmR": {"type": "CapsuleCollider", "radius": 0.15, "height": 0.56},
    "ForearmR": {"type": "CapsuleCollider", "radius": 0.13, "height": 0.52},
}

# Joint limits (degrees): twist about the bone's length, swing1 forward and back, swing2
# sideways.
LIMITS = {
    "ThighL": (15, 70, 30), "ThighR": (15, 70, 30),
    "ShinL": (5, 70, 5), "ShinR": (5, 70, 5),
    "Chest": (20, 35, 20), "Head": (40, 40, 30),
    "ArmL": (40, 80, 60), "ArmR": (40, 80, 60),
    "ForearmL": (10, 70, 5), "ForearmR": (10, 70, 5),
}


def pose_bones(angles, lift=(0, 0, 0)):
    """World poses (in the Ragdoll group's frame) of every bone for joint angles
    {bone: (x, y, z) degrees} and a lift of the whole body."""
    frames = {}
    for name, parent, joint, centre, _ in BONES:
        r_local = euler_matrix(angles.get(name, (0, 0, 0)))
        if parent is None:
            pr, pt = [[1, 0, 0], [0, 1, 0], [0, 0, 1]], list(lift)
        else:
            pr, pt = frames[parent]
        # M = P * T(joint) * R * T(-joint): turning about the joint, in the rest frame.
        rot = _mul(pr, r_local)
        j = _apply(pr, joint)
        jr = _apply(rot, joint)
        t = [pt[i] + j[i] - jr[i] for i in range(3)]
        frames[name] = (rot, t)
    out = {}
    for name, _, _, centre, _ in BONES:
        rot, t = frames[name]
        c = _apply(rot, centre)
        out[name] = ([t[i] + c[i] for i in range(3)], rot)
    return out


def _lerp_angles(a, b, f):
    keys = set(a) | set(b)
    out = {}
    for k in keys:
        va, vb = a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0))
        out[k] = tuple(va[i] + (vb[i] - va[i]) * f for i in range(3))
    return out


def _smooth(f):
    return f * f * (3 - 2 * f)


def bone_clip(keyframes, length, events=(), step=0.05, extra_tracks=()):
    """A clip keying every bone from pose keyframes [(time, angles, lift)], eased
    between them and sampled every `step` seconds."""
    times = []
    t = 0.0
    while t < length - 1e-6:
        times.append(round(t, 4))
        t += step
    times.append(round(length, 4))
    samples = []
    for t in times:
        i = 0
        while i + 1 < len(keyframes) and keyframes[i + 1][0] <= t:
            i += 1
        t0, a0, l0 = keyframes[i]
        if i + 1 < len(keyframes):
            t1, a1, l1 = keyframes[i + 1]
            f = _smooth((t - t0) / (t1 - t0)) if t1 > t0 else 0
        else:
            t1, a1, l1, f = t0, a0, l0, 0
        angles = _lerp_angles(a0, a1, f)
        lift = [l0[k] + (l1[k] - l0[k]) * f for k in range(3)]
        samples.append((t, pose_bones(angles, lift)))
    tracks = []
    for name, *_ in BONES:
        pos, rot, prev = [], [], None
        for t, poses in samples:
            p, m = poses[name]
            e = matrix_euler(m)
            if prev is not None:
                e = _unwrap(prev, e)
            prev = e
            pos.append([t, r3(p)])
            rot.append([t, r3(e)])
        tracks.append({"path": f"Ragdoll/{name}", "property": "position", "keys": pos})
        tracks.append({"path": f"Ragdoll/{name}", "property": "rotation", "keys": rot})
    clip = {"length": length, "tracks": tracks + list(extra_tracks)}
    if events:
        clip["events"] = [dict(e) for e in events]
    return clip


# Poses, as joint angles. Arms hang at rest; x turns a limb forward-and-down when
# positive, so a raised arm is negative.
REST = {}
GUARD = {"ArmL": (-25, 0, -8), "ArmR": (-25, 0, 8), "ForearmL": (-70, 0, 0), "ForearmR": (-70, 0, 0)}
HOLD = {"ArmL": (-68, 0, 12), "ArmR": (-68, 0, -12), "ForearmL": (-62, 0, 0), "ForearmR": (-62, 0, 0)}
REACH = {"Pelvis": (22, 0, 0), "Chest": (18, 0, 0), "ThighL": (-30, 0, 0), "ThighR": (-30, 0, 0),
         "ShinL": (34, 0, 0), "ShinR": (34, 0, 0),
         "ArmL": (-55, 0, 10), "ArmR": (-55, 0, -10), "ForearmL": (-10, 0, 0), "ForearmR": (-10, 0, 0)}
WINDUP = {"Chest": (-16, 0, 0), "Head": (10, 0, 0), "ArmL": (-165, 0, 10), "ArmR": (-165, 0, -10),
          "ForearmL": (-55, 0, 0), "ForearmR": (-55, 0, 0), "ThighR": (12, 0, 0), "ThighL": (-14, 0, 0),
          "ShinL": (10, 0, 0)}
RELEASE = {"Chest": (18, 0, 0), "Head": (-8, 0, 0), "ArmL": (-70, 0, 10), "ArmR": (-70, 0, -10),
           "ForearmL": (-8, 0, 0), "ForearmR": (-8, 0, 0), "ThighL": (-20, 0, 0), "ShinL": (18, 0, 0)}


def _with(base, **changes):
    out = dict(base)
    out.update(changes)
    return out


def muscle_duck_controller():
    walk_a = _with(GUARD, ThighL=(-28, 0, 0), ShinL=(10, 0, 0), ThighR=(22, 0, 0), ShinR=(30, 0, 0),
                   Chest=(4, 8, 0), ArmL=(-12, 0, -8), ArmR=(-38, 0, 8), Pelvis=(0, -5, 3))
    walk_b = _with(GUARD, ThighR=(-28, 0, 0), ShinR=(10, 0, 0), ThighL=(22, 0, 0), ShinL=(30, 0, 0),
                   Chest=(4, -8, 0), ArmR=(-12, 0, 8), ArmL=(-38, 0, -8), Pelvis=(0, 5, -3))
    walk = bone_clip([(0, walk_a, (0, 0, 0)), (0.22, _with(GUARD, Chest=(4, 0, 0)), (0, 0.05, 0)),
                      (0.45, walk_b, (0, 0, 0)), (0.67, _with(GUARD, Chest=(4, 0, 0)), (0, 0.05, 0)),
                      (0.9, walk_a, (0, 0, 0))], 0.9)
    idle = bone_clip([(0, GUARD, (0, 0, 0)),
                      (1.0, _with(GUARD, Chest=(-3, 0, 0), Head=(0, 12, 0), ForearmL=(-80, 0, 0),
                                  ForearmR=(-80, 0, 0)), (0, 0.02, 0)),
                      (2.0, GUARD, (0, 0, 0))], 2.0, step=0.1)
    # Bend down for the box or the bomb, and come up holding it at the chest.
    take = bone_clip([(0, GUARD, (0, 0, 0)), (0.3, REACH, (0, -0.12, 0)), (0.7, HOLD, (0, 0, 0))], 0.7,
                     events=[{"time": 0, "call": "BonusMuscleDuck.ThrowProgressOn"},
                             {"time": 0.32, "call": "BonusMuscleDuck.BoxInHandOn"},
                             {"time": 0.7, "call": "BonusMuscleDuck.ThrowAnim"}])
    # Wind up over the head, hurl it forward, come back to the guard.
    throw = bone_clip([(0, HOLD, (0, 0, 0)), (0.38, WINDUP, (0, 0.03, 0)), (0.47, RELEASE, (0, -0.02, 0)),
                       (0.9, GUARD, (0, 0, 0))], 0.9,
                      events=[{"time": 0.44, "call": "BonusMuscleDuck.TrueThrow"},
                              {"time": 0.44, "call": "AudioSource.PlayOneShot", "arg": "throw"},
                              {"time": 0.85, "call": "BonusMuscleDuck.ThrowProgressOff"},
                              {"time": 0.85, "call": "BonusMuscleDuck.SetDistance"},
                              {"time": 0.9, "call": "BonusMuscleDuck.ToIdle"}])
    return {"parameters": {"Forward": {"type": "float", "default": 0}, "Turn": {"type": "float", "default": 0},
                           "OnGround": {"type": "bool", "default": True},
                           "TakeBox": "trigger", "ThrowAnim": "trigger", "Idle": "trigger"},
            "default": "Idle",
            "states": [
                {"name": "Idle", "loop": True, "clip": idle,
                 "transitions": [{"to": "Walk", "when": [{"float": "Forward", "greater": 0.1}]}]},
                {"name": "Walk", "loop": True, "clip": walk,
                 "transitions": [{"to": "Idle", "when": [{"float": "Forward", "less": 0.1}]}]},
                {"name": "TakeBox", "clip": take},
                {"name": "Throw", "clip": throw},
            ],
            "anyState": [{"to": "TakeBox", "when": [{"trigger": "TakeBox"}]},
                         {"to": "Throw", "when": [{"trigger": "ThrowAnim"}]},
                         {"to": "Idle", "when": [{"trigger": "Idle"}]}]}


def _bone_meshes(name, feathers, trim, bomb):
    """What each bone looks like, in its own frame (origin at its centre)."""
    beak, skin = "#f08a1c", "#f2a43a"
    if name == "Pelvis":
        shorts = "#2b3f8c" if not bomb else "#2a2a30"
        return [box("Shorts", (0, 0, 0), (0.74, 0.42, 0.56), shorts, solid=False),
                box("Belt", (0, 0.2, 0), (0.76, 0.07, 0.58), "#e8e0c8" if not bomb else "#8a6a30", solid=False),
                part("Tail", "Sphere", (0, 0.05, -0.32), (0.32, 0.22, 0.2), feathers, solid=False)]
    if name.startswith("Thigh"):
        return [part("Leg", "Capsule", (0, 0, 0), (0.2, 0.26, 0.2), skin, solid=False)]
    if name.startswith("Shin"):
        return [part("Leg", "Capsule", (0, 0.02, 0), (0.14, 0.2, 0.14), skin, solid=False),
                box("Foot", (0, -0.19, 0.12), (0.3, 0.06, 0.42), beak, solid=False)]
    if name == "Chest":
        kids = [box("Torso", (0, 0, -0.02), (1.0, 0.72, 0.62), feathers, solid=False),
                part("PecL", "Sphere", (-0.23, 0.12, 0.3), (0.44, 0.34, 0.14), feathers, solid=False),
                part("PecR", "Sphere", (0.23, 0.12, 0.3), (0.44, 0.34, 0.14), feathers, solid=False),
                part("Belly", "Sphere", (0, -0.2, 0.26), (0.62, 0.3, 0.14), feathers, solid=False),
                part("ShoulderL", "Sphere", (-0.52, 0.24, 0), (0.38, 0.34, 0.42), feathers, solid=False),
                part("ShoulderR", "Sphere", (0.52, 0.24, 0), (0.38, 0.34, 0.42), feathers, solid=False),
                part("Neck", "Cylinder", (0, 0.42, 0.02), (0.34, 0.1, 0.34), feathers, solid=False)]
        for i in range(3):
            kids.append(box(f"Ab{i}", (0, -0.1 - 0.09 * i, 0.335), (0.3, 0.015, 0.01), trim, solid=False))
        if bomb:
            kids.append(box("Strap", (0, 0.02, 0.33), (0.12, 0.8, 0.02), "#3a2a1a", solid=False,
                            rot=(0, 0, 38)))
        return kids
    if name == "Head":
        band = "#c8262a" if not bomb else "#1a1a1e"
        return [part("Skull", "Sphere", (0, 0, 0), (0.54, 0.52, 0.54), feathers, solid=False),
                box("Beak", (0, -0.06, 0.3), (0.22, 0.09, 0.24), beak, solid=False),
                box("BeakLow", (0, -0.12, 0.26), (0.18, 0.05, 0.18), "#d06a10", solid=False),
                part("EyeL", "Sphere", (-0.12, 0.07, 0.22), (0.09, 0.09, 0.06), "#101014", solid=False),
                part("EyeR", "Sphere", (0.12, 0.07, 0.22), (0.09, 0.09, 0.06), "#101014", solid=False),
                box("BrowL", (-0.12, 0.15, 0.24), (0.14, 0.03, 0.03), "#201810", rot=(0, 0, -18), solid=False),
                box("BrowR", (0.12, 0.15, 0.24), (0.14, 0.03, 0.03), "#201810", rot=(0, 0, 18), solid=False),
                cyl("Band", (0, 0.12, 0), 0.56, 0.08, band, solid=False)]
    if name.startswith("Arm"):
        return [part("Upper", "Capsule", (0, 0, 0), (0.3, 0.3, 0.3), feathers, solid=False),
                part("Biceps", "Sphere", (0, 0.02, 0.1), (0.26, 0.3, 0.22), feathers, solid=False)]
    if name.startswith("Forearm"):
        return [part("Lower", "Capsule", (0, 0.04, 0), (0.24, 0.24, 0.24), feathers, solid=False),
                part("Fist", "Sphere", (0, -0.22, 0.02), (0.25, 0.25, 0.25), trim, solid=False),
                cyl("Wrap", (0, -0.1, 0.01), 0.25, 0.06, "#e8e0c8" if not bomb else "#3a3a40", solid=False)]
    return []


def _bone(name, parent, joint, centre, mass, feathers, trim, bomb):
    comps = [{"type": "Rigidbody", "mass": round(mass * MASS_SCALE, 2), "drag": 0.05, "angularDrag": 0.4}]
    comps.append(dict(COLLIDERS[name]))
    if parent:
        twist, swing1, swing2 = LIMITS[name]
        comps.append({"type": "CharacterJoint", "connectedBody": f"Ragdoll/{parent}",
                      "anchor": r3([joint[i] - centre[i] for i in range(3)]),
                      "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                      "lowTwistLimit": -twist, "highTwistLimit": twist,
                      "swing1Limit": swing1, "swing2Limit": swing2})
    return {"name": name, "tag": "Bone", "position": r3(centre), "components": comps,
            "children": _bone_meshes(name, feathers, trim, bomb)}


def _held_offset(hold_pose):
    """Where the carried thing sits in the right forearm's frame so that, in the holding
    pose, it rests between the two fists in front of the chest."""
    poses = pose_bones(hold_pose)
    (pl, _), (pr, rot) = poses["ForearmL"], poses["ForearmR"]
    fist_l = [pl[i] + _apply(poses["ForearmL"][1], [0, -0.22, 0.02])[i] for i in range(3)]
    fist_r = [pr[i] + _apply(rot, [0, -0.22, 0.02])[i] for i in range(3)]
    mid = [(fist_l[i] + fist_r[i]) / 2 for i in range(3)]
    mid[1] += 0.05
    inv = [[rot[j][i] for j in range(3)] for i in range(3)]
    local = _apply(inv, [mid[i] - pr[i] for i in range(3)])
    return r3(local), r3(matrix_euler(inv))


def muscle_duck(bomb=False, box_pref=None, bomb_pref=None):
    feathers = "#f2c230" if not bomb else "#8a7f98"
    trim = "#fff4d0" if not bomb else "#4a4452"
    bones = [_bone(n, p, j, c, m, feathers, trim, bomb) for n, p, j, c, m in BONES]
    # The carried box or bomb rides on the right fist (hidden until it is taken up).
    offset, turn = _held_offset(HOLD)
    held = []
    if bomb:
        held.append({"name": "Bomb", "active": False, "position": offset, "rotation": turn, "children": [
            part("Shell", "Sphere", (0, 0, 0), (0.5, 0.5, 0.5), "#1c1c22", solid=False),
            cyl("Cap", (0, 0.25, 0), 0.14, 0.08, "#6a6a70", solid=False),
            part("Spark", "Sphere", (0, 0.36, 0), (0.09, 0.09, 0.09), "#ffe070", emissive="#ffb020",
                 unlit=True, solid=False)]})
    else:
        held.append({"name": "Box", "active": False, "position": offset, "rotation": turn,
                     "children": crate_model(0.5)})
    for b in bones:
        if b["name"] == "ForearmR":
            b["children"] += held
    name = "BombDuck" if bomb else "MuscleDuck"
    duck = {
        "name": name, "tag": "MuscleDuckBonus",
        "components": [
            {"type": "NavMeshAgent", "speed": 1, "angularSpeed": 360, "acceleration": 10, "stoppingDistance": 0.3,
             "radius": 0.6, "height": 2.3},
            {"type": "ThirdPersonCharacter", "m_MoveSpeedMultiplier": 1.4, "m_AnimSpeedMultiplier": 1.1,
             "m_StationaryTurnSpeed": 240},
            {"type": "AICharacterControl", "ThisIsVorgo": False, "FastestSpeed": 1},
            {"type": "Rigidbody", "mass": 140, "freezeRotation": True},
            {"type": "CapsuleCollider", "radius": 0.6, "height": 2.4, "center": [0, 1.2, 0]},
            {"type": "Animator", "controller": "anim/muscle_duck.json"},
            {"type": "BonusMuscleDuck", "MinDistance": 5, "MaxDistance": 7, "rotationSpeed": 2,
             "Box": "Ragdoll/ForearmR/Box" if not bomb else None,
             "Bomb": "Ragdoll/ForearmR/Bomb" if bomb else None,
             "BoxPref": box_pref, "BombPref": bomb_pref, "BombDuck": bomb, "ThrowPoint": "ThrowPoint",
             "BoneRigidBodies": [f"Ragdoll/{b[0]}" for b in BONES],
             "MinPauseThrow": 2.0, "MaxPauseThrow": 3.0, "SlowMoChance": 50},
            {"type": "AudioSource", "clip": "throw", "playOnAwake": False, "spatialBlend": 1, "minDistance": 3,
             "maxDistance": 40},
        ],
        "children": [
            group("Ragdoll", bones),
            # Up and forward over the duck's head, where the throw leaves its hands. The duck leans
            # back a little towards the player while it throws, which adds to this lift.
            {"name": "ThrowPoint", "position": [0, 2.3, 0.95], "rotation": [-4, 0, 0]},
            turn_puff(feathers),
        ],
    }
    # Unused references are left out rather than written as null.
    duck["components"][6] = {k: v for k, v in duck["components"][6].items() if v is not None}
    return duck


def turn_puff(color):
    # The little duck turning: a burst of feathers and a double quack, once.
    bits = []
    for i in range(8):
        a = math.radians(45 * i)
        bits.append(part(f"Feather{i}", "Sphere", (math.cos(a) * 0.5, 0.6 + 0.25 * (i % 3), math.sin(a) * 0.5),
                         (0.22, 0.14, 0.22), color if i % 2 else "#ffffff", solid=False))
    anim = {"states": [{"name": "Burst", "clip": {"length": 0.8, "tracks": [
        {"property": "scale", "keys": [[0, [0.4, 0.4, 0.4]], [0.35, [2.2, 2.2, 2.2]], [0.7, [2.6, 0.2, 2.6]]]},
        {"property": "active", "keys": [[0, True], [0.75, False]]}]}}]}
    return {"name": "Puff", "components": [
        {"type": "Animator", "controller": anim},
        {"type": "AudioSource", "clip": "quack_double", "playOnAwake": True, "spatialBlend": 1, "minDistance": 3,
         "maxDistance": 40}], "children": bits}


def crate_model(size):
    """A wooden crate of the given edge, centred on its origin."""
    s = size
    e = s * 0.1
    kids = [box("Body", (0, 0, 0), (s, s, s), "#a0743e", solid=False)]
    for i, (x, y) in enumerate([(1, 1), (1, -1), (-1, 1), (-1, -1)]):
        kids.append(box(f"EdgeZ{i}", (x * (s - e) / 2, y * (s - e) / 2, 0), (e * 1.05, e * 1.05, s * 1.02),
                        "#6a4424", solid=False))
        kids.append(box(f"EdgeX{i}", (0, x * (s - e) / 2, y * (s - e) / 2), (s * 1.02, e * 1.05, e * 1.05),
                        "#6a4424", solid=False))
    kids.append(box("Slat", (0, 0, 0), (s * 1.01, e * 0.8, s * 1.01), "#7a5430", solid=False, rot=(0, 45, 0)))
    return kids


# ---------------------------------------------------------------- the little duck

def little_duck_controller():
    def waddle(length, roll, bob):
        return {"length": length, "tracks": [
            {"path": "Body", "property": "rotation",
             "keys": [[0, [0, 0, -roll]], [length / 2, [0, 0, roll]], [length, [0, 0, -roll]]]},
            {"path": "Body", "property": "position",
             "keys": [[0, [0, 0, 0]], [length / 4, [0, bob, 0]], [length / 2, [0, 0, 0]],
                      [3 * length / 4, [0, bob, 0]], [length, [0, 0, 0]]]}]}
    return {"parameters": {"Forward": {"type": "float", "default": 0}, "Turn": {"type": "float", "default": 0},
                           "OnGround": {"type": "bool", "default": True}},
            "default": "Idle",
            "states": [{"name": "Idle", "loop": True, "clip": waddle(1.6, 3, 0.01),
                        "transitions": [{"to": "Walk", "when": [{"float": "Forward", "greater": 0.1}]}]},
                       {"name": "Walk", "loop": True, "clip": waddle(0.45, 12, 0.04),
                        "transitions": [{"to": "Idle", "when": [{"float": "Forward", "less": 0.1}]}]}]}


def little_duck(muscle, bomb):
    yellow, beak = "#ffd84a", "#f08a1c"
    body = group("Body", [
        part("Belly", "Sphere", (0, 0.26, 0), (0.42, 0.36, 0.5), yellow, solid=False),
        part("Tail", "Sphere", (0, 0.32, -0.22), (0.16, 0.12, 0.14), yellow, solid=False),
        part("WingL", "Sphere", (-0.19, 0.28, -0.02), (0.08, 0.18, 0.3), "#f2c230", solid=False),
        part("WingR", "Sphere", (0.19, 0.28, -0.02), (0.08, 0.18, 0.3), "#f2c230", solid=False),
        part("Head", "Sphere", (0, 0.55, 0.13), (0.3, 0.3, 0.3), yellow, solid=False),
        box("Beak", (0, 0.52, 0.3), (0.13, 0.05, 0.12), beak, solid=False),
        part("EyeL", "Sphere", (-0.07, 0.6, 0.26), (0.05, 0.05, 0.04), "#101014", solid=False),
        part("EyeR", "Sphere", (0.07, 0.6, 0.26), (0.05, 0.05, 0.04), "#101014", solid=False),
        box("FootL", (-0.08, 0.02, 0.06), (0.1, 0.03, 0.16), beak, solid=False),
        box("FootR", (0.08, 0.02, 0.06), (0.1, 0.03, 0.16), beak, solid=False)])
    return {"name": "LittleDuck", "tag": "LittleDuckBonus",
            "components": [
                {"type": "NavMeshAgent", "speed": 1, "angularSpeed": 360, "acceleration": 8, "stoppingDistance": 0.2,
                 "radius": 0.3, "height": 0.7},
                {"type": "ThirdPersonCharacter", "m_MoveSpeedMultiplier": 1.3, "m_StationaryTurnSpeed": 300},
                {"type": "AICharacterControl", "ThisIsVorgo": False, "FastestSpeed": 1},
                {"type": "Rigidbody", "mass": 6, "freezeRotation": True},
                {"type": "CapsuleCollider", "radius": 0.25, "height": 0.72, "center": [0, 0.36, 0]},
                {"type": "Animator", "controller": "anim/little_duck.json"},
                {"type": "LittleDuckBonus", "TurnCharacter": muscle, "BombDuck": bomb, "Speed": 1.1,
                 "TurnTimeMin": 4, "TurnTimeMax": 9, "TurnEverySeconds": 2, "BombDuckChance": 25,
                 "TimeFirstTurn": 2.5},
                {"type": "AudioSource", "clip": "quack_1", "playOnAwake": True, "spatialBlend": 1, "minDistance": 2,
                 "maxDistance": 25, "volume": 0.6}],
            "children": [body]}


# ---------------------------------------------------------------- Vorgo on his couch

def vorgo_couch_controller():
    def breathe():
        return {"length": 3, "tracks": [
            {"path": "Body/Torso", "property": "scale",
             "keys": [[0, [0.9, 0.5, 1.0]], [1.5, [0.93, 0.52, 1.02]], [3, [0.9, 0.5, 1.0]]]}]}
    # He lifts his right wing, points at the hall, quacks his order and sits back; the
    # ducks come at the point.
    order = {"length": 2.6, "tracks": [
        {"path": "Body/WingRight", "property": "rotation",
         "keys": [[0, [0, 0, 0]], [0.5, [-70, 0, -50]], [0.8, [-95, 0, -30]], [1.9, [-95, 0, -30]],
                  [2.6, [0, 0, 0]]]},
        {"path": "Body/WingRight", "property": "position",
         "keys": [[0, [0.47, 0.95, -0.05]], [0.8, [0.55, 1.25, 0.2]], [1.9, [0.55, 1.25, 0.2]],
                  [2.6, [0.47, 0.95, -0.05]]]},
        {"path": "Body", "property": "rotation",
         "keys": [[0, [0, 0, 0]], [0.8, [8, 0, 0]], [1.2, [-4, 0, 0]], [1.9, [6, 0, 0]], [2.6, [0, 0, 0]]]},
        {"path": "Body/Beak", "property": "scale",
         "keys": [[0, [0.2, 0.32, 0.12]], [0.9, [0.2, 0.32, 0.12]], [1.0, [0.2, 0.42, 0.16]],
                  [1.4, [0.2, 0.42, 0.16]], [1.5, [0.2, 0.32, 0.12]]]}],
        "events": [{"time": 0.9, "call": "AudioSource.Play"}, {"time": 1.6, "call": "DuckOrder.DucksOrder"}]}
    return {"parameters": {"Order": "trigger"}, "default": "Sit",
            "states": [{"name": "Sit", "loop": True, "clip": breathe()},
                       {"name": "Order", "clip": order, "transitions": [{"to": "Sit", "exitTime": 1}]}],
            "anyState": [{"to": "Order", "when": [{"trigger": "Order"}]}]}


def vorgo_on_couch(player):
    # Seated: the body lower, the legs forward; a gold chain for the boss.
    white, waist = "#f4f2ea", "#5a2a6a"
    body = group("Body", [
        part("Torso", "Sphere", (0, 0.95, 0), (0.9, 0.5, 1.0), white, solid=False),
        part("Waistcoat", "Sphere", (0, 1.0, 0.02), (0.94, 0.3, 0.96), waist, solid=False),
        part("Chain", "Cylinder", (0, 1.12, 0.36), (0.5, 0.02, 0.2), "#e0b840", rot=(70, 0, 0), solid=False,
             emissive="#604010"),
        part("Neck", "Sphere", (0, 1.42, 0.18), (0.32, 0.28, 0.32), white, solid=False),
        group("Head", [
            part("Skull", "Sphere", (0, 0, 0), (0.52, 0.5, 0.55), white, solid=False),
            part("EyeLeft", "Sphere", (-0.14, 0.1, 0.2), (0.08, 0.08, 0.08), "#101014", solid=False),
            part("EyeRight", "Sphere", (0.14, 0.1, 0.2), (0.08, 0.08, 0.08), "#101014", solid=False),
            box("Crown", (0, 0.3, 0), (0.3, 0.12, 0.3), "#e0b840", solid=False, emissive="#604010")],
            pos=(0, 1.78, 0.26),
            components=[{"type": "LookAtConstraint", "target": player, "weight": 0.7, "maxAngle": 60,
                         "targetOffset": [0, 0.6, 0]}]),
        box("Beak", (0, 1.72, 0.6), (0.2, 0.32, 0.12), "#f08a1c", solid=False),
        part("WingLeft", "Sphere", (-0.47, 0.95, -0.05), (0.12, 0.45, 0.7), white, solid=False),
        part("WingRight", "Sphere", (0.47, 0.95, -0.05), (0.12, 0.45, 0.7), white, solid=False),
        part("Tail", "Sphere", (0, 0.8, -0.55), (0.35, 0.3, 0.2), white, solid=False),
        part("LegLeft", "Capsule", (-0.2, 0.62, 0.45), (0.09, 0.18, 0.09), "#f08a1c", rot=(90, 0, 0), solid=False),
        part("LegRight", "Capsule", (0.2, 0.62, 0.45), (0.09, 0.18, 0.09), "#f08a1c", rot=(90, 0, 0), solid=False),
        box("FootLeft", (-0.2, 0.66, 0.72), (0.26, 0.36, 0.06), "#f08a1c", solid=False),
        box("FootRight", (0.2, 0.66, 0.72), (0.26, 0.36, 0.06), "#f08a1c", solid=False)])
    return body
