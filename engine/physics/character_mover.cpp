#include "engine/physics/character_mover.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>

namespace vorgo::phys {

namespace {

constexpr float kEpsilon = 1e-5f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kFloorNormal = 0.05f; // normals pointing up more than this touch the capsule's bottom

CharacterMoverSettings sanitized(CharacterMoverSettings s) {
    s.radius = std::max(s.radius, 0.01f);
    s.height = std::max(s.height, 2 * s.radius);
    s.skinWidth = std::clamp(s.skinWidth, 0.001f, s.radius);
    s.stepOffset = std::clamp(s.stepOffset, 0.0f, s.height);
    s.slopeLimit = std::clamp(s.slopeLimit, 0.0f, 90.0f);
    s.minMoveDistance = std::max(s.minMoveDistance, 0.0f);
    s.layer = std::clamp(s.layer, 0, kLayerCount - 1);
    return s;
}

// One move: three passes (up, sideways, down) of sweeps that stop a skin short of surfaces.
class MoveRun {
public:
    MoveRun(const PhysicsWorldImpl& w, ColliderId self, const CharacterMoverSettings& s, Vec3 dir, float len)
        : w_(w), self_(self), s_(s), dir_(dir), len_(len), walkable_(std::cos(s.slopeLimit * kDeg2Rad) - kEpsilon) {}

    struct Result {
        Vec3 center;
        CollisionFlags flags = CollisionFlags::None;
        bool steppedOntoSteep = false;
        float lowestBlock = 1e30f; // height of the lowest non-walkable surface the slide met
        std::vector<MoverHit> hits;
    };

    Result run(Vec3 center, Vec3 displacement, float stepHeight) {
        Result r;
        r.center = center;
        float up = std::max(displacement.y, 0.0f), down = std::max(-displacement.y, 0.0f);
        Vec3 side{displacement.x, 0, displacement.z};

        // Up: the requested rise plus the step height; a ceiling ends both.
        float stepped = 0;
        if (up + stepHeight > kEpsilon) {
            float rise = vertical(r, up + stepHeight);
            stepped = std::max(rise - up, 0.0f);
            if (rise < up - kEpsilon) r.flags = r.flags | CollisionFlags::Above;
        }
        slide(r, side);
        // Down: the requested fall plus whatever the step lifted us.
        if (down + stepped > kEpsilon) {
            std::optional<SweepHit> ground = fall(r, down + stepped);
            float foot = center.y - s_.height * 0.5f;
            if (stepped > 0 && ground && ground->normal.y < walkable_ && r.center.y > center.y + kEpsilon &&
                !(ground->point.y <= foot + s_.stepOffset + s_.skinWidth && flatTopAt(*ground, side)))
                r.steppedOntoSteep = true;
        }
        return r;
    }

private:
    std::optional<SweepHit> sweep(Vec3 from, Vec3 delta) const { return w_.sweepMover(self_, from, from + delta); }

    void record(Result& r, const SweepHit& h) {
        for (const MoverHit& seen : r.hits)
            if (seen.collider == h.collider) return;
        const ColliderRec* c = w_.collider(h.collider);
        r.hits.push_back({h.collider, c ? c->body : BodyId{}, c ? c->userValue : 0, h.point, h.normal, dir_, len_});
    }

    static CollisionFlags sideOf(Vec3 n) {
        if (n.y > kFloorNormal) return CollisionFlags::Below;
        if (n.y < -kFloorNormal) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // A vertical sweep that only surfaces facing against it stop: a wall it grazes (as it
    // does right after sliding along one) pushes it off by a little and it sweeps again.
    std::optional<SweepHit> sweepVertical(Result& r, float dy) {
        for (int i = 0; i < 3; ++i) {
            std::optional<SweepHit> h = sweep(r.center, {0, dy, 0});
            if (!h || h->normal.y * dy < -kFloorNormal * std::fabs(dy)) return h;
            record(r, *h);
            r.flags = r.flags | CollisionFlags::Sides;
            Vec3 away = Vec3{h->normal.x, 0, h->normal.z}.normalized();
            if (away == Vec3{}) return h;
            r.center += away * (s_.skinWidth * 0.5f);
        }
        return sweep(r.center, {0, dy, 0});
    }

    // Moves straight up by at most `dy`; returns how far it went.
    float vertical(Result& r, float dy) {
        float reach = dy + s_.skinWidth;
        std::optional<SweepHit> h = sweepVertical(r, reach);
        float go = dy;
        if (h) {
            go = std::clamp(h->fraction * reach - s_.skinWidth, 0.0f, dy);
            record(r, *h);
        }
        r.center.y += go;
        return go;
    }

    // Landing on a ledge's edge gives a slanted normal; the face just past the edge says
    // whether it is a step (flat) or a slope.
    bool flatTopAt(const SweepHit& h, Vec3 side) const {
        Vec3 ahead = side.normalized() * 0.02f;
        std::optional<Vec3> n = w_.moverGroundNormal(self_, h.point + ahead + Vec3{0, 0.05f, 0}, 0.1f);
        return n && n->y >= walkable_;
    }

    // Moves down by at most `dy`; returns what stopped it.
    std::optional<SweepHit> fall(Result& r, float dy) {
        Vec3 delta{0, -(dy + s_.skinWidth), 0};
        std::optional<SweepHit> h = sweepVertical(r, delta.y);
        if (!h) {
            r.center.y -= dy;
            return std::nullopt;
        }
        float go = std::clamp(h->fraction * -delta.y - s_.skinWidth, 0.0f, dy);
        r.center.y -= go;
        r.flags = r.flags | sideOf(h->normal);
        record(r, *h);
        return h;
    }

    // Sweep and slide along hit surfaces; steep surfaces count as upright walls.
    void slide(Result& r, Vec3 move) {
        Vec3 wanted = move;
        Vec3 firstNormal{};
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = move.length();
            if (len < kEpsilon) return;
            Vec3 dir = move / len;
            std::optional<SweepHit> h = sweep(r.center, dir * (len + s_.skinWidth));
            if (!h) {
                r.center += move;
                return;
            }
            float go = std::clamp(h->fraction * (len + s_.skinWidth) - s_.skinWidth, 0.0f, len);
            r.center += dir * go;
            move = dir * (len - go);
            record(r, *h);
            Vec3 n = h->normal;
            bool walkable = n.y >= walkable_;
            if (!walkable) r.lowestBlock = std::min(r.lowestBlock, h->point.y);
            r.flags = r.flags | (walkable ? CollisionFlags::Below : (n.y < -kFloorNormal ? CollisionFlags::Above
                                                                                          : CollisionFlags::Sides));
            if (!walkable) {
                n = Vec3{n.x, 0, n.z}.normalized();
                if (n == Vec3{}) continue;
            }
            move -= n * dot(move, n);
            // In a corner, follow the crease instead of bouncing between the two planes.
            if (i > 0 && dot(move, firstNormal) < 0) {
                Vec3 crease = cross(firstNormal, n).normalized();
                move = crease * dot(move, crease);
            }
            if (dot(move, wanted) <= 0) return;
            firstNormal = n;
        }
    }

    const PhysicsWorldImpl& w_;
    ColliderId self_;
    const CharacterMoverSettings& s_;
    Vec3 dir_;
    float len_;
    float walkable_;
};

} // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterMoverSettings& settings, Vec3 position)
    : world_(world), settings_(sanitized(settings)), position_(position) {
    collider_ = *world_.impl_->createMoverCollider(settings_.radius, settings_.height, settings_.layer,
                                                   settings_.userValue, position_ + settings_.center);
}

CharacterMover::~CharacterMover() { world_.impl_->destroyColliderNow(collider_); }

void CharacterMover::place(Vec3 center, bool teleport) {
    ColliderRec* c = world_.impl_->collider(collider_);
    btTransform t(btQuaternion::getIdentity(), toBt(center));
    c->object->setWorldTransform(t);
    // A teleport leaves no velocity for the solver; a move does, so bodies in the way are shoved.
    if (teleport) c->object->setInterpolationWorldTransform(t);
    if (c->inWorld) world_.impl_->world->updateSingleAabb(c->object.get());
}

void CharacterMover::setPosition(Vec3 position) {
    position_ = position;
    place(position_ + settings_.center, true);
}

void CharacterMover::setEnabled(bool enabled) {
    PhysicsWorldImpl& w = *world_.impl_;
    ColliderRec* c = w.collider(collider_);
    if (c->enabled == enabled) return;
    c->enabled = enabled;
    if (enabled) {
        place(position_ + settings_.center, true);
        w.attach(*c, collider_);
    } else {
        w.detach(*c);
    }
}

bool CharacterMover::isEnabled() const { return world_.impl_->collider(collider_)->enabled; }

CollisionFlags CharacterMover::move(Vec3 displacement) {
    PhysicsWorldImpl& w = *world_.impl_;
    hits_.clear();
    float len = displacement.length();
    if (!isEnabled() || !std::isfinite(len) || len <= std::max(settings_.minMoveDistance, kEpsilon)) {
        velocity_ = {};
        flags_ = CollisionFlags::None;
        return flags_;
    }
    Vec3 start = position_ + settings_.center;
    Vec3 center = start;

    // Get out of whatever moved into us since the last move, never further than the overlap.
    auto depenetrate = [&] {
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            place(center, false);
            std::vector<Penetration> found = w.moverPenetrations(collider_);
            if (found.empty()) return;
            auto deepest = std::max_element(found.begin(), found.end(),
                                            [](const Penetration& a, const Penetration& b) { return a.depth < b.depth; });
            center += deepest->normal * deepest->depth;
        }
    };
    depenetrate();

    Vec3 dir = displacement / len;
    bool wantsStep = Vec3{displacement.x, 0, displacement.z}.length() > kEpsilon && isGrounded();
    MoveRun runner(w, collider_, settings_, dir, len);
    // The step pass only when something stood in the way: most moves need one pass.
    MoveRun::Result r = runner.run(center, displacement, 0.0f);
    float foot = center.y - settings_.height * 0.5f;
    if (wantsStep && r.lowestBlock <= foot + settings_.stepOffset + settings_.skinWidth) {
        MoveRun::Result stepped = runner.run(center, displacement, settings_.stepOffset);
        auto progress = [&](const MoveRun::Result& x) {
            Vec3 d = x.center - center;
            return d.x * d.x + d.z * d.z;
        };
        if (!stepped.steppedOntoSteep && progress(stepped) > progress(r) + kEpsilon) r = std::move(stepped);
    }
    center = r.center;
    place(center, false);

    Vec3 end = center - settings_.center;
    velocity_ = (end - position_) / world_.fixedTimeStep();
    position_ = end;
    flags_ = r.flags;
    hits_ = std::move(r.hits);
    if (onHit_)
        for (const MoverHit& h : hits_) onHit_(h);
    return flags_;
}

} // namespace vorgo::phys
