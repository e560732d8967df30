// The navigation back end of a world: bakes the mesh of a scene from its static geometry
// and moves the scene's NavMeshAgents once per frame, after the components' late steps.
//
// Geometry comes from sources, functions that read world-space triangles out of the
// scene; the bake joins them all. The default source reads NavStaticBox components. The
// physics module plugs in its static colliders the same way, once, before the first
// scene load (Runtime::nav() gives the runtime's system):
//
//   nav.addSource([](World& w) {
//       NavGeometry g;   // every active, non-trigger collider without a moving body
//       for (BoxCollider* c : w.findComponents<BoxCollider>()) g.addBox(centre, half, rotation);
//       return g;        // meshes: g.addTriangle(a, b, c), front face clockwise
//   });
//
// Objects that are inactive at load (closed doors that open later, say) are not baked;
// call bake() again after such a change and every agent is placed anew on the new mesh.
// Bake settings come from the scene file: {"settings": {"navigation": {"agentRadius": 0.5,
// "agentHeight": 2, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "cellSize": 0.3, ...}}}
// (the names of NavMeshSettings); what is left out keeps the human-sized default.
// A bake of the same geometry with the same settings is taken from the cache.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/nav/nav_bake_cache.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"

namespace vorgo {

class NavMeshAgent;

using NavGeometrySource = std::function<NavGeometry(World&)>;

// Reads the "navigation" object of a scene's settings over the defaults; every key it
// cannot use is told in `problems` and keeps its default.
NavMeshSettings navSettingsFromScene(const nlohmann::json& sceneSettings, std::vector<std::string>& problems);

class NavSystem : public WorldSystem {
public:
    // Joins the world's systems and services.nav; leaves both when destroyed.
    explicit NavSystem(World& world, NavWorldSettings settings = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    void addSource(NavGeometrySource source);
    void clearSources();   // also drops the NavStaticBox default

    // A scene was loaded: bake with its settings and place the agents that wait.
    void sceneLoaded(const nlohmann::json& sceneSettings);
    // Bakes the world's geometry now, with the settings of the last scene load (or
    // these, which are then kept). Bake problems go to the diagnostics; agents of a scene
    // without a mesh stay where they are and say so once.
    bool bake();
    bool bake(const NavMeshSettings& settings);
    const NavMeshSettings& settings() const { return settings_; }

    const std::shared_ptr<const NavMesh>& mesh() const { return mesh_; }
    NavWorld& agents() { return nav_; }
    const NavQuery& query() const { return nav_.query(); }
    NavBakeCache& cache() { return cache_; }
    // Keeps baked meshes as files in `folder` too (the data folder's cache), so that a
    // later run reads them instead of baking. Meshes already held in memory are dropped.
    void setCacheFolder(std::filesystem::path folder) { cache_ = NavBakeCache(std::move(folder)); }
    double lastBakeMilliseconds() const { return bakeMs_; }
    bool lastBakeFromCache() const { return fromCache_; }

    void lateFrame() override;

    // ---- used by NavMeshAgent ----
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    // Bakes with the defaults if nothing was baked yet (worlds without a scene load).
    void ensureBaked();

private:
    void onDiagnostic(const NavDiagnostic& d);

    World& world_;
    NavWorld nav_;
    NavBakeCache cache_;
    std::vector<NavGeometrySource> sources_;
    std::vector<NavMeshAgent*> agents_;
    std::shared_ptr<const NavMesh> mesh_;
    NavMeshSettings settings_;
    bool baked_ = false;
    double bakeMs_ = 0;
    bool fromCache_ = false;
};

} // namespace vorgo
