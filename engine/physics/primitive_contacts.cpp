#include "engine/physics/primitive_contacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace vorgo::phys {
namespace {

// Below this a closest-point gap has no direction worth trusting (metres).
constexpr btScalar kTiny = 1e-6f;

// A contact as the geometry below computes it: A the rounder shape, B the other; the normal
// points from B to A, the point lies on B, the distance is negative inside.
struct Contact {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar distance;
};

// At most two: the ends of a capsule lying along a face or along another capsule, which a
// single closest point would leave see-sawing.
struct Contacts {
    std::array<Contact, 2> items{};
    int count = 0;
    void add(const btVector3& n, const btVector3& p, btScalar d) {
        if (count < int(items.size())) items[size_t(count++)] = {n, p, d};
    }
};

struct Segment {
    btVector3 a, b;
};

Segment capsuleSegment(const btCapsuleShape& c, const btTransform& t) {
    btVector3 half = t.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
    return {t.getOrigin() - half, t.getOrigin() + half};
}

// A box the way Bullet's convex solver sees it: the core (the half extents less the margin)
// rounded by the margin, so faces lie at the half extents and edges are slightly round.
struct Box {
    const btTransform& t;
    btVector3 h; // core half extents
    btScalar m;  // margin
};

btVector3 clampToBox(const btVector3& p, const btVector3& h) {
    return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z())};
}

btScalar squaredOutside(const btVector3& p, const btVector3& h) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        btScalar e = std::max(btFabs(p[i]) - h[i], btScalar(0));
        sum += e * e;
    }
    return sum;
}

btVector3 axisVector(int axis, btScalar sign) {
    btVector3 v(0, 0, 0);
    v[axis] = sign;
    return v;
}

// A unit vector across `dir`, for centres that coincide.
btVector3 across(const btVector3& dir) {
    if (dir.length2() < kTiny * kTiny) return {0, 1, 0};
    btVector3 p, q;
    btPlaneSpace1(dir.normalized(), p, q);
    return p;
}

// Closest point of the segment a + t d (t in [0, 1], box frame) to the core box: its t and
// squared distance. The squared distance is convex and piecewise quadratic in t, its pieces
// bounded where a coordinate crosses a face plane; each piece's minimum is closed form.
std::pair<btScalar, btScalar> closestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h) {
    std::array<btScalar, 8> ts{};
    int n = 0;
    ts[size_t(n++)] = 0;
    ts[size_t(n++)] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar s : {btScalar(-1), btScalar(1)}) {
            btScalar t = (s * h[i] - a[i]) / d[i];
            if (t > 0 && t < 1) ts[size_t(n++)] = t;
        }
    }
    for (int i = 1; i < n; ++i) // at most eight: insertion sort
        for (int j = i; j > 0 && ts[size_t(j)] < ts[size_t(j - 1)]; --j) std::swap(ts[size_t(j)], ts[size_t(j - 1)]);
    btScalar bestT = 0, best = SIMD_INFINITY;
    for (int k = 0; k + 1 < n; ++k) {
        btScalar lo = ts[size_t(k)], hi = ts[size_t(k + 1)];
        btVector3 mid = a + d * ((lo + hi) * 0.5f);
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar offset;
            if (mid[i] > h[i]) offset = a[i] - h[i];
            else if (mid[i] < -h[i]) offset = a[i] + h[i];
            else continue;
            num += offset * d[i];
            den += d[i] * d[i];
        }
        btScalar t = den > 0 ? std::clamp(-num / den, lo, hi) : lo;
        btScalar e = squaredOutside(a + d * t, h);
        if (e < best) best = e, bestT = t;
    }
    return {bestT, best};
}

// The part of the segment (t range) whose points lie within the core box's extent on the two
// axes other than `axis`: where that face's plane gives the exact distance.
std::optional<std::pair<btScalar, btScalar>> faceRange(const btVector3& a, const btVector3& d, const btVector3& h,
                                                       int axis) {
    btScalar lo = 0, hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis) continue;
        if (btFabs(d[j]) < 1e-12f) {
            if (btFabs(a[j]) > h[j]) return std::nullopt;
            continue;
        }
        btScalar t1 = (-h[j] - a[j]) / d[j], t2 = (h[j] - a[j]) / d[j];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    }
    if (lo > hi) return std::nullopt;
    return std::pair(lo, hi);
}

void sphereBox(const btVector3& centre, btScalar r, const Box& box, btScalar threshold, Contacts& out) {
    const btVector3 p = box.t.invXform(centre);
    const btVector3 q = clampToBox(p, box.h);
    const btVector3 gap = p - q;
    const btScalar d2 = gap.length2();
    const btScalar reach = threshold + box.m + r;
    if (d2 >= reach * reach) return;
    if (d2 > kTiny * kTiny) {
        btScalar d = btSqrt(d2);
        btVector3 n = gap / d;
        out.add(box.t.getBasis() * n, box.t(q + n * box.m), d - box.m - r);
        return;
    }
    // The centre is inside the core: out through the nearest face.
    int axis = 0;
    btScalar depth = box.h[0] - btFabs(p[0]);
    for (int i = 1; i < 3; ++i) {
        btScalar di = box.h[i] - btFabs(p[i]);
        if (di < depth) depth = di, axis = i;
    }
    btScalar s = p[axis] >= 0 ? 1 : -1;
    btVector3 onB = p;
    onB[axis] = s * (box.h[axis] + box.m);
    out.add(box.t.getBasis() * axisVector(axis, s), box.t(onB), -depth - box.m - r);
}

// Contacts of the segment's range [lo, hi] against one face of the box (axis, side s).
void faceContacts(const btVector3& a, const btVector3& d, btScalar r, const Box& box, int axis, btScalar s,
                  std::pair<btScalar, btScalar> range, btScalar threshold, bool onePoint, Contacts& out) {
    const btVector3 normal = box.t.getBasis() * axisVector(axis, s);
    auto distanceAt = [&](btScalar t) { return s * (a[axis] + d[axis] * t) - box.h[axis] - box.m - r; };
    btScalar ends[2] = {range.first, range.second};
    if (onePoint || (d * (range.second - range.first)).length2() < kTiny * kTiny) {
        // The deeper end only.
        if (distanceAt(ends[1]) < distanceAt(ends[0])) ends[0] = ends[1];
        ends[1] = ends[0];
    }
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && ends[1] == ends[0]) break;
        btScalar dist = distanceAt(ends[k]);
        if (dist >= threshold) continue;
        btVector3 onB = a + d * ends[k];
        onB[axis] = s * (box.h[axis] + box.m);
        out.add(normal, box.t(onB), dist);
    }
}

void capsuleBox(const Segment& seg, btScalar r, const Box& box, btScalar threshold, bool onePoint, Contacts& out) {
    const btVector3 a = box.t.invXform(seg.a);
    const btVector3 d = box.t.invXform(seg.b) - a;
    const auto [t, d2] = closestOnSegment(a, d, box.h);
    const btScalar reach = threshold + box.m + r;
    if (d2 >= reach * reach) return;
    const btVector3 p = a + d * t;
    const btVector3 q = clampToBox(p, box.h);
    if (d2 > kTiny * kTiny) {
        const btVector3 gap = p - q;
        int outside = 0, axis = 0;
        for (int i = 0; i < 3; ++i)
            if (gap[i] != 0) ++outside, axis = i;
        if (outside == 1 && !onePoint) {
            // Over a face: the distance along the segment is linear there, so its two ends over
            // the face are the contacts (both, for a capsule lying along it).
            if (auto range = faceRange(a, d, box.h, axis)) {
                int before = out.count;
                faceContacts(a, d, r, box, axis, gap[axis] > 0 ? 1 : -1, *range, threshold, false, out);
                if (out.count > before) return;
            }
        }
        btScalar dist = btSqrt(d2);
        btVector3 n = gap / dist;
        out.add(box.t.getBasis() * n, box.t(q + n * box.m), dist - box.m - r);
        return;
    }
    // The segment passes through the core: out through the face that needs the least push,
    // measured over the part of the segment in front of that face.
    int bestAxis = 0;
    btScalar bestSide = 1, bestDepth = SIMD_INFINITY;
    std::pair<btScalar, btScalar> bestRange(t, t);
    for (int i = 0; i < 3; ++i) {
        auto range = faceRange(a, d, box.h, i).value_or(std::pair(t, t));
        btScalar x0 = a[i] + d[i] * range.first, x1 = a[i] + d[i] * range.second;
        btScalar lo = std::min(x0, x1), hi = std::max(x0, x1);
        for (btScalar s : {btScalar(1), btScalar(-1)}) {
            btScalar depth = box.h[i] - (s > 0 ? lo : -hi);
            if (depth < bestDepth) bestDepth = depth, bestAxis = i, bestSide = s, bestRange = range;
        }
    }
    faceContacts(a, d, r, box, bestAxis, bestSide, bestRange, threshold, onePoint, out);
}

// Two round cores' closest points: a contact between spheres of radius ra at pa, rb at pb.
void roundContact(const btVector3& pa, btScalar ra, const btVector3& pb, btScalar rb, const btVector3& axis,
                  btScalar threshold, Contacts& out) {
    btVector3 gap = pa - pb;
    btScalar len2 = gap.length2();
    btScalar reach = threshold + ra + rb;
    if (len2 >= reach * reach) return;
    btScalar len = btSqrt(len2);
    btVector3 n = len > kTiny ? gap / len : across(axis);
    out.add(n, pb + n * rb, len - ra - rb);
}

btScalar closestT(const btVector3& p, const Segment& s) {
    btVector3 d = s.b - s.a;
    btScalar len2 = d.length2();
    return len2 > kTiny * kTiny ? std::clamp((p - s.a).dot(d) / len2, btScalar(0), btScalar(1)) : btScalar(0);
}

void sphereCapsule(const btVector3& centre, btScalar ra, const Segment& seg, btScalar rb, btScalar threshold,
                   Contacts& out) {
    btVector3 pb = seg.a + (seg.b - seg.a) * closestT(centre, seg);
    roundContact(centre, ra, pb, rb, seg.b - seg.a, threshold, out);
}

void capsuleCapsule(const Segment& sa, btScalar ra, const Segment& sb, btScalar rb, btScalar threshold,
                    bool onePoint, Contacts& out) {
    const btVector3 d1 = sa.b - sa.a, d2 = sb.b - sb.a, w = sa.a - sb.a;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(w);
    const btScalar eps = kTiny * kTiny;
    btScalar s = 0, t = 0;
    if (a <= eps && e <= eps) {
        // Two spheres.
    } else if (a <= eps) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(w);
        if (e <= eps) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            if (!onePoint && denom <= 1e-3f * a * e) {
                // Side by side: the two ends of the stretch they share.
                btScalar s0 = std::clamp(-c / a, btScalar(0), btScalar(1));
                btScalar s1 = std::clamp((b - c) / a, btScalar(0), btScalar(1));
                if (s1 < s0) std::swap(s0, s1);
                if (s1 - s0 > kTiny) {
                    for (btScalar si : {s0, s1}) {
                        btVector3 pa = sa.a + d1 * si;
                        roundContact(pa, ra, sb.a + d2 * closestT(pa, sb), rb, d1, threshold, out);
                    }
                    if (out.count > 0) return;
                }
            }
            s = denom > eps * eps ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    roundContact(sa.a + d1 * s, ra, sb.a + d2 * t, rb, a > eps ? d1 : d2, threshold, out);
}

// Sphere before capsule before box: the lower one is A in the geometry above.
int rank(const btCollisionShape* s) {
    switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return 0;
    case CAPSULE_SHAPE_PROXYTYPE: return 1;
    case BOX_SHAPE_PROXYTYPE: return 2;
    default: return 3;
    }
}

void findContacts(const btCollisionShape* sa, const btTransform& ta, const btCollisionShape* sb, const btTransform& tb,
                  btScalar threshold, bool onePoint, Contacts& out) {
    const int ra = rank(sa), rb = rank(sb);
    if (rb == 2) {
        const auto* box = static_cast<const btBoxShape*>(sb);
        Box b{tb, box->getHalfExtentsWithoutMargin(), box->getMargin()};
        if (ra == 0) sphereBox(ta.getOrigin(), static_cast<const btSphereShape*>(sa)->getRadius(), b, threshold, out);
        else if (ra == 1) {
            const auto* cap = static_cast<const btCapsuleShape*>(sa);
            capsuleBox(capsuleSegment(*cap, ta), cap->getRadius(), b, threshold, onePoint, out);
        }
    } else if (rb == 1) {
        const auto* capB = static_cast<const btCapsuleShape*>(sb);
        Segment segB = capsuleSegment(*capB, tb);
        if (ra == 0) {
            sphereCapsule(ta.getOrigin(), static_cast<const btSphereShape*>(sa)->getRadius(), segB, capB->getRadius(),
                          threshold, out);
        } else if (ra == 1) {
            const auto* capA = static_cast<const btCapsuleShape*>(sa);
            capsuleCapsule(capsuleSegment(*capA, ta), capA->getRadius(), segB, capB->getRadius(), threshold, onePoint,
                           out);
        }
    }
}

// A trigger pair's points as Bullet's persistent manifold would keep them: local points on
// both objects, the normal and the distance, added, replaced, crowded out and broken by the
// manifold's own rules and arithmetic, so the steps it touches on are the same.
class TouchPoints {
public:
    void add(const btTransform& ta, const btTransform& tb, const btVector3& normalOnB,
             const btVector3& pointOnB, btScalar depth, btScalar threshold) {
        if (depth > threshold) return;
        const btVector3 pointA = pointOnB + normalOnB * depth;
        Point p{ta.invXform(pointA), tb.invXform(pointOnB), normalOnB, depth};
        // The nearest kept point on A within the breaking distance is this one again.
        int index = -1;
        btScalar nearest = threshold * threshold;
        for (int i = 0; i < count_; ++i) {
            const btVector3 d = points_[size_t(i)].localA - p.localA;
            if (const btScalar d2 = d.dot(d); d2 < nearest) nearest = d2, index = i;
        }
        if (index < 0) {
            if (count_ < int(points_.size()))
                index = count_++;
            else
                index = crowdedOut(p);
        }
        points_[size_t(index)] = p;
    }

    // The distances at the objects' new frames; points beyond the breaking distance, or
    // slid apart sideways by more than it, go.
    void refresh(const btTransform& ta, const btTransform& tb, btScalar threshold) {
        btVector3 worldA[4], worldB[4];
        for (int i = count_ - 1; i >= 0; --i) {
            Point& p = points_[size_t(i)];
            worldA[i] = ta(p.localA);
            worldB[i] = tb(p.localB);
            p.distance = (worldA[i] - worldB[i]).dot(p.normal);
        }
        for (int i = count_ - 1; i >= 0; --i) {
            const Point& p = points_[size_t(i)];
            bool keep = p.distance <= threshold;
            if (keep) {
                const btVector3 projected = worldA[i] - p.normal * p.distance;
                const btVector3 drift = worldB[i] - projected;
                keep = drift.dot(drift) <= threshold * threshold;
            }
            if (!keep) {
                const int last = --count_;
                if (i != last)
                    points_[size_t(i)] = points_[size_t(last)], worldA[i] = worldA[last],
                    worldB[i] = worldB[last];
            }
        }
    }

    bool touching() const {
        for (int i = 0; i < count_; ++i)
            if (points_[size_t(i)].distance <= 0) return true;
        return false;
    }

private:
    struct Point {
        btVector3 localA, localB, normal;
        btScalar distance = 0;
    };

    // A fifth point replaces one of the four: the deepest stays, and of the rest the one
    // whose replacement leaves the largest area.
    int crowdedOut(const Point& p) const {
        int deepest = -1;
        btScalar depth = p.distance;
        for (int i = 0; i < 4; ++i)
            if (points_[size_t(i)].distance < depth) deepest = i, depth = points_[size_t(i)].distance;
        auto area = [&](int skip, int i0, int i1, int i2) {
            if (skip == deepest) return btScalar(0);
            const btVector3 a = p.localA - points_[size_t(i0)].localA;
            const btVector3 b = points_[size_t(i1)].localA - points_[size_t(i2)].localA;
            return a.cross(b).length2();
        };
        const btVector4 areas(area(0, 1, 3, 2), area(1, 0, 3, 2), area(2, 0, 3, 1), area(3, 0, 2, 1));
        return std::max(areas.closestAxis4(), 0);
    }

    std::array<Point, 4> points_{};
    int count_ = 0;
};

// A trigger pair's state, kept outside the algorithm (whose block in the dispatcher's pool
// is sized for Bullet's own algorithms) and reused once its pair has gone.
struct TouchState : TriggerTouch {
    TouchPoints points;
    btScalar threshold = -1; // the breaking distance, once known
    size_t slot = 0;         // in the list of live pairs
};

// The live trigger pairs and the spare states, so a step allocates nothing once warm.
struct TouchStates {
    std::vector<TriggerTouch*> live;
    std::vector<std::unique_ptr<TouchState>> spare;

    TouchState* acquire(const btCollisionObject* o0, const btCollisionObject* o1) {
        std::unique_ptr<TouchState> s;
        if (spare.empty()) s = std::make_unique<TouchState>();
        else s = std::move(spare.back()), spare.pop_back(), *s = TouchState{};
        s->body0 = o0;
        s->body1 = o1;
        s->slot = live.size();
        live.push_back(s.get());
        return s.release();
    }
    void release(TouchState* s) {
        auto* moved = static_cast<TouchState*>(live.back());
        moved->slot = s->slot;
        live[s->slot] = moved;
        live.pop_back();
        spare.emplace_back(s);
    }
    ~TouchStates() {
        for (TriggerTouch* t : live) delete static_cast<TouchState*>(t);
    }
};

class PrimitivePairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    PrimitivePairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                           const btCollisionObjectWrapper* w1, TouchStates* touches)
        : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(ci.m_manifold) {
        const btCollisionObject* o0 = w0->getCollisionObject();
        const btCollisionObject* o1 = w1->getCollisionObject();
        // Only a pair of whole objects: inside a compound the points share its manifold, and
        // their child indices tell which colliders touch.
        if (touches && !manifold_ && (!o0->hasContactResponse() || !o1->hasContactResponse()) &&
            w0->getCollisionShape() == o0->getCollisionShape() && w1->getCollisionShape() == o1->getCollisionShape()) {
            touches_ = touches;
            touch_ = touches->acquire(o0, o1);
        }
    }

    ~PrimitivePairAlgorithm() override {
        if (touches_) touches_->release(touch_);
        if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* resultOut) override {
        if (touches_)
            return touch(w0->getCollisionObject(), w1->getCollisionObject(), resultOut->m_closestPointDistanceThreshold);
        if (!manifold_) {
            // Made here as Bullet's convex algorithm does, so the breaking threshold is the same.
            manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            own_ = true;
        }
        resultOut->setPersistentManifold(manifold_);
        const btScalar threshold =
            manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;
        // Triggers only ask whether they overlap: one point does.
        const bool onePoint =
            !w0->getCollisionObject()->hasContactResponse() || !w1->getCollisionObject()->hasContactResponse();
        const bool swapped = rank(w0->getCollisionShape()) > rank(w1->getCollisionShape());
        const btCollisionObjectWrapper* wa = swapped ? w1 : w0;
        const btCollisionObjectWrapper* wb = swapped ? w0 : w1;
        Contacts found;
        findContacts(wa->getCollisionShape(), wa->getWorldTransform(), wb->getCollisionShape(), wb->getWorldTransform(),
                     threshold, onePoint, found);
        for (int i = 0; i < found.count; ++i) {
            const Contact& c = found.items[size_t(i)];
            if (!swapped) resultOut->addContactPoint(c.normalOnB, c.pointOnB, c.distance);
            else resultOut->addContactPoint(-c.normalOnB, c.pointOnB + c.normalOnB * c.distance, c.distance);
        }
        if (own_) resultOut->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1; // the discrete world sweeps fast bodies itself
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && own_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        TouchStates* touches = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(int(sizeof(PrimitivePairAlgorithm)));
            return new (memory) PrimitivePairAlgorithm(ci, w0, w1, touches);
        }
    };

private:
    // A trigger pair of whole objects keeps its points and whether it touches, no manifold.
    void touch(const btCollisionObject* o0, const btCollisionObject* o1, btScalar closestPointDistanceThreshold) {
        btScalar& threshold = touch_->threshold;
        if (threshold < 0) {
            // What the dispatcher would give the pair's manifold.
            auto& d = static_cast<btCollisionDispatcher&>(*m_dispatcher);
            threshold = d.getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD
                            ? btMin(o0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                                    o1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
                            : gContactBreakingThreshold;
        }
        // The dispatcher hands a pair over in the order it was made in: body0 is o0.
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        const btTransform& t0 = o0->getWorldTransform();
        const btTransform& t1 = o1->getWorldTransform();
        const bool swapped = rank(s0) > rank(s1);
        const btScalar reach = threshold + closestPointDistanceThreshold;
        Contacts found;
        if (!swapped) findContacts(s0, t0, s1, t1, reach, true, found);
        else findContacts(s1, t1, s0, t0, reach, true, found);
        for (int i = 0; i < found.count; ++i) {
            const Contact& c = found.items[size_t(i)];
            if (!swapped) touch_->points.add(t0, t1, c.normalOnB, c.pointOnB, c.distance, threshold);
            else touch_->points.add(t0, t1, -c.normalOnB, c.pointOnB + c.normalOnB * c.distance, c.distance, threshold);
        }
        touch_->points.refresh(t0, t1, threshold);
        touch_->touching = touch_->points.touching();
    }

    btPersistentManifold* manifold_ = nullptr;
    bool own_ = false;
    TouchStates* touches_ = nullptr; // set for a trigger pair kept as a TriggerTouch
    TouchState* touch_ = nullptr;
};

// The dispatcher hands out blocks of its pool, sized for Bullet's own algorithms.
static_assert(sizeof(PrimitivePairAlgorithm) <= sizeof(btConvexConvexAlgorithm));

} // namespace

struct PrimitiveContacts::Create : PrimitivePairAlgorithm::CreateFunc {
    TouchStates states;
};

PrimitiveContacts::PrimitiveContacts(bool trackTriggers) : create_(std::make_unique<Create>()) {
    if (trackTriggers) create_->touches = &create_->states;
}

std::span<TriggerTouch* const> PrimitiveContacts::triggerPairs() const {
    return create_->states.live;
}
PrimitiveContacts::~PrimitiveContacts() = default;

void PrimitiveContacts::install(btCollisionDispatcher& dispatcher) const {
    constexpr int kinds[] = {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE};
    for (int a : kinds)
        for (int b : kinds) {
            // Sphere-sphere and box-box have good detectors of their own.
            if (a == b && a != CAPSULE_SHAPE_PROXYTYPE) continue;
            dispatcher.registerCollisionCreateFunc(a, b, create_.get());
        }
}

} // namespace vorgo::phys
