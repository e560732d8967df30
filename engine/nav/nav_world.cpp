#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace vorgo {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxCorners = 256;
// A destination this close to the current one is the same request.
constexpr float kSameTarget = 1e-4f;
// How close moving the old target along the surface must come to the new one
// for the cheap update to count; otherwise a full path search is queued.
constexpr float kTargetSlide = 0.01f;
// A body this close to where the crowd put its agent leaves the corridor as it is:
// the crowd moves it once a step anyway, and keeps the two within this of each other.
constexpr float kSamePosition = 0.01f;
// Detour eases into the goal without ever quite reaching it: this close counts
// as arrived even with a stopping distance of zero.
constexpr float kArrival = 0.05f;
constexpr std::size_t kKeptDiagnostics = 64;

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

float horizontalDistanceSq(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavWorld::Agent {
    std::uint32_t generation = 1;
    bool alive = false;
    NavAgentParams params;
    bool enabled = true;
    bool stopped = false;
    bool updatePosition = true;
    bool placed = false;     // has been on the mesh since the last placement attempt
    int crowdIndex = -1;     // -1: not simulated (inert, disabled, or no mesh)
    Vec3 position;           // the truth while not simulated
    std::optional<Vec3> destination;  // snapped
    dtPolyRef destinationRef = 0;
    bool deferred = false;   // destination changed while a search was running
    bool pathKnown = false;  // a path was found since the destination was first set
    bool shortcutSkipped = false;  // the crowd's shortcut ray was left out this step
};

void NavWorld::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavWorld::NavWorld(std::shared_ptr<const NavMesh> mesh, NavWorldSettings settings)
    : settings_(settings) {
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    settings_.maxAgentRadius = std::max(0.01f, settings_.maxAgentRadius);
    setMesh(std::move(mesh));
}

NavWorld::~NavWorld() = default;

void NavWorld::setMesh(std::shared_ptr<const NavMesh> mesh) {
    // The crowd holds polygon references and its own query into the old mesh:
    // it goes first, then the query, then (through the shared pointer) the mesh.
    std::vector<bool> wasPlaced(agents_.size());
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        Agent& a = agents_[i];
        wasPlaced[i] = a.crowdIndex >= 0;
        if (const dtCrowdAgent* ag = crowdAgent(a)) a.position = vec(ag->npos);
        a.crowdIndex = -1;
        a.placed = false;
    }
    crowd_.reset();
    crowdAgents_ = nullptr;
    lastSnap_.reset();
    lastSlide_.reset();
    query_ = std::make_unique<NavQuery>(mesh);
    mesh_ = std::move(mesh);
    if (mesh_ && query_->valid()) {
        crowd_.reset(dtAllocCrowd());
        // dtCrowd wants a mutable mesh but only reads it.
        if (crowd_ && crowd_->init(settings_.maxAgents, settings_.maxAgentRadius,
                                   const_cast<dtNavMesh*>(mesh_->detour()))) {
            dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
            oa.velBias = 0.5f;
            oa.adaptiveDivs = 5;
            oa.adaptiveRings = 2;
            oa.adaptiveDepth = 2;
            crowd_->setObstacleAvoidanceParams(0, &oa);
            crowdAgents_ = crowd_->getEditableAgent(0);
            horizon_ = oa.horizTime;
            dtQueryFilter* filter = crowd_->getEditableFilter(0);
            filter->setIncludeFlags(0xffff);
            filter->setExcludeFlags(0);
        } else {
            crowd_.reset();
            crowdAgents_ = nullptr;
        }
    }
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        Agent& a = agents_[i];
        if (!a.alive || !a.enabled) continue;
        NavAgentId id{std::uint32_t(i), a.generation};
        a.pathKnown = false;
        if (place(a, id, wasPlaced[i]) && a.destination) request(a, *a.destination);
    }
}

NavWorld::Agent* NavWorld::find(NavAgentId id) {
    if (id.index >= agents_.size()) return nullptr;
    Agent& a = agents_[id.index];
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

const NavWorld::Agent* NavWorld::find(NavAgentId id) const {
    return const_cast<NavWorld*>(this)->find(id);
}

const dtCrowdAgent* NavWorld::crowdAgent(const Agent& a) const {
    if (!crowd_ || a.crowdIndex < 0) return nullptr;
    return &crowdAgents_[a.crowdIndex];
}

void NavWorld::report(NavAgentId id, Vec3 position, std::string message) {
    // Only the latest are kept: a stranded agent that keeps being moved tries every step.
    if (diagnostics_.size() >= kKeptDiagnostics) diagnostics_.erase(diagnostics_.begin());
    diagnostics_.push_back({id, position, std::move(message)});
    if (sink_) sink_(diagnostics_.back());
}

void NavWorld::applyParams(Agent& a) {
    if (a.crowdIndex < 0) return;
    // Whatever the owner asks, the crowd gets values it can work with: a radius above the
    // one its grid is sized for costs seconds a step, and NaN or infinity spread to positions.
    NavAgentParams p = a.params;
    auto within = [](float v, float lo, float hi, float otherwise) {
        return std::isnan(v) ? otherwise : std::clamp(v, lo, hi);
    };
    p.radius = within(p.radius, 0.0f, settings_.maxAgentRadius, settings_.maxAgentRadius);
    p.height = within(p.height, 0.01f, 1000.0f, 2.0f);
    p.speed = within(p.speed, 0.0f, 1000.0f, 0.0f);
    p.acceleration = within(p.acceleration, 0.0f, 10000.0f, 0.0f);
    p.stoppingDistance = within(p.stoppingDistance, 0.0f, 1e6f, 0.0f);
    const float r = std::max(p.radius, 0.05f);
    const float speed = p.speed;
    const float accel = p.acceleration;
    // Far enough to tell whether braking must begin yet.
    const float brake = accel > 0 ? speed * speed / (2 * accel) : 0.0f;
    const float left = goalDistance(a, std::max(2 * r, p.stoppingDistance + brake + 0.5f));
    const bool stand = a.stopped || p.speed <= 0 || left <= std::max(p.stoppingDistance, kArrival);
    dtCrowdAgentParams cp{};
    cp.radius = std::max(p.radius, 0.0f);
    cp.height = std::max(p.height, 0.01f);
    cp.maxAcceleration = accel;
    // Brake in time to stand at the stopping distance rather than past it.
    float top = speed;
    if (p.stoppingDistance > 0 && accel > 0 && std::isfinite(left))
        top = std::min(top, std::sqrt(2 * accel * std::max(left - p.stoppingDistance, 0.0f)));
    cp.maxSpeed = stand ? 0.0f : top;
    cp.collisionQueryRange = r * 12.0f;
    cp.pathOptimizationRange = r * 30.0f;
    cp.separationWeight = 2.0f;
    const dtCrowdAgent* ag = &crowdAgents_[a.crowdIndex];
    cp.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    // The shortcut ray looks for a straight way past the next corner; an agent whose
    // path was one straight stretch to its end at the last step walks that already.
    a.shortcutSkipped = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
    if (!a.shortcutSkipped) cp.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    // Avoidance sampling divides by the top speed: leave it out while standing.
    // It also keeps the agent radius from mesh edges, which the bake already
    // did; near the goal that double margin keeps an agent circling a goal
    // beside a wall, so the last stretch is walked straight. With nobody on a
    // course to come near it (as of the last step) there is nothing else for it
    // to do, and its sampling is most of what an agent costs a step.
    if (p.avoidOthers && !stand && left > 2 * r && conflictAhead(*ag)) cp.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    cp.obstacleAvoidanceType = 0;
    cp.queryFilterType = 0;
    crowd_->updateAgentParameters(a.crowdIndex, &cp);
}

// Whether avoidance has anything to do for this agent: a neighbour (as of the last step)
// that would come within reach inside the sampling's time horizon, at the velocities
// either walks (their desired ones, or the ones they have). Neighbours walking alongside
// or away only bias the sampling's choice of side, so the desired velocity is kept.
bool NavWorld::conflictAhead(const dtCrowdAgent& ag) const {
    if (ag.nneis == 0) return false;
    const float horizon = horizon_;
    const dtCrowdAgent* all = crowdAgents_;
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent& nei = all[ag.neis[j].idx];
        if (!nei.active) continue;
        // Generous: well before the two radii touch.
        const float reach = 2 * (ag.params.radius + nei.params.radius), reach2 = reach * reach;
        const float dx = nei.npos[0] - ag.npos[0], dz = nei.npos[2] - ag.npos[2];
        const float dd = dx * dx + dz * dz;
        if (dd <= reach2) return true;
        // Relative velocities: the desired ones, the current ones, and the mix the
        // sampling tries first (twice the candidate less both current velocities).
        // The neighbour's offset moves at -w: closest at t = dot / ww, within the horizon.
        auto closes = [&](float wx, float wz) {
            const float dot = dx * wx + dz * wz;
            if (dot <= 0) return false;  // not closing
            const float ww = wx * wx + wz * wz;
            if (dot < ww * horizon) return dd * ww - dot * dot <= reach2 * ww;
            const float cx = dx - wx * horizon, cz = dz - wz * horizon;
            return cx * cx + cz * cz <= reach2;
        };
        if (closes(ag.dvel[0] - nei.dvel[0], ag.dvel[2] - nei.dvel[2]) ||
            closes(ag.vel[0] - nei.vel[0], ag.vel[2] - nei.vel[2]) ||
            closes(2 * ag.dvel[0] - ag.vel[0] - nei.vel[0], 2 * ag.dvel[2] - ag.vel[2] - nei.vel[2]))
            return true;
    }
    return false;
}

bool NavWorld::place(Agent& a, NavAgentId id, bool reportFailure) {
    a.placed = false;
    a.crowdIndex = -1;
    const char* why = nullptr;
    std::optional<Vec3> spot;
    if (!crowd_) {
        why = "no navigation mesh";
    } else if (!(spot = query_->nearestPoint(a.position, settings_.placementExtents))) {
        why = "too far from the navigation mesh";
    } else {
        const float pos[3] = {spot->x, spot->y, spot->z};
        dtCrowdAgentParams cp{};
        cp.radius = 0.1f;
        cp.height = 1.0f;
        cp.collisionQueryRange = 1.0f;
        cp.pathOptimizationRange = 1.0f;
        const int idx = crowd_->addAgent(pos, &cp);
        if (idx < 0) {
            why = "the crowd is full";
        } else if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
            crowd_->removeAgent(idx);
            why = "too far from the navigation mesh";
        } else {
            a.crowdIndex = idx;
            a.placed = true;
            a.position = vec(crowd_->getAgent(idx)->npos);
            applyParams(a);
            return true;
        }
    }
    if (reportFailure)
        report(id, a.position, std::string("agent cannot be placed: ") + why);
    return false;
}

void NavWorld::leaveCrowd(Agent& a) {
    if (const dtCrowdAgent* ag = crowdAgent(a)) {
        a.position = vec(ag->npos);
        crowd_->removeAgent(a.crowdIndex);
    }
    a.crowdIndex = -1;
    a.deferred = false;
}

NavAgentId NavWorld::addAgent(Vec3 position, const NavAgentParams& params) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(agents_.size());
        agents_.emplace_back();
    }
    Agent& a = agents_[index];
    const std::uint32_t generation = a.generation;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.position = position;
    NavAgentId id{index, generation};
    place(a, id, true);
    return id;
}

void NavWorld::removeAgent(NavAgentId id) {
    Agent* a = find(id);
    if (!a) return;
    leaveCrowd(*a);
    a->alive = false;
    // Skip 0 so a wrapped generation never reads as "no agent".
    a->generation = a->generation + 1 == 0 ? 1 : a->generation + 1;
    free_.push_back(id.index);
}

bool NavWorld::contains(NavAgentId id) const { return find(id) != nullptr; }

bool NavWorld::isPlaced(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->crowdIndex >= 0;
}

std::size_t NavWorld::agentCount() const {
    return std::size_t(std::count_if(agents_.begin(), agents_.end(),
                                     [](const Agent& a) { return a.alive; }));
}

const NavWorld::Snap* NavWorld::snap(Vec3 target) {
    // A crowd after one player asks for the same point many times a frame.
    if (lastSnap_ && lastSnapTarget_ == target) return &*lastSnap_;
    const float center[3] = {target.x, target.y, target.z};
    const Vec3 e = settings_.destinationExtents;
    float half[3] = {e.x, e.y, e.z};
    const dtNavMeshQuery* q = query_->detour();
    const dtQueryFilter* filter = &query_->filter();
    dtPolyRef ref = 0;
    float snapped[3];
    q->findNearestPoly(center, half, filter, &ref, snapped);
    if (!ref) {
        // Far off the mesh: search a box that covers all of it from here.
        const Vec3 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
        half[0] = std::max(std::abs(target.x - lo.x), std::abs(target.x - hi.x)) + 1.0f;
        half[1] = std::max(std::abs(target.y - lo.y), std::abs(target.y - hi.y)) + 1.0f;
        half[2] = std::max(std::abs(target.z - lo.z), std::abs(target.z - hi.z)) + 1.0f;
        q->findNearestPoly(center, half, filter, &ref, snapped);
    }
    // Only hits are kept: a miss is asked again, as it is rare.
    lastSnapTarget_ = target;
    lastSnap_ = ref ? std::optional<Snap>(Snap{ref, vec(snapped)}) : std::nullopt;
    return lastSnap_ ? &*lastSnap_ : nullptr;
}

bool NavWorld::request(Agent& a, Vec3 target) {
    if (a.crowdIndex < 0) return false;
    const Snap* s = snap(target);
    if (!s) return false;
    a.destination = s->point;
    a.destinationRef = s->ref;
    // Asking again while a search runs would restart it, and a target that
    // moves every frame would then never get its path: take it up afterwards.
    a.deferred = pending(crowdAgents_[a.crowdIndex]);
    if (a.deferred) return true;
    return retarget(a);
}

bool NavWorld::retarget(Agent& a) {
    dtCrowdAgent* ag = &crowdAgents_[a.crowdIndex];
    const Vec3 goal = *a.destination;
    const dtPolyRef ref = a.destinationRef;
    const bool following = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (following && ag->targetRef == ref &&
        (goal - vec(ag->targetPos)).lengthSquared() <= kSameTarget * kSameTarget)
        return true;
    // A target that moved a little (a chased player) slides the end of the
    // current corridor instead of planning again; a full search per agent per
    // frame would swamp the crowd's path queue.
    const float g[3] = {goal.x, goal.y, goal.z};
    if (following && !ag->partial && ag->corridor.getLastPoly() == ag->targetRef &&
        slideTarget(ag->corridor, g) &&
        ag->corridor.getLastPoly() == ref &&
        horizontalDistanceSq(vec(ag->corridor.getTarget()), goal) <= kTargetSlide * kTargetSlide) {
        ag->targetRef = ref;
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        a.destination = vec(ag->targetPos);
        return true;
    }
    return crowd_->requestMoveTarget(a.crowdIndex, ref, g);
}

// What dtPathCorridor::moveTargetPosition does, with the surface walk shared.
bool NavWorld::slideTarget(dtPathCorridor& corridor, const float goal[3]) {
    // Within this the merge below can never truncate, whatever the corridor holds.
    constexpr int kShortPath = 128;
    const int count = corridor.getPathCount();
    constexpr int kVisited = int(std::size(Slide{}.visited));
    if (count + kVisited > kShortPath) return corridor.moveTargetPosition(goal, query_->detour(), &query_->filter());
    const dtPolyRef from = corridor.getLastPoly();
    const float* start = corridor.getTarget();
    Slide* s = lastSlide_ ? &*lastSlide_ : nullptr;
    if (!s || s->from != from || !std::equal(start, start + 3, s->start) || !std::equal(goal, goal + 3, s->goal)) {
        s = &lastSlide_.emplace();
        s->from = from;
        std::copy_n(start, 3, s->start);
        std::copy_n(goal, 3, s->goal);
        s->ok = dtStatusSucceed(query_->detour()->moveAlongSurface(from, start, goal, &query_->filter(), s->result,
                                                                   s->visited, &s->visitedCount, kVisited));
    }
    if (!s->ok) return false;
    dtPolyRef path[kShortPath];
    std::copy_n(corridor.getPath(), count, path);
    // A target that stayed on the corridor's last polygon leaves the polygons as they are.
    const int merged = s->visitedCount == 1 && s->visited[0] == from
                           ? count
                           : dtMergeCorridorEndMoved(path, count, kShortPath, s->visited, s->visitedCount);
    corridor.setCorridor(s->result, path, merged);
    return true;
}

bool NavWorld::setDestination(NavAgentId id, Vec3 target) {
    Agent* a = find(id);
    if (!a || a->crowdIndex < 0) return false;
    const bool first = !a->destination;
    if (!request(*a, target)) return false;
    if (first) a->pathKnown = false;
    return true;
}

void NavWorld::resetPath(NavAgentId id) {
    Agent* a = find(id);
    if (!a) return;
    if (a->crowdIndex >= 0) crowd_->resetMoveTarget(a->crowdIndex);
    a->destination.reset();
    a->deferred = false;
    a->pathKnown = false;
}

bool NavWorld::warp(NavAgentId id, Vec3 position) {
    Agent* a = find(id);
    if (!a) return false;
    // Detour has no teleport: leave the crowd and join it again at the new spot.
    leaveCrowd(*a);
    a->position = position;
    if (!a->enabled) return false;
    a->pathKnown = false;
    if (!place(*a, id, true)) return false;
    if (a->destination) {
        const Vec3 goal = *a->destination;
        a->destination.reset();
        request(*a, goal);
    }
    return true;
}

void NavWorld::setNextPosition(NavAgentId id, Vec3 position) {
    Agent* a = find(id);
    if (!a) return;
    if (a->crowdIndex < 0) {
        a->position = position;
        return;
    }
    dtCrowdAgent* ag = &crowdAgents_[a->crowdIndex];
    if ((position - vec(ag->npos)).lengthSquared() <= kSamePosition * kSamePosition) return;
    const float p[3] = {position.x, position.y, position.z};
    if (ag->corridor.movePosition(p, query_->detour(), &query_->filter())) {
        dtVcopy(ag->npos, ag->corridor.getPos());
        a->position = vec(ag->npos);
    } else {
        warp(id, position);
    }
}

NavAgentParams NavWorld::params(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->params : NavAgentParams{};
}

void NavWorld::setParams(NavAgentId id, const NavAgentParams& params) {
    if (Agent* a = find(id)) {
        a->params = params;
        applyParams(*a);
    }
}

void NavWorld::setSpeed(NavAgentId id, float speed) {
    if (Agent* a = find(id)) {
        a->params.speed = speed;
        applyParams(*a);
    }
}

void NavWorld::setStoppingDistance(NavAgentId id, float distance) {
    if (Agent* a = find(id)) a->params.stoppingDistance = distance;
}

void NavWorld::setEnabled(NavAgentId id, bool enabled) {
    Agent* a = find(id);
    if (!a || a->enabled == enabled) return;
    a->enabled = enabled;
    if (!enabled) {
        leaveCrowd(*a);
        a->destination.reset();
        a->pathKnown = false;
    } else {
        place(*a, id, true);
    }
}

bool NavWorld::enabled(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->enabled;
}

void NavWorld::setStopped(NavAgentId id, bool stopped) {
    if (Agent* a = find(id)) {
        a->stopped = stopped;
        applyParams(*a);
    }
}

bool NavWorld::isStopped(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->stopped;
}

void NavWorld::setUpdatePosition(NavAgentId id, bool update) {
    if (Agent* a = find(id)) a->updatePosition = update;
}

bool NavWorld::updatePosition(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->updatePosition;
}

Vec3 NavWorld::position(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a) return {};
    if (const dtCrowdAgent* ag = crowdAgent(*a)) return vec(ag->npos);
    return a->position;
}

Vec3 NavWorld::velocity(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? crowdAgent(*a) : nullptr;
    return ag ? vec(ag->vel) : Vec3{};
}

Vec3 NavWorld::desiredVelocity(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? crowdAgent(*a) : nullptr;
    if (!ag || standing(*a)) return {};
    return vec(ag->nvel);
}

std::optional<Vec3> NavWorld::destination(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->destination : std::nullopt;
}

bool NavWorld::hasPath(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->crowdIndex >= 0 && a->destination && a->pathKnown;
}

bool NavWorld::pathPending(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? crowdAgent(*a) : nullptr;
    return ag && a->destination && pending(*ag);
}

bool NavWorld::pathPartial(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? crowdAgent(*a) : nullptr;
    return ag && a->destination && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

// Distance along the corridor to its end. The crowd keeps the next few corners;
// when they do not reach the end and the caller needs more than a lower bound
// (or the bound is not above `enough`), the whole straight path is traced.
float NavWorld::remaining(const Agent& a, bool exact, float enough) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return kInfinity;
    const Vec3 pos = vec(ag->npos);
    if (ag->ncorners == 0) return distance(pos, vec(ag->corridor.getTarget()));
    float sum = 0;
    Vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = vec(&ag->cornerVerts[i * 3]);
        sum += distance(prev, c);
        prev = c;
    }
    if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) || (!exact && sum > enough))
        return sum;
    float pts[kMaxCorners * 3];
    int npts = 0;
    if (dtStatusFailed(query_->detour()->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
            pts, nullptr, nullptr, &npts, kMaxCorners)) ||
        npts == 0)
        return sum;
    sum = 0;
    prev = pos;
    for (int i = 0; i < npts; ++i) {
        const Vec3 c = vec(&pts[i * 3]);
        sum += distance(prev, c);
        prev = c;
    }
    return sum;
}

float NavWorld::remainingDistance(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->destination || !a->pathKnown) return kInfinity;
    const dtCrowdAgent* ag = crowdAgent(*a);
    if (!ag) return kInfinity;
    float d = remaining(*a, true, 0);
    // Still following a stand-in corridor: add the straight gap to the real goal.
    if (pending(*ag)) d += distance(vec(ag->corridor.getTarget()), *a->destination);
    return d;
}

float NavWorld::goalDistance(const Agent& a, float enough) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || !a.destination || !a.pathKnown || a.deferred ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return kInfinity;
    return remaining(a, false, enough);
}

bool NavWorld::arrived(const Agent& a) const {
    const float stop = std::max(a.params.stoppingDistance, kArrival);
    return goalDistance(a, stop) <= stop;
}

bool NavWorld::hasArrived(NavAgentId id) const {
    const Agent* a = find(id);
    return a && arrived(*a);
}

bool NavWorld::standing(const Agent& a) const {
    return a.stopped || a.params.speed <= 0 || arrived(a);
}

void NavWorld::step(float dt) {
    if (!crowd_ || !(dt > 0)) return;
    for (Agent& a : agents_)
        if (a.alive && a.crowdIndex >= 0) applyParams(a);
    crowd_->update(dt, nullptr);
    for (Agent& a : agents_) {
        const dtCrowdAgent* ag = a.alive ? crowdAgent(a) : nullptr;
        if (!ag) continue;
        a.position = vec(ag->npos);
        // A bend came up in the step that left the shortcut out: look for it now, as
        // the crowd would have (its steering this step used the corners before it anyway).
        if (a.shortcutSkipped && ag->state == DT_CROWDAGENT_STATE_WALKING && ag->ncorners > 0 &&
            ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY &&
            !(ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END))) {
            dtCrowdAgent* e = &crowdAgents_[a.crowdIndex];
            e->corridor.optimizePathVisibility(&e->cornerVerts[std::min(1, e->ncorners - 1) * 3],
                                               e->params.pathOptimizationRange, query_->detour(), &query_->filter());
        }
        a.shortcutSkipped = false;
        if (a.deferred && !pending(*ag)) {
            a.deferred = false;
            retarget(a);
        }
        if (a.destination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) a.pathKnown = true;
        // The quick first search leaves a stand-in corridor that is good enough to measure.
        if (a.destination && pending(*ag) && ag->corridor.getPathCount() > 0) a.pathKnown = true;
    }
}

}  // namespace vorgo
