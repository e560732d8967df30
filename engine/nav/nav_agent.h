// NavMeshAgent: a scene object that walks the navigation mesh. The NavSystem places it
// on the mesh when it becomes enabled on an active object (at the object's position,
// minus baseOffset), plans paths to its destination and, after the frame steps, moves
// the object along them; with updateRotation it also turns the object towards where it
// walks, at angularSpeed.
//
// Public fields are per-object settings and may be changed at any time; the system picks
// them up on its next step. Moving the object from outside while updatePosition is on
// moves the agent there too (along the mesh for a short step, a warp for a jump).
// Disabling the component takes the agent off the mesh and drops its path.
//
// Whoever else moves the object each frame (a walking body) should not also move it
// while updatePosition is on, or it walks twice as fast: either let the agent move it and
// only turn and animate, or turn updatePosition off and hand the body's position back
// with setNextPosition.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_world.h"

namespace vorgo {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // top speed, m/s
    float angularSpeed = 120.0f;   // degrees per second, when updateRotation is on
    float acceleration = 8.0f;     // m/s^2, braking too
    float stoppingDistance = 0.0f; // stands once this close to the end of its path
    float radius = 0.5f;           // keeps other agents this far (walls keep the bake's radius)
    float height = 2.0f;
    float baseOffset = 0.0f;       // the object's pivot above the agent's feet
    bool updatePosition = true;    // the agent moves the object
    bool updateRotation = true;    // the agent turns the object
    bool isStopped = false;        // brakes and stands, keeping its path
    bool obstacleAvoidance = true; // steers around other agents

    // Plans a path to the nearest reachable mesh point to `target`. False when the agent
    // is not on a mesh or no mesh is near enough to snap the target to.
    bool setDestination(Vec3 target);
    // The same for an object's position; the scene operation "SetDestination".
    void setDestinationTo(GameObject* target);
    void resetPath();
    // Puts the agent (and, with updatePosition, the object) at the mesh point nearest to
    // `position`, keeping its destination. False when there is none near enough.
    bool warp(Vec3 position);
    void warpTo(GameObject* target);

    // The snapped destination, or the last asked one while none is known.
    Vec3 destination() const;
    // Along the path; infinity while no path is known yet.
    float remainingDistance() const;
    // Where the agent wants to go at its speed, after avoiding others; zero while standing.
    Vec3 desiredVelocity() const;
    Vec3 velocity() const;
    bool hasPath() const;
    bool pathPending() const;
    // The destination cannot be reached: the path ends at the nearest reachable point.
    bool pathPartial() const;
    bool isOnNavMesh() const;
    // The simulated position (feet). With updatePosition off the owner moves the object
    // and hands its position back here.
    Vec3 nextPosition() const;
    void setNextPosition(Vec3 position);

    // ---- the component's steps ----
    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

    // ---- used by NavSystem ----
    NavAgentId handle() const { return id_; }
    void detachedFromSystem();   // the system goes first
    void place();                // joins the mesh now if it is waiting
    void beforeStep();           // settings and outside moves into the simulation
    void afterStep(float dt);    // the simulation onto the object
    void unplaced(const std::string& why);
    void dropHandle() { id_ = {}; }

private:
    NavAgentParams params() const;
    Vec3 feet() const;
    void writePose(Vec3 feet);
    bool ready();                // placed, or placed now
    NavWorld* nav() const;

    NavSystem* system_ = nullptr;
    NavAgentId id_;
    bool waiting_ = false;       // attached, not yet placed
    bool reported_ = false;      // a failed placement is told once, until it is placed
    std::optional<Vec3> asked_;  // the destination asked for, kept until a path takes it
    Vec3 written_{};             // where the system last put the object
    Vec3 triedAt_{};             // feet at the last placement attempt
    bool wrote_ = false;
    NavAgentParams pushed_{};
    mutable bool radiusTold_ = false;
};

} // namespace vorgo
