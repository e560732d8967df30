// Navigation agents on one mesh: placement, paths to destinations, steering
// around each other (Detour's crowd), arrival at a stopping distance.
//
// An agent is a handle; a scene component wraps one and copies the agent's
// position to its object (or, with updatePosition off, moves the object itself
// and hands the position back through setNextPosition). Agents never turn
// anything: facing is the owner's business.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"

class dtCrowd;
class dtPathCorridor;
struct dtCrowdAgent;

namespace vorgo {

/// Stale handles (removed agents) are detected by the generation.
struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no agent
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NavAgentId&) const = default;
};

struct NavAgentParams {
    float radius = 0.6f;            // for avoiding other agents; walls use the bake radius
    float height = 2.0f;
    float speed = 3.5f;             // top speed, m/s; 0 holds the agent where it is
    float acceleration = 8.0f;      // m/s^2, also used to brake
    float stoppingDistance = 0.0f;  // stands once the remaining distance is at most this
    bool avoidOthers = true;

    bool operator==(const NavAgentParams&) const = default;
};

struct NavWorldSettings {
    int maxAgents = 256;
    float maxAgentRadius = 1.0f;
    /// How far from the mesh an agent may be added or warped (half box size).
    Vec3 placementExtents{1.0f, 2.0f, 1.0f};
    /// Where a destination first looks for the mesh; beyond it the whole mesh is searched.
    Vec3 destinationExtents{4.0f, 8.0f, 4.0f};
};

/// One report per failed placement (add, warp, re-enable, or a rebake that
/// strands a placed agent). Never repeated per step.
struct NavDiagnostic {
    NavAgentId agent;
    Vec3 position;
    std::string message;
};

class NavWorld {
public:
    /// A null mesh is allowed: every agent is then inert until setMesh.
    explicit NavWorld(std::shared_ptr<const NavMesh> mesh = nullptr, NavWorldSettings settings = {});
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// After a rebake: rebuilds the query and the crowd (every old polygon
    /// reference is stale), then adds every enabled agent again at its position,
    /// in handle order, and asks again for its destination. Handles stay valid.
    void setMesh(std::shared_ptr<const NavMesh> mesh);
    const NavQuery& query() const { return *query_; }

    /// Called at once, inside the call that failed; it must not call back into this world.
    void setDiagnosticSink(std::function<void(const NavDiagnostic&)> sink) { sink_ = std::move(sink); }
    /// The latest reports, oldest first.
    const std::vector<NavDiagnostic>& diagnostics() const { return diagnostics_; }

    /// Always returns a handle. An agent that cannot be put on the mesh is
    /// reported and stays inert at `position` (no path, no movement) until a
    /// warp or rebake places it.
    NavAgentId addAgent(Vec3 position, const NavAgentParams& params = {});
    void removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const;
    /// On the mesh and simulated (false when inert, disabled or removed).
    bool isPlaced(NavAgentId id) const;
    std::size_t agentCount() const;

    /// Snaps the target to the nearest mesh point and plans a path there; an
    /// unreachable target gives a partial path to the nearest reachable point.
    /// False when the agent is not placed or the mesh is nowhere near.
    bool setDestination(NavAgentId id, Vec3 target);
    void resetPath(NavAgentId id);
    /// Teleports (onto the nearest mesh point) and keeps the destination.
    bool warp(NavAgentId id, Vec3 position);
    /// For owners that move the object themselves: moves the simulated position
    /// to `position` along the mesh surface, keeping the path. Use warp for jumps.
    void setNextPosition(NavAgentId id, Vec3 position);

    /// Agents are simulated with at most this radius (the crowd's grid is sized for it).
    float maxAgentRadius() const { return settings_.maxAgentRadius; }
    /// Defaults when the handle is stale.
    NavAgentParams params(NavAgentId id) const;
    void setParams(NavAgentId id, const NavAgentParams& params);
    void setSpeed(NavAgentId id, float speed);
    void setStoppingDistance(NavAgentId id, float distance);
    /// A disabled agent leaves the crowd: it keeps its place, drops its path,
    /// neither moves nor steers, and others no longer avoid it.
    void setEnabled(NavAgentId id, bool enabled);
    bool enabled(NavAgentId id) const;
    /// Brakes and stands on its path, keeping it; false resumes.
    void setStopped(NavAgentId id, bool stopped);
    bool isStopped(NavAgentId id) const;
    /// Read by the owner: true means it copies position() to its object each step.
    void setUpdatePosition(NavAgentId id, bool update);
    bool updatePosition(NavAgentId id) const;

    /// Simulated position on the mesh (feet), or where an inert agent was left.
    Vec3 position(NavAgentId id) const;
    Vec3 velocity(NavAgentId id) const;
    /// Steering velocity after avoidance, before the acceleration limit; zero while standing.
    Vec3 desiredVelocity(NavAgentId id) const;
    /// The snapped destination.
    std::optional<Vec3> destination(NavAgentId id) const;
    bool hasPath(NavAgentId id) const;
    /// A requested path is still being searched (the previous one is followed meanwhile).
    bool pathPending(NavAgentId id) const;
    /// The destination cannot be reached; the path ends at the nearest reachable point.
    bool pathPartial(NavAgentId id) const;
    /// Distance along the path to its end; +infinity before the first path is known.
    /// While a new path is pending it is measured on the previous path.
    float remainingDistance(NavAgentId id) const;
    /// Within stopping distance (at least 5 cm) of the end of a known path.
    bool hasArrived(NavAgentId id) const;

    /// Advances every placed, enabled agent. dt <= 0 does nothing.
    void step(float dt);

private:
    struct Agent;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    Agent* find(NavAgentId id);
    const Agent* find(NavAgentId id) const;
    const dtCrowdAgent* crowdAgent(const Agent& a) const;
    bool place(Agent& a, NavAgentId id, bool report);
    void leaveCrowd(Agent& a);
    struct Snap {
        std::uint32_t ref;  // dtPolyRef
        Vec3 point;
    };
    // The mesh point a destination snaps to (the last answer is kept); null when none.
    const Snap* snap(Vec3 target);
    bool request(Agent& a, Vec3 target);
    bool retarget(Agent& a);
    bool slideTarget(dtPathCorridor& corridor, const float goal[3]);
    bool arrived(const Agent& a) const;
    void applyParams(Agent& a);
    bool conflictAhead(const dtCrowdAgent& ag) const;
    float goalDistance(const Agent& a, float enough) const;
    float remaining(const Agent& a, bool exact, float enough) const;
    bool standing(const Agent& a) const;
    void report(NavAgentId id, Vec3 position, std::string message);

    NavWorldSettings settings_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<NavQuery> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    // The crowd's agents lie in one array, indexed by crowd index (the library's own
    // lookup is a call into it, three or four times per agent a frame).
    dtCrowdAgent* crowdAgents_ = nullptr;
    std::vector<Agent> agents_;
    std::vector<std::uint32_t> free_;
    std::function<void(const NavDiagnostic&)> sink_;
    std::vector<NavDiagnostic> diagnostics_;
    std::optional<Snap> lastSnap_;
    Vec3 lastSnapTarget_;
    // The last walk of a corridor's end along the surface: agents chasing one target
    // all make the same one in a frame.
    struct Slide {
        std::uint32_t from = 0;  // dtPolyRef
        float start[3]{}, goal[3]{}, result[3]{};
        bool ok = false;
        std::uint32_t visited[16]{};
        int visitedCount = 0;
    };
    std::optional<Slide> lastSlide_;
    float horizon_ = 0;  // the avoidance sampling's time horizon, s
};

}  // namespace vorgo
