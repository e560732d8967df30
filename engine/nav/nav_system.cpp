/*
 * Runs navigation for one world: a bake joins the geometry of the sources into a mesh and hands it
 * to the NavWorld that simulates the agents, and the late frame steps that crowd. A scene load
 * reads the settings first, bakes, then has the attached agents place themselves; a bake without
 * arguments reuses the stored settings. Problems with settings, cache files or bakes go to the
 * world's log, while placement failures come back through the diagnostic sink to the agent whose
 * handle they carry.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <chrono>

#include "engine/core/reflect.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_static_box.h"

namespace vorgo {

using Json = nlohmann::json;

NavMeshSettings navSettingsFromScene(const Json& sceneSettings, std::vector<std::string>& problems) {
    NavMeshSettings s;
    if (!sceneSettings.is_object() || !sceneSettings.contains("navigation")) return s;
    const Json& n = sceneSettings["navigation"];
    if (!n.is_object()) {
        problems.push_back("navigation: expected an object of bake settings");
        return s;
    }
    struct Key {
        const char* name;
        float NavMeshSettings::*member;
    };
    // vertsPerPoly is absent because the table holds pointers to float members; the loop handles
    // that one int by itself.
    static const Key keys[] = {
        {"agentHeight", &NavMeshSettings::agentHeight},
        {"agentRadius", &NavMeshSettings::agentRadius},
        {"agentMaxClimb", &NavMeshSettings::agentMaxClimb},
        {"agentMaxSlope", &NavMeshSettings::agentMaxSlope},
        {"cellSize", &NavMeshSettings::cellSize},
        {"cellHeight", &NavMeshSettings::cellHeight},
        {"regionMinSize", &NavMeshSettings::regionMinSize},
        {"regionMergeSize", &NavMeshSettings::regionMergeSize},
        {"edgeMaxLength", &NavMeshSettings::edgeMaxLength},
        {"edgeMaxError", &NavMeshSettings::edgeMaxError},
        {"detailSampleDist", &NavMeshSettings::detailSampleDist},
        {"detailMaxError", &NavMeshSettings::detailMaxError},
    };
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } none;
    // A bad key costs only itself: {"cellSize": 0.2, "colour": 1} adds one problem and still
    // stores 0.2 for the check after the loop.
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "vertsPerPoly") {
            int n = 0;
            if (auto e = FieldCodec<int>::set(n, v, none)) problems.push_back("navigation.vertsPerPoly: " + *e);
            else s.vertsPerPoly = n;
            continue;
        }
        auto key = std::find_if(std::begin(keys), std::end(keys), [&](const Key& x) { return k == x.name; });
        // Decoded into a local first, so a value that fails leaves the member at its default.
        float f = 0;
        if (key == std::end(keys)) {
            problems.push_back("navigation." + k + ": not a bake setting");
        } else if (auto e = FieldCodec<float>::set(f, v, none)) {
            problems.push_back("navigation." + k + ": " + *e);
        } else {
            s.*(key->member) = f;
        }
    }
    // The settings are judged together once all keys are read; a refusal drops the valid ones too,
    // so no half-applied mix is returned.
    if (auto bad = validate(s)) {
        problems.push_back("navigation: " + *bad + "; the scene's settings are refused and the defaults used");
        s = NavMeshSettings{};
    }
    return s;
}

// nav_ starts without a mesh, so agents added before the first bake stay unplaced.
NavSystem::NavSystem(World& world, NavWorldSettings settings) : world_(world), nav_(nullptr, settings) {
    sources_.push_back(collectNavStaticBoxes);
    nav_.setDiagnosticSink([this](const NavDiagnostic& d) { onDiagnostic(d); });
    world_.addSystem(this);
    world_.services().nav = this;
}

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->detachedFromSystem();
    agents_.clear();
    world_.removeSystem(this);
    // Another system may have taken the slot since, so it is cleared only while it still points
    // here.
    if (world_.services().nav == this) world_.services().nav = nullptr;
}

void NavSystem::addSource(NavGeometrySource source) { sources_.push_back(std::move(source)); }

void NavSystem::clearSources() { sources_.clear(); }

void NavSystem::sceneLoaded(const Json& sceneSettings) {
    std::vector<std::string> problems;
    NavMeshSettings s = navSettingsFromScene(sceneSettings, problems);
    for (auto& p : problems) world_.log().diag(p);
    bake(s);
    // Iterates over a copy, so an attach or detach during place() cannot invalidate the loop.
    std::vector<NavMeshAgent*> waiting = agents_;
    for (NavMeshAgent* a : waiting) a->place();
}

bool NavSystem::bake(const NavMeshSettings& settings) {
    settings_ = settings;
    return bake();
}

bool NavSystem::bake() {
    const NavMeshSettings& settings = settings_;
    const auto start = std::chrono::steady_clock::now();
    // Set before the outcome is known: an empty or failed bake counts too, and ensureBaked() will
    // not repeat it for every agent.
    baked_ = true;
    NavGeometry geometry;
    for (auto& source : sources_) geometry.append(source(world_));
    std::shared_ptr<const NavMesh> mesh;
    fromCache_ = false;
    if (!geometry.empty()) {
        // Remembers the count so that only problems added by this bake are logged.
        const size_t problemsBefore = cache_.fileProblems().size();
        NavBakeResult r = cache_.bake(geometry, settings);
        for (size_t i = problemsBefore; i < cache_.fileProblems().size(); ++i)
            world_.log().diag("navigation: mesh cache: " + cache_.fileProblems()[i]);
        if (r) {
            mesh = r.mesh;
            fromCache_ = r.fromCache;
        } else {
            world_.log().diag("navigation: no mesh baked: " + r.error);
        }
    }
    // The crowd goes before the old mesh; agents of kept objects are placed again.
    nav_.setMesh(mesh);
    // setMesh() took its own shared reference, so the local one can be moved. With no geometry or
    // a failed bake both become null and the old mesh is gone.
    mesh_ = std::move(mesh);
    bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return mesh_ != nullptr;
}

void NavSystem::ensureBaked() {
    if (!baked_) bake();
}

void NavSystem::attach(NavMeshAgent& agent) {
    // A repeated attach is ignored; a second entry would run the agent's step hooks twice a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavSystem::detach(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    agents_.erase(it);
    nav_.removeAgent(agent.handle());
}

void NavSystem::onDiagnostic(const NavDiagnostic& d) {
    // An agent that is being added has no handle yet: it reads the reason itself.
    for (NavMeshAgent* a : agents_)
        if (a->handle() == d.agent) {
            a->unplaced(d.message);
            return;
        }
}

void NavSystem::lateFrame() {
    if (agents_.empty()) return;
    const float dt = world_.time().deltaTime;
    std::vector<NavMeshAgent*> list = agents_;
    // Every agent finishes beforeStep() before the shared crowd moves, and afterStep() runs only
    // once all have moved.
    for (NavMeshAgent* a : list) a->beforeStep();
    nav_.step(dt);
    for (NavMeshAgent* a : list) a->afterStep(dt);
}

} // namespace vorgo
