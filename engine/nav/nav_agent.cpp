/*
 * Ties a scene object to an agent simulated in NavWorld. Activation only queues the component;
 * place() creates the simulated agent later, at the first step or at the first call that needs it.
 * beforeStep() pushes changed settings and outside moves into the simulation, and afterStep()
 * copies position and heading back onto the object. written_ and wrote_ let beforeStep() tell an
 * outside move from the component's own, and asked_ keeps the destination so that a late placement
 * can still use it.
 */
#include "engine/nav/nav_agent.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"

namespace vorgo {

namespace {

// An outside move of the object shorter than this slides the agent along the mesh
// (keeping its path); a longer one is a teleport.
constexpr float kWarpDistance = 1.0f;
// Shifts up to this length count as rounding noise, not as a move.
constexpr float kMoved = 1e-4f;

std::string formatPoint(Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

} // namespace

NavWorld* NavMeshAgent::nav() const { return system_ ? &system_->agents() : nullptr; }

// Builds the simulation's settings from the public fields, which stay as they are even when the
// radius is clamped. The radius test is written as a negated <= so that a NaN radius is clamped
// too. Without a system there is no limit to compare with, and the radius passes unchanged.
NavAgentParams NavMeshAgent::params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.avoidOthers = obstacleAvoidance;
    // The crowd sizes its proximity grid for its largest radius: a far bigger agent costs
    // seconds a frame. Such a radius is clamped, and that is said once.
    if (NavWorld* n = nav(); n && !(p.radius <= n->maxAgentRadius())) {
        if (!radiusTold_) {
            radiusTold_ = true;
            world().log().diag("NavMeshAgent on '" + gameObject().path() + "': radius " + formatFloat(radius) +
                               " is more than the navigation crowd allows; clamped to " +
                               formatFloat(n->maxAgentRadius()));
        }
        p.radius = n->maxAgentRadius();
    }
    return p;
}

Vec3 NavMeshAgent::feet() const { return transform().position() - Vec3::up() * baseOffset; }

void NavMeshAgent::writePose(Vec3 at) {
    transform().setPosition(at + Vec3::up() * baseOffset);
    // Read back from the transform instead of reusing the computed point, so rounding inside the
    // transform is not mistaken for an outside move in beforeStep().
    written_ = transform().position();
    wrote_ = true;
}

void NavMeshAgent::onActivate() {
    NavSystem* s = world().services().nav;
    if (!s) {
        unplaced("no navigation system");
        return;
    }
    system_ = s;
    waiting_ = true;
    // No pose has been written in this activation, so beforeStep() must not compare the object
    // with an old written_.
    wrote_ = false;
    s->attach(*this);
}

void NavMeshAgent::onDeactivate() {
    if (system_) system_->detach(*this);
    detachedFromSystem();
}

// May follow an onDeactivate(); system_ is null by then, so the agent is not detached twice.
void NavMeshAgent::onRemove() { onDeactivate(); }

void NavMeshAgent::detachedFromSystem() {
    system_ = nullptr;
    asked_.reset();
    id_ = {};
    waiting_ = false;
    wrote_ = false;
}

void NavMeshAgent::unplaced(const std::string& why) {
    if (reported_) return;
    reported_ = true;
    world().log().diag("NavMeshAgent on '" + gameObject().path() + "' at " + formatPoint(feet()) + ": " + why);
}

void NavMeshAgent::place() {
    if (!waiting_ || !system_) return;
    // Cleared before the attempt, so a failure is not repeated every frame; beforeStep() tries
    // again only once the object has moved away from triedAt_.
    waiting_ = false;
    system_->ensureBaked();
    NavWorld& n = *nav();
    pushed_ = params();
    id_ = n.addAgent(feet(), pushed_);
    triedAt_ = feet();
    n.setStopped(id_, isStopped);
    if (!n.isPlaced(id_)) {
        const auto& d = n.diagnostics();
        // The last diagnostic is used only if it belongs to this agent; otherwise a general
        // message stands in.
        unplaced(!d.empty() && d.back().agent == id_ ? d.back().message : "agent cannot be placed");
        return;
    }
    reported_ = false;
    // Applies a destination that was asked for before the agent was on the mesh.
    if (asked_) n.setDestination(id_, *asked_);
}

// Places a waiting agent first, so calls made right after activation can take effect without
// waiting for a step.
bool NavMeshAgent::ready() {
    if (!system_) return false;
    if (waiting_) place();
    return nav()->isPlaced(id_);
}

void NavMeshAgent::beforeStep() {
    if (!system_) return;
    if (waiting_) place();
    NavWorld& n = *nav();
    if (!n.isPlaced(id_)) {
        // Stranded: try again where the object has been moved to.
        if (n.contains(id_) && distance(feet(), triedAt_) > kMoved) {
            triedAt_ = feet();
            if (n.warp(id_, triedAt_)) {
                reported_ = false;
                if (asked_) n.setDestination(id_, *asked_);
            }
        }
        return;
    }
    const NavAgentParams p = params();
    // pushed_ holds the settings last sent, so setParams() is called only after a change.
    if (!(p == pushed_)) {
        n.setParams(id_, p);
        pushed_ = p;
    }
    if (n.isStopped(id_) != isStopped) n.setStopped(id_, isStopped);
    // Without a written pose there is nothing to compare with. The object is checked against
    // written_, while the choice below measures from the simulated position: feet 0.3 away slide
    // along the mesh, feet 5 away are warped.
    if (updatePosition && wrote_) {
        const Vec3 now = transform().position();
        if (distance(now, written_) > kMoved) {
            const Vec3 f = feet();
            if (distance(f, n.position(id_)) > kWarpDistance) n.warp(id_, f);
            else n.setNextPosition(id_, f);
        }
    }
}

void NavMeshAgent::afterStep(float dt) {
    if (!system_) return;
    NavWorld& n = *nav();
    if (!n.isPlaced(id_)) return;
    if (updatePosition) writePose(n.position(id_));
    if (updateRotation && dt > 0) {
        Vec3 v = n.velocity(id_);
        // Dropping the vertical part keeps the object upright on slopes.
        v.y = 0;
        // Compares a squared length, so below 0.01 m/s the object keeps its rotation instead of
        // turning after jitter.
        if (v.lengthSquared() > 1e-4f) {
            const Quat want = Quat::lookRotation(v.normalized());
            // Turns at most angularSpeed * dt: at 120 degrees per second and a dt of 0.02, up to
            // 2.4 degrees in this step.
            transform().setRotation(rotateTowards(transform().rotation(), want, angularSpeed * dt));
        }
    }
}

bool NavMeshAgent::setDestination(Vec3 target) {
    // Stored before the checks, so the request survives a failed placement and is applied when the
    // agent gets onto the mesh. Deactivation drops it.
    asked_ = target;
    if (!system_) return false;
    if (waiting_) place();
    // False for an agent that is not placed, as ready() would say.
    return nav()->setDestination(id_, target);
}

void NavMeshAgent::setDestinationTo(GameObject* target) {
    if (target) setDestination(target->transform().position());
}

void NavMeshAgent::resetPath() {
    asked_.reset();
    if (ready()) nav()->resetPath(id_);
}

// Moves the object first, because place() reads its start point from feet(). On success the object
// is then set to the point the simulation chose, which may differ from the one asked for.
bool NavMeshAgent::warp(Vec3 position) {
    transform().setPosition(position + Vec3::up() * baseOffset);
    wrote_ = false;
    if (!system_) return false;
    if (waiting_) {
        place();
    } else if (!nav()->warp(id_, position)) {
        // Remembers the failed spot, so beforeStep() does not try it again for a stranded agent
        // until the object moves.
        triedAt_ = position;
        return false;
    }
    triedAt_ = position;
    if (!nav()->isPlaced(id_)) return false;
    reported_ = false;
    writePose(nav()->position(id_));
    return true;
}

void NavMeshAgent::warpTo(GameObject* target) {
    if (target) warp(target->transform().position());
}

// Prefers the simulation's destination, then the one asked for, then the agent's own feet, so a
// caller gets a usable point even without a path.
Vec3 NavMeshAgent::destination() const {
    if (NavWorld* n = nav())
        if (auto d = n->destination(id_)) return *d;
    return asked_ ? *asked_ : feet();
}

float NavMeshAgent::remainingDistance() const {
    NavWorld* n = nav();
    return n ? n->remainingDistance(id_) : std::numeric_limits<float>::infinity();
}

Vec3 NavMeshAgent::desiredVelocity() const {
    NavWorld* n = nav();
    return n ? n->desiredVelocity(id_) : Vec3{};
}

Vec3 NavMeshAgent::velocity() const {
    NavWorld* n = nav();
    return n ? n->velocity(id_) : Vec3{};
}

bool NavMeshAgent::hasPath() const {
    NavWorld* n = nav();
    return n && n->hasPath(id_);
}

// While placement is waiting the simulation has no agent to ask, so a stored destination counts as
// pending.
bool NavMeshAgent::pathPending() const {
    NavWorld* n = nav();
    return n && (waiting_ ? asked_.has_value() : n->pathPending(id_));
}

bool NavMeshAgent::pathPartial() const {
    NavWorld* n = nav();
    return n && n->pathPartial(id_);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavWorld* n = nav();
    return n && n->isPlaced(id_);
}

Vec3 NavMeshAgent::nextPosition() const {
    NavWorld* n = nav();
    return n && n->contains(id_) ? n->position(id_) : feet();
}

void NavMeshAgent::setNextPosition(Vec3 position) {
    if (ready()) nav()->setNextPosition(id_, position);
}

namespace {
// The strings are the registered names and do not follow a rename in C++. SetDestination and Warp
// are bound to the variants that take an object and ignore a null one.
const Registration reg = registerComponent<NavMeshAgent>("NavMeshAgent", [](auto& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("baseOffset", &NavMeshAgent::baseOffset);
    t.field("updatePosition", &NavMeshAgent::updatePosition);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.field("isStopped", &NavMeshAgent::isStopped);
    t.field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
    t.property("destination", &NavMeshAgent::destination);
    t.property("remainingDistance", &NavMeshAgent::remainingDistance);
    t.property("desiredVelocity", &NavMeshAgent::desiredVelocity);
    t.property("velocity", &NavMeshAgent::velocity);
    t.property("hasPath", &NavMeshAgent::hasPath);
    t.property("pathPending", &NavMeshAgent::pathPending);
    t.property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.property("nextPosition", &NavMeshAgent::nextPosition);
    t.op("SetDestination", &NavMeshAgent::setDestinationTo);
    t.op("Warp", &NavMeshAgent::warpTo);
    t.op("ResetPath", &NavMeshAgent::resetPath);
});
} // namespace

} // namespace vorgo
